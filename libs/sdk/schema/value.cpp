/*
 * Implements the dynamic value that carries attribute data, the hash-indexed set it can hold, and
 * conversions to and from JSON and Go-style text. Lists, maps and sets sit behind shared pointers
 * to const data, so copying a value is cheap and a change means building a new container. Reading
 * a value as the wrong kind gives an empty or zero result instead of failing, so callers that care
 * must check the kind first. Sets identify elements purely by hash code, and everything from
 * lookup to equality rests on that.
 */
#include "libs/sdk/schema/value.h"

#include <zlib.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sdk::schema {

namespace {
// Accessors that return references hand these out when the kind does not match, so they must live
// as long as the program.
const std::string kEmptyString;
const List kEmptyList;
const Map kEmptyMap;
const Set kEmptySet;
}  // namespace

// The container is moved into shared const storage, so later copies of the value share it and none
// can change it for the others.
Dyn::Dyn(List l) : v_(std::make_shared<const List>(std::move(l))) {}
Dyn::Dyn(Map m) : v_(std::make_shared<const Map>(std::move(m))) {}
Dyn::Dyn(Set s) : v_(std::make_shared<const Set>(std::move(s))) {}
Dyn::Dyn(const std::vector<std::string>& strings) {
  List l;
  l.reserve(strings.size());
  for (const auto& s : strings) l.emplace_back(s);
  v_ = std::make_shared<const List>(std::move(l));
}

Dyn::Dyn(const std::map<std::string, std::string>& strings) {
  Map m;
  for (const auto& [k, v] : strings) m.emplace(k, Dyn(v));
  v_ = std::make_shared<const Map>(std::move(m));
}

// Values that are not strings are dropped, not converted: {"a":"x","b":1} gives {"a":"x"}.
std::map<std::string, std::string> Dyn::AsStringMap() const {
  std::map<std::string, std::string> out;
  for (const auto& [k, v] : AsMap()) {
    if (v.kind() == Kind::String) out.emplace(k, v.AsString());
  }
  return out;
}

bool Dyn::IsZero() const {
  switch (kind()) {
    case Kind::Nil:
      return true;
    case Kind::Bool:
      return !std::get<bool>(v_);
    case Kind::Int:
      return std::get<int64_t>(v_) == 0;
    case Kind::Float:
      return std::get<double>(v_) == 0;
    case Kind::String:
      return std::get<std::string>(v_).empty();
    case Kind::List:
      // The numbers 5, 6 and 7 are positions in the variant. They and Kind must keep the same
      // order, because kind() is a plain cast of the variant's index. A list holding one nil is
      // not empty, hence not zero.
      return std::get<5>(v_)->empty();
    case Kind::Map:
      return std::get<6>(v_)->empty();
    case Kind::Set:
      return std::get<7>(v_)->Len() == 0;
  }
  return true;
}

// Text is not parsed, so a string "true" reads as false.
bool Dyn::AsBool() const { return kind() == Kind::Bool && std::get<bool>(v_); }
int64_t Dyn::AsInt() const {
  if (kind() == Kind::Int) return std::get<int64_t>(v_);
  // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (kind() == Kind::Float) return static_cast<int64_t>(std::get<double>(v_));
  return 0;
}
double Dyn::AsFloat() const {
  if (kind() == Kind::Float) return std::get<double>(v_);
  if (kind() == Kind::Int) return static_cast<double>(std::get<int64_t>(v_));
  return 0;
}
const std::string& Dyn::AsString() const& { return kind() == Kind::String ? std::get<std::string>(v_) : kEmptyString; }
// The reference points into this value's shared storage, or at the static empty list, so it must
// not outlive the value. A set hands out its cached element list.
const List& Dyn::AsList() const& {
  if (kind() == Kind::List) return *std::get<5>(v_);
  if (kind() == Kind::Set) return std::get<7>(v_)->List();
  return kEmptyList;
}
const Map& Dyn::AsMap() const& { return kind() == Kind::Map ? *std::get<6>(v_) : kEmptyMap; }
const Set& Dyn::AsSet() const& { return kind() == Kind::Set ? *std::get<7>(v_) : kEmptySet; }

// Returns by value so the result survives the temporary it came from. It is defined here because
// Set is still an incomplete type where the class declares it.
Set Dyn::AsSet() && { return static_cast<const Dyn&>(*this).AsSet(); }

std::vector<std::string> Dyn::AsStrings() const {
  std::vector<std::string> out;
  for (const auto& e : AsList()) {
    if (e.kind() == Kind::String) out.push_back(e.AsString());
  }
  return out;
}

Dyn Dyn::FromJSON(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return Dyn();
    case nlohmann::json::value_t::boolean:
      return Dyn(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
      return Dyn(j.get<int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
      auto u = j.get<uint64_t>();
      // Unsigned numbers above the int64 range become floats and may lose digits;
      // 9223372036854775808 is the first to do so.
      if (u > static_cast<uint64_t>(INT64_MAX)) return Dyn(static_cast<double>(u));
      return Dyn(static_cast<int64_t>(u));
    }
    case nlohmann::json::value_t::number_float:
      return Dyn(j.get<double>());
    case nlohmann::json::value_t::string:
      return Dyn(j.get<std::string>());
    case nlohmann::json::value_t::array: {
      List l;
      for (const auto& e : j) l.push_back(FromJSON(e));
      return Dyn(std::move(l));
    }
    case nlohmann::json::value_t::object: {
      Map m;
      for (auto it = j.begin(); it != j.end(); ++it) m[it.key()] = FromJSON(it.value());
      return Dyn(std::move(m));
    }
    // Binary and discarded JSON values have no counterpart here and become nil.
    default:
      return Dyn();
  }
}

nlohmann::json Dyn::ToJSON() const {
  switch (kind()) {
    case Kind::Nil:
      return nullptr;
    case Kind::Bool:
      return AsBool();
    case Kind::Int:
      return AsInt();
    case Kind::Float:
      return AsFloat();
    case Kind::String:
      return AsString();
    case Kind::List:
    // A set is written as an array, so reading the JSON back gives a list, not a set.
    case Kind::Set: {
      auto a = nlohmann::json::array();
      for (const auto& e : AsList()) a.push_back(e.ToJSON());
      return a;
    }
    case Kind::Map: {
      auto o = nlohmann::json::object();
      for (const auto& [k, v] : AsMap()) o[k] = v.ToJSON();
      return o;
    }
  }
  return nullptr;
}

std::string Dyn::GoTypeName() const {
  switch (kind()) {
    case Kind::Nil:
      return "<nil>";
    case Kind::Bool:
      return "bool";
    case Kind::Int:
      return "int";
    case Kind::Float:
      return "float64";
    case Kind::String:
      return "string";
    case Kind::List:
      return "[]interface {}";
    case Kind::Map:
      return "map[string]interface {}";
    case Kind::Set:
      return "*schema.Set";
  }
  return "";
}

std::string Dyn::GoString() const {
  switch (kind()) {
    case Kind::Nil:
      return "<nil>";
    case Kind::Bool:
      return AsBool() ? "true" : "false";
    case Kind::Int:
      return std::to_string(AsInt());
    case Kind::Float:
      // With threshold 21, 1e20 prints in full as a 1 and twenty zeros, while 1e21 prints as
      // "1e+21".
      return GoFormatFloat(AsFloat(), 21);
    case Kind::String:
      // Strings are not quoted, even inside containers, so the list {"a b","c"} prints as [a b c].
      return AsString();
    case Kind::List:
    case Kind::Set: {
      std::string out = "[";
      bool first = true;
      for (const auto& e : AsList()) {
        if (!first) out += " ";
        first = false;
        out += e.GoString();
      }
      return out + "]";
    }
    case Kind::Map: {
      std::string out = "map[";
      bool first = true;
      for (const auto& [k, v] : AsMap()) {
        if (!first) out += " ";
        first = false;
        out += k + ":" + v.GoString();
      }
      return out + "]";
    }
  }
  return "";
}

bool operator==(const Dyn& a, const Dyn& b) {
  using K = Dyn::Kind;
  if (a.kind() != b.kind()) {
    // An int and a float of the same value are equal only when both are the same kind in Go;
    // keep them apart as Go's deep equality does.
    return false;
  }
  switch (a.kind()) {
    case K::Nil:
      return true;
    case K::Bool:
      return a.AsBool() == b.AsBool();
    case K::Int:
      return a.AsInt() == b.AsInt();
    case K::Float:
      // Floats follow the usual rules, so NaN differs from itself and a list holding NaN does not
      // equal its copy.
      return a.AsFloat() == b.AsFloat();
    case K::String:
      return a.AsString() == b.AsString();
    case K::List:
      return a.AsList() == b.AsList();
    case K::Map:
      return a.AsMap() == b.AsMap();
    case K::Set:
      return a.AsSet().Equal(b.AsSet());
  }
  return false;
}

// ------------------------------------------------------------------------------------------ Set

Set::Set(HashFunc f, const sdk::schema::List& items) : f_(std::move(f)) {
  // The hash function is already in place when the items go in, as Add needs it. Of items with one
  // code, the first stays.
  for (const auto& i : items) Add(i);
}

std::string Set::HashCode(const Dyn& item) const {
  // Without a hash function every item gets the code "0", so such a set holds at most one element.
  if (!f_) return "0";
  return std::to_string(f_(item));
}

void Set::Add(const Dyn& item) {
  auto code = HashCode(item);
  // The cached list is dropped only when an element really went in. A copy of the set that shares
  // the old list keeps it.
  if (m_.emplace(code, item).second) list_.reset();
}

void Set::Remove(const Dyn& item) {
  // Removes whatever element has the same hash code, even if its content differs.
  if (m_.erase(HashCode(item))) list_.reset();
}

bool Set::Contains(const Dyn& item) const { return m_.count(HashCode(item)) > 0; }

const sdk::schema::List& Set::List() const {
  // Built on first use and kept until the set changes, so a reference from here must not be held
  // across Add or Remove. Codes are ordered as text, which puts "10" before "9".
  if (!list_) {
    auto l = std::make_shared<std::vector<Dyn>>();
    l->reserve(m_.size());
    for (const auto& [k, v] : m_) l->push_back(v);
    list_ = std::move(l);
  }
  return *list_;
}

// The pointer leads into the set itself and is good only while that element stays in it.
const Dyn* Set::Get(const std::string& code) const {
  auto it = m_.find(code);
  return it == m_.end() ? nullptr : &it->second;
}

// Compares the stored codes without hashing again, so the answer is meaningful only when both sets
// use the same hash function. The result keeps this set's function.
Set Set::Difference(const Set& other) const {
  Set out(f_);
  for (const auto& [k, v] : m_) {
    if (!other.m_.count(k)) out.m_.emplace(k, v);
  }
  return out;
}

Set Set::Intersection(const Set& other) const {
  Set out(f_);
  for (const auto& [k, v] : m_) {
    if (other.m_.count(k)) out.m_.emplace(k, v);
  }
  return out;
}

Set Set::Union(const Set& other) const {
  Set out = *this;
  // The copy brought the cached list along; it must go before elements from the other set are
  // added. Where codes meet, this set's element stays.
  out.list_.reset();
  for (const auto& [k, v] : other.m_) out.m_.emplace(k, v);
  return out;
}

bool Set::Equal(const Set& other) const {
  if (m_.size() != other.m_.size()) return false;
  // Both maps are sorted by code and equally long, so walking them in step is enough. Element
  // contents are not compared.
  for (auto a = m_.begin(), b = other.m_.begin(); a != m_.end(); ++a, ++b) {
    if (a->first != b->first) return false;
  }
  return true;
}

int64_t HashCodeString(const std::string& s) {
  uLong c = crc32(0L, Z_NULL, 0);
  c = crc32(c, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size()));
  // Going through uint32_t keeps the result between 0 and 4294967295. The empty string gives 0 and
  // "123456789" gives 3421780262.
  return static_cast<int64_t>(static_cast<uint32_t>(c));
}

// --------------------------------------------------------------------------------- Go formatting

std::string GoFormatFloat(double f, int exp_threshold) {
  // NaN and the infinities must leave before the digit search, since NaN never equals what is read
  // back.
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "+Inf" : "-Inf";
  if (f == 0) return std::signbit(f) ? "-0" : "0";
  // Shortest digits that read back to the same double.
  char buf[64];
  // Tries 1 to 17 significant digits and stops at the first text that reads back exactly; 17 are
  // enough for any double. 0.1 stops at one digit.
  int prec = 1;
  for (; prec <= 17; ++prec) {
    std::snprintf(buf, sizeof buf, "%.*e", prec - 1, f);
    if (std::strtod(buf, nullptr) == f) break;
  }
  // buf is [-]d.ddde[+-]xx
  std::string s(buf);
  // Splits the text into sign, digits and exponent: -1234.5 is printed as "-1.2345e+03" and gives
  // digits "12345" with exponent 3.
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  auto epos = s.find('e');
  std::string mant = s.substr(0, epos);
  int exp = std::atoi(s.c_str() + epos + 1);
  std::string digits;
  for (char c : mant) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  // With threshold 6, 1234567 has exponent 6 and becomes "1.234567e+06"; with threshold 21 it
  // stays "1234567". The exponent has at least two digits.
  if (exp < -4 || exp >= exp_threshold) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
  } else if (exp < 0) {
    // 0.00012 has digits "12" and exponent -4, so three zeros follow the point.
    out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  } else {
    // Too few digits are padded with zeros: "12" with exponent 3 gives "1200". Otherwise the point
    // goes inside: "125" with exponent 1 gives "12.5".
    if (static_cast<int>(digits.size()) <= exp + 1) {
      out = digits + std::string(static_cast<size_t>(exp + 1 - static_cast<int>(digits.size())), '0');
    } else {
      out = digits.substr(0, static_cast<size_t>(exp + 1)) + "." + digits.substr(static_cast<size_t>(exp + 1));
    }
  }
  return neg ? "-" + out : out;
}

}  // namespace sdk::schema
