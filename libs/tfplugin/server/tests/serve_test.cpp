// The server against a test plugin whose provider blocks until its ctx ends.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "libs/tfplugin/testclient/testclient.h"

namespace tfplugin::server {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testclient::ProviderProcess;
using testclient::StartOptions;

// The server under test logs to stderr, and the tests time their steps by lines such as "read
// started". The test plugin writes those with tflog::Warn, hence the level WARN here.
StartOptions TestPlugin() {
  StartOptions o;
  o.binary = ORVALIS_TEST_PLUGIN;
  o.env.push_back({"TF_LOG", "WARN"});
  return o;
}

// A failed start is recorded but does not end the test, so callers check the pointer with
// ASSERT_TRUE before they use it.
std::unique_ptr<ProviderProcess> StartTestPlugin(StartOptions o = TestPlugin()) {
  auto p = ProviderProcess::Start(std::move(o));
  EXPECT_TRUE(p.ok()) << p.error().message();
  return p.ok() ? std::move(*p) : nullptr;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& hay, const std::string& needle) {
  size_t n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
  return n;
}

using ReadFuture = std::future<common::Result<tfplugin6::ReadResource::Response>>;

// Starts `n` reads that wait for their ctx to end, then waits until at least `running` have begun.
std::vector<ReadFuture> StartSlowReads(const ProviderProcess& p, int n, size_t running) {
  tfplugin6::ReadResource::Request req;
  req.set_type_name("slow");
  std::vector<ReadFuture> reads;
  for (int i = 0; i < n; ++i) {
    // The lambda copies `req` but refers to the caller's process, which must outlive the futures.
    // Callers declare `p` before the vector: a future from std::async blocks in its destructor
    // until its call ends, so an early return from a test joins the reads before `p` goes.
    reads.push_back(std::async(std::launch::async,
                               [&p, req] { return p.Invoke(&tfplugin6::Provider::Stub::ReadResource, req, 20s); }));
  }
  auto until = std::chrono::steady_clock::now() + 10s;
  // Running out of the 10 s is no failure here; callers that depend on the count check it again
  // themselves.
  while (Count(p.Stderr(), "read started") < running && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(5ms);
  }
  return reads;
}

// The summary is the ctx error that TestProvider::ReadResource reports, so this tells a read
// cancelled in the provider from one that merely failed on the wire. Each future is used up by
// get(), so a set of reads can be checked only once.
void ExpectAllCancelled(std::vector<ReadFuture>* reads) {
  for (auto& read : *reads) {
    auto got = read.get();
    ASSERT_TRUE(got.ok()) << got.error().message();
    ASSERT_EQ(got->diagnostics_size(), 1);
    EXPECT_EQ(got->diagnostics(0).summary(), "context canceled");
  }
}

// The provider would hold each read for 20 s, so answers within 5 s can only come from the stop.
TEST(Serve, StopProviderCancelsInFlightAndLaterCalls) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  // Terraform runs up to ten calls at once.
  std::vector<ReadFuture> reads = StartSlowReads(*p, 10, 10);
  // All ten must be inside the provider before the stop. A read that arrived later would be
  // cancelled as a late call and prove nothing about calls in flight.
  ASSERT_EQ(Count(p->Stderr(), "read started"), 10u) << p->Stderr();

  // Taken before the stop is sent, so the 5 s cover the stop itself as well as the ten answers.
  auto start = std::chrono::steady_clock::now();
  auto stop = p->Invoke(&tfplugin6::Provider::Stub::StopProvider, tfplugin6::StopProvider::Request(), 10s);
  ASSERT_TRUE(stop.ok()) << stop.error().message();
  ExpectAllCancelled(&reads);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  // Logged by TestProvider::StopProvider: besides cancelling contexts, the server passes the call
  // on to the provider.
  EXPECT_TRUE(p->WaitForStderr("provider stop forwarded", 5s)) << p->Stderr();

  // Work started after the stop is cancelled from the outset.
  tfplugin6::ReadResource::Request req;
  // The 5 s deadline is shorter than the provider's 20 s wait, so a proper answer means that the
  // ctx had already ended.
  auto later = p->Invoke(&tfplugin6::Provider::Stub::ReadResource, req, 5s);
  ASSERT_TRUE(later.ok()) << later.error().message();
  EXPECT_EQ(later->diagnostics(0).summary(), "context canceled");
  EXPECT_TRUE(p->Shutdown().ok());
}

using ApplyFuture = std::future<common::Result<tfplugin6::ApplyResourceChange::Response>>;

// An apply of the test plugin that takes `ms` milliseconds unless its ctx ends first.
ApplyFuture StartApply(const ProviderProcess& p, long ms) {
  // The duration travels as the type name, which TestProvider::ApplyResourceChange parses back
  // into milliseconds. The 60 s deadline exceeds the longest apply used here, 50000 ms, so the
  // client does not cut a change off first.
  tfplugin6::ApplyResourceChange::Request req;
  req.set_type_name(std::to_string(ms));
  return std::async(std::launch::async,
                    [&p, req] { return p.Invoke(&tfplugin6::Provider::Stub::ApplyResourceChange, req, 60s); });
}

// Folds the ways an apply can end into one string: the call's error message, the provider's own
// summary ("finished" or the ctx error), or "?" when the number of diagnostics is not one. It
// takes the future's value, so call it once per apply.
std::string Outcome(ApplyFuture& f) {
  auto got = f.get();
  if (!got.ok()) return got.error().message();
  return got->diagnostics_size() == 1 ? got->diagnostics(0).summary() : "?";
}

// The test plugin's main reads this variable into ServeOptions::change_grace as whole
// milliseconds: 60s is passed as "60000".
StartOptions WithGrace(std::chrono::milliseconds grace) {
  StartOptions o = TestPlugin();
  o.env.push_back({"TESTPLUGIN_CHANGE_GRACE_MS", std::to_string(grace.count())});
  return o;
}

// Terraform's Ctrl-C: the changes in flight go on for the grace, from the stop; reads and every
// call started after the stop end at once.
TEST(Serve, StopProviderLetsChangesInFlightGoOnForTheGrace) {
  // The durations straddle the grace: the 700 ms apply fits within 1500 ms, the 20000 ms one runs
  // far beyond it and has to be cut off.
  auto p = StartTestPlugin(WithGrace(1500ms));
  ASSERT_TRUE(p);
  std::vector<ReadFuture> reads = StartSlowReads(*p, 2, 2);
  ApplyFuture quick = StartApply(*p, 700);
  ApplyFuture slow = StartApply(*p, 20000);
  // Both applies must have begun before the stop, or they would be treated as changes started
  // after it and get no grace.
  for (auto until = std::chrono::steady_clock::now() + 10s;
       Count(p->Stderr(), "apply started") < 2 && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_EQ(Count(p->Stderr(), "apply started"), 2u) << p->Stderr();

  // Every bound below counts from this moment, just before the stop is sent.
  const auto stopped = std::chrono::steady_clock::now();
  auto stop = p->Invoke(&tfplugin6::Provider::Stub::StopProvider, tfplugin6::StopProvider::Request(), 10s);
  ASSERT_TRUE(stop.ok()) << stop.error().message();
  ExpectAllCancelled(&reads);
  // The limit of 1 s lies below the grace of 1.5 s, so reads that were wrongly given the grace
  // would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1s) << "reads end at once";
  // Asks for 20 s, yet has to be answered before the grace of the earlier changes is over: a late
  // change gets no grace of its own and does not share theirs.
  ApplyFuture later = StartApply(*p, 20000);
  EXPECT_EQ(Outcome(later), "context canceled") << "a change started after the stop";
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1s);

  EXPECT_EQ(Outcome(quick), "finished") << "a change that ends within the grace returns as it would have";
  EXPECT_EQ(Outcome(slow), "context canceled");
  const auto waited = std::chrono::steady_clock::now() - stopped;
  // The slow apply must have had nearly the whole 1500 ms, with 100 ms of slack for timing. The
  // upper bound of 5 s is well short of the 20 s it asked for.
  EXPECT_GE(waited, 1400ms);
  EXPECT_LT(waited, 5s);
  EXPECT_TRUE(p->Shutdown().ok());
}

// The end of Terraform cuts the grace short: every change ends at once and the process exits.
TEST(Serve, TheEndOfTerraformEndsChangesInTheirGrace) {
  // Each way of ending needs a process of its own, since both leave the plugin gone.
  for (const char* end : {"SIGTERM", "Shutdown"}) {
    SCOPED_TRACE(end);
    // Neither the 60 s grace nor the 50 s apply can run out within the 5 s limits below, so only
    // the end of the process can explain an early answer.
    auto p = StartTestPlugin(WithGrace(60s));
    ASSERT_TRUE(p);
    ApplyFuture apply = StartApply(*p, 50000);
    ASSERT_TRUE(p->WaitForStderr("apply started", 5s));
    auto stop = p->Invoke(&tfplugin6::Provider::Stub::StopProvider, tfplugin6::StopProvider::Request(), 10s);
    ASSERT_TRUE(stop.ok()) << stop.error().message();
    // Shows that the change outlived the stop and is now in its grace; otherwise the next step
    // would have nothing to cut short.
    EXPECT_EQ(apply.wait_for(300ms), std::future_status::timeout) << "the change goes on after the stop";
    const auto ended = std::chrono::steady_clock::now();
    if (std::string(end) == "SIGTERM") {
      p->Signal(SIGTERM);
      EXPECT_TRUE(p->WaitExit(5s).has_value()) << "the provider exits";
    } else {
      EXPECT_TRUE(p->Shutdown(5s).ok());
    }
    // Checked before Outcome, whose get() would otherwise block until the call's own 60 s
    // deadline.
    ASSERT_EQ(apply.wait_for(5s), std::future_status::ready);
    // Two outcomes are right, because the exit races with the answer: the provider's cancelled
    // summary, or a call error if the connection dropped first.
    const std::string outcome = Outcome(apply);
    // Answered as cancelled, or cut off by the exit.
    EXPECT_NE(outcome, "finished");
    EXPECT_LT(std::chrono::steady_clock::now() - ended, 5s);
  }
}

TEST(Serve, WaitingCallsDoNotHoldUpOthersAndAllAnswerAfterAStop) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  constexpr int kReads = 24;
  // These 24 reads occupy the provider for up to 20 s, so a server with a smaller fixed set of
  // call threads would have none left for the calls that follow.
  std::vector<ReadFuture> reads = StartSlowReads(*p, kReads, kReads);
  ASSERT_EQ(Count(p->Stderr(), "read started"), static_cast<size_t>(kReads)) << p->Stderr();

  // Calls that only compute still answer at once while those wait.
  tfplugin6::ValidateResourceConfig::Request validate;
  // The provider answers with the size of this field, so three bytes give "3". The 3 s deadline is
  // far below the 20 s the reads may wait.
  validate.mutable_config()->set_msgpack("abc");
  auto got = p->Invoke(&tfplugin6::Provider::Stub::ValidateResourceConfig, validate, 3s);
  ASSERT_TRUE(got.ok()) << got.error().message();
  EXPECT_EQ(got->diagnostics(0).summary(), "3");
  // The schema and the health check must get through as well while the reads are blocked.
  EXPECT_TRUE(p->GetProviderSchema().ok());
  EXPECT_TRUE(p->CheckHealth().ok());

  auto stop = p->Invoke(&tfplugin6::Provider::Stub::StopProvider, tfplugin6::StopProvider::Request(), 10s);
  ASSERT_TRUE(stop.ok()) << stop.error().message();
  ExpectAllCancelled(&reads);
  EXPECT_TRUE(p->Shutdown().ok());
}

// A few hundred calls in flight need more descriptors than the usual soft limit of 1024: the
// provider takes what the hard limit allows.
TEST(Serve, RaisesTheOpenFileLimitToTheHardLimit) {
  // Limits are inherited by child processes, so the test lowers its own soft limit, starts the
  // plugin and then puts the old value back.
  rlimit mine{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &mine), 0);
  // With a hard limit of 256 or less, a raised soft limit could not be told from the lowered one.
  if (mine.rlim_max <= 256) GTEST_SKIP() << "hard limit of open files too low to tell";
  rlimit low = mine;
  // Only the soft limit changes. A process may raise that up to its hard limit without privileges,
  // but an unprivileged one could not undo a lowered hard limit.
  low.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  auto p = StartTestPlugin();  // inherits the lowered limit
  // Restored before the start is checked, so a failed start does not leave the later tests with
  // 256 descriptors.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &mine), 0);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->GetProviderSchema().ok());
  std::ifstream limits("/proc/" + std::to_string(p->pid()) + "/limits");
  std::string line, soft, hard;
  // In this table the label is followed by the soft limit, then the hard one, as in "Max open
  // files 1024 524288 files". Both are kept as text, since either may read "unlimited".
  while (std::getline(limits, line)) {
    if (line.rfind("Max open files", 0) != 0) continue;
    std::istringstream(line.substr(std::strlen("Max open files"))) >> soft >> hard;
  }
  EXPECT_EQ(soft, hard);
  EXPECT_NE(soft, "256");
  EXPECT_TRUE(p->Shutdown().ok());
}

// The threads of process `pid` that run provider calls, and all its threads.
size_t CallThreads(pid_t pid, size_t* all = nullptr) {
  size_t calls = 0, n = 0;
  std::error_code ec;
  // With the error code, a process that is already gone gives an empty listing and counts of zero
  // instead of an exception.
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    // A thread may end between the listing and this read. Its name is then empty: it still counts
    // in `n`, but not as a call thread.
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    ++n;
    // Linux keeps at most 15 characters of a thread's name; these 13 fit whole, so an exact
    // comparison works.
    if (name == "provider-call") ++calls;
  }
  if (all != nullptr) *all = n;
  return calls;
}

// However many calls Terraform has in flight (`-parallelism`), each starts at once: these return
// only once all of them have started. After a burst the threads beyond the idle reserve end.
TEST(Serve, EveryCallStartsAtOnceAndIdleThreadsEndAfterABurst) {
  constexpr size_t kReserve = 4;
  constexpr auto kIdle = 1000ms;
  StartOptions o = TestPlugin();
  // Read by the test plugin's main into call_reserve and call_idle. A short idle time lets the
  // test see threads end within seconds.
  o.env.push_back({"TESTPLUGIN_CALL_RESERVE", std::to_string(kReserve)});
  o.env.push_back({"TESTPLUGIN_CALL_IDLE_MS", std::to_string(kIdle.count())});
  auto p = StartTestPlugin(std::move(o));
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->GetProviderSchema().ok());
  // The baseline is taken after one served call, so threads started for that call are already part
  // of it.
  size_t threads_before = 0;
  CallThreads(p->pid(), &threads_before);

  // The second burst begins once the pool has shrunk, so it also shows that the pool can grow
  // again.
  for (int n : {64, 256}) {
    SCOPED_TRACE(n);
    tfplugin6::ReadDataSource::Request req;
    // The type name tells the provider how many reads must be present together, and it is also the
    // key of the gathering. Different sizes therefore use separate gatherings, and the second
    // burst cannot be satisfied by arrivals of the first.
    req.set_type_name(std::to_string(n));
    std::vector<std::future<common::Result<tfplugin6::ReadDataSource::Response>>> calls;
    for (int i = 0; i < n; ++i) {
      // The 60 s deadline is longer than the provider's 30 s wait, so a read that lacked company
      // comes back as "alone" rather than as a deadline error.
      calls.push_back(std::async(
          std::launch::async, [&p, req] { return p->Invoke(&tfplugin6::Provider::Stub::ReadDataSource, req, 60s); }));
    }
    int gathered = 0;
    for (auto& c : calls) {
      auto got = c.get();
      ASSERT_TRUE(got.ok()) << got.error().message();
      ASSERT_EQ(got->diagnostics_size(), 1);
      // The comparison adds 1 or 0. With 64 reads, a single one stuck in a queue keeps the other
      // 63 from gathering, and the sum falls short of 64.
      gathered += got->diagnostics(0).summary() == "gathered";
    }
    EXPECT_EQ(gathered, n) << "calls that waited for a thread";
    // Threads may already be ending, but the reserve of 4 has to remain.
    EXPECT_GE(CallThreads(p->pid()), kReserve);

    // At rest again: the reserve, and about the threads the process had before.
    size_t threads = 0;
    // Threads need at least the idle time before they end, so the wait allows that plus 10 s and
    // stops as soon as the count is down.
    for (auto until = std::chrono::steady_clock::now() + kIdle + 10s;
         CallThreads(p->pid(), &threads) > kReserve && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(50ms);
    }
    // Counts afresh and fills `threads` for the next check, so the two must stay in this order.
    EXPECT_LE(CallThreads(p->pid(), &threads), kReserve);
    EXPECT_LE(threads, threads_before + kReserve);
  }
  EXPECT_TRUE(p->Shutdown().ok());
}

// Watches a known and an unknown service; both streams must deliver a first status and then stay
// open.
TEST(Serve, HealthWatchStaysOpenUntilShutdown) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  struct Case {
    std::string service;
    grpc::health::v1::HealthCheckResponse::ServingStatus want;
  } cases[] = {
      {"plugin", grpc::health::v1::HealthCheckResponse::SERVING},
      {"other", grpc::health::v1::HealthCheckResponse::SERVICE_UNKNOWN},
  };
  // gRPC needs a context to outlive its call. Holding pointers keeps the addresses stable as the
  // vector grows, and declaring it before `ends` means the reading tasks are joined before the
  // contexts go.
  std::vector<std::unique_ptr<grpc::ClientContext>> ctxs;
  std::vector<std::future<grpc::Status>> ends;
  for (const auto& c : cases) {
    grpc::health::v1::HealthCheckRequest req;
    req.set_service(c.service);
    ctxs.push_back(std::make_unique<grpc::ClientContext>());
    ctxs.back()->set_deadline(std::chrono::system_clock::now() + 20s);
    // Shared, so that the task below can keep the reader alive after this pass of the loop.
    std::shared_ptr<grpc::ClientReader<grpc::health::v1::HealthCheckResponse>> watch =
        p->Health()->Watch(ctxs.back().get(), req);
    grpc::health::v1::HealthCheckResponse first;
    ASSERT_TRUE(watch->Read(&first)) << c.service;
    EXPECT_EQ(first.status(), c.want) << c.service;
    // Reads until the stream closes and only then asks for the status, so the future becomes ready
    // exactly when the watch has ended.
    ends.push_back(std::async(std::launch::async, [watch] {
      grpc::health::v1::HealthCheckResponse more;
      while (watch->Read(&more)) {
      }
      return watch->Finish();
    }));
  }
  // Gives a stream that closes right after its first status time to show it.
  std::this_thread::sleep_for(100ms);
  for (auto& e : ends) EXPECT_EQ(e.wait_for(0s), std::future_status::timeout) << "the stream stays open";
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(p->Shutdown().ok());
  for (auto& e : ends) {
    ASSERT_EQ(e.wait_for(5s), std::future_status::ready);
    grpc::Status st = e.get();
    // Ended by the server, or seen as a dropped connection when the process went first.
    EXPECT_TRUE(st.ok() || st.error_code() == grpc::StatusCode::UNAVAILABLE) << st.error_message();
  }
  // Well below the 20 s deadlines, so it is the shutdown that ended the watches, not their
  // contexts.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(Serve, StdioAndBrokerStreamsStayOpenUntilTheClientEndsThemOrShutdown) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  auto deadline = std::chrono::system_clock::now() + 20s;

  // The broker reads what it is sent, ignores it, and ends when the client closes its side.
  grpc::ClientContext bctx;
  bctx.set_deadline(deadline);
  std::shared_ptr<grpc::ClientReaderWriter<plugin::ConnInfo, plugin::ConnInfo>> broker =
      p->Broker()->StartStream(&bctx);
  plugin::ConnInfo info;
  info.set_service_id(7);
  ASSERT_TRUE(broker->Write(info));
  // Read blocks until a message or the end of the stream arrives, so it runs in a task while this
  // thread closes the writing side. gRPC allows one reader and one writer at the same time.
  auto broker_end = std::async(std::launch::async, [broker] {
    plugin::ConnInfo got;
    bool read = broker->Read(&got);
    return std::make_pair(read, broker->Finish());
  });
  EXPECT_EQ(broker_end.wait_for(100ms), std::future_status::timeout) << "the broker stays open";
  // Half-closes the stream: the server sees the end of its input and can finish with an OK status,
  // which a cancelled stream would not have.
  ASSERT_TRUE(broker->WritesDone());
  ASSERT_EQ(broker_end.wait_for(5s), std::future_status::ready);
  auto [read, broker_status] = broker_end.get();
  EXPECT_FALSE(read) << "the broker writes nothing";
  EXPECT_TRUE(broker_status.ok()) << broker_status.error_message();

  // A stdio stream the client cancels goes away; another stays open until Shutdown.
  grpc::ClientContext cancelled, held;
  cancelled.set_deadline(deadline);
  held.set_deadline(deadline);
  google::protobuf::Empty empty;
  // This stream is read here after its cancellation; the other is read in a task, so that its end
  // can be watched.
  auto first = p->Stdio()->StreamStdio(&cancelled, empty);
  std::shared_ptr<grpc::ClientReader<plugin::StdioData>> second = p->Stdio()->StreamStdio(&held, empty);
  auto held_end = std::async(std::launch::async, [second] {
    plugin::StdioData data;
    while (second->Read(&data)) {
    }
    return second->Finish();
  });
  std::this_thread::sleep_for(100ms);
  cancelled.TryCancel();
  plugin::StdioData data;
  // After the cancellation no message is left to read, and Finish reports the client's own
  // CANCELLED.
  EXPECT_FALSE(first->Read(&data));
  EXPECT_EQ(first->Finish().error_code(), grpc::StatusCode::CANCELLED);
  // Losing one stream must disturb neither the server nor the other stream.
  EXPECT_TRUE(p->CheckHealth().ok());
  EXPECT_EQ(held_end.wait_for(0s), std::future_status::timeout) << "the other stream stays open";

  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(p->Shutdown().ok());
  ASSERT_EQ(held_end.wait_for(5s), std::future_status::ready);
  grpc::Status st = held_end.get();
  EXPECT_TRUE(st.ok() || st.error_code() == grpc::StatusCode::UNAVAILABLE) << st.error_message();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(Serve, ClientDeadlineBecomesTheCallsDeadline) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  tfplugin6::ReadResource::Request req;
  req.set_type_name("deadline");
  tfplugin6::ReadResource::Response resp;
  // Call is used instead of Invoke because the test needs both the raw status and the response.
  grpc::Status st = p->Call(&tfplugin6::Provider::Stub::ReadResource, req, &resp, 300ms);
  // Either end may notice the deadline first.
  if (st.ok()) {
    ASSERT_EQ(resp.diagnostics_size(), 1);
    EXPECT_EQ(resp.diagnostics(0).summary(), "context deadline exceeded");
  } else {
    EXPECT_EQ(st.error_code(), grpc::StatusCode::DEADLINE_EXCEEDED);
  }
  // The provider logs this after its wait. Seeing it within 5 s shows that the deadline reached
  // the handler's ctx, which would otherwise have held out for 20 s.
  ASSERT_TRUE(p->WaitForStderr("read finished", 5s)) << p->Stderr();
  // Ended by its own deadline or by the watcher seeing the expired call, whichever came first.
  EXPECT_NE(p->Stderr().find(R"("ctx_err":"context )"), std::string::npos) << p->Stderr();
  EXPECT_TRUE(p->Shutdown().ok());
}

TEST(Serve, ClientCancellationCancelsTheCallsContext) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  tfplugin6::ReadResource::Request req;
  req.set_type_name("cancelled");
  // With no deadline set, TryCancel is the only thing that can end this call before the provider's
  // 20 s are over.
  grpc::ClientContext ctx;  // no deadline
  auto read = std::async(std::launch::async, [&] {
    tfplugin6::ReadResource::Response resp;
    return p->Provider()->ReadResource(&ctx, req, &resp);
  });
  // Cancelling earlier could end the call before it reached the provider, and no handler would be
  // there to see its ctx end.
  ASSERT_TRUE(p->WaitForStderr("read started", 10s)) << p->Stderr();
  ctx.TryCancel();
  EXPECT_EQ(read.get().error_code(), grpc::StatusCode::CANCELLED);
  ASSERT_TRUE(p->WaitForStderr("read finished", 5s)) << p->Stderr();
  // The closing quote is part of the match, so a ctx that ended by a deadline would not pass.
  EXPECT_NE(p->Stderr().find(R"("ctx_err":"context canceled")"), std::string::npos) << p->Stderr();
  EXPECT_TRUE(p->Shutdown().ok());
}

TEST(Serve, ShutdownDuringABlockedCallExitsInTime) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  tfplugin6::ReadResource::Request req;
  auto read = std::async(std::launch::async, [&] {
    tfplugin6::ReadResource::Response resp;
    return p->Call(&tfplugin6::Provider::Stub::ReadResource, req, &resp, 15s);
  });
  ASSERT_TRUE(p->WaitForStderr("read started", 10s));
  std::string socket = p->handshake().address;
  // The blocked read could last another 15 s on its deadline, so a shutdown within 2 s shows that
  // the server does not wait for it.
  auto st = p->Shutdown(2s);
  EXPECT_TRUE(st.ok()) << st.error().message();
  // Only its end matters: the read may have been answered or cut off by the exit.
  read.wait();
  EXPECT_FALSE(Exists(socket));
  // The part before the last slash is the directory: "/tmp/p/plugin.sock" gives "/tmp/p".
  EXPECT_FALSE(Exists(socket.substr(0, socket.rfind('/')))) << "socket directory removed";
}

// The exception's text has to reach the client behind the name of the RPC, and the process has to
// survive it.
TEST(Serve, ProviderExceptionBecomesAnErrorStatus) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  auto plan = p->Invoke(&tfplugin6::Provider::Stub::PlanResourceChange, tfplugin6::PlanResourceChange::Request());
  ASSERT_FALSE(plan.ok());
  EXPECT_NE(plan.error().message().find("INTERNAL: PlanResourceChange failed: planner exploded"), std::string::npos)
      << plan.error().message();
  EXPECT_TRUE(p->CheckHealth().ok());
  // RPCs the provider does not implement answer UNIMPLEMENTED.
  auto fns = p->Invoke(&tfplugin6::Provider::Stub::GetFunctions, tfplugin6::GetFunctions::Request());
  ASSERT_FALSE(fns.ok());
  // rfind with position 0 matches only at the very start, so this tests for a prefix.
  EXPECT_EQ(fns.error().message().rfind("UNIMPLEMENTED", 0), 0u) << fns.error().message();
  EXPECT_TRUE(p->Shutdown().ok());
}

TEST(Serve, AcceptsMessagesBeyondGrpcsDefaultLimit) {
  auto p = StartTestPlugin();
  ASSERT_TRUE(p);
  tfplugin6::ValidateResourceConfig::Request req;
  // 8 << 20 is 8388608 bytes, twice the 4 MiB that gRPC accepts by default. The provider replies
  // with the size alone, which proves that the whole message arrived.
  req.mutable_config()->set_msgpack(std::string(8 << 20, 'x'));
  auto got = p->Invoke(&tfplugin6::Provider::Stub::ValidateResourceConfig, req);
  ASSERT_TRUE(got.ok()) << got.error().message();
  EXPECT_EQ(got->diagnostics(0).summary(), std::to_string(8 << 20));
  EXPECT_TRUE(p->Shutdown().ok());
}

TEST(Serve, SocketPlacement) {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/orvalis-sock-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string base = tmpl;
  // The base has 24 characters, so with the slash and 100 more the directory alone is 125 bytes
  // long, beyond the limit before any file name is added.
  std::string too_long = base + "/" + std::string(100, 'd');
  ASSERT_EQ(::mkdir(too_long.c_str(), 0700), 0);
  struct Case {
    std::string dir;
    std::string network;
    std::string prefix;
  } cases[] = {
      {base, "unix", base + "/plugin-"},
      // A socket path beyond the 107-byte limit falls back to a port in the range.
      {too_long, "tcp", "127.0.0.1:"},
  };
  for (const auto& c : cases) {
    auto o = TestPlugin();
    o.env.push_back({"PLUGIN_UNIX_SOCKET_DIR", c.dir});
    // The port range is set in both cases, but only the TCP fallback is checked against it.
    o.env.push_back({"PLUGIN_MIN_PORT", "20000"});
    o.env.push_back({"PLUGIN_MAX_PORT", "20100"});
    auto p = StartTestPlugin(o);
    ASSERT_TRUE(p) << c.dir;
    EXPECT_EQ(p->handshake().network, c.network);
    EXPECT_EQ(p->handshake().address.rfind(c.prefix, 0), 0u) << p->handshake().address;
    if (c.network == "tcp") {
      int port = std::stoi(p->handshake().address.substr(10));
      EXPECT_GE(port, 20000);
      EXPECT_LE(port, 20100);
    }
    EXPECT_TRUE(p->GetProviderSchema().ok());
    EXPECT_TRUE(p->Shutdown().ok());
  }
  // rmdir refuses a directory that is not empty, so success shows that the plugin removed what it
  // had put there. The inner directory has to go before the base.
  EXPECT_EQ(::rmdir(too_long.c_str()), 0);
  EXPECT_EQ(::rmdir(base.c_str()), 0) << "nothing left behind";
}

TEST(Serve, UnusableClientCertificateIsRefusedAtStart) {
  auto o = TestPlugin();
  o.env.push_back({"PLUGIN_CLIENT_CERT", "-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n"});
  // Spawn rather than Start, because this process is expected to exit without a handshake.
  auto p = ProviderProcess::Spawn(o);
  ASSERT_TRUE(p.ok());
  auto code = (*p)->WaitExit(10s);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 1);
  // A plugin client reads the handshake from stdout, so a refused start must leave it empty; the
  // reason goes to stderr.
  EXPECT_EQ((*p)->Stdout(), "");
  EXPECT_NE((*p)->Stderr().find("PLUGIN_CLIENT_CERT"), std::string::npos) << (*p)->Stderr();
}

}  // namespace
}  // namespace tfplugin::server
