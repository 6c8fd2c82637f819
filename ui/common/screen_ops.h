#pragma once
// What the common screens share: reading a handle's live target, and around
// a server or SDK call: the busy indicator, the counted input lock, the system error box,
// and waiting for an operation that may end without answering.
#include <functional>
#include <memory>

#include "net/protocol/pomelo_req_error.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"

namespace pomelo_screen {

// The component behind a handle while its object lives, else none.
template <class T>
T* Live(const platform::Ref<T>& ref) {
  T* p = ref.Get();
  return p != nullptr && !p->IsDestroyed() ? p : nullptr;
}

void ShowBusy();
void HideBusy();
void LockInput();
void UnlockInput();

// "#ID_MSG_SYSTEM_ERR" with the error's member name, one button that only
// closes it.
void SystemErrorBox(PomeloREQError error);

// Starts `operation` on the application agent and ends when its callback
// has set `*answered`, or when the operation ended without answering (a
// failure the protocol layer has already shown): the caller then stops
// instead of waiting behind the busy indicator for ever.
platform::Routine AwaitOperation(platform::Routine operation, std::shared_ptr<bool> answered);

// A screen's timeline played and waited for: the wait ends when it stops or
// when its object goes. `PlayAndWait` plays on from where the timeline
// stands (a posed opening); `ReplayAndWait` starts it over from its start.
platform::Routine PlayAndWait(platform::Ref<platform::PlayableDirector> director);
platform::Routine ReplayAndWait(platform::Ref<platform::PlayableDirector> director);

}  // namespace pomelo_screen

#include <optional>
#include <string>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/table_reader.h"
#include "platform/content/assets.h"
#include "platform/ui/graphic.h"
#include "framework/foundation/localization/loc_args.h"
#include "platform/text/format.h"

namespace pomelo_screen {

// Runs `spawn` behind the input lock, which goes when the spawn it started
// ends (at once without one), then `after`. One coroutine serves every
// screen type: a coroutine template made in several files has a frame type
// in each whose compiler-made members differ, and the link-time check of
// one definition per name reports them.
platform::Routine RunBehindLock(std::function<IOpalAsyncPtr()> spawn, std::function<void()> after);

// Spawns a template by address behind the input lock, which goes when the
// spawn ends, made or not; `ready` gets the component of the copy, if it
// came, and `missing` runs if it did not (a caller waiting for the screen's
// close would otherwise wait for ever).
template <class T>
platform::Routine SpawnBehindLock(const char* address, VoidDelegate<T*> ready, VoidDelegate<> missing = {}) {
  auto made = std::make_shared<platform::Ref<T>>();
  return RunBehindLock(
      [address, made] {
        return OpalAutoAsync::SpawnAsyncT<T>(address, VoidDelegate<T*>([made](T* copy) { *made = copy; }));
      },
      [made, ready = std::move(ready), missing = std::move(missing)] {
        if (T* copy = Live(*made)) {
          if (ready) ready(copy);
        } else if (missing) {
          missing();
        }
      });
}

// Makes a copy of a screen's template under `parent` (at the root without
// one) and hands it to `open`. When no copy comes, `failLine` goes to the
// error log and `onClosed` runs in place of the screen's own close: whoever
// opened the screen waits for that close, which would otherwise never come.
template <class T>
void SpawnScreen(const char* address, platform::GameObject* parent, const char* failLine,
                 std::function<void()> onClosed, VoidDelegate<T*> open) {
  const auto done = VoidDelegate<T*>([failLine, onClosed = std::move(onClosed), open = std::move(open)](T* copy) {
    if (copy == nullptr) {
      OpalLog::Error(failLine);
      if (onClosed) onClosed();
      return;
    }
    open(copy);
  });
  if (parent != nullptr) {
    OpalAutoAsync::SpawnAsyncT<T>(address, *parent, false, done);
  } else {
    OpalAutoAsync::SpawnAsyncT<T>(address, done);
  }
}

// Loads the text asset at `address` and hands its text to `read`; nothing
// is read when it did not arrive. One coroutine for every table type, as
// above.
platform::Routine LoadTextThen(const char* address, std::function<void(const std::string&)> read);

// Loads and parses a content table; `*out` stays none (with one error line
// for a table that does not parse) when it did not arrive.
template <class T>
platform::Routine LoadTable(const char* address, std::shared_ptr<std::optional<T>> out) {
  return LoadTextThen(address, [address, out = std::move(out)](const std::string& text) {
    std::string error;
    *out = ParseTable<T>(text, &error);
    if (!*out) OpalLog::Error(platform::Format("[Pomelo] table \"{0}\" {1}", address, error));
  });
}

// Whether the item table names the item passive (its icon text is its
// duration).
bool IsPassiveItem(std::uint32_t itemUID);

// Sets a label to "#key" (looked up, and again after every language change
// when the label carries a localized-text component) or to literal text,
// formatted with `args` when given.
void SetLabel(platform::Text* label, const std::string& text, LocArgs args = {});

// Moves a copy spawned from a row template `index` rows below the
// template's place (its height and a small gap each), so the rows of a
// list stand one under another.
void StackBelow(platform::Component& row, std::size_t index);

// An event window's stamp as the player's clock shows it.
inline std::string LocalStampText(platform::UtcStamp utc) {
  return CPomeloHelper::ToUTCStr(utc + CPomeloHelper::LocalOffsetAt(utc));
}

}  // namespace pomelo_screen
