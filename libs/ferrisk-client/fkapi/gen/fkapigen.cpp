// fkapigen: turns the endpoint descriptor files into the C++ of the endpoint table.
//
//   fkapigen --layout layout.fkt --out DIR a.fkd b.fkd ...
//
// Writes DIR/api.<stem>.h/.cpp per endpoint and DIR/api._.h/.cpp with the table, `New` and the
// table's description. A file is only rewritten when its text changes, so editing one descriptor
// recompiles only the endpoints it holds (plus the table unit).
//
// Descriptor syntax (one statement per line, '#' starts a comment):
//   escape unreserved|pchar          path value escaping for the endpoints that follow
//   endpoint <Ns.Field|Field> <stem> starts an endpoint; the stem names its files and, without a
//                                    leading "norrin.", is its operation name
//   method <M> [if <Field> else <M2>]
//   path <template>                  literal text, {Field} for a path part, [..] for an optional group
//   <kind> <Field> [path=<name>] [query=<key>]
//                                    kinds: string list bool int duration any body
//   args <Field>...                  positional arguments in call order
//   require <Field>...               list or integer parts that must be set, tested in this order
//   setter <Field>...                option makers also for these positional fields
//   flags noscheme norecord nopretty
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Die(const std::string& where, const std::string& msg) {
  std::cerr << "fkapigen: " << where << ": " << msg << "\n";
  std::exit(1);
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

struct Field {
  std::string name;
  std::string kind;  // string list bool int duration any body
  std::string path_name;
  std::string query_key;
  bool is_path = false;
};

struct Chunk {
  bool is_part = false;
  std::string text;  // literal text or the field name
};

struct Group {
  bool optional = false;
  std::vector<Chunk> chunks;
};

struct Endpoint {
  std::string where;
  std::string table_field;  // "Indices.Create" or "Info"
  std::string ns;           // "" for top-level
  std::string field;
  std::string type;
  std::string stem;
  std::string op_name;
  std::string method;
  std::string method_if_field;
  std::string method_else;
  std::string path;
  std::vector<Group> groups;
  std::vector<Field> fields;
  std::vector<std::string> args;
  std::vector<std::string> require;
  std::set<std::string> setters;
  bool noscheme = false;
  bool norecord = false;
  bool nopretty = false;
  std::string escape = "unreserved";
  std::string source;

  const Field* Find(const std::string& n) const {
    for (const auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  bool HasBody() const { return Find("Body") != nullptr; }
};

struct Layout {
  std::vector<std::string> namespaces;
  // namespace ("" = top-level) -> ordered (field, type)
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> fields;
};

Layout ReadLayout(const std::string& path) {
  std::ifstream in(path);
  if (!in) Die(path, "cannot read");
  Layout l;
  std::string line, cur;
  bool top = false;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    auto w = Split(line);
    if (w.empty()) continue;
    if (w[0] == "namespace" && w.size() == 2) {
      cur = w[1];
      top = false;
      l.namespaces.push_back(cur);
      l.fields[cur];
    } else if (w[0] == "toplevel") {
      cur = "";
      top = true;
    } else if (w.size() <= 2) {
      if (!top && cur.empty()) Die(path + ":" + std::to_string(n), "field outside a namespace");
      l.fields[cur].push_back({w[0], w.size() == 2 ? w[1] : w[0]});
    } else {
      Die(path + ":" + std::to_string(n), "bad line");
    }
  }
  return l;
}

void ParsePath(Endpoint& e) {
  const std::string& t = e.path;
  Group cur;
  std::string lit;
  auto flush_lit = [&](Group& g) {
    if (!lit.empty()) g.chunks.push_back({false, lit});
    lit.clear();
  };
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '[') {
      flush_lit(cur);
      if (!cur.chunks.empty()) e.groups.push_back(cur);
      cur = Group{true, {}};
    } else if (c == ']') {
      flush_lit(cur);
      if (!cur.optional) Die(e.where, "unbalanced ] in path");
      e.groups.push_back(cur);
      cur = Group{};
    } else if (c == '{') {
      auto end = t.find('}', i);
      if (end == std::string::npos) Die(e.where, "unclosed { in path");
      flush_lit(cur);
      std::string name = t.substr(i + 1, end - i - 1);
      if (!e.Find(name)) Die(e.where, "path names unknown field " + name);
      cur.chunks.push_back({true, name});
      i = end;
    } else {
      lit += c;
    }
  }
  flush_lit(cur);
  if (cur.optional) Die(e.where, "unclosed [ in path");
  if (!cur.chunks.empty()) e.groups.push_back(cur);
  for (const auto& g : e.groups) {
    if (!g.optional) continue;
    int parts = 0;
    for (const auto& p : g.chunks) parts += p.is_part;
    if (parts != 1) Die(e.where, "an optional path group needs exactly one part");
  }
}

const std::set<std::string> kKinds = {"string", "list", "bool", "int", "duration", "any", "body"};

void ReadDescriptor(const std::string& path, const Layout& layout, std::vector<Endpoint>& out) {
  std::ifstream in(path);
  if (!in) Die(path, "cannot read");
  std::string line, escape = "unreserved";
  int n = 0;
  Endpoint* e = nullptr;
  auto source = path.substr(path.find_last_of('/') + 1);
  while (std::getline(in, line)) {
    ++n;
    std::string where = path + ":" + std::to_string(n);
    auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    auto w = Split(line);
    if (w.empty()) continue;
    const std::string& k = w[0];
    if (k == "escape") {
      if (w.size() != 2 || (w[1] != "unreserved" && w[1] != "pchar")) Die(where, "escape unreserved|pchar");
      escape = w[1];
      if (e) e->escape = escape;
      continue;
    }
    if (k == "endpoint") {
      if (w.size() != 3) Die(where, "endpoint <table field> <stem>");
      out.emplace_back();
      e = &out.back();
      e->where = where;
      e->source = source;
      e->table_field = w[1];
      e->stem = w[2];
      e->escape = escape;
      e->op_name = e->stem.rfind("norrin.", 0) == 0 ? e->stem.substr(7) : e->stem;
      auto dot = w[1].find('.');
      e->ns = dot == std::string::npos ? "" : w[1].substr(0, dot);
      e->field = dot == std::string::npos ? w[1] : w[1].substr(dot + 1);
      auto it = layout.fields.find(e->ns);
      if (it == layout.fields.end()) Die(where, "unknown namespace " + e->ns);
      for (const auto& [f, t] : it->second)
        if (f == e->field) e->type = t;
      if (e->type.empty()) Die(where, "the table has no field " + w[1]);
      continue;
    }
    if (!e) Die(where, "statement before the first endpoint");
    if (k == "end") {
      e = nullptr;
    } else if (k == "method") {
      if (w.size() == 2) {
        e->method = w[1];
      } else if (w.size() == 6 && w[2] == "if" && w[4] == "else") {
        e->method = w[1];
        e->method_if_field = w[3];
        e->method_else = w[5];
      } else {
        Die(where, "method <M> [if <Field> else <M2>]");
      }
    } else if (k == "path") {
      if (w.size() != 2) Die(where, "path <template>");
      e->path = w[1];
    } else if (kKinds.count(k)) {
      if (w.size() < 2) Die(where, "field needs a name");
      Field f;
      f.kind = k;
      f.name = w[1];
      for (size_t i = 2; i < w.size(); ++i) {
        if (w[i].rfind("path=", 0) == 0) {
          f.path_name = w[i].substr(5);
          f.is_path = true;
        } else if (w[i].rfind("query=", 0) == 0) {
          f.query_key = w[i].substr(6);
        } else {
          Die(where, "unknown field attribute " + w[i]);
        }
      }
      if (k == "body" && f.name != "Body") Die(where, "the body field is named Body");
      if (e->Find(f.name)) Die(where, "duplicate field " + f.name);
      e->fields.push_back(f);
    } else if (k == "args") {
      e->args.assign(w.begin() + 1, w.end());
    } else if (k == "require") {
      e->require.assign(w.begin() + 1, w.end());
    } else if (k == "setter") {
      e->setters.insert(w.begin() + 1, w.end());
    } else if (k == "flags") {
      for (size_t i = 1; i < w.size(); ++i) {
        if (w[i] == "noscheme")
          e->noscheme = true;
        else if (w[i] == "norecord")
          e->norecord = true;
        else if (w[i] == "nopretty")
          e->nopretty = true;
        else
          Die(where, "unknown flag " + w[i]);
      }
    } else {
      Die(where, "unknown statement " + k);
    }
  }
  for (auto& ep : out) {
    if (ep.source != source || !ep.groups.empty()) continue;
    if (ep.method.empty()) Die(ep.where, "no method");
    if (ep.path.empty()) Die(ep.where, "no path");
    for (const auto& a : ep.args) {
      const Field* f = ep.Find(a);
      if (!f) Die(ep.where, "argument names unknown field " + a);
      if (f->kind != "string" && f->kind != "list" && f->kind != "body" && f->kind != "int")
        Die(ep.where, "argument of kind " + f->kind);
    }
    for (const auto& r : ep.require) {
      const Field* f = ep.Find(r);
      if (!f || !f->is_path || (f->kind != "list" && f->kind != "int"))
        Die(ep.where, "require needs a list or integer path part: " + r);
    }
    for (const auto& f : ep.fields) {
      if (f.kind == "body" && (f.is_path || !f.query_key.empty())) Die(ep.where, "body in path or query");
      if (f.kind != "body" && !f.is_path && f.query_key.empty()) Die(ep.where, "field " + f.name + " goes nowhere");
      if (f.is_path && f.kind != "string" && f.kind != "list" && f.kind != "int")
        Die(ep.where, "path part of kind " + f.kind);
    }
    if (!ep.method_if_field.empty() && !ep.Find(ep.method_if_field)) Die(ep.where, "method names unknown field");
    ParsePath(ep);
    if (ep.groups.empty()) Die(ep.where, "empty path");
  }
}

// ---- C++ emission ----

std::string CppType(const std::string& kind) {
  if (kind == "string") return "std::string";
  if (kind == "list") return "std::vector<std::string>";
  if (kind == "bool") return "std::optional<bool>";
  if (kind == "int") return "std::optional<int64_t>";
  if (kind == "duration") return "::ferriskclient::fkapi::Duration";
  if (kind == "any") return "std::optional<::ferriskclient::fkapi::AnyValue>";
  return "::ferriskclient::fkapi::Bytes";
}

std::string SetterParam(const std::string& kind) {
  if (kind == "string") return "std::string v";
  if (kind == "list") return "std::vector<std::string> v";
  if (kind == "bool") return "bool v";
  if (kind == "int") return "int64_t v";
  if (kind == "duration") return "::ferriskclient::fkapi::Duration v";
  if (kind == "any") return "::ferriskclient::fkapi::AnyValue v";
  return "std::string v";
}

std::string OptionValueOf(const std::string& kind) {
  if (kind == "string") return "::ferriskclient::fkapi::OptionValue(std::move(v))";
  if (kind == "list") return "::ferriskclient::fkapi::OptionValue(std::move(v))";
  if (kind == "bool") return "::ferriskclient::fkapi::OptionValue(v)";
  if (kind == "int") return "::ferriskclient::fkapi::OptionValue(v)";
  if (kind == "duration") return "::ferriskclient::fkapi::OptionValue(v)";
  if (kind == "any") return "::ferriskclient::fkapi::OptionValue(std::move(v))";
  return "::ferriskclient::fkapi::OptionValue(::ferriskclient::fkapi::BodyArg{std::move(v)})";
}

std::string Accessor(const std::string& kind) {
  if (kind == "string") return "::ferriskclient::fkapi::detail::AsString(a)";
  if (kind == "list") return "::ferriskclient::fkapi::detail::AsList(a)";
  if (kind == "bool") return "::ferriskclient::fkapi::detail::AsBool(a)";
  if (kind == "int") return "::ferriskclient::fkapi::detail::AsInt(a)";
  if (kind == "duration") return "::ferriskclient::fkapi::detail::AsDuration(a)";
  if (kind == "any") return "::ferriskclient::fkapi::detail::AsAny(a)";
  return "::ferriskclient::fkapi::detail::AsBody(a)";
}

std::string ArgType(const std::string& kind) {
  if (kind == "string") return "std::string";
  if (kind == "list") return "std::vector<std::string>";
  if (kind == "int") return "std::optional<int64_t>";
  return "::ferriskclient::fkapi::Bytes";
}

std::string KindText(const std::string& kind) {
  if (kind == "string") return "string";
  if (kind == "list") return "string list";
  if (kind == "int") return "optional integer";
  return "body stream";
}

// A parameter name for a positional field: "DocumentID" -> "documentID", avoiding keywords.
std::string ParamName(const std::string& field) {
  static const std::set<std::string> kKeywords = {"namespace", "default",  "class",    "template", "delete", "new",
                                                  "operator",  "union",    "private",  "public",   "this",   "using",
                                                  "virtual",   "typename", "explicit", "export",   "friend"};
  std::string n = field;
  n[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(n[0])));
  if (kKeywords.count(n)) n += "_";
  return n;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string IsSetExpr(const Field& f) {
  if (f.kind == "string" || f.kind == "list") return "!" + f.name + ".empty()";
  return f.name + ".has_value()";
}

void EmitEndpoint(const Endpoint& e, std::string& h, std::string& c) {
  const std::string& T = e.type;
  const std::string R = T + "Request";
  std::ostringstream H, C;
  H << "// Generated by fkapigen from " << e.source << "; do not edit.\n#pragma once\n"
    << "#include \"libs/ferrisk-client/fkapi/runtime.h\"\n\nnamespace ferriskclient::fkapi {\n\n";
  H << "// " << e.op_name << ": " << (e.method_if_field.empty() ? e.method : e.method + "/" + e.method_else) << " "
    << e.path << "\nstruct " << R << " {\n";
  for (const auto& f : e.fields) {
    H << "  " << CppType(f.kind) << " " << f.name << "{};\n";
  }
  H << "\n  bool Pretty = false;\n  bool Human = false;\n  bool ErrorTrace = false;\n"
    << "  std::vector<std::string> FilterPath{};\n  ::quenmartransport::Header Header{};\n\n"
    << "  std::optional<::common::Context> ctx{};\n  std::shared_ptr<::ferriskclient::fkapi::Instrumentation> "
       "instrument{};\n\n"
    << "  ::common::Result<::ferriskclient::fkapi::Response> Do(const std::optional<::common::Context>& context,\n"
    << "                                         ::ferriskclient::fkapi::Transport& transport) const;\n};\n\n";

  // Positional parameter list.
  std::string params, pass, stores;
  for (size_t i = 0; i < e.args.size(); ++i) {
    const Field* f = e.Find(e.args[i]);
    std::string pn = ParamName(f->name);
    params += ArgType(f->kind) + " " + pn + ", ";
    pass += "std::move(" + pn + "), ";
    stores += "  req_." + f->name + " = std::move(" + pn + ");\n";
  }

  H << "class " << T << " {\n public:\n  using Request = " << R << ";\n  using Option = ::ferriskclient::fkapi::Option<"
    << R << ">;\n\n  " << T << "() = default;\n  explicit " << T
    << "(::ferriskclient::fkapi::Transport* transport) : transport_(transport) {}\n\n"
    << "  template <class... O>\n    requires(std::same_as<O, Option> && ...)\n"
    << "  ::common::Result<::ferriskclient::fkapi::Response> operator()(" << params << "const O&... options_) const {\n"
    << "    const Option* list_[] = {&options_..., nullptr};\n"
    << "    return Call(" << pass << "list_, sizeof...(O));\n  }\n\n";
  H << "  static Option WithContext(::common::Context v);\n";
  std::set<std::string> positional(e.args.begin(), e.args.end());
  std::vector<std::pair<std::string, const Field*>> setters;  // name, field
  for (const auto& f : e.fields) {
    if (positional.count(f.name) && !e.setters.count(f.name)) continue;
    setters.push_back({"With" + f.name, &f});
  }
  for (const auto& [n, f] : setters) {
    H << "  static Option " << n << "(" << SetterParam(f->kind) << ");\n";
    if (f->kind == "list") {
      H << "  template <class... S>\n    requires(std::convertible_to<const S&, std::string_view> && ...)\n"
        << "  static Option " << n << "(const S&... v) {\n    return " << n
        << "(std::vector<std::string>{std::string(std::string_view(v))...});\n  }\n";
    }
  }
  if (!e.nopretty) H << "  static Option WithPretty();\n";
  H << "  static Option WithHuman();\n  static Option WithErrorTrace();\n"
    << "  static Option WithFilterPath(std::vector<std::string> v);\n"
    << "  template <class... S>\n    requires(std::convertible_to<const S&, std::string_view> && ...)\n"
    << "  static Option WithFilterPath(const S&... v) {\n"
    << "    return WithFilterPath(std::vector<std::string>{std::string(std::string_view(v))...});\n  }\n"
    << "  static Option WithHeader(std::map<std::string, std::string> v);\n"
    << "  static Option WithOpaqueID(std::string v);\n\n"
    << " private:\n  ::common::Result<::ferriskclient::fkapi::Response> Call(" << params
    << "const Option* const* options_, size_t count_) const;\n  ::ferriskclient::fkapi::Transport* transport_ = "
       "nullptr;\n};\n\n"
    << T << " new" << T
    << "Func(::ferriskclient::fkapi::Transport& transport);\n\n}  // namespace ferriskclient::fkapi\n";

  // ---- .cpp ----
  C << "// Generated by fkapigen from " << e.source << "; do not edit.\n#include \"libs/ferrisk-client/fkapi/api."
    << e.stem << ".h\"\n\nnamespace ferriskclient::fkapi {\n\n";
  C << "::common::Result<::ferriskclient::fkapi::Response> " << R
    << "::Do(const std::optional<::common::Context>& context, ::ferriskclient::fkapi::Transport& transport) const {\n"
    << "  ::ferriskclient::fkapi::detail::Call c(context, instrument, " << Quote(e.op_name)
    << ", ::ferriskclient::fkapi::detail::Escape::" << (e.escape == "pchar" ? "kPathChars" : "kUnreserved") << ");\n";
  for (const auto& r : e.require) {
    const Field* f = e.Find(r);
    if (f->kind == "list")
      C << "  if (" << f->name << ".empty()) return c.Fail("
        << Quote(f->path_name + " is required and cannot be nil or empty") << ");\n";
    else
      C << "  if (!" << f->name << ".has_value()) return c.Fail("
        << Quote(f->path_name + " is required and cannot be nil") << ");\n";
  }
  C << "  c.Begin(" << (e.noscheme ? "false" : "true") << ");\n";
  for (const auto& g : e.groups) {
    std::string indent = "  ";
    if (g.optional) {
      for (const auto& p : g.chunks)
        if (p.is_part) C << "  if (" << IsSetExpr(*e.Find(p.text)) << ") {\n";
      indent = "    ";
    }
    for (const auto& p : g.chunks) {
      if (!p.is_part) {
        C << indent << "c.Literal(" << Quote(p.text) << ");\n";
      } else {
        const Field* f = e.Find(p.text);
        C << indent << "c.Part(" << Quote(e.norecord ? "" : f->path_name) << ", " << f->name << ");\n";
      }
    }
    if (g.optional) C << "  }\n";
  }
  for (const auto& f : e.fields)
    if (!f.query_key.empty()) C << "  c.Query(" << Quote(f.query_key) << ", " << f.name << ");\n";
  C << "  c.Common(Pretty, Human, ErrorTrace, FilterPath);\n";
  std::string method = Quote(e.method);
  if (!e.method_if_field.empty())
    method = "(" + IsSetExpr(*e.Find(e.method_if_field)) + " ? " + Quote(e.method) + " : " + Quote(e.method_else) + ")";
  C << "  return c.Send(" << method << ", transport, Header, " << (e.HasBody() ? "&Body" : "nullptr") << ");\n}\n\n";

  C << "::common::Result<::ferriskclient::fkapi::Response> " << T << "::Call(" << params
    << "const Option* const* options_, size_t count_) const {\n  Request req_;\n"
    << stores << "  for (size_t i = 0; i < count_; ++i) options_[i]->apply(req_, options_[i]->value);\n"
    << "  req_.instrument = ::ferriskclient::fkapi::detail::InstrumentationOf(*transport_);\n"
    << "  return req_.Do(req_.ctx, *transport_);\n}\n\n";

  auto setter = [&](const std::string& name, const std::string& param, const std::string& value,
                    const std::string& body) {
    C << T << "::Option " << T << "::" << name << "(" << param << ") {\n  return Option{[](Request& r, const "
      << "::ferriskclient::fkapi::OptionValue& a) { " << body << " }, " << value << "};\n}\n";
  };
  setter("WithContext", "::common::Context v", "::ferriskclient::fkapi::OptionValue(std::move(v))",
         "r.ctx = ::ferriskclient::fkapi::detail::AsContext(a);");
  for (const auto& [n, f] : setters)
    setter(n, SetterParam(f->kind), OptionValueOf(f->kind), "r." + f->name + " = " + Accessor(f->kind) + ";");
  if (!e.nopretty) setter("WithPretty", "", "::ferriskclient::fkapi::OptionValue()", "(void)a; r.Pretty = true;");
  setter("WithHuman", "", "::ferriskclient::fkapi::OptionValue()", "(void)a; r.Human = true;");
  setter("WithErrorTrace", "", "::ferriskclient::fkapi::OptionValue()", "(void)a; r.ErrorTrace = true;");
  setter("WithFilterPath", "std::vector<std::string> v", "::ferriskclient::fkapi::OptionValue(std::move(v))",
         "r.FilterPath = ::ferriskclient::fkapi::detail::AsList(a);");
  setter("WithHeader", "std::map<std::string, std::string> v", "::ferriskclient::fkapi::OptionValue(std::move(v))",
         "::ferriskclient::fkapi::detail::AddHeaders(r.Header, a);");
  setter("WithOpaqueID", "std::string v", "::ferriskclient::fkapi::OptionValue(std::move(v))",
         "::ferriskclient::fkapi::detail::SetOpaqueID(r.Header, a);");
  C << "\n"
    << T << " new" << T << "Func(::ferriskclient::fkapi::Transport& transport) { return " << T
    << "(&transport); }\n\n}  // namespace ferriskclient::fkapi\n";
  h = H.str();
  c = C.str();
}

void WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == text) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Die(path, "cannot write");
  out << text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string layout_path, out_dir;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--layout" && i + 1 < argc)
      layout_path = argv[++i];
    else if (a == "--out" && i + 1 < argc)
      out_dir = argv[++i];
    else
      inputs.push_back(a);
  }
  if (layout_path.empty() || out_dir.empty()) Die("usage", "fkapigen --layout FILE --out DIR descriptors...");
  std::sort(inputs.begin(), inputs.end());
  Layout layout = ReadLayout(layout_path);
  std::vector<Endpoint> eps;
  for (const auto& in : inputs) ReadDescriptor(in, layout, eps);

  std::map<std::string, const Endpoint*> by_field;
  std::set<std::string> stems;
  for (const auto& e : eps) {
    if (!by_field.emplace(e.table_field, &e).second) Die(e.where, "second row for " + e.table_field);
    if (!stems.insert(e.stem).second) Die(e.where, "second endpoint with stem " + e.stem);
  }

  for (const auto& e : eps) {
    std::string h, c;
    EmitEndpoint(e, h, c);
    WriteIfChanged(out_dir + "/api." + e.stem + ".h", h);
    WriteIfChanged(out_dir + "/api." + e.stem + ".cpp", c);
  }

  // The table in layout order, holding the endpoints that have rows.
  auto present = [&](const std::string& ns, const std::string& f) -> const Endpoint* {
    auto it = by_field.find(ns.empty() ? f : ns + "." + f);
    return it == by_field.end() ? nullptr : it->second;
  };
  std::ostringstream H, C;
  H << "// Generated by fkapigen; do not edit.\n#pragma once\n#include <string_view>\n#include <vector>\n\n";
  std::vector<const Endpoint*> ordered;
  for (const auto& [f, t] : layout.fields.at(""))
    if (auto* e = present("", f)) ordered.push_back(e);
  for (const auto& ns : layout.namespaces)
    for (const auto& [f, t] : layout.fields.at(ns))
      if (auto* e = present(ns, f)) ordered.push_back(e);
  for (const auto* e : ordered) H << "#include \"libs/ferrisk-client/fkapi/api." << e->stem << ".h\"\n";
  H << "\nnamespace ferriskclient::fkapi {\n\n";
  for (const auto& ns : layout.namespaces) {
    H << "struct " << ns << " {\n";
    for (const auto& [f, t] : layout.fields.at(ns))
      if (present(ns, f)) H << "  ::ferriskclient::fkapi::" << t << " " << f << ";\n";
    H << "};\n\n";
  }
  H << "// The endpoint table: the namespace records, then the top-level endpoints.\nstruct API {\n";
  for (const auto& ns : layout.namespaces) H << "  ::ferriskclient::fkapi::" << ns << " " << ns << ";\n";
  for (const auto& [f, t] : layout.fields.at(""))
    if (present("", f)) H << "  ::ferriskclient::fkapi::" << t << " " << f << ";\n";
  H << "};\n\n// Builds the table over `transport`, which must outlive it. Sends nothing.\n"
    << "API New(Transport& transport);\n\n"
    << "// What the table holds, for checks and tooling.\nstruct EndpointArg {\n  std::string_view field;\n"
    << "  std::string_view kind;  // \"string\", \"string list\", \"body stream\", \"optional integer\"\n};\n"
    << "struct EndpointInfo {\n  std::string_view table_field;  // \"Indices.Create\", \"Info\"\n"
    << "  std::string_view type;\n  std::string_view name;  // operation name\n  std::string_view file;\n"
    << "  std::vector<EndpointArg> args;\n};\nconst std::vector<EndpointInfo>& Endpoints();\n\n}  // namespace "
       "ferriskclient::fkapi\n";

  C << "// Generated by fkapigen; do not edit.\n#include \"libs/ferrisk-client/fkapi/api._.h\"\n\nnamespace "
       "ferriskclient::fkapi {\n\n"
    << "API New(Transport& transport) {\n  API api;\n";
  for (const auto& [f, t] : layout.fields.at(""))
    if (present("", f)) C << "  api." << f << " = new" << t << "Func(transport);\n";
  for (const auto& ns : layout.namespaces)
    for (const auto& [f, t] : layout.fields.at(ns))
      if (present(ns, f)) C << "  api." << ns << "." << f << " = new" << t << "Func(transport);\n";
  C << "  return api;\n}\n\nconst std::vector<EndpointInfo>& Endpoints() {\n"
    << "  static const std::vector<EndpointInfo> table = {\n";
  for (const auto* e : ordered) {
    C << "      {" << Quote(e->table_field) << ", " << Quote(e->type) << ", " << Quote(e->op_name) << ", "
      << Quote("api." + e->stem) << ", {";
    for (size_t i = 0; i < e->args.size(); ++i)
      C << (i ? ", " : "") << "{" << Quote(e->args[i]) << ", " << Quote(KindText(e->Find(e->args[i])->kind)) << "}";
    C << "}},\n";
  }
  C << "  };\n  return table;\n}\n\n}  // namespace ferriskclient::fkapi\n";
  WriteIfChanged(out_dir + "/api._.h", H.str());
  WriteIfChanged(out_dir + "/api._.cpp", C.str());
  return 0;
}
