#pragma once
// What the dashboard-app client's records share: the table builders and the union helpers.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "libs/openapi/extensible.h"
#include "libs/openapi/record.h"
#include "libs/openapi/union.h"

namespace pvapi {

using Strings = std::vector<std::string>;
using AnyMap = std::map<std::string, nlohmann::json>;

// A plain record: members in declaration order, unknown keys dropped.
template <class R>
openapi::Record<R> Plain(const char* name) {
  return openapi::Record<R>(name, openapi::KeyOrder::Declared);
}
// A record with additional properties: keys ascending, unknown keys kept.
template <class R>
openapi::Record<R> Kept(const char* name) {
  auto r = openapi::Record<R>(name, openapi::KeyOrder::Sorted);
  r.AdditionalProperties(&R::AdditionalProperties);
  return r;
}

// A record's table is declared in its header and built in its source file: instantiating the
// table builder for every member is most of what compiling a record costs.
#define PVAPI_RECORD static const openapi::RecordDesc& Describe()
#define PVAPI_DESCRIBE(Type, ...)                               \
  const openapi::RecordDesc& Type::Describe() {                 \
    static const openapi::RecordDesc d = __VA_ARGS__.Build();   \
    return d;                                                   \
  }
// The table of a record template, built where the record is used.
#define PVAPI_TABLE(...)                               \
  static const openapi::RecordDesc& Describe() {       \
    static const openapi::RecordDesc d = __VA_ARGS__.Build(); \
    return d;                                          \
  }

// A union of a secret reference (member 0) and the secret's text (member 1).
#define PVAPI_SECRET_UNION(Union, Name, Ref)                                                  \
  using Name##1 = std::string;                                                                \
  struct Union : openapi::RawUnion {                                                          \
    common::Result<Ref> As##Name##0() const { return As<Ref>(); }                             \
    common::Status From##Name##0(const Ref& v) { return From(v); }                            \
    common::Status Merge##Name##0(const Ref& v) { return Merge(v); }                          \
    common::Result<std::string> As##Name##1() const { return As<std::string>(); }             \
    common::Status From##Name##1(const std::string& v) { return From(v); }                    \
    common::Status Merge##Name##1(const std::string& v) { return Merge(v); }                  \
  }

}  // namespace pvapi
