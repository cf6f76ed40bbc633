// gRPC sizes its event-engine thread pool, executors and per-CPU shards by the machine's core count
// and starts the pool's threads with the server: on a large machine a plugin that serves one client
// starts a dozen threads it never uses, at every start. The static build links with
// --wrap=gpr_cpu_num_cores,--wrap=gpr_cpu_current_cpu and gRPC sees at most kCores cores; its
// pools still grow under load. The current CPU is folded into that range too: gRPC indexes its
// per-CPU shards with it.
namespace {
constexpr unsigned kCores = 2;
}

extern "C" unsigned __real_gpr_cpu_num_cores(void);
extern "C" unsigned __real_gpr_cpu_current_cpu(void);

extern "C" unsigned __wrap_gpr_cpu_num_cores(void) {
  unsigned n = __real_gpr_cpu_num_cores();
  return n < kCores ? n : kCores;
}

extern "C" unsigned __wrap_gpr_cpu_current_cpu(void) {
  return __real_gpr_cpu_current_cpu() % __wrap_gpr_cpu_num_cores();
}
