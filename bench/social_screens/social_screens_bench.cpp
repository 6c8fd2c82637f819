// The club screens' heaviest work: the chat list with 10,000 messages
// scrolled end to end (rows measured, pooled and rebound as they pass),
// and a full club's 30 member rows made from their template and filled.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "social/club/club_info_panel.h"
#include "social/club_chat/club_chat_list.h"
#include "social/social_types.h"

namespace {

// A canvas with a masked scroll view, an inactive row template and the chat list that fills the
// view from it. The runtime is a member, so it exists before the constructor's body runs, and it
// owns the objects that the two raw pointers refer to.
struct ChatWorld {
  ChatWorld() {
    RegisterFrameworkTypes();
    RegisterSocialTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& w = runtime.GetWorld();
    platform::GameObject& canvas = w.CreateObject("Canvas");
    w.AddComponent<platform::RectTransform>(canvas);
    w.AddComponent<platform::Canvas>(canvas);
    platform::GameObject& viewObject = w.CreateObject("ScrollView", &canvas);
    auto& rect = w.AddComponent<platform::RectTransform>(viewObject);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    // The height of 1290 is also the scroll step in BM_ChatScrolledEndToEnd; change one and that
    // benchmark no longer moves by one viewport a frame.
    rect.SetSizeDelta({800, 1290});
    platform::GameObject& viewportObject = w.CreateObject("Viewport", &viewObject);
    auto& viewport = w.AddComponent<platform::RectTransform>(viewportObject);
    viewport.SetAnchorMin({0, 0});
    viewport.SetAnchorMax({1, 1});
    viewport.SetPivot({0, 1});
    w.AddComponent<platform::RectMask>(viewportObject);
    view = &w.AddComponent<OpalVerticalScrollView>(viewObject);
    view->SetViewportRect(&viewport);
    // The template stays inactive and outside the canvas; it serves only as the prefab handed to
    // the list below.
    platform::GameObject& row = w.CreateInactiveObject("Row");
    auto& rowRect = w.AddComponent<platform::RectTransform>(row);
    rowRect.SetAnchorMin({0, 1});
    rowRect.SetAnchorMax({1, 1});
    rowRect.SetPivot({0, 1});
    rowRect.SetSizeDelta({0, 120});
    platform::GameObject& msg = w.CreateObject("Msg", &row);
    w.AddComponent<platform::RectTransform>(msg);
    auto& text = w.AddComponent<platform::Text>(msg);
    auto& piece = w.AddComponent<TownClubChatPiece_UICtrl>(row);
    // Wired by hand, as there is no prefab file here to fill the reference.
    piece.m_msgText = &text;
    // Made inactive so that the scroll view and the row prefab are both set before the list is
    // switched on.
    platform::GameObject& listObject = w.CreateInactiveObject("Chat");
    list = &w.AddComponent<TownClubChatScrollControl>(listObject);
    list->SetScrollView(view);
    list->m_piecePrefabs = {platform::Ref<TownClubChatPiece_UICtrl>(&piece)};
    w.SetActive(listObject, true);
    runtime.Step();
  }
  platform::Runtime runtime;
  OpalVerticalScrollView* view = nullptr;
  TownClubChatScrollControl* list = nullptr;
};

// IDs start at 1. In each run of ten messages, five are the player's own, four are from others and
// the last is a notice: index 8 is SelfMsg, 7 is OtherMsg and 9 is Notice.
std::vector<CClubChatInfo> Messages(int n) {
  std::vector<CClubChatInfo> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    CClubChatInfo& c = out[static_cast<std::size_t>(i)];
    c.ID = i + 1;
    c.MsgType = i % 10 == 9 ? ClubChatMsgType::Notice : (i % 2 ? ClubChatMsgType::OtherMsg : ClubChatMsgType::SelfMsg);
    c.m_nickName = "Member" + std::to_string(i % 30);
    c.Msg = c.MsgType == ClubChatMsgType::Notice ? "{0} joined the club." : "Good luck with stage " + std::to_string(i);
  }
  return out;
}

void BM_ChatScrolledEndToEnd(benchmark::State& state) {
  ChatWorld chat;
  // Filling the list and its first layout happen before the loop, so only scrolling is timed.
  chat.list->Reset(Messages(10000));
  chat.list->MoveToHead();
  chat.runtime.Step(2);
  const double length = chat.view->ContentLength();
  // Ten thousand messages in less than 10,000 units would leave under one unit a row, so a shorter
  // length means that no layout took place and the loop would measure next to nothing.
  if (length < 10000.0) {
    state.SkipWithError("the list was not laid out");
    return;
  }
  for (auto _ : state) {
    // One step per viewport height. If every row kept the template's height of 120, with no gaps,
    // the list would be 1,200,000 long and a pass would take 931 frames. Each later pass begins
    // with a jump from the end back to the head.
    for (double at = 0.0; at < length; at += 1290.0) {
      chat.view->MoveTo(at);
      chat.runtime.Step();
    }
  }
  state.SetLabel("10,000 messages, one viewport a frame");
}
BENCHMARK(BM_ChatScrolledEndToEnd)->Unit(benchmark::kMillisecond);

void BM_ClubMembersLaidOut(benchmark::State& state) {
  // Borrowed for its runtime and registered types; its chat list is left without messages.
  ChatWorld host;
  platform::World& w = host.runtime.GetWorld();
  platform::GameObject& parent = w.CreateObject("Members");
  w.AddComponent<platform::RectTransform>(parent);
  // The template is inactive, so each copy is activated explicitly after it is spawned.
  platform::GameObject& origin = w.CreateInactiveObject("MemberRow");
  w.AddComponent<platform::RectTransform>(origin);
  auto& row = w.AddComponent<TownClubInfoPiece_UICtrl>(origin);
  platform::GameObject& name = w.CreateObject("Name", &origin);
  w.AddComponent<platform::RectTransform>(name);
  row.NameText = &w.AddComponent<platform::Text>(name);
  std::vector<CClubMember> members(30);
  for (int i = 0; i < 30; ++i) {
    members[static_cast<std::size_t>(i)].AuthID = "m" + std::to_string(i);
    members[static_cast<std::size_t>(i)].NickName = "Member" + std::to_string(i);
    members[static_cast<std::size_t>(i)].Score = static_cast<std::uint32_t>(1000 + i);
  }
  // Declared outside the loop because the rows receive its address; it outlives every row made
  // below.
  CProfileDecorationAssets assets;
  for (auto _ : state) {
    std::vector<platform::GameObject*> made;
    for (const CClubMember& m : members) {
      platform::GameObject* copy = OpalAuto::Spawn(&origin, parent);
      copy->SetActive(true);
      // The comparison is true for the first member alone, so one row in 30 is filled with that
      // flag set.
      copy->GetComponent<TownClubInfoPiece_UICtrl>()->SetData(m, m.AuthID == "m0", false, &assets);
      made.push_back(copy);
    }
    // Destruction and the frame after it are part of the timing. They also keep rows from piling
    // up under the parent from pass to pass.
    for (platform::GameObject* o : made) w.Destroy(*o);
    host.runtime.Step();
  }
  state.SetLabel("30 rows made, filled and destroyed");
}
BENCHMARK(BM_ClubMembersLaidOut)->Unit(benchmark::kMicrosecond);

}  // namespace
