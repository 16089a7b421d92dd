#pragma once

#include <QByteArray>
#include <optional>
#include <string>

namespace report_test {

// Sets an environment variable, or removes it for std::nullopt, until it goes out of scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<QByteArray>& value)
      : name_(name), previous_(Read(name)) {
    Set(value);
  }
  ~ScopedVariable() { Set(previous_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  static std::optional<QByteArray> Read(const char* name) {
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
  }
  void Set(const std::optional<QByteArray>& value) const {
    if (value) {
      qputenv(name_.c_str(), *value);
    } else {
      qunsetenv(name_.c_str());
    }
  }

  std::string name_;
  std::optional<QByteArray> previous_;
};

}  // namespace report_test
