// The shape of the endpoint table and of request records, counted from the types themselves: the
// number of namespace references and endpoint fields, the endpoints of each namespace, and the
// fields of a few request records in their documented order.
#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "libs/ferrisk-client/fkapi/api._.h"

namespace {

// Converts to any member type, so that T{Any, Any, ...} compiles exactly up to T's field count.
struct Any {
  template <class T>
  operator T() const;  // NOLINT: implicit by design; never defined, used only unevaluated
};

template <class T, class... A>
consteval std::size_t FieldCount() {
  if constexpr (requires { T{A{}..., Any{}}; }) {
    return FieldCount<T, A..., Any>();
  } else {
    return sizeof...(A);
  }
}

TEST(TableTotals, NamespacesEndpointsAndTopLevelFields) {
  // 20 namespace references, then 177 top-level endpoint fields.
  EXPECT_EQ(FieldCount<ferriskclient::fkapi::API>(), 20u + 177u);

  struct Namespace {
    std::size_t fields;
    std::size_t endpoints;
  };
  const std::map<std::string, Namespace> namespaces = {
      {"Cat", {FieldCount<ferriskclient::fkapi::Cat>(), 26}},
      {"Cluster", {FieldCount<ferriskclient::fkapi::Cluster>(), 16}},
      {"Indices", {FieldCount<ferriskclient::fkapi::Indices>(), 59}},
      {"Ingest", {FieldCount<ferriskclient::fkapi::Ingest>(), 12}},
      {"Nodes", {FieldCount<ferriskclient::fkapi::Nodes>(), 7}},
      {"Remote", {FieldCount<ferriskclient::fkapi::Remote>(), 0}},
      {"Snapshot", {FieldCount<ferriskclient::fkapi::Snapshot>(), 13}},
      {"Tasks", {FieldCount<ferriskclient::fkapi::Tasks>(), 3}},
      {"AsyncSearch", {FieldCount<ferriskclient::fkapi::AsyncSearch>(), 4}},
      {"CCR", {FieldCount<ferriskclient::fkapi::CCR>(), 13}},
      {"ILM", {FieldCount<ferriskclient::fkapi::ILM>(), 11}},
      {"Migration", {FieldCount<ferriskclient::fkapi::Migration>(), 3}},
      {"ML", {FieldCount<ferriskclient::fkapi::ML>(), 73}},
      {"Monitoring", {FieldCount<ferriskclient::fkapi::Monitoring>(), 1}},
      {"Rollup", {FieldCount<ferriskclient::fkapi::Rollup>(), 8}},
      {"Security", {FieldCount<ferriskclient::fkapi::Security>(), 63}},
      {"SQL", {FieldCount<ferriskclient::fkapi::SQL>(), 6}},
      {"SSL", {FieldCount<ferriskclient::fkapi::SSL>(), 1}},
      {"Watcher", {FieldCount<ferriskclient::fkapi::Watcher>(), 13}},
      {"Norrin", {FieldCount<ferriskclient::fkapi::Norrin>(), 2}},
  };
  EXPECT_EQ(namespaces.size(), 20u);
  std::size_t namespaced = 0;
  for (const auto& [name, ns] : namespaces) {
    EXPECT_EQ(ns.fields, ns.endpoints) << name;
    namespaced += ns.fields;
  }
  EXPECT_EQ(namespaced + 177, 511u);

  // The endpoint list the table is generated with agrees: 511 endpoints, grouped as above.
  EXPECT_EQ(ferriskclient::fkapi::Endpoints().size(), 511u);
  std::map<std::string, std::size_t> listed;
  for (const auto& e : ferriskclient::fkapi::Endpoints()) {
    const std::string field(e.table_field);
    const auto dot = field.find('.');
    listed[dot == std::string::npos ? "" : field.substr(0, dot)]++;
  }
  EXPECT_EQ(listed[""], 177u);
  for (const auto& [name, ns] : namespaces) {
    if (ns.endpoints == 0) continue;
    EXPECT_EQ(listed[name], ns.endpoints) << name;
  }
}

// Whether each element of `a` is the very object of the same position in `b`.
template <class... A, class... B>
bool SameObjects(const std::tuple<A&...>& a, const std::tuple<B&...>& b) {
  static_assert(sizeof...(A) == sizeof...(B));
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return ((static_cast<const void*>(&std::get<I>(a)) == static_cast<const void*>(&std::get<I>(b))) && ...);
  }
  (std::index_sequence_for<A...>{});
}

// The common tail every request record ends with, bound and named.
#define TAIL t1, t2, t3, t4, t5, t6, t7
#define NAMED_TAIL(r) r.Pretty, r.Human, r.ErrorTrace, r.FilterPath, r.Header, r.ctx, r.instrument

// A structured binding compiles only with the record's exact field count; the addresses then show
// that the fields stand in the documented order.
TEST(Records, OwnFieldsInOrderThenTheCommonTail) {
  {
    ferriskclient::fkapi::ClusterPutComponentTemplateRequest r;  // the body stands before the name
    auto& [a, b, c, d, e, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, d, e, TAIL),
                            std::tie(r.Body, r.Name, r.Create, r.MasterTimeout, r.Timeout, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::IndicesPutIndexTemplateRequest r;
    auto& [a, b, c, d, e, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, d, e, TAIL),
                            std::tie(r.Body, r.Name, r.Cause, r.Create, r.MasterTimeout, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::IndicesPutAliasRequest r;
    auto& [a, b, c, d, e, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, d, e, TAIL),
                            std::tie(r.Index, r.Body, r.Name, r.MasterTimeout, r.Timeout, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::SecurityPutUserRequest r;
    auto& [a, b, c, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, TAIL), std::tie(r.Body, r.Username, r.Refresh, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::SecurityGetUserRequest r;
    auto& [a, b, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, TAIL), std::tie(r.Username, r.WithProfileUID, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::TransformPutTransformRequest r;
    auto& [a, b, c, d, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, d, TAIL),
                            std::tie(r.Body, r.TransformID, r.DeferValidation, r.Timeout, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::IngestPutPipelineRequest r;
    auto& [a, b, c, d, e, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, d, e, TAIL),
                            std::tie(r.PipelineID, r.Body, r.IfVersion, r.MasterTimeout, r.Timeout, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::PutScriptRequest r;
    auto& [a, b, c, d, e, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, d, e, TAIL),
                            std::tie(r.ScriptID, r.Body, r.ScriptContext, r.MasterTimeout, r.Timeout, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::SnapshotCreateRepositoryRequest r;
    auto& [a, b, c, d, e, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, d, e, TAIL),
                            std::tie(r.Body, r.Repository, r.MasterTimeout, r.Timeout, r.Verify, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::WatcherPutWatchRequest r;
    auto& [a, b, c, d, e, f, TAIL] = r;
    EXPECT_TRUE(SameObjects(std::tie(a, b, c, d, e, f, TAIL), std::tie(r.WatchID, r.Body, r.Active, r.IfPrimaryTerm,
                                                                       r.IfSeqNo, r.Version, NAMED_TAIL(r))));
  }
  {
    ferriskclient::fkapi::SearchMvtRequest r;
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, TAIL] = r;
    EXPECT_TRUE(
        SameObjects(std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, TAIL),
                    std::tie(r.Index, r.Body, r.Field, r.X, r.Y, r.Zoom, r.ExactBounds, r.Extent, r.GridPrecision,
                             r.GridType, r.Size, r.TrackTotalHits, r.WithLabels, NAMED_TAIL(r))));
    // Every kind of field, as documented for this record.
    static_assert(std::is_same_v<decltype(r.Index), std::vector<std::string>>);
    static_assert(std::is_same_v<decltype(r.Body), ferriskclient::fkapi::Bytes>);
    static_assert(std::is_same_v<decltype(r.Field), std::string>);
    static_assert(std::is_same_v<decltype(r.X), std::optional<int64_t>>);
    static_assert(std::is_same_v<decltype(r.ExactBounds), std::optional<bool>>);
    static_assert(std::is_same_v<decltype(r.TrackTotalHits), std::optional<ferriskclient::fkapi::AnyValue>>);
    static_assert(std::is_same_v<decltype(r.Pretty), bool>);
    static_assert(std::is_same_v<decltype(r.FilterPath), std::vector<std::string>>);
  }
  {
    ferriskclient::fkapi::SnapshotCreateRepositoryRequest r;
    static_assert(std::is_same_v<decltype(r.MasterTimeout), ferriskclient::fkapi::Duration>);
  }
}

#undef TAIL
#undef NAMED_TAIL

}  // namespace
