/*
 * Decides when a changed map or bool attribute forces a new resource. MarkWholeAnswer stores a
 * mark in the private state, and both rules read it back: the map rule then compares state and
 * configuration through ValueMeansConfigured, the bool rule looks for a null in the state.
 */
#include "internal/utils/planmodifiers/answerform.h"

#include "internal/utils/typeutils.h"
#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/mapplanmodifier/mapplanmodifier.h"

namespace utils::planmodifiers {
namespace {

namespace fw = framework;

// Existing states hold their mark under this text; with another key they would count as unmarked.
constexpr const char* kWholeAnswerKey = "whole_answer";

}  // namespace

// Writes "false" too instead of leaving the key out, because the map rule takes a missing mark as
// a whole answer.
fw::diag::Diagnostics MarkWholeAnswer(const common::Context& ctx, fw::privatestate::ProviderData* data, bool whole) {
  return data->SetKey(ctx, kWholeAnswerKey, whole ? "true" : "false");
}

std::shared_ptr<const fw::planmodifier::Map> MapRequiresReplaceUnlessAnswerMeansConfig(AnswerRewrites rewrites) {
  const char* d =
      "If the value of this attribute changes, Terraform will destroy and recreate the resource, unless the state "
      "holds the server's whole answer and that answer means the configured value.";
  return fw::mapplanmodifier::RequiresReplaceIf(
      [rewrites](const common::Context& ctx, const fw::planmodifier::MapRequest& req,
                 fw::mapplanmodifier::RequiresReplaceIfFuncResponse* resp) {
        // Set first, so that the early return below leaves the replacement in force.
        resp->RequiresReplace = true;
        // Without the mark the state may be an older release's, which kept the whole answer too.
        auto [whole, d] = req.Private.GetKey(ctx, kWholeAnswerKey);
        if (whole == "false" || d.HasError()) return;
        if (ValueMeansConfigured(req.ConfigValue.ToAttrValue(), req.StateValue.ToAttrValue(), rewrites))
          resp->RequiresReplace = false;
      },
      d, d);
}

std::shared_ptr<const fw::planmodifier::Bool> BoolRequiresReplaceUnlessUnanswered() {
  const char* d =
      "If the value of this attribute changes, Terraform will destroy and recreate the resource, unless the state "
      "holds the server's whole answer, which does not tell the value.";
  return fw::boolplanmodifier::RequiresReplaceIf(
      [](const common::Context& ctx, const fw::planmodifier::BoolRequest& req,
         fw::boolplanmodifier::RequiresReplaceIfFuncResponse* resp) {
        resp->RequiresReplace = true;
        // Only a marked state: a null in an unmarked one may be what an earlier configuration wrote.
        auto [whole, d] = req.Private.GetKey(ctx, kWholeAnswerKey);
        // A state value that is not null keeps the replacement even in a marked state.
        if (!d.HasError() && whole == "true" && req.StateValue.IsNull()) resp->RequiresReplace = false;
      },
      d, d);
}

}  // namespace utils::planmodifiers
