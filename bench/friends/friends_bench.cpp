// The friends screen's main list with 100 friends: the server's rows made
// into display records and pages of ten, and the friends page of ten rows
// filled with page 1 and paged forward to page 10.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "social/friends/friends_pages.h"
#include "social/friends/friends_screen.h"
#include "social/social_types.h"

namespace {

// Makes n server rows from the index alone, so each run gets the same data. Ids and the numbers in
// the names start at 1.
std::vector<FriendsListData> Rows(int n) {
  std::vector<FriendsListData> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    FriendsListData& r = rows[static_cast<std::size_t>(i)];
    r.id_user = i + 1;
    // For 100 rows, i = 0, 17, 34, 51, 68 and 85 get status 0 and the other 94 get 1, so the
    // conversion meets both values.
    r.status = i % 17 == 0 ? 0 : 1;
    // One string carries the name and four numbers joined by underscores; the first row gives
    // "Friend1_101_0_0_0".
    r.user_data_s = "Friend" + std::to_string(i + 1) + "_101_0_0_0";
    r.cur_match_stage = 10 + i;
    r.friend_send_heart = i % 3;
    r.me_dt_send_heart = "5/1/2024 9:00:00 AM";
  }
  return rows;
}

void BM_MainListConvertedAndPaged(benchmark::State& state) {
  // Built before the loop, so the timing covers the conversion and the split into pages but not
  // the making of the rows.
  const std::vector<FriendsListData> rows = Rows(100);
  for (auto _ : state) {
    std::vector<FriendMember> list = ConvertMainFriends(rows);
    auto pages = SeparateMainContent(list);
    benchmark::DoNotOptimize(pages.data());
  }
}
BENCHMARK(BM_MainListConvertedAndPaged);

// A friends page built by hand, with each reference the benchmark gives it set in code. The world
// inside the runtime holds the objects, so the page pointer is good for as long as this struct
// lives.
struct PageWorld {
  PageWorld() {
    RegisterFrameworkTypes();
    RegisterSocialTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& w = runtime.GetWorld();
    platform::GameObject& root = w.CreateObject("Page");
    w.AddComponent<platform::RectTransform>(root);
    page = &w.AddComponent<TownFriendsListMainPageController>(root);
    const auto text = [&](const char* name, platform::GameObject& parent) {
      platform::GameObject& o = w.CreateObject(name, &parent);
      w.AddComponent<platform::RectTransform>(o);
      return platform::Ref<platform::Text>(&w.AddComponent<platform::Text>(o));
    };
    const auto button = [&](const char* name, platform::GameObject& parent) {
      platform::GameObject& o = w.CreateObject(name, &parent);
      w.AddComponent<platform::RectTransform>(o);
      return platform::Ref<platform::Button>(&w.AddComponent<platform::Button>(o));
    };
    // Ten rows, one for each friend on a page of ten, added to the page in the order they are
    // made.
    for (int i = 0; i < 10; ++i) {
      platform::GameObject& rowObject = w.CreateObject("Row", &root);
      w.AddComponent<platform::RectTransform>(rowObject);
      auto& row = w.AddComponent<TownFriendListMainPieceController>(rowObject);
      row.nameText = text("Name", rowObject);
      row.stageText = text("Stage", rowObject);
      row.sendHeartButton = button("Send", rowObject);
      row.takeHeartButton = button("Take", rowObject);
      row.cancelRequestButton = button("Cancel", rowObject);
      row.detailButton = button("Detail", rowObject);
      page->pieceControllers.emplace_back(&row);
    }
    page->TotalFriendsCount = text("Total", root);
    page->pageCurLeft = text("CurLeft", root);
    page->pageCurRight = text("CurRight", root);
    page->pageMaxLeft = text("MaxLeft", root);
    page->pageMaxRight = text("MaxRight", root);
    page->previousButton = button("Prev", root);
    page->nextButton = button("Next", root);
    page->allSendButton = button("SendAll", root);
    page->allTakeButton = button("TakeAll", root);
    // One frame runs once the references are set, so the first frame's work stays out of the
    // timing.
    runtime.Step();
  }
  platform::Runtime runtime;
  TownFriendsListMainPageController* page = nullptr;
};

void BM_MainPageFilledAndPagedEndToEnd(benchmark::State& state) {
  PageWorld world;
  const std::vector<FriendMember> list = ConvertMainFriends(Rows(100));
  // The pages and their count are static state of the screen class, so they are set before the
  // page is filled.
  TownFriendsList_UICtrl::mainPageFriendList = SeparateMainContent(list);
  TownFriendsList_UICtrl::mainPageFriendListCount = static_cast<int>(list.size());
  for (auto _ : state) {
    // Page numbers start at 1 and the list at 0, so number 1 goes with element 0 below. Each round
    // sets the number back after the last one paged forward.
    TownFriendsList_UICtrl::mainPageFriendListCurrPage = 1;
    world.page->Initial(&TownFriendsList_UICtrl::mainPageFriendList[0]);
    // Nine switches forward lead from page 1 to page 10; p just counts them.
    for (int p = 1; p < 10; ++p) world.page->SwitchPage(true);
    benchmark::DoNotOptimize(TownFriendsList_UICtrl::mainPageFriendListCurrPage);
  }
  // The static lists would outlive this function, so they are cleared for whatever runs next in
  // the process.
  TownFriendsList_UICtrl::__ResetClassState();
}
BENCHMARK(BM_MainPageFilledAndPagedEndToEnd);

}  // namespace
