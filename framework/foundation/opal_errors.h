#pragma once
// The few kinds of error a misused framework call raises, each with a short
// fixed text. Engine hooks that raise are logged by the runtime and the
// frame goes on.
#include <stdexcept>
#include <string>

struct OpalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct OpalArgumentNullError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};
struct OpalArgumentError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};
struct OpalOutOfRangeError : std::out_of_range {
  using std::out_of_range::out_of_range;
};
struct OpalInvalidOperationError : std::logic_error {
  using std::logic_error::logic_error;
};
struct OpalInvalidCastError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
