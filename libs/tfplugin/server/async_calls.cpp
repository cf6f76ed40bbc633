/*
 * Runs the completion side of the async calls. Drain takes finished tags off the queue and hands
 * each to its handler; posted functions arrive the same way, through an alarm, and so share the
 * polling thread with the calls. Held-open streams track their pending operations in flags and
 * delete themselves at the end.
 */
#include "libs/tfplugin/server/async_calls.h"

#include <grpc/support/time.h>
#include <pthread.h>

namespace tfplugin::server {
namespace {

void Drain(grpc::ServerCompletionQueue* cq) {
  void* tag = nullptr;
  bool ok = false;
  while (cq->Next(&tag, &ok)) {
    Tag* t = static_cast<Tag*>(tag);
    t->handler->OnEvent(t->event, ok);
  }
}

class Posted final : public Handler {
 public:
  explicit Posted(std::function<void()> fn) : fn_(std::move(fn)) {}
  void Set(grpc::CompletionQueue* cq) { alarm_.Set(cq, gpr_now(GPR_CLOCK_MONOTONIC), &tag_); }

 private:
  void OnEvent(int, bool) override {
    fn_();
    delete this;
  }
  std::function<void()> fn_;
  grpc::Alarm alarm_;
  Tag tag_{this, 0};
};

}  // namespace

void Poller::Start() {
  thread_ = std::thread([cq = cq_.get()] {
    pthread_setname_np(pthread_self(), "grpc-poll");
    Drain(cq);
  });
}

void Poller::Post(std::function<void()> fn) { (new Posted(std::move(fn)))->Set(cq_.get()); }

void Poller::Close() {
  if (closed_) return;
  closed_ = true;
  cq_->Shutdown();
  // A poller that was never started has no thread to empty the queue, so it is drained here; gRPC
  // wants a queue drained before it is destroyed.
  if (thread_.joinable()) {
    thread_.join();
  } else {
    Drain(cq_.get());
  }
}

void HeldOpen::OnEvent(int event, bool ok) {
  switch (event) {
    case kStarted:
      if (!ok) {
        delete this;
        return;
      }
      Started();
      if (!set_->Add(this)) end_ = true;
      break;
    case kWritten:
      writing_ = false;
      if (!ok) end_ = true;
      break;
    case kRead:
      reading_ = false;
      // Not ok: the client has closed its side.
      if (!ok) end_ = true;
      if (!end_) ReadDone();
      break;
    case kFinished:
      finishing_ = false;
      break;
    case kDone:
      done_seen_ = true;
      set_->Remove(this);
      break;
  }
  MaybeFinish();
  // Every pending tag points into this object, so it must outlive them all, even after the done
  // event.
  if (done_seen_ && !writing_ && !reading_ && !finishing_) delete this;
}

void HeldOpen::MaybeFinish() {
  // A client gone needs no status; one write at a time, and the status after it.
  if (!end_ || finish_sent_ || done_seen_ || writing_) return;
  finish_sent_ = true;
  finishing_ = true;
  FinishStream(grpc::Status::OK, &finished_);
}

}  // namespace tfplugin::server
