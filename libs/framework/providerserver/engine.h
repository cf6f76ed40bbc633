#pragma once
// Internal to framework_server (the server's own passes, not an interface for resources): the
// schema-driven passes over Terraform values (validation, defaults, semantic equality, unknown
// marking of computed attributes and attribute plan modification).
#include <vector>

#include "libs/framework/privatestate/privatestate.h"
#include "libs/framework/schema/schema.h"

namespace framework::providerserver::detail {

namespace tftypes = tfplugin::tftypes;
using schema::ObjectDef;

// Validators, custom-type validation and deprecation warnings of every configured attribute and block.
void ValidateConfig(const common::Context& ctx, const ObjectDef& def, const tfsdk::Config& config, diag::Diagnostics* d);

// False, with a "Value Conversion Error" at the attribute's path, when a value inside `obj` does not
// fit its attribute's type (a number that is not a whole int64 for an Int64 attribute, ...);
// `what` names the value ("configuration", "prior state").
bool CheckValueTypes(const ObjectDef& def, const tftypes::Value& obj, const std::string& what, diag::Diagnostics* d);

// Defaults for attributes that the configuration leaves null.
tftypes::Value ApplyDefaults(const common::Context& ctx, const ObjectDef& def, const tftypes::Value& config,
                             const tftypes::Value& plan, diag::Diagnostics* d);

// Where `next` holds a value semantically equal to `prior`'s, `prior`'s is kept.
tftypes::Value KeepSemanticallyEqual(const common::Context& ctx, const ObjectDef& def, const tftypes::Value& prior,
                                     const tftypes::Value& next, diag::Diagnostics* d);

// Nested list and set blocks are never null on the wire: null ones become empty, at every depth.
tftypes::Value EmptyNullBlocks(const ObjectDef& def, const tftypes::Value& obj);

// Computed attributes that the configuration leaves null (and that have no default) become unknown.
tftypes::Value MarkComputedUnknown(const ObjectDef& def, const tftypes::Value& config, const tftypes::Value& plan);
// `final_plan` with every unknown that the marking alone made (unknown in `marked`, known in
// `unmarked`, the plan just before the marking) set back to its value in `unmarked`.
tftypes::Value RestoreMarkedUnknowns(const tftypes::Value& final_plan, const tftypes::Value& marked,
                                     const tftypes::Value& unmarked);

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
tftypes::Value ModifyPlan(const common::Context& ctx, const ObjectDef& def, PlanPass* pass);

}  // namespace framework::providerserver::detail
