#pragma once
// The errors the framework raises when it is misused (never for control
// flow): a refused call logs one line first, then raises one of these with
// its short fixed text. The out-of-range kind is the standard one, the same
// that a checked container access raises.
#include <stdexcept>

// A general error.
class OpalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument that is not acceptable.
class OpalArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A missing argument (an empty callback, an absent table).
class OpalArgumentNullError : public OpalArgumentError {
 public:
  using OpalArgumentError::OpalArgumentError;
};

// An index, value or size outside what the object holds.
class OpalOutOfRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A call that the object's state does not allow.
class OpalInvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// An entry of another kind than the call needs.
class OpalInvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A call the object's program does not allow at this point (a list edited
// while it animates, a control used before it was ever active).
class OpalInvalidProgramError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
