#pragma once
// Helpers shared by the route groups of the fake.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "testing/fakeferrisk/fakeferrisk.h"

namespace fakeferrisk::internal {

// A setting value in the stored form of a real server: scalars become strings (null stays null, to
// mean "reset"), arrays become arrays of strings.
Json SettingString(const Json& v);
// Flattens nested setting objects into dotted keys, every value in stored form.
void FlattenInto(const Json& in, const std::string& prefix, Json& out);
// Nested form of a flat settings object ({"a.b": 1} -> {"a": {"b": 1}}).
Json Unflatten(const Json& flat);
// Splits "a,b" into its non-empty parts.
std::vector<std::string> SplitComma(const std::string& s);
// Glob with "*" only, as index and alias expressions use it.
bool Glob(const std::string& pattern, const std::string& name);
// "1m", "30000ms", "-1": the time values of the real server's query parameters.
bool IsTimeValue(const std::string& v);
// "1d", "12h", "30m", "45s", "500ms" as milliseconds; none for other texts.
std::optional<int64_t> TimeMillis(const std::string& v);
// Checks the query parameters given as time values; sets `error` on a bad one.
void CheckTimeParams(const Call& call, const std::vector<std::string>& names, std::optional<Reply>& error);

// An alias definition in its stored form: "routing" becomes index and search routing, the
// specific ones win; unknown members and values of the wrong kind are the server's 400.
std::optional<Reply> NormalizeAlias(const std::string& name, const Json& in, Json& out);

// The kind of value the engine's parser declares for a member of a body.
enum class Takes { kText, kObject, kList, kTextOrList, kBoolean, kNumber, kInteger };
struct Typed {
  const char* path;  // names joined by "/"
  Takes kind;
  // The parser takes null here (a setting it resets, a member it removes); elsewhere null is refused.
  bool nullable = false;
};
// The parser's 400 for the first member of `body` that `table` names and that is not of its kind,
// null included where the member takes no null ("[_meta] must be an object").
std::optional<Reply> CheckTyped(const Json& body, std::span<const Typed> table);

// The server's request validation error: "Validation Failed: 1: <problem>;".
Reply Validation(const std::string& problem);

// Shorthands for rows of the route table.
Route Row(std::string method, std::string pattern, std::vector<std::string> params, Handler handler);

}  // namespace fakeferrisk::internal
