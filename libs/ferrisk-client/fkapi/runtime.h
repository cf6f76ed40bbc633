#pragma once
// What every endpoint of the table shares: the transport interfaces, the option type, the response,
// and the request builder that each endpoint's Do drives.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "libs/common/context.h"
#include "libs/common/result.h"
#include "libs/quenmar-transport/http.h"

namespace ferriskclient::fkapi {

// The transport's own interfaces, so that the transport client and the client root serve as they are.
using Transport = quenmartransport::Interface;
using Instrumented = quenmartransport::Instrumented;
using Instrumentation = quenmartransport::Instrumentation;

// A transport whose endpoint calls must each carry their caller's context (WithContext). A call
// without one would run under the background context, which nothing cancels: it fails instead,
// before anything is sent, so that the first test making it finds it.
class ContextRequired {
 public:
  virtual ~ContextRequired() = default;
  virtual bool RequiresContext() const = 0;
};

// A request body; absent means none.
using Bytes = std::optional<std::string>;
// Durations are counts of nanoseconds; zero means "not set".
using Duration = std::chrono::nanoseconds;

// A query value that may be of more than one kind ("track_total_hits": true or 10000).
class AnyValue {
 public:
  AnyValue(bool v) : v_(v) {}  // NOLINT: implicit by design
  template <std::integral I>
  requires(!std::same_as<I, bool>) AnyValue(I v) : v_(static_cast<int64_t>(v)) {}  // NOLINT
  AnyValue(double v) : v_(v) {}                                                    // NOLINT
  AnyValue(std::string v) : v_(std::move(v)) {}                                    // NOLINT
  AnyValue(const char* v) : v_(std::string(v)) {}                                  // NOLINT

  // The value's default text: "true"/"false", decimal integers, texts as they are, floating-point
  // numbers in their shortest exact form (exponent form below 1e-4 and from 1e6 on, as 1e+06).
  std::string Text() const;
  bool operator==(const AnyValue&) const = default;

 private:
  std::variant<bool, int64_t, double, std::string> v_;
};

// The endpoint's answer. Any HTTP status, 4xx and 5xx included, is a Response.
struct Response {
  int StatusCode = 0;
  quenmartransport::Header Header;
  // The whole body as the transport received it.
  std::string Body;

  // "[404 Not Found] {...}" for logs and messages.
  std::string String() const;
  // "404 Not Found".
  std::string Status() const;
  bool IsError() const { return StatusCode > 299; }
  // Values of the "Warning" header, in order.
  std::vector<std::string> Warnings() const;
  bool HasWarnings() const { return !Warnings().empty(); }
};

// Query text of a duration: whole milliseconds with "ms" from 1ms up, else nanoseconds with "nanos".
std::string FormatDuration(Duration d);

struct BodyArg {
  std::string bytes;
};

// The value an option carries; one type for all endpoints so that options stay plain data. Its
// members are defined out of line so that the endpoint units do not each instantiate them.
class OptionValue {
 public:
  using Headers = std::map<std::string, std::string>;
  using Storage = std::variant<std::monostate, std::string, std::vector<std::string>, bool, int64_t, Duration, AnyValue,
                               BodyArg, common::Context, Headers>;

  OptionValue();
  explicit OptionValue(std::string v);
  explicit OptionValue(std::vector<std::string> v);
  explicit OptionValue(bool v);
  explicit OptionValue(int64_t v);
  explicit OptionValue(Duration v);
  explicit OptionValue(AnyValue v);
  explicit OptionValue(BodyArg v);
  explicit OptionValue(common::Context v);
  explicit OptionValue(Headers v);
  OptionValue(const OptionValue& other);
  OptionValue(OptionValue&& other) noexcept;
  OptionValue& operator=(const OptionValue& other);
  OptionValue& operator=(OptionValue&& other) noexcept;
  ~OptionValue();

  const Storage& storage() const { return v_; }

 private:
  Storage v_;
};

// An option of the endpoint whose request record is R: a plain function and the value it writes.
template <class R>
struct Option {
  void (*apply)(R&, const OptionValue&) = nullptr;
  OptionValue value;
};

namespace detail {

const std::string& AsString(const OptionValue& v);
const std::vector<std::string>& AsList(const OptionValue& v);
bool AsBool(const OptionValue& v);
int64_t AsInt(const OptionValue& v);
Duration AsDuration(const OptionValue& v);
const AnyValue& AsAny(const OptionValue& v);
std::string AsBody(const OptionValue& v);
const common::Context& AsContext(const OptionValue& v);
void AddHeaders(quenmartransport::Header& h, const OptionValue& v);
void SetOpaqueID(quenmartransport::Header& h, const OptionValue& v);

// The instrumentation the transport lends to requests, if it offers any.
std::shared_ptr<Instrumentation> InstrumentationOf(Transport& t);

enum class Escape {
  kUnreserved,  // keep only letters, digits and "-._~"
  kPathChars,   // keep also the sub-delimiters, ":" and "@"
};
std::string EscapePathValue(std::string_view v, Escape mode);
// Form encoding of one query key or value: "+" for a blank.
std::string FormEscape(std::string_view v);

// Builds and performs one endpoint request; its destructor runs the closing hook, so every way out
// of Do ends with Close.
class Call {
 public:
  Call(const std::optional<common::Context>& ctx, std::shared_ptr<Instrumentation> instrument, std::string_view name,
       Escape escape);
  ~Call();
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  // A failed required-part test: nothing is sent.
  common::Error Fail(std::string message) const { return common::Error(std::move(message)); }

  void Begin(bool with_scheme);
  void Literal(std::string_view text) { url_ += text; }
  // A path part; `record` names it for the instrumentation ("" records nothing).
  void Part(std::string_view record, const std::string& v);
  void Part(std::string_view record, const std::vector<std::string>& v);
  void Part(std::string_view record, const std::optional<int64_t>& v);

  void Query(std::string_view key, const std::string& v);
  void Query(std::string_view key, const std::vector<std::string>& v);
  void Query(std::string_view key, const std::optional<bool>& v);
  void Query(std::string_view key, const std::optional<int64_t>& v);
  void Query(std::string_view key, Duration v);
  void Query(std::string_view key, const std::optional<AnyValue>& v);
  void Common(bool pretty, bool human, bool error_trace, const std::vector<std::string>& filter_path);

  // `body` is null for endpoints without a body field.
  common::Result<Response> Send(std::string_view method, Transport& transport, const quenmartransport::Header& header,
                                const Bytes* body);

 private:
  void Set(std::string_view key, std::string value);

  std::shared_ptr<Instrumentation> instrument_;
  std::string_view name_;
  Escape escape_;
  std::optional<common::Context> ctx_;  // the working context
  bool ctx_given_;                      // by the caller, not made up by the instrumentation
  common::Context start_ctx_ = common::Context::Background();
  std::string url_;
  std::vector<std::pair<std::string, std::string>> query_;
};

}  // namespace detail
}  // namespace ferriskclient::fkapi
