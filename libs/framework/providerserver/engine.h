#pragma once
// Internal to framework_server (the server's own passes, not an interface for resources): the
// schema-driven passes over Terraform values (validation, defaults, semantic equality, unknown
// marking of computed attributes and attribute plan modification).
#include <vector>

#include "libs/framework/privatestate/privatestate.h"
#include "libs/framework/schema/schema.h"

namespace framework::providerserver::detail {

using schema::detail::ObjectDef;

// Required attributes written null, validators, custom-type validation and deprecation warnings of
// every configured attribute and block.
void ValidateConfig(const common::Context& ctx, const ObjectDef& def, const tfsdk::Config& config,
                    diag::Diagnostics* d);

// False, with a "Value Conversion Error" at the attribute's path, when a value inside `obj` does not
// fit its attribute's type (a number that is not a whole int64 for an Int64 attribute, ...);
// `what` names the value ("configuration", "prior state").
bool CheckValueTypes(const ObjectDef& def, const tfplugin::tftypes::Value& obj, const std::string& what,
                     diag::Diagnostics* d);

// Defaults for attributes that the configuration leaves null.
tfplugin::tftypes::Value ApplyDefaults(const common::Context& ctx, const ObjectDef& def,
                                       const tfplugin::tftypes::Value& config, const tfplugin::tftypes::Value& plan,
                                       diag::Diagnostics* d);

// Where `next` holds a value semantically equal to `prior`'s, `prior`'s is kept.
tfplugin::tftypes::Value KeepSemanticallyEqual(const common::Context& ctx, const ObjectDef& def,
                                               const tfplugin::tftypes::Value& prior,
                                               const tfplugin::tftypes::Value& next, diag::Diagnostics* d);

// Nested list and set blocks are never null on the wire: null ones become empty, at every depth.
tfplugin::tftypes::Value EmptyNullBlocks(const ObjectDef& def, const tfplugin::tftypes::Value& obj);

// Computed attributes that the configuration leaves null (and that have no default) become unknown.
tfplugin::tftypes::Value MarkComputedUnknown(const ObjectDef& def, const tfplugin::tftypes::Value& config,
                                             const tfplugin::tftypes::Value& plan);
// `final_plan` with every unknown that the marking alone made (unknown in `marked`, known in
// `unmarked`, the plan just before the marking) set back to its value in `unmarked`.
tfplugin::tftypes::Value RestoreMarkedUnknowns(const tfplugin::tftypes::Value& final_plan,
                                               const tfplugin::tftypes::Value& marked,
                                               const tfplugin::tftypes::Value& unmarked);

struct PlanPass {
  const tfsdk::Config* Config;
  const tfsdk::Plan* Plan;
  const tfsdk::State* State;
  const privatestate::ProviderData* PriorPrivate;
  privatestate::ProviderData Private;
  path::Paths RequiresReplace;
  diag::Diagnostics* Diagnostics;
};
// Attribute, block and nested-object plan modifiers, in declared order, walking the whole schema.
tfplugin::tftypes::Value ModifyPlan(const common::Context& ctx, const ObjectDef& def, PlanPass* pass);

}  // namespace framework::providerserver::detail
