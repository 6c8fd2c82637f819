/*
 * Records each hook the scene system calls on a loader as text with its frame number, so a test
 * can check both the order and the frame of the questions. The hooks for begin, progress end and
 * end answer at once by returning true, unless the matching flag is set; then they return false
 * and the test gives the answer later through the notify methods made public here. A helper builds
 * scene jobs from short strings, and it needs the scene system instance to exist already.
 */
#pragma once
// A loader that records every question of the scene system with the frame
// it came in ("f3 ProgressEnd(0)"), and answers at once or, when told,
// later through its public late answers.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/scene/opal_scene_loader.h"
#include "platform/core/clock.h"

class Probe : public COpalSceneLoader {
 public:
  explicit Probe(std::int32_t id = 7) : m_id(id) {}

  std::int32_t ID() const override { return m_id; }

  bool beginLate = false;
  bool progressEndLate = false;
  bool endLate = false;
  // Answers from inside the begin hook, before it returns. Set together with beginLate, the inner
  // call is the only answer given.
  bool answerBeginInside = false;
  std::vector<std::string> calls;

  // Hands the builder over to the protected startLoad(), so a test can start a load directly.
  void Start(IOpalSceneJobBuilderPtr builder) { startLoad(std::move(builder)); }
  IOpalSceneJobBuilderPtr Builder() { return newJobBuilder(); }
  using COpalSceneLoader::notifyBegin;
  using COpalSceneLoader::notifyDone;
  using COpalSceneLoader::notifyProgressEnd;

  // Matches any part of an entry, so the frame prefix can be left out. Short texts match more than
  // one hook: "End" is also found in "ProgressEnd(0)".
  bool Has(const std::string& call) const {
    for (const std::string& c : calls) {
      if (c.find(call) != std::string::npos) return true;
    }
    return false;
  }

 protected:
  void Note(const std::string& call) {
    calls.push_back("f" + std::to_string(platform::Time::FrameCount()) + " " + call);
  }
  bool onBegin() override {
    Note("RequestBegin");
    if (answerBeginInside) notifyBegin();
    return !beginLate;
  }
  void onProgressStart(int jobIndex) override { Note("ProgressStart(" + std::to_string(jobIndex) + ")"); }
  void onProgress(float progress) override {
    char text[32];
    // %g drops trailing zeros, so 0.5 is recorded as "Progress(0.5)" and 1.0 as "Progress(1)".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(progress));
    Note(std::string("Progress(") + text + ")");
  }
  bool onProgressEnd(int jobIndex) override {
    Note("ProgressEnd(" + std::to_string(jobIndex) + ")");
    return !progressEndLate;
  }
  bool onEnd() override {
    Note("End");
    return !endLate;
  }
  // Has no late form: a cancel is accepted at once, whatever the flags say.
  bool onCancel() override {
    Note("Cancel");
    return true;
  }
  void onDone(bool succeed) override { Note(succeed ? "Done(true)" : "Done(false)"); }

 private:
  std::int32_t m_id;
};

// A job of the given operations ("S:Scenes/A" single, "A:Scenes/B" additive).
inline IOpalSceneJobBuilderPtr JobOf(std::initializer_list<const char*> ops) {
  IOpalSceneJobBuilderPtr job = COpalSceneSYSCore::Inst().NewJobBuilder();
  for (const char* op : ops) {
    const std::string text(op);
    // The two-character prefix is cut off and the rest is the scene path. Operations are added in
    // list order, and a string with neither prefix adds nothing and gives no error.
    if (text.rfind("S:", 0) == 0) job->Single(text.substr(2));
    if (text.rfind("A:", 0) == 0) job->Additive(text.substr(2));
  }
  return job;
}
