#include "internal/ferrisk/security/role_schema.h"

#include <utility>

namespace ferrisk::security {

namespace sch = sdk::schema;

sch::Schema StringSet(bool required, std::string description) {
  return sch::Schema{.Type = sch::TypeSet,
                     .Required = required,
                     .Optional = !required,
                     .Description = std::move(description),
                     .Elem = sch::Schema{.Type = sch::TypeString}};
}

sch::Schema FieldSecuritySchema() {
  return sch::Schema{
      .Type = sch::TypeList,
      .Optional = true,
      .Description = "The document fields that the role grants access to.",
      .Elem = sch::Resource{.Schema = {{"grant", StringSet(false, "Fields the owners of the role may read.")},
                                       {"except", StringSet(false, "Fields the owners of the role may not read.")}}},
      .MaxItems = 1};
}

}  // namespace ferrisk::security
