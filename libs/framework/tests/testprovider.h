#pragma once
// A small provider exercised through the protocol-6 server in the framework tests.
#include <atomic>
#include <memory>
#include <string>

#include "libs/framework/boolplanmodifier/boolplanmodifier.h"
#include "libs/framework/int64default/int64default.h"
#include "libs/framework/int64validator/int64validator.h"
#include "libs/framework/jsontypes/jsontypes.h"
#include "libs/framework/listvalidator/listvalidator.h"
#include "libs/framework/provider/provider.h"
#include "libs/framework/providerserver/providerserver.h"
#include "libs/framework/resourcevalidator/resourcevalidator.h"
#include "libs/framework/setplanmodifier/setplanmodifier.h"
#include "libs/framework/stringdefault/stringdefault.h"
#include "libs/framework/stringplanmodifier/stringplanmodifier.h"
#include "libs/framework/stringvalidator/stringvalidator.h"

namespace framework::testprovider {

// Knobs the tests turn.
struct World {
  std::atomic<bool> gone{false};  // Read reports the object as deleted
  std::atomic<bool> createLeavesNull{false};
  std::atomic<bool> createFailsMade{false};  // Create fails after the object got its id "id-made"
  std::atomic<bool> updateFails{false};      // Update's size step succeeds, its password step fails
  std::atomic<int> readThrows{0};            // Read throws: 1 a std::runtime_error, 2 something else
  std::atomic<int> creates{0};
  std::string lastClient;  // provider data seen by Create
};
World& TheWorld();

std::shared_ptr<provider::Provider> New();

}  // namespace framework::testprovider
