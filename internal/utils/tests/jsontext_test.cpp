#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "internal/utils/jsontext.h"

namespace utils {
namespace {

using nlohmann::json;

TEST(JsonText, StringEscapes) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string("\0", 1), R"("\u0000")"},
      {"<a>&&", R"("\u003ca\u003e\u0026\u0026")"},
      {"\x7f", "\"\x7f\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"h\xC3\xA9 \xF0\x9F\x98\x80", "\"h\xC3\xA9 \xF0\x9F\x98\x80\""},
      {"a\xFF"
       "b",
       R"("a\ufffdb")"},
      {"\xC3", R"("\ufffd")"},                      // truncated sequence
      {"\xC0\xAF", R"("\ufffd\ufffd")"},            // overlong form, each byte replaced
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // surrogate
  };
  for (const auto& c : cases) {
    std::string out;
    AppendJsonString(out, c.in);
    EXPECT_EQ(out, c.want) << c.in;
  }
}

// Long ASCII runs are passed over a word at a time: a bad or cut sequence must still be seen
// wherever it falls against those words, and good ones across a word's end must pass.
TEST(JsonText, Utf8CheckAcrossLongAsciiRuns) {
  const std::string run(13, 'a');
  struct Case {
    std::string in;
    bool valid;
  } cases[] = {
      {run + run, true},
      {run + "\xFF" + run, false},
      {std::string(7, 'a') + "\xC3\xA9" + run, true},  // two bytes across a word's end
      {std::string(6, 'a') + "\xF0\x9F\x98\x80" + run, true},
      {std::string(8, 'a') + "\xC3", false},  // cut at the very end
      {std::string(16, 'a') + "\xE2\x82", false},
      {run + "\xC0\xAF" + run, false},         // overlong form
      {run + "\xED\xA0\x80" + run, false},     // surrogate
      {std::string(24, 'a') + "\x80", false},  // lone continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.in), c.valid) << c.in;
}

TEST(JsonText, NumberForms) {
  struct Case {
    double in;
    const char* json;  // JSON writer
    const char* text;  // default text form
  } cases[] = {
      {0, "0", "0"},
      {-0.0, "-0", "-0"},
      {1, "1", "1"},
      {2.5, "2.5", "2.5"},
      {0.1, "0.1", "0.1"},
      {123456, "123456", "123456"},
      {1e6, "1000000", "1e+06"},
      {1234567, "1234567", "1.234567e+06"},
      {0.0001, "0.0001", "0.0001"},
      {0.000015, "0.000015", "1.5e-05"},
      {1e-6, "0.000001", "1e-06"},
      {1e-7, "1e-7", "1e-07"},
      {1.5e-7, "1.5e-7", "1.5e-07"},
      {1e15, "1000000000000000", "1e+15"},
      // From 2^53 on, plain digits padded with zeros would read back as another integer.
      {9007199254740991.0, "9007199254740991", "9.007199254740991e+15"},
      {9007199254740992.0, "9.007199254740992e+15", "9.007199254740992e+15"},
      {-9007199254740992.0, "-9.007199254740992e+15", "-9.007199254740992e+15"},
      {1152921504606846976.0, "1.152921504606847e+18", "1.152921504606847e+18"},
      {1e20, "1e+20", "1e+20"},
      {1e21, "1e+21", "1e+21"},
      {1.5e21, "1.5e+21", "1.5e+21"},
      {1e-100, "1e-100", "1e-100"},
      {-123.456, "-123.456", "-123.456"},
      {9007199254740993.0, "9.007199254740992e+15", "9.007199254740992e+15"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(AppendJsonDouble(out, c.in));
    EXPECT_EQ(out, c.json) << c.in;
    EXPECT_EQ(FormatFloatShortest(c.in), c.text) << c.in;
  }
  std::string out;
  EXPECT_FALSE(AppendJsonDouble(out, std::nan("")));
  auto enc = EncodeFreeValue(json(std::numeric_limits<double>::infinity()));
  ASSERT_FALSE(enc.ok());
  EXPECT_EQ(enc.error().message(), "json: unsupported value: +Inf");
}

TEST(JsonText, FreeValuesSortKeysAndDecodeNumbersAsDoubles) {
  auto v = DecodeFreeValue(R"( {"b":1,"a":[true,null,"x<"],"B":{"z":1.0,"y":12345678901234567890}} )");
  ASSERT_TRUE(v.ok()) << v.error().message();
  EXPECT_TRUE((*v)["b"].is_number_float());
  auto enc = EncodeFreeValue(*v);
  ASSERT_TRUE(enc.ok());
  EXPECT_EQ(*enc, R"({"B":{"y":1.2345678901234567e+19,"z":1},"a":[true,null,"x\u003c"],"b":1})");
  // Integers a caller puts in stay integers.
  EXPECT_EQ(*EncodeFreeValue(json{{"n", int64_t{-3}}, {"u", uint64_t{18446744073709551615u}}}),
            R"({"n":-3,"u":18446744073709551615})");

  for (const char* bad : {"", "   ", "{", "[1,]", "1 2", "nul", "{\"a\":1}x", "1e400"}) {
    EXPECT_FALSE(DecodeFreeValue(bad).ok()) << bad;
  }
  // Keys sort bytewise; invalid UTF-8 inside strings reads as U+FFFD.
  auto utf = DecodeFreeValue("{\"\xC3\xA9\":1,\"z\":\"a\xFF\"}");
  ASSERT_TRUE(utf.ok()) << utf.error().message();
  EXPECT_EQ(*EncodeFreeValue(*utf), "{\"z\":\"a\xEF\xBF\xBD\",\"\xC3\xA9\":1}");
  EXPECT_FALSE(DecodeFreeValue("\xFF").ok());

  // Hostile nesting is refused before anything walks it.
  std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_FALSE(DecodeFreeValue(deep).ok());
  std::string ok_depth = std::string(100, '[') + "\"[[[\"" + std::string(100, ']');
  EXPECT_TRUE(DecodeFreeValue(ok_depth).ok());

  auto dup = DecodeFreeValue(R"({"a":1,"a":2})");
  ASSERT_TRUE(dup.ok());
  EXPECT_EQ((*dup)["a"], 2.0);
}

// Readers refuse nesting beyond the limit (brackets in strings do not count), keep the sign of zero,
// and quote only an excerpt of what they could not read.
TEST(JsonText, FreeValueReaderLimits) {
  auto nested = [](int levels, const std::string& inner) {
    return std::string(levels, '[') + inner + std::string(levels, ']');
  };
  const struct {
    std::string name, text;
    bool ok;
  } cases[] = {
      {"at the limit", nested(512, "1"), true},
      {"one beyond", nested(513, "1"), false},
      {"objects count too", std::string(300, '[') + "{\"a\":" + nested(212, "1") + "}" + std::string(300, ']'), false},
      {"brackets in strings", nested(500, "\"[[[[{{{{\\\"[[[[\""), true},
      {"far beyond", nested(200000, ""), false},
  };
  for (const auto& c : cases) {
    auto v = DecodeFreeValue(c.text);
    EXPECT_EQ(v.ok(), c.ok) << c.name << ": " << (v.ok() ? "" : v.error().message());
    if (!c.ok && !v.ok()) {
      EXPECT_EQ(v.error().message(), "JSON nested deeper than 512 levels") << c.name;
    }
  }

  for (const char* text : {"-0", "-0.0", "[-0]", "{\"a\":-0.0}"}) {
    auto v = DecodeFreeValue(text);
    ASSERT_TRUE(v.ok()) << text;
    const json& zero = v->is_structured() ? v->front() : *v;
    EXPECT_TRUE(zero.is_number_float() && std::signbit(zero.get<double>())) << text << " read as " << zero.dump();
  }
  auto plain = DecodeFreeValue("[0, 0.0]");
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(std::signbit((*plain)[0].get<double>()));
  EXPECT_FALSE(std::signbit((*plain)[1].get<double>()));
  // Written as "-0", read back as negative zero again.
  auto neg = DecodeFreeValue("[-0.0]");
  ASSERT_TRUE(neg.ok());
  auto text = EncodeFreeValue(*neg);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "[-0]");
  auto again = DecodeFreeValue(*text);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(std::signbit((*again)[0].get<double>()));

  // A broken text of 1 MB is quoted in part only.
  const std::string broken = "\"" + std::string(1 << 20, 'x');
  auto bad = DecodeFreeValue(broken);
  ASSERT_FALSE(bad.ok());
  EXPECT_LT(bad.error().message().size(), 400u) << bad.error().message().substr(0, 400);
  EXPECT_NE(bad.error().message().find("bytes in all)"), std::string::npos) << bad.error().message().substr(0, 400);
}

// The parser stops at a raw NUL as at the end of the text; no reader may take what stands before it.
TEST(JsonText, RawNulIsNoJson) {
  using namespace std::string_literals;
  for (const std::string& text : {"200\0xyz"s, "{\"a\":1}\0junk"s, "\"a\0b\""s, "\0"s, "[1,\0 2]"s}) {
    SCOPED_TRACE(json(text).dump());
    for (auto decode : {DecodeFreeValue, DecodeExactValue}) {
      auto v = decode(text);
      ASSERT_FALSE(v.ok()) << v->dump();
      EXPECT_EQ(v.error().message(), "invalid character NUL (U+0000) in JSON text");
    }
    EXPECT_FALSE(CompactJson(text).ok());
  }
  // Escaped, it is a character of a string like any other.
  auto escaped = DecodeExactValue(R"("a\u0000b")");
  ASSERT_TRUE(escaped.ok());
  EXPECT_EQ(escaped->get<std::string>(), "a\0b"s);
}

TEST(JsonText, Indent) {
  EXPECT_EQ(IndentJson(R"({"a":{},"b":[],"c":[1,{"d":"x,:{"}]})", "", " "),
            "{\n \"a\": {},\n \"b\": [],\n \"c\": [\n  1,\n  {\n   \"d\": \"x,:{\"\n  }\n ]\n}");
  EXPECT_EQ(IndentJson(R"({"q":"a\"}"})", ">", "\t"), "{\n>\t\"q\": \"a\\\"}\"\n>}");
  EXPECT_EQ(IndentJson("{}", "", "  "), "{}");
}

TEST(JsonText, RenderValue) {
  struct Case {
    json in;
    const char* want;
  } cases[] = {
      {json("text"), "text"},
      {json(true), "true"},
      {json(nullptr), "<nil>"},
      {json(1e6), "1e+06"},
      {json(int64_t{1000000}), "1000000"},
      {json::array({1.0, 2.0}), "[1 2]"},
      {json::array({"a", json::array({"b"})}), "[a [b]]"},
      {json{{"b", 1.5}, {"a", json::object()}}, "map[a:map[] b:1.5]"},
  };
  for (const auto& c : cases) EXPECT_EQ(RenderValue(c.in), c.want) << c.in.dump();
}

// Exact values: what a user writes comes back with its digits, in the compact sorted form, and
// compares by value without rounding.
TEST(JsonText, ExactValuesKeepIntegers) {
  const struct {
    const char *text, *encoded;
  } cases[] = {
      {"9007199254740993", "9007199254740993"},
      {"-9007199254740993", "-9007199254740993"},
      {"18446744073709551615", "18446744073709551615"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-0", "-0"},
      {"0", "0"},
      {"1.50", "1.5"},
      {"2e3", "2000"},
      {"-0.25", "-0.25"},
      // Beyond 64 bits there is no integer to keep: the nearest double, as before.
      {"123456789012345678901234567890", "1.2345678901234568e+29"},
      {R"({"z":[1,{"id":9007199254740993,"f":0.1}],"a":{"n":-12345678901234567}})",
       R"({"a":{"n":-12345678901234567},"z":[1,{"f":0.1,"id":9007199254740993}]})"},
  };
  for (const auto& c : cases) {
    auto v = DecodeExactValue(c.text);
    ASSERT_TRUE(v.ok()) << c.text << ": " << v.error().message();
    EXPECT_EQ(*EncodeFreeValue(*v), c.encoded) << c.text;
  }
  for (const char* bad : {"", "{", "1e400", "[1,]"}) EXPECT_FALSE(DecodeExactValue(bad).ok()) << bad;
  EXPECT_FALSE(DecodeExactValue(std::string(513, '[') + std::string(513, ']')).ok());

  const struct {
    const char *a, *b;
    bool equal;
  } compare[] = {
      {"9007199254740993", "9007199254740992", false},
      {"9007199254740993", "9007199254740993", true},
      {"-9007199254740993", "-9007199254740992", false},
      {"18446744073709551615", "-1", false},
      {"5", "-5", false},
      {"1", "1.0", true},
      {"100", "1e2", true},
      {"-3", "-3.0", true},
      {"0", "-0", true},
      {"1", "1.5", false},
      {"9007199254740993", "9007199254740992.0", false},
      {"9007199254740992", "9007199254740992.0", true},
      {"18446744073709551615", "18446744073709551616.0", false},
      {"0.1", "0.10", true},
      {R"({"a":[1,{"b":9007199254740993}]})", R"({"a":[1.0,{"b":9007199254740993}]})", true},
      {R"({"a":[1,{"b":9007199254740993}]})", R"({"a":[1,{"b":9007199254740992}]})", false},
      // One value in any form; a double equals the integer it is, and no other.
      {"1e21", "1000000000000000000000", true},
      {"1e21", "1.0e21", true},
      {"1000000000000000000000", "1.0e21", true},
      {"1152921504606846976", "1.152921504606846976e18", true},
      {"1152921504606846977", "1.152921504606846976e18", false},
      {"1152921504606847000", "1.152921504606846976e18", false},
      {"-1152921504606846976", "-1.152921504606846976e18", true},
      {"18446744073709549568", "1.8446744073709550e19", true},
      {"18446744073709551615", "1.8446744073709550e19", false},
      {"-9223372036854775808", "-9.223372036854775808e18", true},
      {"0.1", "1e-1", true},
      {"1.5e-7", "0.00000015", true},
      {"-0.0", "0", true},
  };
  for (const auto& c : compare) {
    EXPECT_EQ(DeepEqual(*DecodeExactValue(c.a), *DecodeExactValue(c.b)), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(DeepEqual(*DecodeExactValue(c.b), *DecodeExactValue(c.a)), c.equal) << c.b << " vs " << c.a;
  }
}

// Read, write and read again: each number either reader accepts comes back as the same value, and
// the written form is stable. Integers that fit 64 bits stay integers for the exact reader; doubles
// from 2^53 on are written with an exponent, so that they are not read back as another integer.
TEST(JsonText, NumbersSurviveRoundTrips) {
  const struct {
    const char* text;
    const char* exact;  // written after the exact reader
    bool integer;       // the exact reader keeps an integer
    const char* free;   // written after the free reader (doubles only)
  } cases[] = {
      {"9007199254740992", "9007199254740992", true, "9.007199254740992e+15"},
      {"9007199254740993", "9007199254740993", true, "9.007199254740992e+15"},
      {"9007199254740992.0", "9.007199254740992e+15", false, "9.007199254740992e+15"},
      {"1.152921504606846976e18", "1.152921504606847e+18", false, "1.152921504606847e+18"},
      {"1152921504606846976", "1152921504606846976", true, "1.152921504606847e+18"},
      {"1e21", "1e+21", false, "1e+21"},
      {"1000000000000000000000", "1e+21", false, "1e+21"},
      {"1.8446744073709550e19", "1.844674407370955e+19", false, "1.844674407370955e+19"},
      {"18446744073709551615", "18446744073709551615", true, "1.8446744073709552e+19"},
      {"18446744073709551616", "1.8446744073709552e+19", false, "1.8446744073709552e+19"},
      {"-1.152921504606846976e18", "-1.152921504606847e+18", false, "-1.152921504606847e+18"},
      {"-9007199254740993", "-9007199254740993", true, "-9.007199254740992e+15"},
      {"-9223372036854775808", "-9223372036854775808", true, "-9.223372036854776e+18"},
      {"-9223372036854775809", "-9.223372036854776e+18", false, "-9.223372036854776e+18"},
      {"2251799813685248.5", "2251799813685248.5", false, "2251799813685248.5"},
      {"0.1", "0.1", false, "0.1"},
      {"1.5e-7", "1.5e-7", false, "1.5e-7"},
      {"-0.0", "-0", false, "-0"},
      {"-0", "-0", false, "-0"},
  };
  using Decoder = common::Result<json> (*)(std::string_view);
  for (const auto& c : cases) {
    for (auto [decode, want] : {std::pair<Decoder, const char*>{DecodeExactValue, c.exact},
                                std::pair<Decoder, const char*>{DecodeFreeValue, c.free}}) {
      SCOPED_TRACE(std::string(c.text) + (decode == DecodeExactValue ? " (exact)" : " (free)"));
      auto first = decode(c.text);
      ASSERT_TRUE(first.ok()) << first.error().message();
      if (decode == DecodeExactValue) {
        EXPECT_EQ(first->is_number_integer(), c.integer) << first->dump();
      }
      auto text = EncodeFreeValue(*first);
      ASSERT_TRUE(text.ok());
      EXPECT_EQ(*text, want);
      auto second = decode(*text);
      ASSERT_TRUE(second.ok()) << second.error().message();
      EXPECT_TRUE(DeepEqual(*first, *second)) << first->dump() << " came back as " << second->dump();
      EXPECT_EQ(first->type(), second->type());
      EXPECT_EQ(std::signbit(first->get<double>()), std::signbit(second->get<double>()));
      EXPECT_EQ(*EncodeFreeValue(*second), *text);
    }
  }
}

TEST(JsonText, DeepEqual) {
  auto eq = [](const char* a, const char* b) { return DeepEqual(*DecodeFreeValue(a), *DecodeFreeValue(b)); };
  EXPECT_TRUE(eq(R"({"a":1,"b":[1,2]})", R"({"b":[1.0,2e0],"a":1})"));
  EXPECT_TRUE(eq("9007199254740993", "9007199254740992"));
  EXPECT_FALSE(eq("[1,2]", "[2,1]"));
  EXPECT_FALSE(eq("1", "\"1\""));
  EXPECT_FALSE(eq(R"({"a":null})", "{}"));
  EXPECT_TRUE(DeepEqual(json(int64_t{1}), json(1.0)));
}

TEST(JsonText, EmptyObjectTexts) {
  for (const char* text : {"{}", " { } \n"}) EXPECT_TRUE(IsEmptyObjectText(text)) << text;
  for (const char* text : {"", "null", "[]", "\"\"", "{\"a\":1}", "{", "not json"})
    EXPECT_FALSE(IsEmptyObjectText(text)) << text;
}

}  // namespace
}  // namespace utils
