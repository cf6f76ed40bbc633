#pragma once
// The processor data sources: one generic data source over a table of processors. Each processor
// is described by its attributes in the order its JSON members are written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libs/common/result.h"
#include "libs/sdk/schema/schema.h"

namespace ferrisk::ingest::processor {

enum class Kind { Text, Bool, Number, Integer, TextList, TextSet, TextMap, JsonObject };

// How a member is written: always (its zero value too), left out when empty, or only as true.
enum class Write { Always, OmitEmpty, TrueOnly };

struct Attr {
  std::string name;
  Kind kind = Kind::Text;
  std::string description;
  bool required = false;
  Write write = Write::OmitEmpty;
  sdk::schema::Dyn def{};
  std::string json_key;  // empty: the attribute's name
  int min_items = 0;
  std::vector<std::string> one_of;
  bool one_of_ignore_case = false;
  std::optional<std::pair<int64_t, int64_t>> range;
  std::vector<std::string> exactly_one;  // the pair; each also conflicts with the other

  Attr& Required() {
    required = true;
    write = Write::Always;
    return *this;
  }
  Attr& Always() {
    write = Write::Always;
    return *this;
  }
  Attr& OmitIfEmpty() {
    write = Write::OmitEmpty;
    return *this;
  }
  Attr& OnlyTrue() {
    write = Write::TrueOnly;
    return *this;
  }
  Attr& Default(sdk::schema::Dyn v) {
    def = std::move(v);
    return *this;
  }
  Attr& Key(std::string k) {
    json_key = std::move(k);
    return *this;
  }
  Attr& AtLeastOne() {
    min_items = 1;
    return *this;
  }
  Attr& OneOf(std::vector<std::string> v, bool ignore_case = false) {
    one_of = std::move(v);
    one_of_ignore_case = ignore_case;
    return *this;
  }
  Attr& Between(int64_t lo, int64_t hi) {
    range = std::make_pair(lo, hi);
    return *this;
  }
  Attr& ExactlyOne(std::vector<std::string> pair) {
    exactly_one = std::move(pair);
    return *this;
  }
};

struct Processor {
  std::string key;  // type name suffix and the JSON wrapper's member name
  std::string description;
  bool common = true;  // description, if, ignore_failure, on_failure, tag come first
  std::vector<Attr> attrs;
};

// All 38 processors.
const std::vector<Processor>& Table();

// The text of one processor from configured values, or an error text. `get` returns the value of
// an attribute as the older framework reads it (defaults applied, zero values for unset).
struct Rendered {
  std::string json;
  std::string id;
};
common::Result<Rendered> Render(const Processor& p, const std::function<sdk::schema::Dyn(const std::string&)>& get);

}  // namespace ferrisk::ingest::processor
