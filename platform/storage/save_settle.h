#pragma once
// The runtime's settle point for the save writer (headless and offscreen
// runs, tests): while settling, `SaveQueue::IsDurable` answers what the last
// `Drain` settled, never the writer's state of the moment, so an answer
// waits for the frame's settle point whatever the disk's speed.
namespace platform {

void SetSaveSettling(bool settling);

}  // namespace platform
