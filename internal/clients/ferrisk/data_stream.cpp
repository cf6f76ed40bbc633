// Data streams and the lifecycle of data streams. Errors of the calls' own steps carry their text
// as summary and an empty detail.
#include "internal/clients/ferrisk/call.h"
#include "internal/models/index.h"

namespace clients::ferrisk {

namespace {

// The lifecycle read's answer.
struct DataStreamLifecycleAnswer {
  models::List<models::DataStreamLifecycle> DataStreams;
};

}  // namespace
}  // namespace clients::ferrisk

namespace models {
namespace ferrisk = ::clients::ferrisk;  // the records keep their names in messages
MODELS_RECORD(ferrisk::DataStreamLifecycleAnswer);
MODELS_FIELDS(ferrisk::DataStreamLifecycleAnswer, MODELS_FIELD("data_streams", DataStreams, kOmitEmpty));
}  // namespace models

namespace clients::ferrisk {

Diagnostics PutDataStream(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Write(api, "Unable to create DataStream: " + name, [&](ferriskclient::Client& c) {
    return c.API.Indices.CreateDataStream(name, ferriskclient::fkapi::IndicesCreateDataStream::WithContext(ctx));
  });
}

Found<models::DataStream> GetDataStream(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  const std::string summary = "Unable to get requested DataStream: " + name;
  auto [body, d] = detail::Read(api, summary, true, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::IndicesGetDataStream;
    return c.API.Indices.GetDataStream(E::WithName(std::vector<std::string>{name}), E::WithContext(ctx));
  });
  if (!body) return {std::nullopt, d};
  std::map<std::string, std::vector<models::DataStream>> answer;
  auto parsed = models::UnmarshalParsed(*body, answer);
  if (!parsed.ok()) return {std::nullopt, utils::FromErr(parsed.error())};
  // An empty list says the stream is gone; an answer without the list says nothing.
  if (auto m = detail::Lacking(*parsed, {"data_streams"})) return {std::nullopt, detail::HoldsNo(summary, *m)};
  auto& streams = answer["data_streams"];
  if (streams.empty()) return {std::nullopt, {}};
  // A data stream has a name and its backing indices; without them it would read as a blank one.
  if (auto m = detail::Lacking(detail::ElementOf(*parsed, "data_streams", 0), {"name", "indices"}, "data_streams[0]")) {
    return {std::nullopt, detail::HoldsNo(summary, *m)};
  }
  return {std::move(streams.front()), {}};
}

Diagnostics DeleteDataStream(const common::Context& ctx, clients::ApiClient& api, const std::string& name) {
  return detail::Delete(api, "Unable to delete DataStream: " + name, [&](ferriskclient::Client& c) {
    return c.API.Indices.DeleteDataStream({name}, ferriskclient::fkapi::IndicesDeleteDataStream::WithContext(ctx));
  });
}

Diagnostics PutDataStreamLifecycle(const common::Context& ctx, clients::ApiClient& api, const std::string& name,
                                   const std::string& expandWildcards, models::LifecycleSettings settings) {
  // The client comes first here, before the body.
  if (auto [c, cd] = clients::FerriskClientOf(&api); !c) return cd;
  auto body = models::Marshal(settings);
  if (!body.ok()) return utils::Errorf(body.error().message());
  const std::string& text = *body;
  detail::Answer a = detail::Send(api, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::IndicesPutDataLifecycle;
    return c.API.Indices.PutDataLifecycle({name}, E::WithBody(text), E::WithContext(ctx),
                                          E::WithExpandWildcards(expandWildcards));
  });
  if (!a.resp) return a.diags;
  return (utils::CheckError(*a.resp, "Unable to create DataStreamLifecycle: " + name));
}

Found<std::vector<models::DataStreamLifecycle>> GetDataStreamLifecycle(const common::Context& ctx,
                                                                       clients::ApiClient& api, const std::string& name,
                                                                       const std::string& expandWildcards) {
  detail::Answer a = detail::Send(api, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::IndicesGetDataLifecycle;
    return c.API.Indices.GetDataLifecycle({name}, E::WithContext(ctx), E::WithExpandWildcards(expandWildcards));
  });
  if (!a.resp) return {std::nullopt, a.diags};
  if (a.resp->StatusCode == 404) return {std::nullopt, {}};
  const std::string summary = "Unable to get requested DataStreamLifecycle: " + name;
  Diagnostics d = utils::CheckError(*a.resp, summary);
  if (d.HasError()) return {std::nullopt, d};
  auto parsed = models::ParseJson(a.resp->Body);
  if (!parsed.ok()) return {std::nullopt, utils::Errorf(parsed.error().message())};
  // The caller takes an empty list for a lifecycle that is gone: so the list must be there. JSON null
  // or an answer without it says nothing about the lifecycle.
  if (parsed->is_null()) return {std::nullopt, detail::HoldsNoObject(summary)};
  DataStreamLifecycleAnswer answer;
  if (auto st = models::FromJson(*parsed, answer); !st.ok()) return {std::nullopt, utils::Errorf(st.error().message())};
  if (auto m = detail::Lacking(*parsed, {"data_streams"})) return {std::nullopt, detail::HoldsNo(summary, *m)};
  std::vector<models::DataStreamLifecycle> list =
      answer.DataStreams.value_or(std::vector<models::DataStreamLifecycle>{});
  for (size_t i = 0; i < list.size(); ++i) {
    if (auto m = detail::Lacking(detail::ElementOf(*parsed, "data_streams", i), {"name"},
                                 "data_streams[" + std::to_string(i) + "]")) {
      return {std::nullopt, detail::HoldsNo(summary, *m)};
    }
  }
  return {std::move(list), {}};
}

Diagnostics DeleteDataStreamLifecycle(const common::Context& ctx, clients::ApiClient& api, const std::string& name,
                                      const std::string& expandWildcards) {
  detail::Answer a = detail::Send(api, [&](ferriskclient::Client& c) {
    using E = ferriskclient::fkapi::IndicesDeleteDataLifecycle;
    return c.API.Indices.DeleteDataLifecycle({name}, E::WithContext(ctx), E::WithExpandWildcards(expandWildcards));
  });
  if (!a.resp) return a.diags;
  return utils::CheckDeleteError(*a.resp, "Unable to delete DataStreamLifecycle: " + name);
}

}  // namespace clients::ferrisk
