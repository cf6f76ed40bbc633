// The record codec: presences, member types, key orders, escapes, number forms and lenient reading,
// with the expected JSON written by hand.
#include <gtest/gtest.h>

#include <array>

#include "libs/openapi/record.h"

namespace {

using openapi::KeyOrder;
using openapi::Nullable;
using openapi::Record;
using openapi::RecordDesc;

// Values are checked on reading but not on writing: assigning "blue" is accepted and written as it
// is, while reading it fails. The comparison is case-sensitive, so "Red" is refused too.
struct Color : openapi::StringEnum<Color> {
  using StringEnum::StringEnum;
  // Appears in error texts such as "Red is not a valid Color".
  static constexpr const char* kName = "Color";
  // The size is spelled out: adding a value without raising it fails to compile, and raising it
  // alone would leave a null pointer at the end.
  static constexpr std::array<const char*, 2> kValues = {"red", "green"};
};

// Its single member is optional, so an untouched Inner is written as {} and never as null.
struct Inner {
  std::optional<std::string> Interval;
  // The description is built on the first call and lives until the program ends, so references to
  // it may be kept. Codec finds the members of a record through this function.
  static const RecordDesc& Describe() {
    static const RecordDesc d = Record<Inner>("Inner", KeyOrder::Sorted).Opt(&Inner::Interval, "interval").Build();
    return d;
  }
};

// Declared in an order unlike the key order, one member of each presence and kind.
struct Sample {
  std::string Zeta;                                              // required
  std::optional<int32_t> Count;                                  // optional
  // Three states are kept apart: unset is left out, SetNull writes null, and Set writes the value.
  Nullable<std::string> Throttle;                                // nullable
  // Also a Nullable, but registered with ReqNul, so unset is written as null instead of being left
  // out.
  Nullable<std::string> Owner;                                   // required nullable
  std::optional<std::vector<std::string>> Tags;                  // optional list
  // An optional under Req: the key is always written, as null while absent and as [] once an empty
  // list is emplaced.
  std::optional<std::vector<std::string>> Muted;                 // required list
  std::optional<nlohmann::json> Params;                          // required JSON object
  // "$" sorts before the letters, so this key comes first in the written object although it is
  // declared in the middle.
  std::optional<nlohmann::json> State;                           // optional JSON object, key "$state"
  Inner Schedule;                                                // required nested record
  std::optional<Inner> Delay;                                    // optional nested record
  std::optional<float> Ratio;                                    // optional 32-bit float
  std::optional<double> Wide;                                    // optional 64-bit float
  std::optional<openapi::Time> At;                               // optional timestamp
  Nullable<openapi::Time> Next;                                  // nullable timestamp
  // A default Color holds the empty text, which is written as "hue":"".
  Color Hue;                                                     // required enum
  std::optional<Color> Tint;                                     // optional enum
  std::optional<std::map<std::string, Inner>> ByName;            // optional map of records
  std::optional<std::vector<std::optional<std::string>>> Holes;  // list of optional strings
  // Needs the full 64 bits: the reading test stores 9007199254740993 here, which a double cannot
  // hold.
  std::optional<int64_t> Big;

  static const RecordDesc& Describe() {
    // The presence is chosen by the method called here, not by the member's type: Muted and Tags
    // share one type but use Req and Opt. With KeyOrder::Sorted the order of these calls does not
    // affect the written JSON, though MissingRequired reports keys in this order.
    static const RecordDesc d = Record<Sample>("Sample", KeyOrder::Sorted)
                                    .Req(&Sample::Zeta, "zeta")
                                    .Opt(&Sample::Count, "count")
                                    .Nul(&Sample::Throttle, "throttle")
                                    .ReqNul(&Sample::Owner, "owner")
                                    .Opt(&Sample::Tags, "tags")
                                    .Req(&Sample::Muted, "muted")
                                    .Req(&Sample::Params, "params")
                                    .Opt(&Sample::State, "$state")
                                    .Req(&Sample::Schedule, "schedule")
                                    .Opt(&Sample::Delay, "delay")
                                    .Opt(&Sample::Ratio, "ratio")
                                    .Opt(&Sample::Wide, "wide")
                                    .Opt(&Sample::At, "at")
                                    .Nul(&Sample::Next, "next")
                                    .Req(&Sample::Hue, "hue")
                                    .Opt(&Sample::Tint, "tint")
                                    .Opt(&Sample::ByName, "byName")
                                    .Opt(&Sample::Holes, "holes")
                                    .Opt(&Sample::Big, "big")
                                    .Build();
    return d;
  }
};

// What an untouched Sample writes: the six required members with their empty forms. A text or enum
// gives "", a list, JSON object or nullable gives null, and a nested record gives {}.
const char* kEmptySample = R"({"hue":"","muted":null,"owner":null,"params":null,"schedule":{},"zeta":""})";

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A failed
// Marshal is recorded and "" is returned, so the caller's comparison fails as well.
std::string Enc(const Sample& s) {
  auto r = openapi::Marshal(s);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message());
  return r.ok() ? *r : "";
}

// Each row changes an untouched Sample and compares the whole JSON text, so a key too many, a
// missing one or a wrong order fails just like a wrong value.
TEST(Codec, WritesEachPresence) {
  struct Case {
    const char* name;
    std::function<void(Sample&)> fill;
    std::string want;
  };
  std::vector<Case> cases = {
      {"nothing set: required written, optional and unset nullable left out", [](Sample&) {}, kEmptySample},
      {"optional present", [](Sample& s) { s.Count = 0; },
       R"({"count":0,"hue":"","muted":null,"owner":null,"params":null,"schedule":{},"zeta":""})"},
      {"nullable set to null", [](Sample& s) { s.Throttle.SetNull(); },
       R"({"hue":"","muted":null,"owner":null,"params":null,"schedule":{},"throttle":null,"zeta":""})"},
      {"nullable and required nullable set",
       [](Sample& s) {
         s.Throttle.Set("1m");
         s.Owner.Set("admin");
       },
       R"({"hue":"","muted":null,"owner":"admin","params":null,"schedule":{},"throttle":"1m","zeta":""})"},
      {"empty lists and objects present",
       [](Sample& s) {
         // emplace() makes a member present with nothing in it, so it is written as [] or {}. That
         // has to stay distinct from the absent forms in the first row, where "tags" is missing
         // and "muted" is null.
         s.Tags.emplace();
         s.Muted.emplace();
         s.Params = nlohmann::json::object();
         s.State = nlohmann::json::object();
         s.ByName.emplace();
       },
       R"({"$state":{},"byName":{},"hue":"","muted":[],"owner":null,"params":{},"schedule":{},"tags":[],"zeta":""})"},
      {"nested records",
       [](Sample& s) {
         s.Schedule.Interval = "1m";
         s.Delay.emplace();
         // Given as b and then a, but std::map iterates by key, so "a" is written first. The Inner
         // without an interval becomes {}.
         s.ByName = std::map<std::string, Inner>{{"b", Inner{"2m"}}, {"a", Inner{}}};
       },
       R"({"byName":{"a":{},"b":{"interval":"2m"}},"delay":{},"hue":"","muted":null,"owner":null,"params":null,"schedule":{"interval":"1m"},"zeta":""})"},
      {"free JSON with sorted keys and escapes",
       [](Sample& s) { s.Params = nlohmann::json::parse(R"({"z":1,"a":[true,null,"<b>&"],"m":{"y":2.5,"x":-3}})"); },
       R"({"hue":"","muted":null,"owner":null,"params":{"a":[true,null,"\u003cb\u003e\u0026"],"m":{"x":-3,"y":2.5},"z":1},"schedule":{},"zeta":""})"},
      {"list with a null element",
       [](Sample& s) {
         // An absent element is written as null and keeps its place; dropping it would move "c" to
         // index 1.
         s.Holes = std::vector<std::optional<std::string>>{"a", std::nullopt, "c"};
       },
       R"({"holes":["a",null,"c"],"hue":"","muted":null,"owner":null,"params":null,"schedule":{},"zeta":""})"},
      {"enums written unchecked",
       [](Sample& s) {
         // "blue" is not among kValues, yet it is written: a client can pass on values its own
         // list does not know.
         s.Hue = "blue";
         s.Tint = Color("red");
       },
       R"({"hue":"blue","muted":null,"owner":null,"params":null,"schedule":{},"tint":"red","zeta":""})"},
  };
  for (const auto& c : cases) {
    // A fresh Sample per row, so nothing set by an earlier row leaks into this one.
    Sample s;
    c.fill(s);
    EXPECT_EQ(Enc(s), c.want) << c.name;
  }
}

TEST(Codec, StringEscapes) {
  struct Case {
    std::string in, want;
  };
  std::vector<Case> cases = {
      {"a<b>&c", R"("a\u003cb\u003e\u0026c")"},
      {"q\"\\", R"("q\"\\")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {"\xe2\x80\xa8\xe2\x80\xa9", R"("\u2028\u2029")"},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
      {"bad\xff\xc3", R"("bad\ufffd\ufffd")"},
  };
  for (const auto& c : cases) {
    openapi::Writer w;
    w.String(c.in);
    // Take returns the text with its surrounding quotes, so the expected values include them.
    EXPECT_EQ(w.Take(), c.want) << c.in;
  }
}

// Floats are written with the fewest digits that read back as the same value, whole ones without
// ".0", and exponents without padding: 1e-7, not 1e-07.
TEST(Codec, NumberForms) {
  struct F32 {
    float in;
    const char* want;
  };
  // The 32-bit form needs its own function: 0.1f widened to double is 0.10000000149011612, and
  // formatting that would show digits the float never had.
  for (const auto& c : std::vector<F32>{{0.1f, "0.1"},
                                        {1.1f, "1.1"},
                                        {3.0f, "3"},
                                        {2.0f, "2"},
                                        {0.0f, "0"},
                                        {-0.5f, "-0.5"},
                                        {16777216.0f, "16777216"},
                                        {1e-7f, "1e-7"},
                                        {1e21f, "1e+21"},
                                        {123.456f, "123.456"}}) {
    EXPECT_EQ(openapi::FormatFloat32(c.in), c.want) << c.want;
  }
  struct F64 {
    double in;
    const char* want;
  };
  // The neighbours 9007199254740991 and 9007199254740992 (2^53) mark where whole doubles change to
  // exponent form. At the small end 0.000001 is still plain and 0.0000001 becomes 1e-7.
  for (const auto& c : std::vector<F64>{{0.99, "0.99"},
                                        {2.0, "2"},
                                        {0.000001, "0.000001"},
                                        {0.0000001, "1e-7"},
                                        {1e21, "1e+21"},
                                        {1e20, "1e+20"},
                                        {9007199254740991.0, "9007199254740991"},
                                        {9007199254740992.0, "9.007199254740992e+15"},
                                        {1152921504606846976.0, "1.152921504606847e+18"},
                                        {-1152921504606846976.0, "-1.152921504606847e+18"},
                                        {0.1, "0.1"},
                                        {-1.5e-10, "-1.5e-10"}}) {
    EXPECT_EQ(openapi::FormatFloat64(c.in), c.want) << c.want;
  }
  // Any JSON value read back from what the writer wrote is the value it held, of the same kind: a
  // double from 2^53 on is read back as a double, not as an integer.
  for (const char* text : {"1.152921504606846976e18", "1152921504606846976", "18446744073709551615",
                           "1.8446744073709550e19", "-9.223372036854775808e18", "1e21", "0.1", "1.5e-7"}) {
    // The texts come in pairs of one size but different kinds: 1.152921504606846976e18 is held as
    // a double and 1152921504606846976 as an integer. 18446744073709551615 is the largest unsigned
    // 64-bit value.
    auto held = openapi::ParseJSON(text);
    ASSERT_TRUE(held.ok()) << text;
    openapi::Writer w;
    w.Json(*held);
    auto back = openapi::ParseJSON(w.out());
    ASSERT_TRUE(back.ok()) << w.out();
    // The type is compared on its own because nlohmann::json treats 1 and 1.0 as equal, so
    // comparing values would miss a double that came back as an integer.
    EXPECT_EQ(back->type(), held->type()) << text << " written " << w.out();
    EXPECT_EQ(back->dump(), held->dump()) << text << " written " << w.out();
  }
  // Both members hold 0.1 in different widths and must both be written as 0.1, which shows that
  // the record codec picks the formatter by member type.
  Sample s;
  s.Ratio = 0.1f;
  s.Wide = 0.1;
  EXPECT_EQ(Enc(s),
            R"({"hue":"","muted":null,"owner":null,"params":null,"ratio":0.1,"schedule":{},"wide":0.1,"zeta":""})");
  // JSON has no form for infinity, so the whole Marshal fails. Enc is not used here, as it would
  // count the expected error as a test failure.
  s.Wide = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(openapi::Marshal(s).ok());
}

// Parsing keeps the offset, so a time is written back in the zone it came with. Trailing zeros of
// the fraction are dropped (.500 becomes .5), and an offset of +00:00 is written as Z. Refused are
// 29 February outside a leap year, a space in place of the "T", and a missing zone.
TEST(Codec, Timestamps) {
  struct Case {
    const char* in;
    const char* want;  // written back; nullptr when parsing fails
  };
  std::vector<Case> cases = {
      {"2024-03-01T10:20:30Z", "2024-03-01T10:20:30Z"},
      {"2024-03-01T10:20:30.500Z", "2024-03-01T10:20:30.5Z"},
      {"2024-03-01T10:20:30.123456789+02:00", "2024-03-01T10:20:30.123456789+02:00"},
      {"2024-02-29T00:00:00-05:30", "2024-02-29T00:00:00-05:30"},
      {"2024-02-29T00:00:00+00:00", "2024-02-29T00:00:00Z"},
      {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
      {"2023-02-29T00:00:00Z", nullptr},
      {"2024-03-01 10:20:30Z", nullptr},
      {"2024-03-01T10:20:30", nullptr},
      {"yesterday", nullptr},
  };
  for (const auto& c : cases) {
    auto t = openapi::Time::Parse(c.in);
    // Rows without an expected text must fail to parse; the rest of the loop would dereference a
    // result that is not there.
    if (!c.want) {
      EXPECT_FALSE(t.ok()) << c.in;
      continue;
    }
    ASSERT_TRUE(t.ok()) << c.in << ": " << t.error().message();
    EXPECT_EQ(*t->Format(), c.want);
  }
  // One instant, two offsets; 2024-03-01T10:20:30Z is 1709288430 seconds after the epoch.
  EXPECT_EQ(*openapi::Time::Parse("2024-03-01T12:20:30+02:00"), openapi::Time::FromUnix(1709288430, 0, 120));
  EXPECT_EQ(openapi::Time::Parse("2024-03-01T10:20:30Z")->Seconds, 1709288430);
  // "Z" names UTC; a zero offset names no zone.
  EXPECT_TRUE(openapi::Time::Parse("2024-03-01T10:20:30Z")->Utc);
  // Both spellings are written back as "Z", so this flag is what still tells them apart after
  // parsing.
  EXPECT_FALSE(openapi::Time::Parse("2024-03-01T10:20:30+00:00")->Utc);
  EXPECT_FALSE(openapi::Time::Parse("2024-03-01T12:20:30+02:00")->Utc);
  // A default Time is the start of year 1 and not the Unix epoch, so a real 1970-01-01 is not
  // mistaken for an empty one.
  EXPECT_TRUE(openapi::Time{}.IsZero());
  EXPECT_EQ(*openapi::Time{}.Format(), "0001-01-01T00:00:00Z");
  // A year beyond 9999 has no RFC 3339 form: writing fails.
  Sample s;
  // The first second that is out of range; one less is 9999-12-31T23:59:59Z.
  s.At = openapi::Time::FromUnix(253402300800);  // 10000-01-01
  EXPECT_FALSE(openapi::Marshal(s).ok());
}

// One body with the deviations reading accepts: keys in another case, unknown keys with nested
// content, null for optional members, and a whole number for a float. "muted" is missing
// altogether, and the read still succeeds.
TEST(Codec, ReadsLeniently) {
  Sample s;
  auto st = openapi::Unmarshal(
      R"({"ZETA":"z","Count":5,"unknown":{"deep":[1,2]},"throttle":null,"owner":"me","tags":[],"params":{"k":1.0},
          "$state":{"s":true},"schedule":{"interval":"5m","extra":1},"delay":null,"ratio":3,"at":"2024-01-02T03:04:05Z",
          "next":null,"hue":"red","tint":null,"byName":{"x":{"interval":"1s"}},"holes":["a",null],"big":9007199254740993})",
      s);
  ASSERT_TRUE(st.ok()) << st.error().message();
  EXPECT_EQ(s.Zeta, "z");  // matched ignoring case
  EXPECT_EQ(s.Count, 5);
  EXPECT_TRUE(s.Throttle.IsNull());
  EXPECT_EQ(*s.Owner.Get(), "me");
  ASSERT_TRUE(s.Tags);
  EXPECT_TRUE(s.Tags->empty());
  EXPECT_EQ(s.Params->at("k"), 1.0);
  EXPECT_EQ(s.Schedule.Interval, "5m");
  // Null leaves an optional member absent, so "delay" is gone when written back. The nullable
  // "next" remembers its null and is written again.
  EXPECT_FALSE(s.Delay);
  EXPECT_EQ(s.Ratio, 3.0f);
  EXPECT_EQ(s.At->Seconds, 1704164645);
  // Set but null: IsSet tells whether the key was given, not whether there is a value.
  EXPECT_TRUE(s.Next.IsSet());
  EXPECT_EQ(s.Hue.value, "red");
  EXPECT_FALSE(s.Tint);
  EXPECT_EQ(s.ByName->at("x").Interval, "1s");
  EXPECT_EQ((*s.Holes)[1], std::nullopt);
  // This is 2^53 + 1. Going through a double would turn it into 9007199254740992, so the check
  // shows that integers are read directly.
  EXPECT_EQ(s.Big, 9007199254740993);
  // Written back: only what the record declares.
  EXPECT_EQ(
      Enc(s),
      R"({"$state":{"s":true},"at":"2024-01-02T03:04:05Z","big":9007199254740993,"byName":{"x":{"interval":"1s"}},"count":5,"holes":["a",null],"hue":"red","muted":null,"next":null,"owner":"me","params":{"k":1},"ratio":3,"schedule":{"interval":"5m"},"tags":[],"throttle":null,"zeta":"z"})");
}

// Reads into a record that already holds values, because what null does shows only against an
// earlier value. Keys missing from the body leave their members alone.
TEST(Codec, NullAndMissingKeys) {
  Sample s;
  s.Zeta = "kept";
  s.Count = 1;
  s.Tags = std::vector<std::string>{"t"};
  s.Schedule.Interval = "1m";
  ASSERT_TRUE(openapi::Unmarshal(R"({"zeta":null,"count":null,"tags":null,"schedule":null,"owner":null})", s).ok());
  EXPECT_EQ(s.Zeta, "kept");             // required string keeps its value
  EXPECT_FALSE(s.Count);                 // optional becomes absent
  EXPECT_FALSE(s.Tags);                  // list becomes absent
  EXPECT_EQ(s.Schedule.Interval, "1m");  // required record keeps its value
  EXPECT_TRUE(s.Owner.IsNull());
  // A required enum handed null is read as the empty text, which is not allowed.
  auto st = openapi::Unmarshal(R"({"hue":null})", s);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message(), "error reading 'hue': null is not a valid Color");
  // An empty object reads without error although required keys are missing. Unmarshal does not
  // enforce them; MissingRequired is the separate check for that.
  Sample e;
  ASSERT_TRUE(openapi::Unmarshal("{}", e).ok());
  EXPECT_EQ(Enc(e), kEmptySample);
}

// A one-of of a text and a list of texts, read as the generated unions are: null fits both
// choices, so the union itself refuses it.
struct Either {
  // Reading leaves at most one of the two choices set, and a default Either has neither.
  std::optional<std::string> Text;
  std::optional<std::vector<std::string>> List;
  // Both choices are cleared first, so reading a list over an earlier text does not leave both
  // set. The null check must come before the last branch, which takes whatever is not a string: a
  // number there fails with the list's own error, but null would not reach this message.
  common::Status ReadJSON(const nlohmann::json& j) {
    Text.reset();
    List.reset();
    if (j.is_null()) return common::Error("data matches more than one schema in oneOf(Either)");
    if (j.is_string()) return openapi::UnmarshalValue(j, Text.emplace());
    return openapi::UnmarshalValue(j, List.emplace());
  }
  // Text goes first should both be set. With neither set nothing reaches the writer.
  common::Status WriteJSON(openapi::Writer& w) const {
    if (Text)
      w.String(*Text);
    else if (List)
      openapi::Codec<std::vector<std::string>>::Write(w, *List);
    return {};
  }
  // Lets the null test compare a union with Either{} to see that neither choice is left.
  bool operator==(const Either&) const = default;
};

// One member per kind and presence: required (Req), optional (Opt), nullable (Nul) and required
// nullable held by value (ReqNul).
struct Nulls {
  Color ReqEnum;
  std::optional<Color> OptEnum;
  Nullable<Color> NulEnum;
  // Held by value, so there is no room for a separate null state: null leaves the empty text
  // behind, and that is written as "" and not as null.
  Color ValEnum;
  Either ReqUnion;
  std::optional<Either> OptUnion;
  Nullable<Either> NulUnion;
  Either ValUnion;
  Inner ReqRecord;
  std::optional<Inner> OptRecord;
  Nullable<Inner> NulRecord;
  Inner ValRecord;
  // An optional under Req, so null can make it absent. ValList below is a plain vector, where null
  // can only leave it empty.
  std::optional<std::vector<Color>> ReqList;
  std::optional<std::vector<Color>> OptList;
  Nullable<std::vector<Color>> NulList;
  std::vector<Color> ValList;
  std::optional<std::map<std::string, Inner>> ReqMap;
  std::optional<std::map<std::string, Inner>> OptMap;
  std::map<std::string, Inner> ValMap;
  std::string ReqText;
  std::optional<std::string> OptText;

  static const RecordDesc& Describe() {
    // Each member must be registered with the presence its name begins with, where Val stands for
    // ReqNul; a mismatch here would make the table below test the wrong rule.
    static const RecordDesc d = Record<Nulls>("Nulls", KeyOrder::Sorted)
                                    .Req(&Nulls::ReqEnum, "reqEnum")
                                    .Opt(&Nulls::OptEnum, "optEnum")
                                    .Nul(&Nulls::NulEnum, "nulEnum")
                                    .ReqNul(&Nulls::ValEnum, "valEnum")
                                    .Req(&Nulls::ReqUnion, "reqUnion")
                                    .Opt(&Nulls::OptUnion, "optUnion")
                                    .Nul(&Nulls::NulUnion, "nulUnion")
                                    .ReqNul(&Nulls::ValUnion, "valUnion")
                                    .Req(&Nulls::ReqRecord, "reqRecord")
                                    .Opt(&Nulls::OptRecord, "optRecord")
                                    .Nul(&Nulls::NulRecord, "nulRecord")
                                    .ReqNul(&Nulls::ValRecord, "valRecord")
                                    .Req(&Nulls::ReqList, "reqList")
                                    .Opt(&Nulls::OptList, "optList")
                                    .Nul(&Nulls::NulList, "nulList")
                                    .ReqNul(&Nulls::ValList, "valList")
                                    .Req(&Nulls::ReqMap, "reqMap")
                                    .Opt(&Nulls::OptMap, "optMap")
                                    .ReqNul(&Nulls::ValMap, "valMap")
                                    .Req(&Nulls::ReqText, "reqText")
                                    .Opt(&Nulls::OptText, "optText")
                                    .Build();
    return d;
  }
};

// For each key a Nulls is filled from the full body and then read again from a body that holds
// just this key as null. What changes is therefore the effect of null on a member that had a
// value.
TEST(Codec, NullPerMemberKindAndPresence) {
  // Gives every member something to lose. Empty values count as present too: "optList":[] and
  // "nulRecord":{} must still turn into absent and null.
  const std::string full = R"({"reqEnum":"red","optEnum":"red","nulEnum":"red","valEnum":"red",
      "reqUnion":"u","optUnion":"u","nulUnion":["u"],"valUnion":["u"],
      "reqRecord":{"interval":"1m"},"optRecord":{"interval":"1m"},"nulRecord":{},"valRecord":{"interval":"1m"},
      "reqList":["red"],"optList":[],"nulList":["green"],"valList":["red"],
      "reqMap":{"a":{}},"optMap":{"a":{}},"valMap":{"a":{}},"reqText":"t","optText":"t"})";
  struct Case {
    const char* key;
    const char* error;                        // nullptr: the read succeeds
    // Left null in the rows that expect an error; the loop moves on before calling it, as calling
    // an empty std::function throws.
    std::function<bool(const Nulls&)> unset;  // the member holds no value afterwards
  };
  // The presence decides as much as the kind does. A required record or text keeps its earlier
  // value ("1m", "t"), the same record under ReqNul is emptied, and an enum or union refuses null
  // under Req but accepts it under the other three presences.
  const Case cases[] = {
      {"reqEnum", "error reading 'reqEnum': null is not a valid Color", nullptr},
      {"optEnum", nullptr, [](const Nulls& n) { return !n.OptEnum; }},
      {"nulEnum", nullptr, [](const Nulls& n) { return n.NulEnum.IsNull(); }},
      {"valEnum", nullptr, [](const Nulls& n) { return n.ValEnum.value.empty(); }},
      {"reqUnion", "error reading 'reqUnion': data matches more than one schema in oneOf(Either)", nullptr},
      {"optUnion", nullptr, [](const Nulls& n) { return !n.OptUnion; }},
      {"nulUnion", nullptr, [](const Nulls& n) { return n.NulUnion.IsNull(); }},
      {"valUnion", nullptr, [](const Nulls& n) { return n.ValUnion == Either{}; }},
      // A required record, list or map reads null as absent, as it always has.
      {"reqRecord", nullptr, [](const Nulls& n) { return n.ReqRecord.Interval == "1m"; }},
      {"optRecord", nullptr, [](const Nulls& n) { return !n.OptRecord; }},
      {"nulRecord", nullptr, [](const Nulls& n) { return n.NulRecord.IsNull(); }},
      {"valRecord", nullptr, [](const Nulls& n) { return !n.ValRecord.Interval; }},
      {"reqList", nullptr, [](const Nulls& n) { return !n.ReqList; }},
      {"optList", nullptr, [](const Nulls& n) { return !n.OptList; }},
      {"nulList", nullptr, [](const Nulls& n) { return n.NulList.IsNull(); }},
      {"valList", nullptr, [](const Nulls& n) { return n.ValList.empty(); }},
      {"reqMap", nullptr, [](const Nulls& n) { return !n.ReqMap; }},
      {"optMap", nullptr, [](const Nulls& n) { return !n.OptMap; }},
      {"valMap", nullptr, [](const Nulls& n) { return n.ValMap.empty(); }},
      {"reqText", nullptr, [](const Nulls& n) { return n.ReqText == "t"; }},
      {"optText", nullptr, [](const Nulls& n) { return !n.OptText; }},
  };
  for (const auto& c : cases) {
    // Adds the key to each failure message, since the checks below would otherwise look the same
    // for all rows.
    SCOPED_TRACE(c.key);
    Nulls n;
    ASSERT_TRUE(openapi::Unmarshal(full, n).ok());
    // The key matched ignoring case names the member by its declared key all the same.
    std::string key = c.key;
    // Raises the first letter by ASCII arithmetic, so "reqEnum" becomes "ReqEnum". This holds as
    // long as the keys in the table begin with a small letter.
    key[0] = static_cast<char>(key[0] - 'a' + 'A');
    // Reads into the same n on purpose: a fresh one would be empty anyway and could not show what
    // null removes.
    auto st = openapi::Unmarshal("{\"" + key + "\":null}", n);
    if (c.error) {
      ASSERT_FALSE(st.ok());
      EXPECT_EQ(st.error().message(), c.error);
      continue;
    }
    ASSERT_TRUE(st.ok()) << st.error().message();
    EXPECT_TRUE(c.unset(n));
  }
  // A member held by value under ReqNul is still written, with its empty value when not set.
  Nulls n;
  // A union writes nothing while it has no choice, so the two that are always written get one
  // before Marshal. The empty list also shows that [] is a choice of its own.
  n.ReqUnion.List.emplace();
  n.ValUnion.Text = "u";
  auto text = openapi::Marshal(n);
  ASSERT_TRUE(text.ok()) << text.error().message();
  // Optional and nullable members are left out. The presence shows again in the lists and maps:
  // "reqList" and "reqMap" are null, "valList" and "valMap" are [] and {}.
  EXPECT_EQ(*text, R"({"reqEnum":"","reqList":null,"reqMap":null,"reqRecord":{},"reqText":"",)"
                   R"("reqUnion":[],"valEnum":"","valList":[],"valMap":{},"valRecord":{},"valUnion":"u"})");
}

// A single value of the wrong kind makes the whole read fail; nothing is converted or skipped,
// unlike unknown keys.
TEST(Codec, WrongKindFailsTheWholeBody) {
  struct Case {
    std::string body;
    // A fragment is enough, so the wording around it can change without touching the table.
    const char* want;  // a part of the error text
  };
  // Integers are judged by how they are written as well as by size: 1e2 and 1.0 are whole but
  // refused, and 2147483648 is one more than an int32 holds. 1e39 lies beyond the largest float,
  // about 3.4e38. Enum values must match in case, although keys need not.
  std::vector<Case> cases = {
      {R"({"zeta":5})", "cannot unmarshal number 5 into value of type string"},
      {R"({"count":"5"})", "cannot unmarshal string"},
      {R"({"count":1.5})", "int32"},
      {R"({"count":1e2})", "int32"},
      {R"({"count":2147483648})", "int32"},
      {R"({"big":1.0})", "int64"},
      {R"({"ratio":1e39})", "float32"},
      {R"({"tags":{"a":1}})", "array"},
      {R"({"tags":["a",1]})", "string"},
      {R"({"schedule":"1m"})", "Inner"},
      {R"({"at":"2024-13-01T00:00:00Z"})", "RFC 3339"},
      {R"({"at":5})", "time.Time"},
      {R"({"hue":"Red"})", "Red is not a valid Color"},
      {R"({"tint":"blue"})", "blue is not a valid Color"},
      {R"({"hue":1})", "Color"},
      {R"({"byName":{"x":"y"}})", "Inner"},
      {R"({"byName":[]})", "map"},
      {R"([1,2])", "Sample"},
      {R"({"zeta":)", "parse error"},
      {std::string(600, '[') + std::string(600, ']'), "512"},
  };
  for (const auto& c : cases) {
    Sample s;
    auto st = openapi::Unmarshal(c.body, s);
    ASSERT_FALSE(st.ok()) << c.body;
    EXPECT_NE(st.error().message().find(c.want), std::string::npos) << c.body << ": " << st.error().message();
  }
  // Nesting too deep to walk safely is refused before parsing.
  Sample deep;
  // Here the deep part sits under a declared key whose type would not accept it either. The exact
  // message shows that the depth limit speaks first, before "tags" is looked at.
  auto st = openapi::Unmarshal("{\"tags\":" + std::string(600, '[') + std::string(600, ']') + "}", deep);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().message(), "JSON nested deeper than 512 levels");
}

// Declaration order and additional properties, for records of other families.
struct Declared {
  std::string Name;
  std::optional<std::string> Alpha;
  // A plain bool under Req: false is written and counts as given, so it is not taken for a missing
  // value.
  bool Enabled = false;
  // With KeyOrder::Declared the order of these calls is the order of the written keys, so moving a
  // line changes the JSON.
  static const RecordDesc& Describe() {
    static const RecordDesc d = Record<Declared>("Declared", KeyOrder::Declared)
                                    .Req(&Declared::Name, "name")
                                    .Opt(&Declared::Alpha, "alpha")
                                    .Req(&Declared::Enabled, "enabled")
                                    .Build();
    return d;
  }
};
struct Open {
  std::string Name;
  std::optional<int32_t> Size;
  // Collects the keys that match no declared member. Registering it also changes how declared keys
  // are matched: they must then agree in case.
  std::map<std::string, nlohmann::json> AdditionalProperties;
  static const RecordDesc& Describe() {
    static const RecordDesc d = Record<Open>("Open", KeyOrder::Sorted)
                                    .Req(&Open::Name, "name")
                                    .Opt(&Open::Size, "size")
                                    .Additional(&Open::AdditionalProperties)
                                    .Build();
    return d;
  }
};

TEST(Codec, KeyOrdersAndAdditionalProperties) {
  Declared d{"n", "a", true};
  // Sorted order would put "alpha" first, so this text tells the two key orders apart.
  EXPECT_EQ(*openapi::Marshal(d), R"({"name":"n","alpha":"a","enabled":true})");

  Open o;
  ASSERT_TRUE(openapi::Unmarshal(R"({"name":"x","Size":3,"zz":{"b":1,"a":"<"},"a":null})", o).ok());
  EXPECT_EQ(o.Name, "x");
  EXPECT_FALSE(o.Size);  // exact keys only: "Size" is an additional property
  // The three are "Size", "zz" and "a"; the null of "a" is kept as an entry and not taken as
  // absence.
  EXPECT_EQ(o.AdditionalProperties.size(), 3u);
  // Additional keys are sorted in among the declared ones by byte value, which puts "Size" before
  // "a". The nested object is sorted and escaped by the same rules.
  EXPECT_EQ(*openapi::Marshal(o), R"({"Size":3,"a":null,"name":"x","zz":{"a":"\u003c","b":1}})");
}

// The required members an answer left out or gave as null, matched as reading matches keys; the
// required nullable and the optional ones may be left out.
TEST(Codec, MissingRequiredMembers) {
  using Keys = std::vector<std::string>;
  struct Case {
    const char* name;
    // A reference is enough, because Describe returns an object that lasts for the whole program.
    const RecordDesc& desc;
    std::string body;
    // Listed in the order the description registers them, not sorted: "zeta" comes first for
    // Sample.
    Keys missing;
  } cases[] = {
      {"all there", Sample::Describe(), R"({"zeta":"","muted":[],"params":{},"schedule":{},"hue":"red"})", {}},
      {"empty object", Sample::Describe(), "{}", {"zeta", "muted", "params", "schedule", "hue"}},
      {"nulls",
       Sample::Describe(),
       R"({"zeta":null,"muted":null,"params":null,"schedule":null,"hue":"red"})",
       {"zeta", "muted", "params", "schedule"}},
      {"keys in another case",
       Sample::Describe(),
       R"({"ZETA":"z","Muted":[],"params":{},"Schedule":{},"hue":"red"})",
       {}},
      {"the later spelling counts",
       Sample::Describe(),
       R"({"Zeta":"z","zeta":null,"muted":[],"params":{},"schedule":{},"hue":"red"})",
       {"zeta"}},
      {"false is a value", Declared::Describe(), R"({"name":"n","enabled":false})", {}},
      {"no object", Declared::Describe(), "[1]", {"name", "enabled"}},
      {"exact keys only with additional properties", Open::Describe(), R"({"Name":"x","size":1})", {"name"}},
  };
  // The check works on the parsed JSON, not on a filled record, where a required text left out and
  // one given as "" would look alike. For input that is no object, the required members are all
  // reported.
  for (const auto& c : cases) {
    EXPECT_EQ(openapi::MissingRequired(c.desc, nlohmann::json::parse(c.body)), c.missing) << c.name;
  }
}

// The helpers take the record and a member pointer, so the same calls serve optional, nullable and
// required members alike.
TEST(Codec, Accessors) {
  Sample s;
  // Nullable: unset, null, value.
  EXPECT_FALSE(openapi::Has(s, &Sample::Throttle));
  // An explicit null counts as present: Has turns true although there is no value to point at.
  openapi::SetNil(s, &Sample::Throttle);
  EXPECT_TRUE(openapi::Has(s, &Sample::Throttle));
  // The pointer gives the value and the flag tells whether the member was set. Null gives
  // (nullptr, true), and an unset member gives false in the second place.
  auto [p, set] = openapi::GetOk(s, &Sample::Throttle);
  EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(set);
  // Null reads as the empty text here, so Get cannot tell it from a real ""; GetOk can.
  EXPECT_EQ(openapi::Get(s, &Sample::Throttle), "");
  openapi::Unset(s, &Sample::Throttle);
  EXPECT_FALSE(openapi::GetOk(s, &Sample::Throttle).second);
  openapi::Set(s, &Sample::Throttle, "1m");
  EXPECT_EQ(openapi::Get(s, &Sample::Throttle), "1m");
  // Optional: zero value when absent.
  EXPECT_EQ(openapi::Get(s, &Sample::Count), 0);
  EXPECT_FALSE(openapi::GetOk(s, &Sample::Count).second);
  openapi::Set(s, &Sample::Count, 7);
  EXPECT_EQ(*openapi::GetOk(s, &Sample::Count).first, 7);
  // An absent record answers as empty.
  const Inner* none = nullptr;
  // A null record pointer is accepted and not dereferenced, so a caller can ask about a nested
  // record without testing for it first.
  EXPECT_FALSE(openapi::Has(none, &Inner::Interval));
  EXPECT_EQ(openapi::Get(none, &Inner::Interval), "");
  // Required members always answer with a reference.
  EXPECT_TRUE(openapi::GetOk(s, &Sample::Zeta).second);
  EXPECT_TRUE(openapi::IsNil(std::optional<int>()));
  // An empty list that is present is not nil, in line with the codec writing it as [] and not as
  // null.
  EXPECT_FALSE(openapi::IsNil(std::optional<std::vector<int>>(std::vector<int>{})));
}

// Follows the presence rules of Marshal: a set optional appears, an unset one has no entry, and an
// unset required member appears as null.
TEST(Codec, ToMapGivesTheWrittenMembers) {
  Sample s;
  s.Count = 2;
  auto m = openapi::ToMap(s);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ((*m)["count"], 2);
  // Asked with contains, since operator[] would insert the missing key and hide the difference.
  EXPECT_FALSE(m->contains("tags"));
  EXPECT_TRUE((*m)["muted"].is_null());
}

}  // namespace
