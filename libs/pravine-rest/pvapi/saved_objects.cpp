// Saved objects, dashboards, Pipewick pipelines and short URLs. Only the reads named in api.h
// answer a 404 with no result; every other call reports it as an APIError.
#include <random>

#include "libs/pravine-rest/pvapi/call.h"

namespace pravinerest::pvapi {

using namespace detail;  // the shared call steps of call.h

namespace {

namespace qt = quenmartransport;

constexpr const char* kSavedObjects = "/api/saved_objects";
constexpr const char* kDashboards = "/api/pravine/dashboards";
constexpr const char* kPipelines = "/api/pipewick/pipeline";
constexpr const char* kNoData = "You must provide one or more dashboard to import";
constexpr const char* kNoType = "You must provide the object type";

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + v[i];
  return out;
}

// "k=v&..." with each value query-escaped.
std::string Query(const std::vector<std::pair<std::string, std::string>>& params) {
  std::string out;
  for (const auto& [k, v] : params) out += (out.empty() ? "" : "&") + k + "=" + qt::QueryEscape(v);
  return out;
}

std::string ObjectPath(const std::string& space, const std::string& type, const std::string& id) {
  return SpacePrefix(space) + kSavedObjects + "/" + EscapePathValue(type) + "/" + EscapePathValue(id);
}

// A read that answers none for 404, else the body as a JSON object.
common::Result<std::optional<Json>> ReadObject(common::Result<qt::Response> resp, const std::string& what) {
  if (resp.ok() && resp->status_code == 404) return std::optional<Json>();
  resp = Checked(std::move(resp));
  if (!resp.ok()) return resp.error();
  auto j = DecodeObject(resp->body, what);
  if (!j.ok()) return j.error();
  return std::optional<Json>(std::move(*j));
}

common::Result<Json> WriteObject(common::Result<qt::Response> resp, const std::string& what) {
  resp = Checked(std::move(resp));
  if (!resp.ok()) return resp.error();
  return DecodeObject(resp->body, what);
}

// A boundary that does not occur in the contents.
std::string Boundary(const std::string& contents) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char kHex[] = "0123456789abcdef";
  while (true) {
    std::string b;
    for (int i = 0; i < 32; ++i) b += kHex[rng() & 15];
    if (contents.find(b) == std::string::npos) return b;
  }
}

Json Texts(const std::vector<std::string>& v) { return Json(v); }

common::Result<std::string> TextMember(const Json& j, const char* key, const std::string& what) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::string();
  if (!it->is_string()) return common::Error("cannot decode " + what + ": \"" + key + "\" is not a string");
  return it->get<std::string>();
}

}  // namespace

Json ShortenURL::ToJson() const {
  Json j = {{"locatorId", LocatorId}, {"params", Params.is_null() ? Json::object() : Params}};
  if (!Slug.empty()) j["slug"] = Slug;
  if (HumanReadableSlug) j["humanReadableSlug"] = true;
  return j;
}

common::Result<ShortenURL> ShortenURL::FromJson(const Json& j) {
  if (!j.is_object()) return common::Error("cannot decode short URL locator: expected a JSON object");
  ShortenURL u;
  auto id = TextMember(j, "locatorId", "short URL locator");
  if (!id.ok()) return id.error();
  u.LocatorId = *id;
  auto slug = TextMember(j, "slug", "short URL locator");
  if (!slug.ok()) return slug.error();
  u.Slug = *slug;
  if (auto p = j.find("params"); p != j.end() && !p->is_null()) {
    if (!p->is_object()) return common::Error("cannot decode short URL locator: \"params\" is not an object");
    u.Params = *p;
  }
  if (auto h = j.find("humanReadableSlug"); h != j.end() && h->is_boolean()) u.HumanReadableSlug = h->get<bool>();
  return u;
}

std::string ShortenURL::String() const { return ToJson().dump(); }

common::Result<ShortenURLResponse> ShortenURLResponse::FromJson(const Json& j) {
  if (!j.is_object()) return common::Error("cannot decode short URL: expected a JSON object");
  ShortenURLResponse r;
  auto id = TextMember(j, "id", "short URL");
  if (!id.ok()) return id.error();
  r.ID = *id;
  if (auto l = j.find("locator"); l != j.end() && !l->is_null()) {
    auto loc = ShortenURL::FromJson(*l);
    if (!loc.ok()) return loc.error();
    r.Locator = std::move(*loc);
  }
  return r;
}

std::string ShortenURLResponse::String() const {
  Json j = {{"id", ID}};
  if (Locator) j["locator"] = Locator->ToJson();
  return j.dump();
}

Json PipewickPipeline::ToJson() const {
  Json j = {{"id", ID}};
  if (!Description.empty()) j["description"] = Description;
  if (!Pipeline.empty()) j["pipeline"] = Pipeline;
  if (Settings.is_object() && !Settings.empty()) j["settings"] = Settings;
  if (!Username.empty()) j["username"] = Username;
  return j;
}

common::Result<PipewickPipeline> PipewickPipeline::FromJson(const Json& j) {
  if (!j.is_object()) return common::Error("cannot decode Pipewick pipeline: expected a JSON object");
  PipewickPipeline p;
  for (auto [key, field] : {std::pair{"id", &p.ID}, std::pair{"description", &p.Description},
                            std::pair{"pipeline", &p.Pipeline}, std::pair{"username", &p.Username}}) {
    auto v = TextMember(j, key, "Pipewick pipeline");
    if (!v.ok()) return v.error();
    *field = *v;
  }
  if (auto s = j.find("settings"); s != j.end() && !s->is_null()) {
    if (!s->is_object()) return common::Error("cannot decode Pipewick pipeline: \"settings\" is not an object");
    p.Settings = *s;
  }
  return p;
}

std::string PipewickPipeline::String() const { return ToJson().dump(); }

std::string OptionalFindParameters::String() const {
  Json j = {{"ObjectsPerPage", ObjectsPerPage},
            {"Page", Page},
            {"Search", Search},
            {"DefaultSearchOperator", DefaultSearchOperator},
            {"SortField", SortField},
            {"HasReference", HasReference},
            {"SearchFields", nullptr},
            {"Fields", nullptr}};
  if (SearchFields) j["SearchFields"] = *SearchFields;
  if (Fields) j["Fields"] = *Fields;
  return j.dump();
}

void detail::AddSavedObjectCalls(API& api, const std::shared_ptr<RestClient>& client) {
  auto so = std::make_shared<PravineSavedObjectAPI>();
  so->Get = [client](const common::Context& ctx, const std::string& type, const std::string& id,
                     const std::string& space) -> common::Result<std::optional<Json>> {
    if (type.empty()) return Refused(kNoType);
    if (id.empty()) return Refused("You must provide the object ID");
    return ReadObject(client->Do(ctx, "GET", ObjectPath(space, type, id)), "saved object");
  };
  so->Find = [client](const common::Context& ctx, const std::string& type, const std::string& space,
                      const OptionalFindParameters* p) -> common::Result<std::optional<Json>> {
    if (type.empty()) return Refused(kNoType);
    std::vector<std::pair<std::string, std::string>> q = {{"type", type}};
    if (p) {
      if (p->ObjectsPerPage != 0) q.emplace_back("per_page", std::to_string(p->ObjectsPerPage));
      if (p->Page != 0) q.emplace_back("page", std::to_string(p->Page));
      for (const auto& [k, v] :
           {std::pair{"search", &p->Search}, std::pair{"default_search_operator", &p->DefaultSearchOperator},
            std::pair{"sort_field", &p->SortField}, std::pair{"has_reference", &p->HasReference}}) {
        if (!v->empty()) q.emplace_back(k, *v);
      }
      if (p->SearchFields) q.emplace_back("search_fields", Join(*p->SearchFields));
      if (p->Fields) q.emplace_back("fields", Join(*p->Fields));
    }
    return ReadObject(client->Do(ctx, "GET", SpacePrefix(space) + kSavedObjects + "/_find", Query(q)), "saved objects");
  };
  so->Create = [client](const common::Context& ctx, const Json& data, const std::string& type, const std::string& id,
                        bool overwrite, const std::string& space) -> common::Result<Json> {
    if (data.is_null()) return Refused(kNoData);
    if (type.empty()) return Refused(kNoType);
    return WriteObject(client->Do(ctx, "POST", ObjectPath(space, type, id),
                                  overwrite ? "overwrite=true" : "overwrite=false", data.dump()),
                       "saved object");
  };
  so->Update = [client](const common::Context& ctx, const Json& data, const std::string& type, const std::string& id,
                        const std::string& space) -> common::Result<Json> {
    if (data.is_null()) return Refused(kNoData);
    if (type.empty()) return Refused(kNoType);
    if (id.empty()) return Refused("You must provide the ID");
    return WriteObject(client->Do(ctx, "PUT", ObjectPath(space, type, id), "", data.dump()), "saved object");
  };
  so->Delete = [client](const common::Context& ctx, const std::string& type, const std::string& id,
                        const std::string& space) -> common::Status {
    if (type.empty()) return Refused(kNoType);
    if (id.empty()) return Refused("You must provide the id");
    auto j = WriteObject(client->Do(ctx, "DELETE", ObjectPath(space, type, id)), "the saved-object deletion");
    if (!j.ok()) return j.error();
    return common::Status::Ok();
  };
  so->Import = [client](const common::Context& ctx, const std::string& contents, bool overwrite,
                        const std::string& space) -> common::Result<Json> {
    if (contents.empty()) return Refused("You must provide data parameters");
    const std::string boundary = Boundary(contents);
    std::string body = "--" + boundary + "\r\n" +
                       "Content-Disposition: form-data; name=\"file\"; filename=\"file.ndjson\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\n" +
                       contents + "\r\n--" + boundary + "--\r\n";
    return WriteObject(
        client->Do(ctx, "POST", SpacePrefix(space) + kSavedObjects + "/_import",
                   overwrite ? "overwrite=true" : "overwrite=false", body, "multipart/form-data; boundary=" + boundary),
        "the saved-object import");
  };
  so->Export = [client](const common::Context& ctx, const std::vector<std::string>& types,
                        const std::vector<std::map<std::string, std::string>>& objects, bool deep,
                        const std::string& space) -> common::Result<std::string> {
    Json body = {{"excludeExportDetails", true}, {"includeReferencesDeep", deep}};
    if (!types.empty()) body["type"] = Texts(types);
    if (!objects.empty()) body["objects"] = objects;
    auto resp = Checked(client->Do(ctx, "POST", SpacePrefix(space) + kSavedObjects + "/_export", "", body.dump()));
    if (!resp.ok()) return resp.error();
    return resp->body;
  };
  api.PravineSavedObject = so;

  auto dash = std::make_shared<PravineDashboardAPI>();
  dash->Export = [client](const common::Context& ctx, const std::vector<std::string>& ids,
                          const std::string& space) -> common::Result<std::optional<Json>> {
    if (ids.empty()) return Refused("You must provide on or more dashboard ID");
    return ReadObject(
        client->Do(ctx, "GET", SpacePrefix(space) + kDashboards + "/export", Query({{"dashboard", Join(ids)}})),
        "dashboards");
  };
  dash->Import = [client](const common::Context& ctx, const Json& data, const std::vector<std::string>& exclude,
                          bool force, const std::string& space) -> common::Status {
    if (data.is_null()) return Refused(kNoData);
    std::vector<std::pair<std::string, std::string>> q = {{"force", force ? "true" : "false"}};
    if (!exclude.empty()) q.emplace_back("exclude", Join(exclude));
    auto j = WriteObject(client->Do(ctx, "POST", SpacePrefix(space) + kDashboards + "/import", Query(q), data.dump()),
                         "the dashboard import");
    if (!j.ok()) return j.error();
    return common::Status::Ok();
  };
  api.PravineDashboard = dash;

  auto pipes = std::make_shared<PravinePipewickPipelineAPI>();
  pipes->Get = [client](const common::Context& ctx,
                        const std::string& id) -> common::Result<std::optional<PipewickPipeline>> {
    if (id.empty()) return Refused("You must provide pipewick pipline ID");
    auto j =
        ReadObject(client->Do(ctx, "GET", std::string(kPipelines) + "/" + EscapePathValue(id)), "Pipewick pipeline");
    if (!j.ok()) return j.error();
    if (!j->has_value()) return std::optional<PipewickPipeline>();
    auto p = PipewickPipeline::FromJson(**j);
    if (!p.ok()) return p.error();
    if (auto st = Identified(p->ID, "Pipewick pipeline", "id"); !st.ok()) return st.error();
    return std::optional<PipewickPipeline>(std::move(*p));
  };
  pipes->List = [client](const common::Context& ctx) -> common::Result<PipewickPipelines> {
    auto j = WriteObject(client->Do(ctx, "GET", std::string(kPipelines) + "s"), "Pipewick pipelines");
    if (!j.ok()) return j.error();
    PipewickPipelines out;
    auto list = j->find("pipelines");
    if (list == j->end() || list->is_null()) return out;
    if (!list->is_array()) return common::Error("cannot decode Pipewick pipelines: \"pipelines\" is not a list");
    for (const auto& e : *list) {
      auto p = PipewickPipeline::FromJson(e);
      if (!p.ok()) return p.error();
      out.push_back(std::move(*p));
    }
    return out;
  };
  pipes->CreateOrUpdate = [client, get = pipes->Get](const common::Context& ctx,
                                                     const PipewickPipeline* p) -> common::Result<PipewickPipeline> {
    if (!p) return Refused("You must provide the pipewick pipeline object");
    PipewickPipeline request = *p;
    request.Username.clear();  // never sent
    Json body = request.ToJson();
    body.erase("id");
    auto resp =
        Checked(client->Do(ctx, "PUT", std::string(kPipelines) + "/" + EscapePathValue(p->ID), "", body.dump()));
    if (!resp.ok()) return resp.error();
    auto back = get(ctx, p->ID);
    if (!back.ok()) return back.error();
    if (!back->has_value()) return APIError{404, "Pipewick pipeline " + p->ID + " not found"}.ToError();
    return std::move(**back);
  };
  pipes->Delete = [client](const common::Context& ctx, const std::string& id) -> common::Status {
    if (id.empty()) return Refused("You must provide pipewick pipeline ID");
    auto resp = Checked(client->Do(ctx, "DELETE", std::string(kPipelines) + "/" + EscapePathValue(id)));
    if (!resp.ok()) return resp.error();
    return common::Status::Ok();
  };
  api.PravinePipewickPipeline = pipes;

  auto urls = std::make_shared<PravineShortenURLAPI>();
  urls->Create = [client](const common::Context& ctx, const ShortenURL* url) -> common::Result<ShortenURLResponse> {
    if (!url) return Refused("You must provide shorten URL object");
    auto j = WriteObject(client->Do(ctx, "POST", "/api/short_url", "", url->ToJson().dump()), "short URL");
    if (!j.ok()) return j.error();
    return ShortenURLResponse::FromJson(*j);
  };
  api.PravineShortenURL = urls;
}

}  // namespace pravinerest::pvapi
