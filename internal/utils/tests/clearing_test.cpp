/*
 * Checks how an update request is extended so that the server drops values the user has removed.
 * ClearDropped edits the body in place: where the prior document holds a value and the body has
 * none, it writes the clearing form that the table gives for that member. The last test covers the
 * lookup helpers MemberAt and HoldsValue on their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "internal/utils/clearing.h"

namespace utils {
namespace {

using nlohmann::json;

// Paths are separated by "/". The form is the JSON written to clear the member, "held" is the
// place in the prior document when it differs from the one in the body, and "resets_to" is a value
// that needs no clearing when already held. With "each", members below are cleared one by one,
// except under the "whole" path, which is compared as a unit.
constexpr Clearing kTable[] = {
    {.member = "description", .form = kClearEmptyText},
    {.member = "_meta", .form = kClearEmptyObject},
    {.member = "tags", .form = kClearEmptyList},
    {.member = "hosts", .form = kClearNull},
    {.member = "ssl/certificate", .form = kClearEmptyText},
    {.member = "retest_on_failure", .form = "true", .resets_to = "true"},
    {.member = "settings/docs_per_second", .form = kClearNull, .held = "docs_per_second"},
    {.member = "retention_policy", .form = kClearNull, .held = "retention_policy/0"},
    {.member = "check", .form = kClearNull, .each = true, .whole = "request/headers"},
};

TEST(Clearing, OnlyWhatThePriorHoldsAndTheBodyLacks) {
  struct Case {
    const char* what;
    const char* prior;
    const char* body;
    // In the "member by member" row, "method" is sent again and stays, while "headers" and
    // "response" are missing and become null. If all of "check" is missing, a single null replaces
    // it. A null in the body counts as missing, which is why a null "description" turns into "".
    const char* want;
  } cases[] = {
      {"neither holds: nothing sent", R"({})", R"({"name":"a"})", R"({"name":"a"})"},
      {"written again: kept as sent", R"({"description":"d","tags":["x"]})", R"({"description":"e","tags":["y"]})",
       R"({"description":"e","tags":["y"]})"},
      {"dropped: each in its own form", R"({"description":"d","_meta":{"a":1},"tags":["x"],"hosts":["h"]})",
       R"({"name":"a"})", R"({"name":"a","description":"","_meta":{},"tags":[],"hosts":null})"},
      {"dropped as null in the body", R"({"description":"d"})", R"({"description":null})", R"({"description":""})"},
      {"empty values held: nothing to clear", R"({"description":"","_meta":{},"tags":[]})", R"({})", R"({})"},
      {"a false or 0 is held", R"({"retest_on_failure":false,"docs_per_second":0})", R"({})",
       R"({"retest_on_failure":true,"settings":{"docs_per_second":null}})"},
      {"held as what the clear resets to", R"({"retest_on_failure":true})", R"({})", R"({})"},
      {"nested member, parent made", R"({"ssl":{"certificate":"c"}})", R"({})", R"({"ssl":{"certificate":""}})"},
      {"nested member beside what is sent", R"({"ssl":{"certificate":"c"}})", R"({"ssl":{"key":"k"}})",
       R"({"ssl":{"key":"k","certificate":""}})"},
      {"held at another place (a block)", R"({"retention_policy":[{"time":{"field":"t"}}]})", R"({})",
       R"({"retention_policy":null})"},
      {"an empty block is not held", R"({"retention_policy":[]})", R"({})", R"({})"},
      {"member by member", R"({"check":{"request":{"method":"POST","headers":{"a":"1"}},"response":{"status":[200]}}})",
       R"({"check":{"request":{"method":"GET"}}})",
       R"({"check":{"request":{"method":"GET","headers":null},"response":null}})"},
      {"whole paths are not walked", R"({"check":{"request":{"headers":{"a":"1","b":"2"}}}})",
       R"({"check":{"request":{"headers":{"a":"1"}}}})", R"({"check":{"request":{"headers":{"a":"1"}}}})"},
      {"member by member, all dropped", R"({"check":{"request":{"method":"POST"}}})", R"({})", R"({"check":null})"},
  };
  for (const auto& c : cases) {
    json body = json::parse(c.body);
    ClearDropped(body, json::parse(c.prior), kTable);
    EXPECT_EQ(body, json::parse(c.want)) << c.what;
  }
}

// The callback returns true for a member that the configuration still writes. "description" is
// therefore left out of the body, although the prior holds it and the body lacks it, and "tags" is
// still cleared.
TEST(Clearing, WhatTheConfigurationStillWritesIsNotCleared) {
  json body = json::object();
  ClearDropped(body, json::parse(R"({"description":"d","tags":["x"]})"), kTable,
               [](const Clearing& c) { return c.member == "description"; });
  EXPECT_EQ(body, json::parse(R"({"tags":[]})"));
}

// A numeric step indexes into a list, and a missing member or an index past the end gives a null
// pointer. HoldsValue accepts that pointer as "no value"; false counts as a value, but "" doesn't.
TEST(Clearing, HoldsValueAndMemberAt) {
  const json doc = json::parse(R"({"a":{"b":[{"c":1}]},"e":"","f":false})");
  EXPECT_EQ(*MemberAt(doc, "a/b/0/c"), 1);
  EXPECT_EQ(MemberAt(doc, "a/b/1/c"), nullptr);
  EXPECT_EQ(MemberAt(doc, "a/x"), nullptr);
  EXPECT_TRUE(HoldsValue(MemberAt(doc, "f")));
  EXPECT_FALSE(HoldsValue(MemberAt(doc, "e")));
  EXPECT_FALSE(HoldsValue(nullptr));
}

}  // namespace
}  // namespace utils
