/*
 * Answers provider code's reads and writes of resource attributes by flat key, during an apply and
 * while a plan is being customised. ResourceData layers writes_ over the plan, or over the state
 * when there is no plan, and builds from them the object to store, with the id tracked apart in
 * id_. ResourceDiff edits planned_ in place, so later reads see earlier edits, and compares it
 * with prior_. Both split a key, convert its top-level value with ValueToDyn and walk down with
 * Navigate.
 */
#include "libs/sdk/schema/core.h"
#include "libs/sdk/schema/schema.h"

namespace sdk::schema {

namespace tft = tfplugin::tftypes;

namespace {

// An absent, null, unknown or non-string id gives "", which the callers treat as having no id.
std::string IdOf(const tft::Value& obj) {
  tft::Value v = Attr(obj, "id");
  if (v.IsNull() || v.IsUnknown() || v.Type().kind() != tft::Type::Kind::String) return "";
  return v.AsString();
}

// The object keeps its type, so v must already fit the attribute's type. SetNew and SetNewComputed
// rule out a null or unknown object before calling this.
tft::Value WithAttr(const tft::Value& obj, const std::string& name, tft::Value v) {
  auto attrs = obj.Attributes().ToMap();
  attrs[name] = std::move(v);
  return tft::Value::Object(obj.Type(), std::move(attrs));
}

// Reads a flat key from one source object.
Dyn ReadKey(const SchemaMap& m, const tft::Value& obj, const std::string& key, bool* exists) {
  auto parts = SplitKey(key);
  auto it = m.find(parts[0]);
  if (it == m.end()) {
    if (exists) *exists = false;
    return Dyn();
  }
  tft::Value v = Attr(obj, parts[0]);
  // An unknown value counts as not existing, just like null; a nested key must also be found by
  // Navigate.
  bool top_exists = !v.IsNull() && !v.IsUnknown();
  Dyn top = ValueToDyn(v, it->second);
  bool nested = true;
  Dyn out = Navigate(top, it->second, parts, &nested);
  if (exists) *exists = top_exists && nested;
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------- ResourceData

ResourceData::ResourceData(std::shared_ptr<const SchemaMap> schema, tft::Value state, tft::Value config,
                           tft::Value plan)
    : schema_(std::move(schema)), state_(std::move(state)), config_(std::move(config)), plan_(std::move(plan)) {
  // An id still unknown in the plan reads as "", so the prior state's id is used. On a create with
  // neither, id_ starts empty.
  id_ = IdOf(plan_);
  if (id_.empty()) id_ = IdOf(state_);
}

// Once there is a plan, the state is not consulted, even for an attribute the plan holds as null.
tft::Value ResourceData::Current(const std::string& top) const {
  if (auto it = writes_.find(top); it != writes_.end()) return it->second;
  if (!plan_.IsNull()) return Attr(plan_, top);
  return Attr(state_, top);
}

Dyn ResourceData::Get(const std::string& key) const { return GetOkExists(key).first; }

std::pair<Dyn, bool> ResourceData::GetOkExists(const std::string& key) const {
  // The id comes from id_, not from writes_ or the plan, which may still hold it as unknown.
  if (key == "id") return {Dyn(id_), !id_.empty()};
  auto parts = SplitKey(key);
  auto it = schema_->find(parts[0]);
  if (it == schema_->end()) return {Dyn(), false};
  tft::Value v = Current(parts[0]);
  bool top_exists = !v.IsNull() && !v.IsUnknown();
  Dyn top = ValueToDyn(v, it->second);
  bool nested = true;
  Dyn out = Navigate(top, it->second, parts, &nested);
  return {out, top_exists && nested};
}

// A value that is set but zero, such as false or 0, gives false here and true from GetOkExists.
std::pair<Dyn, bool> ResourceData::GetOk(const std::string& key) const {
  auto [v, exists] = GetOkExists(key);
  return {v, exists && !v.IsZero()};
}

std::pair<Dyn, Dyn> ResourceData::GetChange(const std::string& key) const {
  // The old side is read from the state alone, so a Set moves just the new side.
  Dyn old_value = key == "id" ? Dyn(IdOf(state_)) : ReadKey(*schema_, state_, key, nullptr);
  return {old_value, Get(key)};
}

bool ResourceData::HasChange(const std::string& key) const {
  auto [o, n] = GetChange(key);
  return o != n;
}

bool ResourceData::HasChanges(const std::vector<std::string>& keys) const {
  for (const auto& k : keys) {
    if (HasChange(k)) return true;
  }
  return false;
}

bool ResourceData::HasChangesExcept(const std::vector<std::string>& keys) const {
  for (const auto& [k, s] : *schema_) {
    bool skip = false;
    // Names are matched whole against top-level attributes: excluding "a" skips all of "a", while
    // "a.0" skips nothing.
    for (const auto& e : keys) skip = skip || e == k;
    if (!skip && HasChange(k)) return true;
  }
  return false;
}

common::Status ResourceData::Set(const std::string& key, const Dyn& value) {
  if (key.find('.') != std::string::npos) {
    return common::Error("Invalid address to set: " + key + " (only top-level attributes can be set)");
  }
  auto it = schema_->find(key);
  if (it == schema_->end()) return common::Error("Invalid address to set: []string{\"" + key + "\"}");
  // Conversion comes before any change, so a value that does not fit the schema leaves id_ and
  // writes_ as they were.
  auto v = DynToValue(value, it->second, key);
  if (!v.ok()) return v.error();
  if (key == "id") id_ = value.AsString();
  writes_[key] = std::move(v.value());
  return common::Status::Ok();
}

tft::Value ResourceData::StateObject() const {
  tft::Value base = !plan_.IsNull() ? plan_ : !state_.IsNull() ? state_ : EmptyObject(*schema_);
  if (base.IsUnknown()) base = EmptyObject(*schema_);
  auto attrs = base.Attributes().ToMap();
  for (const auto& [k, v] : writes_) attrs[k] = v;
  // Applied after the writes so that id_ has the last word; an empty one is stored as null.
  if (schema_->count("id")) {
    attrs["id"] = id_.empty() ? tft::Value::Null(tft::Type::String()) : tft::Value::String(id_);
  }
  return UnknownsToNull(tft::Value::Object(CoreObjectType(*schema_), std::move(attrs)), *schema_);
}

// An empty id means the object does not exist, and a null state tells Terraform so.
tft::Value ResourceData::State() const {
  if (id_.empty()) return tft::Value::Null(CoreObjectType(*schema_));
  return StateObject();
}

// Starts from the prior state rather than the plan, so planned changes that may not have reached
// the server are not recorded as done. Just the confirmed_ attributes take their current values.
// Without a prior object or an id, it falls back to State().
tft::Value ResourceData::FailedUpdateState() const {
  if (id_.empty() || state_.IsNull()) return State();
  auto attrs = state_.Attributes().ToMap();
  for (const auto& k : confirmed_) {
    if (schema_->count(k)) attrs[k] = Current(k);
  }
  if (schema_->count("id")) attrs["id"] = tft::Value::String(id_);
  return UnknownsToNull(tft::Value::Object(CoreObjectType(*schema_), std::move(attrs)), *schema_);
}

// ---------------------------------------------------------------------------------- ResourceDiff

ResourceDiff::ResourceDiff(std::shared_ptr<const SchemaMap> schema, tft::Value prior, tft::Value config,
                           tft::Value planned)
    : schema_(std::move(schema)), prior_(std::move(prior)), config_(std::move(config)), planned_(std::move(planned)) {}

Dyn ResourceDiff::Get(const std::string& key) const { return ReadKey(*schema_, planned_, key, nullptr); }

std::pair<Dyn, bool> ResourceDiff::GetOk(const std::string& key) const {
  bool exists = false;
  Dyn v = ReadKey(*schema_, planned_, key, &exists);
  return {v, exists && !v.IsZero()};
}

std::pair<Dyn, Dyn> ResourceDiff::GetChange(const std::string& key) const {
  return {ReadKey(*schema_, prior_, key, nullptr), Get(key)};
}

bool ResourceDiff::HasChange(const std::string& key) const {
  auto parts = SplitKey(key);
  tft::Value o = ValueAt(prior_, *schema_, parts);
  tft::Value n = ValueAt(planned_, *schema_, parts);
  // With unknown parts the typed values are compared directly. Fully known values go through Dyn,
  // where null and zero are equal: null to "" is no change.
  if (n.IsUnknown() || !n.IsWhollyKnown()) return !(o == n);
  auto [od, nd] = GetChange(key);
  return od != nd;
}

// One unknown element inside a list or block makes the whole key not known.
bool ResourceDiff::NewValueKnown(const std::string& key) const {
  tft::Value n = ValueAt(planned_, *schema_, SplitKey(key));
  return n.IsWhollyKnown();
}

// Taken from the prior object, so it is empty during a create.
std::string ResourceDiff::Id() const { return IdOf(prior_); }

common::Status ResourceDiff::SetNew(const std::string& key, const Dyn& value) {
  auto it = schema_->find(key);
  if (key.find('.') != std::string::npos || it == schema_->end()) {
    return common::Error("SetNew only operates on top-level keys - " + key + " is not one");
  }
  if (!it->second.Computed) return common::Error("SetNew only operates on computed keys - " + key + " is not one");
  if (planned_.IsNull() || planned_.IsUnknown()) return common::Error("SetNew: no planned value");
  auto v = DynToValue(value, it->second, key);
  if (!v.ok()) return v.error();
  // Blocks are normalised again because the new value may be one, and PlanResource takes this
  // object as the plan.
  planned_ = NormalizeBlocks(WithAttr(planned_, key, std::move(v.value())), *schema_);
  return common::Status::Ok();
}

common::Status ResourceDiff::SetNewComputed(const std::string& key) {
  auto it = schema_->find(key);
  if (key.find('.') != std::string::npos || it == schema_->end()) {
    return common::Error("SetNewComputed only operates on top-level keys - " + key + " is not one");
  }
  if (!it->second.Computed) {
    return common::Error("SetNewComputed only operates on computed keys - " + key + " is not one");
  }
  if (planned_.IsNull() || planned_.IsUnknown()) return common::Error("SetNewComputed: no planned value");
  planned_ = WithAttr(planned_, key, tft::Value::Unknown(CoreType(it->second)));
  return common::Status::Ok();
}

// Just records the key. PlanResource later keeps it if its value differs between prior and plan,
// or is not wholly known, and ignores it on a create.
common::Status ResourceDiff::ForceNew(const std::string& key) {
  if (!schema_->count(SplitKey(key)[0])) return common::Error("ForceNew: No changes for " + key);
  forced_new_.push_back(key);
  return common::Status::Ok();
}

}  // namespace sdk::schema
