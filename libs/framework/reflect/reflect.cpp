/*
 * Holds the parts of the conversion that don't depend on the C++ type: message texts, name
 * comparison and paths. The templates in the header call them mainly when something doesn't fit,
 * passing the path that At::Get puts together at that moment.
 */
#include "libs/framework/reflect/reflect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace framework::reflect {

namespace tft = tfplugin::tftypes;

// __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
// mangled name is used: int gives "int" normally, "i" otherwise.
std::string TypeName(const std::type_info& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

// Only records the problem. The caller must stop by itself: IntoAt returns with its target
// unassigned, FromAt returns a null value.
void AddError(diag::Diagnostics* d, const path::Path& p, const std::string& msg) {
  d->AddAttributeError(
      p, "Value Conversion Error",
      "An unexpected error was encountered trying to convert the value. This is always an error in the "
      "provider. Please report the following to the provider developer:\n\n" +
          msg);
}

// IntoAt gets here for a plain scalar or model when UnhandledNullAsEmpty is off; vectors and maps
// become empty on null instead.
void AddNullError(diag::Diagnostics* d, const path::Path& p, const std::string& target) {
  d->AddAttributeError(p, "Value Conversion Error",
                       "An unexpected error was encountered trying to build a value. This is always an error in the "
                       "provider. Please report the following to the provider developer:\n\nReceived null value, "
                       "however the target type cannot handle null values. Use the corresponding `types` package type, "
                       "std::optional or a custom type that handles null values.\n\nPath: " +
                           p.String() + "\nTarget Type: " + target);
}

// Unlike null, an unknown value also ends here for vectors, maps and std::optional, unless
// UnhandledUnknownAsEmpty is set.
void AddUnknownError(diag::Diagnostics* d, const path::Path& p, const std::string& target) {
  d->AddAttributeError(p, "Value Conversion Error",
                       "An unexpected error was encountered trying to build a value. This is always an error in the "
                       "provider. Please report the following to the provider developer:\n\nReceived unknown value, "
                       "however the target type cannot handle unknown values. Use the corresponding `types` package "
                       "type or a custom type that handles unknown values.\n\nPath: " +
                           p.String() + "\nTarget Type: " + target);
}

// Fields {id, name} against attributes {name, tags} report id as missing in the object and tags as
// missing in the struct. Sets keep the names sorted, so the text is stable.
std::string FieldMismatch(const std::set<std::string>& fields, const std::set<std::string>& attrs) {
  std::string onlyFields, onlyAttrs;
  for (const auto& f : fields)
    if (!attrs.count(f)) onlyFields += (onlyFields.empty() ? "" : ", ") + f;
  for (const auto& a : attrs)
    if (!fields.count(a)) onlyAttrs += (onlyAttrs.empty() ? "" : ", ") + a;
  if (onlyFields.empty() && onlyAttrs.empty()) return {};
  std::string msg = "mismatch between struct and object:";
  if (!onlyFields.empty()) msg += " Struct defines fields not found in object: " + onlyFields + ".";
  if (!onlyAttrs.empty()) msg += " Object defines fields not found in struct: " + onlyAttrs + ".";
  return msg;
}

// The pointer refers into objType's own map and must not outlive it; MakeLayout passes the type
// that its Layout holds.
const attr::Type* AttrTypeIn(const attr::Type& objType, const std::string& name) {
  const auto& m = objType.AttributeTypes();
  auto it = m.find(name);
  return it != m.end() ? &it->second : nullptr;
}

// Recurses up to the whole path, then appends one step per level on the way back: root, then
// "tags", then index 2.
path::Path At::Get() const {
  switch (kind_) {
    case Kind::Whole:
      return *whole_;
    case Kind::Name:
      return parent_->Get().AtName(std::string(text_));
    case Kind::ListIndex:
      return parent_->Get().AtListIndex(index_);
    case Kind::MapKey:
      return parent_->Get().AtMapKey(std::string(text_));
    case Kind::SetValue:
      return parent_->Get().AtSetValue(*element_);
  }
  return *whole_;
}

}  // namespace framework::reflect
