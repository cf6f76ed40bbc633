// The built provider binary, started and driven exactly as Terraform does it.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "libs/tfplugin/testclient/testclient.h"

namespace tfplugin::testclient {
namespace {

using namespace std::chrono_literals;

// Compared as a substring of stderr, so other text around it does not matter.
constexpr const char* kPluginMessage = "This binary is a plugin. These are not meant to be executed directly.";

// Any failure of stat counts as absent, not only a missing file.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Runs the binary to its end; returns the exit status (or -1 on timeout).
int RunToExit(StartOptions o, std::unique_ptr<ProviderProcess>* out) {
  // A failed spawn leaves *out null, which callers catch with ASSERT_TRUE. After a timeout *out is
  // still filled, so that the caller can look at the output, and dropping it kills the process.
  auto p = ProviderProcess::Spawn(std::move(o));
  EXPECT_TRUE(p.ok()) << p.error().message();
  if (!p.ok()) return -1;
  auto code = (*p)->WaitExit(10s);
  *out = std::move(*p);
  return code.value_or(-1);
}

TEST(ProviderBinary, HandshakeSchemaMetadataAndShutdown) {
  auto started = ProviderProcess::Start();
  ASSERT_TRUE(started.ok()) << started.error().message();
  auto& p = *started;

  const Handshake& h = p->handshake();
  EXPECT_EQ(h.core_version, 1);
  EXPECT_EQ(h.protocol_version, 6);
  EXPECT_EQ(h.network, "unix");
  EXPECT_EQ(h.protocol, "grpc");
  EXPECT_FALSE(h.cert_der.empty());
  // The whole line is searched, so no other field may contain '=' either.
  EXPECT_EQ(h.line.find('='), std::string::npos) << "certificate without base64 padding";
  EXPECT_EQ(p->Stdout(), h.line + "\n") << "the handshake line is the only output on stdout";

  EXPECT_TRUE(p->CheckHealth("plugin").ok());
  // In the gRPC health protocol the empty name asks about the server as a whole; an unknown name
  // has to be refused.
  EXPECT_TRUE(p->CheckHealth("").ok());
  EXPECT_FALSE(p->CheckHealth("no-such-service").ok());

  auto meta = p->GetMetadata();
  ASSERT_TRUE(meta.ok()) << meta.error().message();
  // A response can carry diagnostics even though the call itself succeeded, so each one is
  // reported as a failure of its own.
  for (const auto& d : meta->diagnostics()) ADD_FAILURE() << "metadata diagnostic: " << d.summary();

  auto schema = p->GetProviderSchema();
  ASSERT_TRUE(schema.ok()) << schema.error().message();
  for (const auto& d : schema->diagnostics()) ADD_FAILURE() << "schema diagnostic: " << d.summary();
  EXPECT_TRUE(schema->has_provider());
  EXPECT_TRUE(schema->server_capabilities().get_provider_schema_optional());

  auto stop = p->Invoke(&tfplugin6::Provider::Stub::StopProvider, tfplugin6::StopProvider::Request());
  ASSERT_TRUE(stop.ok()) << stop.error().message();
  EXPECT_EQ(stop->error(), "");

  // Shutdown succeeds only after the process has exited with 0. On that path Kill, which would
  // remove the socket too, has not run, so the checks below see the plugin's own cleanup.
  auto st = p->Shutdown(2s);
  EXPECT_TRUE(st.ok()) << st.error().message() << "\nstderr: " << p->Stderr();
  EXPECT_FALSE(Exists(h.address)) << "socket removed";
  EXPECT_FALSE(Exists(h.address.substr(0, h.address.rfind('/')))) << "socket directory removed";
}

// Terraform may call anything in any order; odd calls get an answer, never a crash or a hang.
TEST(ProviderBinary, EveryRpcAnswersEmptyAndUnknownTypeRequests) {
  auto started = ProviderProcess::Start();
  ASSERT_TRUE(started.ok()) << started.error().message();
  auto& p = *started;
  std::vector<std::string> broken;
  // Other error codes, such as INVALID_ARGUMENT or UNIMPLEMENTED, count as an answer and pass.
  auto check = [&](const char* rpc, const grpc::Status& st) {
    // A broken call is fine; a dead or stuck plugin is not.
    if (st.error_code() == grpc::StatusCode::UNAVAILABLE || st.error_code() == grpc::StatusCode::DEADLINE_EXCEEDED) {
      broken.push_back(std::string(rpc) + ": " + st.error_message());
    }
  };
// Every expansion has its own braces, so req and resp can be declared anew each time. The trailing
// arguments are statements that fill req: there may be none, or several separated by semicolons,
// as for ImportResourceState.
#define ORVALIS_CALL(Rpc, Msg, ...)                                         \
  {                                                                         \
    tfplugin6::Msg::Request req;                                            \
    __VA_ARGS__;                                                            \
    tfplugin6::Msg::Response resp;                                          \
    check(#Rpc, p->Call(&tfplugin6::Provider::Stub::Rpc, req, &resp, 10s)); \
  }
  // The two values cover a type that is left out and one that is named but not known.
  for (const char* type : {"", "orvalis_no_such_type"}) {
    ORVALIS_CALL(ReadResource, ReadResource, req.set_type_name(type));
    ORVALIS_CALL(PlanResourceChange, PlanResourceChange, req.set_type_name(type));
    ORVALIS_CALL(ApplyResourceChange, ApplyResourceChange, req.set_type_name(type));
    ORVALIS_CALL(ImportResourceState, ImportResourceState, req.set_type_name(type); req.set_id("x"));
    ORVALIS_CALL(UpgradeResourceState, UpgradeResourceState, req.set_type_name(type));
    ORVALIS_CALL(ValidateResourceConfig, ValidateResourceConfig, req.set_type_name(type));
    ORVALIS_CALL(ValidateDataResourceConfig, ValidateDataResourceConfig, req.set_type_name(type));
    ORVALIS_CALL(ReadDataSource, ReadDataSource, req.set_type_name(type));
    ORVALIS_CALL(MoveResourceState, MoveResourceState, req.set_target_type_name(type));
    ORVALIS_CALL(UpgradeResourceIdentity, UpgradeResourceIdentity, req.set_type_name(type));
    ORVALIS_CALL(ValidateEphemeralResourceConfig, ValidateEphemeralResourceConfig, req.set_type_name(type));
    ORVALIS_CALL(OpenEphemeralResource, OpenEphemeralResource, req.set_type_name(type));
    ORVALIS_CALL(RenewEphemeralResource, RenewEphemeralResource, req.set_type_name(type));
    ORVALIS_CALL(CloseEphemeralResource, CloseEphemeralResource, req.set_type_name(type));
    ORVALIS_CALL(CallFunction, CallFunction, req.set_name(type));
  }
  // Garbage where a DynamicValue belongs.
  ORVALIS_CALL(ValidateProviderConfig, ValidateProviderConfig, req.mutable_config()->set_msgpack("\xc1\xff\x00"));
  // Both encodings of a DynamicValue are tried on this call, msgpack here and JSON next.
  ORVALIS_CALL(ConfigureProvider, ConfigureProvider, req.mutable_config()->set_msgpack("\x92\x01"));
  ORVALIS_CALL(ConfigureProvider, ConfigureProvider, req.mutable_config()->set_json("{not json"));
  ORVALIS_CALL(GetResourceIdentitySchemas, GetResourceIdentitySchemas, );
  ORVALIS_CALL(GetFunctions, GetFunctions, );
  ORVALIS_CALL(GetMetadata, GetMetadata_, );
  ORVALIS_CALL(GetProviderSchema, GetProviderSchema, );
  ORVALIS_CALL(StopProvider, StopProvider, );
#undef ORVALIS_CALL
  // The streamed part is evaluated only when the check fails, and then broken has a first entry.
  EXPECT_TRUE(broken.empty()) << broken.front();
  // Shows that the same process still serves after all the odd calls; the Shutdown that follows
  // also demands exit status 0.
  EXPECT_TRUE(p->CheckHealth().ok()) << p->Stderr();
  auto st = p->Shutdown();
  EXPECT_TRUE(st.ok()) << st.error().message() << "\nstderr: " << p->Stderr();
}

TEST(ProviderBinary, RefusesToStartWithoutTerraform) {
  struct Case {
    const char* name;
    std::optional<std::string> cookie;
    std::string versions;
    std::string message;
  } cases[] = {
      {"no cookie", std::nullopt, "5,6", kPluginMessage},
      {"wrong cookie", "0123", "5,6", kPluginMessage},
      {"only protocol 5", {}, "5", "plugin protocol version 6"},
      {"older protocols", {}, "3,4,5", "plugin protocol version 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartOptions o;
    o.protocol_versions = c.versions;
    // Only the cases named after the cookie touch it. The protocol cases keep the default cookie,
    // so that the refusal comes from the versions alone.
    if (std::string(c.name).find("cookie") != std::string::npos) {
      if (c.cookie) {
        o.magic_cookie = *c.cookie;
      } else {
        // Leaving magic_cookie unset would make Spawn fill in the default. An env entry is applied
        // after that and can take the variable away.
        o.env.push_back({"TF_PLUGIN_MAGIC_COOKIE", std::nullopt});
      }
    }
    std::unique_ptr<ProviderProcess> p;
    EXPECT_EQ(RunToExit(o, &p), 1);
    ASSERT_TRUE(p);
    // A refused start must not print anything that a client could take for a handshake line.
    EXPECT_EQ(p->Stdout(), "");
    EXPECT_NE(p->Stderr().find(c.message), std::string::npos) << p->Stderr();
  }
}

// Every stderr line is a JSON log entry with the reserved keys.
void ExpectOnlyJsonLogLines(const std::string& err) {
  size_t pos = 0;
  while (pos < err.size()) {
    size_t nl = err.find('\n', pos);
    // A last line without a newline is checked too: for "a\nb" the first pass takes "a" and moves
    // pos to 2, the second finds no newline, takes "b" and sets pos to the size, which ends the
    // loop.
    std::string line = err.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? err.size() : nl + 1;
    if (line.empty()) continue;
    // accept comes first because parse throws on bad input. The ASSERT leaves only this helper;
    // the calling test goes on.
    ASSERT_TRUE(nlohmann::json::accept(line)) << "not a JSON log line: " << line;
    auto j = nlohmann::json::parse(line);
    for (const char* k : {"@level", "@message", "@module", "@timestamp"}) EXPECT_TRUE(j.contains(k)) << line;
  }
}

TEST(ProviderBinary, RefusesClientsWithoutTheTrustedCertificate) {
  StartOptions o;
  // Spawn removes an inherited TF_LOG, so the level has to be passed explicitly.
  o.env.push_back({"TF_LOG", "TRACE"});
  auto started = ProviderProcess::Start(o);
  ASSERT_TRUE(started.ok()) << started.error().message();
  auto& p = *started;

  // Makes the health call over a given channel and returns the raw status, because CheckHealth
  // uses the process's own channel and turns the code into text.
  auto health_over = [&](std::shared_ptr<grpc::Channel> ch) {
    auto stub = grpc::health::v1::Health::NewStub(ch);
    grpc::ClientContext ctx;
    ctx.set_deadline(std::chrono::system_clock::now() + 5s);
    grpc::health::v1::HealthCheckRequest req;
    req.set_service("plugin");
    grpc::health::v1::HealthCheckResponse resp;
    return stub->Check(&ctx, req, &resp);
  };
  ClientCertificate other = NewClientCertificate();
  // Dial itself reports nothing. The refused TLS handshake surfaces at the first call, as
  // UNAVAILABLE.
  EXPECT_EQ(health_over(p->Dial(nullptr)).error_code(), grpc::StatusCode::UNAVAILABLE) << "no client certificate";
  EXPECT_EQ(health_over(p->Dial(&other)).error_code(), grpc::StatusCode::UNAVAILABLE) << "untrusted certificate";
  auto plain = grpc::CreateChannel("unix:" + p->handshake().address, grpc::InsecureChannelCredentials());
  EXPECT_EQ(health_over(plain).error_code(), grpc::StatusCode::UNAVAILABLE) << "plaintext";

  // The refusals leave the plugin serving its real client.
  EXPECT_TRUE(p->CheckHealth().ok());
  EXPECT_TRUE(p->GetProviderSchema().ok());
  // Has to come before stderr is examined: the process has ended then, and WaitExit has given the
  // reader time to collect its last output.
  EXPECT_TRUE(p->Shutdown().ok());
  // gRPC's own complaints about the refused handshakes come through the structured log too.
  ExpectOnlyJsonLogLines(p->Stderr());
  EXPECT_NE(p->Stderr().find(R"("@level":"error","@message":"Handshake failed)"), std::string::npos) << p->Stderr();
  EXPECT_NE(p->Stderr().find(R"("@module":"provider.grpc")"), std::string::npos);
}

TEST(ProviderBinary, ManagedDebugModePrintsReattachConfig) {
  for (const char* flag : {"-debug", "--debug=true"}) {
    SCOPED_TRACE(flag);
    StartOptions o;
    o.args = {flag};
    // Without a client certificate in the environment the socket is expected to speak plaintext,
    // which the call further down relies on.
    o.auto_mtls = false;
    o.env.push_back({"TF_PLUGIN_MAGIC_COOKIE", std::nullopt});  // not needed in debug mode
    auto spawned = ProviderProcess::Spawn(o);
    ASSERT_TRUE(spawned.ok());
    auto& p = *spawned;
    // The closing quote and the newline are awaited together, so that the whole value has arrived
    // before it is cut out.
    ASSERT_TRUE(p->WaitForStdout("'\n", 10s)) << p->Stdout() << p->Stderr();
    std::string out = p->Stdout();
    const std::string key = "TF_REATTACH_PROVIDERS='";
    size_t at = out.find(key);
    ASSERT_NE(at, std::string::npos) << out;
    // The key is 23 characters long. For "TF_REATTACH_PROVIDERS='{}'" at position 0 the value
    // starts at 23, the closing quote is at 25, and the length is 25 - 0 - 23 = 2, giving "{}".
    std::string value = out.substr(at + key.size(), out.find('\'', at + key.size()) - at - key.size());
    auto j = nlohmann::json::parse(value);
    ASSERT_EQ(j.size(), 1u);
    const auto& cfg = j["registry.terraform.io/quenmar/orvalis"];
    EXPECT_EQ(cfg["Protocol"], "grpc");
    EXPECT_EQ(cfg["ProtocolVersion"], 6);
    // Holds because no launcher is used here, so pid() is the provider's own.
    EXPECT_EQ(cfg["Pid"], p->pid());
    EXPECT_EQ(cfg["Test"], true);
    EXPECT_EQ(cfg["Addr"]["Network"], "unix");
    std::string path = cfg["Addr"]["String"];

    // Plaintext on the socket, as Terraform reattaches.
    auto stub = tfplugin6::Provider::NewStub(grpc::CreateChannel("unix:" + path, grpc::InsecureChannelCredentials()));
    // ReadHandshake is not called in this test, so Connect and Dial have no address to work with
    // and the call goes through a channel of its own.
    grpc::ClientContext ctx;
    ctx.set_deadline(std::chrono::system_clock::now() + 5s);
    tfplugin6::GetProviderSchema::Response schema;
    EXPECT_TRUE(stub->GetProviderSchema(&ctx, tfplugin6::GetProviderSchema::Request(), &schema).ok());

    p->Signal(SIGINT);  // in debug mode Ctrl-C ends the provider
    auto code = p->WaitExit(5s);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    // The stored handshake is empty here, so Kill could not have removed this path; the provider
    // must have done it.
    EXPECT_FALSE(Exists(path));
  }
}

TEST(ProviderBinary, CommandLineFlags) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string stderr_has;
  } cases[] = {
      {{"-h"}, 0, "  -debug\n    \tset to true to run the provider with support for debuggers\n"},
      {{"-help"}, 0, "Usage of "},
      {{"--help"}, 0, "Usage of "},
      {{"-nope"}, 2, "flag provided but not defined: -nope\nUsage of "},
      {{"-debug=maybe"}, 2, "invalid boolean value \"maybe\" for -debug: parse error\nUsage of "},
      {{"---debug"}, 2, "bad flag syntax: ---debug"},
      // A false flag serves normally: the cookie check refuses a start without Terraform.
      {{"-debug=false"}, 1, kPluginMessage},
      {{"--debug=0"}, 1, kPluginMessage},
      {{}, 1, kPluginMessage},
  };
  for (const auto& c : cases) {
    // args[0] must not be read in the last case, where the list is empty.
    SCOPED_TRACE(c.args.empty() ? "(no flags)" : c.args[0]);
    StartOptions o;
    o.args = c.args;
    o.auto_mtls = false;
    // Without the cookie, a run that gets past its flags ends with status 1 instead of serving
    // until RunToExit times out.
    o.env.push_back({"TF_PLUGIN_MAGIC_COOKIE", std::nullopt});
    std::unique_ptr<ProviderProcess> p;
    EXPECT_EQ(RunToExit(o, &p), c.status);
    ASSERT_TRUE(p);
    EXPECT_NE(p->Stderr().find(c.stderr_has), std::string::npos) << p->Stderr();
    EXPECT_EQ(p->Stdout(), "");
  }
}

TEST(ProviderBinary, StructuredLogLevels) {
  struct Case {
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    bool want_debug;
  } cases[] = {
      {{}, false},
      {{{"TF_LOG", "debug"}}, true},
      {{{"TF_LOG", "JSON"}}, true},
      {{{"TF_LOG", "TRACE"}, {"TF_LOG_PROVIDER", "ERROR"}}, false},
      {{{"TF_LOG", "ERROR"}, {"TF_LOG_PROVIDER", "DEBUG"}}, true},
  };
  for (const auto& c : cases) {
    StartOptions o;
    o.env = c.env;
    auto started = ProviderProcess::Start(o);
    ASSERT_TRUE(started.ok()) << started.error().message();
    auto& p = *started;
    ASSERT_TRUE(p->GetProviderSchema().ok());
    ASSERT_TRUE(p->Shutdown().ok());
    std::string err = p->Stderr();
    ExpectOnlyJsonLogLines(err);
    bool saw_start = false;
    size_t pos = 0;
    while (pos < err.size()) {
      size_t nl = err.find('\n', pos);
      std::string line = err.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      pos = nl == std::string::npos ? err.size() : nl + 1;
      // A line that is not JSON was already reported by ExpectOnlyJsonLogLines; here it is skipped
      // so that parse does not throw.
      if (line.empty() || !nlohmann::json::accept(line)) continue;
      auto j = nlohmann::json::parse(line);
      if (j["@message"] == "plugin server started") {
        saw_start = true;
        EXPECT_EQ(j["@level"], "debug");
        EXPECT_EQ(j["@module"], "provider.server");
        EXPECT_EQ(j["network"], "unix");
      }
    }
    // Compared in both directions: the entry must also be absent at the quieter levels.
    EXPECT_EQ(saw_start, c.want_debug) << err;
  }
}

// The children of a single-threaded process.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  // The kernel lists children per thread, and this path names only the main thread, hence the
  // limit to single-threaded processes. If the file cannot be opened the result is empty.
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t c; in >> c;) out.push_back(c);
  return out;
}

std::string CommandName(pid_t pid) {
  // A process that is gone gives an empty name.
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Whether `pid` ends within `within`: reaped here when it is a child of this process, else by its
// own parent.
bool EndsWithin(pid_t pid, std::chrono::milliseconds within) {
  auto until = std::chrono::steady_clock::now() + within;
  for (;;) {
    // Must precede the kill probe: a child that has ended but is not yet reaped still exists for
    // kill(pid, 0) and would look alive until the deadline. For a process that is not our child
    // waitpid fails, and the probe decides.
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return true;
    // Only ESRCH means gone; a lack of permission would still mean that the process exists.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// Ends a process that outlived its test.
void KillLeftOver(pid_t pid) {
  ::kill(pid, SIGKILL);
  // Waits as well, so that the killed process is reaped when it belongs to this one.
  EndsWithin(pid, 5s);
}

// The provider is started through a launcher standing in for Terraform. What the launcher leaves
// behind becomes this process's child (a subreaper), so that it can be reaped here.
class TerraformGone : public ::testing::Test {
 protected:
  // Orphaned descendants are then handed to this process instead of init, so waitpid works on a
  // provider whose launcher has died.
  void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
  // The setting belongs to the whole process, so it is switched off again for the tests that
  // follow.
  void TearDown() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

// A Terraform that is killed leaves nobody to stop the provider: it sees that its parent or the
// reader of its output went, and stops as on SIGTERM.
TEST_F(TerraformGone, TheProviderEndsWithinFiveSeconds) {
  struct Case {
    const char* name;
    const char* script;  // the launcher's; "$@" is the provider
    const char* killed;  // "sh": the launcher, the provider's parent; "cat": the reader of its stdout
    const char* reason;  // the stop reason the provider logs
  } cases[] = {
      {"its parent killed", "\"$@\" & wait", "sh", "the parent process ended"},
      {"the reader of its stdout killed, its parent alive", "\"$@\" | cat", "cat", "the reader of stdout is gone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartOptions o;
    // The last "sh" becomes $0 of the script. The binary and its arguments, which Spawn appends,
    // become "$@".
    o.launcher = {"/bin/sh", "-c", c.script, "sh"};
    o.env.push_back({"TF_LOG", "DEBUG"});
    auto started = ProviderProcess::Start(o);
    ASSERT_TRUE(started.ok()) << started.error().message();
    auto& p = *started;
    pid_t provider = -1, killed = -1;
    // The conditional selects which variable is assigned: a child named cat goes to killed, any
    // other to provider. The handshake has already come through the pipeline, so both children run
    // their final programs and the names can be relied on.
    for (pid_t child : ChildrenOf(p->pid())) (CommandName(child) == "cat" ? killed : provider) = child;
    if (std::string(c.killed) == "sh") killed = p->pid();
    ASSERT_GT(provider, 0);
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(p->GetProviderSchema().ok());

    // Reparented to this process at once when its parent dies.
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    // In the first case the provider is now this process's child and is reaped here; in the second
    // the shell is still its parent and reaps it.
    if (!EndsWithin(provider, 5s)) {
      ADD_FAILURE() << "the provider still runs 5 s after " << c.killed << " was killed";
      // The provider still holds the output pipes. Left running, it would keep the reader thread
      // from finishing, and the destructor of p would hang on the join.
      KillLeftOver(provider);
      continue;
    }
    EXPECT_TRUE(p->WaitExit(5s).has_value()) << "the launcher is gone too";
    // The provider inherited stderr through the launcher, so its log arrives even after the
    // launcher was killed.
    EXPECT_TRUE(p->WaitForStderr(c.reason, 2s)) << p->Stderr();
  }
}

// A provider a developer started under a debugger serves until it is told to stop, whatever
// happens to the process that started it.
TEST_F(TerraformGone, ManagedDebugModeOutlivesItsParent) {
  StartOptions o;
  o.launcher = {"/bin/sh", "-c", "\"$@\" & wait", "sh"};
  o.args = {"-debug"};
  o.auto_mtls = false;
  // Spawn rather than Start, because debug mode prints the reattach settings and not a handshake
  // line.
  auto spawned = ProviderProcess::Spawn(o);
  ASSERT_TRUE(spawned.ok()) << spawned.error().message();
  auto& p = *spawned;
  ASSERT_TRUE(p->WaitForStdout("'\n", 10s)) << p->Stdout() << p->Stderr();
  std::vector<pid_t> children = ChildrenOf(p->pid());
  // The script starts nothing else, so the one child has to be the provider.
  ASSERT_EQ(children.size(), 1u);
  pid_t provider = children[0];

  ASSERT_EQ(::kill(p->pid(), SIGKILL), 0);
  // The provider has to be still running after 1.5 s without its parent. It is this process's
  // child by now, so an early end would be noticed by waitpid.
  EXPECT_FALSE(EndsWithin(provider, 1500ms)) << p->Stderr();
  ASSERT_EQ(::kill(provider, SIGTERM), 0);
  int status = 0;
  pid_t ended = 0;
  // 250 rounds of 20 ms allow about 5 s. EndsWithin would discard the exit status, which is needed
  // below, so the wait is written out. A waitpid error gives -1, which also ends the loop and
  // counts as a failure.
  for (int i = 0; i < 250 && ended == 0; ++i) {
    ended = ::waitpid(provider, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(20ms);
  }
  if (ended != provider) {
    ADD_FAILURE() << "the provider did not end on SIGTERM";
    // Needed before returning, for the reader thread that p joins finishes only when the provider
    // lets go of the pipes.
    KillLeftOver(provider);
    return;
  }
  // Dying from the signal itself does not pass: the provider must catch SIGTERM and exit with 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace tfplugin::testclient
