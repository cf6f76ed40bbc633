/*
 * Finds what a prior document held and a new body no longer sends, and writes clearing values into
 * the body for it. ClearDropped takes the table entry by entry, looks up both documents with
 * MemberAt and writes through SetAt; an entry marked `each` goes down member by member in
 * ClearEach. The body is changed in place, so later entries see what earlier ones wrote.
 */
#include "internal/utils/clearing.h"

#include <string>

#include <nlohmann/json.hpp>

#include "libs/common/strings.h"

namespace utils {

namespace {

using nlohmann::json;

// Parsing throws on malformed text, so the forms in a table must be valid JSON.
json Form(std::string_view text) { return json::parse(text.begin(), text.end()); }

bool Lacks(const json* v) { return v == nullptr || v->is_null(); }

// The object at `path` of `doc`, made (and any non-object on the way replaced) where missing.
json& ObjectAt(json& doc, std::string_view path) {
  // For "a/b" the first turn steps into "a", the second into "b"; operator[] adds a missing name
  // as null, which the next check turns into an object. Digits are plain names here, unlike in
  // MemberAt.
  json* at = &doc;
  while (!path.empty()) {
    if (!at->is_object()) *at = json::object();
    const auto slash = path.find('/');
    at = &(*at)[std::string(path.substr(0, slash))];
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  if (!at->is_object()) *at = json::object();
  return *at;
}

void SetAt(json& doc, std::string_view path, json value) {
  const auto slash = path.rfind('/');
  json& parent = ObjectAt(doc, slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash));
  parent[std::string(slash == std::string_view::npos ? path : path.substr(slash + 1))] = std::move(value);
}

// The members below `prior` that `body` lacks, each set to `form` in `out` (the body's object at
// that place, made only when something is cleared).
void ClearEach(const json& prior, const json* body, const Clearing& c, const std::string& below, json& root,
               const std::string& at) {
  if (!prior.is_object()) return;
  for (const auto& [k, v] : prior.items()) {
    const std::string rel = below.empty() ? k : below + "/" + k;
    const std::string place = at + "/" + k;
    const json* b = body != nullptr && body->is_object() && body->contains(k) ? &(*body)[k] : nullptr;
    if (Lacks(b)) {
      // `body` points into the `root` written here; adding a member to a json object, by default a
      // std::map, moves no other member.
      if (HoldsValue(&v)) SetAt(root, place, Form(c.form));
      continue;
    }
    if (!common::HasWord(c.whole, rel) && v.is_object()) ClearEach(v, b, c, rel, root, place);
  }
}

}  // namespace

bool HoldsValue(const json* v) {
  if (Lacks(v)) return false;
  if (v->is_string()) return !v->get_ref<const std::string&>().empty();
  if (v->is_structured()) return !v->empty();
  return true;
}

const json* MemberAt(const json& doc, std::string_view path) {
  const json* at = &doc;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string step(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (at->is_object()) {
      auto it = at->find(step);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else if (at->is_array()) {
      if (step.empty() || step.find_first_not_of("0123456789") != std::string::npos) return nullptr;
      const auto i = std::stoul(step);
      if (i >= at->size()) return nullptr;
      at = &(*at)[i];
    } else {
      return nullptr;
    }
  }
  return at;
}

void ClearDropped(json& body, const json& prior, Clearings table, const std::function<bool(const Clearing&)>& written) {
  for (const auto& c : table) {
    const json* held = MemberAt(prior, c.held.empty() ? c.member : c.held);
    if (!HoldsValue(held)) continue;
    const json* sent = MemberAt(body, c.member);
    // While the body still has the member, only its missing parts are cleared; once it is gone,
    // control falls through and it is cleared as one. `written` and `resets_to` count only on that
    // second way.
    if (c.each && held->is_object() && !Lacks(sent)) {
      ClearEach(*held, sent, c, "", body, std::string(c.member));
      continue;
    }
    if (!Lacks(sent) || (written && written(c))) continue;
    // With `form` null and `resets_to` true, a prior true sends nothing and a prior false sends
    // null.
    if (!c.resets_to.empty() && *held == Form(c.resets_to)) continue;
    SetAt(body, c.member, Form(c.form));
  }
}

}  // namespace utils
