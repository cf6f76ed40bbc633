#pragma once
// Private state: opaque per-instance data Terraform keeps beside the state and hands back on every
// later call. Stored as a JSON object of key -> base64 of the value; every value must itself be
// JSON. Keys starting with "." belong to the framework; providers use the rest through ProviderData.
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "libs/common/context.h"
#include "libs/framework/diag/diag.h"

namespace framework::privatestate {

class ProviderData {
 public:
  // The stored bytes; empty when the key is absent.
  std::pair<std::string, diag::Diagnostics> GetKey(const common::Context& ctx, const std::string& key) const;
  // Stores `value` (valid JSON) under `key`; an empty value removes the key.
  diag::Diagnostics SetKey(const common::Context& ctx, const std::string& key, const std::string& value);
  bool Empty() const { return data_.empty(); }
  const std::map<std::string, std::string>& Entries() const { return data_; }
  friend bool operator==(const ProviderData& a, const ProviderData& b) { return a.data_ == b.data_; }

 private:
  friend class Data;
  std::map<std::string, std::string> data_;
};

class Data {
 public:
  std::map<std::string, std::string> Framework;
  ProviderData Provider;

  bool Empty() const { return Framework.empty() && Provider.Empty(); }
  // Empty input gives empty data.
  static std::pair<Data, diag::Diagnostics> FromBytes(const std::string& bytes);
  // Empty data gives empty bytes.
  std::string Bytes() const;
};

}  // namespace framework::privatestate
