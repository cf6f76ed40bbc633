// Plan, apply, refresh and destroy of many index resources as Terraform runs them (10 calls at a
// time), against the fake search engine: provider CPU time per resource, wall time, and HTTP requests
// per resource beside the minimum a create needs (the index write and its read-back, plus one cluster
// identity fetch for the whole run), a refresh (one read) and a destroy (one delete).
//
//   index_bench [--count N] [--parallel P] [--binary PATH] [--in-process]
//
// By default the provider binary (--binary, else $ORVALIS_PROVIDER_BINARY) is started and driven over gRPC; when it
// does not serve the index resource (or with --in-process) the provider's servers run in this
// process, and the CPU figure then includes the fake server's share.
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "internal/ferrisk/tests/testprovider.h"
#include "testing/fakeferrisk/fakeferrisk.h"
#include "testing/tfharness/harness.h"
#include "testing/tfharness/remote.h"

namespace {

namespace pb = ::tfplugin6;
namespace tft = tfplugin::tftypes;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// User plus system CPU time of another process, from /proc/<pid>/stat. The kernel counts in clock
// ticks: 150 user and 50 system ticks at 100 per second make 2.0 s. One tick is coarse beside a
// single call, so callers take differences over a whole phase. A process that is gone or a line
// that does not parse gives 0.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may itself hold spaces or parentheses, so splitting
  // starts after the last `)`; the offset of 2 also skips the space behind it.
  auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  std::vector<std::string> fields;
  while (rest >> field) fields.push_back(field);
  // The list starts at field 3 of the line, the state, so field n is at index n - 3. Thirteen
  // entries are needed for index 12 to exist.
  if (fields.size() < 13) return 0;
  // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Counts all threads of this process, so in process it covers the worker threads and the request
// encoding done here as well as the provider.
double SelfCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

pb::DynamicValue Dyn(const tft::Value& v) {
  pb::DynamicValue d;
  d.set_msgpack(tft::EncodeMsgpack(v));
  return d;
}

// Looks for the first diagnostic of error severity and puts its text in `*why`; warnings do not
// count as failure. Without an error `*why` keeps its value, so calls joined with `||` on the same
// string leave the text of the first list that failed.
bool Failed(const google::protobuf::RepeatedPtrField<pb::Diagnostic>& d, std::string* why) {
  for (const auto& x : d) {
    if (x.severity() == pb::Diagnostic::ERROR) {
      *why = x.summary() + ": " + x.detail();
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 200, parallel = 10;
  bool in_process = false;
  tfplugin::testclient::StartOptions start;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--count" && i + 1 < argc)
      count = std::atoi(argv[++i]);
    else if (a == "--parallel" && i + 1 < argc)
      parallel = std::atoi(argv[++i]);
    else if (a == "--binary" && i + 1 < argc)
      start.binary = argv[++i];
    else if (a == "--in-process")
      in_process = true;
  }

  // Declared before the server and the process, so it is destroyed after them and its address
  // stays valid as long as they exist.
  fakeferrisk::Server fake;
  std::shared_ptr<tfplugin::tfprotov6::ProviderServer> server;
  std::shared_ptr<tfplugin::testclient::ProviderProcess> process;
  common::Context ctx = common::Context::Background();
  pb::GetProviderSchema::Response schema;

  // The binary is tried only when the flag or the variable names one, and --in-process overrides
  // both.
  if (!in_process && (!start.binary.empty() || std::getenv("ORVALIS_PROVIDER_BINARY"))) {
    auto p = tfplugin::testclient::ProviderProcess::Start(start);
    if (p.ok()) {
      process = std::move(*p);
      server = tfharness::RemoteServer(process);
      server->GetProviderSchema(ctx, {}, &schema);
      if (!schema.resource_schemas().count("orvalis_ferrisk_index")) {
        std::cerr << "the provider binary does not serve orvalis_ferrisk_index; running in process\n";
        // The remote server shares the process, so it is released before the shutdown. Clearing
        // `process` as well is what makes the later code pick the in-process server and its CPU
        // clock.
        server.reset();
        (void)process->Shutdown();
        process.reset();
      }
    } else {
      std::cerr << "provider binary did not start: " << p.error().message() << "; running in process\n";
    }
  }
  // Reached when no binary was asked for, when it did not start and when it lacks the index
  // resource. In the last case `schema` still holds the binary's answer, hence the Clear.
  if (!server) {
    server = ferrisk_e2e::NewServer();
    schema.Clear();
    server->GetProviderSchema(ctx, {}, &schema);
  }

  // Points the provider at the fake engine. This has to succeed before the phases, which all use
  // this one configured server.
  pb::ConfigureProvider::Request creq;
  creq.set_terraform_version("1.9.0");
  *creq.mutable_config() = Dyn(tfharness::ConfigFromJson(
      schema.provider().block(), json{{"ferrisk", json::array({json{{"endpoints", json::array({fake.Url()})}}})}}));
  pb::ConfigureProvider::Response cresp;
  server->ConfigureProvider(ctx, creq, &cresp);
  std::string why;
  if (Failed(cresp.diagnostics(), &why)) {
    std::cerr << "configure failed: " << why << "\n";
    return 1;
  }

  const auto& block = schema.resource_schemas().at("orvalis_ferrisk_index").block();
  const tft::Type type = tfharness::BlockType(block);
  // Built ahead of the phases, so turning JSON into typed values is not part of any measured time.
  std::vector<tft::Value> configs, planned(count);
  for (int i = 0; i < count; ++i) {
    configs.push_back(tfharness::ConfigFromJson(
        block, json{{"name", "bench-" + std::to_string(i)},
                    {"number_of_shards", 1},
                    {"number_of_replicas", 1},
                    {"mappings", R"({"properties":{"msg":{"type":"text"},"at":{"type":"date"}}})"},
                    {"alias", json::array({json{{"name", "bench-" + std::to_string(i) + "-current"}}})},
                    {"deletion_protection", false}}));
  }
  // A null object means that the resource does not exist: as prior state it makes the call a
  // create, as planned state a destroy.
  const tft::Value null_state = tft::Value::Null(type);

  std::atomic<int> failures{0};
  // Runs `step` once for each index on `parallel` threads that draw from a shared atomic counter,
  // and returns when all are done, so phases never overlap. With 200 instances and 10 threads the
  // counter ends at 210, since each thread draws one index past the end before it stops. Steps run
  // concurrently, so they may write only to their own slot or to atomics.
  auto run = [&](auto&& step) {
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < parallel; ++w) {
      workers.emplace_back([&] {
        for (int i = next++; i < count; i = next++) step(i);
      });
    }
    for (auto& t : workers) t.join();
  };
  // Plans a create of instance `i`. It reads shared values that no longer change and writes only
  // to `resp`, so the workers can call it at the same time.
  auto plan = [&](int i, pb::PlanResourceChange::Response* resp) {
    pb::PlanResourceChange::Request req;
    req.set_type_name("orvalis_ferrisk_index");
    *req.mutable_prior_state() = Dyn(null_state);
    *req.mutable_proposed_new_state() = Dyn(tfharness::ProposedNew(block, null_state, configs[i]));
    *req.mutable_config() = Dyn(configs[i]);
    server->PlanResourceChange(ctx, req, resp);
  };

  const pid_t pid = process ? process->pid() : 0;
  auto cpu = [&] { return process ? ProcessCpuSeconds(pid) : SelfCpuSeconds(); };
  // Drops what configuring sent, so the request counts start at zero with the plan phase.
  fake.ClearRequests();

  // Plan phase: validate and plan every instance.
  double cpu0 = cpu();
  auto t0 = Clock::now();
  run([&](int i) {
    pb::ValidateResourceConfig::Request vreq;
    vreq.set_type_name("orvalis_ferrisk_index");
    *vreq.mutable_config() = Dyn(configs[i]);
    pb::ValidateResourceConfig::Response vresp;
    server->ValidateResourceConfig(ctx, vreq, &vresp);
    pb::PlanResourceChange::Response resp;
    plan(i, &resp);
    std::string w;
    // An instance counts as one failure even when both its validation and its plan report errors.
    if (Failed(vresp.diagnostics(), &w) || Failed(resp.diagnostics(), &w)) failures++;
  });
  auto t1 = Clock::now();
  double cpu1 = cpu();
  // The fake's log keeps growing through the phases. This size and the two taken later are the
  // marks that split it by phase.
  const size_t plan_requests = fake.Requests().size();

  // Apply phase: plan again with the stored plan in hand, then apply.
  std::vector<pb::DynamicValue> states(static_cast<size_t>(count));
  // The second plan is inside the timing, so the apply figures cover a plan and an apply per
  // instance.
  run([&](int i) {
    pb::PlanResourceChange::Response presp;
    plan(i, &presp);
    pb::ApplyResourceChange::Request req;
    req.set_type_name("orvalis_ferrisk_index");
    *req.mutable_prior_state() = Dyn(null_state);
    *req.mutable_planned_state() = presp.planned_state();
    *req.mutable_config() = Dyn(configs[i]);
    // The private data of the plan goes back to the provider together with the planned state, as
    // the protocol asks of the caller.
    req.set_planned_private(presp.planned_private());
    pb::ApplyResourceChange::Response resp;
    server->ApplyResourceChange(ctx, req, &resp);
    std::string w;
    if (Failed(presp.diagnostics(), &w) || Failed(resp.diagnostics(), &w)) {
      // The post-increment lets only the first failure of the run print its text; the rest are
      // just counted.
      if (failures++ == 0) std::cerr << "apply failed: " << w << "\n";
    }
    // The vector has its full size from the start, so threads storing to different slots do not
    // disturb each other. Refresh and destroy both begin from these states.
    states[static_cast<size_t>(i)] = resp.new_state();
  });
  auto t2 = Clock::now();
  double cpu2 = cpu();
  const size_t apply_total = fake.Requests().size();

  // Refresh phase: read every instance as a refreshing plan does.
  run([&](int i) {
    pb::ReadResource::Request req;
    req.set_type_name("orvalis_ferrisk_index");
    *req.mutable_current_state() = states[static_cast<size_t>(i)];
    pb::ReadResource::Response resp;
    // The state read back is not stored, so the destroy phase works from the state that apply
    // returned.
    server->ReadResource(ctx, req, &resp);
    std::string w;
    if (Failed(resp.diagnostics(), &w)) {
      if (failures++ == 0) std::cerr << "refresh failed: " << w << "\n";
    }
  });
  auto t3 = Clock::now();
  double cpu3 = cpu();
  const size_t refresh_total = fake.Requests().size();

  // Destroy phase: apply a null plan to every instance.
  run([&](int i) {
    // No plan call comes first here, unlike in the apply phase, so the destroy figures are for the
    // apply call alone.
    pb::ApplyResourceChange::Request req;
    req.set_type_name("orvalis_ferrisk_index");
    *req.mutable_prior_state() = states[static_cast<size_t>(i)];
    *req.mutable_planned_state() = Dyn(null_state);
    *req.mutable_config() = Dyn(tft::Value::Null(type));
    pb::ApplyResourceChange::Response resp;
    server->ApplyResourceChange(ctx, req, &resp);
    std::string w;
    if (Failed(resp.diagnostics(), &w)) {
      if (failures++ == 0) std::cerr << "destroy failed: " << w << "\n";
    }
  });
  auto t4 = Clock::now();
  double cpu4 = cpu();

  std::map<std::string, size_t> by_route;
  const auto requests = fake.Requests();
  // Only requests between the plan mark and the apply mark are grouped, so reads of the refresh
  // and deletes of the destroy stay out of the table.
  for (size_t k = plan_requests; k < apply_total; ++k) {
    const auto& r = requests[k];
    // Folds the instances into one line: `/bench-17` and anything below it become `/{index}`,
    // while the root and other paths stay as they are.
    std::string route = r.path == "/" ? "/" : (r.path.rfind("/bench-", 0) == 0 ? "/{index}" : r.path);
    by_route[r.method + " " + route]++;
  }
  const double apply_requests = static_cast<double>(apply_total - plan_requests);
  const double refresh_requests = static_cast<double>(refresh_total - apply_total);
  const double destroy_requests = static_cast<double>(requests.size() - refresh_total);
  // For 200 resources this is 401.
  const double minimum = 2.0 * count + 1.0;

  auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::printf("provider: %s, %d resources, %d concurrent calls, %d failures\n",
              process ? "binary over gRPC" : "in process (CPU includes the fake)", count, parallel, failures.load());
  std::printf("plan:  wall %.1f ms, provider CPU %.3f ms per resource, %zu HTTP requests\n", ms(t1 - t0),
              (cpu1 - cpu0) * 1000.0 / count, plan_requests);
  std::printf("apply: wall %.1f ms, provider CPU %.3f ms per resource\n", ms(t2 - t1), (cpu2 - cpu1) * 1000.0 / count);
  std::printf("HTTP requests in apply: %.0f (%.2f per resource); minimum %.0f (2 per resource + 1 identity)\n",
              apply_requests, apply_requests / count, minimum);
  for (const auto& [route, n] : by_route) std::printf("  %-28s %zu\n", route.c_str(), n);
  std::printf("refresh: wall %.1f ms, provider CPU %.3f ms per resource, %.2f HTTP requests per resource\n",
              ms(t3 - t2), (cpu3 - cpu2) * 1000.0 / count, refresh_requests / count);
  std::printf("destroy: wall %.1f ms, provider CPU %.3f ms per resource, %.2f HTTP requests per resource\n",
              ms(t4 - t3), (cpu4 - cpu3) * 1000.0 / count, destroy_requests / count);
  // Comes after the last CPU reading, which needs the process's /proc entry.
  if (process) (void)process->Shutdown();
  // The figures are printed even after failures; the exit status tells whether every call
  // succeeded.
  return failures.load() == 0 ? 0 : 1;
}
