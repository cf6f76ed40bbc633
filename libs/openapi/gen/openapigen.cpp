// openapigen: turns a client description (libs/openapi/apis/<client>.api) into the C++ of that
// client under generated/<client>/: its records, its operation table and its CMakeLists.txt.
//
//   openapigen --out DIR [--check DIR2] [--root-name PATH] [--build-dir DIR3] desc.api
//
// Writes the client's files into DIR (a file is only rewritten when its text changes). With
// --check, DIR2 is the checked-in copy: every file that differs from what was generated, is
// missing, or is not made by the description is named and the program exits with 1. --root-name is the description's name written
// in the banners (its path from the repository root); --build-dir names the build directory in
// the refresh command that a failed check prints.
//
// Description syntax: one statement per line. '#' lines are dropped; '//' lines are comments kept
// in the output above the record, member, enum, union, alias or operation that follows them (the
// files' top comments are `doc` lines).
//   client <namespace>                the client's namespace and its directory generated/<namespace>
//   library <target> <dep>...         the CMake library the sources make, and what it links
//   doc <file> <text>                 a line of the top comment of models.h or client.h
//   use <name>                        `using <name>;` in models.h (e.g. openapi::Nullable)
//   alias <Name> <type>               `using Name = <type>;` in models.h, where it stands
//   section <title>                   a separating comment line in models.h
//   enum <Name> <value>...            a string enumeration (openapi::StringEnum)
//   record <Name> [declared] [same <Other>]
//                                     starts a record; its keys are written sorted unless
//                                     `declared`; `same` starts it with the members of an earlier
//                                     record
//     <presence> <Member> <key> <type> [// comment]
//                                     presence: req opt nul rnul (required, optional, nullable,
//                                     required and nullable); type is the member's C++ spelling;
//                                     a bool or number held by value starts as false or 0
//   end                               ends a record or a union
//   union <Name> oneof|anyof|key=<member> [instance]
//                                     a value of one of several shapes, read as libs/openapi/choice.h
//                                     says: exactly one fits, the first that fits, or the shape the
//                                     string member names; `instance` adds GetActualInstance()
//     shape <Member> <type> [<value>...]
//                                     one shape, held as std::optional<type>; a union read by key
//                                     names the discriminator values that choose it
//   api <Class> <Service> <stem>      the operation class, its key prefix, its source <stem>.cpp
//   op <Name> <METHOD> <path> [args=a,b] [xsrf] [body=<name>] [errors=<status>[:<Model>],...]
//      returns=<type>                 one operation: its builder is Api<Name>Request = Call<type>
//                                     (`none` for no answer body); args are the path parameters
//                                     in call order; an error status decodes Model<status>Response
//                                     unless a model is named; returns takes the rest of the line
// A client that sends through a pluggable doer (libs/openapi/gen/doer_client.h) has `call`
// operations instead of `api` and `op`; its client.h and client.cpp hold the request builders,
// Client, ClientWithResponses and the typed responses:
//   models <header>                   the header client.h includes for the records
//   call <Name> <METHOD> <path> [params=<Record>] [body=<type>|body=raw] [<status>=<type>]...
//                                     path parameters are the {names} in the path, in call order;
//                                     params is the query parameter record (passed as a pointer);
//                                     body=raw makes only the ...WithBody form; each status names
//                                     the record its JSON<status> member decodes
// Its records go into model files <stem>.h and <stem>.cpp, and a CMakeLists.txt builds them all:
//   file <stem>                       starts a model file; the statements that follow go into it
//   doc <text>                        a line of the file's top comment
//   include <header>                  an include, quoted unless written <header>
//   use, alias, section               as above
//   constant <Name> <text>            an inline string constant
//   record <Name> plain|kept [as <Shown>]
//                                     plain: keys in declared order, unknown keys dropped; kept:
//                                     keys ascending, unknown keys kept; `as` names its table
//     req|opt|auto <Member> <key> <type> [// comment]
//                                     auto: the presence follows the type (openapi::Record::Auto)
//   rawunion <Name>                   keeps its JSON text; each `shape <type>` line gives
//                                     As/From/Merge<Name without '_'><index>
//   recordunion <Name> [by <key> <Member>]
//     shape <Record> [<value>]        a union of records with As/From/Merge<Record>; with `by`,
//                                     From and Merge set <Member> to the shape's value, and
//                                     Discriminator() and ValueByDiscriminator() read <key>
// A file without records has no source file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "libs/openapi/gen/doer_client.h"

namespace {

std::string g_where;

[[noreturn]] void Die(const std::string& msg) {
  std::cerr << "openapigen: " << g_where << ": " << msg << "\n";
  std::exit(1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Splits off the first word of `rest`; `rest` keeps what follows, trimmed.
std::string Word(std::string& rest) {
  rest = Trim(rest);
  const auto sp = rest.find_first_of(" \t");
  std::string w = rest.substr(0, sp);
  rest = sp == std::string::npos ? "" : Trim(rest.substr(sp));
  return w;
}

struct Member {
  std::vector<std::string> comments;
  std::string presence;  // req opt nul rnul
  std::string name;
  std::string key;
  std::string type;
  std::string trailing;
};

struct Enum {
  std::vector<std::string> comments;
  std::string name;
  std::vector<std::string> values;
};

struct Record {
  std::vector<std::string> comments;
  std::string name;
  bool declared = false;
  std::vector<Member> members;
};

struct Shape {
  std::string name;
  std::string type;
  std::vector<std::string> values;  // the discriminator values that choose it
};

// A value of one of several shapes (libs/openapi/choice.h).
struct Union {
  std::vector<std::string> comments;
  std::string name;
  std::string how;  // oneof anyof key
  std::string key;  // the discriminator member, for `key`
  bool instance = false;
  std::vector<Shape> shapes;
};

// One item of models.h in description order.
struct Item {
  enum Kind { kEnum, kRecord, kUnion, kSection, kAlias } kind;
  size_t index = 0;  // into enums, records, unions or aliases
  std::string title;
};

struct Op {
  std::vector<std::string> comments;
  std::string name;
  std::string method;
  std::string path;
  std::vector<std::string> args;
  bool xsrf = false;
  std::string body;
  std::vector<std::pair<int, std::string>> errors;
  std::string returns;
};

struct Client {
  std::string ns;
  std::string source;  // the description's name, for banners
  std::string library;
  std::vector<std::string> deps;
  std::map<std::string, std::vector<std::string>> docs;  // file -> comment lines
  std::vector<std::string> uses;
  std::vector<std::pair<std::string, std::string>> aliases;
  std::vector<std::vector<std::string>> alias_comments;
  std::vector<Enum> enums;
  std::vector<Record> records;
  std::vector<Union> unions;
  std::vector<Item> items;
  std::string api_class;
  std::string api_service;
  std::string api_stem;
  std::vector<Op> ops;
  // A client sending through a doer (libs/openapi/gen/doer_client.h) has `call` operations.
  std::string doer_models;
  std::vector<openapigen::DoerCall> calls;
  openapigen::DoerModels doer_files;
};

Client Parse(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    g_where = path;
    Die("cannot read");
  }
  Client c;
  std::vector<std::string> pending;  // kept comments for the next statement
  Record* open = nullptr;
  Union* open_union = nullptr;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    g_where = path + ":" + std::to_string(n);
    std::string rest = Trim(line);
    if (rest.empty() || rest[0] == '#') continue;
    if (rest.rfind("//", 0) == 0) {
      pending.push_back(Trim(rest.substr(2)));
      continue;
    }
    auto take = [&] {
      auto out = std::move(pending);
      pending.clear();
      return out;
    };
    const std::string kw = Word(rest);
    if (c.doer_files.Takes(kw)) {
      const std::string err = c.doer_files.Statement(kw, rest, take());
      if (!err.empty()) Die(err);
      continue;
    }
    if (open_union) {
      if (kw == "end") {
        if (open_union->shapes.empty()) Die("union " + open_union->name + " has no shapes");
        open_union = nullptr;
        continue;
      }
      if (kw != "shape") Die("a union holds `shape` lines only");
      Shape sh;
      sh.name = Word(rest);
      sh.type = Word(rest);
      while (!rest.empty()) sh.values.push_back(Word(rest));
      if (sh.type.empty()) Die("a shape needs a member name and a type");
      if (open_union->how == "key" && sh.values.empty()) Die("shape " + sh.name + " needs the values that choose it");
      if (open_union->how != "key" && !sh.values.empty()) Die("only a union read by key names values");
      open_union->shapes.push_back(std::move(sh));
      continue;
    }
    if (open) {
      if (kw == "end") {
        if (!pending.empty()) Die("a comment before `end` belongs to nothing");
        open = nullptr;
        continue;
      }
      if (kw != "req" && kw != "opt" && kw != "nul" && kw != "rnul") Die("unknown member presence `" + kw + "`");
      Member m;
      m.comments = take();
      m.presence = kw;
      m.name = Word(rest);
      m.key = Word(rest);
      const auto slash = rest.find("//");
      if (slash != std::string::npos) {
        m.trailing = Trim(rest.substr(slash + 2));
        rest = Trim(rest.substr(0, slash));
      }
      m.type = rest;
      if (m.name.empty() || m.key.empty() || m.type.empty()) Die("a member needs a name, a key and a type");
      for (const auto& o : open->members) {
        if (o.name == m.name) Die("member " + m.name + " given twice");
      }
      open->members.push_back(std::move(m));
      continue;
    }
    if (kw == "client") {
      c.ns = Word(rest);
    } else if (kw == "library") {
      c.library = Word(rest);
      while (!rest.empty()) c.deps.push_back(Word(rest));
    } else if (kw == "doc") {
      const std::string file = Word(rest);
      if (file != "models.h" && file != "client.h") Die("doc is for models.h or client.h");
      c.docs[file].push_back(rest);
    } else if (kw == "use") {
      c.uses.push_back(rest);
    } else if (kw == "alias") {
      const std::string name = Word(rest);
      c.items.push_back({Item::kAlias, c.aliases.size(), ""});
      c.alias_comments.push_back(take());
      c.aliases.emplace_back(name, rest);
    } else if (kw == "section") {
      c.items.push_back({Item::kSection, 0, rest});
    } else if (kw == "enum") {
      Enum e;
      e.comments = take();
      e.name = Word(rest);
      while (!rest.empty()) e.values.push_back(Word(rest));
      if (e.values.empty()) Die("enum " + e.name + " has no values");
      c.items.push_back({Item::kEnum, c.enums.size(), ""});
      c.enums.push_back(std::move(e));
    } else if (kw == "record") {
      Record r;
      r.comments = take();
      r.name = Word(rest);
      while (!rest.empty()) {
        const std::string w = Word(rest);
        if (w == "declared") {
          r.declared = true;
        } else if (w == "same") {
          const std::string other = Word(rest);
          bool found = false;
          for (const auto& o : c.records) {
            if (o.name == other) {
              r.members = o.members;
              r.declared = r.declared || o.declared;
              found = true;
            }
          }
          if (!found) Die("`same " + other + "`: no such record before this one");
        } else {
          Die("unknown record flag `" + w + "`");
        }
      }
      for (const auto& o : c.records) {
        if (o.name == r.name) Die("record " + r.name + " given twice");
      }
      c.items.push_back({Item::kRecord, c.records.size(), ""});
      c.records.push_back(std::move(r));
      open = &c.records.back();
    } else if (kw == "union") {
      Union u;
      u.comments = take();
      u.name = Word(rest);
      while (!rest.empty()) {
        const std::string w = Word(rest);
        if (w == "oneof" || w == "anyof") {
          u.how = w;
        } else if (w.rfind("key=", 0) == 0) {
          u.how = "key";
          u.key = w.substr(4);
        } else if (w == "instance") {
          u.instance = true;
        } else {
          Die("unknown union word `" + w + "`");
        }
      }
      if (u.how.empty()) Die("union " + u.name + " needs oneof, anyof or key=<member>");
      c.items.push_back({Item::kUnion, c.unions.size(), ""});
      c.unions.push_back(std::move(u));
      open_union = &c.unions.back();
    } else if (kw == "api") {
      c.api_class = Word(rest);
      c.api_service = Word(rest);
      c.api_stem = Word(rest);
      if (c.api_stem.empty()) Die("api needs a class, a service and a source stem");
    } else if (kw == "op") {
      Op op;
      op.comments = take();
      op.name = Word(rest);
      op.method = Word(rest);
      op.path = Word(rest);
      while (!rest.empty()) {
        if (rest.rfind("returns=", 0) == 0) {
          op.returns = Trim(rest.substr(8));
          break;
        }
        const std::string w = Word(rest);
        if (w == "xsrf") {
          op.xsrf = true;
        } else if (w.rfind("args=", 0) == 0) {
          op.args = Split(w.substr(5), ',');
        } else if (w.rfind("body=", 0) == 0) {
          op.body = w.substr(5);
        } else if (w.rfind("errors=", 0) == 0) {
          for (const auto& e : Split(w.substr(7), ',')) {
            const auto colon = e.find(':');
            const std::string status = e.substr(0, colon);
            const int code = std::atoi(status.c_str());
            if (code < 100 || code > 599) Die("bad error status `" + status + "`");
            op.errors.emplace_back(code, colon == std::string::npos ? "Model" + status + "Response" : e.substr(colon + 1));
          }
        } else {
          Die("unknown operation word `" + w + "`");
        }
      }
      if (op.returns.empty()) Die("operation " + op.name + " needs returns=");
      for (const auto& a : op.args) {
        if (op.path.find("{" + a + "}") == std::string::npos) Die("argument " + a + " is not in the path");
      }
      c.ops.push_back(std::move(op));
    } else if (kw == "models") {
      c.doer_models = Word(rest);
    } else if (kw == "call") {
      openapigen::DoerCall call;
      call.comments = take();
      const std::string err = openapigen::ParseDoerCall(rest, &call);
      if (!err.empty()) Die(err);
      c.calls.push_back(std::move(call));
    } else {
      Die("unknown statement `" + kw + "`");
    }
    if (!pending.empty() && kw != "record" && kw != "enum" && kw != "union" && kw != "alias" && kw != "op" &&
        kw != "call") {
      Die("a kept comment must stand before a record, member, enum, union, alias or operation");
    }
  }
  g_where = path;
  if (open) Die("record " + open->name + " has no `end`");
  if (const std::string err = c.doer_files.Finish(); !err.empty()) Die(err);
  if (open_union) Die("union " + open_union->name + " has no `end`");
  if (!pending.empty()) Die("a comment at the end belongs to nothing");
  if (c.ns.empty()) Die("no `client` statement");
  if (c.library.empty()) Die("no `library` statement");
  if (c.api_class.empty() && c.calls.empty()) Die("no `api` or `call` statement");
  if (!c.calls.empty() && c.doer_models.empty()) Die("a client with `call` operations needs `models`");
  return c;
}

std::string Banner(const Client& c, const char* lead) {
  return std::string(lead) + "Generated by openapigen from " + c.source + "; do not edit.\n" + lead +
         "Change the description and refresh: cmake --build <build-dir> --target regenerate-openapi\n";
}

void Comments(std::ostringstream& o, const std::vector<std::string>& lines, const std::string& indent) {
  for (const auto& l : lines) o << indent << (l.empty() ? "//" : "// " + l) << "\n";
}

std::string Initializer(const std::string& type) {
  static const std::set<std::string> numbers = {"int32_t", "int64_t", "float", "double"};
  if (numbers.count(type)) return " = 0";
  if (type == "bool") return " = false";
  return "";
}

std::string InstanceType(const Union& u) {
  std::string t = "std::variant<std::monostate";
  for (const auto& sh : u.shapes) t += ", const " + sh.type + "*";
  return t + ">";
}

std::string ModelsHeader(const Client& c) {
  std::ostringstream o;
  o << Banner(c, "// ") << "#pragma once\n";
  auto doc = c.docs.find("models.h");
  if (doc != c.docs.end()) Comments(o, doc->second, "");
  const bool unions = !c.unions.empty();
  o << "#include <array>\n#include <map>\n#include <optional>\n#include <string>\n"
    << (unions ? "#include <variant>\n" : "") << "#include <vector>\n\n#include <nlohmann/json.hpp>\n\n"
    << (unions ? "#include \"libs/openapi/choice.h\"\n" : "") << "#include \"libs/openapi/record.h\"\n\nnamespace "
    << c.ns << " {\n";
  if (!c.uses.empty()) o << "\n";
  for (const auto& u : c.uses) o << "using " << u << ";\n";
  bool after_alias = !c.uses.empty();
  for (const auto& it : c.items) {
    if (it.kind == Item::kAlias) {
      const auto& comments = c.alias_comments[it.index];
      if (!after_alias || !comments.empty()) o << "\n";
      Comments(o, comments, "");
      o << "using " << c.aliases[it.index].first << " = " << c.aliases[it.index].second << ";\n";
      after_alias = true;
      continue;
    }
    after_alias = false;
    if (it.kind == Item::kUnion) {
      const Union& u = c.unions[it.index];
      o << "\n";
      Comments(o, u.comments, "");
      o << "struct " << u.name << " {\n";
      for (const auto& sh : u.shapes) o << "  std::optional<" << sh.type << "> " << sh.name << ";\n";
      o << "  common::Status ReadJSON(const nlohmann::json& data);\n"
        << "  common::Status WriteJSON(openapi::Writer& w) const;\n";
      if (u.instance) o << "  " << InstanceType(u) << " GetActualInstance() const;\n";
      o << "};\n";
    } else if (it.kind == Item::kSection) {
      o << "\n// " << std::string(76, '-') << " " << it.title << "\n";
    } else if (it.kind == Item::kEnum) {
      const Enum& e = c.enums[it.index];
      o << "\n";
      Comments(o, e.comments, "");
      o << "struct " << e.name << " : openapi::StringEnum<" << e.name << "> {\n  using StringEnum::StringEnum;\n"
        << "  static constexpr const char* kName = \"" << e.name << "\";\n"
        << "  static constexpr std::array<const char*, " << e.values.size() << "> kValues = {";
      for (size_t i = 0; i < e.values.size(); ++i) o << (i ? ", " : "") << "\"" << e.values[i] << "\"";
      o << "};\n};\n";
    } else {
      const Record& r = c.records[it.index];
      o << "\n";
      Comments(o, r.comments, "");
      o << "struct " << r.name << " {\n";
      for (const auto& m : r.members) {
        Comments(o, m.comments, "  ");
        o << "  " << m.type << " " << m.name << Initializer(m.type) << ";";
        if (!m.trailing.empty()) o << "  // " << m.trailing;
        o << "\n";
      }
      o << "  static const ::openapi::RecordDesc& Describe();\n};\n";
    }
  }
  o << "\n}  // namespace " << c.ns << "\n";
  return o.str();
}

std::string ModelsSource(const Client& c) {
  static const std::map<std::string, std::string> adders = {
      {"req", "Req"}, {"opt", "Opt"}, {"nul", "Nul"}, {"rnul", "ReqNul"}};
  std::ostringstream o;
  o << Banner(c, "// ") << "#include \"generated/" << c.ns << "/models.h\"\n\nnamespace " << c.ns << " {\n";
  for (const auto& r : c.records) {
    o << "\nconst ::openapi::RecordDesc& " << r.name << "::Describe() {\n  using Self = " << r.name << ";\n"
      << "  static const auto d = ::openapi::Record<Self>(\"" << r.name << "\", ::openapi::KeyOrder::"
      << (r.declared ? "Declared" : "Sorted") << ")\n";
    for (const auto& m : r.members) {
      o << "      ." << adders.at(m.presence) << "(&Self::" << m.name << ", \"" << m.key
        << "\")\n";
    }
    o << "      .Build();\n  return d;\n}\n";
  }
  for (const auto& u : c.unions) {
    std::string members;
    for (const auto& sh : u.shapes) members += ",\n      &Self::" + sh.name;
    const std::string self = "  using Self = " + u.name + ";\n";
    o << "\ncommon::Status " << u.name << "::ReadJSON(const nlohmann::json& data) {\n" << self << "  return ::openapi::";
    if (u.how == "key") {
      o << "ReadByKey(*this, data, \"" << u.name << "\", \"" << u.key << "\"";
      for (const auto& sh : u.shapes) {
        o << ",\n      ::openapi::KeyedShape<Self, " << sh.type << ">{&Self::" << sh.name << ", \"" << sh.name
          << "\", {";
        for (size_t i = 0; i < sh.values.size(); ++i) o << (i ? ", " : "") << "\"" << sh.values[i] << "\"";
        o << "}}";
      }
      o << ");\n}\n";
    } else {
      o << (u.how == "oneof" ? "ReadOneOf" : "ReadAnyOf") << "(*this, data, \"" << u.name << "\"" << members
        << ");\n}\n";
    }
    o << "common::Status " << u.name << "::WriteJSON(openapi::Writer& w) const {\n"
      << self << "  return ::openapi::WriteFirst(*this, w" << members << ");\n}\n";
    if (u.instance) {
      o << InstanceType(u) << " " << u.name << "::GetActualInstance() const {\n"
        << self << "  return ::openapi::FirstSet(*this" << members << ");\n}\n";
    }
  }
  o << "\n}  // namespace " << c.ns << "\n";
  return o.str();
}

std::string Builder(const Op& op) { return "Api" + op.name + "Request"; }

std::string CallType(const Op& op) { return op.returns == "none" ? "Call<None>" : "Call<" + op.returns + ">"; }

std::string ClientHeader(const Client& c) {
  std::ostringstream o;
  o << Banner(c, "// ") << "#pragma once\n";
  auto doc = c.docs.find("client.h");
  if (doc != c.docs.end()) Comments(o, doc->second, "");
  o << "#include <map>\n#include <memory>\n#include <string>\n#include <vector>\n\n#include \"generated/" << c.ns
    << "/models.h\"\n#include \"libs/openapi/client.h\"\n\nnamespace " << c.ns << " {\n\n"
    << "struct Tag {};\n"
       "using Configuration = openapi::Configuration;\n"
       "using ServerConfiguration = openapi::ServerConfiguration;\n"
       "using ServerConfigurations = openapi::ServerConfigurations;\n"
       "using ServerVariable = openapi::ServerVariable;\n"
       "using ContextKey = openapi::ContextKey<Tag>;\n"
       "using BasicAuth = openapi::BasicAuthT<Tag>;\n"
       "using APIKey = openapi::APIKeyT<Tag>;\n"
       "using GenericOpenAPIError = openapi::Error;\n"
       "using openapi::IsNil;\n\n"
       "// The context keys this client reads.\n"
       "inline const ContextKey ContextBasicAuth{\"basic\"};\n"
       "inline const ContextKey ContextAPIKeys{\"apiKeys\"};\n"
       "inline const ContextKey ContextServerIndex{\"serverIndex\"};\n"
       "inline const ContextKey ContextOperationServerIndices{\"serverOperationIndices\"};\n"
       "inline const ContextKey ContextServerVariables{\"serverVariables\"};\n"
       "inline const ContextKey ContextOperationServerVariables{\"serverOperationVariables\"};\n\n"
       "template <class T>\nusing Call = openapi::Call<T>;\nusing None = openapi::None;\n\n"
       "// Request builders, one per operation: setters PvnXsrf, Body and Query return changed copies, and\n"
       "// Execute sends.\n";
  for (const auto& op : c.ops) o << "using " << Builder(op) << " = " << CallType(op) << ";\n";
  o << "\n// The operations. A method takes the call context and the path parameters and returns the request\n"
       "// builder; its Execute returns the result, the HTTP response and the error.\n"
    << "class " << c.api_class << " {\n public:\n  explicit " << c.api_class
    << "(std::shared_ptr<const openapi::ClientCore> core) : core_(std::move(core)) {}\n"
       "  using Ctx = const common::Context&;\n  using S = const std::string&;\n\n";
  for (const auto& op : c.ops) {
    Comments(o, op.comments, "  ");
    o << "  " << Builder(op) << " " << op.name << "(Ctx ctx";
    for (const auto& a : op.args) o << ", S " << a;
    o << ") const;\n";
  }
  o << "\n  const openapi::Configuration& GetConfig() const { return *core_->cfg; }\n\n private:\n"
       "  std::shared_ptr<const openapi::ClientCore> core_;\n};\n\n"
       "// The client: its configuration and its operations.\nstruct APIClient {\n"
       "  std::shared_ptr<const Configuration> cfg;\n  std::shared_ptr<"
    << c.ns << "::" << c.api_class << "> " << c.api_class
    << ";\n  const Configuration& GetConfig() const { return *cfg; }\n};\n\n"
       "// Makes the client; a configuration without an HTTP client gets the project's default transport.\n"
       "APIClient NewAPIClient(Configuration cfg);\n\n}  // namespace "
    << c.ns << "\n";
  return o.str();
}

std::string ApiSource(const Client& c) {
  std::ostringstream o;
  o << Banner(c, "// ") << "#include \"generated/" << c.ns << "/client.h\"\n\nnamespace " << c.ns
    << " {\nnamespace {\n\nusing openapi::DecodeModel;\nusing openapi::Operation;\n"
       "using Path = std::vector<std::pair<std::string, std::string>>;\n\n"
       "// key, method, path, requires \"pvn-xsrf\", required body, error models by status.\n";
  for (const auto& op : c.ops) {
    o << "const Operation k" << op.name << "{\"" << c.api_service << "." << op.name << "\", \"" << op.method
      << "\", \"" << op.path << "\", " << (op.xsrf ? "true" : "false") << ", "
      << (op.body.empty() ? std::string("nullptr") : "\"" + op.body + "\"") << ", {";
    for (size_t i = 0; i < op.errors.size(); ++i) {
      o << (i ? ", " : "") << "{" << op.errors[i].first << ", DecodeModel<" << op.errors[i].second << ">}";
    }
    o << "}};\n";
  }
  o << "\n}  // namespace\n";
  for (const auto& op : c.ops) {
    o << "\n" << Builder(op) << " " << c.api_class << "::" << op.name << "(Ctx ctx";
    for (const auto& a : op.args) o << ", S " << a;
    o << ") const {\n  return {core_, k" << op.name << ", ctx, Path{";
    for (size_t i = 0; i < op.args.size(); ++i) o << (i ? ", " : "") << "{\"" << op.args[i] << "\", " << op.args[i] << "}";
    o << "}};\n}\n";
  }
  o << "\nAPIClient NewAPIClient(Configuration cfg) {\n"
       "  if (!cfg.HTTPClient) cfg.HTTPClient = quenmartransport::DefaultTransport();\n"
       "  auto core = std::make_shared<openapi::ClientCore>();\n"
       "  core->cfg = std::make_shared<const Configuration>(std::move(cfg));\n"
       "  core->keys = openapi::ReaderFor<Tag>();\n"
       "  APIClient client;\n  client.cfg = core->cfg;\n  client."
    << c.api_class << " = std::make_shared<" << c.ns << "::" << c.api_class
    << ">(core);\n  return client;\n}\n\n}  // namespace " << c.ns << "\n";
  return o.str();
}

std::string CMakeLists(const Client& c) {
  std::ostringstream o;
  o << Banner(c, "# ") << "orvalis_library(" << c.library << " SOURCES models.cpp " << c.api_stem << ".cpp DEPS";
  for (const auto& d : c.deps) o << " " << d;
  o << ")\n";
  return o.str();
}

std::string ReadFile(const std::filesystem::path& p, bool* ok) {
  std::ifstream in(p, std::ios::binary);
  *ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteIfChanged(const std::filesystem::path& p, const std::string& text) {
  bool ok = false;
  if (ReadFile(p, &ok) == text && ok) return;
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    g_where = p.string();
    Die("cannot write");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir, check_dir, root_name, build_dir = "<build-dir>", desc;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--out" || a == "--check" || a == "--root-name" || a == "--build-dir") && i + 1 < argc) {
      (a == "--out" ? out_dir : a == "--check" ? check_dir : a == "--root-name" ? root_name : build_dir) = argv[++i];
    } else if (!a.empty() && a[0] != '-' && desc.empty()) {
      desc = a;
    } else {
      std::cerr << "usage: openapigen --out DIR [--check DIR] [--root-name NAME] [--build-dir DIR] desc.api\n";
      return 2;
    }
  }
  if (out_dir.empty() || desc.empty()) {
    std::cerr << "usage: openapigen --out DIR [--check DIR] [--root-name NAME] [--build-dir DIR] desc.api\n";
    return 2;
  }
  Client c = Parse(desc);
  c.source = root_name.empty() ? desc : root_name;
  std::vector<std::pair<std::string, std::string>> files;
  if (c.calls.empty()) {
    files = {
        {"models.h", ModelsHeader(c)},
        {"models.cpp", ModelsSource(c)},
        {"client.h", ClientHeader(c)},
        {c.api_stem + ".cpp", ApiSource(c)},
        {"CMakeLists.txt", CMakeLists(c)},
    };
  } else {
    openapigen::DoerClient d{Banner(c, "// "), c.ns, c.docs["client.h"], c.doer_models, c.calls,
                             c.doer_files.files()};
    files = {{"client.h", openapigen::DoerClientHeader(d)}, {"client.cpp", openapigen::DoerClientSource(d)}};
    std::set<std::string> sources = {"client.cpp"};
    for (const auto& f : d.files) {
      files.emplace_back(f.stem + ".h", openapigen::DoerModelsHeader(d, f));
      bool tables = false;
      for (const auto& it : f.items) tables = tables || it.kind == openapigen::DoerItem::kRecord;
      // A file of aliases and includes only has no source.
      if (!tables) continue;
      files.emplace_back(f.stem + ".cpp", openapigen::DoerModelsSource(d, f));
      sources.insert(f.stem + ".cpp");
    }
    std::ostringstream cm;
    cm << Banner(c, "# ") << "orvalis_library(" << c.library << "\n  SOURCES";
    for (const auto& src : sources) cm << " " << src;
    cm << "\n  DEPS";
    for (const auto& dep : c.deps) cm << " " << dep;
    cm << ")\n";
    files.emplace_back("CMakeLists.txt", cm.str());
  }
  std::filesystem::create_directories(out_dir);
  for (const auto& [name, text] : files) WriteIfChanged(std::filesystem::path(out_dir) / name, text);
  if (check_dir.empty()) return 0;
  std::vector<std::string> stale;
  for (const auto& [name, text] : files) {
    bool ok = false;
    const std::string held = ReadFile(std::filesystem::path(check_dir) / name, &ok);
    if (!ok || held != text) stale.push_back((std::filesystem::path(check_dir) / name).string());
  }
  // The directory holds generated code only: a file the description does not make is stale too.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(check_dir, ec)) {
    const std::string name = entry.path().filename().string();
    bool made = false;
    for (const auto& f : files) made = made || f.first == name;
    if (!made) stale.push_back(entry.path().string() + " (not made by the description)");
  }
  if (stale.empty()) return 0;
  std::cerr << "openapigen: the checked-in output of " << c.source << " is stale:\n";
  for (const auto& s : stale) std::cerr << "  " << s << "\n";
  std::cerr << "Refresh it with: cmake --build " << build_dir << " --target regenerate-openapi\n";
  return 1;
}
