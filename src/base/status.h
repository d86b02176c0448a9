// The outcome of an operation of a lower layer: success, or failure with the
// French text the application prints. Lower layers never print; they hand
// this back and the application decides where the text goes.
#pragma once

#include <optional>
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

// A value, or the failure that kept it from being made: what a function
// returns instead of filling an out-parameter and handing back a bool, so
// that neither the value of a failure nor its reason can be read unset.
template <typename T>
class [[nodiscard]] Bilan {
 public:
  Bilan(T valeur) : valeur_(std::move(valeur)) {}
  // `echec` is a failure (Statut::echec).
  Bilan(Statut echec) : statut_(std::move(echec)) {}

  bool reussi() const { return valeur_.has_value(); }
  explicit operator bool() const { return reussi(); }
  // Only on success.
  const T& valeur() const { return *valeur_; }
  T& valeur() { return *valeur_; }
  // Only on failure.
  const std::string& message() const { return statut_.message(); }

 private:
  std::optional<T> valeur_;
  Statut statut_;
};

}  // namespace brumex
