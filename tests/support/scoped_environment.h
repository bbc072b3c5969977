// Sets or removes one environment variable for a test and puts it back
// afterwards. The port is chosen afresh on both sides, from PAL_COM1 as it
// then stands.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/port/private/port_choice.h"

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnvironment() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Set(const char* value) {
    if (value != nullptr)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
    ChoosePortFromVariable();
  }
  std::string name_;
  std::optional<std::string> old_;
};
