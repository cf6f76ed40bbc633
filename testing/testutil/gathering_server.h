#pragma once
// An HTTP server on 127.0.0.1 that holds each request until `size` of them wait together, then
// answers them all as the product would: proof that a client put `size` requests on the wire at
// once. A request still waiting at its deadline is answered 503, and so is every request after it,
// so that a client that sends fewer at once fails in one deadline rather than hanging. The server
// also counts the client connections the requests came on, and the ones a client in this process
// keeps open to it.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testing/testutil/gathering.h"

namespace testutil {

// What the answer function is shown of a request.
struct HeldRequest {
  std::string method;
  std::string path;
  std::string body;
};

struct HeldAnswer {
  HeldAnswer() = default;
  HeldAnswer(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers = {})
      : status(status), body(std::move(body)), headers(std::move(headers)) {}

  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string content_type = "application/json";
};

class GatheringServer {
 public:
  using Answer = std::function<HeldAnswer(const HeldRequest&)>;

  // Raises the open-file limit for `size` connections with both their ends in this process; throws
  // when the hard limit does not allow it. Its workers serve one burst: an open connection holds one.
  GatheringServer(size_t size, Answer answer, std::chrono::milliseconds deadline = std::chrono::seconds(20));
  ~GatheringServer();
  GatheringServer(const GatheringServer&) = delete;
  GatheringServer& operator=(const GatheringServer&) = delete;

  int Port() const;
  std::string Url() const;  // http://127.0.0.1:PORT

  const Gathering& gathering() const;
  // Requests received so far, and the distinct client connections they came on.
  size_t Requests() const;
  size_t Connections() const;
  // The connections requests came on that are open now, as the kernel sees their client ends: what
  // a client keeps idle once its requests are answered.
  size_t OpenClientConnections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Raises the soft limit of open files to at least `n` when the hard limit allows; false when not.
bool RaiseOpenFileLimit(size_t n);

// Runs `call(i)` for i in [0, n), each on a thread of its own, all started before any is waited
// for; the texts of the calls that failed (`call` returns "" for a success).
std::vector<std::string> CallFromThreads(size_t n, const std::function<std::string(size_t)>& call);

}  // namespace testutil
