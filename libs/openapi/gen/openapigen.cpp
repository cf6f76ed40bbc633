// openapigen: turns a client description (libs/openapi/apis/<client>.api) into the C++ of that
// client under generated/<client>/: its records, its operation table and its CMakeLists.txt.
//
//   openapigen --out DIR [--check DIR2] [--root-name PATH] [--build-dir DIR3] desc.api
//
// Writes the client's files into DIR (a file is only rewritten when its text changes). With
// --check, DIR2 is the checked-in copy: every file that differs from what was generated, is
// missing, or is not made by the description is named and the program exits with 1. --root-name is the description's
// name written in the banners (its path from the repository root); --build-dir names the build directory in the refresh
// command that a failed check prints.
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
// A plain client (`plain <stem>`) has statements of its own: see "plain clients: reading" below.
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

namespace openapi::gen {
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
  enum Kind { kEnum, kRecord, kUnion, kSection, kAlias, kPlain } kind;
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

// ---------------------------------------------------------------------------- plain clients
// A plain client (`plain <stem>`) is one header and one source, <stem>.h and <stem>.cpp: records,
// record families over connector-like kinds, a raw value read by its key, params records,
// responses with their parse functions, and methods that send through an HTTP doer
// (libs/openapi/plain.h).

// A record template over a kind: its members' types may name the kind's slots (`slot:<Name>`).
struct Family {
  std::vector<std::string> comments;
  std::string name;             // the template
  std::string label;            // its records' names in messages: <label><kind member>
  std::string prefix;           // the alias of each instantiation: <prefix><kind member>
  bool type_id = false;         // has kTypeId, the kind's id
  std::vector<Member> members;  // presence req opt rnul nul or auto (written by its holder type)
};

// One kind: its member name, its id and the types of its slots.
struct PlainKind {
  std::string member;
  std::string id;
  std::vector<std::string> types;
};

// A value of any instantiation of a family, kept raw and read by a string member (openapi::RawKeyed).
struct RawKeyedUnion {
  std::vector<std::string> comments;
  std::string name;
  std::string key;         // its JSON key
  std::string key_member;  // the member of each shape that holds it
  std::string family;
};

struct ParamMember {
  std::string name;
  std::string type;
  std::string query;  // the query key, when the member goes into the query
};

struct Params {
  std::vector<std::string> comments;
  std::string name;
  std::vector<ParamMember> members;
};

struct PlainResponse {
  std::string name;                                 // <name>Response and Parse<name>Response
  std::vector<std::pair<int, std::string>> fields;  // status, model
};

struct Call {
  std::vector<std::string> comments;
  std::string name;
  std::string method;
  std::string path;
  std::vector<std::string> args;
  std::string params;     // the params record holding "pvn-xsrf"
  std::string query;      // the builder field of a params record that goes into the query
  bool raw_body = false;  // <name>WithBody
  std::string json;       // <name> too, encoding this body
};

struct PlainItem {
  enum Kind { kFamily, kKinds, kRawKeyed, kParams, kResponse } kind;
  size_t index = 0;
};

struct Plain {
  std::string stem;  // empty: not a plain client
  std::vector<std::string> slots;
  std::vector<Family> families;
  std::vector<PlainKind> kinds;
  std::vector<RawKeyedUnion> raw_keyed;
  std::vector<Params> params;
  std::vector<PlainResponse> responses;
  std::vector<Call> calls;
  std::vector<PlainItem> items;
  std::vector<std::pair<std::string, std::string>> query_fields;  // builder field, params record
  Family* open = nullptr;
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
  Plain plain;
  // A client sending through a doer (libs/openapi/gen/doer_client.h) has `call` operations.
  std::string doer_models;
  std::vector<DoerCall> calls;
  DoerModels doer_files;
};

// ---------------------------------------------------------------------------- plain clients: reading
//   plain <stem>                      a plain client in <stem>.h and <stem>.cpp
//   slots <Slot>...                   the type slots every kind fills
//   family <Template> <label> <prefix> [typeid]
//                                     a record template over a kind, its members as a record's;
//                                     presence `auto` writes a member as its holder type says;
//                                     a type `slot:<Slot>` is the kind's type in that slot
//   kind <Member> <id> <type>...      one kind: a struct <Member>Type with its id and slot types,
//                                     and every family instantiated as <prefix><Member>
//   rawkeyed <Name> <key> <KeyMember> <Family>
//                                     a value of any of the family's records kept as raw JSON
//                                     and read by its string member <key>
//   params <Name> <Member>=<type>[=<query key>]...
//                                     a params record; a member with a query key goes into the
//                                     query of a call that takes the record as `query=`
//   response <Name> <status>:<type>...
//                                     <Name>Response with the decoded answer of each status,
//                                     and Parse<Name>Response
//   call <Name> <METHOD> <path> [args=a,b] [params=<P>] [query=<field>:<P>] [body] [json=<Body>]
//                                     one client method: `body` makes <Name>WithBody taking a
//                                     content type and the bytes, `json=` adds <Name> encoding
//                                     the body and both; params=<P> takes a params record whose
//                                     PvnXsrf is sent as "pvn-xsrf"
bool PlainStatement(Client& c, const std::string& kw, std::string& rest, std::vector<std::string>& pending) {
  Plain& p = c.plain;
  auto take = [&] {
    auto out = std::move(pending);
    pending.clear();
    return out;
  };
  if (p.open) {
    if (kw == "end") {
      if (!pending.empty()) Die("a comment before `end` belongs to nothing");
      p.open = nullptr;
      return true;
    }
    if (kw != "req" && kw != "opt" && kw != "nul" && kw != "rnul" && kw != "auto") {
      Die("unknown member presence `" + kw + "`");
    }
    Member m;
    m.comments = take();
    m.presence = kw;
    m.name = Word(rest);
    m.key = Word(rest);
    m.type = rest;
    if (m.name.empty() || m.key.empty() || m.type.empty()) Die("a member needs a name, a key and a type");
    if (m.type.rfind("slot:", 0) == 0) {
      const std::string slot = m.type.substr(5);
      bool known = false;
      for (const auto& s : p.slots) known = known || s == slot;
      if (!known) Die("no slot `" + slot + "`");
    }
    p.open->members.push_back(std::move(m));
    return true;
  }
  auto item = [&](PlainItem::Kind k, size_t index) {
    c.items.push_back({Item::kPlain, p.items.size(), ""});
    p.items.push_back({k, index});
  };
  if (kw == "plain") {
    p.stem = Word(rest);
    if (p.stem.empty()) Die("plain needs the files' stem");
  } else if (kw == "slots") {
    while (!rest.empty()) p.slots.push_back(Word(rest));
  } else if (kw == "family") {
    Family f;
    f.comments = take();
    f.name = Word(rest);
    f.label = Word(rest);
    f.prefix = Word(rest);
    if (f.prefix.empty()) Die("a family needs a template, a label and a prefix");
    while (!rest.empty()) {
      const std::string w = Word(rest);
      if (w != "typeid") Die("unknown family word `" + w + "`");
      f.type_id = true;
    }
    item(PlainItem::kFamily, p.families.size());
    p.families.push_back(std::move(f));
    p.open = &p.families.back();
  } else if (kw == "kind") {
    PlainKind k;
    k.member = Word(rest);
    k.id = Word(rest);
    while (!rest.empty()) k.types.push_back(Word(rest));
    if (k.types.size() != p.slots.size()) Die("kind " + k.member + " needs one type per slot");
    if (p.kinds.empty()) item(PlainItem::kKinds, 0);
    p.kinds.push_back(std::move(k));
  } else if (kw == "rawkeyed") {
    RawKeyedUnion u;
    u.comments = take();
    u.name = Word(rest);
    u.key = Word(rest);
    u.key_member = Word(rest);
    u.family = Word(rest);
    if (u.family.empty()) Die("rawkeyed needs a name, a key, its member and a family");
    item(PlainItem::kRawKeyed, p.raw_keyed.size());
    p.raw_keyed.push_back(std::move(u));
  } else if (kw == "params") {
    Params r;
    r.comments = take();
    r.name = Word(rest);
    while (!rest.empty()) {
      const auto parts = Split(Word(rest), '=');
      if (parts.size() < 2 || parts.size() > 3) Die("a params member is <Member>=<type>[=<query key>]");
      r.members.push_back({parts[0], parts[1], parts.size() == 3 ? parts[2] : ""});
      if (parts.size() == 3 && parts[1] != "std::optional<std::string>") {
        Die("a query member is a std::optional<std::string>");
      }
    }
    item(PlainItem::kParams, p.params.size());
    p.params.push_back(std::move(r));
  } else if (kw == "response") {
    PlainResponse r;
    r.name = Word(rest);
    while (!rest.empty()) {
      const std::string w = Word(rest);
      const auto colon = w.find(':');
      const int code = std::atoi(w.substr(0, colon).c_str());
      if (colon == std::string::npos || code < 100 || code > 599) Die("a response field is <status>:<type>");
      r.fields.emplace_back(code, w.substr(colon + 1));
    }
    item(PlainItem::kResponse, p.responses.size());
    p.responses.push_back(std::move(r));
  } else if (kw == "call" && !p.stem.empty()) {
    Call call;
    call.comments = take();
    call.name = Word(rest);
    call.method = Word(rest);
    call.path = Word(rest);
    while (!rest.empty()) {
      const std::string w = Word(rest);
      if (w.rfind("args=", 0) == 0) {
        call.args = Split(w.substr(5), ',');
      } else if (w.rfind("params=", 0) == 0) {
        call.params = w.substr(7);
      } else if (w.rfind("query=", 0) == 0) {
        const auto parts = Split(w.substr(6), ':');
        if (parts.size() != 2) Die("query is <builder field>:<params record>");
        call.query = parts[0];
        call.params = parts[1];
        bool seen = false;
        for (const auto& q : p.query_fields) seen = seen || q.first == parts[0];
        if (!seen) p.query_fields.emplace_back(parts[0], parts[1]);
      } else if (w == "body") {
        call.raw_body = true;
      } else if (w.rfind("json=", 0) == 0) {
        call.raw_body = true;
        call.json = w.substr(5);
      } else {
        Die("unknown call word `" + w + "`");
      }
    }
    if (call.path.empty() || call.path[0] != '/') Die("call " + call.name + " needs a method and a path");
    for (const auto& a : call.args) {
      if (call.path.find("{" + a + "}") == std::string::npos) Die("argument " + a + " is not in the path");
    }
    p.calls.push_back(std::move(call));
  } else {
    return false;
  }
  if (!pending.empty()) Die("a kept comment must stand before a family, rawkeyed, params or call");
  return true;
}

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
    if (!open && !open_union && PlainStatement(c, kw, rest, pending)) continue;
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
      if (file != "models.h" && file != "client.h" && (c.plain.stem.empty() || file != c.plain.stem + ".h")) {
        Die("doc is for models.h or client.h");
      }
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
            op.errors.emplace_back(code,
                                   colon == std::string::npos ? "Model" + status + "Response" : e.substr(colon + 1));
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
      DoerCall call;
      call.comments = take();
      const std::string err = ParseDoerCall(rest, &call);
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
  if (c.plain.open) Die("family " + c.plain.open->name + " has no `end`");
  if (!pending.empty()) Die("a comment at the end belongs to nothing");
  if (c.ns.empty()) Die("no `client` statement");
  if (c.library.empty()) Die("no `library` statement");
  if (c.api_class.empty() && c.plain.stem.empty() && c.calls.empty()) Die("no `api`, `plain` or `call` statement");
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
      << "  static const auto d = ::openapi::Record<Self>(\"" << r.name
      << "\", ::openapi::KeyOrder::" << (r.declared ? "Declared" : "Sorted") << ")\n";
    for (const auto& m : r.members) {
      o << "      ." << adders.at(m.presence) << "(&Self::" << m.name << ", \"" << m.key << "\")\n";
    }
    o << "      .Build();\n  return d;\n}\n";
  }
  for (const auto& u : c.unions) {
    std::string members;
    for (const auto& sh : u.shapes) members += ",\n      &Self::" + sh.name;
    const std::string self = "  using Self = " + u.name + ";\n";
    o << "\ncommon::Status " << u.name << "::ReadJSON(const nlohmann::json& data) {\n"
      << self << "  return ::openapi::";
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
    o << "const Operation k" << op.name << "{\"" << c.api_service << "." << op.name << "\", \"" << op.method << "\", \""
      << op.path << "\", " << (op.xsrf ? "true" : "false") << ", "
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
    for (size_t i = 0; i < op.args.size(); ++i)
      o << (i ? ", " : "") << "{\"" << op.args[i] << "\", " << op.args[i] << "}";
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

// ---------------------------------------------------------------------------- plain clients: writing

std::string SlotType(const std::string& type) {
  return type.rfind("slot:", 0) == 0 ? "typename Type::" + type.substr(5) : type;
}

const Family& FamilyNamed(const Plain& p, const std::string& name) {
  for (const auto& f : p.families) {
    if (f.name == name) return f;
  }
  Die("no family " + name);
}

// The path with its parameters in place: "/s/" + P(spaceId) + "/api/...".
std::string PathExpression(const Call& call) {
  std::string out;
  std::string lit;
  const std::string& path = call.path;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '{') {
      lit += path[i];
      continue;
    }
    const auto close = path.find('}', i);
    if (close == std::string::npos) Die("call " + call.name + ": unclosed { in the path");
    if (!lit.empty()) out += (out.empty() ? "" : " + ") + std::string("\"") + lit + "\"";
    lit.clear();
    out += (out.empty() ? "" : " + ") + std::string("P(") + path.substr(i + 1, close - i - 1) + ")";
    i = close;
  }
  if (!lit.empty()) out += (out.empty() ? "" : " + ") + std::string("\"") + lit + "\"";
  return out;
}

void PlainRecordStruct(std::ostringstream& o, const Record& r) {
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

std::string CallHead(const Call& call, const std::string& method, const std::string& cls, const std::string& tail,
                     bool header) {
  std::string s = "common::Result<Response> " + cls + method + "(Ctx ctx";
  for (const auto& a : call.args) s += ", S " + a;
  if (!call.params.empty()) s += ", const " + call.params + "* params";
  s += tail;
  s += header ? ", const Editors& editors = {}) const" : ", const Editors& editors) const";
  return s;
}

std::string PlainHeader(const Client& c) {
  const Plain& p = c.plain;
  std::ostringstream o;
  o << Banner(c, "// ") << "#pragma once\n";
  auto doc = c.docs.find(p.stem + ".h");
  if (doc != c.docs.end()) Comments(o, doc->second, "");
  o << "#include <any>\n#include <functional>\n#include <map>\n#include <memory>\n#include <optional>\n"
       "#include <string>\n#include <string_view>\n#include <tuple>\n#include <utility>\n#include <vector>\n\n"
       "#include <nlohmann/json.hpp>\n\n#include \"libs/common/context.h\"\n#include \"libs/common/result.h\"\n"
       "#include \"libs/openapi/client.h\"\n#include \"libs/openapi/plain.h\"\n#include \"libs/openapi/record.h\"\n\n"
       "namespace "
    << c.ns << " {\n";
  if (!c.uses.empty()) o << "\n";
  for (const auto& u : c.uses) o << "using " << u << ";\n";
  bool after_alias = !c.uses.empty();
  bool responses = false;
  for (const auto& it : c.items) {
    if (it.kind == Item::kAlias) {
      const auto& comments = c.alias_comments[it.index];
      if (!after_alias || !comments.empty()) o << "\n";
      Comments(o, comments, "");
      const auto& [name, type] = c.aliases[it.index];
      const auto lt = name.find('<');
      if (lt == std::string::npos) {
        o << "using " << name << " = " << type << ";\n";
      } else {
        o << "template <class " << name.substr(lt + 1, name.size() - lt - 2) << ">\nusing " << name.substr(0, lt)
          << " = " << type << ";\n";
      }
      after_alias = true;
      continue;
    }
    after_alias = false;
    if (it.kind == Item::kSection) {
      o << "\n// " << std::string(76, '-') << " " << it.title << "\n";
      continue;
    }
    if (it.kind == Item::kRecord) {
      PlainRecordStruct(o, c.records[it.index]);
      continue;
    }
    if (it.kind != Item::kPlain) Die("a plain client holds no enums or unions");
    const PlainItem& pi = p.items[it.index];
    if (pi.kind == PlainItem::kFamily) {
      const Family& f = p.families[pi.index];
      o << "\n";
      Comments(o, f.comments, "");
      o << "template <class Type>\nstruct " << f.name << " {\n";
      if (f.type_id) o << "  static constexpr const char* kTypeId = Type::kId;\n";
      for (const auto& m : f.members) {
        Comments(o, m.comments, "  ");
        o << "  " << SlotType(m.type) << " " << m.name << Initializer(m.type) << ";\n";
      }
      o << "  static const ::openapi::RecordDesc& Describe();\n};\n";
    } else if (pi.kind == PlainItem::kKinds) {
      for (const auto& k : p.kinds) {
        o << "\nstruct " << k.member << "Type {\n  static constexpr const char* kId = \"" << k.id << "\";\n"
          << "  static constexpr const char* kMember = \"" << k.member << "\";\n";
        for (size_t i = 0; i < p.slots.size(); ++i) o << "  using " << p.slots[i] << " = " << k.types[i] << ";\n";
        o << "};\n";
        for (const auto& f : p.families) {
          o << "using " << f.prefix << k.member << " = " << f.name << "<" << k.member << "Type>;\n";
        }
      }
    } else if (pi.kind == PlainItem::kRawKeyed) {
      const RawKeyedUnion& u = p.raw_keyed[pi.index];
      const Family& f = FamilyNamed(p, u.family);
      o << "\n";
      Comments(o, u.comments, "");
      o << "class " << u.name << " : public openapi::RawKeyed<" << u.name << "> {\n public:\n"
        << "  static constexpr const char* kKey = \"" << u.key << "\";\n  using Shapes = std::tuple<";
      for (size_t i = 0; i < p.kinds.size(); ++i)
        o << (i ? ",\n                             " : "") << f.prefix << p.kinds[i].member;
      o << ">;\n  template <class T>\n  static void SetKey(T& v) {\n    v." << u.key_member
        << " = T::kTypeId;\n  }\n};\n";
    } else if (pi.kind == PlainItem::kParams) {
      const Params& r = p.params[pi.index];
      if (pi.index == 0 || !r.comments.empty()) o << "\n";
      Comments(o, r.comments, "");
      o << "struct " << r.name << " {\n";
      for (const auto& m : r.members) o << "  " << m.type << " " << m.name << ";\n";
      o << "};\n";
    } else {
      const PlainResponse& r = p.responses[pi.index];
      if (!responses) o << "\nusing Response = quenmartransport::Response;\n";
      responses = true;
      o << "struct " << r.name << "Response {\n  std::string Body;\n  Response HTTPResponse;\n";
      for (const auto& [status, type] : r.fields) o << "  std::optional<" << type << "> JSON" << status << ";\n";
      o << "  int StatusCode() const { return HTTPResponse.status_code; }\n};\n"
        << "common::Result<" << r.name << "Response> Parse" << r.name << "Response(const Response& rsp);\n";
    }
  }
  o << "\n// " << std::string(76, '-')
    << " the client\n\n"
       "using HttpRequestDoer = openapi::HttpDoer;\nusing Request = quenmartransport::Request;\n"
       "using RequestEditorFn = std::function<common::Status(const common::Context&, Request&)>;\n\n"
       "class Client;\nusing ClientOption = std::function<common::Status(Client&)>;\n"
       "ClientOption WithHTTPClient(std::shared_ptr<HttpRequestDoer> doer);\n"
       "ClientOption WithRequestEditorFn(RequestEditorFn editor);\n\n"
       "using Editors = std::vector<RequestEditorFn>;\nusing Ctx = const common::Context&;\nusing S = const "
       "std::string&;\n\n"
       "class Client {\n public:\n  std::string Server;  // ends with \"/\"\n"
       "  std::shared_ptr<HttpRequestDoer> Doer;\n  std::vector<RequestEditorFn> RequestEditors;\n\n"
       "  // A params pointer that is null means no params record.\n";
  for (const auto& call : p.calls) {
    Comments(o, call.comments, "  ");
    if (call.raw_body) {
      o << "  " << CallHead(call, call.name + "WithBody", "", ", S contentType, std::string body", true) << ";\n";
    }
    if (!call.json.empty()) {
      o << "  " << CallHead(call, call.name, "", ", const " + call.json + "& body", true) << ";\n";
    }
    if (!call.raw_body) o << "  " << CallHead(call, call.name, "", "", true) << ";\n";
  }
  o << "\n  // Runs the client's editors, then the call's; the first error stops the run.\n"
       "  common::Status ApplyEditors(Ctx ctx, Request& req, const Editors& editors) const;\n\n private:\n"
       "  common::Result<Response> Send(Ctx ctx, common::Result<Request> req, const Editors& editors) const;\n};\n\n"
       "common::Result<Client> NewClient(std::string server, std::vector<ClientOption> options = {});\n\n"
       "// The request builders.\nstruct Builder {\n  std::string method;\n"
       "  std::string path;  // \"/s/%s/...\" with the styled parameters already in place\n"
       "  std::optional<std::string> xsrf = std::nullopt;\n"
       "  std::optional<std::pair<std::string, std::string>> body = std::nullopt;  // content type, bytes\n";
  for (const auto& [field, record] : p.query_fields) {
    o << "  const " << record << "* " << field << " = nullptr;\n  bool has_" << field << "_params = false;\n";
  }
  o << "};\ncommon::Result<Request> BuildRequest(const std::string& server, const Builder& b);\n\n}  // namespace "
    << c.ns << "\n";
  return o.str();
}

void DescribeBody(std::ostringstream& o, const std::vector<Member>& members) {
  static const std::map<std::string, std::string> adders = {
      {"req", "Req"}, {"opt", "Opt"}, {"nul", "Nul"}, {"rnul", "ReqNul"}, {"auto", "Auto"}};
  for (const auto& m : members)
    o << "      ." << adders.at(m.presence) << "(&Self::" << m.name << ", \"" << m.key << "\")\n";
  o << "      .Build();\n  return d;\n}\n";
}

std::string PlainSource(const Client& c) {
  const Plain& p = c.plain;
  std::ostringstream o;
  o << Banner(c, "// ") << "#include \"generated/" << c.ns << "/" << p.stem << ".h\"\n\nnamespace " << c.ns << " {\n";
  for (const auto& r : c.records) {
    o << "\nconst ::openapi::RecordDesc& " << r.name << "::Describe() {\n  using Self = " << r.name << ";\n"
      << "  static const auto d = ::openapi::Record<Self>(\"" << r.name
      << "\", ::openapi::KeyOrder::" << (r.declared ? "Declared" : "Sorted") << ")\n";
    DescribeBody(o, r.members);
  }
  for (const auto& f : p.families) {
    o << "\ntemplate <class Type>\nconst ::openapi::RecordDesc& " << f.name
      << "<Type>::Describe() {\n  using Self = " << f.name
      << "<Type>;\n  static const auto d = ::openapi::Record<Self>(std::string(\"" << f.label
      << "\") + Type::kMember, ::openapi::KeyOrder::Declared)\n";
    DescribeBody(o, f.members);
  }
  if (!p.families.empty()) o << "\n";
  for (const auto& k : p.kinds) {
    for (const auto& f : p.families) o << "template struct " << f.name << "<" << k.member << "Type>;\n";
  }
  if (!p.responses.empty()) o << "\nusing openapi::FillJSON;\n";
  for (const auto& r : p.responses) {
    o << "\ncommon::Result<" << r.name << "Response> Parse" << r.name << "Response(const Response& rsp) {\n  " << r.name
      << "Response r{rsp.body, rsp";
    for (size_t i = 0; i < r.fields.size(); ++i) o << ", {}";
    o << "};\n  for (auto st : {";
    for (size_t i = 0; i < r.fields.size(); ++i) {
      o << (i ? ", " : "") << "FillJSON(rsp, " << r.fields[i].first << ", r.JSON" << r.fields[i].first << ")";
    }
    o << "}) {\n    if (!st.ok()) return st.error();\n  }\n  return r;\n}\n";
  }
  o << "\n// " << std::string(76, '-')
    << " the client\n\n"
       "ClientOption WithHTTPClient(std::shared_ptr<HttpRequestDoer> doer) {\n"
       "  return [doer](Client& c) -> common::Status {\n    c.Doer = doer;\n    return {};\n  };\n}\n"
       "ClientOption WithRequestEditorFn(RequestEditorFn editor) {\n"
       "  return [editor](Client& c) -> common::Status {\n    c.RequestEditors.push_back(editor);\n    return {};\n  "
       "};\n}\n\n"
       "common::Result<Client> NewClient(std::string server, std::vector<ClientOption> options) {\n"
       "  Client c;\n  c.Server = std::move(server);\n  for (auto& opt : options) {\n    auto st = opt(c);\n"
       "    if (!st.ok()) return st.error();\n  }\n  openapi::FinishPlainClient(c.Server, c.Doer);\n  return c;\n}\n\n"
       "common::Result<Request> BuildRequest(const std::string& server, const Builder& b) {\n"
       "  std::optional<std::vector<std::pair<std::string, std::string>>> query;\n";
  for (const auto& [field, record] : p.query_fields) {
    o << "  if (b.has_" << field << "_params) {\n    query.emplace();\n";
    for (const auto& r : p.params) {
      if (r.name != record) continue;
      for (const auto& m : r.members) {
        if (m.query.empty()) continue;
        o << "    if (b." << field << " && b." << field << "->" << m.name << ") query->emplace_back(\"" << m.query
          << "\", *b." << field << "->" << m.name << ");\n";
      }
    }
    o << "  }\n";
  }
  o << "  return openapi::BuildPlainRequest(server, {b.method, b.path, b.xsrf, b.body, std::move(query)});\n}\n\n"
       "common::Status Client::ApplyEditors(Ctx ctx, Request& req, const Editors& editors) const {\n"
       "  return openapi::ApplyEditors(ctx, req, RequestEditors, editors);\n}\n\n"
       "common::Result<Response> Client::Send(Ctx ctx, common::Result<Request> req, const Editors& editors) const {\n"
       "  return openapi::SendPlain(*Doer, ctx, std::move(req), RequestEditors, editors);\n}\n\n"
       "namespace {\nstd::string P(std::string_view s) { return openapi::EscapePathSegment(s); }\n"
       "template <class Params>\nstd::optional<std::string> Xsrf(const Params* p) {\n"
       "  return p ? std::optional<std::string>(p->PvnXsrf) : std::nullopt;\n}\n}  // namespace\n";
  for (const auto& call : p.calls) {
    const std::string xsrf = call.params.empty() || !call.query.empty() ? "std::nullopt" : "Xsrf(params)";
    if (call.raw_body) {
      o << "\n"
        << CallHead(call, call.name + "WithBody", "Client::", ", S contentType, std::string body", false)
        << " {\n  return Send(ctx, BuildRequest(Server, {\"" << call.method << "\", " << PathExpression(call) << ", "
        << xsrf << ", std::make_pair(contentType, std::move(body))}), editors);\n}\n";
    }
    if (!call.json.empty()) {
      o << CallHead(call, call.name, "Client::", ", const " + call.json + "& body", false)
        << " {\n  auto text = openapi::Marshal(body);\n  if (!text.ok()) return text.error();\n  return " << call.name
        << "WithBody(ctx";
      for (const auto& a : call.args) o << ", " << a;
      if (!call.params.empty()) o << ", params";
      o << ", \"application/json\", *text, editors);\n}\n";
    }
    if (!call.raw_body) {
      o << "\n"
        << CallHead(call, call.name, "Client::", "", false) << " {\n  Builder b{\"" << call.method << "\", "
        << PathExpression(call) << ", " << xsrf << "};\n";
      if (!call.query.empty()) {
        o << "  b." << call.query << " = params;\n  b.has_" << call.query << "_params = params != nullptr;\n";
      }
      o << "  return Send(ctx, BuildRequest(Server, b), editors);\n}\n";
    }
  }
  o << "\n}  // namespace " << c.ns << "\n";
  return o.str();
}

std::string PlainCMake(const Client& c) {
  std::ostringstream o;
  o << Banner(c, "# ") << "orvalis_library(" << c.library << " SOURCES " << c.plain.stem << ".cpp DEPS";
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

int Main(int argc, char** argv) {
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
  if (!c.plain.stem.empty()) {
    files = {
        {c.plain.stem + ".h", PlainHeader(c)},
        {c.plain.stem + ".cpp", PlainSource(c)},
        {"CMakeLists.txt", PlainCMake(c)},
    };
  } else if (c.calls.empty()) {
    files = {
        {"models.h", ModelsHeader(c)},       {"models.cpp", ModelsSource(c)},   {"client.h", ClientHeader(c)},
        {c.api_stem + ".cpp", ApiSource(c)}, {"CMakeLists.txt", CMakeLists(c)},
    };
  } else {
    DoerClient d{Banner(c, "// "), c.ns, c.docs["client.h"], c.doer_models, c.calls, c.doer_files.files()};
    files = {{"client.h", DoerClientHeader(d)}, {"client.cpp", DoerClientSource(d)}};
    std::set<std::string> sources = {"client.cpp"};
    for (const auto& f : d.files) {
      files.emplace_back(f.stem + ".h", DoerModelsHeader(d, f));
      bool tables = false;
      for (const auto& it : f.items) tables = tables || it.kind == DoerItem::kRecord;
      // A file of aliases and includes only has no source.
      if (!tables) continue;
      files.emplace_back(f.stem + ".cpp", DoerModelsSource(d, f));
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

}  // namespace
}  // namespace openapi::gen

int main(int argc, char** argv) { return openapi::gen::Main(argc, argv); }
