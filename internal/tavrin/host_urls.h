#pragma once
// Host URLs as Tavrin stores them: each with its scheme's default port written out and without a
// lone trailing "/". The state keeps a URL as the configuration wrote it wherever Tavrin's answer
// means it, so that neither form plans a change, while a URL the server changed still shows as drift.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libs/framework/planmodifier/planmodifier.h"
#include "libs/framework/types/types.h"

namespace tavrin {

// The state's URL list after an answer: `kept` (the plan's after a create or update, the prior
// state's after a read) where the answer means it, else the answer's URLs; without a known `kept`
// (an import, a list the configuration leaves out) the whole answer. No answer gives a null list.
framework::types::List KeptHostUrls(const common::Context& ctx, const framework::types::List& kept,
                                    const std::optional<std::vector<std::string>>& answered,
                                    const framework::path::Path& at, framework::diag::Diagnostics& diags);

// Plans the prior state's URLs when the configured ones name the same places, so that a state in
// the server's form (imported, or written by earlier versions) plans no change.
std::shared_ptr<const framework::planmodifier::List> HostUrlsAsStated();

}  // namespace tavrin
