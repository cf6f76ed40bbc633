#pragma once
// Errors as values: an operation returns Result<T>, either a value or an Error.
// An Error may wrap a cause (the "%w" of a formatted error), so callers can still test for it.
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace common {

class Error {
 public:
  Error() = default;
  explicit Error(std::string message) : message_(std::move(message)) {}
  // `message` is the full text (it normally ends with the cause's text); `cause` stays attached.
  Error(std::string message, Error cause)
      : message_(std::move(message)), cause_(std::make_shared<Error>(std::move(cause))) {}

  const std::string& message() const { return message_; }
  const Error* cause() const { return cause_.get(); }

  // True when this error or any cause in its chain has the given kind tag.
  bool Is(const std::string& kind) const {
    for (const Error* e = this; e; e = e->cause()) {
      if (e->kind_ == kind) return true;
    }
    return false;
  }
  Error& WithKind(std::string kind) {
    kind_ = std::move(kind);
    return *this;
  }
  const std::string& kind() const { return kind_; }

 private:
  std::string message_;
  std::string kind_;
  std::shared_ptr<Error> cause_;
};

// "prefix: cause", keeping the cause attached.
inline Error Wrap(const std::string& prefix, Error cause) {
  std::string text = prefix + ": " + cause.message();
  return Error(std::move(text), std::move(cause));
}

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : v_(std::move(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  T& operator*() & { return std::get<0>(v_); }
  const T& operator*() const& { return std::get<0>(v_); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

// Result of an operation without a value.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : err_(std::make_shared<Error>(std::move(error))) {}  // NOLINT
  static Status Ok() { return Status(); }
  bool ok() const { return !err_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *err_; }

 private:
  std::shared_ptr<Error> err_;
};

}  // namespace common
