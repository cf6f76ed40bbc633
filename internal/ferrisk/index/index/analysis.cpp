// The analysis components of an index as the server reports them, read back into the five analysis
// attributes after an import.
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "internal/ferrisk/index/index/index.h"
#include "internal/utils/jsontext.h"

namespace ferrisk::index::index {

namespace {

using nlohmann::json;
using AnalysisMember = framework::jsontypes::Normalized TfModel::*;

const std::pair<const char*, AnalysisMember> kComponents[] = {{"analyzer", &TfModel::AnalysisAnalyzer},
                                                              {"tokenizer", &TfModel::AnalysisTokenizer},
                                                              {"char_filter", &TfModel::AnalysisCharFilter},
                                                              {"filter", &TfModel::AnalysisFilter},
                                                              {"normalizer", &TfModel::AnalysisNormalizer}};

bool IsComponent(std::string_view name) {
  for (const auto& [component, _] : kComponents) {
    if (name == component) return true;
  }
  return false;
}

// Digits as the server writes a whole number it stores as text: no sign, no leading zero.
bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return s.size() == 1 || s[0] != '0';
}

// The number or boolean a configuration wrote for a text the server answers (settings are stored
// as text: 3 comes back as "3", true as "true"); any other text stays text.
json Typed(const json& v) {
  if (v.is_array()) {
    json out = json::array();
    for (const auto& e : v) out.push_back(Typed(e));
    return out;
  }
  if (!v.is_string()) return v;
  const std::string& s = v.get_ref<const std::string&>();
  if (s == "true") return true;
  if (s == "false") return false;
  std::string_view body(s);
  const bool negative = !body.empty() && body[0] == '-';
  if (negative) body.remove_prefix(1);
  const size_t dot = body.find('.');
  const std::string_view whole = body.substr(0, dot);
  if (!IsDigits(whole) || (negative && whole == "0" && dot == std::string_view::npos)) return v;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (dot == std::string_view::npos) {
    if (negative) {
      int64_t n = 0;
      auto r = std::from_chars(first, last, n);
      if (r.ec == std::errc() && r.ptr == last) return n;
    } else {
      uint64_t n = 0;
      auto r = std::from_chars(first, last, n);
      if (r.ec == std::errc() && r.ptr == last) return n;
    }
    return v;
  }
  const std::string_view fraction = body.substr(dot + 1);
  if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos) return v;
  double d = 0;
  auto r = std::from_chars(first, last, d);
  if (r.ec != std::errc() || r.ptr != last) return v;
  // Only a text the number is written back as: "0.5" is 0.5, while "1.0" (written "1") stays text.
  std::string shortest;
  if (!utils::AppendJsonDouble(shortest, d) || shortest != s) return v;
  return d;
}

// Every leaf of the settings under its dotted key: the flat form ("index.analysis.analyzer.a.type"),
// the nested one ({"index":{"analysis":...}}) and any mix give the same keys.
void Leaves(const json& v, const std::string& prefix, std::vector<std::pair<std::string, const json*>>& out) {
  for (auto it = v.begin(); it != v.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it->is_object()) {
      Leaves(*it, key, out);
    } else {
      out.emplace_back(std::move(key), &*it);
    }
  }
}

std::vector<std::string> Split(std::string_view s) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t dot = s.find('.', start);
    parts.emplace_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

std::map<std::string, json> AnalysisFromServer(const json& settings) {
  std::map<std::string, json> out;
  if (!settings.is_object()) return out;
  std::vector<std::pair<std::string, const json*>> leaves;
  Leaves(settings, "", leaves);
  for (const auto& [key, value] : leaves) {
    std::string_view k(key);
    if (k.rfind("index.", 0) == 0) k.remove_prefix(6);
    if (k.rfind("analysis.", 0) != 0) continue;
    std::vector<std::string> path = Split(k.substr(9));
    // A component, the name of one of its entries, and at least one setting of that entry.
    if (path.size() < 3 || !IsComponent(path[0]) || value->is_null()) continue;
    // A key that is both a value and an object holding others keeps what came first.
    json* at = &out[path[0]];
    for (size_t i = 1; at && i + 1 < path.size(); ++i) {
      if (at->is_null()) *at = json::object();
      at = at->is_object() ? &(*at)[path[i]] : nullptr;
    }
    if (!at) continue;
    if (at->is_null()) *at = json::object();
    if (!at->is_object() || at->contains(path.back())) continue;
    (*at)[path.back()] = Typed(*value);
  }
  return out;
}

void TfModel::SetAnalysisFromServer(const json& settings) {
  const auto found = AnalysisFromServer(settings);
  for (const auto& [component, member] : kComponents) {
    auto it = found.find(component);
    if (it == found.end() || !it->second.is_object() || it->second.empty()) continue;
    auto text = utils::EncodeFreeValue(it->second);
    if (text.ok()) this->*member = framework::jsontypes::NewNormalizedValue(*text);
  }
}

}  // namespace ferrisk::index::index
