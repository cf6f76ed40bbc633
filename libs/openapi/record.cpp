/*
 * Reads and writes records by walking a RecordDesc table instead of having code for each struct.
 * Index prepares the lookups once, after the table's members are in place; WriteRecord, ReadRecord
 * and MissingRequired then rely on them. The record itself travels as a void pointer, and the
 * functions stored in each MemberDesc turn it back into its struct, so table and pointer must
 * belong to the same type. The scalar readers report a wrong kind through TypeError, which gives
 * these errors one wording.
 */
#include "libs/openapi/record.h"

#include <cmath>
#include <limits>

namespace openapi {
namespace detail {

// Only numbers are quoted in the message: 1.5 read as int32 ends in "number 1.5 into value of type
// int32", while a string shows just its kind.
common::Error TypeError(const nlohmann::json& v, std::string_view type) {
  std::string what = KindName(v);
  if (v.is_number()) what += " " + v.dump();
  return common::Error("json: cannot unmarshal " + what + " into value of type " + std::string(type));
}

}  // namespace detail

// The out value is untouched on error, so the int32 codec narrows only after testing the status.
// Reading 3000000000 as int32 fails because it is above hi, 2147483647.
common::Status ReadInteger(const nlohmann::json& j, int64_t lo, int64_t hi, std::string_view type, int64_t& out) {
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) return detail::TypeError(j, type);
    out = v;
    return {};
  }
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(hi)) return detail::TypeError(j, type);
    out = static_cast<int64_t>(v);
    return {};
  }
  // A fraction or an exponent is no integer, even when its value is whole.
  return detail::TypeError(j, type);
}

common::Status ReadFloat(const nlohmann::json& j, bool single, double& out) {
  if (!j.is_number()) return detail::TypeError(j, single ? "float32" : "float64");
  double v = j.get<double>();
  // The range is tested before the caller casts to float, since casting a double beyond float's
  // range is undefined. 1e39 fails as float32, whose limit is about 3.4e38, but reads as float64.
  // Whole numbers such as 5 are accepted for both.
  if (!std::isfinite(v) || (single && std::fabs(v) > std::numeric_limits<float>::max()))
    return detail::TypeError(j, single ? "float32" : "float64");
  out = v;
  return {};
}

common::Status Codec<Time>::Read(const nlohmann::json& j, Time& v) {
  if (!j.is_string()) return detail::TypeError(j, "time.Time");
  auto t = Time::Parse(j.get_ref<const std::string&>());
  if (!t.ok()) return t.error();
  v = *t;
  return {};
}

namespace {
// Only ASCII letters change, so "INTERVAL" and "Interval" both become "interval", and bytes of
// other scripts must match exactly.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

// Fills sorted with positions in members: keys "name", "id" give {1, 0} when sorted and {0, 1}
// when declared. Adding or moving members afterwards would leave these positions stale.
void RecordDesc::Index() {
  sorted.resize(members.size());
  for (size_t i = 0; i < members.size(); ++i) sorted[i] = i;
  if (order == KeyOrder::Sorted) {
    std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return members[a].key < members[b].key; });
  }
  // emplace keeps an existing entry, so of two members with the same key, or the same folded key,
  // the first declared is found.
  for (size_t i = 0; i < members.size(); ++i) {
    exact.emplace(members[i].key, i);
    folded.emplace(Fold(members[i].key), i);
  }
}

common::Status WriteRecord(const RecordDesc& d, const void* rec, Writer& w) {
  w.Raw("{");
  bool first = true;
  auto member = [&](const MemberDesc& m) {
    // Skipped members return before first is touched, so no stray comma appears when the leading
    // members are absent.
    if (!m.written(rec)) return;
    if (!first) w.Raw(",");
    first = false;
    w.String(m.key);
    w.Raw(":");
    size_t before = w.out().size();
    // The writer keeps its first failure. Without was_ok, an error from one member would be
    // wrapped again under the key of each later one.
    const bool was_ok = w.status().ok();
    m.write(rec, w);
    if (d.additional_replaces && was_ok && !w.status().ok()) w.WrapFailure("error marshaling '" + m.key + "'");
    // A wrapper that holds none of its choices writes nothing, which is no JSON value.
    if (w.out().size() == before)
      w.Fail(common::Error("json: error calling MarshalJSON for type " + d.name + "." + m.key +
                           ": unexpected end of JSON input"));
  };
  const auto* extra = d.additional_const ? d.additional_const(rec) : nullptr;
  if (!extra || extra->empty()) {
    for (size_t i : d.sorted) member(d.members[i]);
  } else {
    // Members and additional properties together, keys ascending; a declared key wins.
    std::vector<std::pair<std::string_view, const nlohmann::json*>> keys;
    // A null pointer marks a key to be written from the member; a set pointer carries the
    // additional value to write instead.
    for (size_t i : d.sorted) keys.emplace_back(d.members[i].key, nullptr);
    for (const auto& [k, v] : *extra) {
      if (!d.exact.count(k)) {
        keys.emplace_back(k, &v);
      } else if (d.additional_replaces) {
        // The additional value goes out under the declared key in place of the member.
        for (auto& e : keys)
          if (e.first == k) e.second = &v;
      }
    }
    // Members "b", "d" and additional "a", "c" go out as a, b, c, d. This sort applies even to a
    // table in Declared order.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (const auto& [k, v] : keys) {
      if (!v) {
        member(d.members[d.exact.at(std::string(k))]);
        continue;
      }
      // A replacing value is written without asking the member's written(), so it goes out even
      // when that member is absent.
      if (!first) w.Raw(",");
      first = false;
      w.String(k);
      w.Raw(":");
      const bool was_ok = w.status().ok();
      w.Json(*v);
      if (d.additional_replaces && was_ok && !w.status().ok())
        w.WrapFailure("error marshaling '" + std::string(k) + "'");
    }
  }
  w.Raw("}");
  return w.status();
}

// JSON null succeeds and changes nothing. On an error, members read before it keep their new
// values.
common::Status ReadRecord(const RecordDesc& d, void* rec, const nlohmann::json& v) {
  if (v.is_null()) return {};
  if (!v.is_object()) return detail::TypeError(v, d.name);
  auto* extra = d.additional ? d.additional(rec) : nullptr;
  if (extra && d.additional_replaces) {
    // Unknown keys gather in a local map, so a failure midway leaves the record's own map as it
    // was.
    std::map<std::string, nlohmann::json> unknown;
    for (const auto& [k, e] : v.items()) {
      auto it = d.exact.find(k);
      if (it == d.exact.end()) {
        unknown[k] = e;
        continue;
      }
      auto st = d.members[it->second].read(rec, e);
      if (!st.ok()) return common::Wrap("error reading '" + k + "'", st.error());
    }
    // With "x" held, a read that brings unknown "y" leaves only "y", and a read without unknown
    // keys keeps "x".
    if (!unknown.empty()) *extra = std::move(unknown);
    return {};
  }
  // items() goes in ascending byte order, and capitals sort before small letters. For a member
  // "interval", a body with both "Interval" and "interval" therefore reads the exact spelling
  // last.
  for (const auto& [k, e] : v.items()) {
    std::optional<size_t> idx;
    if (auto it = d.exact.find(k); it != d.exact.end()) {
      idx = it->second;
    } else if (!extra) {
      if (auto f = d.folded.find(Fold(k)); f != d.folded.end()) idx = f->second;
    }
    if (!idx) {
      // Entries are added to the map or overwrite the same key; older ones are not cleared.
      if (extra) (*extra)[k] = e;
      continue;
    }
    auto st = d.members[*idx].read(rec, e);
    // Only a required member refuses null, and only where its type allows no empty value: say which.
    if (!st.ok()) return e.is_null() ? common::Wrap("error reading '" + d.members[*idx].key + "'", st.error()) : st;
  }
  return {};
}

std::vector<std::string> MissingRequired(const RecordDesc& d, const nlohmann::json& v) {
  std::vector<bool> held(d.members.size(), false);
  if (v.is_object()) {
    for (const auto& [k, e] : v.items()) {
      // The keys ReadRecord would take for each member; of two spellings the later counts.
      std::optional<size_t> idx;
      if (auto it = d.exact.find(k); it != d.exact.end()) {
        idx = it->second;
      } else if (!d.additional) {
        if (auto f = d.folded.find(Fold(k)); f != d.folded.end()) idx = f->second;
      }
      // Assigning rather than only setting true lets a later null count:
      // {"Interval":"1m","interval":null} ends with "interval" not held, so it is reported when
      // required.
      if (idx) held[*idx] = !e.is_null();
    }
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < d.members.size(); ++i)
    if (d.members[i].presence == Presence::Required && !held[i]) out.push_back(d.members[i].key);
  return out;
}

}  // namespace openapi
