/*
 * Checks types, numbers, values, both encodings, sets, paths and conversion, mostly through tables
 * whose rows hold an input and the expected result. The small helpers at the top turn text into
 * numbers, values and raw bytes, and Samples generates values that put null and unknown at many
 * depths. Round-trip tests compare the decoded value with the first one and often the bytes as
 * well, so a lossy or unstable encoding shows up. Error tests look at the message too where the
 * place of the fault matters.
 */
#include "libs/tfplugin/tftypes/tftypes.h"

#include <gtest/gtest.h>

#include "libs/tfplugin/tftypes/internal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace tfplugin::tftypes {
namespace {

// Writes two lower-case digits for each byte with single spaces between, which is the layout of
// the expected strings in the tables, so the two can be compared as text. The loop variable is
// unsigned because a negative char would index before the digit table.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Skips each character that is not a digit or one of a to f, so spaces are free, but upper-case
// digits are dropped too. For "a1 78" the first pair gives 10 * 16 + 1 = 161 and the second 7 * 16
// + 8 = 120, the letter x.
std::string Unhex(std::string_view hex) {
  std::string out;
  int nibble = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else
      continue;
    // A negative nibble means that no high half is waiting. Zero could not serve as the mark,
    // since 0 is a valid high half, as in "05".
    if (nibble < 0) {
      nibble = v;
    } else {
      out += static_cast<char>(nibble * 16 + v);
      nibble = -1;
    }
  }
  return out;
}

// Takes the value without looking at the result, so it is meant for texts that parse. Tests of bad
// input call Number::Parse themselves.
Number N(std::string_view text) { return Number::Parse(text).value(); }
Value Str(std::string s) { return Value::String(std::move(s)); }
Value Num(std::string_view text) { return Value::Number(N(text)); }

// ------------------------------------------------------------------------------------------ Types

TEST(Type, JSONRoundTrips) {
  // The names in the second argument come out as a third member of the JSON form, and the
  // inequality at the end of this test shows that they are part of the type's identity.
  const Type obj = Type::Object({{"a", Type::String()}, {"b", Type::List(Type::Number())}}, {"b"});
  // The position of the rows matters: cases[7], used after the loop, is the object given as b, a
  // and printed as a, b. Inserting a row before it would make that check compare with another
  // type.
  const std::vector<std::pair<Type, std::string>> cases = {
      {Type::String(), R"("string")"},
      {Type::Number(), R"("number")"},
      {Type::Bool(), R"("bool")"},
      {Type::Dynamic(), R"("dynamic")"},
      {Type::List(Type::String()), R"(["list","string"])"},
      {Type::Set(Type::Map(Type::Bool())), R"(["set",["map","bool"]])"},
      {Type::Object({}), R"(["object",{}])"},
      {Type::Object({{"b", Type::Bool()}, {"a", Type::Dynamic()}}), R"(["object",{"a":"dynamic","b":"bool"}])"},
      {obj, R"(["object",{"a":"string","b":["list","number"]},["b"]])"},
      {Type::Tuple({Type::String(), obj}),
       R"(["tuple",["string",["object",{"a":"string","b":["list","number"]},["b"]]]])"},
      {Type::Tuple({}), R"(["tuple",[]])"},
  };
  for (const auto& [type, json] : cases) {
    EXPECT_EQ(type.ToJSON(), json);
    auto back = Type::FromJSON(json);
    ASSERT_TRUE(back.ok()) << json << ": " << back.error().message();
    EXPECT_EQ(*back, type) << json;
    // Equal types must have equal hashes, or a hash table keyed by types would miss a type that
    // came back from JSON.
    EXPECT_EQ(back->Hash(), type.Hash()) << json;
  }
  // Whitespace and member order do not matter.
  EXPECT_EQ(Type::FromJSON(R"([ "object", { "b": "bool", "a": "dynamic" } ])").value(), cases[7].first);
  // Two types that differ just in the second list, or in list against set, must not compare equal.
  EXPECT_NE(Type::Object({{"a", Type::String()}}), Type::Object({{"a", Type::String()}}, {"a"}));
  EXPECT_NE(Type::List(Type::String()), Type::Set(Type::String()));
}

TEST(Type, InvalidJSONIsAnError) {
  // The 5000 nested lists are well-formed, with every bracket closed, so the refusal has to come
  // from a limit on depth and not from the syntax.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "[\"list\",";
  deep += "\"string\"";
  for (int i = 0; i < 5000; ++i) deep += "]";
  for (const std::string& json :
       std::vector<std::string>{"", "strin", "\"strin\"", "42", "[]", "[\"list\"]", "[\"list\",\"string\",\"x\"]",
                                "[\"tuple\",\"string\"]", "[\"object\",[]]", "[\"object\",{\"a\":\"string\"},[\"b\"]]",
                                "[\"object\",{\"a\":\"string\",\"a\":\"bool\"}]", "[\"list\",\"string\"", deep}) {
    // The cut at 60 characters matters for the deep case, which is 5000 * 8 + 8 + 5000 = 45008
    // characters long.
    EXPECT_FALSE(Type::FromJSON(json).ok()) << json.substr(0, 60);
  }
}

// ---------------------------------------------------------------------------------------- Numbers

TEST(Number, ParsesAndPrintsCanonically) {
  // Each row pairs an input with its printed form. Leading and trailing zeros, a plus sign and
  // negative zero disappear. An exponent is written out where the result stays manageable, so
  // 1e400 becomes a 1 with 400 zeros, but 1e-2000 keeps its exponent.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0", "0"},
      {"-0", "0"},
      {"007", "7"},
      {"1.50", "1.5"},
      {".5", "0.5"},
      {"5.", "5"},
      {"+12", "12"},
      {"1E-3", "0.001"},
      {"1.25e2", "125"},
      {"0.1", "0.1"},
      {"18446744073709551616", "18446744073709551616"},
      {"-9223372036854775809", "-9223372036854775809"},
      {"123456789012345678901234567890.000000000000000000001", "123456789012345678901234567890.000000000000000000001"},
      {"1e400", "1" + std::string(400, '0')},
      {"-2.5e-5", "-0.000025"},
      {"1e-2000", "1e-2000"},
      {"-Inf", "-Inf"},
  };
  for (const auto& [in, out] : cases) {
    auto n = Number::Parse(in);
    ASSERT_TRUE(n.ok()) << in;
    EXPECT_EQ(n->ToString(), out) << in;
    // Reading the printed form back must give the same number, which shows that printing loses no
    // digits.
    EXPECT_EQ(Number::Parse(out).value(), *n) << in;
  }
  // A number needs at least one digit, an exponent needs digits of its own, and no space is
  // skipped at either end. NaN is refused although -Inf is accepted above.
  for (const char* bad : {"", "-", ".", "e5", "1e", "1.2.3", "0x10", "1 ", " 1", "NaN", "1e99999999999"}) {
    EXPECT_FALSE(Number::Parse(bad).ok()) << bad;
  }
}

TEST(Number, AcceptsOnlyExponentsItCanPrintBack) {
  // Trailing zeros and fraction digits move the exponent; the limit holds for the printed form.
  const std::vector<std::pair<std::string, std::string>> accepted = {
      {"9e1000000000", "9e+1000000000"},        {"90e999999999", "9e+1000000000"},
      {"1e-1000000000", "1e-1000000000"},       {"12e-1000000000", "1.2e-999999999"},
      {"-1.5e+1000000000", "-1.5e+1000000000"},
  };
  // The limit applies after the number is brought to one leading digit. 90e999999999 becomes
  // 9e+1000000000, which is just on the limit, and 12e-1000000000 becomes 1.2e-999999999, which is
  // inside it.
  for (const auto& [in, out] : accepted) {
    auto n = Number::Parse(in);
    ASSERT_TRUE(n.ok()) << in << ": " << n.error().message();
    EXPECT_EQ(n->ToString(), out) << in;
    auto again = Number::Parse(out);
    ASSERT_TRUE(again.ok()) << out;
    EXPECT_EQ(*again, *n) << in;
  }
  // Each of these ends up past the limit once rewritten: 90e1000000000 would be 9e+1000000001,
  // 123e999999999 would be 1.23e+1000000001, and 0.00001e-999999999 would be 1e-1000000004.
  // Accepting them would yield numbers whose printed form could not be parsed again.
  for (const char* bad : {"90e1000000000", "123e999999999", "0.1e-1000000000", "0.00001e-999999999"}) {
    auto n = Number::Parse(bad);
    ASSERT_FALSE(n.ok()) << bad << " printed as " << n->ToString();
    EXPECT_NE(n.error().message().find("exponent out of range"), std::string::npos) << n.error().message();
  }
}

// Edge values through both of Terraform's encodings: msgpack keeps an int64 as an integer, an exact
// double as a float64 and anything else as decimal text; JSON always writes the decimal text.
TEST(Number, EdgeValuesRoundTripExactly) {
  // Written out in full, this number is exactly a double and travels as a float64. The short
  // 5e-324 in the table is a slightly different number, so it has to travel as text.
  const std::string min_subnormal =
      "0." + std::string(323, '0') +
      "4940656458412465441765687928682213723650598026143247644255856825006755072702087518652998363616359923797965646"
      "9544571773092665671035593979639877479601078187812630071319031140452784581716784898210368871863605699873072305"
      "0006387409153564984387312473397273169615140031715385398074126238565591171026658556686768187039560310624931945"
      "2715914924553293054565444011274801297099995419319894090804165633245247571478690147267801593552386115501348035"
      "2649347201937902681071074917033322268447533357208324319360923828934583680601060115061698097530783422773183292"
      "4790498252473077637592724787465608477820373446969953364701797267771758512566055119913150489110145103786273816"
      "7250955837389733598993664809941164205702637090279242767544565229087538682506419718265533447265625";
  // An integer just above 1e308 that a float64 holds exactly. The plain 1e308 row is expected as
  // text, because no double has that value.
  const std::string near_1e308 =
      "100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061249"
      "669721172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001178426"
      "897626212945177628091195786707458122783970171784415105291802893207873272974885715430223118336";
  struct Case {
    std::string text;       // as given
    std::string canonical;  // ToString and the JSON form
    std::string msgpack;    // hex; "" where the text form is expected
  };
  // The integers sit on the borders between the encodings. 9007199254740993 is 2^53 + 1, which no
  // double holds, but it fits an int64. 9223372036854775808 is 2^63, too large for an int64 but an
  // exact double. 18446744073709551615 is 2^64 - 1, which is neither, so it goes out as text even
  // though a uint64 could hold it.
  const std::vector<Case> cases = {
      {"0", "0", "00"},
      {"-0", "0", "00"},
      {"9007199254740991", "9007199254740991", "cf 00 1f ff ff ff ff ff ff"},
      {"9007199254740993", "9007199254740993", "cf 00 20 00 00 00 00 00 01"},
      {"9223372036854775807", "9223372036854775807", "cf 7f ff ff ff ff ff ff ff"},
      {"-9223372036854775808", "-9223372036854775808", "d3 80 00 00 00 00 00 00 00"},
      {"9223372036854775808", "9223372036854775808", "cb 43 e0 00 00 00 00 00 00"},
      {"12345493578040999936", "12345493578040999936", "cb 43 e5 6a 80 20 00 00 00"},
      {"18446744073709551615", "18446744073709551615", ""},
      {"1234565167890123.25", "1234565167890123.25", "cb 43 11 8b 52 69 22 fb 2d"},
      {"-1234565167890123.25", "-1234565167890123.25", "cb c3 11 8b 52 69 22 fb 2d"},
      {"1e308", "1" + std::string(308, '0'), ""},
      {near_1e308, near_1e308, "cb 7f e1 cc f3 85 eb c8 a0"},
      {"5e-324", "0." + std::string(323, '0') + "5", ""},
      {min_subnormal, min_subnormal, "cb 00 00 00 00 00 00 00 01"},
      {"0.1000000000000000055511151231257827021181583404541015625",
       "0.1000000000000000055511151231257827021181583404541015625", "cb 3f b9 99 99 99 99 99 9a"},
      {"0.10000000000000001", "0.10000000000000001", ""},
      {"0.12345678901234567891", "0.12345678901234567891", ""},
      {"-123456789.123456789012", "-123456789.123456789012", ""},
  };
  for (const auto& c : cases) {
    const Value v = Num(c.text);
    EXPECT_EQ(v.AsNumber().ToString(), c.canonical) << c.text;
    const std::string wire = EncodeMsgpack(v);
    if (c.msgpack.empty()) {
      // A msgpack string holding the canonical text.
      auto as_text = DecodeMsgpack(wire, Type::String());
      ASSERT_TRUE(as_text.ok()) << c.text << ": not written as text: " << Hex(wire);
      EXPECT_EQ(as_text->AsString(), c.canonical) << c.text;
    } else {
      EXPECT_EQ(Hex(wire), c.msgpack) << c.text;
    }
    // Whichever form was chosen, the decoded number must print every digit of the original, so a
    // detour through a rounded double would fail here.
    auto back = DecodeMsgpack(wire, Type::Number());
    ASSERT_TRUE(back.ok()) << c.text << ": " << back.error().message();
    EXPECT_EQ(back->AsNumber().ToString(), c.canonical) << c.text;

    auto json = EncodeJSON(v);
    ASSERT_TRUE(json.ok()) << c.text;
    EXPECT_EQ(*json, c.canonical) << c.text;
    auto from_json = DecodeJSON(*json, Type::Number());
    ASSERT_TRUE(from_json.ok()) << c.text << ": " << from_json.error().message();
    EXPECT_EQ(from_json->AsNumber().ToString(), c.canonical) << c.text;
  }
  // A float64 on the wire stands for its exact binary value, whichever way it was written.
  const std::vector<std::pair<std::string, std::string>> floats = {
      {"cb 43 11 8b 52 69 22 fb 2d", "1234565167890123.25"},
      {"cb 43 e5 6a 80 20 00 00 00", "12345493578040999936"},
      {"cb 80 00 00 00 00 00 00 00", "0"},
      {"cb 43 40 00 00 00 00 00 01", "9007199254740994"},
      {"ca 3d cc cc cd", "0.100000001490116119384765625"},
      {"cf ab 54 00 ff ff ff fe d0", "12345493578040999632"},
  };
  // These are read but not always written in the same form. The float32 for 0.1 gives the long
  // decimal of its binary value, negative zero becomes plain 0, and a uint64 above the int64 range
  // is taken as an integer.
  for (const auto& [hex, want] : floats) {
    auto v = DecodeMsgpack(Unhex(hex), Type::Number());
    ASSERT_TRUE(v.ok()) << hex;
    EXPECT_EQ(v->AsNumber().ToString(), want) << hex;
  }
}

TEST(Number, ConversionsAreExact) {
  // is_int64 asks whether the value is an integer in the int64 range, and exact_double whether
  // some double equals it. The two are independent, and the table has all four combinations.
  struct Case {
    std::string text;
    bool is_int64;
    bool exact_double;
  };
  // A double has 53 significant bits. 2^63 - 1 needs 63 of them and is not exact, while -2^63 is a
  // power of two and is. 1e22 is exact because 5^22 is below 2^53; 5^23 is above it, so 1e23 is
  // not.
  const std::vector<Case> cases = {
      {"0", true, true},
      {"9223372036854775807", true, false},
      {"-9223372036854775808", true, true},
      {"9223372036854775808", false, true},
      {"-9223372036854775809", false, false},
      {"18446744073709551616", false, true},
      {"9007199254740992", true, true},
      {"9007199254740993", true, false},
      {"0.5", false, true},
      {"0.1", false, false},
      {"0.2", false, false},
      {"-1.125", false, true},
      {"1e22", false, true},
      {"1e23", false, false},
      {"1e400", false, false},
      {"5e-324", false, false},
  };
  for (const auto& c : cases) {
    const Number n = N(c.text);
    EXPECT_EQ(n.IsInt64(), c.is_int64) << c.text;
    EXPECT_EQ(n.IsExactDouble(), c.exact_double) << c.text;
    // Only exact numbers can be expected to survive the trip through a double unchanged.
    if (c.exact_double) {
      EXPECT_EQ(Number::FromDouble(n.ToDouble()).value(), n) << c.text;
    }
  }
  // The ends of both integer ranges: the lowest int64 and the highest uint64 convert, and one more
  // than the highest uint64 is refused.
  EXPECT_EQ(N("-9223372036854775808").ToInt64(), INT64_MIN);
  EXPECT_EQ(N("18446744073709551615").ToUint64(), UINT64_MAX);
  EXPECT_FALSE(N("18446744073709551616").IsUint64());
  EXPECT_EQ(Number::FromUint64(UINT64_MAX).ToString(), "18446744073709551615");
  EXPECT_EQ(Number(int64_t{-42}).ToString(), "-42");
  EXPECT_EQ(Number(-7).ToString(), "-7");
  EXPECT_EQ(Number(std::size_t{18446744073709551615u}).ToString(), "18446744073709551615");
  EXPECT_EQ(Number(-5LL).ToString(), "-5");
  // FromDouble(0.1) gives the decimal 0.1, not the long binary expansion that decoding the same
  // float64 from msgpack gives. Code that needs the bits preserved must not mix the two ways.
  EXPECT_EQ(Number::FromDouble(0.1).value().ToString(), "0.1");
  EXPECT_EQ(Number::FromDouble(1e300).value().ToString(), "1" + std::string(300, '0'));
  EXPECT_FALSE(Number::FromDouble(std::nan("")).ok());
  EXPECT_DOUBLE_EQ(N("0.1").ToDouble(), 0.1);
  EXPECT_EQ(N("1e400").ToDouble(), HUGE_VAL);
  // The smallest double, written out in full, is exact; its shortest form is not.
  const Number tiny =
      N("0."
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000004940656"
        "45841246544176568792868221372365059802614324764425585682500675507270208751865299836361635992379796564695445717"
        "73092665671035593979639877479601078187812630071319031140452784581716784898210368871863605699873072305000638740"
        "91535649843873124733972731696151400317153853980741262385655911710266585566867681870395603106249319452715914924"
        "55329305456544401127480129709999541931989409080416563324524757147869014726780159355238611550134803526493472019"
        "37902681071074917033322268447533357208324319360923828934583680601060115061698097530783422773183292479049825247"
        "30776375927247874656084778203734469699533647017972677717585125660551199131504891101451037862738167250955837389"
        "733598993664809941164205702637090279242767544565229087538682506419718265533447265625");
  EXPECT_TRUE(tiny.IsExactDouble());
  EXPECT_EQ(tiny.ToDouble(), 5e-324);
  // FromDouble takes the short decimal 5e-324 here, which differs from the full expansion above
  // and therefore is not an exact double.
  EXPECT_FALSE(Number::FromDouble(5e-324).value().IsExactDouble());
}

TEST(Number, ComparesByValue) {
  // The order itself is the expectation. Comparing through doubles would fail on it: 1e-400 would
  // become equal to 0, 0.10000000000000001 would become equal to 0.1, and 1e400 would become equal
  // to infinity.
  const std::vector<std::string> ascending = {
      "-Inf", "-1e400", "-18446744073709551616", "-1",    "-0.5", "0", "1e-400", "0.1", "0.10000000000000001", "1",
      "1.5",  "10",     "18446744073709551616",  "1e400", "+Inf"};
  // Tests all 15 * 15 = 225 ordered pairs, so each comparison is also made the other way round and
  // each number is compared with itself.
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      EXPECT_EQ(Compare(N(ascending[i]), N(ascending[j])), i < j ? -1 : (i > j ? 1 : 0))
          << ascending[i] << " vs " << ascending[j];
    }
  }
  // The way a number was written is not part of its value, and equal numbers must hash alike.
  EXPECT_EQ(N("1.0"), N("1"));
  EXPECT_EQ(N("1.0").Hash(), N("1").Hash());
  EXPECT_EQ(N("100"), N("1e2"));
}

// ---------------------------------------------------------------------------------- Round trips

// Values of `t`: null, unknown and known ones whose children run through their own samples, so that
// null and unknown appear at every depth.
std::vector<Value> Samples(const Type& t, int depth = 0) {
  // Null stays at index 0 and unknown at index 1, ahead of the known values. The container case
  // relies on this when it starts at index 2 to leave both out.
  std::vector<Value> out = {Value::Null(t), Value::Unknown(t)};
  // The remainder makes every index valid, whatever the number of samples. The samples are
  // computed again on each call, so the work multiplies with each level of nesting.
  auto child = [&](const Type& ct, std::size_t i) {
    auto s = Samples(ct, depth + 1);
    return s[i % s.size()];
  };
  switch (t.kind()) {
    case Type::Kind::String:
      out.push_back(Str(""));
      out.push_back(Str("h\xc3\xa9llo \"q\"\n"));
      out.push_back(Str(std::string(300, 'x')));
      break;
    case Type::Kind::Number:
      // The numbers need different encodings: small and wide integers, values just outside the
      // int64 range, a fraction that is an exact double (0.5), one that is not (0.1), and 1e400,
      // which is beyond doubles.
      for (const char* n : {"0", "-1", "127", "-33", "300", "70000", "-9223372036854775808", "18446744073709551616",
                            "-9223372036854775809", "0.1", "0.5", "1e400", "-2.5e-5"}) {
        out.push_back(Num(n));
      }
      break;
    case Type::Kind::Bool:
      out.push_back(Value::Bool(true));
      out.push_back(Value::Bool(false));
      break;
    case Type::Kind::Dynamic:
      // These values have types of their own, so encoding them in a dynamic place has to carry the
      // type along. That includes a null string and an unknown number, which must not come back as
      // untyped ones.
      out.push_back(Str("dyn"));
      out.push_back(Value::Null(Type::String()));
      out.push_back(Value::Unknown(Type::Number()));
      out.push_back(Value::List(Type::Number(), {Num("1"), Value::Unknown(Type::Number())}));
      out.push_back(Value::Object(Type::Object({{"x", Type::Dynamic()}}), {{"x", Value::Bool(true)}}));
      break;
    case Type::Kind::List:
    case Type::Kind::Set:
    case Type::Kind::Map: {
      // Deeper containers contribute just their null and unknown samples, which keeps the number
      // of values finite in practice.
      if (depth > 3) break;
      const auto n = Samples(t.ElementType(), depth + 1).size();
      // All samples as elements, and only the known ones (index 2 on), so JSON sees deep values too.
      for (std::size_t from : {0, 2}) {
        std::vector<Value> elems;
        for (std::size_t i = from; i < n; ++i) elems.push_back(child(t.ElementType(), i));
        if (t.IsList()) {
          out.push_back(Value::List(t.ElementType(), elems));
        } else if (t.IsSet()) {
          out.push_back(Value::Set(t.ElementType(), elems));
        } else {
          std::map<std::string, Value> m;
          // Keys are numbered by position, so no two elements collide and the map has as many
          // entries as elems.
          for (std::size_t i = 0; i < elems.size(); ++i) m.emplace("k" + std::to_string(i), elems[i]);
          out.push_back(Value::Map(t.ElementType(), m));
        }
      }
      // An empty container is different from a null one, and both must survive encoding. Being
      // added last, it is also what back() returns for these kinds.
      if (t.IsList()) out.push_back(Value::List(t.ElementType(), {}));
      if (t.IsSet()) out.push_back(Value::Set(t.ElementType(), {}));
      if (t.IsMap()) out.push_back(Value::Map(t.ElementType(), {}));
      break;
    }
    case Type::Kind::Object:
      // The name's length shifts the choice. With one-letter names the four rounds take samples 1
      // to 4, wrapped to the number available: round 0 makes every attribute unknown, while in
      // round 3 a bool, which has four samples, wraps to index 0 and is null.
      for (std::size_t i = 0; i < 4; ++i) {
        std::map<std::string, Value> attrs;
        for (const auto& [name, at] : t.AttributeTypes()) {
          attrs.emplace(name, child(at, i + name.size()));
        }
        out.push_back(Value::Object(t, attrs));
      }
      {
        // One more object from each attribute's last sample. That sample is a known value while
        // the depth limit is not reached, so the JSON half of the test also gets an object with no
        // unknown in it.
        std::map<std::string, Value> attrs;
        for (const auto& [name, at] : t.AttributeTypes()) attrs.emplace(name, Samples(at, depth + 1).back());
        out.push_back(Value::Object(t, attrs));
      }
      break;
    case Type::Kind::Tuple:
      // Adding the position gives neighbours different samples: round 0 takes null for the first
      // element, unknown for the second and the first known value for the third.
      for (std::size_t i = 0; i < 3; ++i) {
        std::vector<Value> elems;
        for (std::size_t k = 0; k < t.TupleElementTypes().size(); ++k) {
          elems.push_back(child(t.TupleElementTypes()[k], i + k));
        }
        out.push_back(Value::Tuple(t, elems));
      }
      {
        std::vector<Value> elems;
        for (const auto& et : t.TupleElementTypes()) elems.push_back(Samples(et, depth + 1).back());
        out.push_back(Value::Tuple(t, elems));
      }
      break;
  }
  return out;
}

// Runs each sample of each type through msgpack and, when it is wholly known, through JSON. The
// types combine collections, objects, tuples and dynamic places, so the codecs are tested on their
// nesting and not just one by one.
TEST(Codec, RoundTripsEveryTypeWithNullAndUnknownAtEveryDepth) {
  const Type inner = Type::Object({{"x", Type::Set(Type::String())}, {"y", Type::Map(Type::Dynamic())}});
  const std::vector<Type> types = {
      Type::String(),
      Type::Number(),
      Type::Bool(),
      Type::Dynamic(),
      Type::List(Type::String()),
      Type::Set(Type::Number()),
      Type::Map(Type::Bool()),
      Type::Object({}),
      Type::Object({{"a", Type::String()}, {"b", Type::List(Type::Number())}, {"c", Type::Dynamic()}}),
      Type::Tuple({Type::String(), Type::Number(), Type::Dynamic()}),
      Type::List(inner),
      Type::Set(inner),
      Type::Map(Type::List(Type::Tuple({Type::Bool(), Type::Set(Type::Dynamic())}))),
      Type::List(Type::Dynamic()),
  };
  for (const auto& type : types) {
    for (const auto& v : Samples(type)) {
      // The wanted type is passed to both encoder and decoder. A dynamic place needs it, because
      // the value's own type would not tell the encoder to write the type next to the value.
      const std::string mp = EncodeMsgpack(v, type);
      auto back = DecodeMsgpack(mp, type);
      ASSERT_TRUE(back.ok()) << type << " " << v << ": " << back.error().message();
      EXPECT_EQ(*back, v) << type << "\n" << Hex(mp);
      // Encoding the decoded value again must give the same bytes, so the output depends on the
      // value alone and not on how it was built.
      EXPECT_EQ(EncodeMsgpack(*back, type), mp);
      auto json = EncodeJSON(v, type);
      // JSON has no form for an unknown value. The encoder must fail when one sits at any depth,
      // and the rest of the loop applies to wholly known values.
      if (!v.IsWhollyKnown()) {
        EXPECT_FALSE(json.ok()) << v;
        continue;
      }
      ASSERT_TRUE(json.ok()) << v << ": " << json.error().message();
      auto jback = DecodeJSON(*json, type);
      ASSERT_TRUE(jback.ok()) << *json << ": " << jback.error().message();
      EXPECT_EQ(*jback, v) << *json;
      // With the msgpack argument empty, DecodeDynamicValue must take the JSON form and give the
      // same value.
      auto dv = DecodeDynamicValue("", *json, type);
      ASSERT_TRUE(dv.ok());
      EXPECT_EQ(*dv, v);
    }
  }
}

// ---------------------------------------------------------------------------- Terraform's bytes

TEST(Msgpack, DecodesTerraformBytes) {
  const Type idname = Type::Object({{"id", Type::String()}, {"name", Type::String()}});
  struct Case {
    const char* name;
    Type type;
    std::string hex;
    Value want;
    bool canonical;  // we encode exactly these bytes
  };
  // A false last field means that the row tests reading only, as for keys out of order, a missing
  // attribute or 5 sent as a full int64. Rows with true pin the bytes down in both directions.
  const std::vector<Case> cases = {
      {"object with unknown", idname, "82 a2 69 64 d4 00 00 a4 6e 61 6d 65 a1 78",
       Value::Object(idname, {{"id", Value::Unknown(Type::String())}, {"name", Str("x")}}), true},
      {"keys in any order", idname, "82 a4 6e 61 6d 65 a1 78 a2 69 64 c0", Value::Object(idname, {{"name", Str("x")}}),
       false},
      {"missing attribute is null", idname, "81 a4 6e 61 6d 65 a1 78", Value::Object(idname, {{"name", Str("x")}}),
       false},
      {"null", idname, "c0", Value::Null(idname), true},
      {"unknown", idname, "d4 00 00", Value::Unknown(idname), true},
      {"refined unknown", Type::String(), "c7 03 0c 81 01 c2", Value::Unknown(Type::String()), false},
      {"any extension is unknown", Type::Bool(), "d5 05 00 00", Value::Unknown(Type::Bool()), false},
      {"refined unknown, fixext", Type::List(Type::String()), "d4 0c 80", Value::Unknown(Type::List(Type::String())),
       false},
      {"refined unknown, unknown keys", Type::Number(), "c7 07 0c 82 01 c2 63 92 01 02", Value::Unknown(Type::Number()),
       false},
      {"fixint", Type::Number(), "2a", Num("42"), true},
      {"negative fixint", Type::Number(), "ff", Num("-1"), true},
      {"uint16", Type::Number(), "cd 01 2c", Num("300"), true},
      {"int8", Type::Number(), "d0 df", Num("-33"), true},
      {"full int64", Type::Number(), "d3 00 00 00 00 00 00 00 05", Num("5"), false},
      {"uint64", Type::Number(), "cf ff ff ff ff ff ff ff ff", Num("18446744073709551615"), false},
      {"int64 min", Type::Number(), "d3 80 00 00 00 00 00 00 00", Num("-9223372036854775808"), true},
      {"float64", Type::Number(), "cb 3f e0 00 00 00 00 00 00", Num("0.5"), true},
      {"float32", Type::Number(), "ca 3f c0 00 00", Num("1.5"), false},
      {"float64 of 0.1 is its exact value", Type::Number(), "cb 3f b9 99 99 99 99 99 9a",
       Num("0.1000000000000000055511151231257827021181583404541015625"), true},
      {"decimal string", Type::Number(), "a3 30 2e 31", Num("0.1"), true},
      {"big integer string", Type::Number(), "b4 31 38 34 34 36 37 34 34 30 37 33 37 30 39 35 35 31 36 31 37",
       Num("18446744073709551617"), true},
      {"2^64 is an exact double", Type::Number(), "cb 43 f0 00 00 00 00 00 00", Num("18446744073709551616"), true},
      {"str8", Type::String(), "d9 03 61 62 63", Str("abc"), false},
      {"bin8 as string", Type::String(), "c4 02 68 69", Str("hi"), false},
      {"list with null", Type::List(Type::String()), "92 a1 61 c0",
       Value::List(Type::String(), {Str("a"), Value::Null(Type::String())}), true},
      {"set in any order, duplicates", Type::Set(Type::String()), "93 a1 62 a1 61 a1 62",
       Value::Set(Type::String(), {Str("a"), Str("b")}), false},
      {"map", Type::Map(Type::Bool()), "82 a1 61 c3 a1 62 c2",
       Value::Map(Type::Bool(), {{"a", Value::Bool(true)}, {"b", Value::Bool(false)}}), true},
      {"tuple", Type::Tuple({Type::String(), Type::Bool()}), "92 a1 61 c3",
       Value::Tuple(Type::Tuple({Type::String(), Type::Bool()}), {Str("a"), Value::Bool(true)}), true},
      {"dynamic string", Type::Dynamic(), "92 c4 08 22 73 74 72 69 6e 67 22 a1 78", Str("x"), true},
      {"dynamic, type as str", Type::Dynamic(), "92 a8 22 73 74 72 69 6e 67 22 a1 78", Str("x"), false},
      {"dynamic list", Type::Dynamic(), "92 c4 11 5b 22 6c 69 73 74 22 2c 22 6e 75 6d 62 65 72 22 5d 91 01",
       Value::List(Type::Number(), {Num("1")}), true},
      {"dynamic typed null", Type::Dynamic(), "92 c4 08 22 73 74 72 69 6e 67 22 c0", Value::Null(Type::String()), true},
      {"dynamic null", Type::Dynamic(), "c0", Value(), true},
      {"dynamic unknown", Type::Dynamic(), "d4 00 00", Value::Unknown(Type::Dynamic()), true},
  };
  for (const auto& c : cases) {
    auto v = DecodeMsgpack(Unhex(c.hex), c.type);
    ASSERT_TRUE(v.ok()) << c.name << ": " << v.error().message();
    EXPECT_EQ(*v, c.want) << c.name << ": got " << *v;
    if (c.canonical) {
      // Encodes for the case's type, not for the value's own. For a string in a dynamic place,
      // this is what produces the two-element array of type and value.
      EXPECT_EQ(Hex(EncodeMsgpack(c.want, c.type)), c.hex) << c.name;
    }
  }
}

TEST(Msgpack, MalformedInputIsAnError) {
  const Type obj = Type::Object({{"a", Type::String()}});
  // Type and data both nest 300 levels and match each other, so the depth is the reason for the
  // refusal.
  Type deep = Type::String();
  for (int i = 0; i < 300; ++i) deep = Type::List(deep);
  std::string bomb(300, '\x91');
  bomb += '\xc0';
  // Each round announces another dynamic value inside the dynamic one, so the data alone sets the
  // depth while the requested type stays flat. The 09 is the length of the quoted type name that
  // follows it.
  std::string dyn_bomb;
  for (int i = 0; i < 10000; ++i) dyn_bomb += Unhex("92 c4 09") + "\"dynamic\"";
  // The huge rows claim up to 4294967295 entries or bytes in front of almost no data. The decoder
  // has to fail on the missing data and not reserve memory for what the header claims.
  const std::vector<std::tuple<const char*, Type, std::string>> cases = {
      {"empty", Type::String(), ""},
      {"truncated string", Type::String(), Unhex("a5 61 62")},
      {"truncated int", Type::Number(), Unhex("cd 01")},
      {"huge array", Type::List(Type::String()), Unhex("dd ff ff ff ff c0")},
      {"huge map", Type::Map(Type::String()), Unhex("df ff ff ff ff")},
      {"huge str32", Type::String(), Unhex("db ff ff ff ff 61")},
      {"huge bin", Type::Dynamic(), Unhex("92 c6 ff ff ff ff")},
      {"reserved byte", Type::String(), Unhex("c1")},
      {"trailing bytes", Type::String(), Unhex("a1 61 a1 62")},
      {"wrong kind", Type::Bool(), Unhex("a1 61")},
      {"bool for number", Type::Number(), Unhex("c3")},
      {"array for object", obj, Unhex("91 a1 61")},
      {"non-string key", obj, Unhex("81 01 a1 61")},
      {"unsupported attribute", obj, Unhex("81 a1 62 a1 61")},
      {"duplicate attribute", obj, Unhex("82 a1 61 a1 78 a1 61 a1 79")},
      {"refinements not a map", Type::String(), Unhex("c7 01 0c 01")},
      {"truncated refinements", Type::String(), Unhex("c7 02 0c 82 01")},
      {"bad decimal", Type::Number(), Unhex("a3 61 62 63")},
      {"NaN", Type::Number(), Unhex("cb 7f f8 00 00 00 00 00 00")},
      {"tuple length", Type::Tuple({Type::String()}), Unhex("92 a1 61 a1 62")},
      {"dynamic not an array", Type::Dynamic(), Unhex("a1 78")},
      {"dynamic bad type", Type::Dynamic(), Unhex("92 c4 05 22 73 74 72 22 a1 78")},
      {"dynamic value mismatch", Type::Dynamic(), Unhex("92 c4 06 22 62 6f 6f 6c 22 a1 78")},
      {"nesting bomb", deep, bomb},
      {"dynamic nesting bomb", Type::Dynamic(), dyn_bomb},
  };
  for (const auto& [name, type, data] : cases) {
    auto v = DecodeMsgpack(data, type);
    // The streamed text is evaluated only when the expectation fails, which means v holds a value,
    // so calling value() there is sound.
    EXPECT_FALSE(v.ok()) << name << " decoded as " << v.value();
    if (!v.ok()) {
      EXPECT_FALSE(v.error().message().empty());
    }
  }
  // Exactly one byte is wrong here, a bool where attribute a wants a string, and the message has
  // to name the attribute.
  auto err = DecodeMsgpack(Unhex("81 a1 61 c3"), obj);
  ASSERT_FALSE(err.ok());
  EXPECT_NE(err.error().message().find("a: a string is required"), std::string::npos) << err.error().message();

  // Messages name the place of the fault, also deep down and after keys out of order.
  const Type nested = Type::Object({{"a", Type::String()},
                                    {"b", Type::String()},
                                    {"l", Type::List(Type::Object({{"m", Type::Map(Type::String())}}))}});
  // The first row goes through list element 1, attribute m and key k. In the other two, b comes
  // before a or z, so the decoder has to notice the duplicate or unsupported key without relying
  // on name order.
  const std::vector<std::tuple<const char*, std::string, std::string>> placed = {
      {"map element in a list element", "81 a1 6c 92 81 a1 6d 80 81 a1 6d 81 a1 6b c3",
       "l[1].m[\"k\"]: a string is required"},
      {"duplicate after keys out of order", "83 a1 62 a1 78 a1 61 a1 78 a1 62 a1 79", "duplicate key \"b\""},
      {"unsupported after keys out of order", "82 a1 62 a1 78 a1 7a a1 79", "unsupported attribute \"z\""},
  };
  for (const auto& [name, hex, want] : placed) {
    auto v = DecodeMsgpack(Unhex(hex), nested);
    ASSERT_FALSE(v.ok()) << name;
    EXPECT_NE(v.error().message().find(want), std::string::npos) << name << ": " << v.error().message();
  }
  // With both forms empty there is nothing to decode, which is an error at this level.
  // DecodeProtoDynamicValue turns an absent value into null before it calls this function.
  EXPECT_FALSE(DecodeDynamicValue("", "", obj).ok());
}

// ------------------------------------------------------------------------------------------ JSON

TEST(JSON, DecodesStateAsTerraformWritesIt) {
  const Type t = Type::Object({{"id", Type::String()},
                               {"n", Type::Number()},
                               {"d", Type::Number()},
                               {"tags", Type::Map(Type::String())},
                               {"extra", Type::Dynamic()}});
  const std::string state =
      R"({"id":"x","n":18446744073709551616,"d":0.1,"tags":{"b":"2","a":"1"},"extra":{"value":["a",1],"type":["tuple",["string","number"]]}})";
  auto v = DecodeJSON(state, t);
  ASSERT_TRUE(v.ok()) << v.error().message();
  // The number is 2^64, one more than a uint64 can hold, and must keep all its digits.
  EXPECT_EQ(v->GetAttr("n")->AsNumber().ToString(), "18446744073709551616");
  EXPECT_EQ(v->GetAttr("d")->AsNumber(), N("0.1"));
  // A dynamic place holds an object with value and type. The type says tuple, so the mixed array
  // becomes a tuple of a string and a number and not a list.
  EXPECT_EQ(*v->GetAttr("extra"), Value::Tuple(Type::Tuple({Type::String(), Type::Number()}), {Str("a"), Num("1")}));
  // The output is compared as text, so it also fixes the order: attributes and map keys come out
  // by name, whatever order the input had.
  EXPECT_EQ(
      EncodeJSON(*v).value(),
      R"({"d":0.1,"extra":{"value":["a",1],"type":["tuple",["string","number"]]},"id":"x","n":18446744073709551616,"tags":{"a":"1","b":"2"}})");

  // Missing attributes are null; attributes the schema no longer has fail unless they are dropped.
  auto partial = DecodeJSON(R"({"id":"x"})", t);
  ASSERT_TRUE(partial.ok());
  EXPECT_TRUE(partial->GetAttr("tags")->IsNull());
  const std::string old = R"({"id":"x","gone":{"deep":[1]}})";
  // Without the option, an attribute that the type lacks is an error and not silently lost.
  EXPECT_FALSE(DecodeJSON(old, t).ok());
  JSONDecodeOptions drop;
  drop.ignore_unknown_attributes = true;
  auto dropped = DecodeDynamicValue("", old, t, drop);
  ASSERT_TRUE(dropped.ok()) << dropped.error().message();
  // The dropped attribute leaves no trace, nested content included: the result equals that of a
  // document that never had it.
  EXPECT_EQ(*dropped, *partial);

  // Primitive leniency as in Terraform's JSON decoding.
  EXPECT_EQ(DecodeJSON(R"("12.5")", Type::Number()).value(), Num("12.5"));
  EXPECT_EQ(DecodeJSON("12", Type::String()).value(), Str("12"));
  EXPECT_EQ(DecodeJSON(R"("true")", Type::Bool()).value(), Value::Bool(true));
}

// State is read straight from its text where it can be; whatever that way does not take must be left
// to the document decoder (which reports faults with their places), never decoded differently.
TEST(JSON, DirectDecodingTakesStateAsTerraformWritesIt) {
  const Type inner = Type::Object({{"k", Type::String()}, {"n", Type::Number()}});
  const Type t = Type::Object({{"b", Type::Bool()},
                               {"l", Type::List(Type::String())},
                               {"m", Type::Map(Type::Number())},
                               {"n", Type::Number()},
                               {"o", inner},
                               {"s", Type::String()},
                               {"set", Type::Set(Type::String())},
                               {"tup", Type::Tuple({Type::String(), Type::Bool()})}});
  // Attributes left out of the map become null, so each row lists just the ones it sets.
  auto obj = [&](std::map<std::string, Value> attrs) { return Value::Object(t, std::move(attrs)); };
  JSONDecodeOptions drop;
  drop.ignore_unknown_attributes = true;
  struct Case {
    const char* name;
    std::string json;
    std::optional<Value> want;  // nullopt: left to the document decoder
    bool drop = false;
  };
  // The first row also has map keys out of order and a repeated set element, which the direct way
  // must sort and merge. In the lenient row, a number in a string place keeps its spelling, so 1e3
  // becomes the string 1e3 and not 1000.
  const std::vector<Case> cases = {
      {"every kind, in name order",
       R"({"b":true,"l":["x","y"],"m":{"z":1,"a":2.5},"n":-0.1,"o":{"k":"v","n":18446744073709551616},"s":"caf\u00e9","set":["b","a","b"],"tup":["t",false]})",
       obj({{"b", Value::Bool(true)},
            {"l", Value::List(Type::String(), {Str("x"), Str("y")})},
            {"m", Value::Map(Type::Number(), {{"a", Num("2.5")}, {"z", Num("1")}})},
            {"n", Num("-0.1")},
            {"o", Value::Object(inner, {{"k", Str("v")}, {"n", Num("18446744073709551616")}})},
            {"s", Str("caf\xc3\xa9")},
            {"set", Value::Set(Type::String(), {Str("a"), Str("b")})},
            {"tup", Value::Tuple(Type::Tuple({Type::String(), Type::Bool()}), {Str("t"), Value::Bool(false)})}})},
      {"spaces, other order, nulls and gaps", " {\n \"s\" : \"x\" , \"b\":null,\"o\":{} ,\"l\":[ ]}\t",
       obj({{"s", Str("x")}, {"o", Value::Object(inner, {})}, {"l", Value::List(Type::String(), {})}})},
      {"lenient primitives", R"({"s":12,"n":"12.5","b":"false","l":[true,1e3]})",
       obj({{"s", Str("12")},
            {"n", Num("12.5")},
            {"b", Value::Bool(false)},
            {"l", Value::List(Type::String(), {Str("true"), Str("1e3")})}})},
      {"dropped attribute", R"({"gone":{"deep":[1,{"x":null}]},"s":"x"})", obj({{"s", Str("x")}}), true},
      {"null document", "null", Value::Null(t)},
      {"unsupported attribute", R"({"gone":1})", std::nullopt},
      {"duplicate attribute", R"({"s":"x","s":"y"})", std::nullopt},
      {"duplicate map key", R"({"m":{"a":1,"a":2}})", std::nullopt},
      {"trailing comma", R"({"l":["x",]})", std::nullopt},
      {"missing colon", R"({"s" "x"})", std::nullopt},
      {"trailing data", R"({"s":"x"} 1)", std::nullopt},
      {"bad literal", R"({"b":tru})", std::nullopt},
      {"wrong kind", R"({"l":"x"})", std::nullopt},
      {"not a bool", R"({"b":"yes"})", std::nullopt},
      {"not a number", R"({"n":"12abc"})", std::nullopt},
      {"short tuple", R"({"tup":["t"]})", std::nullopt},
      {"long tuple", R"({"tup":["t",true,1]})", std::nullopt},
      {"unterminated", R"({"s":"x)", std::nullopt},
      {"dynamic place", R"({"value":"x","type":"string"})", std::nullopt},
  };
  for (const auto& c : cases) {
    // The one row with a dynamic type is picked by its name. Keep the two strings the same: under
    // the object type t that row would also be left to the document decoder, for its unsupported
    // attribute, and the test would pass without trying a dynamic place.
    const Type& type = std::string(c.name) == "dynamic place" ? Type::Dynamic() : t;
    const JSONDecodeOptions opts = c.drop ? drop : JSONDecodeOptions{};
    auto direct = internal::DecodeJSONDirect(c.json, type, opts);
    // Has to be an ASSERT, since the lines below dereference the result whenever a value is
    // wanted.
    ASSERT_EQ(direct.has_value(), c.want.has_value()) << c.name;
    // For rows without a wanted value it is enough that the direct way gives up. The document
    // decoder may then accept the text or report the fault.
    if (!c.want) continue;
    EXPECT_EQ(*direct, *c.want) << c.name << ": got " << *direct;
    // Both ways must agree on the same text, or the result would depend on which of them happened
    // to read it.
    auto whole = DecodeJSON(c.json, type, opts);
    ASSERT_TRUE(whole.ok()) << c.name;
    EXPECT_EQ(*whole, *c.want) << c.name;
  }
  // The document decoder still takes a dynamic place.
  EXPECT_EQ(DecodeJSON(R"({"value":"x","type":"string"})", Type::Dynamic()).value(), Str("x"));
}

TEST(JSON, StringsKeepEveryCharacter) {
  // clang-format off
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("plain text")", "plain text"},
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("line\nnext\ttab")", "line\nnext\ttab"},
      {"\"caf\xc3\xa9 au lait\"", "caf\xc3\xa9 au lait"},
      {R"("\u00e9t\u00e9")", "\xc3\xa9t\xc3\xa9"},
      {R"("x\ud83d\ude00y")", "x\xf0\x9f\x98\x80y"},
      {R"("")", ""},
      // Plain runs broken by escapes and multi-byte characters, at the start, middle and end.
      {"\"ab\\ncd\xc3\xa9" "ef\\u00e9gh\\\\\"", "ab\ncd\xc3\xa9" "ef\xc3\xa9gh\\"},
      {"\"\xc3\xa9x\\\"\"", "\xc3\xa9x\""},
  };
  // clang-format on
  for (const auto& [json, want] : cases) {
    auto v = DecodeJSON(json, Type::String());
    ASSERT_TRUE(v.ok()) << json << ": " << v.error().message();
    EXPECT_EQ(v->AsString(), want) << json;
  }
  EXPECT_FALSE(DecodeJSON("\"tab\there\"", Type::String()).ok());  // a raw control character
  // The control character comes after ordinary text, so a scan that copies plain stretches whole
  // must still look at each byte.
  EXPECT_FALSE(DecodeJSON("\"plain run\x01then\"", Type::String()).ok());
  EXPECT_FALSE(DecodeJSON(R"("unterminated)", Type::String()).ok());
}

TEST(JSON, MalformedInputIsAnError) {
  const Type obj = Type::Object({{"a", Type::String()}});
  // 100000 open brackets with nothing closed are invalid in any case. What counts is that decoding
  // returns an error and does not use up the stack by recursing once per bracket.
  const std::string deep(100000, '[');
  const std::vector<std::tuple<const char*, Type, std::string>> cases = {
      {"empty", obj, ""},
      {"truncated", obj, R"({"a":"x")"},
      {"trailing comma", Type::List(Type::String()), R"(["a",])"},
      {"bad literal", obj, "nul"},
      {"bad escape", Type::String(), R"("\x")"},
      {"invalid utf-8", Type::String(), "\"\xff\""},
      {"deep nesting", Type::Dynamic(), deep},
      {"array for object", obj, R"(["a"])"},
      {"object for list", Type::List(Type::String()), R"({"a":"x"})"},
      {"duplicate attribute", obj, R"({"a":"x","a":"y"})"},
      {"unsupported attribute", obj, R"({"b":"x"})"},
      {"string for bool", Type::Bool(), R"("yes")"},
      {"bad number", Type::Number(), R"("12abc")"},
      {"exponent out of range", Type::Number(), "1e99999999999"},
      {"dynamic without type", Type::Dynamic(), R"({"value":"x"})"},
      {"dynamic bad type", Type::Dynamic(), R"({"value":"x","type":"strin"})"},
      {"dynamic extra key", Type::Dynamic(), R"({"value":"x","type":"string","z":1})"},
      {"two documents", obj, R"({"a":"x"} {"a":"y"})"},
  };
  for (const auto& [name, type, data] : cases) {
    auto v = DecodeJSON(data, type);
    EXPECT_FALSE(v.ok()) << name << " decoded as " << v.value();
  }
  // The unknown is the second list element, so the error must name l[1]. The same value can be
  // encoded as msgpack, which has a form for unknown.
  auto unknown =
      EncodeJSON(Value::Object(Type::Object({{"l", Type::List(Type::String())}}),
                               {{"l", Value::List(Type::String(), {Str("a"), Value::Unknown(Type::String())})}}));
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().message(), "l[1]: value is not known");

  // The fault is in the second list element under key a, which follows the valid key b in the
  // text. The exact message checks that neither the earlier element nor the sibling key leaks into
  // the path.
  const Type nested = Type::Object({{"l", Type::List(Type::Object({{"m", Type::Map(Type::Bool())}}))}});
  auto placed = DecodeJSON(R"({"l":[{"m":{}},{"m":{"b":true,"a":"no"}}]})", nested);
  ASSERT_FALSE(placed.ok());
  EXPECT_EQ(placed.error().message(), R"(l[1].m["a"]: a bool is required, got a string)");
}

// ------------------------------------------------------------------------------------------ Sets

TEST(Set, IsCanonicalAndDeduplicated) {
  // The repeated a counts once, so four inputs leave three elements, and they are kept in sorted
  // order with a in front. That order is what makes equality, hash and encoded bytes independent
  // of the order of construction.
  const Value a = Value::Set(Type::String(), {Str("b"), Str("a"), Str("c"), Str("a")});
  const Value b = Value::Set(Type::String(), {Str("c"), Str("b"), Str("a")});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.Hash(), b.Hash());
  EXPECT_EQ(a.Length(), 3u);
  EXPECT_EQ(a.Elements().front(), Str("a"));
  EXPECT_EQ(EncodeMsgpack(a), EncodeMsgpack(b));
  EXPECT_NE(a, Value::Set(Type::String(), {Str("a"), Str("b")}));
  // The same elements in the same order still differ as a list and as a set, because the type is
  // part of the value.
  EXPECT_NE(a, Value::List(Type::String(), {Str("a"), Str("b"), Str("c")}));
  EXPECT_TRUE(SetContains(a, Str("b")));
  EXPECT_FALSE(SetContains(a, Str("d")));
  // Numbers are elements by value; dynamic sets order by type first.
  EXPECT_EQ(Value::Set(Type::Number(), {Num("1"), Num("1.0"), Num("1e0")}).Length(), 1u);
  // The second x is merged, while the number and the bool stay, which leaves three elements of
  // three types.
  const Value mixed = Value::Set(Type::Dynamic(), {Str("x"), Num("1"), Str("x"), Value::Bool(true)});
  EXPECT_EQ(mixed.Length(), 3u);
  EXPECT_EQ(DecodeMsgpack(EncodeMsgpack(mixed), Type::Set(Type::Dynamic())).value(), mixed);

  // Large sets: order of construction does not matter, difference works by merging.
  std::vector<Value> forward, backward, half;
  // Every second object also goes into half, so the full set has 10000 elements and half has the
  // 5000 with an even n.
  for (int i = 0; i < 10000; ++i) {
    Value obj = Value::Object(Type::Object({{"n", Type::Number()}, {"s", Type::String()}}),
                              {{"n", Value::Number(Number(i))}, {"s", Str("e" + std::to_string(i))}});
    forward.push_back(obj);
    if (i % 2 == 0) half.push_back(obj);
  }
  backward.assign(forward.rbegin(), forward.rend());
  const Type et = forward[0].Type();
  const Value big1 = Value::Set(et, forward);
  const Value big2 = Value::Set(et, backward);
  EXPECT_EQ(big1, big2);
  const auto diff = SetDifference(big1, Value::Set(et, half));
  ASSERT_EQ(diff.size(), 5000u);
  // The difference must hold exactly the objects with an odd n, since the even ones were taken
  // away.
  for (const auto& e : diff) EXPECT_EQ(e.GetAttr("n")->AsNumber().ToInt64() % 2, 1);
  EXPECT_TRUE(SetContains(big1, forward[1234]));
}

// ------------------------------------------------------------------------------ Paths, walking

const Type kNested = Type::Object({{"a", Type::Object({{"b", Type::List(Type::Map(Type::String()))}})},
                                   {"s", Type::Set(Type::String())},
                                   {"t", Type::Tuple({Type::Number()})},
                                   {"u", Type::Object({{"v", Type::String()}})}});

// One value with known, unknown and null parts at different depths, shared by the path, transform,
// walk and debug text tests. The unknowns are a.b[0]["z"] and one element of s, and u is a null
// object. Changing it affects the expected texts in all of them.
Value NestedValue() {
  const Type& at = *kNested.AttributeType("a");
  return Value::Object(
      kNested,
      {{"a",
        Value::Object(at, {{"b", Value::List(Type::Map(Type::String()),
                                             {Value::Map(Type::String(), {{"k", Str("v")},
                                                                          {"z", Value::Unknown(Type::String())}})})}})},
       {"s", Value::Set(Type::String(), {Str("x"), Value::Unknown(Type::String())})},
       {"t", Value::Tuple(*kNested.AttributeType("t"), {Num("7")})},
       {"u", Value::Null(*kNested.AttributeType("u"))}});
}

TEST(Path, FormatsAndApplies) {
  const AttributePath p =
      AttributePath().WithAttributeName("a").WithAttributeName("b").WithElementKeyInt(0).WithElementKeyString("k");
  EXPECT_EQ(p.String(), R"(a.b[0]["k"])");
  EXPECT_EQ(AttributePath().WithAttributeName("s").WithElementKeyValue(Str("x")).String(), R"(s["x"])");
  // Just strings and numbers are printed as set elements; a bool shows as three dots.
  EXPECT_EQ(AttributePath().WithAttributeName("s").WithElementKeyValue(Value::Bool(true)).String(), "s[...]");
  EXPECT_EQ(p.Parent().String(), "a.b[0]");
  // The prefix test works one way only: the longer path starts with its parent, but the parent
  // cannot start with the longer path.
  EXPECT_TRUE(p.HasPrefix(p.Parent()));
  EXPECT_FALSE(p.Parent().HasPrefix(p));
  EXPECT_EQ(p, AttributePath({PathStep::AttributeName("a"), PathStep::AttributeName("b"), PathStep::ElementKeyInt(0),
                              PathStep::ElementKeyString("k")}));
  EXPECT_NE(p, p.Parent().WithElementKeyString("z"));

  const Value v = NestedValue();
  EXPECT_EQ(ApplyPath(v, p).value(), Str("v"));
  EXPECT_EQ(ApplyPath(v, AttributePath().WithAttributeName("t").WithElementKeyInt(0)).value(), Num("7"));
  EXPECT_EQ(ApplyPath(v, AttributePath().WithAttributeName("s").WithElementKeyValue(Str("x"))).value(), Str("x"));
  // Below a null object: null of the attribute's type.
  EXPECT_EQ(ApplyPath(v, AttributePath().WithAttributeName("u").WithAttributeName("v")).value(),
            Value::Null(Type::String()));
  EXPECT_EQ(TypeAtPath(kNested, p).value(), Type::String());
  // In order: an attribute that does not exist, a missing map key, index 5 in a list of one, a
  // string key applied to a list, and a value that is not in the set. Both ways of failing are
  // covered, a step that does not fit the type and an element that is absent.
  for (const auto& bad : {AttributePath().WithAttributeName("nope"), p.Parent().WithElementKeyString("missing"),
                          p.Parent().Parent().WithElementKeyInt(5), p.Parent().Parent().WithElementKeyString("x"),
                          AttributePath().WithAttributeName("s").WithElementKeyValue(Str("y"))}) {
    EXPECT_FALSE(ApplyPath(v, bad).ok()) << bad;
  }
  auto err = ApplyPath(v, AttributePath().WithAttributeName("a").WithAttributeName("c"));
  ASSERT_FALSE(err.ok());
  // The step that failed is named in the message, and the prefix holds only the steps that worked,
  // here a.
  EXPECT_EQ(err.error().message(), "a: object has no attribute \"c\"");
}

TEST(Transform, RewritesBottomUp) {
  const Value v = NestedValue();
  std::vector<std::string> order;
  // Records the order of the visits and swaps each unknown for a null of the same type. Keeping
  // the type is necessary, as the parent is rebuilt with its original type and would refuse
  // another.
  auto nulled = Transform(v, [&](const AttributePath& path, const Value& x) -> common::Result<Value> {
    order.push_back(path.String());
    if (x.IsUnknown()) return Value::Null(x.Type());
    return x;
  });
  ASSERT_TRUE(nulled.ok()) << nulled.error().message();
  EXPECT_TRUE(nulled->IsWhollyKnown());
  // The input still has its unknowns, which shows that Transform builds a new value and leaves the
  // old one alone.
  EXPECT_FALSE(v.IsWhollyKnown());
  EXPECT_EQ(
      ApplyPath(
          *nulled,
          AttributePath().WithAttributeName("a").WithAttributeName("b").WithElementKeyInt(0).WithElementKeyString("z"))
          .value(),
      Value::Null(Type::String()));
  // Children come before their parents; the root is last.
  EXPECT_EQ(order.back(), "");
  // Gives the index of a path in the order of visits, so a smaller number means an earlier visit.
  auto pos = [&](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
  EXPECT_LT(pos(R"(a.b[0]["k"])"), pos("a.b[0]"));
  EXPECT_LT(pos("a.b"), pos("a"));

  // Replacements that do not fit their place, and errors from the callback, stop the transform.
  EXPECT_FALSE(Transform(v, [](const AttributePath& path, const Value& x) -> common::Result<Value> {
                 // The strings in the map turn into numbers, and rebuilding the map of strings
                 // then fails.
                 if (x.Type() == Type::String()) return Num("1");
                 return x;
               }).ok());
  auto failed = Transform(v, [](const AttributePath& path, const Value& x) -> common::Result<Value> {
    if (path.String() == "t[0]") return common::Error("no");
    return x;
  });
  ASSERT_FALSE(failed.ok());
  // The callback's own error arrives word for word, with no path in front. Only failures to
  // rebuild a container get one.
  EXPECT_EQ(failed.error().message(), "no");

  std::vector<std::string> walked;
  // The path is recorded before the answer is given, so s itself is in the list while its elements
  // are not. The walk then goes on with the rest of the value.
  Walk(v, [&](const AttributePath& path, const Value& x) {
    walked.push_back(path.String());
    return path.String() != "s";
  });
  EXPECT_EQ(walked.front(), "");
  EXPECT_NE(std::find(walked.begin(), walked.end(), R"(a.b[0]["z"])"), walked.end());
  EXPECT_EQ(std::find(walked.begin(), walked.end(), R"(s["x"])"), walked.end());
}

// ---------------------------------------------------------------------------- Values and Convert

TEST(Value, FactoriesCheckTypes) {
  // These factories throw when the parts do not fit the type. ValueBuilder, which Transform uses,
  // returns an error result for the same purpose, so code that handles outside data should prefer
  // that one.
  EXPECT_THROW(Value::List(Type::String(), {Num("1")}), std::invalid_argument);
  EXPECT_THROW(Value::Object(Type::Object({{"a", Type::String()}}), {{"b", Str("x")}}), std::invalid_argument);
  EXPECT_THROW(Value::Tuple(Type::Tuple({Type::String()}), {}), std::invalid_argument);
  EXPECT_THROW(Value::Object(Type::String(), {}), std::invalid_argument);
  // Null and unknown dynamic values take the element type.
  const Value l = Value::List(Type::String(), {Value(), Value::Unknown(Type::Dynamic())});
  // An untyped null or unknown is given the element type on the way in, so a list of strings never
  // holds an element of dynamic type from this source.
  EXPECT_EQ(l.Elements()[0], Value::Null(Type::String()));
  EXPECT_EQ(l.Elements()[1], Value::Unknown(Type::String()));
  // Accessors on the wrong kind give empty values rather than failing.
  EXPECT_EQ(Num("1").AsString(), "");
  // A wrong kind gives an empty result and no error, so a caller that has to tell an empty list
  // from a string must check the type first.
  EXPECT_TRUE(Str("x").Elements().empty());
  EXPECT_FALSE(Str("x").GetAttr("a").has_value());
  const Value obj = Value::Unknown(Type::Object({{"a", Type::String()}}));
  // An attribute of an unknown object is unknown with the attribute's own type, the same rule that
  // ApplyPath follows.
  EXPECT_EQ(obj.GetAttr("a").value(), Value::Unknown(Type::String()));
  // Attributes and map keys appear in name order, and inside the set the unknown element comes
  // before the known one.
  EXPECT_EQ(NestedValue().DebugString(),
            R"({a = {b = [{"k" = "v", "z" = (unknown)}]}, s = set[(unknown), "x"], t = [7], u = null})");
}

// Objects keep their attributes by position in the type; the view reads them by name in name order.
TEST(Value, ObjectAttributesByNameAndPosition) {
  // The type is given as b, a, c, but positions follow the names, so a is 0, b is 1 and c is 2.
  // That is why ObjectInOrder takes the string first.
  const Type t = Type::Object({{"b", Type::Number()}, {"a", Type::String()}, {"c", Type::Bool()}});
  const Value obj = Value::ObjectInOrder(t, {Str("x"), Num("2"), Value::Bool(true)});
  EXPECT_EQ(obj, Value::Object(t, {{"a", Str("x")}, {"b", Num("2")}, {"c", Value::Bool(true)}}));
  std::string names;
  for (const auto& [k, v] : obj.Attributes()) names += k + "=" + v.DebugString() + ";";
  EXPECT_EQ(names, R"(a="x";b=2;c=true;)");
  const auto attrs = obj.Attributes();
  EXPECT_EQ(attrs.size(), 3u);
  EXPECT_EQ(attrs.at("b"), Num("2"));
  EXPECT_EQ(attrs.find("c")->second, Value::Bool(true));
  EXPECT_EQ(attrs.count("d"), 0u);
  EXPECT_TRUE(attrs.find("d") == attrs.end());
  // The lookups follow std::map: at throws for a missing name, find returns end and count returns
  // 0. The cast just discards the unused result.
  EXPECT_THROW((void)attrs.at("d"), std::out_of_range);
  // The view converts to a real map, which is a copy and does not depend on the object afterwards.
  const std::map<std::string, Value> copy = obj.Attributes();
  EXPECT_EQ(copy, (std::map<std::string, Value>{{"a", Str("x")}, {"b", Num("2")}, {"c", Value::Bool(true)}}));
  EXPECT_EQ(t.AttributeIndex("c"), 2u);
  // A missing name gives npos, which has to be tested before the result is used as an index.
  EXPECT_EQ(t.AttributeIndex("z"), Type::npos);
  // Null and unknown objects hold no values, and their attributes are null or unknown.
  EXPECT_TRUE(Value::Null(t).Attributes().empty());
  EXPECT_EQ(Value::Unknown(t).GetAttr("a").value(), Value::Unknown(Type::String()));
  EXPECT_EQ(Value::Null(t).GetAttr("c").value(), Value::Null(Type::Bool()));
  // The count is checked as well as the type at each position: one value for three attributes
  // fails, and so does a number in the place of a.
  EXPECT_THROW(Value::ObjectInOrder(t, {Str("x")}), std::invalid_argument);
  EXPECT_THROW(Value::ObjectInOrder(t, {Num("1"), Num("2"), Value::Bool(true)}), std::invalid_argument);
}

// Past 64 attributes the decoders track given attributes another way: order, gaps and duplicates
// must come out the same.
TEST(Value, WideObjectsDecodeInAnyOrder) {
  std::map<std::string, Type> types;
  // The numbers are padded to two digits so that name order equals number order. Without the
  // padding a9 would sort after a10, and position 34 would no longer belong to a34.
  for (int i = 0; i < 70; ++i) types.emplace("a" + std::string(i < 10 ? "0" : "") + std::to_string(i), Type::Number());
  const Type t = Type::Object(types);
  // Keys from a69 down to a00, without a33; each holds its own number.
  std::string msgpack = Unhex("de 00 45"), json = "{";
  // The msgpack map header announces 0x45 = 69 pairs, which is the 70 attributes less a33.
  for (int i = 69; i >= 0; --i) {
    if (i == 33) continue;
    const std::string name = "a" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    // Each key is a header for a three-byte string followed by the name. Values up to 69 fit
    // msgpack's single-byte integers, which go to 127, so the number itself is the encoded byte.
    msgpack += Unhex("a3") + name + static_cast<char>(i);
    // a69 is the first member written, so it is the only one without a comma in front.
    json += (i == 69 ? "\"" : ",\"") + name + "\":" + std::to_string(i);
  }
  json += "}";
  // Both decoders go through the same checks, so order and gaps have to be handled alike.
  for (const auto& decoded : {DecodeMsgpack(msgpack, t), DecodeJSON(json, t)}) {
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded->GetAttr("a00").value(), Num("0"));
    EXPECT_EQ(decoded->GetAttr("a32").value(), Num("32"));
    EXPECT_EQ(decoded->GetAttr("a33").value(), Value::Null(Type::Number()));
    EXPECT_EQ(decoded->GetAttr("a69").value(), Num("69"));
    // The missing a33 still takes up a position as null; if it were left out, index 34 would hold
    // a35.
    EXPECT_EQ(decoded->AttributeValues()[34], Num("34"));
  }
  std::string dup = msgpack;
  // Raises the pair count from 0x45 = 69 to 0x46 = 70, so the extra a50 is read as part of the
  // map. With the old count it would be trailing data, and the error would be a different one.
  dup[2] = '\x46';
  dup += Unhex("a3") + "a50" + '\x01';
  auto err = DecodeMsgpack(dup, t);
  ASSERT_FALSE(err.ok());
  EXPECT_NE(err.error().message().find("duplicate key \"a50\""), std::string::npos) << err.error().message();
  // Cuts off the closing brace, adds a second a50 and closes the object again, so the text stays
  // well-formed and the duplicate is its only fault.
  auto jerr = DecodeJSON(json.substr(0, json.size() - 1) + ",\"a50\":1}", t);
  ASSERT_FALSE(jerr.ok());
  EXPECT_NE(jerr.error().message().find("duplicate attribute \"a50\""), std::string::npos) << jerr.error().message();
}

TEST(Value, Converts) {
  // Naming b in the second list lets a source without b convert, with b set to null. A source
  // without a is refused, as the second table shows.
  const Type obj = Type::Object({{"a", Type::String()}, {"b", Type::Number()}}, {"b"});
  // Each row holds the input, the wanted type and the result. Elements are converted before a set
  // merges them, so the numbers 1, 1 and 2 become the two strings 1 and 2. An untyped null takes
  // any wanted type.
  const std::vector<std::tuple<Value, Type, Value>> ok = {
      {Num("1.5"), Type::String(), Str("1.5")},
      {Value::Bool(true), Type::String(), Str("true")},
      {Str("18446744073709551616"), Type::Number(), Num("18446744073709551616")},
      {Str("false"), Type::Bool(), Value::Bool(false)},
      {Str("x"), Type::Dynamic(), Str("x")},
      {Value(), Type::List(Type::String()), Value::Null(Type::List(Type::String()))},
      {Value::Unknown(Type::Dynamic()), obj, Value::Unknown(obj)},
      {Value::List(Type::Number(), {Num("1"), Num("1"), Num("2")}), Type::Set(Type::String()),
       Value::Set(Type::String(), {Str("1"), Str("2")})},
      {Value::Tuple(Type::Tuple({Type::String(), Type::Number()}), {Str("a"), Num("2")}), Type::List(Type::String()),
       Value::List(Type::String(), {Str("a"), Str("2")})},
      {Value::Map(Type::String(), {{"a", Str("x")}}), obj, Value::Object(obj, {{"a", Str("x")}})},
      {Value::Object(Type::Object({{"a", Type::String()}, {"b", Type::String()}}), {{"a", Str("x")}, {"b", Str("3")}}),
       obj, Value::Object(obj, {{"a", Str("x")}, {"b", Num("3")}})},
  };
  for (const auto& [in, want, out] : ok) {
    auto c = Convert(in, want);
    ASSERT_TRUE(c.ok()) << in << " to " << want << ": " << c.error().message();
    EXPECT_EQ(*c, out) << in << " to " << want;
  }
  // A null bool does not become a null number, although an untyped null converts. The map that has
  // just b fails because a is required, and a single string is not wrapped into a list.
  const std::vector<std::pair<Value, Type>> bad = {
      {Str("abc"), Type::Number()},
      {Num("1"), Type::Bool()},
      {Value::Map(Type::String(), {{"z", Str("x")}}), obj},
      {Value::Map(Type::String(), {{"b", Str("1")}}), obj},
      {Value::Null(Type::Bool()), Type::Number()},
      {Str("x"), Type::List(Type::String())},
  };
  for (const auto& [in, want] : bad) {
    EXPECT_FALSE(Convert(in, want).ok()) << in << " to " << want;
  }
}

}  // namespace
}  // namespace tfplugin::tftypes
