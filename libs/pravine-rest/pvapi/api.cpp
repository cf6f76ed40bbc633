#include "libs/pravine-rest/pvapi/api.h"

#include <cctype>

#include "libs/common/pathsegment.h"
#include "libs/openapi/json.h"
#include "libs/pravine-rest/pvapi/call.h"

namespace pravinerest::pvapi {

using namespace detail;  // the shared call steps of call.h

namespace {

constexpr const char* kAPIErrorKind = "pvapi.APIError:";

common::Result<std::string> Text(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::string();
  if (!it->is_string())
    return common::Error(std::string("cannot decode Pravine space: \"") + key + "\" is not a string");
  return it->get<std::string>();
}

common::Result<std::vector<std::string>> Strings(const Json& j, const char* key) {
  std::vector<std::string> out;
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return out;
  if (!it->is_array()) return common::Error(std::string("cannot decode Pravine role: \"") + key + "\" is not a list");
  for (const auto& e : *it) {
    if (!e.is_string())
      return common::Error(std::string("cannot decode Pravine role: \"") + key + "\" holds a non-string");
    out.push_back(e.get<std::string>());
  }
  return out;
}

void PutStrings(Json& j, const char* key, const std::vector<std::string>& v) {
  if (!v.empty()) j[key] = v;
}

Json IndiceJson(const PravineRoleFerriskIndice& i, bool remote) {
  Json j = Json::object();
  if (remote) PutStrings(j, "clusters", i.Clusters);
  PutStrings(j, "names", i.Names);
  PutStrings(j, "privileges", i.Privileges);
  if (i.FieldSecurity.is_object() && !i.FieldSecurity.empty()) j["field_security"] = i.FieldSecurity;
  if (!i.Query.is_null() && !(i.Query.is_string() && i.Query.get<std::string>().empty())) j["query"] = i.Query;
  return j;
}

common::Result<std::vector<PravineRoleFerriskIndice>> Indices(const Json& j, const char* key) {
  std::vector<PravineRoleFerriskIndice> out;
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return out;
  if (!it->is_array()) return common::Error(std::string("cannot decode Pravine role: \"") + key + "\" is not a list");
  for (const auto& e : *it) {
    if (!e.is_object())
      return common::Error(std::string("cannot decode Pravine role: an entry of \"") + key + "\" is not an object");
    PravineRoleFerriskIndice i;
    for (auto [k, field] :
         {std::pair{"clusters", &i.Clusters}, std::pair{"names", &i.Names}, std::pair{"privileges", &i.Privileges}}) {
      auto v = Strings(e, k);
      if (!v.ok()) return v.error();
      *field = *v;
    }
    if (auto f = e.find("field_security"); f != e.end() && !f->is_null()) {
      if (!f->is_object()) return common::Error("cannot decode Pravine role: \"field_security\" is not an object");
      i.FieldSecurity = *f;
    }
    if (auto q = e.find("query"); q != e.end()) i.Query = *q;
    out.push_back(std::move(i));
  }
  return out;
}

}  // namespace

namespace detail {

common::Error Refused(const std::string& message) { return APIError{kArgumentRefused, message}.ToError(); }

common::Result<Json> Decode(const std::string& body) {
  // The depth-limited parse: the records copy their free-form members (metadata, queries,
  // settings, parameters) recursively.
  auto j = openapi::ParseJSON(body);
  if (!j.ok()) return common::Error("invalid JSON in Pravine's answer: " + j.error().message());
  return j;
}

common::Status Identified(const std::string& id, const std::string& what, const char* key) {
  if (!id.empty()) return common::Status::Ok();
  return common::Error("cannot decode " + what + ": the answer holds no \"" + key + "\"");
}

// A response below 300, an APIError for any other status, or the transport's error unchanged.
common::Result<quenmartransport::Response> Checked(common::Result<quenmartransport::Response> resp) {
  if (!resp.ok()) return resp;
  if (resp->status_code >= 300) {
    std::string line = resp->status.empty() ? std::to_string(resp->status_code) : resp->status;
    return APIError{resp->status_code, line}.ToError();
  }
  return resp;
}

common::Result<Json> DecodeObject(const std::string& body, const std::string& what) {
  auto j = Decode(body);
  if (!j.ok()) return j.error();
  if (!j->is_object()) return common::Error("cannot decode " + what + ": expected a JSON object");
  return j;
}

}  // namespace detail

Json PravineRole::ToJson() const {
  Json j = Json::object();
  if (!Name.empty()) j["name"] = Name;
  if (Metadata.is_object() && !Metadata.empty()) j["metadata"] = Metadata;
  if (TransientMetadataEnabled) {
    j["transient_metadata"] = Json::object();
    if (*TransientMetadataEnabled) j["transient_metadata"]["enabled"] = true;
  }
  if (Ferrisk) {
    Json f = Json::object();
    if (!Ferrisk->Indices.empty()) {
      f["indices"] = Json::array();
      for (const auto& i : Ferrisk->Indices) f["indices"].push_back(IndiceJson(i, false));
    }
    if (!Ferrisk->RemoteIndices.empty()) {
      f["remote_indices"] = Json::array();
      for (const auto& i : Ferrisk->RemoteIndices) f["remote_indices"].push_back(IndiceJson(i, true));
    }
    PutStrings(f, "cluster", Ferrisk->Cluster);
    PutStrings(f, "run_as", Ferrisk->RunAs);
    j["ferrisk"] = f;
  }
  if (!Pravine.empty()) {
    j["pravine"] = Json::array();
    for (const auto& p : Pravine) {
      Json e = Json::object();
      PutStrings(e, "base", p.Base);
      if (!p.Feature.empty()) e["feature"] = p.Feature;
      PutStrings(e, "spaces", p.Spaces);
      j["pravine"].push_back(e);
    }
  }
  return j;
}

common::Result<PravineRole> PravineRole::FromJson(const Json& j) {
  if (!j.is_object()) return common::Error("cannot decode Pravine role: expected a JSON object");
  PravineRole r;
  if (auto n = j.find("name"); n != j.end() && !n->is_null()) {
    if (!n->is_string()) return common::Error("cannot decode Pravine role: \"name\" is not a string");
    r.Name = n->get<std::string>();
  }
  if (auto m = j.find("metadata"); m != j.end() && !m->is_null()) {
    if (!m->is_object()) return common::Error("cannot decode Pravine role: \"metadata\" is not an object");
    r.Metadata = *m;
  }
  if (auto t = j.find("transient_metadata"); t != j.end() && t->is_object()) {
    auto e = t->find("enabled");
    r.TransientMetadataEnabled = e != t->end() && e->is_boolean() && e->get<bool>();
  }
  if (auto f = j.find("ferrisk"); f != j.end() && !f->is_null()) {
    if (!f->is_object()) return common::Error("cannot decode Pravine role: \"ferrisk\" is not an object");
    PravineRoleFerrisk fk;
    auto idx = Indices(*f, "indices");
    if (!idx.ok()) return idx.error();
    fk.Indices = *idx;
    auto remote = Indices(*f, "remote_indices");
    if (!remote.ok()) return remote.error();
    fk.RemoteIndices = *remote;
    auto cluster = Strings(*f, "cluster");
    if (!cluster.ok()) return cluster.error();
    fk.Cluster = *cluster;
    auto run_as = Strings(*f, "run_as");
    if (!run_as.ok()) return run_as.error();
    fk.RunAs = *run_as;
    r.Ferrisk = std::move(fk);
  }
  if (auto p = j.find("pravine"); p != j.end() && !p->is_null()) {
    if (!p->is_array()) return common::Error("cannot decode Pravine role: \"pravine\" is not a list");
    for (const auto& e : *p) {
      if (!e.is_object()) return common::Error("cannot decode Pravine role: an entry of \"pravine\" is not an object");
      PravineRolePravine pv;
      auto base = Strings(e, "base");
      if (!base.ok()) return base.error();
      pv.Base = *base;
      auto spaces = Strings(e, "spaces");
      if (!spaces.ok()) return spaces.error();
      pv.Spaces = *spaces;
      if (auto f = e.find("feature"); f != e.end() && !f->is_null()) {
        if (!f->is_object()) return common::Error("cannot decode Pravine role: \"feature\" is not an object");
        for (const auto& [k, v] : f->items()) {
          auto privs = Strings(Json{{"f", v}}, "f");
          if (!privs.ok()) return privs.error();
          pv.Feature[k] = *privs;
        }
      }
      r.Pravine.push_back(std::move(pv));
    }
  }
  return r;
}

std::string PravineRole::String() const { return ToJson().dump(); }

common::Error APIError::ToError() const {
  common::Error e(Message);
  e.WithKind(kAPIErrorKind + std::to_string(Code));
  return e;
}

std::optional<APIError> AsAPIError(const common::Error& err) {
  for (const common::Error* e = &err; e; e = e->cause()) {
    const std::string& k = e->kind();
    if (k.rfind(kAPIErrorKind, 0) != 0) continue;
    try {
      return APIError{std::stoi(k.substr(std::char_traits<char>::length(kAPIErrorKind))), e->message()};
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

Json PravineSpace::ToJson() const {
  Json j = {{"id", ID}, {"name", Name}};
  if (!Description.empty()) j["description"] = Description;
  if (!DisabledFeatures.empty()) j["disabledFeatures"] = DisabledFeatures;
  if (Reserved) j["_reserved"] = true;
  if (!Initials.empty()) j["initials"] = Initials;
  if (!Color.empty()) j["color"] = Color;
  if (!ImageURL.empty()) j["imageUrl"] = ImageURL;
  return j;
}

common::Result<PravineSpace> PravineSpace::FromJson(const Json& j) {
  if (!j.is_object()) return common::Error("cannot decode Pravine space: expected a JSON object");
  PravineSpace s;
  std::pair<const char*, std::string*> texts[] = {
      {"id", &s.ID},       {"name", &s.Name},        {"description", &s.Description}, {"initials", &s.Initials},
      {"color", &s.Color}, {"imageUrl", &s.ImageURL}};
  for (auto& [key, field] : texts) {
    auto v = Text(j, key);
    if (!v.ok()) return v.error();
    *field = *v;
  }
  if (auto it = j.find("disabledFeatures"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) return common::Error("cannot decode Pravine space: \"disabledFeatures\" is not a list");
    for (const auto& f : *it) {
      if (!f.is_string()) return common::Error("cannot decode Pravine space: \"disabledFeatures\" holds a non-string");
      s.DisabledFeatures.push_back(f.get<std::string>());
    }
    s.HasDisabledFeatures = true;
  }
  if (auto it = j.find("_reserved"); it != j.end() && it->is_boolean()) s.Reserved = it->get<bool>();
  return s;
}

std::string PravineSpace::String() const { return ToJson().dump(); }

Json PravineSpaceCopySavedObjectParameter::ToJson() const {
  Json objects = Json::array();
  for (const auto& o : Objects) objects.push_back({{"type", o.Type}, {"id", o.ID}});
  return {{"spaces", Spaces},
          {"includeReferences", IncludeReferences},
          {"overwrite", Overwrite},
          {"createNewCopies", CreateNewCopies},
          {"objects", objects}};
}

RestClient::RestClient(Settings settings, std::shared_ptr<quenmartransport::RoundTripper> http)
    : settings_(std::move(settings)), http_(std::move(http)) {
  base_ = WithoutTrailingSlashes(settings_.Address.empty() ? "http://localhost:5601" : settings_.Address);
  if (!http_) http_ = quenmartransport::DefaultTransport();
}

common::Result<quenmartransport::Response> RestClient::Do(const common::Context& ctx, const std::string& method,
                                                          const std::string& path, const std::string& raw_query,
                                                          const std::optional<std::string>& body,
                                                          const std::string& content_type) const {
  auto url = quenmartransport::URL::Parse(base_ + path + (raw_query.empty() ? "" : "?" + raw_query));
  if (!url.ok()) return url.error();
  quenmartransport::Request req;
  req.method = method;
  req.url = *url;
  req.ctx = ctx;
  req.header.Set("Accept", "application/json");
  req.header.Set("Content-Type", content_type.empty() ? "application/json" : content_type);
  req.header.Set("pvn-xsrf", "true");
  std::string key = settings_.ApiKey;
  key.erase(0, key.find_first_not_of(" \t\r\n"));
  key.erase(key.find_last_not_of(" \t\r\n") + 1);
  if (!key.empty()) {
    req.header.Set("Authorization", "ApiKey " + key);
  } else if (settings_.ApiKey.empty()) {
    quenmartransport::SetBasicAuth(req, settings_.Username, settings_.Password);
  }
  req.body = body;
  return http_->RoundTrip(req);
}

std::string EscapePathValue(std::string_view value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return common::EscapeDotSegment(out);
}

std::string SpacePrefix(std::string_view space) {
  if (space.empty() || space == "default") return "";
  return "/s/" + EscapePathValue(space);
}

std::string WithoutTrailingSlashes(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

std::shared_ptr<API> New(std::shared_ptr<RestClient> client) {
  auto api = std::make_shared<API>();
  auto spaces = std::make_shared<PravineSpacesAPI>();
  const std::string kSpaces = "/api/spaces/space";

  spaces->Get = [client, kSpaces](const common::Context& ctx,
                                  const std::string& id) -> common::Result<std::optional<PravineSpace>> {
    if (id.empty()) return Refused("You must provide pravine space ID");
    auto resp = client->Do(ctx, "GET", kSpaces + "/" + EscapePathValue(id));
    if (resp.ok() && resp->status_code == 404) return std::optional<PravineSpace>();
    resp = Checked(std::move(resp));
    if (!resp.ok()) return resp.error();
    auto j = Decode(resp->body);
    if (!j.ok()) return j.error();
    auto s = PravineSpace::FromJson(*j);
    if (!s.ok()) return s.error();
    if (auto st = Identified(s->ID, "Pravine space", "id"); !st.ok()) return st.error();
    return std::optional<PravineSpace>(std::move(*s));
  };
  spaces->List = [client, kSpaces](const common::Context& ctx) -> common::Result<PravineSpaces> {
    auto resp = Checked(client->Do(ctx, "GET", kSpaces));
    if (!resp.ok()) return resp.error();
    auto j = Decode(resp->body);
    if (!j.ok()) return j.error();
    // JSON null is no list: read as an empty one it would say there are no spaces, which is [].
    if (!j->is_array()) return common::Error("cannot decode Pravine spaces: expected a JSON array");
    PravineSpaces out;
    for (const auto& e : *j) {
      auto s = PravineSpace::FromJson(e);
      if (!s.ok()) return s.error();
      if (auto st = Identified(s->ID, "Pravine space", "id"); !st.ok()) return st.error();
      out.push_back(std::move(*s));
    }
    return out;
  };
  auto send = [client](const common::Context& ctx, const std::string& method, const std::string& path,
                       const PravineSpace& space) -> common::Result<PravineSpace> {
    auto resp = Checked(client->Do(ctx, method, path, "", space.ToJson().dump()));
    if (!resp.ok()) return resp.error();
    auto j = Decode(resp->body);
    if (!j.ok()) return j.error();
    auto s = PravineSpace::FromJson(*j);
    if (!s.ok()) return s.error();
    if (auto st = Identified(s->ID, "Pravine space", "id"); !st.ok()) return st.error();
    return s;
  };
  spaces->Create = [send, kSpaces](const common::Context& ctx,
                                   const PravineSpace* space) -> common::Result<PravineSpace> {
    if (!space) return Refused("You must provide pravine space object");
    return send(ctx, "POST", kSpaces, *space);
  };
  spaces->Update = [send, kSpaces](const common::Context& ctx,
                                   const PravineSpace* space) -> common::Result<PravineSpace> {
    if (!space) return Refused("You must provide pravine space object");
    return send(ctx, "PUT", kSpaces + "/" + EscapePathValue(space->ID), *space);
  };
  spaces->Delete = [client, kSpaces](const common::Context& ctx, const std::string& id) -> common::Status {
    if (id.empty()) return Refused("You must provide pravine space ID");
    auto resp = Checked(client->Do(ctx, "DELETE", kSpaces + "/" + EscapePathValue(id)));
    if (!resp.ok()) return resp.error();
    return common::Status::Ok();
  };
  spaces->CopySavedObjects = [client](const common::Context& ctx, const PravineSpaceCopySavedObjectParameter* params,
                                      const std::string& source) -> common::Status {
    if (!params) return Refused("You must provide parameter to copy existing objects on other user spaces");
    auto resp = Checked(
        client->Do(ctx, "POST", SpacePrefix(source) + "/api/spaces/_copy_saved_objects", "", params->ToJson().dump()));
    if (!resp.ok()) return resp.error();
    auto j = DecodeObject(resp->body, "the copy of saved objects");
    if (!j.ok()) return j.error();
    // An entry that is not an object, or whose "success" is not true, counts as failed.
    std::string lines;
    for (const auto& [space, outcome] : j->items()) {
      auto ok = outcome.is_object() ? outcome.find("success") : outcome.end();
      if (outcome.is_object() && ok != outcome.end() && ok->is_boolean() && ok->get<bool>()) continue;
      if (!lines.empty()) lines += "\n";
      lines += "Error to process user space " + space;
    }
    if (!lines.empty()) return APIError{500, lines}.ToError();
    return common::Status::Ok();
  };
  api->PravineSpaces = spaces;

  auto roles = std::make_shared<PravineRoleAPI>();
  const std::string kRoles = "/api/security/role";
  roles->Get = [client, kRoles](const common::Context& ctx,
                                const std::string& name) -> common::Result<std::optional<PravineRole>> {
    if (name.empty()) return Refused("You must provide pravine role name");
    auto resp = client->Do(ctx, "GET", kRoles + "/" + EscapePathValue(name));
    if (resp.ok() && resp->status_code == 404) return std::optional<PravineRole>();
    resp = Checked(std::move(resp));
    if (!resp.ok()) return resp.error();
    auto j = Decode(resp->body);
    if (!j.ok()) return j.error();
    auto r = PravineRole::FromJson(*j);
    if (!r.ok()) return r.error();
    if (auto st = Identified(r->Name, "Pravine role", "name"); !st.ok()) return st.error();
    return std::optional<PravineRole>(std::move(*r));
  };
  roles->List = [client, kRoles](const common::Context& ctx) -> common::Result<PravineRoles> {
    auto resp = Checked(client->Do(ctx, "GET", kRoles));
    if (!resp.ok()) return resp.error();
    auto j = Decode(resp->body);
    if (!j.ok()) return j.error();
    if (!j->is_array()) return common::Error("cannot decode Pravine roles: expected a JSON array");
    PravineRoles out;
    for (const auto& e : *j) {
      auto r = PravineRole::FromJson(e);
      if (!r.ok()) return r.error();
      if (auto st = Identified(r->Name, "Pravine role", "name"); !st.ok()) return st.error();
      out.push_back(std::move(*r));
    }
    return out;
  };
  roles->Put = [client, kRoles](const common::Context& ctx, PravineRole* role) -> common::Status {
    if (!role) return Refused("You must provide pravine role object");
    const std::string name = role->Name;
    role->Name.clear();  // the name goes in the path only
    auto resp = Checked(client->Do(ctx, "PUT", kRoles + "/" + EscapePathValue(name),
                                   role->CreateOnly ? "createOnly=true" : "", role->ToJson().dump()));
    if (!resp.ok()) return resp.error();
    return common::Status::Ok();
  };
  roles->CreateOrUpdate = [put = roles->Put, get = roles->Get](
                              const common::Context& ctx,
                              PravineRole* role) -> common::Result<std::optional<PravineRole>> {
    if (!role) return Refused("You must provide pravine role object");
    const std::string name = role->Name;
    if (auto st = put(ctx, role); !st.ok()) return st.error();
    return get(ctx, name);
  };
  roles->Delete = [client, kRoles](const common::Context& ctx, const std::string& name) -> common::Status {
    if (name.empty()) return Refused("You must provide pravine role name");
    auto resp = Checked(client->Do(ctx, "DELETE", kRoles + "/" + EscapePathValue(name)));
    if (!resp.ok()) return resp.error();
    return common::Status::Ok();
  };
  api->PravineRoles = roles;

  auto status = std::make_shared<PravineStatusAPI>();
  status->Get = [client](const common::Context& ctx) -> common::Result<std::optional<PravineStatus>> {
    auto resp = client->Do(ctx, "GET", "/api/status");
    if (resp.ok() && resp->status_code == 404) return std::optional<PravineStatus>();
    resp = Checked(std::move(resp));
    if (!resp.ok()) return resp.error();
    auto j = Decode(resp->body);
    if (!j.ok()) return j.error();
    if (!j->is_object()) return common::Error("cannot decode Pravine status: expected a JSON object");
    return std::optional<PravineStatus>(std::move(*j));
  };
  api->PravineStatus = status;
  AddSavedObjectCalls(*api, client);
  api->PravineSynthetics = NewSyntheticsAPI(client);
  return api;
}

}  // namespace pravinerest::pvapi
