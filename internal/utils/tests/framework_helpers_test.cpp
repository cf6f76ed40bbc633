// Diagnostics helpers, typed collection conversions, the duration type, the default plan
// modifiers and the raw-configuration check: the helpers that stand on the two frameworks.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "internal/utils/customtypes/duration.h"
#include "internal/utils/diags.h"
#include "internal/utils/planmodifiers/defaults.h"
#include "internal/utils/sdk_state.h"
#include "internal/utils/typeutils.h"
#include "libs/ferrisk-client/fkapi/runtime.h"

namespace {

namespace fw = framework;
namespace types = framework::types;
using fw::diag::Diagnostics;
using fw::diag::Severity;
using fw::path::Path;

const common::Context& Ctx() {
  static const common::Context ctx = common::Context::Background();
  return ctx;
}

// ---- diagnostics --------------------------------------------------------------------------------

TEST(Diags, CheckErrorThresholds) {
  struct Case {
    int status;
    bool http;  // CheckHttpError instead of CheckError
    bool fails;
  } cases[] = {{200, false, false}, {299, false, false}, {300, false, true}, {404, false, true},
               {299, true, false},  {399, true, false},  {400, true, true},  {503, true, true}};
  const std::string body = "{\n  \"error\": \"no such index\"\r\n}\n";
  for (const auto& c : cases) {
    auto d = c.http ? utils::CheckHttpError(c.status, body, "Unable to get index")
                    : utils::CheckError(c.status, body, "Unable to get index");
    ASSERT_EQ(d.size(), c.fails ? 1u : 0u) << c.status << " http=" << c.http;
    if (!c.fails) continue;
    EXPECT_EQ(d[0].Severity, Severity::Error);
    EXPECT_EQ(d[0].Summary, "Unable to get index");
    EXPECT_EQ(d[0].Detail, "Failed with: " + body);  // byte for byte
    EXPECT_FALSE(d[0].Path.has_value());
  }
  EXPECT_EQ(utils::CheckError(500, "", "x")[0].Detail, "Failed with: ");

  // Below the threshold the body is never read; a read failure names the failure, not the action.
  bool read = false;
  auto reader = [&]() -> common::Result<std::string> {
    read = true;
    return common::Error("unexpected EOF");
  };
  EXPECT_TRUE(utils::CheckStatus(299, utils::kSearchEngineFirstFailure, reader, "Unable").empty());
  EXPECT_FALSE(read);
  auto d = utils::CheckStatus(300, utils::kSearchEngineFirstFailure, reader, "Unable");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Summary, "unexpected EOF");
  EXPECT_EQ(d[0].Detail, "");

  ferriskclient::fkapi::Response endpoint;
  endpoint.StatusCode = 301;
  endpoint.Body = "moved";
  EXPECT_EQ(utils::CheckError(endpoint, "Unable")[0].Detail, "Failed with: moved");
  quenmartransport::Response plain;
  plain.status_code = 302;
  EXPECT_TRUE(utils::CheckHttpError(plain, "Unable").empty());
}

TEST(Diags, SdkToFrameworkConversion) {
  auto at = tfplugin::tftypes::AttributePath().WithAttributeName("name");
  struct Case {
    const char* name;
    sdk::diag::Diagnostics in;
    Diagnostics want;
  } cases[] = {
      {"empty", {}, {}},
      {"error stays error", {sdk::diag::Error("s", "d")}, {fw::diag::NewErrorDiagnostic("s", "d")}},
      {"warning with path loses the path",
       {sdk::diag::Warning("w", "wd", at)},
       {fw::diag::NewWarningDiagnostic("w", "wd")}},
      {"other severities become warnings",
       {sdk::diag::Diagnostic{static_cast<sdk::diag::Severity>(7), "odd", "", {}}},
       {fw::diag::NewWarningDiagnostic("odd", "")}},
      {"equal ones once, order kept",
       {sdk::diag::Error("a", "1"), sdk::diag::Error("a", "1", at), sdk::diag::Warning("a", "1"),
        sdk::diag::Error("b", "")},
       {fw::diag::NewErrorDiagnostic("a", "1"), fw::diag::NewWarningDiagnostic("a", "1"),
        fw::diag::NewErrorDiagnostic("b", "")}},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::ConvertSDKDiagnosticsToFramework(c.in), c.want) << c.name;
}

// The one conversion the older-style resources go through (every older-style resource test runs
// through it): severities and paths kept.
TEST(Diags, ToSdkAtTheOlderEdge) {
  const Path at = fw::path::Root("roles").AtListIndex(2);
  Diagnostics in{fw::diag::NewErrorDiagnostic("e", "ed"), fw::diag::NewAttributeWarningDiagnostic(at, "w", ""),
                 fw::diag::Diagnostic{Severity::Invalid, "i", "", std::nullopt}};
  sdk::diag::Diagnostics want{sdk::diag::Error("e", "ed"), sdk::diag::Warning("w", "", at.Raw()),
                              sdk::diag::Warning("i", "")};
  EXPECT_EQ(utils::ToSdk(in), want);
}

TEST(Diags, ErrorForms) {
  EXPECT_EQ(utils::Errorf("x"), Diagnostics{fw::diag::NewErrorDiagnostic("x", "")});
  EXPECT_EQ(utils::FromErr(common::Error("y")), Diagnostics{fw::diag::NewErrorDiagnostic("y", "")});
  EXPECT_EQ(utils::ErrorText("z"), Diagnostics{fw::diag::NewErrorDiagnostic("z", "z")});
  Diagnostics in{fw::diag::NewErrorDiagnostic("a", ""), fw::diag::NewErrorDiagnostic("b", "kept"),
                 fw::diag::NewWarningDiagnostic("c", "")};
  Diagnostics want{fw::diag::NewErrorDiagnostic("a", "a"), fw::diag::NewErrorDiagnostic("b", "kept"),
                   fw::diag::NewWarningDiagnostic("c", "")};
  EXPECT_EQ(utils::WithTextAsDetail(in), want);
}

TEST(Diags, TakeErrorsOnlyWhenOneIsAnError) {
  const Diagnostics held{fw::diag::NewWarningDiagnostic("earlier", "")};
  struct Case {
    const char* name;
    Diagnostics in;
    bool taken;
  } cases[] = {
      {"none", {}, false},
      {"warnings only", {fw::diag::NewWarningDiagnostic("w", "wd")}, false},
      {"an error with a warning",
       {fw::diag::NewWarningDiagnostic("w", "wd"), fw::diag::NewErrorDiagnostic("e", "ed")},
       true},
  };
  for (const auto& c : cases) {
    Diagnostics out = held;
    EXPECT_EQ(utils::TakeErrors(c.in, &out), c.taken) << c.name;
    Diagnostics want = held;
    if (c.taken) want.Append(c.in);
    EXPECT_EQ(out, want) << c.name;
  }
}

TEST(Diags, ConvertToAttrDiags) {
  const Path old_at = fw::path::Root("old");
  const Path at = fw::path::Root("inputs").AtListIndex(1);
  Diagnostics in{fw::diag::NewAttributeErrorDiagnostic(old_at, "e", "ed"), fw::diag::NewWarningDiagnostic("w", "wd"),
                 fw::diag::Diagnostic{Severity::Invalid, "i", "", std::nullopt}};
  Diagnostics want{fw::diag::NewAttributeErrorDiagnostic(at, "e", "ed"),
                   fw::diag::NewAttributeWarningDiagnostic(at, "w", "wd"),
                   fw::diag::Diagnostic{Severity::Invalid, "i", "", std::nullopt}};
  EXPECT_EQ(utils::ConvertToAttrDiags(in, at), want);
  EXPECT_TRUE(utils::ConvertToAttrDiags({}, at).empty());
}

// ---- conversions --------------------------------------------------------------------------------

struct itemModel {
  types::String Name;
  types::Int64 Size;
  TFSDK_MODEL(itemModel, TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Size, "size"));
};
// A target that cannot hold a null name.
struct strictItem {
  std::string Name;
  int64_t Size = 0;
  TFSDK_MODEL(strictItem, TFSDK_FIELD(Name, "name"), TFSDK_FIELD(Size, "size"));
};
struct apiItem {
  std::string name;
  int64_t size = 0;
};

const types::AttrTypes& ItemAttrs() {
  static const types::AttrTypes t{{"name", fw::attr::StringType()}, {"size", fw::attr::Int64Type()}};
  return t;
}
fw::attr::Type ItemType() { return fw::attr::ObjectOf(ItemAttrs()); }
fw::attr::Value Item(types::String name, int64_t size) {
  return types::ObjectValueMust(ItemAttrs(),
                                {{"name", name.ToAttrValue()}, {"size", types::Int64Value(size).ToAttrValue()}})
      .ToAttrValue();
}
types::List Items(std::vector<fw::attr::Value> elems) { return types::ListValueMust(ItemType(), std::move(elems)); }

apiItem ToApi(const itemModel& m, const utils::ListMeta&) { return {m.Name.ValueString(), m.Size.ValueInt64()}; }

TEST(Conversions, NullAndUnknownReadAsAbsent) {
  const Path p = fw::path::Root("items");
  auto fn = [](const itemModel& m, const utils::ListMeta& meta) { return ToApi(m, meta); };
  for (const types::List& v : {types::ListNull(ItemType()), types::ListUnknown(ItemType())}) {
    Diagnostics d;
    EXPECT_FALSE(utils::ListTypeAs<itemModel>(Ctx(), v, p, d).has_value());
    EXPECT_FALSE(utils::ListTypeToSlice<itemModel>(Ctx(), v, p, d, fn).has_value());
    EXPECT_FALSE((utils::ListTypeToMap<itemModel>(Ctx(), v, p, d, [](const itemModel& m, const utils::ListMeta&) {
                    return std::pair{m.Name.ValueString(), m.Size.ValueInt64()};
                  }).has_value()));
    EXPECT_FALSE(utils::ListTypeToSlice_String(Ctx(), types::ListNull(fw::attr::StringType()), p, d).has_value());
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(utils::IsKnown(v));
  }
  Diagnostics d;
  EXPECT_FALSE(utils::MapTypeAs<itemModel>(Ctx(), types::MapUnknown(ItemType()), p, d).has_value());
  EXPECT_FALSE(utils::ObjectTypeAs<itemModel>(Ctx(), types::ObjectNull(ItemAttrs()), p, d).has_value());
  EXPECT_TRUE(d.empty());
  EXPECT_TRUE(utils::IsKnown(types::StringValue("")));

  // Writing back: absent is a null list of the element type, present-empty a known empty list.
  auto null_list = utils::SliceToListType<apiItem>(Ctx(), std::nullopt, ItemType(), p, d,
                                                   [](const apiItem&, const utils::ListMeta&) { return itemModel{}; });
  EXPECT_TRUE(null_list.IsNull());
  EXPECT_EQ(null_list.ElementType(Ctx()), ItemType());
  auto empty = utils::SliceToListType<apiItem>(Ctx(), std::vector<apiItem>{}, ItemType(), p, d,
                                               [](const apiItem&, const utils::ListMeta&) { return itemModel{}; });
  EXPECT_TRUE(utils::IsKnown(empty));
  EXPECT_TRUE(empty.Elements().empty());
  auto read = utils::ListTypeToSlice<itemModel>(Ctx(), Items({}), p, d, fn);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->empty());
  EXPECT_TRUE(utils::ListValueFrom<itemModel>(Ctx(), std::nullopt, ItemType(), p, d).IsNull());
  EXPECT_TRUE(utils::IsKnown(utils::ListValueFrom<itemModel>(Ctx(), std::vector<itemModel>{}, ItemType(), p, d)));
  EXPECT_TRUE(d.empty());
}

TEST(Conversions, ErrorsAndPaths) {
  const Path p = fw::path::Root("policy").AtName("items");
  const types::List list =
      Items({Item(types::StringValue("a"), 1), Item(types::StringValue("b"), 2), Item(types::StringValue("c"), 3)});

  // An earlier error stops the reading-with-transform, not the plain read.
  Diagnostics earlier;
  earlier.AddError("earlier", "");
  bool called = false;
  auto fn = [&](const itemModel& m, const utils::ListMeta& meta) {
    called = true;
    return ToApi(m, meta);
  };
  EXPECT_FALSE(utils::ListTypeToSlice<itemModel>(Ctx(), list, p, earlier, fn).has_value());
  EXPECT_FALSE(called);
  EXPECT_EQ(utils::ListTypeAs<itemModel>(Ctx(), list, p, earlier)->size(), 3u);

  // A conversion error is reported at the list's own path, not at the element's.
  Diagnostics d;
  const types::List with_null = Items({Item(types::StringValue("a"), 1), Item(types::StringNull(), 2)});
  EXPECT_FALSE(
      utils::ListTypeToSlice<strictItem>(Ctx(), with_null, p, d, [](const strictItem& s, const utils::ListMeta&) {
        return s.Name;
      }).has_value());
  ASSERT_TRUE(d.HasError());
  for (const auto& diag : d) {
    ASSERT_TRUE(diag.Path.has_value());
    EXPECT_EQ(*diag.Path, p) << diag.Summary << ": " << diag.Detail;
  }

  // Element functions get the element's index and path; their errors do not stop the walk.
  Diagnostics d2;
  std::vector<std::pair<int64_t, Path>> seen;
  auto out =
      utils::ListTypeToSlice<itemModel>(Ctx(), list, p, d2, [&](const itemModel& m, const utils::ListMeta& meta) {
        seen.emplace_back(meta.Index, meta.Path);
        if (meta.Index == 0) meta.Diags.AddAttributeError(meta.Path, "bad element", "");
        return ToApi(m, meta);
      });
  ASSERT_TRUE(out.has_value());
  ASSERT_EQ(out->size(), 3u);
  EXPECT_EQ((*out)[2].name, "c");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].first, 2);
  EXPECT_EQ(seen[2].second, p.AtListIndex(2));
  EXPECT_EQ(p, fw::path::Root("policy").AtName("items"));  // the caller's path is untouched
  EXPECT_EQ(*d2[0].Path, p.AtListIndex(0));

  Diagnostics d3;
  const types::Map map = types::MapValueMust(ItemType(), {{"x", Item(types::StringValue("a"), 1)}});
  Path map_path;
  auto m = utils::MapTypeToMap<itemModel>(Ctx(), map, p, d3, [&](const itemModel& v, const utils::MapMeta& meta) {
    map_path = meta.Path;
    return v.Size.ValueInt64();
  });
  EXPECT_EQ(map_path, p.AtMapKey("x"));
  EXPECT_EQ(m->at("x"), 1);

  Path object_path;
  auto obj = utils::ObjectTypeToStruct<itemModel>(Ctx(), types::Object(Item(types::StringValue("o"), 9)), p, d3,
                                                  [&](const itemModel& v, const utils::ObjectMeta& meta) {
                                                    object_path = meta.Path;
                                                    return v.Name.ValueString();
                                                  });
  EXPECT_EQ(object_path, p);
  EXPECT_EQ(obj, "o");
  EXPECT_TRUE(d3.empty());
}

TEST(Conversions, ShapesAndRoundTrip) {
  const Path p = fw::path::Root("inputs");
  Diagnostics d;
  // A later element with the same key wins.
  std::vector<apiItem> api{{"a", 1}, {"b", 2}, {"a", 3}};
  auto keyed = utils::TransformSliceToMap<apiItem>(Ctx(), api, p, d, [](const apiItem& i, const utils::ListMeta&) {
    return std::pair{i.name, i.size};
  });
  EXPECT_EQ(*keyed, (std::map<std::string, int64_t>{{"a", 3}, {"b", 2}}));
  auto back = utils::TransformMapToSlice<int64_t>(
      Ctx(), keyed, p, d, [](const int64_t& v, const utils::MapMeta& meta) { return meta.Key; });
  EXPECT_EQ(back->size(), 2u);
  EXPECT_FALSE(utils::TransformMap<int64_t>(Ctx(), std::nullopt, p, d, [](const int64_t& v, const utils::MapMeta&) {
                 return v;
               }).has_value());

  // Plain data to a list of objects and back.
  auto list =
      utils::SliceToListType<apiItem>(Ctx(), api, ItemType(), p, d, [](const apiItem& i, const utils::ListMeta&) {
        return itemModel{types::StringValue(i.name), types::Int64Value(i.size)};
      });
  ASSERT_TRUE(d.empty());
  auto again = utils::ListTypeToSlice<itemModel>(Ctx(), list, p, d, ToApi);
  ASSERT_EQ(again->size(), 3u);
  EXPECT_EQ((*again)[2].name, "a");
  EXPECT_EQ((*again)[2].size, 3);

  auto obj = utils::StructToObjectType<apiItem>(
      Ctx(), apiItem{"z", 5}, ItemAttrs(), p, d, [](const apiItem& i, const utils::ObjectMeta&) {
        return itemModel{types::StringValue(i.name), types::Int64Value(i.size)};
      });
  EXPECT_EQ(obj.Attributes().at("name").Raw, tfplugin::tftypes::Value::String("z"));
  auto map = utils::MapToMapType<apiItem>(Ctx(), std::map<std::string, apiItem>{{"k", {"m", 1}}}, ItemType(), p, d,
                                          [](const apiItem& i, const utils::MapMeta&) {
                                            return itemModel{types::StringValue(i.name), types::Int64Value(i.size)};
                                          });
  EXPECT_EQ(map.Elements().size(), 1u);
  EXPECT_TRUE(
      utils::MapToMapType<apiItem>(Ctx(), std::nullopt, ItemType(), p, d, [](const apiItem&, const utils::MapMeta&) {
        return itemModel{};
      }).IsNull());

  // A model that does not fit the element type is the framework's error at the whole value's path.
  auto bad = utils::SliceToListType<apiItem>(Ctx(), api, fw::attr::StringType(), p, d,
                                             [](const apiItem&, const utils::ListMeta&) { return int64_t{1}; });
  ASSERT_TRUE(d.HasError());
  EXPECT_EQ(*d[0].Path, p);
  (void)bad;

  // Strings: null elements read as "".
  Diagnostics ds;
  auto strings = types::ListValueMust(fw::attr::StringType(),
                                      {types::StringValue("a").ToAttrValue(), types::StringNull().ToAttrValue()});
  EXPECT_EQ(*utils::ListTypeToSlice_String(Ctx(), strings, p, ds), (std::vector<std::string>{"a", ""}));
  auto written = utils::SliceToListType_String(Ctx(), std::vector<std::string>{"x", "y"}, p, ds);
  EXPECT_EQ(written.Elements().size(), 2u);
  EXPECT_TRUE(utils::SliceToListType_String(Ctx(), std::nullopt, p, ds).IsNull());
  EXPECT_TRUE(ds.empty());
}

TEST(Conversions, NormalizedJson) {
  namespace jt = framework::jsontypes;
  const Path p = fw::path::Root("vars_json");
  Diagnostics d;
  EXPECT_TRUE(utils::MapToNormalizedType<nlohmann::json>(std::nullopt, p, d).IsNull());
  EXPECT_EQ(utils::MapToNormalizedType<nlohmann::json>(std::map<std::string, nlohmann::json>{}, p, d).ValueString(),
            "{}");
  std::map<std::string, nlohmann::json> vars{{"b", {{"z", 1}, {"y", "<&>"}}}, {"a", 2.5}};
  EXPECT_EQ(utils::MapToNormalizedType(std::optional(vars), p, d).ValueString(),
            R"({"a":2.5,"b":{"y":"\u003c\u0026\u003e","z":1}})");
  EXPECT_TRUE(d.empty());
  auto failing = [](const nlohmann::json&) -> common::Result<std::string> { return common::Error("cannot encode"); };
  auto failed = utils::MapToNormalizedType(std::optional(vars), p, d, failing);
  EXPECT_EQ(failed.ValueString(), "");
  EXPECT_FALSE(failed.IsNull());
  EXPECT_EQ(d, Diagnostics{fw::diag::NewAttributeErrorDiagnostic(p, "marshal failure", "cannot encode")});

  Diagnostics r;
  EXPECT_FALSE(utils::NormalizedTypeToMap<nlohmann::json>(jt::NewNormalizedUnknown(), p, r).has_value());
  EXPECT_FALSE(utils::NormalizedTypeToMap<nlohmann::json>(jt::NewNormalizedValue("null"), p, r).has_value());
  EXPECT_TRUE(r.empty());
  auto read = utils::NormalizedTypeToMap<int>(jt::NewNormalizedValue(R"({"a":1,"b":2})"), p, r);
  EXPECT_EQ(*read, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_TRUE(r.empty());
  for (const char* bad : {"[1]", "{", R"({"a":"x"})"}) {
    Diagnostics e;
    EXPECT_FALSE(utils::NormalizedTypeToMap<int>(jt::NewNormalizedValue(bad), p, e).has_value()) << bad;
    ASSERT_EQ(e.size(), 1u) << bad;
    EXPECT_EQ(e[0].Summary, "Normalized JSON Unmarshal Error");
    EXPECT_EQ(*e[0].Path, p);
  }
}

// ---- duration -----------------------------------------------------------------------------------

TEST(Duration, Parse) {
  constexpr int64_t s = 1000000000;
  struct Case {
    const char* text;
    int64_t want;
    const char* error;  // detail, nullptr when valid
  } cases[] = {
      {"30s", 30 * s, nullptr},
      {"0", 0, nullptr},
      {"-0", 0, nullptr},
      {"+5m", 300 * s, nullptr},
      {"1.5h", 5400 * s, nullptr},
      {"1h30m", 5400 * s, nullptr},
      {".5s", s / 2, nullptr},
      {"5.s", 5 * s, nullptr},
      {"-2m3.5s", -123500000000, nullptr},
      {"1\xC2\xB5s", 1000, nullptr},
      {"1\xCE\xBCs", 1000, nullptr},
      {"9223372036854775807ns", INT64_MAX, nullptr},
      {"9223372036854775808ns", 0, "time: invalid duration \"9223372036854775808ns\""},
      {"10", 0, "time: missing unit in duration \"10\""},
      {"1d", 0, "time: unknown unit \"d\" in duration \"1d\""},
      {"", 0, "time: invalid duration \"\""},
      {".s", 0, "time: invalid duration \".s\""},
  };
  for (const auto& c : cases) {
    auto [ns, d] = utils::customtypes::NewDurationValue(c.text).Parse();
    EXPECT_EQ(ns, c.want) << c.text;
    if (c.error == nullptr) {
      EXPECT_TRUE(d.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(d, Diagnostics{fw::diag::NewErrorDiagnostic("Duration Parse Error", c.error)}) << c.text;
  }
  EXPECT_EQ(utils::customtypes::NewDurationNull().Parse().second,
            Diagnostics{fw::diag::NewErrorDiagnostic("Duration Parse error", "duration string value is null")});
  EXPECT_EQ(utils::customtypes::NewDurationUnknown().Parse().second,
            Diagnostics{fw::diag::NewErrorDiagnostic("Duration Parse Error", "duration string value is unknown")});
}

TEST(Duration, EqualityAndSemanticEquality) {
  using utils::customtypes::NewDurationNull;
  using utils::customtypes::NewDurationUnknown;
  using utils::customtypes::NewDurationValue;
  struct Case {
    utils::customtypes::Duration prior, next;
    bool equal, semantic;
  } cases[] = {
      {NewDurationValue("30s"), NewDurationValue("30000ms"), false, true},
      {NewDurationValue("1h"), NewDurationValue("3600s"), false, true},
      {NewDurationValue("1h"), NewDurationValue("1h"), true, true},
      {NewDurationValue("1h"), NewDurationValue("61m"), false, false},
      {NewDurationNull(), NewDurationNull(), true, true},
      {NewDurationUnknown(), NewDurationUnknown(), true, true},
      {NewDurationNull(), NewDurationValue("1s"), false, false},
      {NewDurationUnknown(), NewDurationValue("1s"), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.prior.Equal(c.next), c.equal) << c.prior.ToString() << " " << c.next.ToString();
    EXPECT_EQ(c.prior.Equal(c.next.ToAttrValue()), c.equal);
    auto [eq, d] = c.prior.StringSemanticEquals(Ctx(), c.next);
    EXPECT_EQ(eq, c.semantic) << c.prior.ToString() << " " << c.next.ToString();
    EXPECT_TRUE(d.empty());
  }
  EXPECT_FALSE(NewDurationValue("1s").Equal(types::StringValue("1s").ToAttrValue()));

  auto [eq, d] = NewDurationValue("1s").StringSemanticEquals(Ctx(), NewDurationNull());
  EXPECT_FALSE(eq);
  EXPECT_EQ(d, Diagnostics{fw::diag::NewErrorDiagnostic("Duration Parse error", "duration string value is null")});

  auto [eq2, d2] = NewDurationValue("1s").StringSemanticEquals(Ctx(), types::StringValue("1s").ToAttrValue());
  EXPECT_FALSE(eq2);
  EXPECT_EQ(d2, Diagnostics{fw::diag::NewErrorDiagnostic(
                    "Semantic Equality Check Error",
                    "An unexpected value type was received while performing semantic equality checks. Please report "
                    "this to the provider developers.\n\nExpected Value Type: customtypes.Duration\nGot Value Type: "
                    "types.String")});

  auto [eq3, d3] = NewDurationValue("bogus").StringSemanticEquals(Ctx(), NewDurationValue("1s"));
  EXPECT_FALSE(eq3);
  EXPECT_TRUE(d3.HasError());

  // What the framework calls while planning.
  fw::attr::Type t = utils::customtypes::DurationType{};
  Diagnostics fd;
  EXPECT_TRUE(t.Impl().HasSemanticEquals());
  EXPECT_TRUE(t.Impl().SemanticEquals(Ctx(), tfplugin::tftypes::Value::String("30s"),
                                      tfplugin::tftypes::Value::String("30000ms"), &fd));
  EXPECT_TRUE(fd.empty());
}

TEST(Duration, TypeAndValidation) {
  utils::customtypes::DurationType dt;
  fw::attr::Type t = dt;
  EXPECT_EQ(t.String(), "customtypes.DurationType");
  EXPECT_EQ(t.TerraformType(), tfplugin::tftypes::Type::String());
  EXPECT_TRUE(dt.Equal(utils::customtypes::DurationType{}));
  EXPECT_FALSE(dt.Equal(fw::attr::StringType()));
  EXPECT_FALSE(fw::attr::StringType() == t);
  EXPECT_TRUE(dt.ValueType(Ctx()).IsNull());
  EXPECT_EQ(dt.ValueFromString(Ctx(), types::StringUnknown()).first.State(), types::ValueState::Unknown);
  auto from = dt.ValueFromTerraform(Ctx(), tfplugin::tftypes::Value::String("2m"));
  ASSERT_TRUE(from.ok());
  EXPECT_EQ(from.value().ValueString(), "2m");
  EXPECT_FALSE(dt.ValueFromTerraform(Ctx(), tfplugin::tftypes::Value::Number(3)).ok());
  EXPECT_EQ(utils::customtypes::NewDurationValue("2m").Type(Ctx()), t);

  // Resources read and write it as a model field.
  struct timeoutsModel {
    utils::customtypes::Duration Timeout;
    TFSDK_MODEL(timeoutsModel, TFSDK_FIELD(Timeout, "timeout"));
  };
  Diagnostics md;
  auto obj = types::ObjectValueMust({{"timeout", t}},
                                    {{"timeout", utils::customtypes::NewDurationValue("90s").ToAttrValue()}});
  auto model = utils::ObjectTypeAs<timeoutsModel>(Ctx(), obj, fw::path::Empty(), md);
  ASSERT_TRUE(md.empty()) << md[0].Detail;
  EXPECT_EQ(model->Timeout.Parse().first, int64_t{90} * 1000000000);
  auto back =
      utils::StructToObjectType<timeoutsModel>(Ctx(), model, {{"timeout", t}}, fw::path::Empty(), md,
                                               [](const timeoutsModel& m, const utils::ObjectMeta&) { return m; });
  EXPECT_TRUE(md.empty());
  EXPECT_EQ(back, obj);

  const Path at = fw::path::Root("timeout");
  struct Case {
    utils::customtypes::Duration v;
    bool fails;
  } cases[] = {{utils::customtypes::NewDurationValue("30s"), false},
               {utils::customtypes::NewDurationNull(), false},
               {utils::customtypes::NewDurationUnknown(), false},
               {utils::customtypes::NewDurationValue("1d"), true},
               {utils::customtypes::NewDurationValue(""), true}};
  for (const auto& c : cases) {
    utils::customtypes::ValidateAttributeResponse resp;
    c.v.ValidateAttribute(Ctx(), {at}, &resp);
    Diagnostics viaType;
    t.Impl().ValidateValue(Ctx(), c.v.ToTerraformValue(), at, &viaType);
    EXPECT_EQ(resp.Diagnostics, viaType);
    if (!c.fails) {
      EXPECT_TRUE(resp.Diagnostics.empty()) << c.v.ToString();
      continue;
    }
    ASSERT_EQ(resp.Diagnostics.size(), 1u);
    const auto& diag = resp.Diagnostics[0];
    EXPECT_EQ(diag.Summary, "Invalid Duration string value");
    EXPECT_EQ(*diag.Path, at);
    EXPECT_TRUE(diag.Detail.ends_with("\n\nGiven value \"" + c.v.ValueString() + "\"\n")) << diag.Detail;
  }
}

// ---- plan modifiers -----------------------------------------------------------------------------

TEST(PlanModifiers, Defaults) {
  struct Case {
    const char* name;
    types::String config, plan;
    types::String want;
  } cases[] = {
      {"left out and unknown: default", types::StringNull(), types::StringUnknown(), types::StringValue("")},
      {"configured: kept", types::StringValue("x"), types::StringValue("x"), types::StringValue("x")},
      {"configuration unknown: stays unknown", types::StringUnknown(), types::StringUnknown(), types::StringUnknown()},
      {"made known earlier: kept", types::StringNull(), types::StringValue("from state"),
       types::StringValue("from state")},
  };
  auto modifier = utils::planmodifiers::StringDefault("");
  for (const auto& c : cases) {
    fw::planmodifier::StringRequest req;
    req.ConfigValue = c.config;
    req.PlanValue = c.plan;
    fw::planmodifier::StringResponse resp;
    resp.PlanValue = c.plan;
    modifier->Modify(Ctx(), req, &resp);
    EXPECT_EQ(resp.PlanValue, c.want) << c.name;
    EXPECT_FALSE(resp.RequiresReplace);
    EXPECT_TRUE(resp.Diagnostics.empty());
  }

  for (bool def : {true, false}) {
    auto bm = utils::planmodifiers::BoolDefault(def);
    fw::planmodifier::BoolRequest req;
    req.ConfigValue = types::BoolNull();
    req.PlanValue = types::BoolUnknown();
    fw::planmodifier::BoolResponse resp;
    resp.PlanValue = req.PlanValue;
    bm->Modify(Ctx(), req, &resp);
    EXPECT_EQ(resp.PlanValue, types::BoolValue(def));
    req.ConfigValue = types::BoolUnknown();
    resp.PlanValue = req.PlanValue;
    bm->Modify(Ctx(), req, &resp);
    EXPECT_TRUE(resp.PlanValue.IsUnknown());
  }

  EXPECT_EQ(utils::planmodifiers::StringDefault("")->Description(Ctx()), "Sets the value to [] if unknown");
  EXPECT_EQ(utils::planmodifiers::StringDefault("")->MarkdownDescription(Ctx()), "Sets the value to [] if unknown");
  EXPECT_EQ(utils::planmodifiers::BoolDefault(true)->Description(Ctx()), "Sets the value to [true] if unknown");
  EXPECT_EQ(utils::planmodifiers::BoolDefault(true)->MarkdownDescription(Ctx()), "Sets the value to [true] if unknown");
}

// ---- answers kept to what the configuration wrote ------------------------------------------------

// A map of {name, size} as Pravine-like servers answer field attributes: members the configuration
// never set are no change, and so are entries where the server adds them; a set member changed or
// dropped is a change, and so is an entry added where only a user adds them.
TEST(KeepConfiguredValue, MapsOfObjects) {
  auto item = [](std::optional<std::string> name, std::optional<int64_t> size) {
    return types::ObjectValueMust(ItemAttrs(),
                                  {{"name", (name ? types::StringValue(*name) : types::StringNull()).ToAttrValue()},
                                   {"size", (size ? types::Int64Value(*size) : types::Int64Null()).ToAttrValue()}})
        .ToAttrValue();
  };
  auto map = [](std::map<std::string, fw::attr::Value> m) {
    return types::MapValueMust(ItemType(), std::move(m)).ToAttrValue();
  };
  const auto kept = map({{"a", item("A", std::nullopt)}, {"b", item("B", 2)}});
  constexpr utils::AnswerRewrite kEntriesFilledIn[] = {utils::FillsIn("")};
  struct Case {
    std::string name;
    bool filled_in;
    fw::attr::Value answered, want;
    bool means;
  } cases[] = {
      {"members and entries only the answer holds", true,
       map({{"a", item("A", 7)}, {"b", item("B", 2)}, {"z", item("Z", 1)}}), kept, true},
      {"members only the answer holds", false, map({{"a", item("A", 7)}, {"b", item("B", 2)}}), kept, true},
      {"an entry someone added", false, map({{"a", item("A", 7)}, {"b", item("B", 2)}, {"z", item("Z", 1)}}),
       map({{"a", item("A", std::nullopt)}, {"b", item("B", 2)}, {"z", item("Z", 1)}}), false},
      {"a set member changed", true, map({{"a", item("A", 7)}, {"b", item("C", 2)}}),
       map({{"a", item("A", std::nullopt)}, {"b", item("C", 2)}}), false},
      {"a set member dropped", true, map({{"a", item("A", std::nullopt)}, {"b", item(std::nullopt, 2)}}),
       map({{"a", item("A", std::nullopt)}, {"b", item(std::nullopt, 2)}}), false},
      {"an entry dropped", true, map({{"a", item("A", 1)}}), map({{"a", item("A", std::nullopt)}}), false},
  };
  for (const auto& c : cases) {
    const utils::AnswerRewrites rules = c.filled_in ? utils::AnswerRewrites(kEntriesFilledIn) : utils::AnswerRewrites();
    EXPECT_TRUE(utils::KeepConfiguredValue(kept, c.answered, rules).Equal(c.want)) << c.name;
    EXPECT_EQ(utils::ValueMeansConfigured(kept, c.answered, rules), c.means) << c.name;
  }
  // Nothing configured to keep to: the whole answer.
  const auto answered = map({{"z", item("Z", 1)}});
  EXPECT_TRUE(utils::KeepConfiguredValue(types::MapNull(ItemType()).ToAttrValue(), answered).Equal(answered));
  EXPECT_FALSE(utils::ValueMeansConfigured(types::MapNull(ItemType()).ToAttrValue(), answered));
}

}  // namespace

// ---- what the raw configuration writes ----------------------------------------------------------

TEST(WrittenInConfig, ZeroValuesCountUnsetOnesDoNot) {
  namespace tft = tfplugin::tftypes;
  auto block_t = tft::Type::Object({{"writes", tft::Type::Number()}, {"retry", tft::Type::Bool()}});
  auto t = tft::Type::Object({{"count", tft::Type::Number()},
                              {"flag", tft::Type::Bool()},
                              {"text", tft::Type::String()},
                              {"unset", tft::Type::String()},
                              {"later", tft::Type::String()},
                              {"tags", tft::Type::Map(tft::Type::String())},
                              {"queue", tft::Type::List(block_t)}});
  auto config = tft::Value::Object(
      t, {{"count", tft::Value::Number(tft::Number(0))},
          {"flag", tft::Value::Bool(false)},
          {"text", tft::Value::String("")},
          {"unset", tft::Value::Null(tft::Type::String())},
          {"later", tft::Value::Unknown(tft::Type::String())},
          {"tags", tft::Value::Map(tft::Type::String(), {{"k", tft::Value::String("")}})},
          {"queue", tft::Value::List(
                        block_t, {tft::Value::Object(block_t, {{"writes", tft::Value::Number(tft::Number(0))},
                                                               {"retry", tft::Value::Null(tft::Type::Bool())}})})}});
  const std::vector<std::pair<std::string, bool>> cases = {
      {"count", true},
      {"flag", true},
      {"text", true},
      {"unset", false},
      {"later", true},
      {"missing", false},
      {"tags.k", true},
      {"tags.other", false},
      {"queue.0.writes", true},
      {"queue.0.retry", false},
      {"queue.1.writes", false},
      {"queue.x", false},
      {"count.0", false},
  };
  for (const auto& [key, want] : cases) EXPECT_EQ(utils::WrittenInConfig(config, key), want) << key;
  EXPECT_FALSE(utils::WrittenInConfig(tft::Value::Null(t), "count"));
}
