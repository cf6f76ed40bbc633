#pragma once
// What a server answers for a configured object, kept to what the configuration wrote. Servers
// complete an object with their defaults and write some members back in their own form (a boolean
// as text, one value as a one-element list, a long member name for a short one); the state keeps
// the configured form wherever the answer means it, so that none of that plans a change, while a
// configured member the server changed or dropped still shows as drift.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "libs/common/result.h"

namespace utils {

// One way a server writes a configured member back, or (FillsIn) one place where it fills in
// members of its own.
struct AnswerRewrite {
  // The configured member's name, at any depth; empty: a member of any name.
  std::string_view member = {};
  // The name the answer writes the member under, when it renames it; empty: its own name.
  std::string_view answered_as = {};
  // Whether the answered value means the configured one though it is written otherwise (either
  // order: SameButForRewrites asks it both ways); null: only
  // values of the same meaning (and, in objects and lists, what the walk keeps) are the same.
  bool (*same)(const nlohmann::json& configured, const nlohmann::json& answered) = nullptr;
  // FillsIn: the objects at `path` get members from the server that nobody configured: those named
  // in `filled` (blank-separated), or any where it is empty.
  bool fills = false;
  std::string_view path = {};
  std::string_view filled = {};
};
using AnswerRewrites = std::span<const AnswerRewrite>;

// The objects at `path` are completed by the server with the members `filled` names (blank-separated;
// empty: with members of any name): such a member that only the answer holds is the server's
// default, no change. Everywhere else a member only the answer holds is someone's change (an action,
// an aggregation, a runtime field only a user names, a setting the server never adds) and reaches
// the state. `path` is the member names from the attribute's root joined by "/" ("" is the root
// itself); "*" stands for any one member or list element, "**" for any number of levels (none
// included): FillsIn("**/script", "lang"), FillsIn("*/logging", "level"), FillsIn("properties").
constexpr AnswerRewrite FillsIn(std::string_view path, std::string_view filled = {}) {
  return {.fills = true, .path = path, .filled = filled};
}

// The answer kept to what `configured` names, recursively: of an object the configured members
// (found under their own name or a name a rewrite gives), of a list of the configured length its
// elements each kept to the configured one; a value that means the configured one is the configured
// one. A configured member the answer holds otherwise has the answer's value; one it lacks is left
// out (a configured null stays null), and then the members the answer holds in its stead stand
// there. Members only the answer holds are kept too, except where FillsIn says the server adds
// them. So the result differs from `configured` exactly where the server holds something else,
// and there it is what the server holds.
nlohmann::json KeepConfigured(const nlohmann::json& configured, const nlohmann::json& answered,
                              AnswerRewrites rewrites = {});

// Whether the answer means `configured`: KeepConfigured gives it back. Members the server fills in
// play no part.
bool AnswerMeans(const nlohmann::json& configured, const nlohmann::json& answered, AnswerRewrites rewrites = {});

// Whether two values are one but for the rewrites: each means the other, so neither holds a member
// the other lacks (a null member included). For comparing a configuration with a state that may
// hold the server's form.
bool SameButForRewrites(const nlohmann::json& a, const nlohmann::json& b, AnswerRewrites rewrites = {});

// The state's text of a JSON attribute after a read: `kept` (the prior state's or the plan's text)
// itself when the answer means it, else the answer kept to it, compact. Without a text to keep (none,
// empty, or no JSON) the whole answer, compact.
common::Result<std::string> KeepConfiguredText(std::optional<std::string_view> kept, const nlohmann::json& answered,
                                               AnswerRewrites rewrites = {});

// SameButForRewrites of two JSON texts, for the diff suppressors of JSON-text attributes; a text
// that does not decode is the same only as itself.
bool SameTextButForRewrites(std::string_view a, std::string_view b, AnswerRewrites rewrites = {});

// The state's text of a JSON attribute after a read, for values the server adds no member to: `kept`
// itself when it and the answer are one but for the rewrites (SameButForRewrites), else the whole
// answer, compact; so that a member added on the server shows as a change too.
common::Result<std::string> KeepSameText(std::optional<std::string_view> kept, const nlohmann::json& answered,
                                         AnswerRewrites rewrites = {});

// ---- rewrites servers make ------------------------------------------------------------------------

// A boolean answered as its text: true and "true", false and "false".
bool BooleanAsText(const nlohmann::json& configured, const nlohmann::json& answered);
// One value answered as a list of that one value: "a" and ["a"].
bool OneAsList(const nlohmann::json& configured, const nlohmann::json& answered);
// Two URLs that name the same place: the scheme's default port (80 for http, 443 for https) written
// or not, a lone trailing "/" written or not, the scheme and host in any case (a user before "@" as
// written).
bool SameUrl(std::string_view a, std::string_view b);
// SameUrl of two JSON texts.
bool UrlWithDefaultPort(const nlohmann::json& configured, const nlohmann::json& answered);
// A duration text ("15m", "1h", "30s", "500ms", "2d") and the number of milliseconds it means, exactly.
bool DurationAsMillis(const nlohmann::json& configured, const nlohmann::json& answered);
// A script given as its source text and answered as an object holding that "source" and nothing
// else but the engine's default "lang".
bool ScriptTextAsObject(const nlohmann::json& configured, const nlohmann::json& answered);
// A number answered as the text of that number: 200 and "200", 1.5 and "1.50". Only a text that is
// one JSON number and nothing else counts.
bool NumberAsText(const nlohmann::json& configured, const nlohmann::json& answered);
// An object or list answered as the JSON text of it: {"a":1} and "{\"a\":1}".
bool JsonAsText(const nlohmann::json& configured, const nlohmann::json& answered);
// Two duration texts of exactly one length of time: "7d" and "7D", "1h" and "60m", "0" and "0ms".
bool SameDuration(const nlohmann::json& configured, const nlohmann::json& answered);
// Two byte-size texts of exactly one number of bytes: "50GB" and "50gb", "1gb" and "1024mb".
bool SameByteSize(const nlohmann::json& configured, const nlohmann::json& answered);

}  // namespace utils
