// gRPC's initialisation registers every name resolver, load-balancing policy and xDS feature of
// its clients, and each registration touches code and data of its own: the plugin only serves. The
// static build links with --wrap of each function named here (CMakeLists.txt reads the names from
// this file) and these do nothing instead. A name gRPC no longer has leaves its registration as it
// was, which costs only start-up time.
#define ORVALIS_SKIP_REGISTRATION(mangled) \
  extern "C" void __wrap_##mangled(void*) {}

// Load-balancing policies a server never picks: rls, grpclb, priority, ring_hash, weighted_target,
// outlier_detection (pick_first and round_robin stay).
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core19RegisterRlsLbPolicyEPNS_17CoreConfiguration7BuilderE)
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core20RegisterGrpcLbPolicyEPNS_17CoreConfiguration7BuilderE)
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core24RegisterPriorityLbPolicyEPNS_17CoreConfiguration7BuilderE)
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core24RegisterRingHashLbPolicyEPNS_17CoreConfiguration7BuilderE)
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core30RegisterWeightedTargetLbPolicyEPNS_17CoreConfiguration7BuilderE)
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core32RegisterOutlierDetectionLbPolicyEPNS_17CoreConfiguration7BuilderE)
// The c-ares resolver of client channels (the native one stays).
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core23RegisterAresDnsResolverEPNS_17CoreConfiguration7BuilderE)
// xDS: fault injection, and the group of xDS resolvers, policies, filters, certificate providers
// and default channel credentials.
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core28FaultInjectionFilterRegisterEPNS_17CoreConfiguration7BuilderE)
ORVALIS_SKIP_REGISTRATION(_ZN9grpc_core20RegisterExtraFiltersEPNS_17CoreConfiguration7BuilderE)
