#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace mosaicor {

// What a failure is about, beside the message that says it: the command line turns kinds
// into exit codes (cli/exit_codes.h), and nobody parses messages.
// Every failure names its kind: there is no default.
enum class Error_Kind {
  Cannot_Read,   // a file or folder that is missing or cannot be read
  Malformed,     // read, but not what it must be (XML that is not well-formed, a damaged file or message)
  Refused,       // read, but a rule refuses it (validation, a bank type outside 0 to 2, a wrong argument)
  Cannot_Write,  // a file or folder that cannot be written
  Network,       // a socket cannot be opened, bound or used, or a datagram cannot be sent
  System,        // the system or a library refused a step that is no file (start a program, a pipe)
};

// The kinds about a file: what cannot be read, is damaged or cannot be written. The command
// line and the validation tell these apart from every other failure.
inline bool is_file_failure(Error_Kind kind) {
  return kind == Error_Kind::Cannot_Read || kind == Error_Kind::Malformed || kind == Error_Kind::Cannot_Write;
}

// Success, or the message and kind of a failure.
class Status {
 public:
  Status() = default;
  static Status failure(std::string message, Error_Kind kind) {
    return Status(Failure{std::move(message), kind});
  }
  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return failure_->message; }
  Error_Kind error_kind() const { return failure_->kind; }

 private:
  struct Failure {
    std::string message;
    Error_Kind kind;
  };
  explicit Status(Failure f) : failure_(std::move(f)) {}
  std::optional<Failure> failure_;
};

// A value or the message and kind that say why there is none.
template <typename T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  static Result failure(std::string message, Error_Kind kind) {
    return Result(Failure{std::move(message), kind});
  }
  // The failure of another step, message and kind unchanged.
  static Result failure(const Status& s) { return failure(s.error(), s.error_kind()); }
  template <typename U>
  static Result failure(const Result<U>& r) {
    return failure(r.error(), r.error_kind());
  }

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const std::string& error() const { return std::get<1>(v_).message; }
  Error_Kind error_kind() const { return std::get<1>(v_).kind; }
  // The failure as a Status (call only on a failure).
  Status status() const { return Status::failure(error(), error_kind()); }

 private:
  struct Failure {
    std::string message;
    Error_Kind kind;
  };
  explicit Result(Failure f) : v_(std::move(f)) {}
  std::variant<T, Failure> v_;
};

}  // namespace mosaicor
