#include "libs/tfplugin/server/call_pool.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "libs/tfplugin/tflog/tflog.h"

namespace tfplugin::server {
namespace {

const tflog::Logger& Log() {
  static const tflog::Logger* l = new tflog::Logger(tflog::Logger().Named("server"));
  return *l;
}

bool StartDetached(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace

CallPool::CallPool(CallPoolOptions opts) : opts_(std::move(opts)), reserve_(std::max<size_t>(opts_.reserve, 1)) {
  // One thread from the start, kept in the reserve: whatever happens later, a queued call has a
  // thread to take it.
  std::lock_guard<std::mutex> l(mu_);
  ++threads_;
  if (!StartThread()) --threads_;
}

CallPool::~CallPool() {
  std::unique_lock<std::mutex> l(mu_);
  stop_ = true;
  cv_.notify_all();
  gone_cv_.wait(l, [&] { return threads_ == 0; });
}

void CallPool::Run(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> l(mu_);
    jobs_.push_back(std::move(job));
    // Each queued job is matched by a thread waiting for work; one more needs a thread of its own.
    if (jobs_.size() <= idle_) {
      cv_.notify_one();
      return;
    }
    ++threads_;
  }
  if (StartThread()) return;
  // The job stays queued: the next thread to end a call takes it. With no thread at all, the next
  // call's attempt starts one for both.
  bool first = false;
  {
    std::lock_guard<std::mutex> l(mu_);
    --threads_;
    first = !std::exchange(said_no_thread_, true);
  }
  gone_cv_.notify_all();
  if (first) Log().Debug("no thread could be started for a provider call: it waits for a running call to end");
}

bool CallPool::StartThread() {
  auto work = [this] { Work(); };
  return opts_.start_thread ? opts_.start_thread(work) : StartDetached(work);
}

size_t CallPool::Threads() const {
  std::lock_guard<std::mutex> l(mu_);
  return threads_;
}

void CallPool::Work() {
  pthread_setname_np(pthread_self(), "provider-call");
  std::unique_lock<std::mutex> l(mu_);
  for (;;) {
    if (jobs_.empty()) {
      ++idle_;
      const bool beyond = threads_ > reserve_;
      auto ready = [&] { return stop_ || !jobs_.empty(); };
      if (beyond) {
        cv_.wait_for(l, opts_.idle, ready);
      } else {
        cv_.wait(l, ready);
      }
      --idle_;
      // Idle for the whole wait beyond the reserve, or the pool ends.
      if (jobs_.empty() && (stop_ || threads_ > reserve_)) break;
      if (jobs_.empty()) continue;
    }
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    l.unlock();
    job();
    job = nullptr;
    l.lock();
  }
  --threads_;
  // Back at the reserve after a burst: the memory its calls left free goes back to the system.
  const bool rest = !stop_ && threads_ == reserve_;
  gone_cv_.notify_all();
  l.unlock();
  if (rest) malloc_trim(0);
}

}  // namespace tfplugin::server
