// The index mappings plan modifier on deeply nested mappings: time per plan by depth. The state
// holds one extra field at the deepest level, so the walk goes all the way down and merges there.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "internal/ferrisk/index/index/index.h"

namespace {

std::string Nested(int depth, bool extra) {
  std::string s = R"({"properties":)";
  for (int i = 0; i < depth; ++i) s += R"({"o":{"properties":)";
  s += extra ? R"({"a":{"type":"keyword"},"b":{"type":"long"}})" : R"({"a":{"type":"keyword"}})";
  for (int i = 0; i < depth; ++i) s += "}}";
  return s + "}";
}

}  // namespace

int main(int argc, char** argv) {
  namespace fw = framework;
  auto ctx = common::Context::Background();
  ferrisk::index::index::MappingsPlanModifier mod;
  for (int depth : {100, 500, 1000, 2000, 4990}) {
    if (argc > 1 && depth > std::atoi(argv[1])) break;
    fw::planmodifier::StringRequest req;
    req.Path = fw::path::Root("mappings");
    req.ConfigValue = fw::types::StringValue(Nested(depth, false));
    req.PlanValue = req.ConfigValue;
    req.StateValue = fw::types::StringValue(Nested(depth, true));
    fw::planmodifier::StringResponse resp;
    resp.PlanValue = req.PlanValue;
    auto start = std::chrono::steady_clock::now();
    mod.PlanModifyString(ctx, req, &resp);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("depth %5d: %8.1f ms, %zu diagnostics, max RSS %ld MB\n", depth, ms, resp.Diagnostics.size(),
                ru.ru_maxrss / 1024);
  }
  return 0;
}
