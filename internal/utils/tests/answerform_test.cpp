/*
 * Checks the functions that compare a server's answer with the configuration and decide which of
 * the two to keep. The first tests run whole documents through rule tables, which say where names,
 * value forms or added members may differ. The others cover the converters those rules use,
 * comparisons of URLs, durations and byte sizes, and the variants that work on JSON text. The
 * tests are table driven for the most part, and a trace identifies the row that failed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "internal/utils/answerform.h"

namespace utils {
namespace {

using nlohmann::json;

// A rule gives the configured member name, the server's name where that differs, and a function
// that tells whether two values mean the same. With a null function the rule is just a rename, and
// the contents are compared as usual. This table has no fill-in rule, so a member that the answer
// adds counts as a difference.
constexpr AnswerRewrite kRewrites[] = {
    {"dynamic", {}, BooleanAsText},     {"copy_to", {}, OneAsList},
    {"aggs", "aggregations", nullptr},  {"throttle_period", "throttle_period_in_millis", DurationAsMillis},
    {"script", {}, ScriptTextAsObject},
};
// The same rules for a server that fills in members everywhere.
constexpr AnswerRewrite kFilled[] = {
    {"dynamic", {}, BooleanAsText},     {"copy_to", {}, OneAsList},
    {"aggs", "aggregations", nullptr},  {"throttle_period", "throttle_period_in_millis", DurationAsMillis},
    {"script", {}, ScriptTextAsObject}, FillsIn("**"),
};

// The merge works per object. While the configured members are still present, extra ones are taken
// for defaults and dropped; once a configured member is gone, what stands beside it is kept. So
// when "total" holds "avg" in place of "sum", "avg" stays, yet "d" next to "total" is dropped
// because "total" itself is still there.
TEST(AnswerForm, KeepsWhatTheConfigurationWrote) {
  struct Case {
    const char* what;
    const char* configured;
    const char* answered;
    // The expected document mixes both sides: a member that still means the same has its
    // configured form, a changed one the server's value under the configured name. 15m is 900000
    // ms, so an answer of 900000 gives back "15m", while 60000 shows up as 60000 under
    // "throttle_period".
    const char* want;
  } cases[] = {
      {"defaults added", R"({"a":1})", R"({"a":1,"b":"x","c":{"d":true}})", R"({"a":1})"},
      {"nested defaults", R"({"p":{"q":1}})", R"({"p":{"q":1.0,"r":2}})", R"({"p":{"q":1}})"},
      {"value changed", R"({"a":1,"b":2})", R"({"a":1,"b":3,"c":4})", R"({"a":1,"b":3})"},
      {"member dropped", R"({"a":1,"b":2})", R"({"a":1})", R"({"a":1})"},
      {"member replaced", R"({"total":{"sum":{"field":"price"}},"n":1})",
       R"({"total":{"avg":{"field":"price"}},"n":1,"d":0})", R"({"total":{"avg":{"field":"price"}},"n":1})"},
      {"replaced beside defaults", R"({"compare":{"x":{"gt":1}}})", R"({"script":{"source":"return true"},"d":0})",
       R"({"script":{"source":"return true"},"d":0})"},
      {"configured null left out", R"({"a":null,"b":1})", R"({"b":1})", R"({"a":null,"b":1})"},
      {"boolean as text", R"({"m":{"dynamic":false}})", R"({"m":{"dynamic":"false"}})", R"({"m":{"dynamic":false}})"},
      {"other boolean text", R"({"dynamic":false})", R"({"dynamic":"true"})", R"({"dynamic":"true"})"},
      {"text rule only for its member", R"({"x":false})", R"({"x":"false"})", R"({"x":"false"})"},
      {"one as list", R"({"copy_to":"n"})", R"({"copy_to":["n"]})", R"({"copy_to":"n"})"},
      {"two in the list", R"({"copy_to":"n"})", R"({"copy_to":["n","m"]})", R"({"copy_to":["n","m"]})"},
      {"renamed member", R"({"aggs":{"x":{"max":{"field":"f"}}}})",
       R"({"aggregations":{"x":{"max":{"field":"f","missing":0}}}})", R"({"aggs":{"x":{"max":{"field":"f"}}}})"},
      {"renamed and converted", R"({"throttle_period":"15m"})", R"({"throttle_period_in_millis":900000})",
       R"({"throttle_period":"15m"})"},
      {"renamed, other value", R"({"throttle_period":"15m"})", R"({"throttle_period_in_millis":60000})",
       R"({"throttle_period":60000})"},
      {"script text", R"({"script":"return true"})", R"({"script":{"source":"return true","lang":"lullscript"}})",
       R"({"script":"return true"})"},
      {"script with params is another", R"({"script":"x"})", R"({"script":{"source":"x","params":{"t":5}}})",
       R"({"script":{"source":"x","params":{"t":5}}})"},
      {"list elements kept", R"([{"a":1},{"b":2}])", R"([{"a":1,"z":0},{"b":2,"z":0}])", R"([{"a":1},{"b":2}])"},
      {"list of another length", R"([{"a":1}])", R"([{"a":1,"z":0},{"b":2}])", R"([{"a":1,"z":0},{"b":2}])"},
      {"kinds differ", R"({"a":"1"})", R"({"a":1})", R"({"a":1})"},
      {"object for a text", R"({"a":"x"})", R"({"a":{"x":1}})", R"({"a":{"x":1}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json configured = json::parse(c.configured), answered = json::parse(c.answered);
    // nlohmann compares numbers by value, so 1 and 1.0 are equal here; the "nested defaults" row
    // checks the value and not how it is spelled.
    EXPECT_EQ(KeepConfigured(configured, answered, kFilled), json::parse(c.want));
    // AnswerMeans has to agree with the merge: it is true exactly where merging gives back the
    // configuration. The row with a configured null that the answer leaves out is such a case, so
    // an absent member counts as equal to null.
    EXPECT_EQ(AnswerMeans(configured, answered, kFilled), json::parse(c.want) == configured);
  }
}

// Members only the answer holds are someone's change, but where the server fills them in.
TEST(AnswerForm, AddedMembersAreDriftWhereTheServerFillsNothingIn) {
  struct Case {
    const char* fills;  // null: nowhere
    const char* configured;
    const char* answered;
    // Two rows go beyond the paths. An added member that is null is dropped even without a fill-in
    // rule, and the path "aggs" matches by the configured name although the answer calls the
    // member "aggregations".
    const char* want;
  } cases[] = {
      {nullptr, R"({"a":1})", R"({"a":1,"b":2})", R"({"a":1,"b":2})"},
      {nullptr, R"({"a":1})", R"({"a":1,"b":null})", R"({"a":1})"},
      {"", R"({"a":1,"p":{"q":1}})", R"({"a":1,"b":2,"p":{"q":1,"r":2}})", R"({"a":1,"p":{"q":1,"r":2}})"},
      {"p", R"({"a":1,"p":{"q":1}})", R"({"a":1,"b":2,"p":{"q":1,"r":2}})", R"({"a":1,"b":2,"p":{"q":1}})"},
      {"*", R"({"x":{"q":1},"y":{"q":2}})", R"({"x":{"q":1,"r":0},"y":{"q":2,"r":0},"z":{}})",
       R"({"x":{"q":1},"y":{"q":2},"z":{}})"},
      {"**/script", R"({"a":{"b":{"script":{"source":"s"}}}})",
       R"({"a":{"b":{"script":{"source":"s","lang":"l"},"c":1}}})", R"({"a":{"b":{"script":{"source":"s"},"c":1}}})"},
      {"**/script", R"({"script":{"source":"s"}})", R"({"script":{"source":"s","lang":"l"}})",
       R"({"script":{"source":"s"}})"},
      {"inputs/*", R"({"inputs":[{"a":1},{"b":1}]})", R"({"inputs":[{"a":1,"d":0},{"b":1,"d":0}],"e":1})",
       R"({"inputs":[{"a":1},{"b":1}],"e":1})"},
      {"actions/*/logging", R"({"actions":{"log":{"logging":{"text":"t"}}}})",
       R"({"actions":{"log":{"logging":{"text":"t","level":"info"}},"copy_out":{"index":{"index":"elsewhere"}}}})",
       R"({"actions":{"log":{"logging":{"text":"t"}},"copy_out":{"index":{"index":"elsewhere"}}}})"},
      {"aggs", R"({"aggs":{"n":{}}})", R"({"aggregations":{"n":{},"m":{}}})", R"({"aggs":{"n":{}}})"},
  };
  for (const auto& c : cases) {
    // A null path can't be made into a std::string, so the trace shows a placeholder for it.
    SCOPED_TRACE(std::string(c.fills ? c.fills : "(nowhere)") + ": " + c.configured);
    // The rename is in force for every row. The fill-in rule is added only for a non-null path,
    // which keeps "nowhere" (null) apart from "at the top level" ("").
    std::vector<AnswerRewrite> rules = {{"aggs", "aggregations", nullptr}};
    if (c.fills != nullptr) rules.push_back(FillsIn(c.fills));
    const json configured = json::parse(c.configured), answered = json::parse(c.answered);
    EXPECT_EQ(KeepConfigured(configured, answered, rules), json::parse(c.want));
    EXPECT_EQ(AnswerMeans(configured, answered, rules), json::parse(c.want) == configured);
  }
}

// Where the server fills in only some members, any other member only the answer holds is a change.
TEST(AnswerForm, OnlyTheMembersTheServerFillsIn) {
  // The second argument lists the members that the server fills in, separated by spaces. An added
  // "level" inside a "logging" object is dropped, while "category" beside it is kept as a change;
  // at the top level "aggType" is dropped and "termSize" kept.
  constexpr AnswerRewrite kRules[] = {FillsIn("*/logging", "level"), FillsIn("", "aggType groupBy")};
  struct Case {
    const char* configured;
    const char* answered;
    const char* want;
  } cases[] = {
      {R"({"log":{"logging":{"text":"t"}}})", R"({"log":{"logging":{"text":"t","level":"info"}}})",
       R"({"log":{"logging":{"text":"t"}}})"},
      {R"({"log":{"logging":{"text":"t"}}})", R"({"log":{"logging":{"text":"t","level":"info","category":"x"}}})",
       R"({"log":{"logging":{"text":"t","category":"x"}}})"},
      {R"({"index":"i"})", R"({"index":"i","aggType":"count","groupBy":"all"})", R"({"index":"i"})"},
      {R"({"index":"i"})", R"({"index":"i","aggType":"count","termSize":5})", R"({"index":"i","termSize":5})"},
      // A configured member gone: what stands beside it is shown, defaults too.
      {R"({"index":"i"})", R"({"aggType":"count","indices":["i"]})", R"({"aggType":"count","indices":["i"]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answered);
    const json configured = json::parse(c.configured), answered = json::parse(c.answered);
    EXPECT_EQ(KeepConfigured(configured, answered, kRules), json::parse(c.want));
    EXPECT_EQ(AnswerMeans(configured, answered, kRules), json::parse(c.want) == configured);
  }
}

// Unlike the merge, this comparison is strict about members on both sides: one that a single side
// holds makes the documents differ, even when its value is null, as in {"a":1} against
// {"a":1,"b":null}.
TEST(AnswerForm, SameButForRewritesCountsMembersEachWay) {
  struct Case {
    const char* a;
    const char* b;
    // A conversion also applies when the member wasn't renamed: "1m" equals 60000 under either
    // name, whereas "5m" is 300000 and doesn't. For a script given as text, an object with the
    // same source and the "lang" shown in the accepted row is equal; another "lang" or added
    // "params" is a real difference.
    bool want;
  } cases[] = {
      {R"({"aggs":{"x":1}})", R"({"aggregations":{"x":1}})", true},
      {R"({"aggs":{"x":1}})", R"({"aggregations":{"x":1},"y":2})", false},
      {R"({"aggs":{"x":1},"y":2})", R"({"aggregations":{"x":1}})", false},
      {R"({"throttle_period":"1h"})", R"({"throttle_period_in_millis":3600000})", true},
      {R"({"dynamic":true,"copy_to":"a"})", R"({"dynamic":"true","copy_to":["a"]})", true},
      {R"({"a":1})", R"({"a":1.0})", true},
      {R"({"a":1})", R"({"a":2})", false},
      {R"({"a":1})", R"({"a":1,"b":null})", false},
      {R"({"a":null})", R"({"a":null})", true},
      // A throttle period the server changed, kept under the configured name or the server's.
      {R"({"throttle_period":"1m"})", R"({"throttle_period":60000})", true},
      {R"({"throttle_period":"1m"})", R"({"throttle_period_in_millis":60000})", true},
      {R"({"throttle_period":"5m"})", R"({"throttle_period":60000})", false},
      {R"({"script":"x"})", R"({"script":{"source":"x","lang":"lullscript"}})", true},
      {R"({"script":"x"})", R"({"script":{"source":"x","params":{"t":5}}})", false},
      {R"({"script":"x"})", R"({"script":{"source":"x","lang":"other"}})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
    // Either table: members only one side holds count even where the server fills in.
    EXPECT_EQ(SameButForRewrites(json::parse(c.a), json::parse(c.b), kRewrites), c.want);
    // The rules name a configured and a server side, but the result must not depend on which
    // document is passed first.
    EXPECT_EQ(SameButForRewrites(json::parse(c.b), json::parse(c.a), kRewrites), c.want);
    EXPECT_EQ(SameButForRewrites(json::parse(c.a), json::parse(c.b), kFilled), c.want);
  }
}

// If the answer means the same, the configured text comes back byte for byte, with its spacing and
// member order. Otherwise the result is the merged document as compact JSON, whose members
// nlohmann sorts by name; that is why the expected texts begin with "a" although the answer was
// written with "b" first.
TEST(AnswerForm, TextKeptVerbatimWhenTheAnswerMeansIt) {
  const json answered = json::parse(R"({"b":2,"a":1,"c":3})");
  EXPECT_EQ(*KeepConfiguredText(std::string_view("{ \"b\": 2,\n \"a\": 1 }"), answered, kFilled),
            "{ \"b\": 2,\n \"a\": 1 }");
  // The value 5 became 1, so the text can't be kept, and the fill-in rule still drops "b" and "c"
  // from the merged result.
  EXPECT_EQ(*KeepConfiguredText(std::string_view(R"({"a":5})"), answered, kFilled), R"({"a":1})");
  // Without rules nothing counts as filled in, so the same input now yields "b" and "c" as well.
  EXPECT_EQ(*KeepConfiguredText(std::string_view(R"({"a":5})"), answered), R"({"a":1,"b":2,"c":3})");
  // An absent, an empty and an unparsable configuration are treated alike: there is nothing to
  // merge with, so the whole answer is returned.
  EXPECT_EQ(*KeepConfiguredText(std::nullopt, answered), R"({"a":1,"b":2,"c":3})");
  EXPECT_EQ(*KeepConfiguredText(std::string_view(""), answered), R"({"a":1,"b":2,"c":3})");
  EXPECT_EQ(*KeepConfiguredText(std::string_view("not json"), answered), R"({"a":1,"b":2,"c":3})");
}

// Scheme and host are compared without regard to case, a missing port is taken as the scheme's
// default, and a lone "/" equals no path. User name, password and path must match exactly.
TEST(AnswerForm, Urls) {
  struct Case {
    const char* a;
    const char* b;
    bool want;
  } cases[] = {
      {"https://search.example.test", "https://search.example.test:443", true},
      {"https://search.example.test/", "https://search.example.test:443", true},
      {"HTTPS://Search.Example.test", "https://search.example.test:443", true},
      {"http://h", "http://h:80", true},
      {"http://h", "http://h:443", false},
      {"https://h:9200", "https://h:9200/", true},
      {"https://h/path", "https://h:443/path", true},
      {"https://h/path", "https://h:443/other", false},
      {"https://[::1]", "https://[::1]:443", true},
      {"https://h:8443", "https://h:443", false},
      {"h:443", "h", false},
      {"https://User@H", "https://User@h:443", true},
      {"https://User@h", "https://user@h", false},
      {"https://u:Pass@h", "https://u:pass@h", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
    EXPECT_EQ(SameUrl(c.a, c.b), c.want);
    EXPECT_EQ(SameUrl(c.b, c.a), c.want);
  }
}

// One side must be a text with a unit and the other a number of milliseconds, in either order. 15m
// is 15 * 60 * 1000 = 900000, and 2d is 2 * 86400000 = 172800000.
TEST(AnswerForm, Durations) {
  EXPECT_TRUE(DurationAsMillis("15m", 900000));
  EXPECT_TRUE(DurationAsMillis(900000, "15m"));
  EXPECT_TRUE(DurationAsMillis("1.5s", 1500));
  EXPECT_TRUE(DurationAsMillis("2d", 172800000));
  EXPECT_TRUE(DurationAsMillis("250ms", 250));
  EXPECT_FALSE(DurationAsMillis("15m", 900001));
  // An unknown unit, a unit without digits and a pair of two texts are all refused; "m" in
  // particular must not be read as zero.
  EXPECT_FALSE(DurationAsMillis("15x", 15));
  EXPECT_FALSE(DurationAsMillis("m", 0));
  EXPECT_FALSE(DurationAsMillis("15m", "900000"));
  // Exactly, through numbers no double holds.
  EXPECT_TRUE(DurationAsMillis("9007199254740993ms", json(uint64_t{9007199254740993})));
  // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992. A comparison through
  // doubles would call these two equal.
  EXPECT_FALSE(DurationAsMillis("9007199254740993ms", json(uint64_t{9007199254740992})));
  EXPECT_TRUE(DurationAsMillis("0.5ms", 0.5));
  // A nanosecond is 0.000001 ms and must not be rounded down to 0.
  EXPECT_FALSE(DurationAsMillis("1nanos", 0));
  EXPECT_FALSE(DurationAsMillis("1s", -1000));
}

// Exactly one side must be a number and the other a text holding that number. Two numbers or two
// texts give false even when they are equal, as do booleans.
TEST(AnswerForm, NumbersAsText) {
  struct Case {
    const char* a;
    const char* b;
    // The text is compared by value, so "1.50" matches 1.5, but it must be a number from end to
    // end: a leading space, a trailing letter or an empty text fails.
    bool want;
  } cases[] = {
      {"200", R"("200")", true},   {"1.5", R"("1.50")", true},   {"200", R"("201")", false},
      {"200", R"(" 200")", false}, {"200", R"("200x")", false},  {"200", R"("")", false},
      {"200", "200", false},       {"true", R"("true")", false}, {R"("200")", R"("200")", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
    EXPECT_EQ(NumberAsText(json::parse(c.a), json::parse(c.b)), c.want);
    EXPECT_EQ(NumberAsText(json::parse(c.b), json::parse(c.a)), c.want);
  }
  // A rule with an empty member name isn't tied to one member, so here it reaches the elements
  // inside the "status" list. The fill-in rule at the top level accounts for "m" being dropped.
  constexpr AnswerRewrite kStatus[] = {{{}, {}, NumberAsText}, FillsIn("")};
  EXPECT_EQ(
      KeepConfigured(json::parse(R"({"status":[200,201]})"), json::parse(R"({"status":["200","201"],"m":1})"), kStatus),
      json::parse(R"({"status":[200,201]})"));
}

// Holds when one side is an object or a list and the other a text that parses to the same value. A
// scalar doesn't qualify: 1 against "1" is false.
TEST(AnswerForm, JsonAnsweredAsText) {
  struct Case {
    // The fields are json and not C strings so that a row can hold either a parsed document or a
    // JSON string containing one; parsing both in the loop would lose that difference.
    json configured;
    json answered;
    bool want;
  } cases[] = {
      {json::parse(R"({"a":[1,"b"]})"), R"({ "a": [1, "b"] })", true},
      {json::parse(R"([1])"), "[1]", true},
      {R"({"a":1})", json::parse(R"({"a":1})"), true},
      {json::parse(R"({"a":1})"), R"({"a":2})", false},
      {json::parse(R"({"a":1})"), "not json", false},
      {1, "1", false},
      {"x", "x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configured.dump() + " ~ " + c.answered.dump());
    EXPECT_EQ(JsonAsText(c.configured, c.answered), c.want);
  }
}

// Both sides are texts here. Letter case and a leading space don't matter, and amounts are
// compared exactly across units: 1.1d is 1.1 * 86400 = 95040 s.
TEST(AnswerForm, SameDurations) {
  struct Case {
    const char* a;
    const char* b;
    // A text that is no duration matches nothing, not even itself, as with "x" and "1.2.3s". A
    // bare "0" needs no unit, but "7" does. Tiny amounts aren't rounded away, so 0.0001nanos
    // differs from 0.
    bool want;
  } cases[] = {
      {"7d", "7d", true},
      {"7D", "7d", true},
      {" 7d", "7d", true},
      {"1h", "60m", true},
      {"0", "0ms", true},
      {"7d", "8d", false},
      {"7d", "7", false},
      {"x", "x", false},
      {"1h", "3600000", false},
      {"1.1d", "95040s", true},
      {"0.001s", "1ms", true},
      {"1.5h", "90m", true},
      {"9007199254740993ms", "9007199254740992ms", false},
      {"0.0001nanos", "0", false},
      {"1.2.3s", "1.2.3s", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
    EXPECT_EQ(SameDuration(c.a, c.b), c.want);
    EXPECT_EQ(SameDuration(c.b, c.a), c.want);
  }
  // Two equal JSON numbers are still not durations, since neither is a text with a unit.
  EXPECT_FALSE(SameDuration(json(1), json(1)));
}

// There is no merging here: the result is either the configured text unchanged or the whole
// answer.
TEST(AnswerForm, TextKeptOnlyWithoutAddedMembers) {
  const json answered = json::parse(R"({"copy_to":["a"],"b":2})");
  EXPECT_EQ(*KeepSameText(std::string_view(R"({"b": 2, "copy_to": "a"})"), answered, kRewrites),
            R"({"b": 2, "copy_to": "a"})");
  // The configuration lacks "b", so the answer is returned entire, and "copy_to" appears as the
  // server's list and not as the configured "a".
  EXPECT_EQ(*KeepSameText(std::string_view(R"({"copy_to": "a"})"), answered, kRewrites), R"({"b":2,"copy_to":["a"]})");
  EXPECT_EQ(*KeepSameText(std::nullopt, answered, kRewrites), R"({"b":2,"copy_to":["a"]})");
  EXPECT_EQ(*KeepSameText(std::string_view("{bad"), answered, kRewrites), R"({"b":2,"copy_to":["a"]})");
}

// Units are powers of 1024: 1.5gb is 1.5 * 1073741824 = 1610612736 bytes. A unit is required, so
// "50" isn't "50b", and text that is no size doesn't match even itself. Fractions and large counts
// are compared exactly: 0.1b isn't 0b, and 2^53 + 1 bytes differ from 2^53.
TEST(AnswerForm, SameByteSizes) {
  struct Case {
    const char* a;
    const char* b;
    bool want;
  } cases[] = {
      {"50GB", "50gb", true},  {"1gb", "1024mb", true}, {"1.5gb", "1610612736b", true},
      {"10 mb", "10mb", true}, {"50gb", "51gb", false}, {"50", "50b", false},
      {"gb", "gb", false},     {"5xb", "5b", false},    {"9007199254740993b", "9007199254740992b", false},
      {"0.5kb", "512b", true}, {"0.1b", "0b", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
    EXPECT_EQ(SameByteSize(c.a, c.b), c.want);
    EXPECT_EQ(SameByteSize(c.b, c.a), c.want);
  }
}

// Texts that parse are compared as documents under the rules, with added members counting as a
// difference. Texts that don't parse are the same only if they are identical, and an empty text
// doesn't stand for an empty object.
TEST(AnswerForm, SameTexts) {
  EXPECT_TRUE(SameTextButForRewrites(R"({"copy_to": "a"})", R"({"copy_to":["a"]})", kRewrites));
  EXPECT_FALSE(SameTextButForRewrites(R"({"copy_to": "a"})", R"({"copy_to":["a"],"b":1})", kRewrites));
  EXPECT_TRUE(SameTextButForRewrites("{bad", "{bad", kRewrites));
  EXPECT_FALSE(SameTextButForRewrites("{bad", "{}", kRewrites));
  EXPECT_FALSE(SameTextButForRewrites("", "{}", kRewrites));
}

}  // namespace
}  // namespace utils
