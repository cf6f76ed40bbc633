#pragma once
// The Pipewick pipeline resource of the older-style provider.
#include <memory>

#include "libs/sdk/schema/schema.h"

namespace ferrisk::pipewick {

// `orvalis_ferrisk_pipewick_pipeline`: a centrally managed pipeline with its settings as flat attributes.
std::shared_ptr<sdk::schema::Resource> ResourcePipewickPipeline();

}  // namespace ferrisk::pipewick
