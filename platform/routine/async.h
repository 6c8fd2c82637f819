#pragma once
// Something a routine can wait on. `MoveNext` advances the awaited work one
// step and answers true while it still runs; a waiting routine moves on
// once it has answered false.
#include <memory>

namespace platform {

class IEnumerator {
 public:
  virtual ~IEnumerator() = default;
  virtual bool MoveNext() = 0;
  virtual void Reset() {}
};

class IAsync : public IEnumerator {
 public:
  virtual bool IsDone() const = 0;
};

using AsyncPtr = std::shared_ptr<IAsync>;

}  // namespace platform
