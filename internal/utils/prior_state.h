#pragma once
// Reading, in a state upgrader, a state that an older schema version stored: older providers
// stored an unset value as "" whatever its type, which the schema of no version reads.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "libs/framework/diag/diag.h"
#include "libs/framework/schema/schema.h"
#include "libs/framework/tfsdk/tfsdk.h"
#include "libs/tfplugin/tftypes/tftypes.h"

namespace utils {

// In `value`, a stored state's JSON of type `type`, every "" at a place of a number, a bool, a
// list, a set, a map or an object becomes null: the value is unset there, and the next read fills
// it in. "" where `type` holds a text (or any value) is kept.
void BlanksToNull(nlohmann::json& value, const tfplugin::tftypes::Type& type);

// The stored state `raw_json` read with the schema `prior` of the version it was stored by, blanks
// at places of other types read as unset (BlanksToNull); none, with an error in `diags`, when it
// still does not read. For a state upgrader without a prior schema of the framework's own, which
// would refuse those blanks before the upgrader could see them.
std::optional<framework::tfsdk::State> ReadPriorState(const std::string& raw_json,
                                                      const framework::schema::Schema& prior,
                                                      framework::diag::Diagnostics* diags);

}  // namespace utils
