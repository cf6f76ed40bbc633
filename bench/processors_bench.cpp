// Reading all 38 processor data sources, as one plan does: validation and read of each through the
// older framework's protocol server, in process. Prints the process CPU time per data source read.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "internal/ferrisk/ingest/ingest.h"
#include "internal/ferrisk/ingest/processor.h"
#include "libs/sdk/schema/grpc_provider.h"
#include "libs/tfplugin/tf5to6/tf5to6.h"
#include "testing/tfharness/harness.h"

namespace {

using ferrisk::ingest::processor::Kind;
using nlohmann::json;

// A configuration with every required attribute and the first of each exactly-one pair.
json Config(const ferrisk::ingest::processor::Processor& p) {
  json c = json::object();
  for (const auto& a : p.attrs) {
    // Of an exactly-one group only the name listed first is set, since a config holding two of
    // them breaks the rule: for {x, y}, x gets a value and y is skipped. The empty() test must
    // come first, because front() on an empty list is undefined.
    const bool first_of_pair = !a.exactly_one.empty() && a.exactly_one.front() == a.name;
    if (!a.required && !first_of_pair) continue;
    switch (a.kind) {
      case Kind::Text:
        // Where one_of lists values, the free text "value" might not be among them, so the first
        // listed one is used.
        c[a.name] = a.one_of.empty() ? "value" : a.one_of.front();
        break;
      case Kind::Bool:
        c[a.name] = true;
        break;
      case Kind::Number:
        c[a.name] = 1.5;
        break;
      case Kind::Integer:
        c[a.name] = 1;
        break;
      case Kind::TextList:
      case Kind::TextSet:
        c[a.name] = {"b", "a"};
        break;
      case Kind::TextMap:
        // The double braces matter: nlohmann::json turns a list of [string, value] pairs into an
        // object, here {"k":"v"}, while the flat {"b", "a"} above stays an array.
        c[a.name] = {{"k", "v"}};
        break;
      case Kind::JsonObject:
        c[a.name] = R"({"set":{"field":"f","value":1}})";
        break;
    }
  }
  // A list with one element, and that element is JSON text in a string, not a nested object.
  if (p.common) c["on_failure"] = {R"({"set":{"field":"error","value":"failed"}})"};
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  auto p = std::make_shared<sdk::schema::Provider>();
  for (auto& [name, d] : ferrisk::ingest::DataSourceProcessors()) p->DataSourcesMap.emplace(name, std::move(d));
  tfharness::Terraform tf(tfplugin::tf5to6::UpgradeServer(sdk::schema::NewGRPCProviderServer(p)));
  if (tfharness::HasError(tf.Configure(json::object()))) return 1;
  // The configurations are built once, ahead of the clock, so the loop below times only the
  // ReadData calls.
  std::vector<std::pair<std::string, json>> reads;
  for (const auto& proc : ferrisk::ingest::processor::Table()) {
    reads.emplace_back("orvalis_ferrisk_ingest_processor_" + proc.key, Config(proc));
  }
  // std::clock counts the CPU of the whole process, so the harness's own work and that of any
  // other thread is in the figure, while time spent waiting is not.
  const std::clock_t start = std::clock();
  for (int r = 0; r < rounds; r++) {
    for (const auto& [type, config] : reads) {
      auto [state, d] = tf.ReadData(type, config);
      if (tfharness::HasError(d)) {
        std::fprintf(stderr, "%s: %s\n", type.c_str(), tfharness::Text(d).c_str());
        // A failed read ends the run without a figure, as a read cut short by an error would
        // distort the mean.
        return 1;
      }
    }
  }
  const double cpu = double(std::clock() - start) / CLOCKS_PER_SEC;
  // The result is a mean over all reads, not a median: 38 processors at the default 200 rounds
  // make 7600 reads, so 0.76 s of CPU would print as 100.0 us.
  const double reads_done = double(rounds) * double(reads.size());
  std::printf("%zu processors x %d plans: %.1f us CPU per data source read (validate + read)\n", reads.size(), rounds,
              cpu * 1e6 / reads_done);
  return 0;
}
