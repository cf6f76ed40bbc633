/*
 * Answers the enrollment token endpoints of the fake from the shared State, where a token is one
 * JSON object. A list request turns its pvquery text into a Filter with Parse, runs the stored
 * tokens through Matches and cuts one page out of the hits. Creating builds a token around a new
 * id; reading and deleting go by that id in the path. A query that can't be parsed, or a page
 * number below 1, ends in a 400 before the tokens are searched.
 */
#include "testing/fakepravine/routes.h"

namespace fakepravine {
namespace {

auto TokenKey(const std::string& id) { return std::make_tuple(std::string(kTavrinEnrollmentToken), std::string(), id); }

// The filter language as far as tokens are asked for: terms "field:value" or bare "value",
// separated by blanks and joined by "or" (also implicitly) or "and"; a value is a quoted string
// (backslash escapes) or a bare word, in which "*" matches any text. A bare value that holds
// another ":" is a syntax error, as in the real language.
struct Term {
  std::string field;  // "" matches any field
  std::string value;
  bool glob = false;
};
struct Filter {
  std::vector<std::vector<Term>> any_of;  // clauses joined by "or", each a list joined by "and"
};

// Walks along both texts and, on a mismatch, returns to the last "*" and lets it swallow one more
// character. With "a*c" and "abcc" the first "c" matches too early, so the star takes "bc" and the
// second "c" ends the match.
bool Glob(const std::string& pattern, const std::string& text) {
  size_t p = 0, t = 0, star = std::string::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*')
      star = p++, mark = t;
    else if (p < pattern.size() && pattern[p] == text[t])
      ++p, ++t;
    else if (star != std::string::npos)
      p = star + 1, t = ++mark;
    else
      return false;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<Filter> Parse(const std::string& q, std::string* error) {
  Filter f;
  // The first clause exists before any term, so an empty or blank query gives one empty clause,
  // which Matches takes as no filter.
  f.any_of.emplace_back();
  size_t i = 0;
  auto skip = [&] {
    while (i < q.size() && q[i] == ' ') ++i;
  };
  auto quoted = [&](std::string* out) {
    ++i;
    while (i < q.size() && q[i] != '"') {
      if (q[i] == '\\' && i + 1 < q.size()) ++i;
      *out += q[i++];
    }
    if (i >= q.size()) return false;
    ++i;
    return true;
  };
  bool joined_by_and = false;
  for (skip(); i < q.size(); skip()) {
    Term t;
    std::string first;
    bool first_quoted = q[i] == '"';
    if (first_quoted) {
      if (!quoted(&first)) return *error = "Expected \"\"\" but end of input found.", std::nullopt;
    } else {
      while (i < q.size() && q[i] != ' ' && q[i] != ':') first += q[i++];
    }
    // Only a bare word followed by a blank or the end is an operator; "or" in quotes is a value,
    // and in or:x it is a field.
    if (!first_quoted && (first == "or" || first == "and") && (i >= q.size() || q[i] == ' ')) {
      joined_by_and = first == "and";
      continue;
    }
    if (i < q.size() && q[i] == ':') {
      ++i;
      t.field = first;
      if (i < q.size() && q[i] == '"') {
        if (!quoted(&t.value)) return *error = "Expected \"\"\" but end of input found.", std::nullopt;
      } else {
        while (i < q.size() && q[i] != ' ') {
          if (q[i] == ':') return *error = "Expected whitespace but \":\" found.", std::nullopt;
          t.value += q[i++];
        }
        t.glob = true;
      }
    } else {
      t.value = first;
      t.glob = !first_quoted;
    }
    // Without an "and" before it a term opens a new clause, so "a and b or c d" gives {a, b}, {c}
    // and {d}. The empty first clause is filled, not left behind.
    if (!joined_by_and && !f.any_of.back().empty()) f.any_of.emplace_back();
    f.any_of.back().push_back(t);
    joined_by_and = false;
  }
  return f;
}

bool TermMatches(const Term& t, const Json& token) {
  auto one = [&](const Json& v) {
    if (!v.is_string()) return false;
    return t.glob ? Glob(t.value, v.get<std::string>()) : v.get<std::string>() == t.value;
  };
  if (!t.field.empty()) return token.contains(t.field) && one(token[t.field]);
  for (const auto& [k, v] : token.items())
    if (one(v)) return true;
  return false;
}

bool Matches(const Filter& f, const Json& token) {
  for (const auto& clause : f.any_of) {
    if (clause.empty()) continue;
    bool all = true;
    for (const auto& t : clause) all = all && TermMatches(t, token);
    if (all) return true;
  }
  // Reached when no clause held; true just for the lone empty clause.
  return f.any_of.size() == 1 && f.any_of.front().empty();
}

int IntParam(const Call& c, const char* name, int fallback) {
  if (!c.http.has_param(name)) return fallback;
  try {
    return std::stoi(c.http.get_param_value(name));
  } catch (...) {
    // Text that is no number, or one too large for int, becomes -1, which the caller's check for
    // values below 1 refuses.
    return -1;
  }
}

Answer Tokens(State& st, const Call& c) {
  if (c.seg.size() == 3 && c.method == "GET") {
    std::optional<Filter> filter = Filter{{{}}};
    if (c.http.has_param("pvquery")) {
      std::string error;
      filter = Parse(c.http.get_param_value("pvquery"), &error);
      if (!filter) return {400, ErrorBody(400, "PQLSyntaxError: " + error)};
    }
    const int page = IntParam(c, "page", 1), per_page = IntParam(c, "perPage", 20);
    if (page < 1 || per_page < 1) return {400, ErrorBody(400, "[request query]: page and perPage must be positive")};
    Json matching = Json::array();
    for (const auto& [k, v] : st.objects)
      if (std::get<0>(k) == kTavrinEnrollmentToken && Matches(*filter, v)) matching.push_back(v);
    Json items = Json::array();
    // Page 2 with perPage 20 starts at index 20; a page past the end gives empty items while total
    // still counts all matches.
    for (size_t n = static_cast<size_t>(page - 1) * per_page;
         n < matching.size() && items.size() < static_cast<size_t>(per_page); ++n)
      items.push_back(matching[n]);
    return {200,
            {{"items", items}, {"list", items}, {"total", matching.size()}, {"page", page}, {"perPage", per_page}}};
  }
  if (c.seg.size() == 3 && c.method == "POST") {
    if (!c.body.is_object() || !c.body.contains("policy_id") || !c.body["policy_id"].is_string())
      return {400, ErrorBody(400, "[request body.policy_id]: expected value of type [string] but got [undefined]")};
    // The id also goes into the stored name, so tokens created with the same name can be told
    // apart.
    const std::string id = st.NewId();
    Json token = {{"id", id},
                  {"api_key_id", "key-" + id},
                  {"api_key", "tok-" + id + "-" + std::to_string(st.next_id * 7919)},
                  {"name", c.body.value("name", "Default") + " (" + id + ")"},
                  {"active", true},
                  {"policy_id", c.body["policy_id"]},
                  {"created_at", Now()}};
    st.objects[TokenKey(id)] = token;
    return {200, {{"item", token}, {"action", "created"}}};
  }
  if (c.seg.size() != 4) return NotFound();
  auto it = st.objects.find(TokenKey(c.seg[3]));
  if (it == st.objects.end()) return {404, ErrorBody(404, "EnrollmentAPIKey " + c.seg[3] + " not found")};
  if (c.method == "GET") return {200, {{"item", it->second}}};
  if (c.method == "DELETE") {
    st.objects.erase(it);
    return {200, {{"action", "deleted"}}};
  }
  return NotFound();
}

}  // namespace

// nullopt means the path is not under this prefix; once it is, an answer follows, if only
// NotFound.
std::optional<Answer> TavrinEnrollmentTokenRoutes(State& st, const Call& c) {
  if (!(c.seg.size() >= 3 && c.seg[0] == "api" && c.seg[1] == "tavrin" && c.seg[2] == "enrollment_api_keys"))
    return std::nullopt;
  return Tokens(st, c);
}

}  // namespace fakepravine
