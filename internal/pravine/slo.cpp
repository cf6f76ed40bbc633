// The SLO resource. Its identifier is "<space>/<slo id>"; exactly one indicator block says which
// kind of SLO it is (the indicator table below names the blocks and their API types).
#include <type_traits>

#include <nlohmann/json.hpp>

#include "internal/clients/api_client.h"
#include "internal/clients/lookup.h"
#include "internal/clients/pravine/pravine.h"
#include "internal/pravine/pravine.h"
#include "internal/utils/diags.h"
#include "internal/utils/prior_state.h"
#include "internal/utils/sdk_state.h"
#include "libs/sdk/schema/core.h"
#include "libs/sdk/validation/validation.h"

namespace pravine {

namespace sch = sdk::schema;
namespace val = sdk::validation;

namespace {

// Maps an SLO between its configuration blocks and the API model, and runs its create, read,
// update and delete. The indicator table ties both directions together: it finds the configured
// block, supplies the API type, and names the block to fill when an answer comes back. A save
// builds the model, checks the server version, calls the API, sets the identifier and ends in the
// read, so the state holds what the server answered. States of schema version 0 are converted to
// the list form of group_by by an upgrader.
struct IndicatorRow {
  const char* block;
  const char* type;
};
// The rows are built on first use and live until the program ends, so references to them stay
// valid. A new kind needs more than a row here: a schema block, a branch in GetSloFromResourceData
// and one in IndicatorToState.
const std::vector<IndicatorRow>& IndicatorTable() {
  static const std::vector<IndicatorRow> t = {
      {"apm_latency_indicator", "sli.apm.transactionDuration"},
      {"apm_availability_indicator", "sli.apm.transactionErrorRate"},
      {"pql_custom_indicator", "sli.pql.custom"},
      {"metric_custom_indicator", "sli.metric.custom"},
      {"histogram_custom_indicator", "sli.histogram.custom"},
  };
  return t;
}
// The inverse: indicator type to block name.
const std::map<std::string, std::string>& IndicatorBlockByType() {
  // Derived from the table so the two directions cannot drift apart. Types have to be unique
  // across rows, since a later row with the same type would replace the earlier block name.
  static const std::map<std::string, std::string> m = [] {
    std::map<std::string, std::string> out;
    for (const auto& row : IndicatorTable()) out[row.type] = row.block;
    return out;
  }();
  return m;
}
std::vector<std::string> IndicatorBlocks() {
  std::vector<std::string> out;
  for (const auto& row : IndicatorTable()) out.push_back(row.block);
  return out;
}
const clients::Version& MultiGroupByMinVersion() {
  // The parse result is dereferenced without a check, so the literal must remain a version that
  // Parse accepts.
  static const clients::Version v = *clients::Version::Parse("8.14.0");
  return v;
}

// An optional text counts as given only when it is not empty: an empty filter or window means none.
std::optional<std::string> GetOrNilString(const sch::ResourceData& d, const std::string& key) {
  auto [v, ok] = d.GetOk(key);
  if (!ok || v.kind() != sch::Dyn::Kind::String) return std::nullopt;
  return v.AsString();
}
// A number counts as given when the configuration writes it, 0 included: a histogram range from 0
// differs from one without a lower bound.
std::optional<double> GetOrNilFloat(const sch::ResourceData& d, const std::string& key) {
  // Asks whether the key was written instead of looking at the value. A written 0 gives 0.0, while
  // a key left out gives no value at all.
  if (!utils::WrittenInConfig(d, key)) return std::nullopt;
  return d.Get(key).AsFloat();
}

sch::Schema Str(bool required, std::string desc = {}) {
  // One flag sets both properties, which keeps an attribute from being required and optional at
  // once.
  return sch::Schema{
      .Type = sch::TypeString, .Required = required, .Optional = !required, .Description = std::move(desc)};
}
sch::Schema TimestampField() { return sch::Schema{.Type = sch::TypeString, .Optional = true, .Default = "@timestamp"}; }
// A nested object is expressed as a list of at most one element, which is why the attribute paths
// further down contain ".0." after a block name. A required block also needs at least one element.
sch::Schema OneBlock(sch::SchemaMap attrs, bool required, std::string desc = {}) {
  return sch::Schema{.Type = sch::TypeList,
                     .Required = required,
                     .Optional = !required,
                     .Description = std::move(desc),
                     .Elem = sch::Resource{.Schema = std::move(attrs)},
                     .MaxItems = 1,
                     .MinItems = required ? 1 : 0};
}
// Each indicator block is optional by itself; the rule that one must be present comes from
// ExactlyOneOf, which lists every block of the table, this one included.
sch::Schema Indicator(sch::SchemaMap attrs) {
  sch::Schema s = OneBlock(std::move(attrs), false);
  s.ExactlyOneOf = IndicatorBlocks();
  return s;
}
sch::SchemaMap ApmAttributes(bool latency) {
  sch::SchemaMap m = {{"index", Str(true)},       {"filter", Str(false)},          {"service", Str(true)},
                      {"environment", Str(true)}, {"transaction_type", Str(true)}, {"transaction_name", Str(true)}};
  // The two APM kinds differ only in the threshold. It is an integer here but a double in the API
  // model, so it is converted on the way out and on the way back.
  if (latency) m["threshold"] = sch::Schema{.Type = sch::TypeInt, .Required = true};
  return m;
}
// The lower count differs by side: the good side passes 1, the total side passes 0 and so sets no
// minimum.
sch::Schema Metrics(int min_items) {
  return sch::Schema{.Type = sch::TypeList,
                     .Required = true,
                     .Elem = sch::Resource{.Schema = {{"name", Str(true)},
                                                      {"aggregation", Str(true)},
                                                      {"field", Str(true)},
                                                      {"filter", Str(false)}}},
                     .MinItems = min_items};
}
// Both bounds are optional and have no default, so that GetOrNilFloat can tell a bound that was
// left out from one written as 0. The aggregation must match one of the two names in exact case.
sch::Schema HistogramSide() {
  return OneBlock({{"field", Str(true)},
                   {"aggregation", sch::Schema{.Type = sch::TypeString,
                                               .Required = true,
                                               .ValidateFunc = val::StringInSlice({"value_count", "range"}, false)}},
                   {"filter", Str(false)},
                   {"from", sch::Schema{.Type = sch::TypeFloat, .Optional = true}},
                   {"to", sch::Schema{.Type = sch::TypeFloat, .Optional = true}}},
                  true);
}

// Version 0 differs from the current shape in group_by alone; any other number gives the current
// schema. Attributes added to the map therefore appear in both shapes unless the version 0 branch
// undoes them.
sch::SchemaMap GetSloSchema(int version) {
  sch::SchemaMap m = {
      {"id",
       sch::Schema{.Type = sch::TypeString, .Computed = true, .Description = "Internal identifier of the resource"}},
      {"slo_id", sch::Schema{.Type = sch::TypeString,
                             .Optional = true,
                             .Computed = true,
                             .ForceNew = true,
                             .Description = "An ID (8 and 36 characters). If omitted, a UUIDv1 will be generated "
                                            "server-side."}},
      {"name", Str(true, "The name of the SLO.")},
      {"description", Str(true, "A description for the SLO.")},
      {"metric_custom_indicator",
       Indicator({{"index", Str(true)},
                  {"filter", Str(false)},
                  {"timestamp_field", TimestampField()},
                  {"good", OneBlock({{"metrics", Metrics(1)}, {"equation", Str(true)}}, true)},
                  {"total", OneBlock({{"metrics", Metrics(0)}, {"equation", Str(true)}}, true)}})},
      {"histogram_custom_indicator", Indicator({{"index", Str(true)},
                                                {"filter", Str(false)},
                                                {"timestamp_field", TimestampField()},
                                                {"good", HistogramSide()},
                                                {"total", HistogramSide()}})},
      {"apm_latency_indicator", Indicator(ApmAttributes(true))},
      {"apm_availability_indicator", Indicator(ApmAttributes(false))},
      {"pql_custom_indicator", Indicator({{"index", Str(true)},
                                          {"filter", Str(false)},
                                          {"good", Str(false)},
                                          {"total", Str(false)},
                                          {"timestamp_field", TimestampField()}})},
      {"time_window", OneBlock({{"duration", Str(true, "the duration formatted as {duration}{unit}")},
                                {"type", Str(true,
                                             "Indicates weither the time window is a rolling or a calendar "
                                             "aligned time window: rolling, calendarAligned")}},
                               true, "Currently support calendar aligned and rolling time windows.")},
      {"budgeting_method",
       sch::Schema{.Type = sch::TypeString,
                   .Required = true,
                   .Description = "An occurrences budgeting method uses the number of good and total events during "
                                  "the time window. A timeslices budgeting method uses the number of good slices and "
                                  "total slices during the time window.",
                   .ValidateFunc = val::StringInSlice({"occurrences", "timeslices"}, false)}},
      {"objective", OneBlock({{"target", sch::Schema{.Type = sch::TypeFloat, .Required = true}},
                              {"timeslice_target", sch::Schema{.Type = sch::TypeFloat, .Optional = true}},
                              {"timeslice_window", Str(false)}},
                             true, "The target objective is the value the SLO needs to meet during the time window.")},
      {"settings",
       sch::Schema{
           .Type = sch::TypeList,
           .Optional = true,
           .Computed = true,
           .Description = "The default settings should be sufficient for most users, but if needed, these "
                          "properties can be overwritten.",
           .Elem =
               sch::Resource{
                   .Schema = {{"sync_delay", sch::Schema{.Type = sch::TypeString, .Optional = true, .Computed = true}},
                              {"frequency", sch::Schema{.Type = sch::TypeString, .Optional = true, .Computed = true}}}},
           .MaxItems = 1}},
      {"space_id", sch::Schema{.Type = sch::TypeString,
                               .Optional = true,
                               .ForceNew = true,
                               .Default = "default",
                               .Description = "An identifier for the space. If space_id is not provided, the default "
                                              "space is used."}},
      {"group_by", sch::Schema{.Type = sch::TypeList,
                               .Optional = true,
                               .Computed = true,
                               .Description = "Optional group by fields to use to generate an SLO per distinct value.",
                               .Elem = sch::Schema{.Type = sch::TypeString}}},
      {"tags", sch::Schema{.Type = sch::TypeList, .Optional = true, .Elem = sch::Schema{.Type = sch::TypeString}}},
  };
  // The whole group_by entry is replaced, so the list's element schema and its computed flag go
  // away together with the list type.
  if (version == 0) {
    m["group_by"] = sch::Schema{.Type = sch::TypeString,
                                .Optional = true,
                                .Description = "Optional group by field to use to generate an SLO per distinct value."};
  }
  return m;
}

// Builds the API model from the resource data. The caller may dereference the model only after
// checking the diagnostics, because a missing indicator block returns no model and an error.
std::pair<std::optional<models::Slo>, utils::Diagnostics> GetSloFromResourceData(const sch::ResourceData& d) {
  models::Slo m;
  std::string found;
  // The loop does not stop at a match, so with several filled blocks the last table row would win;
  // ExactlyOneOf in the schema is what keeps it to one. With no filled block, found stays empty
  // and the final branch reports the error.
  for (const auto& row : IndicatorTable()) {
    if (!d.Get(row.block).AsList().empty()) found = row.block;
  }
  // All indicator reads go through this prefix. With found as "pql_custom_indicator", str("index")
  // reads "pql_custom_indicator.0.index".
  const std::string p = found + ".0.";
  auto str = [&](const std::string& key) { return d.Get(p + key).AsString(); };
  auto& ind = m.Indicator;
  // Takes the API type from the table row of the found block, so the type strings are not repeated
  // in the branches below.
  auto typeOf = [&] {
    for (const auto& row : IndicatorTable())
      if (found == row.block) return std::string(row.type);
    return std::string();
  };
  if (found == "apm_latency_indicator" || found == "apm_availability_indicator") {
    // The parameter is generic because the latency and availability models have separate parameter
    // types that share these field names.
    auto fill = [&](auto& params) {
      params.Service = str("service");
      params.Environment = str("environment");
      params.TransactionType = str("transaction_type");
      params.TransactionName = str("transaction_name");
      params.Filter = GetOrNilString(d, p + "filter");
      params.Index = str("index");
    };
    if (found == "apm_latency_indicator") {
      slo::IndicatorPropertiesApmLatency v;
      fill(v.Params);
      // The schema keeps whole numbers and the model a double, so a configured 500 is sent as
      // 500.0.
      v.Params.Threshold = static_cast<double>(d.Get(p + "threshold").AsInt());
      v.Type = typeOf();
      ind.IndicatorPropertiesApmLatency = v;
    } else {
      slo::IndicatorPropertiesApmAvailability v;
      fill(v.Params);
      v.Type = typeOf();
      ind.IndicatorPropertiesApmAvailability = v;
    }
  } else if (found == "pql_custom_indicator") {
    slo::IndicatorPropertiesCustomPql v;
    v.Params.Index = str("index");
    v.Params.Filter = GetOrNilString(d, p + "filter");
    // Good and total are plain texts in this model, so one left out becomes an empty text, whereas
    // an empty filter becomes an absent value.
    v.Params.Good = str("good");
    v.Params.Total = str("total");
    v.Params.TimestampField = str("timestamp_field");
    v.Type = typeOf();
    ind.IndicatorPropertiesCustomPql = v;
  } else if (found == "metric_custom_indicator") {
    slo::IndicatorPropertiesCustomMetric v;
    v.Params.Index = str("index");
    v.Params.Filter = GetOrNilString(d, p + "filter");
    v.Params.TimestampField = str("timestamp_field");
    // The element type is taken from the target: out points to an optional vector, so the first
    // value_type is the vector and the second its element. This lets one lambda serve both sides
    // even if their element types differ. The list is assigned even when it has no entries, so the
    // target then holds an empty list and not an absent one.
    auto metrics = [&](const std::string& side, auto* out) {
      using Inner = typename std::decay_t<decltype(*out)>::value_type::value_type;
      std::vector<Inner> list;
      const size_t n = d.Get(p + side + ".0.metrics").AsList().size();
      for (size_t i = 0; i < n; ++i) {
        // For the good side and i = 1 this gives "metric_custom_indicator.0.good.0.metrics.1.", to
        // which each field name is appended.
        const std::string mp = p + side + ".0.metrics." + std::to_string(i) + ".";
        Inner e;
        e.Name = d.Get(mp + "name").AsString();
        e.Aggregation = d.Get(mp + "aggregation").AsString();
        e.Field = d.Get(mp + "field").AsString();
        e.Filter = GetOrNilString(d, mp + "filter");
        list.push_back(std::move(e));
      }
      *out = std::move(list);
    };
    metrics("good", &v.Params.Good.Metrics);
    v.Params.Good.Equation = str("good.0.equation");
    metrics("total", &v.Params.Total.Metrics);
    v.Params.Total.Equation = str("total.0.equation");
    v.Type = typeOf();
    ind.IndicatorPropertiesCustomMetric = v;
  } else if (found == "histogram_custom_indicator") {
    slo::IndicatorPropertiesHistogram v;
    v.Params.Filter = GetOrNilString(d, p + "filter");
    v.Params.Index = str("index");
    v.Params.TimestampField = str("timestamp_field");
    // Good and total have the same fields, so one lambda fills either. The bounds go through
    // GetOrNilFloat, which sends a written 0 but leaves out a bound that was not written.
    auto side = [&](const std::string& name, auto* out) {
      const std::string sp = p + name + ".0.";
      out->Field = d.Get(sp + "field").AsString();
      out->Aggregation = d.Get(sp + "aggregation").AsString();
      out->Filter = GetOrNilString(d, sp + "filter");
      out->From = GetOrNilFloat(d, sp + "from");
      out->To = GetOrNilFloat(d, sp + "to");
    };
    side("good", &v.Params.Good);
    side("total", &v.Params.Total);
    v.Type = typeOf();
    ind.IndicatorPropertiesHistogram = v;
  } else {
    // Reached with an empty name when no block is filled, and with the block's name when a table
    // row has no branch above.
    return {std::nullopt, utils::Errorf("unknown indicator type " + found)};
  }

  m.TimeWindow.Type = d.Get("time_window.0.type").AsString();
  m.TimeWindow.Duration = d.Get("time_window.0.duration").AsString();
  m.Objective.Target = d.Get("objective.0.target").AsFloat();
  // The target keeps a written 0 apart from a missing value, while the window treats an empty text
  // as missing.
  m.Objective.TimesliceTarget = GetOrNilFloat(d, "objective.0.timeslice_target");
  m.Objective.TimesliceWindow = GetOrNilString(d, "objective.0.timeslice_window");
  // The settings object is attached even when neither value was given; its two members are then
  // simply absent.
  slo::Settings settings;
  settings.SyncDelay = GetOrNilString(d, "settings.0.sync_delay");
  settings.Frequency = GetOrNilString(d, "settings.0.frequency");
  m.Settings = settings;
  m.BudgetingMethod = slo::BudgetingMethod(d.Get("budgeting_method").AsString());
  m.Name = d.Get("name").AsString();
  m.Description = d.Get("description").AsString();
  m.SpaceID = d.Get("space_id").AsString();
  // Without a configured or stored ID the model's SloID keeps its initial value, and the ID is
  // taken from the answer after the create. On an update the state already holds the ID, so it
  // travels with the model.
  if (auto id = GetOrNilString(d, "slo_id")) m.SloID = *id;
  // An empty list does not count as given, so GroupBy stays absent. The version gate in
  // ResourceSloSave relies on this by testing for presence before it looks at the size.
  if (auto [v, ok] = d.GetOk("group_by"); ok) m.GroupBy = v.AsStrings();
  if (auto [v, ok] = d.GetOk("tags"); ok) m.Tags = v.AsStrings();
  return {std::move(m), utils::Diagnostics{}};
}

// The indicator block of an answer; an empty name when the answer holds no kind this resource writes.
std::pair<std::string, sch::Dyn> IndicatorToState(const slo::SloResponseIndicator& ind) {
  // An absent text is stored as "". GetOrNilString turns that back into an absent value on the
  // next save, so the round trip changes nothing.
  auto opt = [](const std::optional<std::string>& v) { return v.value_or(""); };
  // The block name comes from the type text of the answer, not from which member is set. A type
  // outside the table gives an empty name, which ResourceSloRead reports as an error.
  auto blockOf = [](const std::string& type) {
    auto it = IndicatorBlockByType().find(type);
    return it == IndicatorBlockByType().end() ? std::string() : it->second;
  };
  // The answer has one optional member per indicator kind; the first one found in the order of
  // these checks decides the block.
  if (const auto& a = ind.IndicatorPropertiesApmAvailability) {
    const auto& p = a->Params;
    return {blockOf(a->Type), sch::List{sch::Map{{"environment", p.Environment},
                                                 {"service", p.Service},
                                                 {"transaction_type", p.TransactionType},
                                                 {"transaction_name", p.TransactionName},
                                                 {"index", p.Index},
                                                 {"filter", opt(p.Filter)}}}};
  }
  if (const auto& l = ind.IndicatorPropertiesApmLatency) {
    const auto& p = l->Params;
    // The threshold attribute is an integer, so the cast cuts the API's double to a whole number:
    // 500.0 is stored as 500.
    return {blockOf(l->Type), sch::List{sch::Map{{"environment", p.Environment},
                                                 {"service", p.Service},
                                                 {"transaction_type", p.TransactionType},
                                                 {"transaction_name", p.TransactionName},
                                                 {"index", p.Index},
                                                 {"filter", opt(p.Filter)},
                                                 {"threshold", static_cast<int64_t>(p.Threshold)}}}};
  }
  if (const auto& q = ind.IndicatorPropertiesCustomPql) {
    const auto& p = q->Params;
    return {blockOf(q->Type), sch::List{sch::Map{{"index", p.Index},
                                                 {"filter", opt(p.Filter)},
                                                 {"good", p.Good},
                                                 {"total", p.Total},
                                                 {"timestamp_field", p.TimestampField}}}};
  }
  if (const auto& h = ind.IndicatorPropertiesHistogram) {
    const auto& p = h->Params;
    // A missing bound is stored as 0.0. The next save is not misled by it, because GetOrNilFloat
    // goes by what the configuration wrote and not by the stored number.
    auto side = [&](const auto& s) {
      return sch::List{sch::Map{{"field", s.Field},
                                {"aggregation", s.Aggregation},
                                {"filter", opt(s.Filter)},
                                {"from", s.From.value_or(0.0)},
                                {"to", s.To.value_or(0.0)}}};
    };
    return {blockOf(h->Type), sch::List{sch::Map{{"index", p.Index},
                                                 {"filter", opt(p.Filter)},
                                                 {"timestamp_field", p.TimestampField},
                                                 {"good", side(p.Good)},
                                                 {"total", side(p.Total)}}}};
  }
  if (const auto& m = ind.IndicatorPropertiesCustomMetric) {
    const auto& p = m->Params;
    // An answer without a metrics list is treated as an empty one, so the metrics attribute is
    // always written as a list. The fallback names the vector type through the optional itself,
    // which suits both sides.
    auto side = [&](const auto& s) {
      sch::List metrics;
      for (const auto& e : s.Metrics.value_or(std::decay_t<decltype(*s.Metrics)>{})) {
        metrics.push_back(
            sch::Map{{"name", e.Name}, {"aggregation", e.Aggregation}, {"field", e.Field}, {"filter", opt(e.Filter)}});
      }
      return sch::List{sch::Map{{"equation", s.Equation}, {"metrics", metrics}}};
    };
    return {blockOf(m->Type), sch::List{sch::Map{{"index", p.Index},
                                                 {"filter", opt(p.Filter)},
                                                 {"timestamp_field", p.TimestampField},
                                                 {"good", side(p.Good)},
                                                 {"total", side(p.Total)}}}};
  }
  return {std::string(), sch::Dyn()};
}

// Refreshes the state from the server. It needs only the identifier, which supplies both the space
// and the SLO ID, so it serves imports and the end of a save as well as ordinary refreshes.
utils::Diagnostics ResourceSloRead(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta, clients::SingleSlashCompositeIdFromStr);
  if (!target) return diags;
  auto& [api, id] = *target;
  auto [s, gd] = clients::pravine::GetSlo(ctx, *api, id.ResourceId, id.ClusterId);
  // Neither an SLO nor an error means that it no longer exists. Clearing the identifier drops it
  // from the state, so the next plan can create it again. This has to be settled before s is
  // dereferenced below.
  if (!s && !gd.HasError()) {
    d.SetId("");
    return {};
  }
  if (gd.HasError()) return gd;
  auto [block, value] = IndicatorToState(s->Indicator);
  if (block.empty()) return utils::Errorf("indicator not set");
  // Only one indicator block may hold a value: the others are cleared.
  utils::StateWrites writes;
  for (const auto& row : IndicatorTable()) writes.emplace_back(row.block, row.block == block ? value : sch::List{});
  const auto& o = s->Objective;
  const slo::Settings settings = s->Settings.value_or(slo::Settings{});
  // Absent optional values are stored as zero values: 0.0 for the timeslice target, "" for texts
  // and an empty list for group_by. The space is taken from the identifier and not from the
  // answer, which also fills it in after an import.
  writes.insert(
      writes.end(),
      {
          {"time_window", sch::List{sch::Map{{"duration", s->TimeWindow.Duration}, {"type", s->TimeWindow.Type}}}},
          {"objective", sch::List{sch::Map{{"target", o.Target},
                                           {"timeslice_target", o.TimesliceTarget.value_or(0.0)},
                                           {"timeslice_window", o.TimesliceWindow.value_or("")}}}},
          {"settings", sch::List{sch::Map{{"sync_delay", settings.SyncDelay.value_or("")},
                                          {"frequency", settings.Frequency.value_or("")}}}},
          {"group_by", s->GroupBy ? sch::Dyn(*s->GroupBy) : sch::Dyn(sch::List{})},
          {"slo_id", s->SloID},
          {"space_id", id.ClusterId},
          {"name", s->Name},
          {"description", s->Description},
          {"budgeting_method", s->BudgetingMethod.value},
          {"tags", s->Tags},
      });
  auto wd = utils::SetAttributes(d, writes);
  if (wd.HasError()) return wd;
  // Returns the diagnostics of the fetch instead of an empty set, so that any warnings in them
  // reach the user.
  return gd;
}

// Create and update: the model, the group-by gate, the call, then a read of what was saved.
utils::Diagnostics ResourceSloSave(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta,
                                   bool create) {
  auto [api, diags] = clients::NewApiClientFromSDKResource(d, meta);
  if (diags.HasError()) return diags;
  auto [model, md] = GetSloFromResourceData(d);
  if (md.HasError()) return md;
  // The version is asked for on each save, since it decides the gate below and is also passed to
  // the client call as multi. A failed lookup stops the save before anything is written.
  auto [version, vd] = api->ServerVersion(ctx);
  if (vd.HasError()) return vd;
  const bool multi = *version >= MultiGroupByMinVersion();
  // A single field passes on any version. Two fields against a server at 8.13.0 are refused here,
  // before the API call; at 8.14.0 they go through.
  if (model->GroupBy && model->GroupBy->size() > 1 && !multi) {
    return utils::Errorf(
        "multiple group_by fields are not supported in this version of the Orvalis. Multiple group_by fields "
        "requires " +
        MultiGroupByMinVersion().String());
  }
  auto [saved, sd] = create ? clients::pravine::CreateSlo(ctx, *api, multi, *model)
                            : clients::pravine::UpdateSlo(ctx, *api, multi, *model);
  if (sd.HasError()) return sd;
  // Must come before the read, which takes the space and ID from the identifier. The ID comes from
  // the answer because the server may have generated it: space "default" and ID "abc" give
  // "default/abc". If the read then fails, the identifier of the saved SLO is already in place.
  d.SetId(clients::CompositeId{model->SpaceID, saved->SloID}.String());
  return ResourceSloRead(ctx, d, meta);
}

// Create and update share one path and differ only in the flag that selects the client call.
utils::Diagnostics ResourceSloCreate(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  return ResourceSloSave(ctx, d, meta, true);
}
utils::Diagnostics ResourceSloUpdate(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  return ResourceSloSave(ctx, d, meta, false);
}

// The SLO ID comes from the identifier but the space from the space_id attribute. The two agree
// after a read, which writes space_id from the same identifier. The identifier is cleared only
// when the call succeeds, so a failed delete leaves the resource in the state.
utils::Diagnostics ResourceSloDelete(const common::Context& ctx, sch::ResourceData& d, const sch::Meta& meta) {
  auto [target, diags] = clients::ClientAndId(d, meta, clients::SingleSlashCompositeIdFromStr);
  if (!target) return diags;
  auto& [api, id] = *target;
  auto dd = clients::pravine::DeleteSlo(ctx, *api, d.Get("space_id").AsString(), id.ResourceId);
  if (!dd.HasError()) d.SetId("");
  return dd;
}

// Version 0 kept one group-by field as a text, "" when none was set; version 1 keeps a list. A text
// (the server's "*" for every value too) becomes the one-element list, "" null: the next read fills
// in the server's grouping. A list stays. Blanks at other places than texts are unset too.
common::Result<nlohmann::json> UpgradeSloV0(const common::Context&, nlohmann::json raw, const sch::Meta&) {
  // A state that is not a JSON object has no attributes to convert and is handed back unchanged.
  if (!raw.is_object()) return raw;
  // For example, "host.name" becomes ["host.name"]. The array is built from a copy of the text
  // before the assignment replaces it. A missing key or a value that is not a text is left alone.
  if (auto it = raw.find("group_by"); it != raw.end() && it->is_string()) {
    *it = it->get_ref<const std::string&>().empty() ? nlohmann::json() : nlohmann::json::array({*it});
  }
  // Runs after the group_by conversion because it compares the state with the version 1 schema,
  // where group_by is a list.
  utils::BlanksToNull(raw, sch::CoreObjectType(GetSloSchema(1)));
  return raw;
}

}  // namespace

std::shared_ptr<sch::Resource> ResourceSlo() {
  auto r = std::make_shared<sch::Resource>();
  r->Description = "Creates an SLO.";
  // The argument here, SchemaVersion and the schema used inside UpgradeSloV0 belong together. A
  // further change of the state's shape has to raise them and add an upgrader for states of
  // version 1.
  r->Schema = GetSloSchema(1);
  r->SchemaVersion = 1;
  r->StateUpgraders = {sch::StateUpgrader{.Version = 0, .Upgrade = UpgradeSloV0}};
  r->CreateContext = utils::SdkCrud(ResourceSloCreate);
  r->ReadContext = utils::SdkCrud(ResourceSloRead);
  r->UpdateContext = utils::SdkCrud(ResourceSloUpdate);
  r->DeleteContext = utils::SdkCrud(ResourceSloDelete);
  // The import text is stored as the identifier as it stands, so it must have the "<space>/<slo
  // id>" form that the read parses; the read then fills in the attributes.
  r->Importer = sch::ImportStatePassthroughContext();
  return r;
}

}  // namespace pravine
