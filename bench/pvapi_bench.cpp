// Decoding of a package policy (simplified format) with 50 inputs and their streams, as the
// dashboard-app client reads it from a response body.
#include <chrono>
#include <cstdio>
#include <string>

#include "generated/pvapi/client.h"

namespace {

// Inputs and streams are objects keyed by name, not arrays, so the names must differ within one
// object. The loop index sees to that; stream names and ports (8000, 8001, 8002 for three streams)
// repeat from one input to the next.
std::string PackagePolicyBody(int inputs, int streams) {
  std::string in;
  for (int i = 0; i < inputs; ++i) {
    if (i) in += ",";
    std::string st;
    for (int s = 0; s < streams; ++s) {
      if (s) st += ",";
      st += "\"tcp.stream" + std::to_string(s) +
            "\":{\"enabled\":true,\"vars\":{\"listen_address\":\"localhost\",\"port\":" + std::to_string(8000 + s) +
            ",\"tags\":[\"a\",\"b\"],\"ssl\":{\"enabled\":false}}}";
    }
    in += "\"input" + std::to_string(i) + "-tcp\":{\"enabled\":true,\"vars\":{\"period\":\"10s\"},\"streams\":{" + st +
          "}}";
  }
  // The three braces after the inputs close "inputs", "item" and the root object, in that order.
  return R"({"item":{"id":"pp1","name":"policy","namespace":"default","enabled":true,"policy_id":"ap1","revision":3,)"
         R"("created_at":"2024-01-01T00:00:00Z","created_by":"u","updated_at":"2024-01-01T00:00:00Z","updated_by":"u",)"
         R"("package":{"name":"tcp","title":"TCP","version":"1.16.0"},"vars":{"x":1},"inputs":{)" +
         in + "}}}";
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::stoi(argv[1]) : 2000;
  const std::string body = PackagePolicyBody(50, 3);
  pvapi::HTTPResponse rsp;
  // Status and content type present the body as a successful JSON answer, the case the loop
  // expects to find in JSON200.
  rsp.status_code = 200;
  rsp.status = "200 OK";
  rsp.header.Set("Content-Type", "application/json");
  rsp.body = body;
  size_t inputs = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) {
    // Each pass decodes the same response again, so building the body stays out of the timing.
    auto r = pvapi::ParseGetTavrinPackagePoliciesPackagepolicyidResponse(rsp);
    if (!r.ok() || !r->JSON200) {
      std::fprintf(stderr, "decode failed\n");
      return 1;
    }
    // Summing the sizes makes use of every decoded result and gives a check on it: 2000 runs of 50
    // inputs add up to 100000, printed as 50 after the division.
    inputs += r->JSON200->Item.Inputs->size();
  }
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / iterations;
  std::printf("package policy, 50 inputs x 3 streams, %zu bytes: %.1f us per decode (%d runs, %zu inputs)\n",
              body.size(), us, iterations, inputs / iterations);
  return 0;
}
