/*
 * Checks that attribute paths and diagnostics keep their content between the library's own types
 * and the protobuf messages of protocols 5 and 6. The path tests are written once against Version,
 * which picks the converter for a message type, and run for both protocols. The diagnostics tests
 * call the builders directly, and one templated helper puts both repair functions through the same
 * checks.
 */
#include <gtest/gtest.h>

#include "libs/tfplugin/tfprotov5/convert.h"
#include "libs/tfplugin/tfprotov6/convert.h"

namespace tfplugin {
namespace {

using tftypes::AttributePath;

// The same behaviour is required of both protocol versions.
template <class V>
struct Version;
// The primary template is only declared, so a message type without a specialisation fails to
// compile.
template <>
struct Version<::tfplugin6::AttributePath> {
  static ::tfplugin6::AttributePath To(const AttributePath& p) { return tfprotov6::ToProto(p); }
  static common::Result<AttributePath> From(const ::tfplugin6::AttributePath& p) { return tfprotov6::FromProto(p); }
};
template <>
struct Version<::tfplugin5::AttributePath> {
  static ::tfplugin5::AttributePath To(const AttributePath& p) { return tfprotov5::ToProto(p); }
  static common::Result<AttributePath> From(const ::tfplugin5::AttributePath& p) { return tfprotov5::FromProto(p); }
};

template <class P>
class PathConversion : public ::testing::Test {};
using Protos = ::testing::Types<::tfplugin6::AttributePath, ::tfplugin5::AttributePath>;
TYPED_TEST_SUITE(PathConversion, Protos);

TYPED_TEST(PathConversion, RoundTripsEveryStepKind) {
  using V = Version<TypeParam>;
  // The edges are covered too: an empty path gives no steps, an empty string key must still count
  // as a selector, a negative index keeps its sign, and dots, brackets and quotes inside a key
  // must not split it.
  const std::vector<AttributePath> paths = {
      AttributePath(),
      AttributePath().WithAttributeName("ferrisk"),
      AttributePath().WithAttributeName("ferrisk").WithElementKeyInt(0).WithAttributeName("endpoints"),
      AttributePath().WithAttributeName("tags").WithElementKeyString("").WithElementKeyInt(-1),
      AttributePath().WithAttributeName("m").WithElementKeyString("a.b[\"c\"]"),
  };
  for (const auto& p : paths) {
    auto proto = V::To(p);
    ASSERT_EQ(proto.steps_size(), static_cast<int>(p.Size())) << p.String();
    auto back = V::From(proto);
    ASSERT_TRUE(back.ok()) << back.error().message();
    EXPECT_EQ(back.value(), p) << p.String();
  }
  // A round trip would also pass if To and From made the same mistake, so the message fields are
  // read directly here.
  auto proto = V::To(AttributePath().WithAttributeName("a").WithElementKeyInt(7).WithElementKeyString("k"));
  EXPECT_EQ(proto.steps(0).attribute_name(), "a");
  EXPECT_EQ(proto.steps(1).element_key_int(), 7);
  EXPECT_EQ(proto.steps(2).element_key_string(), "k");
}

TYPED_TEST(PathConversion, SetElementStepsCutThePath) {
  using V = Version<TypeParam>;
  auto p = AttributePath()
               .WithAttributeName("rules")
               .WithElementKeyValue(tftypes::Value::String("x"))
               .WithAttributeName("name");
  // The value step in the middle ends the conversion. Of three steps one is left: "name" goes as
  // well, since keeping it would give rules.name, a different place.
  auto proto = V::To(p);
  ASSERT_EQ(proto.steps_size(), 1);
  EXPECT_EQ(proto.steps(0).attribute_name(), "rules");
}

TYPED_TEST(PathConversion, StepWithoutSelectorIsAnError) {
  using V = Version<TypeParam>;
  TypeParam proto;
  // Step 0 is valid and step 1 has no selector, so the message must carry the zero-based index of
  // the faulty step.
  proto.add_steps()->set_attribute_name("a");
  proto.add_steps();
  auto r = V::From(proto);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().message().find("step 1"), std::string::npos);
}

TEST(Diagnostics, BuildersSetSeverityTextAndPath) {
  google::protobuf::RepeatedPtrField<::tfplugin6::Diagnostic> diags;
  // The warning goes in alone first, so that HasError is tested on a non-empty list without an
  // error.
  tfprotov6::AddWarning(&diags, "w");
  EXPECT_FALSE(tfprotov6::HasError(diags));
  tfprotov6::AddError(&diags, "Bad", "Very bad", AttributePath().WithAttributeName("x"));
  EXPECT_TRUE(tfprotov6::HasError(diags));
  EXPECT_EQ(diags[0].severity(), ::tfplugin6::Diagnostic::WARNING);
  EXPECT_FALSE(diags[0].has_attribute());
  EXPECT_EQ(diags[1].severity(), ::tfplugin6::Diagnostic::ERROR);
  EXPECT_EQ(diags[1].summary(), "Bad");
  EXPECT_EQ(diags[1].detail(), "Very bad");
  EXPECT_EQ(diags[1].attribute().steps(0).attribute_name(), "x");

  auto d5 = tfprotov5::ErrorDiagnostic("s", "d", AttributePath().WithElementKeyInt(2));
  EXPECT_EQ(d5.severity(), ::tfplugin5::Diagnostic::ERROR);
  EXPECT_EQ(d5.attribute().steps(0).element_key_int(), 2);
  EXPECT_EQ(tfprotov5::WarningDiagnostic("s").severity(), ::tfplugin5::Diagnostic::WARNING);
}

// A diagnostic quoting a server's answer (or naming a map key from it) may hold any bytes; once
// repaired it is valid UTF-8, so that the answer serialises and parses again, and valid text (in
// more than one byte per character too) stays as it was.
template <class Diags, class Repair>
void ExpectRepairedTexts(Repair repair) {
  // U+FFFD, the replacement character, in UTF-8.
  const std::string kFix = "\xEF\xBF\xBD";
  Diags diags;
  auto* d = diags.Add();
  d->set_summary("Unable to get \xFF rule");
  // \xC3 opens a two-byte sequence, but \x28 is '(' and cannot continue it: only the \xC3 is
  // replaced and the '(' stays. The second \xC3 is cut off by the end of the text.
  d->set_detail("<p>\xC3\x28</p> caf\xC3");
  auto* steps = d->mutable_attribute();
  steps->add_steps()->set_attribute_name("tags");
  steps->add_steps()->set_element_key_string("k\xFE");
  steps->add_steps()->set_element_key_int(3);
  auto* fine = diags.Add();
  fine->set_summary("caf\xC3\xA9 \xE2\x9C\x93");
  fine->set_detail("");
  repair(&diags);
  EXPECT_EQ(diags[0].summary(), "Unable to get " + kFix + " rule");
  EXPECT_EQ(diags[0].detail(), "<p>" + kFix + "(</p> caf" + kFix);
  EXPECT_EQ(diags[0].attribute().steps(0).attribute_name(), "tags");
  EXPECT_EQ(diags[0].attribute().steps(1).element_key_string(), "k" + kFix);
  EXPECT_EQ(diags[0].attribute().steps(2).element_key_int(), 3);
  EXPECT_EQ(diags[1].summary(), "caf\xC3\xA9 \xE2\x9C\x93");
  // A repair that went through mutable_attribute() unconditionally would create an empty attribute
  // here.
  EXPECT_FALSE(diags[1].has_attribute());
  for (const auto& diag : diags) {
    std::string wire;
    ASSERT_TRUE(diag.SerializeToString(&wire));
    std::decay_t<decltype(diag)> back;
    EXPECT_TRUE(back.ParseFromString(wire));
  }
}

TEST(Diagnostics, TextsAreMadeValidUtf8) {
  ExpectRepairedTexts<google::protobuf::RepeatedPtrField<::tfplugin6::Diagnostic>>(
      [](auto* d) { tfprotov6::RepairDiagnostics(d); });
  ExpectRepairedTexts<google::protobuf::RepeatedPtrField<::tfplugin5::Diagnostic>>(
      [](auto* d) { tfprotov5::RepairDiagnostics(d); });
}

}  // namespace
}  // namespace tfplugin
