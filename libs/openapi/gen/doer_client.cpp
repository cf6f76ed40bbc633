#include "libs/openapi/gen/doer_client.h"

#include <sstream>

namespace openapi::gen {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string Word(std::string& rest) {
  rest = Trim(rest);
  const auto sp = rest.find_first_of(" \t");
  std::string w = rest.substr(0, sp);
  rest = sp == std::string::npos ? "" : Trim(rest.substr(sp));
  return w;
}

// One form of an operation: plain (no body), with a raw body, or with a typed body.
enum class Form { kPlain, kWithBody, kTyped };

std::vector<Form> Forms(const DoerCall& op) {
  if (op.body.empty()) return {Form::kPlain};
  if (op.body == "raw") return {Form::kWithBody};
  return {Form::kWithBody, Form::kTyped};
}

std::string Suffix(Form f) { return f == Form::kWithBody ? "WithBody" : ""; }

// The parameters after the leading server or context: path parameters, query record, body.
std::string Params(const DoerCall& op, Form f) {
  std::string s;
  for (const auto& a : op.args) s += ", const std::string& " + a;
  if (!op.params.empty()) s += ", const " + op.params + "* params";
  if (f == Form::kWithBody) s += ", const std::string& contentType, std::string body";
  if (f == Form::kTyped) s += ", const " + op.body + "& body";
  return s;
}

// The same, as arguments passed on.
std::string Args(const DoerCall& op, Form f) {
  std::string s;
  for (const auto& a : op.args) s += ", " + a;
  if (!op.params.empty()) s += ", params";
  if (f == Form::kWithBody) s += ", contentType, std::move(body)";
  if (f == Form::kTyped) s += ", body";
  return s;
}

std::string BuilderDecl(const DoerCall& op, Form f) {
  return "common::Result<Request> New" + op.name + "Request" + Suffix(f) + "(const std::string& server" +
         Params(op, f) + ")";
}

std::string OpParams(const DoerCall& op, Form f, bool with_default) {
  return "(const common::Context& ctx" + Params(op, f) + ", const Editors& reqEditors" + (with_default ? " = {}" : "") +
         ")";
}

std::string PathList(const DoerCall& op) {
  std::string s = "{";
  for (size_t i = 0; i < op.args.size(); ++i) s += (i ? ", " : "") + op.args[i];
  return s + "}";
}

}  // namespace

std::string ParseDoerCall(std::string rest, DoerCall* out) {
  out->name = Word(rest);
  out->method = Word(rest);
  const std::string path = Word(rest);
  if (out->name.empty() || out->method.empty() || path.empty()) return "a call needs a name, a method and a path";
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '{') {
      out->path += path[i];
      continue;
    }
    const auto close = path.find('}', i);
    if (close == std::string::npos) return "unclosed `{` in the path";
    out->args.push_back(path.substr(i + 1, close - i - 1));
    out->path += "%s";
    i = close;
  }
  while (!rest.empty()) {
    const std::string w = Word(rest);
    const auto eq = w.find('=');
    if (eq == std::string::npos) return "unknown call option `" + w + "`";
    const std::string k = w.substr(0, eq), v = w.substr(eq + 1);
    if (v.empty()) return "`" + k + "=` needs a value";
    if (k == "params") {
      out->params = v;
    } else if (k == "body") {
      out->body = v;
    } else if (!k.empty() && k.find_first_not_of("0123456789") == std::string::npos) {
      out->responses.emplace_back(std::stoi(k), v);
    } else {
      return "unknown call option `" + k + "`";
    }
  }
  return "";
}

std::string DoerClientHeader(const DoerClient& c) {
  std::ostringstream o;
  o << c.banner << "#pragma once\n";
  for (const auto& l : c.doc) o << "// " << l << "\n";
  o << "#include <functional>\n#include <memory>\n#include <string>\n#include <vector>\n\n"
    << "#include \"" << c.models << "\"\n"
    << "#include \"libs/common/context.h\"\n#include \"libs/openapi/response.h\"\n"
    << "#include \"libs/quenmar-transport/roundtrip.h\"\n\n"
    << "namespace " << c.ns << " {\n\n"
    << "using Request = quenmartransport::Request;\n"
    << "using HTTPResponse = quenmartransport::Response;\n"
    << "// Sends one request and returns the response; an HTTP error status is a response.\n"
    << "using HttpRequestDoer = quenmartransport::RoundTripper;\n"
    << "// Runs on every request before it is sent; an error stops the operation.\n"
    << "using RequestEditorFn = std::function<common::Status(const common::Context&, Request&)>;\n"
    << "using Editors = std::vector<RequestEditorFn>;\n\n"
    << "// ----------------------------------------------------------------------------- request builders\n\n";
  for (const auto& op : c.calls) {
    for (Form f : Forms(op)) o << BuilderDecl(op, f) << ";\n";
  }
  o << "\n// ----------------------------------------------------------------------------- client\n\n"
    << "class ClientInterface {\n public:\n  virtual ~ClientInterface() = default;\n";
  for (const auto& op : c.calls) {
    for (Form f : Forms(op)) {
      o << "  virtual common::Result<HTTPResponse> " << op.name << Suffix(f) << OpParams(op, f, true) << " = 0;\n";
    }
  }
  o << "};\n\nclass Client;\nusing ClientOption = std::function<common::Status(Client&)>;\n\n"
    << "class Client : public ClientInterface {\n public:\n"
    << "  // Pravine's base URL, ending with \"/\".\n  std::string Server;\n"
    << "  // Sends the requests.\n  std::shared_ptr<HttpRequestDoer> Doer;\n"
    << "  // Run on every request of this client, in order, before the per-call editors.\n"
    << "  Editors RequestEditors;\n\n";
  for (const auto& op : c.calls) {
    for (Form f : Forms(op)) {
      o << "  common::Result<HTTPResponse> " << op.name << Suffix(f) << OpParams(op, f, true) << " override;\n";
    }
  }
  o << "\n private:\n"
    << "  common::Result<HTTPResponse> Send(const common::Context& ctx, common::Result<Request> req, const Editors& "
       "editors);\n};\n\n"
    << "// The option that makes the client send through `doer`.\n"
    << "ClientOption WithHTTPClient(std::shared_ptr<HttpRequestDoer> doer);\n"
    << "common::Result<std::shared_ptr<Client>> NewClient(std::string server, const std::vector<ClientOption>& opts "
       "= {});\n\n"
    << "// ----------------------------------------------------------------------------- typed responses\n\n"
    << "using ResponseBase = openapi::ResponseBase;\n\n";
  for (const auto& op : c.calls) {
    o << "struct " << op.name << "Response : ResponseBase {\n";
    for (const auto& [status, type] : op.responses) {
      o << "  std::optional<" << type << "> JSON" << status << ";\n";
    }
    o << "};\n\ncommon::Result<" << op.name << "Response> Parse" << op.name << "Response(HTTPResponse rsp);\n\n";
  }
  o << "class ClientWithResponses {\n public:\n  // The client the operations go through.\n"
    << "  std::shared_ptr<" << c.ns << "::ClientInterface> ClientInterface;\n\n"
    << "  // The plain operations, forwarded.\n";
  for (const auto& op : c.calls) {
    for (Form f : Forms(op)) {
      o << "  common::Result<HTTPResponse> " << op.name << Suffix(f) << OpParams(op, f, true) << " {\n"
        << "    return ClientInterface->" << op.name << Suffix(f) << "(ctx" << Args(op, f) << ", reqEditors);\n  }\n";
    }
  }
  o << "\n  // The typed operations: the plain operation, then its parse function.\n\n";
  for (const auto& op : c.calls) {
    for (Form f : Forms(op)) {
      o << "  common::Result<" << op.name << "Response> " << op.name << Suffix(f) << "WithResponse"
        << OpParams(op, f, true) << ";\n";
    }
  }
  o << "};\n\ncommon::Result<ClientWithResponses> NewClientWithResponses(std::string server, const "
       "std::vector<ClientOption>& opts = {});\n\n"
    << "}  // namespace " << c.ns << "\n";
  return o.str();
}

std::string DoerClientSource(const DoerClient& c) {
  std::ostringstream o;
  o << c.banner << "#include \"generated/" << c.ns << "/client.h\"\n\n#include <utility>\n\n"
    << "#include \"libs/openapi/request.h\"\n\nnamespace " << c.ns << " {\nnamespace {\n\n";
  for (const auto& op : c.calls) {
    o << "constexpr openapi::PathOperation k" << op.name << "{\"" << op.method << "\", \"" << op.path << "\"};\n";
  }
  o << "\n}  // namespace\n\n";
  for (const auto& op : c.calls) {
    const std::string query = op.params.empty() ? "openapi::QueryPairs{}" : "openapi::QueryOf(params)";
    for (Form f : Forms(op)) {
      o << BuilderDecl(op, f) << " {\n";
      if (f == Form::kTyped) {
        std::string pass;
        for (const auto& a : op.args) pass += ", " + a;
        if (!op.params.empty()) pass += ", params";
        o << "  auto text = openapi::Marshal(body);\n  if (!text.ok()) return text.error();\n"
          << "  return New" << op.name << "RequestWithBody(server" << pass
          << ", \"application/json\", std::move(*text));\n";
      } else {
        o << "  return openapi::BuildPathRequest(server, k" << op.name << ", " << PathList(op) << ", " << query
          << (f == Form::kWithBody ? ", contentType, std::move(body)" : "") << ");\n";
      }
      o << "}\n\n";
    }
  }
  o << "ClientOption WithHTTPClient(std::shared_ptr<HttpRequestDoer> doer) {\n"
    << "  return [doer](Client& c) -> common::Status {\n    c.Doer = doer;\n    return {};\n  };\n}\n\n"
    << "common::Result<std::shared_ptr<Client>> NewClient(std::string server, const std::vector<ClientOption>& opts) "
       "{\n"
    << "  auto c = std::make_shared<Client>();\n  c->Server = std::move(server);\n"
    << "  for (const auto& opt : opts) {\n    auto st = opt(*c);\n    if (!st.ok()) return st.error();\n  }\n"
    << "  if (c->Server.empty() || c->Server.back() != '/') c->Server += '/';\n"
    << "  if (!c->Doer) c->Doer = quenmartransport::DefaultTransport();\n  return c;\n}\n\n"
    << "common::Result<ClientWithResponses> NewClientWithResponses(std::string server, const "
       "std::vector<ClientOption>& opts) {\n"
    << "  auto c = NewClient(std::move(server), opts);\n  if (!c.ok()) return c.error();\n"
    << "  ClientWithResponses w;\n  w.ClientInterface = *c;\n  return w;\n}\n\n"
    << "common::Result<HTTPResponse> Client::Send(const common::Context& ctx, common::Result<Request> req, const "
       "Editors& editors) {\n"
    << "  if (!req.ok()) return req.error();\n  req->ctx = ctx;\n"
    << "  for (const Editors* list : {static_cast<const Editors*>(&RequestEditors), &editors}) {\n"
    << "    for (const auto& edit : *list) {\n      auto st = edit(ctx, *req);\n"
    << "      if (!st.ok()) return st.error();\n    }\n  }\n  return Doer->RoundTrip(*req);\n}\n\n";
  for (const auto& op : c.calls) {
    for (Form f : Forms(op)) {
      std::string pass = Args(op, f);
      o << "common::Result<HTTPResponse> Client::" << op.name << Suffix(f) << OpParams(op, f, false) << " {\n"
        << "  return Send(ctx, New" << op.name << "Request" << Suffix(f) << "(Server" << pass
        << "), reqEditors);\n}\n\n";
    }
  }
  for (const auto& op : c.calls) {
    o << "common::Result<" << op.name << "Response> Parse" << op.name << "Response(HTTPResponse rsp) {\n"
      << "  using R = " << op.name << "Response;\n  return openapi::ParseTyped<R>(std::move(rsp)";
    for (const auto& [status, type] : op.responses) {
      o << ", openapi::StatusMember(" << status << ", &R::JSON" << status << ")";
    }
    o << ");\n}\n\n";
  }
  for (size_t i = 0; i < c.calls.size(); ++i) {
    const auto& op = c.calls[i];
    const auto forms = Forms(op);
    for (size_t j = 0; j < forms.size(); ++j) {
      const Form f = forms[j];
      o << "common::Result<" << op.name << "Response> ClientWithResponses::" << op.name << Suffix(f) << "WithResponse"
        << OpParams(op, f, false) << " {\n"
        << "  auto rsp = ClientInterface->" << op.name << Suffix(f) << "(ctx" << Args(op, f) << ", reqEditors);\n"
        << "  if (!rsp.ok()) return rsp.error();\n"
        << "  return Parse" << op.name << "Response(std::move(*rsp));\n}\n";
      if (i + 1 < c.calls.size() || j + 1 < forms.size()) o << "\n";
    }
  }
  o << "\n}  // namespace " << c.ns << "\n";
  return o.str();
}

std::string DoerModels::Statement(const std::string& kw, std::string rest, std::vector<std::string> comments) {
  if (open_ && open_->kind == DoerItem::kRecordUnion) {
    if (kw == "end") {
      if (open_->shapes.empty()) return "record union " + open_->name + " has no shapes";
      open_ = nullptr;
      return "";
    }
    if (kw != "shape") return "a record union holds `shape <Record> [<value>]` lines only";
    const std::string type = Word(rest);
    const std::string value = Word(rest);
    if (type.empty() || !rest.empty()) return "a record union's shape is `shape <Record> [<value>]`";
    if (open_->disc_key.empty() != value.empty()) {
      return open_->disc_key.empty() ? "shape " + type + ": a union without `by` takes no value"
                                     : "shape " + type + " needs the value that chooses it";
    }
    open_->shapes.push_back(type);
    open_->values.push_back(value);
    return "";
  }
  if (open_ && open_->kind == DoerItem::kRawUnion) {
    if (kw == "end") {
      open_ = nullptr;
      return "";
    }
    if (kw != "shape" || rest.empty()) return "a raw union holds `shape <type>` lines only";
    open_->shapes.push_back(rest);
    return "";
  }
  if (open_) {
    if (kw == "end") {
      if (!comments.empty()) return "a comment before `end` belongs to nothing";
      open_ = nullptr;
      return "";
    }
    if (kw != "req" && kw != "opt" && kw != "auto") return "unknown member presence `" + kw + "`";
    DoerMember m;
    m.presence = kw;
    m.name = Word(rest);
    m.key = Word(rest);
    const auto slash = rest.find("//");
    if (slash != std::string::npos) {
      m.trailing = Trim(rest.substr(slash + 2));
      rest = Trim(rest.substr(0, slash));
    }
    m.type = rest;
    if (m.name.empty() || m.key.empty() || m.type.empty()) return "a member needs a name, a key and a type";
    if (!comments.empty()) return "a kept comment inside a record belongs to nothing";
    open_->members.push_back(std::move(m));
    return "";
  }
  if (kw == "file") {
    DoerFile f;
    f.stem = Word(rest);
    if (f.stem.empty() || !rest.empty()) return "file needs one stem";
    files_.push_back(std::move(f));
    return "";
  }
  if (files_.empty()) return "`" + kw + "` before the first `file`";
  DoerFile& f = files_.back();
  if (kw == "doc") {
    f.doc.push_back(rest);
    return "";
  }
  if (kw == "include") {
    f.includes.push_back(Word(rest));
    return "";
  }
  DoerItem it;
  it.comments = std::move(comments);
  if (kw == "alias") {
    it.kind = DoerItem::kAlias;
    it.name = Word(rest);
    it.type = rest;
    if (it.type.empty()) return "alias needs a name and a type";
  } else if (kw == "section") {
    it.kind = DoerItem::kSection;
    it.name = rest;
  } else if (kw == "record") {
    it.name = Word(rest);
    const std::string how = Word(rest);
    if (how != "plain" && how != "kept") return "a record is `plain` or `kept`";
    it.kept = how == "kept";
    if (Word(rest) == "as") it.shown = Word(rest);
    if (!rest.empty()) return "a record is `record <Name> plain|kept [as <Name>]`";
  } else if (kw == "use") {
    it.kind = DoerItem::kUse;
    it.name = rest;
    if (it.name.empty()) return "use needs a name";
  } else if (kw == "constant") {
    it.kind = DoerItem::kConstant;
    it.name = Word(rest);
    it.type = rest;
    if (it.name.empty()) return "constant needs a name and a text";
  } else if (kw == "rawunion") {
    // Keeps the JSON it is given; As/From/Merge<Name without '_'><index> read and write each shape.
    it.kind = DoerItem::kRawUnion;
    it.name = Word(rest);
    if (it.name.empty() || !rest.empty()) return "rawunion needs one name";
  } else if (kw == "recordunion") {
    it.kind = DoerItem::kRecordUnion;
    it.name = Word(rest);
    if (!rest.empty()) {
      const std::string by = Word(rest);
      it.disc_key = Word(rest);
      it.disc_member = Word(rest);
      if (by != "by" || it.disc_member.empty() || !rest.empty()) {
        return "a record union is `recordunion <Name> [by <key> <Member>]`";
      }
    }
    if (it.name.empty()) return "recordunion needs a name";
  } else {
    return "unknown statement `" + kw + "`";
  }
  f.items.push_back(std::move(it));
  if (kw == "record" || kw == "rawunion" || kw == "recordunion") open_ = &f.items.back();
  return "";
}

std::string DoerModels::Finish() const { return open_ ? "record " + open_->name + " has no `end`" : ""; }

std::string DoerModelsHeader(const DoerClient& c, const DoerFile& f) {
  std::ostringstream o;
  o << c.banner << "#pragma once\n";
  for (const auto& l : f.doc) o << "// " << l << "\n";
  for (const auto& inc : f.includes) o << "#include " << (inc[0] == '<' ? inc : "\"" + inc + "\"") << "\n";
  o << "\nnamespace " << c.ns << " {\n";
  bool after_alias = false;
  for (const auto& it : f.items) {
    if (it.kind == DoerItem::kSection) {
      o << "\n// " << std::string(77 - 1, '-') << " " << it.name << "\n";
      after_alias = false;
      continue;
    }
    const bool line = it.kind == DoerItem::kAlias || it.kind == DoerItem::kUse || it.kind == DoerItem::kConstant;
    if (!line || !after_alias || !it.comments.empty()) o << "\n";
    for (const auto& l : it.comments) o << "// " << l << "\n";
    if (it.kind == DoerItem::kUse) {
      o << "using " << it.name << ";\n";
      after_alias = true;
      continue;
    }
    if (it.kind == DoerItem::kConstant) {
      o << "inline constexpr const char* " << it.name << " = \"" << it.type << "\";\n";
      after_alias = true;
      continue;
    }
    if (it.kind == DoerItem::kAlias) {
      o << "using " << it.name << " = " << it.type << ";\n";
      after_alias = true;
      continue;
    }
    after_alias = false;
    if (it.kind == DoerItem::kRawUnion) {
      std::string stem;
      for (char ch : it.name) {
        if (ch != '_') stem += ch;
      }
      o << "struct " << it.name << " : openapi::RawUnion {";
      if (!it.shapes.empty()) o << "\n";
      for (size_t i = 0; i < it.shapes.size(); ++i) {
        const std::string& t = it.shapes[i];
        const bool by_value = t == "bool" || t == "float" || t == "double" || t == "int64_t" || t == "int32_t";
        const std::string param = by_value ? t + " v" : "const " + t + "& v";
        const std::string n = stem + std::to_string(i);
        o << "  common::Result<" << t << "> As" << n << "() const { return As<" << t << ">(); }\n"
          << "  common::Status From" << n << "(" << param << ") { return From(v); }\n"
          << "  common::Status Merge" << n << "(" << param << ") { return Merge(v); }\n";
      }
      o << "};\n";
      continue;
    }
    if (it.kind == DoerItem::kRecordUnion) {
      o << "struct " << it.name << " : openapi::RawUnion {\n";
      for (size_t i = 0; i < it.shapes.size(); ++i) {
        const std::string& t = it.shapes[i];
        const std::string set = it.disc_key.empty() ? "" : "v." + it.disc_member + " = \"" + it.values[i] + "\";\n    ";
        o << "  common::Result<" << t << "> As" << t << "() const { return As<" << t << ">(); }\n";
        for (const char* op : {"From", "Merge"}) {
          o << "  common::Status " << op << t << "(" << t << " v) {" << (set.empty() ? " " : "\n    " + set)
            << "return " << op << "(v);" << (set.empty() ? " }" : "\n  }") << "\n";
        }
      }
      if (!it.disc_key.empty()) {
        o << "\n  // The string under \"" << it.disc_key << "\" (\"\" when there is none).\n"
          << "  common::Result<std::string> Discriminator() const { return StringMember(\"" << it.disc_key << "\", \""
          << it.name << "\"); }\n"
          << "  // The value as the record its discriminator names.\n  using Value = std::variant<";
        for (size_t i = 0; i < it.shapes.size(); ++i) o << (i ? ", " : "") << it.shapes[i];
        o << ">;\n  common::Result<Value> ValueByDiscriminator() const {\n"
          << "    return ByDiscriminator<Value>(Discriminator(), {";
        for (size_t i = 0; i < it.values.size(); ++i) o << (i ? ", " : "") << "\"" << it.values[i] << "\"";
        o << "});\n  }\n";
      }
      o << "};\n";
      continue;
    }
    o << "struct " << it.name << (it.kept ? " : openapi::Extensible<" + it.name + ">" : "") << " {\n";
    for (const auto& m : it.members) {
      o << "  " << m.type << " " << m.name;
      if (m.type == "bool") o << " = false";
      if (m.type == "float" || m.type == "double" || m.type == "int64_t" || m.type == "int32_t") o << " = 0";
      o << ";";
      if (!m.trailing.empty()) o << "  // " << m.trailing;
      o << "\n";
    }
    o << "  using R = " << it.name << ";\n  static const openapi::RecordDesc& Describe();\n};\n";
  }
  o << "\n}  // namespace " << c.ns << "\n";
  return o.str();
}

std::string DoerModelsSource(const DoerClient& c, const DoerFile& f) {
  std::ostringstream o;
  o << c.banner << "#include \"generated/" << c.ns << "/" << f.stem << ".h\"\n\nnamespace " << c.ns << " {\n";
  for (const auto& it : f.items) {
    if (it.kind != DoerItem::kRecord) continue;
    o << "\nconst openapi::RecordDesc& " << it.name << "::Describe() {\n"
      << "  static const openapi::RecordDesc d = openapi::Record<R>(\"" << (it.shown.empty() ? it.name : it.shown)
      << "\", openapi::KeyOrder::"
      << (it.kept ? "Sorted)\n      .AdditionalProperties(&R::AdditionalProperties)\n" : "Declared)\n");
    for (const auto& m : it.members) {
      const std::string adder = m.presence == "req" ? "Req" : m.presence == "opt" ? "Opt" : "Auto";
      o << "      ." << adder << "(&R::" << m.name << ", \"" << m.key << "\")\n";
    }
    o << "      .Build();\n  return d;\n}\n";
  }
  o << "\n}  // namespace " << c.ns << "\n";
  return o.str();
}

}  // namespace openapi::gen
