#pragma once
// Replacement rules for attributes whose state may hold a server's whole answer: after an import,
// where no configuration was known to keep the answer to, the state holds what the server filled
// in besides what the configuration writes. That is no reason to replace the object: one in-place
// update then settles the state on the configuration (utils::ValueMeansConfigured).
#include <memory>

#include "internal/utils/answerform.h"
#include "libs/framework/diag/diag.h"
#include "libs/framework/planmodifier/planmodifier.h"
#include "libs/framework/privatestate/privatestate.h"

namespace utils::planmodifiers {

// Records in the private state whether the state holds the whole answer (a read with no prior
// value to keep it to sets it; a create or update, which keep the answer to the plan, clears it).
// A state without the mark (written by an older release) counts as holding the whole answer.
framework::diag::Diagnostics MarkWholeAnswer(const common::Context& ctx, framework::privatestate::ProviderData* data,
                                             bool whole);

// RequiresReplace, except where the state holds the whole answer and that answer means the
// configuration (utils::ValueMeansConfigured with `rewrites`, which must outlive the schema).
std::shared_ptr<const framework::planmodifier::Map> MapRequiresReplaceUnlessAnswerMeansConfig(
    AnswerRewrites rewrites = {});

// RequiresReplace, except where the state holds the whole answer (marked so) and the answer holds
// nothing for the attribute (a setting only a create takes, which an import cannot learn): the
// configured value is then stored by one in-place update.
std::shared_ptr<const framework::planmodifier::Bool> BoolRequiresReplaceUnlessUnanswered();

}  // namespace utils::planmodifiers
