// The index model conversions and the JSON-object validators.
#include <gtest/gtest.h>

#include "internal/ferrisk/index/index/index.h"
#include "internal/ferrisk/index/validators.h"
#include "internal/models/index.h"

namespace ferrisk::index::index {
namespace {

namespace tft = tfplugin::tftypes;
using nlohmann::json;

// A model with every attribute null but those given.
TfModel Model(const std::map<std::string, tft::Value>& values) {
  // The schema is the only source of attribute names and types here, so a test names just the
  // attributes it cares about and still gets a complete object.
  auto type = GetSchema().Type();
  const tft::Type object = type.TerraformType();
  std::map<std::string, tft::Value> attrs;
  // The loop runs over the schema's attributes, not over the given values. A key in values that
  // the schema does not have is therefore never looked up, and the test goes on with that
  // attribute simply absent from the model.
  for (const auto& [name, t] : object.AttributeTypes()) {
    auto it = values.find(name);
    // A null carries the attribute's own type, as the object built below has to match the schema's
    // type member by member.
    attrs[name] = it != values.end() ? it->second : tft::Value::Null(t);
  }
  // The model is built through the same conversion from an object value that other callers can
  // use, rather than by setting fields. Errors are reported with EXPECT, so the model is returned
  // even then and the calling test fails without stopping here.
  auto [m, d] =
      TfModel::FromObject(common::Context::Background(), type, tft::Value::Object(type.TerraformType(), attrs));
  EXPECT_FALSE(d.HasError());
  return m;
}

tft::Value S(const std::string& s) { return tft::Value::String(s); }
// Takes a plain integer, so expected values such as N(1) compare as number values and not as the
// text "1".
tft::Value N(int64_t n) { return tft::Value::Number(tft::Number(n)); }

// Builds the value of the "settings" attribute: a list holding one object, whose "setting" member
// is a set of name and value pairs. Both halves of a pair are strings, so a replica count is given
// as "2", not 2.
tft::Value DeprecatedSettings(const std::vector<std::pair<std::string, std::string>>& entries) {
  // The types are read out of the schema step by step, from list to object to set to entry, so the
  // helper throws or fails to build if the schema's nesting changes, instead of quietly testing
  // another shape.
  auto t = GetSchema().Type().TerraformType().AttributeTypes().at("settings");
  tft::Type entry = t.ElementType().AttributeTypes().at("setting").ElementType();
  std::vector<tft::Value> items;
  for (const auto& [k, v] : entries) items.push_back(tft::Value::Object(entry, {{"name", S(k)}, {"value", S(v)}}));
  // The list gets exactly one element even when entries is empty; in that case the one object
  // holds an empty set.
  return tft::Value::List(t.ElementType(),
                          {tft::Value::Object(t.ElementType(), {{"setting", tft::Value::Set(entry, items)}})});
}

// Runs ToIndexSettings over a table of models. A row either expects a settings document or the
// summary of the first error, and the unprefixed key "number_of_replicas" collides with the typed
// attribute while "index.number_of_replicas" stands beside it as a different key.
TEST(IndexModel, SettingsDocument) {
  auto ctx = common::Context::Background();
  struct Case {
    const char* name;
    std::map<std::string, tft::Value> values;
    // In these initializer lists a pair that starts with a string becomes an object member, while
    // {"a", "b"} on its own becomes an array of two strings. An extra pair of braces around it
    // would turn it into an object.
    json want;
    // Null means the conversion must succeed. When it is set, want is not compared, so those rows
    // leave it as an empty object.
    const char* error;
  };
  // clang-format off
  std::vector<Case> cases = {
      {"name only", {{"name", S("i")}}, json::object(), nullptr},
      {"typed settings keep dots and kinds",
       {{"number_of_shards", N(3)},
        {"sort_field", tft::Value::Set(tft::Type::String(), {S("a"), S("b")})},
        {"unassigned_node_left_delayed_timeout", S("5m")}},
       {{"number_of_shards", 3}, {"sort.field", {"a", "b"}}, {"unassigned.node_left.delayed_timeout", "5m"}},
       nullptr},
      {"analysis members", {{"analysis_analyzer", S(R"({"x":{"type":"custom"}})")}},
       {{"analysis", {{"analyzer", {{"x", {{"type", "custom"}}}}}}}}, nullptr},
      {"deprecated entry beside a typed one", {{"number_of_replicas", N(1)}, {"settings", DeprecatedSettings({{"index.number_of_replicas", "2"}})}},
       {{"number_of_replicas", 1}, {"index.number_of_replicas", "2"}}, nullptr},
      {"deprecated entry duplicating a typed one", {{"number_of_replicas", N(1)}, {"settings", DeprecatedSettings({{"number_of_replicas", "2"}})}},
       json::object(), "duplicate setting definition"},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto [doc, d] = Model(c.values).ToIndexSettings(ctx);
    if (c.error) {
      // Has to be an ASSERT: the next line reads d[0], which needs at least one diagnostic to be
      // there.
      ASSERT_TRUE(d.HasError()) << c.name;
      EXPECT_EQ(d[0].Summary, c.error) << c.name;
    } else {
      EXPECT_FALSE(d.HasError()) << c.name;
      // Compares JSON values, not text, so the order in which members were added does not count,
      // but kinds do: the typed shard count must be the number 3, not "3".
      EXPECT_EQ(doc, c.want) << c.name;
    }
  }
  // The name must not appear in the request body. With nothing else set the body is an empty
  // object, not one with null members.
  auto [index, d] = Model({{"name", S("i")}}).ToAPIModel(ctx);
  EXPECT_EQ(*models::Marshal(index), "{}");
}

TEST(IndexModel, PutParamsAndIdentifier) {
  // One model covers three outcomes: a plain string passed through, a duration that parses ("1m"
  // is 60 seconds) and one that does not.
  auto m = Model({{"wait_for_active_shards", S("1")}, {"master_timeout", S("1m")}, {"timeout", S("bogus")}});
  auto p = m.ToPutIndexParams("default");
  EXPECT_EQ(p.WaitForActiveShards, "1");
  EXPECT_EQ(p.MasterTimeout, std::chrono::seconds(60));
  // A duration that cannot be parsed comes out as zero. The method returns only the parameters, so
  // there is no diagnostic to check beside it.
  EXPECT_EQ(p.Timeout.count(), 0);
  // The same model with another flavor argument loses the shard wait: "1" under "default" becomes
  // an empty string under "serverless".
  EXPECT_EQ(m.ToPutIndexParams("serverless").WaitForActiveShards, "");

  // The newer style splits at the first "/" as the older style does.
  struct Case {
    // The part before the slash is "u" in all of these rows, so only the name part is listed.
    const char *in, *name;
  } good[] = {{"u/a", "a"}, {"u/a/b", "a/b"}, {"u/a/b/c", "a/b/c"}, {"u/", ""}};
  for (const auto& c : good) {
    auto [id, d] = Model({{"id", S(c.in)}}).GetID();
    // The id must exist before it is dereferenced below, hence an ASSERT with the input printed on
    // failure.
    ASSERT_TRUE(id) << c.in;
    EXPECT_FALSE(d.HasError());
    // Only the first slash separates: "u/a/b/c" gives "u" and "a/b/c". A trailing slash is
    // accepted too, so "u/" gives an empty name rather than an error.
    EXPECT_EQ(*id, (clients::CompositeId{"u", c.name}));
  }
  // Without a slash there is nothing to split, and the empty text is treated alike: no id is
  // returned and the first diagnostic carries the summary.
  for (const char* bad : {"nouuid", ""}) {
    auto [id, d] = Model({{"id", S(bad)}}).GetID();
    EXPECT_FALSE(id);
    ASSERT_TRUE(d.HasError());
    EXPECT_EQ(d[0].Summary, "Wrong resource ID.");
  }
}

TEST(IndexModel, ReadBack) {
  auto ctx = common::Context::Background();
  // Everything but the settings stays at its default, so the checks below show how members that
  // the answer does not hold are read.
  models::Index api;
  api.Settings = json{{"index.number_of_shards", "1"}};
  // The configured 7 differs from the server's "1" on purpose of the last model check: had the
  // read overwritten the attribute, it would no longer equal 7.
  auto m = Model({{"number_of_shards", N(7)}});
  ASSERT_FALSE(m.PopulateFromAPI(ctx, "logs", api).HasError());
  EXPECT_EQ(m.Name.ValueString(), "logs");
  EXPECT_FALSE(m.Alias.IsNull());  // a known empty set
  EXPECT_TRUE(m.Alias.Elements().empty());
  // The server's settings are kept whole as compact JSON text, with the "index." prefix and the
  // string "1" as answered, not converted to a number.
  EXPECT_EQ(m.SettingsRaw.ValueString(), R"({"index.number_of_shards":"1"})");
  EXPECT_EQ(m.SettingAttributes.at("number_of_shards").Raw, N(7));  // never filled from the server

  // A default alias stands for one the engine reported with no options; its missing filter has to
  // become null and not an empty JSON text.
  auto [alias, d] = NewAliasModelFromAPI("a", models::IndexAlias{});
  EXPECT_TRUE(alias.Filter.IsNull());
  // Flags the engine does not hold are none, so that a configuration without them plans nothing.
  EXPECT_TRUE(alias.IsHidden.IsNull());
  EXPECT_TRUE(alias.IsWriteIndex.IsNull());
}

// The engine answers "dynamic" as text, one copy_to target as a list, an object field with
// sub-fields without its type and no empty field list; any of that means the configured mappings.
TEST(IndexMappings, TheEnginesFormsMeanTheConfiguredOnes) {
  struct Case {
    const char* what;
    const char* configured;
    const char* answered;
    // The expected result holds for both argument orders, so a row must describe a relation that
    // does not depend on which side was configured.
    bool same;
  } cases[] = {
      {"dynamic as text", R"({"dynamic":false})", R"({"dynamic":"false"})", true},
      {"nested dynamic as text",
       R"({"properties":{"o":{"type":"object","dynamic":true,"properties":{"a":{"type":"long"}}}}})",
       R"({"properties":{"o":{"dynamic":"true","properties":{"a":{"type":"long"}}}}})", true},
      {"one copy_to", R"({"properties":{"f":{"type":"text","copy_to":"all"}}})",
       R"({"properties":{"f":{"type":"text","copy_to":["all"]}}})", true},
      {"copy_to in a sub-field", R"({"properties":{"o":{"properties":{"f":{"type":"text","copy_to":"o.all"}}}}})",
       R"({"properties":{"o":{"properties":{"f":{"type":"text","copy_to":["o.all"]}}}}})", true},
      {"empty field list", R"({"dynamic":"strict","properties":{}})", R"({"dynamic":"strict"})", true},
      {"other dynamic", R"({"dynamic":false})", R"({"dynamic":"strict"})", false},
      {"the root's default dynamic written or not", R"({"properties":{"a":{"type":"long"}}})",
       R"({"dynamic":"true","properties":{"a":{"type":"long"}}})", true},
      {"the root's dynamic left out against another", R"({})", R"({"dynamic":"strict"})", false},
      {"an object field's dynamic true is no default: it inherits",
       R"({"properties":{"o":{"type":"object","dynamic":true}}})", R"({"properties":{"o":{"type":"object"}}})", false},
      {"dynamic text for another member", R"({"properties":{"f":{"type":"text","index":false}}})",
       R"({"properties":{"f":{"type":"text","index":"false"}}})", false},
      {"copy_to of two", R"({"properties":{"f":{"type":"text","copy_to":"all"}}})",
       R"({"properties":{"f":{"type":"text","copy_to":["all","other"]}}})", false},
      {"object typed as another kind", R"({"properties":{"o":{"type":"nested","properties":{"a":{"type":"long"}}}}})",
       R"({"properties":{"o":{"properties":{"a":{"type":"long"}}}}})", false},
      {"a field only one side holds", R"({"properties":{"a":{"type":"long"}}})",
       R"({"properties":{"a":{"type":"long"},"b":{"type":"long"}}})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sides are parsed first, so spacing and member order in the rows have no influence on
    // the comparison.
    const json configured = json::parse(c.configured), answered = json::parse(c.answered);
    // The pair is compared in both directions because some rules treat a missing member as equal
    // to a written one, as with the root's dynamic "true", and such a rule is easily applied to
    // one side only.
    EXPECT_EQ(SameMappings(configured, answered), c.same);
    EXPECT_EQ(SameMappings(answered, configured), c.same);
  }
}

// Feeds one fixed answer to MappingsFromAnswer together with different kept texts. The result is
// either the kept text, byte for byte, or a new text that takes over what really changed.
TEST(IndexMappings, ReadKeepsTheTextItMeans) {
  // Uses the engine's spellings throughout: dynamic as text, copy_to as a list, "o" without its
  // type, and a field "seen" that the configured text below does not have.
  const std::string answer =
      R"({"dynamic":"false","properties":{"first":{"type":"text","copy_to":["full"]},"full":{"type":"text"},)"
      R"("o":{"properties":{"a":{"type":"long"}}},"seen":{"type":"long"}}})";
  // The spaces and the line break are part of the test. A result that was parsed and written again
  // would mean the same but would not equal this text.
  const std::string configured =
      R"({ "dynamic": false, "properties": { "first": { "type": "text", "copy_to": "full" },
           "full": { "type": "text" }, "o": { "type": "object", "properties": { "a": { "type": "long" } } } } })";
  struct Case {
    const char* what;
    // None stands for a read with no earlier text. A row that leaves want empty must set this one,
    // since the check then dereferences it.
    std::optional<std::string> kept;
    std::optional<std::string> want;  // none: the kept text itself
  } cases[] = {
      {"the configured form", configured, std::nullopt},
      {"the engine's own form", answer, std::nullopt},
      {"a changed member is the answer's",
       R"({"dynamic":true,"properties":{"first":{"type":"text","copy_to":"full"}}})",
       R"({"dynamic":"false","properties":{"first":{"type":"text","copy_to":"full"}}})"},
      {"fields the engine added to an object field",
       R"({"dynamic":false,"properties":{"first":{"type":"text","copy_to":"full"},"o":{"type":"object"}}})",
       std::nullopt},
      {"fields the engine added to a root written without any", R"({"dynamic":false})", std::nullopt},
      {"a root member only the answer holds is a change",
       R"({"properties":{"first":{"type":"text","copy_to":"full"},"full":{"type":"text"}}})",
       R"({"dynamic":"false","properties":{"first":{"type":"text","copy_to":"full"},"full":{"type":"text"}}})"},
      {"a dropped field: the answer's fields stand in its place",
       R"({"properties":{"gone":{"type":"keyword"},"full":{"type":"text"}}})",
       R"({"dynamic":"false","properties":{"first":{"type":"text","copy_to":["full"]},"full":{"type":"text"},)"
       R"("o":{"type":"object","properties":{"a":{"type":"long"}}},"seen":{"type":"long"}}})"},
      {"nothing to keep", std::nullopt, answer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Take the row with dynamic true: the answer says "false", so that member is replaced, while
    // copy_to stays "full" because ["full"] means the same. The fields "full", "o" and "seen" are
    // not added, as extra fields alone are no change.
    auto text = MappingsFromAnswer(c.kept, json::parse(answer));
    ASSERT_TRUE(text.ok());
    if (c.want) {
      // A rebuilt text is compared by meaning, since its spacing and member order are not what
      // these rows are about.
      EXPECT_EQ(json::parse(*text), json::parse(*c.want));
    } else {
      // Compared as strings, not as JSON, so that even a harmless reformatting of the kept text
      // fails the test.
      EXPECT_EQ(*text, *c.kept);
    }
  }
}

// The engine merges a mapping update into what it holds: the update puts back the root's dynamic
// and removes the runtime fields the plan no longer holds, and says nothing of what neither holds.
TEST(IndexMappings, UpdateSaysWhatTheEngineWouldKeep) {
  struct Case {
    const char* what;
    const char* planned;
    const char* prior;
    // The body to send, not the resulting mappings. A null under "runtime" is the request to
    // remove that field.
    const char* want;
  } cases[] = {
      {"dynamic as planned", R"({"dynamic":"strict"})", R"({"dynamic":"false"})", R"({"dynamic":"strict"})"},
      {"dynamic dropped is the default", R"({"properties":{"a":{"type":"long"}}})", R"({"dynamic":"strict"})",
       R"({"dynamic":true,"properties":{"a":{"type":"long"}}})"},
      {"dynamic neither holds is left out", R"({"properties":{"a":{"type":"long"}}})",
       R"({"properties":{"a":{"type":"keyword"}}})", R"({"properties":{"a":{"type":"long"}}})"},
      {"dynamic held as the default needs nothing", R"({})", R"({"dynamic":true})", R"({})"},
      {"a runtime field only the prior holds is removed",
       R"({"runtime":{"kept":{"type":"long"},"changed":{"type":"keyword"}}})",
       R"({"runtime":{"kept":{"type":"long"},"changed":{"type":"long"},"gone":{"type":"long"}}})",
       R"({"runtime":{"kept":{"type":"long"},"changed":{"type":"keyword"},"gone":null}})"},
      {"runtime left out of the plan", R"({})", R"({"runtime":{"gone":{"type":"long"}}})",
       R"({"runtime":{"gone":null}})"},
      {"an empty runtime held", R"({})", R"({"runtime":{}})", R"({})"},
      {"no prior", R"({"runtime":{"a":{"type":"long"}}})", R"({})", R"({"runtime":{"a":{"type":"long"}}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The order of arguments matters here, unlike in the comparison tests: planned first, prior
    // second. With "kept", "changed" and "gone" in the prior and the first two planned, the body
    // repeats "kept", sends the new type of "changed" and sets "gone" to null. An unplanned, empty
    // prior "runtime" adds nothing.
    EXPECT_EQ(MappingsUpdate(json::parse(c.planned), json::parse(c.prior)), json::parse(c.want));
  }
}

// Gives the same texts to both validators, the function returning warnings and errors and the
// framework's validator object, so the two cannot drift apart in what they accept.
TEST(JsonObjectValidators, BothStyles) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The text "null" passes although it is not an object. The failing rows cover valid JSON of
  // another kind ("[]", "3") as well as text that does not parse (the empty one and "{").
  for (const auto& c : std::vector<Case>{{"{}", true},
                                         {"null", true},
                                         {R"({"a":1})", true},
                                         {"[]", false},
                                         {"3", false},
                                         {"", false},
                                         {"{", false}}) {
    auto [w, errs] = ferrisk::index::ValidateStringIsJSONObject(sdk::schema::Dyn(std::string(c.text)), "mappings");
    EXPECT_EQ(errs.empty(), c.ok) << c.text;
    if (!c.ok) {
      ASSERT_EQ(errs.size(), 1u);
      // rfind with position 0 can only match at the start, so this is a prefix check. Whatever
      // follows the fixed wording is left open and printed on failure.
      EXPECT_EQ(
          errs[0].rfind("expected mappings to be a JSON object. Check the documentation for the expected format. ", 0),
          0u)
          << errs[0];
    }
    // The framework style reports through a response object instead of a return value, so a fresh
    // one is made per text and errors of one row cannot leak into the next.
    framework::validator::StringRequest req;
    req.Path = framework::path::Root("mappings");
    req.ConfigValue = framework::types::StringValue(c.text);
    framework::validator::StringResponse resp;
    ferrisk::index::StringIsJSONObject().ValidateString(common::Context::Background(), req, &resp);
    EXPECT_EQ(resp.Diagnostics.HasError(), !c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(resp.Diagnostics[0].Summary, "expected value to be a JSON object");
    }
  }
  // A value that is not a string at all gets its own message, checked in full, and must not reach
  // the JSON parsing.
  auto [w, errs] = ferrisk::index::ValidateStringIsJSONObject(sdk::schema::Dyn(true), "settings");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_EQ(errs[0], "expected type of settings to be string");
}

TEST(IndexSchema, AttributeNames) {
  // The setting keys in their order, static ones first, beside the attribute each one names.
  const std::vector<std::pair<std::string, std::string>> settings = {
      {"number_of_shards", "number_of_shards"},
      {"number_of_routing_shards", "number_of_routing_shards"},
      {"codec", "codec"},
      {"routing_partition_size", "routing_partition_size"},
      {"load_fixed_bitset_filters_eagerly", "load_fixed_bitset_filters_eagerly"},
      {"shard.check_on_startup", "shard_check_on_startup"},
      {"sort.field", "sort_field"},
      {"sort.order", "sort_order"},
      {"mapping.coerce", "mapping_coerce"},
      {"number_of_replicas", "number_of_replicas"},
      {"auto_expand_replicas", "auto_expand_replicas"},
      {"refresh_interval", "refresh_interval"},
      {"search.idle.after", "search_idle_after"},
      {"max_result_window", "max_result_window"},
      {"max_inner_result_window", "max_inner_result_window"},
      {"max_rescore_window", "max_rescore_window"},
      {"max_docvalue_fields_search", "max_docvalue_fields_search"},
      {"max_script_fields", "max_script_fields"},
      {"max_ngram_diff", "max_ngram_diff"},
      {"max_shingle_diff", "max_shingle_diff"},
      {"blocks.read_only", "blocks_read_only"},
      {"blocks.read_only_allow_delete", "blocks_read_only_allow_delete"},
      {"blocks.read", "blocks_read"},
      {"blocks.write", "blocks_write"},
      {"blocks.metadata", "blocks_metadata"},
      {"max_refresh_listeners", "max_refresh_listeners"},
      {"analyze.max_token_count", "analyze_max_token_count"},
      {"highlight.max_analyzed_offset", "highlight_max_analyzed_offset"},
      {"max_terms_count", "max_terms_count"},
      {"max_regex_length", "max_regex_length"},
      {"query.default_field", "query_default_field"},
      {"routing.allocation.enable", "routing_allocation_enable"},
      {"routing.rebalance.enable", "routing_rebalance_enable"},
      {"gc_deletes", "gc_deletes"},
      {"default_pipeline", "default_pipeline"},
      {"final_pipeline", "final_pipeline"},
      {"unassigned.node_left.delayed_timeout", "unassigned_node_left_delayed_timeout"},
      {"search.slowlog.threshold.query.warn", "search_slowlog_threshold_query_warn"},
      {"search.slowlog.threshold.query.info", "search_slowlog_threshold_query_info"},
      {"search.slowlog.threshold.query.debug", "search_slowlog_threshold_query_debug"},
      {"search.slowlog.threshold.query.trace", "search_slowlog_threshold_query_trace"},
      {"search.slowlog.threshold.fetch.warn", "search_slowlog_threshold_fetch_warn"},
      {"search.slowlog.threshold.fetch.info", "search_slowlog_threshold_fetch_info"},
      {"search.slowlog.threshold.fetch.debug", "search_slowlog_threshold_fetch_debug"},
      {"search.slowlog.threshold.fetch.trace", "search_slowlog_threshold_fetch_trace"},
      {"search.slowlog.level", "search_slowlog_level"},
      {"indexing.slowlog.threshold.index.warn", "indexing_slowlog_threshold_index_warn"},
      {"indexing.slowlog.threshold.index.info", "indexing_slowlog_threshold_index_info"},
      {"indexing.slowlog.threshold.index.debug", "indexing_slowlog_threshold_index_debug"},
      {"indexing.slowlog.threshold.index.trace", "indexing_slowlog_threshold_index_trace"},
      {"indexing.slowlog.level", "indexing_slowlog_level"},
      {"indexing.slowlog.source", "indexing_slowlog_source"},
  };
  std::vector<std::string> keys, static_keys;
  for (const auto& [key, attribute] : settings) keys.push_back(key);
  // The first nine rows, "number_of_shards" through "mapping.coerce", are the static keys. Adding
  // a static setting means placing its row before "number_of_replicas" and raising the 9 here and
  // below.
  static_keys.assign(keys.begin(), keys.begin() + 9);
  // Vector equality checks order and length too, so a key that is missing, doubled or moved fails,
  // not just a misspelt one.
  EXPECT_EQ(AllSettingsKeys(), keys);
  EXPECT_EQ(StaticSettingsKeys(), static_keys);
  EXPECT_EQ(DynamicSettingsKeys(), std::vector<std::string>(keys.begin() + 9, keys.end()));

  auto s = GetSchema();
  for (const auto& [key, attribute] : settings) {
    // Dots turn into underscores: "sort.field" names "sort_field". The way back cannot be computed
    // from the name alone, since "unassigned.node_left.delayed_timeout" already has an underscore
    // of its own.
    EXPECT_EQ(AttributeName(key), attribute) << key;
    // Checks one direction only: the settings in the table need an attribute, while the schema may
    // hold other attributes that are no settings.
    EXPECT_TRUE(s.Attributes.count(attribute)) << attribute;
  }
}

// After an import the setting attributes take the server's flat settings, in their own kinds.
TEST(IndexModel, SettingsFromTheServersFlatSettings) {
  // Numbers and booleans arrive as text, as flat settings give them. "index.uuid" is a key with no
  // row in the settings table, so it must be passed over without disturbing the rest.
  json flat = {{"index.number_of_shards", "1"},
               {"index.number_of_replicas", "0"},
               {"index.blocks.write", "true"},
               {"index.refresh_interval", "5s"},
               {"index.sort.field", json::array({"b", "a"})},
               {"index.sort.order", json::array({"desc", "asc"})},
               {"index.query.default_field", "title,body"},
               {"index.max_result_window", "not a number"},
               {"index.uuid", "u1"}};
  // Only the id is set, as after an import, so a setting attribute found filled below can only
  // have got its value from the server's settings.
  TfModel m = Model({{"id", S("c/i")}});
  m.SetSettingsFromServer(flat);
  auto at = [&](const char* a) { return m.SettingAttributes.at(a).Raw; };
  auto strs = [](std::vector<std::string> v) {
    std::vector<tft::Value> out;
    for (auto& s : v) out.push_back(S(s));
    return out;
  };
  EXPECT_EQ(at("number_of_shards"), N(1));
  // The text "0" must become a known zero. Treating it as unset would leave the attribute null.
  EXPECT_EQ(at("number_of_replicas"), N(0));
  EXPECT_EQ(at("blocks_write"), tft::Value::Bool(true));
  EXPECT_EQ(at("refresh_interval"), S("5s"));
  // A set has no order, so the server's "b", "a" equals "a", "b" here. The next check is against a
  // list, where "desc" before "asc" has to be kept.
  EXPECT_EQ(at("sort_field"), tft::Value::Set(tft::Type::String(), strs({"a", "b"})));
  EXPECT_EQ(at("sort_order"), tft::Value::List(tft::Type::String(), strs({"desc", "asc"})));
  // The server gave one text, "title,body", which is split at the comma into two elements.
  EXPECT_EQ(at("query_default_field"), tft::Value::Set(tft::Type::String(), strs({"title", "body"})));
  // What the attribute cannot hold, and what the server does not report, stay null.
  EXPECT_TRUE(at("max_result_window").IsNull());
  EXPECT_TRUE(at("codec").IsNull());
}

// The server's analysis settings, in whatever form it answers them, read as the objects a
// configuration writes.
TEST(IndexModel, AnalysisFromTheServersSettings) {
  // The expected object for both the flat and the nested row, which shows that the two forms of
  // the same settings read alike.
  const json analyzer = json::parse(R"({"a1":{"filter":["lowercase","my_stop"],"tokenizer":"t1","type":"custom"}})");
  struct Case {
    const char* name;
    json settings;
    // Keyed by component, such as "analyzer" or "filter". A component without a usable entry must
    // be absent from the map, not present with an empty object.
    std::map<std::string, json> want;
  };
  // The first row is used again by index after the loop, so a new row must not be put before it.
  const std::vector<Case> cases = {
      {"flat, as the server answers with flat_settings",
       {{"index.analysis.analyzer.a1.type", "custom"},
        {"index.analysis.analyzer.a1.tokenizer", "t1"},
        {"index.analysis.analyzer.a1.filter", json::array({"lowercase", "my_stop"})},
        {"index.analysis.tokenizer.t1.type", "ngram"},
        {"index.analysis.tokenizer.t1.min_gram", "3"},
        {"index.number_of_shards", "1"}},
       {{"analyzer", analyzer}, {"tokenizer", json::parse(R"({"t1":{"min_gram":3,"type":"ngram"}})")}}},
      {"nested, as it answers without",
       json::parse(R"({"index":{"number_of_shards":"1","analysis":{"analyzer":{"a1":{"type":"custom","tokenizer":"t1",)"
                   R"("filter":["lowercase","my_stop"]}}}}})"),
       {{"analyzer", analyzer}}},
      {"a mix, and a nested setting inside an entry",
       json::parse(R"({"index.analysis":{"filter.f1.type":"condition"},"index.analysis.filter.f1.script.source":"x",)"
                   R"("index":{"analysis.normalizer.n1":{"type":"custom","filter":["lowercase"]}}})"),
       {{"filter", json::parse(R"({"f1":{"script":{"source":"x"},"type":"condition"}})")},
        {"normalizer", json::parse(R"({"n1":{"filter":["lowercase"],"type":"custom"}})")}}},
      {"texts of numbers and booleans as the configuration wrote them",
       {{"index.analysis.char_filter.c.n", "3"},
        {"index.analysis.char_filter.c.neg", "-12"},
        {"index.analysis.char_filter.c.big", "9007199254740993"},
        {"index.analysis.char_filter.c.half", "0.5"},
        {"index.analysis.char_filter.c.on", "true"},
        {"index.analysis.char_filter.c.off", "false"},
        {"index.analysis.char_filter.c.list", json::array({"1", "x", "true"})},
        {"index.analysis.char_filter.c.native", 4}},
       {{"char_filter", json::parse(R"({"c":{"big":9007199254740993,"half":0.5,"list":[1,"x",true],"n":3,)"
                                    R"("native":4,"neg":-12,"off":false,"on":true}})")}}},
      {"texts no number is written as stay texts",
       {{"index.analysis.char_filter.c.a", "03"},
        {"index.analysis.char_filter.c.b", "1e3"},
        {"index.analysis.char_filter.c.c", "+1"},
        {"index.analysis.char_filter.c.d", "1.0"},
        {"index.analysis.char_filter.c.e", "-0"},
        {"index.analysis.char_filter.c.f", "1."},
        {"index.analysis.char_filter.c.g", "True"},
        {"index.analysis.char_filter.c.h", ""},
        {"index.analysis.char_filter.c.i", "99999999999999999999"}},
       {{"char_filter", json::parse(R"({"c":{"a":"03","b":"1e3","c":"+1","d":"1.0","e":"-0","f":"1.","g":"True",)"
                                    R"("h":"","i":"99999999999999999999"}})")}}},
      {"what is no component entry is left out",
       {{"index.analysis.analyzer.a1", "x"},
        {"index.analysis.unknown.u.type", "y"},
        {"index.analysis.tokenizer", "z"},
        {"index.analysis.filter.f.type", nullptr},
        {"analysis.analyzer.plain.type", "keyword"}},
       {{"analyzer", json::parse(R"({"plain":{"type":"keyword"}})")}}},
      {"a key both a value and an object keeps the value",
       {{"index.analysis.filter.f.type", "x"}, {"index.analysis.filter.f.type.inner", "y"}},
       {{"filter", json::parse(R"({"f":{"type":"x"}})")}}},
      {"no analysis", {{"index.number_of_shards", "1"}}, {}},
      {"not an object", json::array({1}), {}},
  };
  for (const auto& c : cases) {
    // A key like "index.analysis.tokenizer.t1.min_gram" splits into component, entry and member,
    // and its text "3" becomes the number 3. Lists are converted element by element.
    // 9007199254740993 is one more than 2 to the 53rd, so passing it through a double would change
    // it, and the twenty nines exceed 64 bits and stay text.
    EXPECT_EQ(AnalysisFromServer(c.settings), c.want) << c.name;
  }

  // The attributes take the compact text with sorted keys (what jsonencode writes); components the
  // server does not report stay null.
  TfModel m = Model({{"id", S("c/i")}});
  // Uses the flat row, which reports an analyzer and a tokenizer only, so both filled and unfilled
  // attributes can be checked on one model.
  m.SetAnalysisFromServer(cases[0].settings);
  // An exact text comparison: the row lists "type" first, yet the text starts with "filter".
  // Unsorted keys or added spaces would differ from an equal configuration as a string.
  EXPECT_EQ(m.AnalysisAnalyzer.ValueString(),
            R"({"a1":{"filter":["lowercase","my_stop"],"tokenizer":"t1","type":"custom"}})");
  EXPECT_EQ(m.AnalysisTokenizer.ValueString(), R"({"t1":{"min_gram":3,"type":"ngram"}})");
  // Null, not the text "{}": an unreported component has to look the same as one the configuration
  // never mentions.
  EXPECT_TRUE(m.AnalysisCharFilter.IsNull());
  EXPECT_TRUE(m.AnalysisFilter.IsNull());
  EXPECT_TRUE(m.AnalysisNormalizer.IsNull());
}

}  // namespace
}  // namespace ferrisk::index::index
