// The outcome of an operation of a lower layer: success, or failure with the
// French text the application prints. Lower layers never print; they hand
// this back and the application decides where the text goes.
#pragma once

#include <string>
#include <utility>

namespace brumex {

class [[nodiscard]] Statut {
 public:
  // Success: no message.
  Statut() = default;
  static Statut succes() { return Statut(); }
  // Failure: `message` is printed as it is (whole lines, ending with "\n"
  // when it ends a line), on standard error unless the caller knows better.
  static Statut echec(std::string message) { return Statut(std::move(message)); }

  bool reussi() const { return reussi_; }
  explicit operator bool() const { return reussi_; }
  const std::string& message() const { return message_; }

 private:
  explicit Statut(std::string message) : reussi_(false), message_(std::move(message)) {}
  bool reussi_ = true;
  std::string message_;
};

}  // namespace brumex
