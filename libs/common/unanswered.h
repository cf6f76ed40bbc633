#pragma once
// Requests whose answer a cancellation cut off after they were sent: the server may have acted on
// them. A caller that must tell what may be left on a server puts a record into the context of its
// work; the HTTP transport adds to the record of the request's context.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libs/common/context.h"

namespace common {

class Unanswered {
 public:
  // `request` as "METHOD URL", the URL without credentials.
  void Add(std::string request);
  std::vector<std::string> Requests() const;
  bool Empty() const;

 private:
  mutable std::mutex mu_;
  std::vector<std::string> requests_;
};

// A child of `ctx` (sharing its cancellation) whose requests, and those of its children, are
// recorded in `record`; an inner record takes the place of an outer one.
Context WithUnanswered(const Context& ctx, std::shared_ptr<Unanswered> record);
// The record of `ctx`; null where it has none.
std::shared_ptr<Unanswered> UnansweredOf(const Context& ctx);

}  // namespace common
