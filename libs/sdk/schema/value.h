#pragma once
// Dynamic values as resource code sees them: what ResourceData::Get returns and Set accepts.
// Kinds follow the attribute types: bool, int, float, string, list, map (also the element of a
// nested block: attribute name to value) and set (hash-indexed, in the order users know).
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sdk::schema {

class Dyn;
class Set;
using List = std::vector<Dyn>;
using Map = std::map<std::string, Dyn>;

class Dyn {
 public:
  enum class Kind { Nil, Bool, Int, Float, String, List, Map, Set };

  Dyn() = default;
  Dyn(bool b) : v_(b) {}  // NOLINT: implicit by design
  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) Dyn(T i) : v_(static_cast<int64_t>(i)) {}  // NOLINT
  Dyn(double f) : v_(f) {}                                                                        // NOLINT
  Dyn(const char* s) : v_(std::string(s)) {}                                                      // NOLINT
  Dyn(std::string s) : v_(std::move(s)) {}                                                        // NOLINT
  Dyn(List l);                                                                                    // NOLINT
  Dyn(Map m);                                                                                     // NOLINT
  Dyn(Set s);                                                                                     // NOLINT
  Dyn(const std::vector<std::string>& strings);            // NOLINT: a list of strings
  Dyn(const std::map<std::string, std::string>& strings);  // NOLINT: a map of strings

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsNil() const { return kind() == Kind::Nil; }
  // Zero values count as unset for GetOk: nil, false, 0, "", empty list/map/set.
  bool IsZero() const;

  // Accessors give the zero value of their kind when the value is of another kind.
  bool AsBool() const;
  int64_t AsInt() const;
  double AsFloat() const;  // ints convert
  // On temporaries (d.Get("x").AsList()) these return copies, so range-for loops stay valid.
  const std::string& AsString() const&;
  std::string AsString() && { return AsString(); }
  const List& AsList() const&;  // a set gives its elements in set order
  sdk::schema::List AsList() && { return AsList(); }
  const Map& AsMap() const&;
  sdk::schema::Map AsMap() && { return AsMap(); }
  const Set& AsSet() const&;
  sdk::schema::Set AsSet() &&;
  // Strings of a list or set (non-strings skipped).
  std::vector<std::string> AsStrings() const;
  // String values of a map (non-strings skipped).
  std::map<std::string, std::string> AsStringMap() const;

  // Generic JSON: objects become maps, arrays lists, integers ints, other numbers floats.
  static Dyn FromJSON(const nlohmann::json& j);
  // Sets become arrays in set order.
  nlohmann::json ToJSON() const;

  // Go's name for the kind, used in conversion errors: "string", "int", "[]interface {}", ...
  std::string GoTypeName() const;
  // Go's %v form.
  std::string GoString() const;

  friend bool operator==(const Dyn& a, const Dyn& b);
  friend bool operator!=(const Dyn& a, const Dyn& b) { return !(a == b); }

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<const List>,
               std::shared_ptr<const Map>, std::shared_ptr<const Set>>
      v_;
};

// A set of values indexed by hash code. Iteration order is by the hash codes' decimal texts
// compared as strings; two values with one hash code are one element (the first one kept).
class Set {
 public:
  using HashFunc = std::function<int64_t(const Dyn&)>;

  Set() = default;
  explicit Set(HashFunc f, const sdk::schema::List& items = {});

  void Add(const Dyn& item);
  void Remove(const Dyn& item);
  bool Contains(const Dyn& item) const;
  int Len() const { return static_cast<int>(m_.size()); }
  // Elements in set order.
  const sdk::schema::List& List() const;
  // Hash code of a value under this set's function, as decimal text.
  std::string HashCode(const Dyn& item) const;
  // Element by its hash code text (nullptr when absent).
  const Dyn* Get(const std::string& code) const;
  const HashFunc& F() const { return f_; }

  Set Difference(const Set& other) const;
  Set Intersection(const Set& other) const;
  Set Union(const Set& other) const;
  // Same hash codes.
  bool Equal(const Set& other) const;

 private:
  HashFunc f_;
  std::map<std::string, Dyn> m_;
  mutable std::shared_ptr<const std::vector<Dyn>> list_;  // cache of List()
};

// Hash of a string: CRC-32 (IEEE) of its bytes.
int64_t HashCodeString(const std::string& s);

// The shortest float form used by messages: FormatFloat(f, 'g', -1, 64) with the default threshold
// 6, fmt's %v with 21. Quoting is common::Quote.
std::string GoFormatFloat(double f, int exp_threshold = 6);

}  // namespace sdk::schema
