// Set order and hash codes, checked against values worked out by hand (CRC-32 of the serialised
// form, decimal codes compared as strings), and the Go-style formatting used by messages.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "libs/sdk/schema/schema.h"

namespace sdk::schema {
namespace {

// The order of a set comes from the decimal text of each element's hash code, not from the values
// or the insertion order. The expected codes are fixed numbers, so a change to the serialised form
// or to the checksum fails here even when the sets still agree with each other.
TEST(SetTest, StringSetsOrderByHashCodeText) {
  Schema s{.Type = TypeSet, .Optional = true, .Elem = Schema{.Type = TypeString}};
  auto hash = s.SetHash();
  // crc32("x;") = 389285925, crc32("y;") = 237975908, crc32("z;") = 620915367
  EXPECT_EQ(hash(Dyn("x")), 389285925);
  EXPECT_EQ(hash(Dyn("y")), 237975908);
  EXPECT_EQ(hash(Dyn("z")), 620915367);

  // The second "x" has the same code as the first, so the two collapse and three elements remain.
  // Listing then follows the codes as text: 237975908 (y), 389285925 (x), 620915367 (z).
  Set xyz(hash, List{"z", "x", "y", "x"});
  EXPECT_EQ(xyz.Len(), 3);
  EXPECT_EQ(Dyn(xyz.List()), Dyn(List{"y", "x", "z"}));

  // crc32("a;") = 2352259389 has ten digits, crc32("abc;") = 374767988 nine: compared as texts.
  Set a(hash, List{"abc", "a"});
  // As numbers 374767988 is the smaller and "abc" would lead. As text the first digits decide, '2'
  // before '3', so "a" comes first.
  EXPECT_EQ(Dyn(a.List()), Dyn(List{"a", "abc"}));

  // The plain string hash has no separator.
  EXPECT_EQ(HashString(Dyn("production;")), 3285191008);
  // Bytes above 0x7f count as themselves on every machine (char is signed on x86-64, unsigned on Arm).
  EXPECT_EQ(HashString(Dyn("caf\xc3\xa9")), 2561491637);
}

// The hash of a nested resource covers what a user can set. A field that is only computed, such as
// uid, is left out of the text, so a value filled in later cannot move an element to another code.
TEST(SetTest, NestedResourcesHashOverUserFields) {
  Resource r{.Schema = {
                 {"name", Schema{.Type = TypeString, .Required = true}},
                 {"value", Schema{.Type = TypeInt, .Optional = true}},
                 {"uid", Schema{.Type = TypeString, .Computed = true}},
             }};
  std::string buf;
  // A uid is passed in on purpose: the expected text holds name and value only, which shows that
  // the field is dropped because of its schema and not because it was missing.
  SerializeResourceForHash(buf, Dyn(Map{{"name", "foo"}, {"value", 1}, {"uid", "ignored"}}), r);
  EXPECT_EQ(buf, "name:foo;value:1;");
  EXPECT_EQ(HashResource(r)(Dyn(Map{{"name", "foo"}, {"value", 1}})), 873218892);

  // Nested lists, sets and maps in the serialised form.
  Resource outer{.Schema = {
                     {"b", Schema{.Type = TypeBool, .Optional = true}},
                     {"l", Schema{.Type = TypeList, .Optional = true, .Elem = Schema{.Type = TypeString}}},
                     {"m", Schema{.Type = TypeMap, .Optional = true}},
                     {"s", Schema{.Type = TypeSet, .Optional = true, .Elem = r}},
                 }};
  // The string is reused, so the text of the first resource is dropped before the larger form is
  // compared.
  buf.clear();
  SerializeResourceForHash(buf,
                           Dyn(Map{{"b", true},
                                   {"l", List{"p", "q"}},
                                   {"m", Map{{"k2", "v2"}, {"k1", "v1"}}},
                                   {"s", Set(HashResource(r), List{Map{{"name", "foo"}, {"value", 1}}})}}),
                           outer);
  // Each kind has its own brackets: (…) for a list, […] for a map, {…} for a set and <…> around a
  // resource inside the set. True becomes 1, and map keys are sorted, so k1 comes before k2
  // although k2 was given first.
  EXPECT_EQ(buf, "b:1;l:(p;q;);m:[k1:v1;k2:v2;];s:{<name:foo;value:1;>;};");

  // Unset members hash as their zero values, and an element with nothing in it as one of zeros.
  auto h = HashResource(outer);
  // The baseline spells out the zero of each member. It is kept in 64 bits because codes can
  // exceed the signed 32-bit range, as 2352259389 does above.
  int64_t zeros = h(Dyn(Map{{"b", false}, {"l", List{}}, {"m", Map{}}, {"s", Set(HashResource(r))}}));
  EXPECT_EQ(h(Dyn(Map{})), zeros);
  EXPECT_EQ(h(Dyn()), zeros);
  // Members that are present but nil must match members that are absent, otherwise equal blocks
  // would land in a set twice.
  EXPECT_EQ(h(Dyn(Map{{"b", Dyn()}, {"l", Dyn()}})), zeros);
  // Guards the equalities above: a hash that ignored its input would pass them all, but not this
  // one.
  EXPECT_NE(h(Dyn(Map{{"b", true}})), zeros);
}

// With {a, b, c} and {b, c, d}, the difference is {a}, the intersection {b, c} and the union has
// four elements. Equality ignores the order in which elements were given.
TEST(SetTest, SetOperationsUseHashCodes) {
  auto hash = HashSchema(Schema{.Type = TypeString});
  Set a(hash, List{"a", "b", "c"}), b(hash, List{"b", "c", "d"});
  EXPECT_EQ(Dyn(a.Difference(b).List()), Dyn(List{"a"}));
  EXPECT_EQ(a.Intersection(b).Len(), 2);
  EXPECT_EQ(a.Union(b).Len(), 4);
  EXPECT_TRUE(a.Equal(Set(hash, List{"c", "b", "a"})));
  EXPECT_TRUE(a.Contains("b"));
  // Remove changes the set in place, so it comes after the checks that need all three elements.
  a.Remove("b");
  EXPECT_FALSE(a.Contains("b"));
}

TEST(DynTest, ZeroValuesAndJson) {
  EXPECT_TRUE(Dyn().IsZero());
  EXPECT_TRUE(Dyn(0).IsZero());
  EXPECT_TRUE(Dyn("").IsZero());
  EXPECT_TRUE(Dyn(false).IsZero());
  EXPECT_TRUE(Dyn(List{}).IsZero());
  EXPECT_FALSE(Dyn(-1).IsZero());
  Dyn j = Dyn::FromJSON(nlohmann::json::parse(R"({"a":[1,2.5,"x",true,null],"b":{}})"));
  // JSON numbers keep their kind: 1 becomes an Int and 2.5 a Float. That lets the round trip below
  // write 1 back without a fraction, and null and the empty object survive it too.
  EXPECT_EQ(j.AsMap().at("a").AsList()[0].kind(), Dyn::Kind::Int);
  EXPECT_EQ(j.AsMap().at("a").AsList()[1].kind(), Dyn::Kind::Float);
  EXPECT_EQ(j.ToJSON().dump(), R"({"a":[1,2.5,"x",true,null],"b":{}})");
}

TEST(GoFormatTest, QuoteAndFloats) {
  EXPECT_EQ(GoFormatFloat(0.1), "0.1");
  EXPECT_EQ(GoFormatFloat(3), "3");
  EXPECT_EQ(GoFormatFloat(123456), "123456");
  EXPECT_EQ(GoFormatFloat(1e6), "1e+06");
  // The second argument moves the point where exponent form takes over: by default 123456 stays
  // plain and 1e6 turns into 1e+06, while 21 keeps 1e6 in plain digits.
  EXPECT_EQ(GoFormatFloat(1e6, 21), "1000000");
  EXPECT_EQ(GoFormatFloat(0.00001), "1e-05");
  EXPECT_EQ(GoFormatFloat(-2.5), "-2.5");
}

}  // namespace
}  // namespace sdk::schema

namespace sdk::schema {
namespace {

// Reads of resource data: empty blocks, flat keys, zero values and weak conversion on Set.
TEST(ResourceDataTest, GetSetAndEmptyBlocks) {
  auto m = std::make_shared<SchemaMap>(SchemaMap{
      {"block", Schema{.Type = TypeList,
                       .Optional = true,
                       .Elem = Resource{.Schema = {{"a", Schema{.Type = TypeString, .Optional = true}},
                                                   {"n", Schema{.Type = TypeInt, .Optional = true}}}}}},
      {"count", Schema{.Type = TypeInt, .Optional = true}},
      {"tags", Schema{.Type = TypeSet, .Optional = true, .Elem = Schema{.Type = TypeString}}},
      {"id", Schema{.Type = TypeString, .Optional = true, .Computed = true}},
  });
  namespace tft = tfplugin::tftypes;
  tft::Type et = tft::Type::Object({{"a", tft::Type::String()}, {"n", tft::Type::Number()}});
  tft::Type t = tft::Type::Object({{"block", tft::Type::List(et)},
                                   {"count", tft::Type::Number()},
                                   {"tags", tft::Type::Set(tft::Type::String())},
                                   {"id", tft::Type::String()}});
  // The first block has no attributes set, the second only "a", and tags and id are left out. The
  // count is an explicit 0, which the checks on GetOk and GetOkExists depend on.
  auto plan = tft::Value::Object(
      t, {{"block", tft::Value::List(
                        et, {tft::Value::Object(et, {}), tft::Value::Object(et, {{"a", tft::Value::String("x")}})})},
          {"count", tft::Value::Number(tft::Number(0))}});
  // The prior state is null, as for a resource being created, so the two planned blocks count as a
  // change below.
  ResourceData d(m, tft::Value::Null(t), plan, plan);

  auto blocks = d.Get("block").AsList();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_TRUE(blocks[0].IsNil());  // an empty block
  EXPECT_EQ(blocks[1].AsMap().at("a").AsString(), "x");
  EXPECT_EQ(blocks[1].AsMap().at("n").AsInt(), 0);
  // Flat keys walk the nested data: "block.#" is the number of blocks and "block.1.a" is attribute
  // a of the second one.
  EXPECT_EQ(d.Get("block.#").AsInt(), 2);
  EXPECT_EQ(d.Get("block.1.a").AsString(), "x");
  EXPECT_EQ(d.Get("block.5.a").kind(), Dyn::Kind::String);  // zero value of the attribute
  EXPECT_FALSE(d.GetOk("count").second);                    // zero counts as unset
  // The plan holds a real 0, so the value exists even though GetOk reports it as unset.
  EXPECT_TRUE(d.GetOkExists("count").second);
  EXPECT_TRUE(d.HasChange("block"));

  // The fraction is cut off, not rounded: 2.9 reads back as 2.
  EXPECT_TRUE(d.Set("count", 2.9).ok());  // JSON numbers into ints
  EXPECT_EQ(d.Get("count").AsInt(), 2);
  EXPECT_TRUE(d.Set("tags", List{"b", "a", "b"}).ok());
  EXPECT_EQ(d.Get("tags").AsSet().Len(), 2);
  // A key that the block's schema lacks does not fail the call, and a nil element stands for an
  // empty block. It still counts, so the state below has two blocks.
  EXPECT_TRUE(d.Set("block", List{Map{{"a", "y"}, {"unknown_key", 1}}, Dyn()}).ok());
  EXPECT_EQ(d.Get("block.0.a").AsString(), "y");
  // Text that is not a number is refused for an int, and so is a name that the top-level schema
  // lacks.
  EXPECT_FALSE(d.Set("count", "many").ok());
  EXPECT_FALSE(d.Set("nope", 1).ok());

  EXPECT_TRUE(d.State().IsNull());  // no identifier, no object
  // The identifier has to be set before State is read; the earlier writes alone still gave a null
  // object.
  d.SetId("i");
  auto state = d.State();
  EXPECT_EQ(*state.GetAttr("id"), tft::Value::String("i"));
  EXPECT_EQ(state.GetAttr("block")->Length(), 2u);
  EXPECT_TRUE(state.IsWhollyKnown());
}

}  // namespace
}  // namespace sdk::schema

namespace sdk::schema {
namespace {

TEST(ResourceDiffTest, SetNewAndSetNewComputed) {
  namespace tft = tfplugin::tftypes;
  auto m = std::make_shared<SchemaMap>(SchemaMap{
      {"config", Schema{.Type = TypeString, .Optional = true, .Computed = true}},
      {"name", Schema{.Type = TypeString, .Required = true}},
      {"status", Schema{.Type = TypeString, .Computed = true}},
      {"id", Schema{.Type = TypeString, .Optional = true, .Computed = true}},
  });
  tft::Type t = tft::Type::Object({{"config", tft::Type::String()},
                                   {"name", tft::Type::String()},
                                   {"status", tft::Type::String()},
                                   {"id", tft::Type::String()}});
  // Prior and planned differ in config only, where the plan drops "b", so it is the one attribute
  // with a change at the start.
  auto prior = tft::Value::Object(t, {{"config", tft::Value::String("{\"a\":1,\"b\":2}")},
                                      {"name", tft::Value::String("n")},
                                      {"status", tft::Value::String("ok")},
                                      {"id", tft::Value::String("i")}});
  auto planned = tft::Value::Object(t, {{"config", tft::Value::String("{\"a\":1}")},
                                        {"name", tft::Value::String("n")},
                                        {"status", tft::Value::String("ok")},
                                        {"id", tft::Value::String("i")}});
  ResourceDiff d(m, prior, planned, planned);
  EXPECT_EQ(d.Id(), "i");
  EXPECT_TRUE(d.HasChange("config"));
  EXPECT_FALSE(d.HasChange("name"));
  // The pair is the old value first, then the new one.
  auto [o, n] = d.GetChange("config");
  EXPECT_EQ(o.AsString(), "{\"a\":1,\"b\":2}");
  EXPECT_EQ(n.AsString(), "{\"a\":1}");
  EXPECT_EQ(d.GetRawState(), prior);

  // Writing the prior text back makes both sides equal again, so the change disappears. The call
  // is accepted because config is computed as well as optional.
  EXPECT_TRUE(d.SetNew("config", "{\"a\":1,\"b\":2}").ok());
  EXPECT_FALSE(d.HasChange("config"));
  EXPECT_FALSE(d.SetNew("name", "x").ok());  // not computed
  // Status goes from "ok" to unknown, and the raw plan shows it at once.
  EXPECT_TRUE(d.SetNewComputed("status").ok());
  EXPECT_FALSE(d.NewValueKnown("status"));
  EXPECT_TRUE(d.GetRawPlan().GetAttr("status")->IsUnknown());
  // A plain read cannot tell unknown from empty, so code that needs the difference has to ask
  // NewValueKnown.
  EXPECT_EQ(d.Get("status").AsString(), "");  // unknown reads as the zero value
}

}  // namespace
}  // namespace sdk::schema
