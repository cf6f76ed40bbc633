/*
 * Keeps a mutex-guarded list of requests and carries it through a Context as a shared pointer, so
 * whoever adds and whoever reads use the same list.
 */
#include "libs/common/unanswered.h"

#include <any>

namespace common {

namespace {

struct UnansweredKey {
  std::string text;
};
const UnansweredKey kKey{"unanswered requests"};

}  // namespace

void Unanswered::Add(std::string request) {
  std::lock_guard<std::mutex> l(mu_);
  requests_.push_back(std::move(request));
}

// Returns a copy, so the caller can walk it without the lock while other threads add.
std::vector<std::string> Unanswered::Requests() const {
  std::lock_guard<std::mutex> l(mu_);
  return requests_;
}

bool Unanswered::Empty() const {
  std::lock_guard<std::mutex> l(mu_);
  return requests_.empty();
}

Context WithUnanswered(const Context& ctx, std::shared_ptr<Unanswered> record) {
  return ctx.WithValue(kKey, std::move(record));
}

std::shared_ptr<Unanswered> UnansweredOf(const Context& ctx) {
  const std::any* v = ctx.Value(kKey);
  if (v == nullptr) return nullptr;
  // The pointer form of any_cast yields null on a type mismatch instead of throwing.
  const auto* record = std::any_cast<std::shared_ptr<Unanswered>>(v);
  return record != nullptr ? *record : nullptr;
}

}  // namespace common
