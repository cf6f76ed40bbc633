/*
 * Converts private state between its stored bytes and two in-memory maps, one for the framework
 * and one for providers. Reading parses the outer JSON object, decodes each base64 value, checks
 * that the result is JSON and picks the map by key prefix; writing merges both maps again.
 * Provider writes go through SetKey, which applies the same prefix and JSON rules, so entries it
 * accepts can be read back.
 */
#include "libs/framework/privatestate/privatestate.h"

#include <cstring>

#include <nlohmann/json.hpp>

#include "libs/common/jsonstring.h"

namespace framework::privatestate {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::string& in) {
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap around for inputs shorter than two
  // bytes.
  for (; i + 2 < in.size(); i += 3) {
    uint32_t n = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  if (i + 1 == in.size()) {
    uint32_t n = uint8_t(in[i]) << 16;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    // Two leftover bytes give three characters and one pad: "{}" is 0x7B 0x7D, which splits into
    // 30, 55 and 52, so "e30=".
    uint32_t n = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(const std::string& in) {
  std::string out;
  uint32_t buf = 0;
  int bits = 0;
  size_t pad = 0;
  for (char c : in) {
    if (c == '=') {
      ++pad;
      continue;
    }
    if (pad) return std::nullopt;
    const char* p = std::strchr(kAlphabet, c);
    // strchr also finds the terminating zero of the alphabet, so a zero byte in the input needs
    // its own test.
    if (!p || c == '\0') return std::nullopt;
    // At most 12 low bits are pending here; older bits, already written out, shift off the top of
    // the unsigned value.
    buf = (buf << 6) | uint32_t(p - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((buf >> bits) & 0xFF);
    }
  }
  // The length includes padding, so unpadded input such as "e30" is rejected.
  if (pad > 2 || (in.size() % 4) != 0) return std::nullopt;
  return out;
}

bool ValidJSON(const std::string& s) { return common::CheckJsonText(s).ok() && nlohmann::json::accept(s); }

}  // namespace

std::pair<std::string, diag::Diagnostics> ProviderData::GetKey(const common::Context&, const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return {std::string(), {}};
  return {it->second, {}};
}

diag::Diagnostics ProviderData::SetKey(const common::Context&, const std::string& key, const std::string& value) {
  diag::Diagnostics d;
  if (!key.empty() && key[0] == '.') {
    d.AddError("Restricted Resource Private State Key",
               "Using a period ('.') as a prefix for a key used in private state is not allowed.\n\nThe key \"" + key +
                   "\" is invalid. Please check the key you are supplying does not use a period ('.') as a prefix.");
    return d;
  }
  // Handled before the JSON check, which an empty string would fail. Rejected keys and values
  // leave the stored entry unchanged.
  if (value.empty()) {
    data_.erase(key);
    return d;
  }
  if (!ValidJSON(value)) {
    d.AddError("Invalid Private State Value", "The value being supplied for key \"" + key +
                                                  "\" is invalid. Please verify that the value is valid JSON.");
    return d;
  }
  data_[key] = value;
  return d;
}

std::pair<Data, diag::Diagnostics> Data::FromBytes(const std::string& bytes) {
  Data out;
  diag::Diagnostics d;
  if (bytes.empty()) return {out, d};
  auto fail = [&](const std::string& why) {
    d.AddError("Error Decoding Private State",
               "An error was encountered when decoding private state: " + why +
                   ".\n\nThis is always a problem with Terraform or the provider framework. Please report this to the "
                   "provider developer.");
    // Returns fresh empty data, so entries decoded before the failure are not handed out.
    return std::pair<Data, diag::Diagnostics>{Data{}, d};
  };
  if (auto deep = common::CheckJsonText(bytes); !deep) return fail(deep.error().message());
  // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
  nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_string()) return fail("value of key \"" + it.key() + "\" is not a string");
    auto raw = Base64Decode(it.value().get<std::string>());
    if (!raw) return fail("value of key \"" + it.key() + "\" is not base64");
    if (!ValidJSON(*raw)) return fail("value of key \"" + it.key() + "\" is not valid JSON");
    // Provider entries are written directly, since the value is already checked and the prefix
    // already excluded.
    if (!it.key().empty() && it.key()[0] == '.')
      out.Framework[it.key()] = *raw;
    else
      out.Provider.data_[it.key()] = *raw;
  }
  return {out, d};
}

std::string Data::Bytes() const {
  // Without this, empty data would be written as "{}" instead of no bytes.
  if (Empty()) return {};
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : Framework) j[k] = Base64Encode(v);
  for (const auto& [k, v] : Provider.data_) j[k] = Base64Encode(v);
  return j.dump();
}

}  // namespace framework::privatestate
