#pragma once
// A create whose request was sent but whose answer never came (cut off by the end of the stop's
// grace, or by Terraform's end) may have made its object, which no state then knows. The create's
// error then says so, names the object and tells how to adopt it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/tfplugin/tfprotov6/forwarding.h"

namespace provider {

struct Advice {
  std::string summary;
  std::string detail;
};

// The advice for a create of `type_name` planned as `planned` (msgpack) whose `requests` ("METHOD
// URL") went unanswered, the call's context having ended with `err`; nullopt for a type that is
// not ours.
std::optional<Advice> UnansweredCreateAdvice(std::string_view type_name, std::string_view planned,
                                             const std::vector<std::string>& requests, const std::string& err);

// Records the unanswered requests of every ApplyResourceChange of `inner`, and adds the advice to
// a create that made no state.
std::shared_ptr<tfplugin::tfprotov6::ProviderServer> WithUnansweredCreateAdvice(
    std::shared_ptr<tfplugin::tfprotov6::ProviderServer> inner);

}  // namespace provider
