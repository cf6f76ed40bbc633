#pragma once
// The plugin server's calls on gRPC's async API: one completion queue and one thread that polls it,
// reads requests, runs what completes and answers what only computes. A call is one object per RPC
// made from a method's request function; nothing here knows the plugin protocol.
#include <grpcpp/alarm.h>
#include <grpcpp/grpcpp.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace tfplugin::server {

// What the completion queue hands back: the object and which of its operations completed.
class Handler {
 public:
  virtual void OnEvent(int event, bool ok) = 0;

 protected:
  ~Handler() = default;
};

struct Tag {
  Handler* handler;
  int event;
};

// A method of a registered service, kept for as long as the server runs.
class Method {
 public:
  virtual ~Method() = default;
};

// The completion queue and its one polling thread.
class Poller {
 public:
  explicit Poller(std::unique_ptr<grpc::ServerCompletionQueue> cq) : cq_(std::move(cq)) {}
  ~Poller() { Close(); }
  Poller(const Poller&) = delete;
  Poller& operator=(const Poller&) = delete;

  grpc::ServerCompletionQueue* cq() const { return cq_.get(); }

  // Starts the polling thread. Calls requested before are answered once it runs.
  void Start();
  // Runs `fn` on the polling thread, from any thread.
  void Post(std::function<void()> fn);
  // After the server's Shutdown: ends the queue and waits until the thread has drained it.
  void Close();

  // Keeps a method's description, which its calls point to, for the server's life.
  template <class M>
  M* Keep(std::unique_ptr<M> m) {
    M* raw = m.get();
    methods_.push_back(std::move(m));
    return raw;
  }

 private:
  std::unique_ptr<grpc::ServerCompletionQueue> cq_;
  std::thread thread_;
  bool closed_ = false;
  std::vector<std::unique_ptr<Method>> methods_;
};

template <class Svc, class Req, class Resp>
class UnaryCall;

// A unary method: how to ask gRPC for its next call, and what answers one.
template <class Svc, class Req, class Resp>
struct UnaryMethod final : Method {
  using RequestFn = void (Svc::*)(grpc::ServerContext*, Req*, grpc::ServerAsyncResponseWriter<Resp>*,
                                  grpc::CompletionQueue*, grpc::ServerCompletionQueue*, void*);
  // Called on the polling thread; finishes the call there or later from any thread.
  using Answer = std::function<void(UnaryCall<Svc, Req, Resp>*)>;

  UnaryMethod(Svc* s, RequestFn r, Answer a, grpc::ServerCompletionQueue* q)
      : service(s), request(r), answer(std::move(a)), cq(q) {}
  Svc* service;
  RequestFn request;
  Answer answer;
  grpc::ServerCompletionQueue* cq;
};

// One unary call. It asks for the next call of its method as soon as it has its own, and is gone
// once its answer is out and gRPC is done with it.
template <class Svc, class Req, class Resp>
class UnaryCall final : public Handler {
 public:
  using M = UnaryMethod<Svc, Req, Resp>;
  static void Await(const M* m) { new UnaryCall(m); }

  grpc::ServerContext& context() { return ctx_; }
  const Req& request() const { return req_; }
  Resp* response() { return &resp_; }

  // Runs on the polling thread when the client cancels the call or its deadline passes before it
  // is answered. Set it from the answer, before it returns.
  void OnCancel(std::function<void()> fn) { on_cancel_ = std::move(fn); }

  // From any thread, once. The call may be gone when this returns.
  void Finish(const grpc::Status& status) { writer_.Finish(resp_, status, &finished_); }

 private:
  enum Event { kStarted, kFinished, kDone };
  explicit UnaryCall(const M* m) : m_(m), writer_(&ctx_) {
    ctx_.AsyncNotifyWhenDone(&done_);
    std::invoke(m->request, m->service, &ctx_, &req_, &writer_, m->cq, m->cq, &started_);
  }

  void OnEvent(int event, bool ok) override {
    switch (event) {
      case kStarted:
        // Not ok: the server stops, and gRPC will not report this call again.
        if (!ok) return delete this;
        Await(m_);
        m_->answer(this);
        return;
      case kDone:
        if (ctx_.IsCancelled() && on_cancel_) on_cancel_();
        break;
      case kFinished:
        break;
    }
    if (++ended_ == 2) delete this;
  }

  const M* m_;
  grpc::ServerContext ctx_;
  Req req_;
  Resp resp_;
  grpc::ServerAsyncResponseWriter<Resp> writer_;
  std::function<void()> on_cancel_;
  int ended_ = 0;
  Tag started_{this, kStarted}, finished_{this, kFinished}, done_{this, kDone};
};

// Asks for the first call of a unary method; each call then asks for the next one.
template <class Svc, class Req, class Resp, class Service, class Answer>
void ServeUnary(Poller* poller, Service* service,
                void (Svc::*request)(grpc::ServerContext*, Req*, grpc::ServerAsyncResponseWriter<Resp>*,
                                     grpc::CompletionQueue*, grpc::ServerCompletionQueue*, void*),
                Answer answer) {
  auto* m =
      poller->Keep(std::make_unique<UnaryMethod<Svc, Req, Resp>>(service, request, std::move(answer), poller->cq()));
  UnaryCall<Svc, Req, Resp>::Await(m);
}

class HeldOpen;

// Told of every open stream, to end them all at the server's stop; polling thread only.
class StreamSet {
 public:
  // False when the server is stopping: the stream ends at once.
  virtual bool Add(HeldOpen* s) = 0;
  virtual void Remove(HeldOpen* s) = 0;

 protected:
  ~StreamSet() = default;
};

// A streaming call that stays open until it is ended (at the server's stop), the client closes its
// side, or the client goes away. Lives on the polling thread only.
class HeldOpen : public Handler {
 public:
  // Finishes the stream once its write in flight is out.
  void End() {
    end_ = true;
    MaybeFinish();
  }

 protected:
  enum Event { kStarted, kWritten, kRead, kFinished, kDone };
  explicit HeldOpen(StreamSet* set) : set_(set) { ctx_.AsyncNotifyWhenDone(&done_); }
  virtual ~HeldOpen() = default;

  // The call has begun: ask for the next one and start the first read or write.
  virtual void Started() = 0;
  // A message arrived; start the next read.
  virtual void ReadDone() {}
  virtual void FinishStream(const grpc::Status& status, void* tag) = 0;

  void* StartTag() { return &started_; }
  void* WriteTag() {
    writing_ = true;
    return &written_;
  }
  void* ReadTag() {
    reading_ = true;
    return &read_;
  }

  grpc::ServerContext ctx_;

 private:
  void OnEvent(int event, bool ok) final;
  void MaybeFinish();

  StreamSet* set_;
  bool writing_ = false, reading_ = false, finishing_ = false, finish_sent_ = false, done_seen_ = false;
  bool end_ = false;
  Tag started_{this, kStarted}, written_{this, kWritten}, read_{this, kRead}, finished_{this, kFinished},
      done_{this, kDone};
};

// A server-streaming method whose calls write `first(request)` (when it gives one) and then stay open.
template <class Svc, class Req, class Msg>
class WriterStream final : public HeldOpen {
 public:
  using RequestFn = void (Svc::*)(grpc::ServerContext*, Req*, grpc::ServerAsyncWriter<Msg>*, grpc::CompletionQueue*,
                                  grpc::ServerCompletionQueue*, void*);
  struct M final : Method {
    M(Svc* s, RequestFn r, std::function<std::optional<Msg>(const Req&)> f, StreamSet* ss,
      grpc::ServerCompletionQueue* q)
        : service(s), request(r), first(std::move(f)), set(ss), cq(q) {}
    Svc* service;
    RequestFn request;
    std::function<std::optional<Msg>(const Req&)> first;
    StreamSet* set;
    grpc::ServerCompletionQueue* cq;
  };
  static void Await(const M* m) { new WriterStream(m); }

 private:
  explicit WriterStream(const M* m) : HeldOpen(m->set), m_(m), writer_(&ctx_) {
    std::invoke(m->request, m->service, &ctx_, &req_, &writer_, m->cq, m->cq, StartTag());
  }
  void Started() override {
    Await(m_);
    if (m_->first) msg_ = m_->first(req_);
    if (msg_) writer_.Write(*msg_, WriteTag());
  }
  void FinishStream(const grpc::Status& status, void* tag) override { writer_.Finish(status, tag); }

  const M* m_;
  Req req_;
  std::optional<Msg> msg_;
  grpc::ServerAsyncWriter<Msg> writer_;
};

template <class Svc, class Req, class Msg, class Service>
void ServeWriterStream(Poller* poller, StreamSet* set, Service* service,
                       void (Svc::*request)(grpc::ServerContext*, Req*, grpc::ServerAsyncWriter<Msg>*,
                                            grpc::CompletionQueue*, grpc::ServerCompletionQueue*, void*),
                       std::function<std::optional<Msg>(const Req&)> first) {
  using S = WriterStream<Svc, Req, Msg>;
  S::Await(poller->Keep(std::make_unique<typename S::M>(service, request, std::move(first), set, poller->cq())));
}

// A bidirectional method whose calls hand every message read to `read` and write nothing.
template <class Svc, class Out, class In>
class ReaderStream final : public HeldOpen {
 public:
  using RequestFn = void (Svc::*)(grpc::ServerContext*, grpc::ServerAsyncReaderWriter<Out, In>*, grpc::CompletionQueue*,
                                  grpc::ServerCompletionQueue*, void*);
  struct M final : Method {
    M(Svc* s, RequestFn r, std::function<void(const In&)> f, StreamSet* ss, grpc::ServerCompletionQueue* q)
        : service(s), request(r), read(std::move(f)), set(ss), cq(q) {}
    Svc* service;
    RequestFn request;
    std::function<void(const In&)> read;
    StreamSet* set;
    grpc::ServerCompletionQueue* cq;
  };
  static void Await(const M* m) { new ReaderStream(m); }

 private:
  explicit ReaderStream(const M* m) : HeldOpen(m->set), m_(m), stream_(&ctx_) {
    std::invoke(m->request, m->service, &ctx_, &stream_, m->cq, m->cq, StartTag());
  }
  void Started() override {
    Await(m_);
    stream_.Read(&in_, ReadTag());
  }
  void ReadDone() override {
    m_->read(in_);
    stream_.Read(&in_, ReadTag());
  }
  void FinishStream(const grpc::Status& status, void* tag) override { stream_.Finish(status, tag); }

  const M* m_;
  In in_;
  grpc::ServerAsyncReaderWriter<Out, In> stream_;
};

template <class Svc, class Out, class In, class Service>
void ServeReaderStream(Poller* poller, StreamSet* set, Service* service,
                       void (Svc::*request)(grpc::ServerContext*, grpc::ServerAsyncReaderWriter<Out, In>*,
                                            grpc::CompletionQueue*, grpc::ServerCompletionQueue*, void*),
                       std::function<void(const In&)> read) {
  using S = ReaderStream<Svc, Out, In>;
  S::Await(poller->Keep(std::make_unique<typename S::M>(service, request, std::move(read), set, poller->cq())));
}

}  // namespace tfplugin::server
