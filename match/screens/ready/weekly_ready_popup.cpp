/*
 * Runs the weekly challenge's ready popup from loading to the start of the match or the close.
 * PreOpenImpl waits for the panels' data, the figure and the atlases and then activates the
 * object; setup writes the week's values once and gives the atlases back, while enable and disable
 * pair the subscriptions. Play asks the server first, and only a good answer leads to the closing
 * animation, the listener's LoadMatch and the popup's destruction. Two flags steer this:
 * `m_isVanish` decides whether a finished close destroys the popup or keeps it for an inventory
 * visit, and `m_starting` holds back play, close and inventory while a start is under way.
 */
#include "match/screens/ready/weekly_ready_popup.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localized_text.h"
#include "framework/foundation/opal_async.h"
#include "framework/foundation/opal_log.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "match/logic/match_assistant_helper.h"
#include "match/logic/match_game.h"
#include "match/modes/weekly_challenge.h"
#include "match/screens/ready/ready_inventory.h"
#include "match/screens/ready/ready_shop_entry.h"
#include "match/screens/views/weekly_level_texts.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/object/world.h"
#include "platform/ui/rect_transform.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

namespace {

// Empty parts are kept so that positions still match the slots: "10::30" gives "10", "" and "30".
// An empty text gives one empty part, so the result is never an empty list.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Puts the timeline's first frame on its objects at once, without playing it.
void Pose(platform::PlayableDirector* director) {
  if (director == nullptr) return;
  director->SetTime(0.0);
  director->Evaluate();
}

void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
  if (platform::Text* t = label.Get()) t->SetText(text);
}

// The number in the sprite's name runs against the level: level 1 is 04_iron and level 4 is
// 01_gold. Any other level gives null, and applyWeek then hides the badge.
const char* BadgeSprite(int level) {
  switch (level) {
    case 1: return "wc_Img_Icon_04_iron";
    case 2: return "wc_Img_Icon_03_copper";
    case 3: return "wc_Img_Icon_02_silver";
    case 4: return "wc_Img_Icon_01_gold";
    default: return nullptr;
  }
}

void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

// The week's stage record, when the town fetched one.
const WeeklyChallengeStageData* WeekStage() {
  if (!PomeloGame::__IsExist()) return nullptr;
  // Null without a game root, without stage data, or when the record is of another type; callers
  // treat all three as a week that cannot be played.
  return dynamic_cast<const WeeklyChallengeStageData*>(PomeloGame::MyWeeklyChallengeInfo().stageData.get());
}

const platform::SpriteAtlas* AtlasOf(const std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>& asset) {
  return asset ? asset->Asset() : nullptr;
}

}  // namespace

// Three refusals have a text of their own: too few rubies, too little gold or too few hearts.
// co_start asks for it only when an answer has arrived.
const char* WeeklyStartRefusal(ECODE code) {
  switch (static_cast<int>(code)) {
    case 24: return "#ID_WEEKLYCHALLENGE_RUBY_LACK";
    case 23: return "#ID_WEEKLYCHALLENGE_GOLD_LACK";
    case 16: return "#ID_WEEKLYCHALLENGE_HEART_LACK";
    default: return "";
  }
}

// ---- reward info -----------------------------------------------------------------------------

void WeeklyChallengeMatchReadyRewardInfoController::Initial() {
  WeeklyChallengeMatchReadyRewardInfoView* v = view.Get();
  if (v == nullptr || v->closeBtn.Get() == nullptr) return;
  const platform::Ref<WeeklyChallengeMatchReadyRewardInfoController> self(this);
  // Cleared first, so a second Initial leaves one close handler and not two; listeners added by
  // others to this button go as well.
  v->closeBtn->OnClick().RemoveAllListeners();
  v->closeBtn->OnClick().AddListener([self] {
    if (auto* c = pomelo_screen::Live(self)) platform::StartRoutine(*c, c->co_close());
  });
}

// Index i ties together image, threshold label, reward label, threshold and reward. The lists may
// differ in length, so each is checked against its own size, and the number of images sets how
// many slots are looked at.
void WeeklyChallengeMatchReadyRewardInfoController::SetRewardDetail(const std::string& scoreLevels,
                                                                    const std::string& rewards,
                                                                    const platform::SpriteAtlas* points,
                                                                    const platform::SpriteAtlas* items,
                                                                    const platform::SpriteAtlas* assistants) {
  WeeklyChallengeMatchReadyRewardInfoView* v = view.Get();
  if (v == nullptr) return;
  // Split apart from the parse below, so a threshold is still at hand when its reward cannot be
  // read.
  const std::vector<std::string> levels = Split(scoreLevels, ':');
  // The week's text is outside input: a part that cannot be read shows
  // only its threshold.
  const WeeklyLevelTexts parsed = ParseWeeklyLevelTexts(scoreLevels, rewards);
  if (!parsed.error.empty()) OpalLog::Error("WeeklyChallengeMatchReadyRewardInfoController: Reward Info Error! " + parsed.error);
  for (std::size_t i = 0; i < v->images.size(); ++i) {
    if (i < v->levelTexts.size() && i < levels.size()) SetText(v->levelTexts[i], levels[i]);
    // The threshold is already written at this point; skipping leaves the slot's image and reward
    // label as they were.
    if (i >= parsed.rewards.size() || !parsed.rewards[i]) continue;
    const WeeklyLevelReward& r = *parsed.rewards[i];
    platform::Sprite* sprite = nullptr;
    std::string text = std::to_string(r.amount);
    if (r.kind == 1) {
      // An item's picture may be in either atlas: the item atlas is tried first, and the
      // assistants' atlas only when that gave nothing.
      if (items != nullptr) sprite = CPomeloUIHelper::GetItemSpriteAtlas(*items, r.id);
      if (sprite == nullptr && assistants != nullptr) sprite = CPomeloUIHelper::GetItemSpriteAtlas(*assistants, r.id);
    } else if (r.kind == 2) {
      if (points != nullptr) sprite = CPomeloUIHelper::GetPointIconSprite(*points, PointKind::GOLD);
    } else if (r.kind == 3) {
      if (points != nullptr) sprite = points->GetSprite("T_GUI_Icon_Ruby");
    } else {
      continue;
    }
    if (platform::Image* image = v->images[i].Get()) image->SetSprite(sprite);
    if (i >= v->texts.size() || v->texts[i].Get() == nullptr) continue;
    // An item shows its name and not its amount: id 105 gives the key "ID_ITEM_105". Gold and
    // rubies show the amount, such as "500".
    if (r.kind == 1) {
      LocalizedText_Helper::SetLocalizedText(*v->texts[i], "ID_ITEM_" + std::to_string(r.id));
    } else {
      v->texts[i]->SetText(text);
    }
  }
}

// The input lock covers only this call: the opening timeline is started and not waited for, unlike
// in co_close.
void WeeklyChallengeMatchReadyRewardInfoController::DisplayFriendDetailInfo() {
  GetGameObject().SetActive(true);
  pomelo_screen::LockInput();
  Pose(m_openPD.Get());
  if (platform::PlayableDirector* d = m_openPD.Get()) d->Play();
  pomelo_screen::UnlockInput();
}

// The lock is held until the closing timeline has played and the panel is hidden, so presses
// during the animation do not start a second close.
platform::Routine WeeklyChallengeMatchReadyRewardInfoController::co_close() {
  pomelo_screen::LockInput();
  co_yield pomelo_screen::PlayAndWait(m_closePD);
  GetGameObject().SetActive(false);
  pomelo_screen::UnlockInput();
}

// ---- the popup -------------------------------------------------------------------------------

void WeeklyChallengeMatchReadyPopup_UICtrl::initialize() {
  // The button listeners below are added without removing earlier ones, so this must run once per
  // popup or each click would be handled twice.
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  const platform::Ref<WeeklyChallengeMatchReadyPopup_UICtrl> self(this);
  // Handlers hold a Ref and look the popup up at each click, so a click that comes after the popup
  // has gone does nothing.
  const auto bind = [&self](platform::Button* button, void (WeeklyChallengeMatchReadyPopup_UICtrl::*handler)()) {
    if (button == nullptr) return;
    button->OnClick().AddListener([self, handler] {
      if (auto* popup = pomelo_screen::Live(self)) (popup->*handler)();
    });
  };
  bind(CloseBtn.Get(), &WeeklyChallengeMatchReadyPopup_UICtrl::onClickedClose);
  bind(PlayBtn.Get(), &WeeklyChallengeMatchReadyPopup_UICtrl::onClickedPlay);
  bind(m_inventoryBtn.Get(), &WeeklyChallengeMatchReadyPopup_UICtrl::onClickedInventory);
  bind(m_buyMagicSphereBtn.Get(), &WeeklyChallengeMatchReadyPopup_UICtrl::onClickedBuyMagicSphere);
  // Made once and kept as a member, because enable and disable must hand the same delegate to Bind
  // and Unbind.
  m_redDotListener = VoidDelegate<int>([self](int count) {
    if (auto* popup = self.Get()) Show(popup->AssistantNewMark, count > 0);
  });
  if (RewardInfoBtn.Get() != nullptr) {
    const platform::Ref<WeeklyChallengeMatchReadyRewardInfoController> info = rewardInfoController;
    RewardInfoBtn->OnClick().AddListener([info] {
      if (auto* c = pomelo_screen::Live(info)) c->DisplayFriendDetailInfo();
    });
  }
  if (WeeklyChallengeMatchReadyRewardInfoController* info = rewardInfoController.Get()) info->Initial();
  // Choosing a cost turns the others off: one cost is paid.
  for (std::size_t i = 0; i < costToggleGroup.size(); ++i) {
    platform::Toggle* toggle = costToggleGroup[i].Get();
    if (toggle == nullptr) continue;
    // Choosing the second of three toggles runs this with i = 1 and switches 0 and 2 off. That is
    // done without notifying, so this listener is not called again for them, and the tints of all
    // toggles are therefore redone here. Switching the chosen one off leaves no cost chosen, which
    // onClickedPlay answers with a message.
    toggle->OnValueChanged().AddListener([self, i](bool on) {
      auto* popup = pomelo_screen::Live(self);
      if (popup == nullptr) return;
      for (std::size_t j = 0; j < popup->costToggleGroup.size(); ++j) {
        platform::Toggle* t = popup->costToggleGroup[j].Get();
        if (t == nullptr) continue;
        if (on && j != i) t->SetIsOnWithoutNotify(false);
        // The chosen cost is marked by its face's tint.
        if (auto* face = t->GetGameObject().GetComponent<platform::Image>()) {
          face->SetColor(t->IsOn() ? glm::vec4(1.0f, 0.86f, 0.42f, 1.0f) : glm::vec4(1.0f));
        }
      }
    });
  }
}

// False while the opening or closing timeline plays, as both switch the canvas group off for that
// time. A popup without a canvas group always counts as interactable.
bool WeeklyChallengeMatchReadyPopup_UICtrl::IsInteractable() const {
  return m_canvasGroup.Get() == nullptr || m_canvasGroup->Interactable();
}

// Runs at each opening. The buff, boosters and assistant rows load only until the first load is
// complete, and the figure is made only while its slot is marked dirty.
platform::Routine WeeklyChallengeMatchReadyPopup_UICtrl::PreOpenImpl() {
  std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  std::optional<platform::RoutineHandle> boosters;
  if (!m_isLoaded) {
    if (TownMatchReadyQueensBuff_UICtrl* buff = m_queensBuffUI.Get()) chain->SetAsync(buff->LoadRes());
    // The booster panel loads through a routine and not an async handle, so it cannot join the
    // chain. It is started here to run beside the chain, and its end is awaited further down.
    if (TownMatchBoosterPanel_UICtrl* panel = BoosterPanel.Get()) boosters = CPomeloRPCHelper::CallFor(panel->LoadRes());
    if (IOpalAsyncPtr rows = loadAssistInfo()) chain->SetAsync(rows);
  }
  co_yield IOpalAsyncPtr(chain);
  // Behind the assistant rows: the figure needs its row.
  if (m_figureSlot.Dirty()) {
    // Null when the week has no stage; the popup then opens without a figure.
    if (IOpalAsyncPtr figure = spawnFigure()) co_yield figure;
  }
  if (boosters) {
    while (!boosters->IsDone()) co_yield platform::WaitNextFrame{};
  }
  std::shared_ptr<IAsyncChain> atlases = OpalAsync::MakeChain();
  // The order matters: applyWeek finds the atlases by index, with items at 0, level badges at 1,
  // assistants at 2 and points at 3.
  for (const char* address : {kItemAtlas, kLevelBadgeAtlas, kAssistantAtlas, kPointAtlas}) {
    auto asset = OpalRes::GetAssetT<platform::SpriteAtlas>(address);
    atlases->SetAsync(asset);
    m_atlasAssets.push_back(std::move(asset));
  }
  co_yield IOpalAsyncPtr(atlases);
  m_isLoaded = true;
  // Activated only now, so that enable finds the figure and setup finds the atlases.
  GetGameObject().SetActive(true);
}

void WeeklyChallengeMatchReadyPopup_UICtrl::enable() {
  if (m_listener) m_listener->OnEnable();
  // A popup that opens again starts as one to be kept; only pressing close or starting a match
  // marks it for destruction.
  m_isVanish = false;
  if (PomeloGame::__IsExist()) {
    const platform::Ref<WeeklyChallengeMatchReadyPopup_UICtrl> self(this);
    // Kept as a member because disable needs the same listener to remove it.
    m_sphereListener = [self](std::uint32_t, std::uint32_t count) {
      if (auto* popup = pomelo_screen::Live(self)) popup->onChangedMagicSphere(count);
    };
    PomeloGame::MyPoints().AddOnChanged(PointKind::MAGIC_SPHERE, m_sphereListener);
    // The listener reports changes only, so the present count is written once by hand.
    onChangedMagicSphere(PomeloGame::MyPoints().Get(PointKind::MAGIC_SPHERE));
    CPomeloRedDot::__GameItem().Bind(RedDotPos::Menu_Inventory_Assistant, m_redDotListener);
    if (MagicSphereManager::__IsExist()) MagicSphereManager::FW()->AddListener(this);
    // Set only when the subscriptions were really made, so that disable undoes them once and only
    // then.
    m_subscribed = true;
  }
  if (TownMatchReadyQueensBuff_UICtrl* buff = m_queensBuffUI.Get()) {
    if (PomeloGame::IsAvailableQueensBuff()) {
      buff->Show();
    } else {
      buff->Hide();
    }
  }
  // There may be no figure, for a week without a stage or an assistant without a template; the
  // panel around it is then hidden.
  if (m_figureSlot.Figure() != nullptr) {
    m_figureSlot.Appear();
    Show(m_assistPanel, true);
  } else {
    Show(m_assistPanel, false);
  }
  // Sets the first frame of the opening now, so the popup is not seen in its finished layout
  // before OpenImpl plays the timeline.
  Pose(m_openPD.Get());
}

void WeeklyChallengeMatchReadyPopup_UICtrl::disable() {
  if (!m_subscribed) return;
  m_subscribed = false;
  // When the game root is gone there is nothing left to unsubscribe from; the flag is already
  // cleared, so a later call returns at once.
  if (!PomeloGame::__IsExist()) return;
  PomeloGame::MyPoints().RemoveOnChanged(PointKind::MAGIC_SPHERE, m_sphereListener);
  CPomeloRedDot::__GameItem().Unbind(RedDotPos::Menu_Inventory_Assistant, m_redDotListener);
  if (MagicSphereManager::__IsExist()) MagicSphereManager::FW()->RemoveListener(this);
}

void WeeklyChallengeMatchReadyPopup_UICtrl::OnChangedRemainChargeTime(const std::string& text) {
  SetText(m_magicSphereTimeText, text);
}

void WeeklyChallengeMatchReadyPopup_UICtrl::OnPointerDown(const platform::PointerEventData& /*data*/) {}
// Only the release counts as a touch for the figure's idle time; the press does nothing.
void WeeklyChallengeMatchReadyPopup_UICtrl::OnPointerUp(const platform::PointerEventData& /*data*/) { resetIdleTime(); }
void WeeklyChallengeMatchReadyPopup_UICtrl::resetIdleTime() { m_figureSlot.ResetIdleTime(); }

void WeeklyChallengeMatchReadyPopup_UICtrl::onChangedMagicSphere(std::uint32_t count) {
  // Gauge i is lit when i is below the count: with five gauges, a count of 3 lights 0, 1 and 2. A
  // count above the number of gauges lights them all, and the label tells the rest.
  for (std::size_t i = 0; i < m_magicSphereGauges.size(); ++i) {
    if (platform::GameObject* g = m_magicSphereGauges[i].Get()) g->SetActive(i < count);
  }
  SetText(m_magicSphereCountText, "x" + std::to_string(count));
  const PomeloSharedData* shared = PomeloGame::SharedData();
  // Without shared data the limit is 999. The buy button works below the limit and not at it: on
  // at 998, off at 999.
  const std::uint32_t most = shared != nullptr ? static_cast<std::uint32_t>(shared->MaxGameItemCount) : 999u;
  if (platform::Button* buy = m_buyMagicSphereBtn.Get()) buy->SetInteractable(count < most);
}

// The week is read once the atlases are in.
void WeeklyChallengeMatchReadyPopup_UICtrl::setup() {
  applyWeek();
  if (TownMatchBoosterPanel_UICtrl* panel = BoosterPanel.Get()) {
    const platform::Ref<WeeklyChallengeMatchReadyPopup_UICtrl> self(this);
    // A click on a booster counts as a touch, so the figure does not fall to thinking while the
    // player picks boosters.
    panel->AddOnClicked(VoidDelegate<>([self] {
      if (auto* popup = self.Get()) popup->resetIdleTime();
    }));
  }
}

// Writes the week into the labels once per popup; the flag matters because the atlases are given
// back at the end. It must run while they are still loaded.
void WeeklyChallengeMatchReadyPopup_UICtrl::applyWeek() {
  if (m_weekApplied) return;
  m_weekApplied = true;
  // The town stores the week before it opens the popup; a server that
  // keeps no weekly challenge leaves the default week, shown empty.
  const WeeklyChallengeInfo& week = PomeloGame::MyWeeklyChallengeInfo();
  const platform::SpriteAtlas* badges = m_atlasAssets.size() > 1 ? AtlasOf(m_atlasAssets[1]) : nullptr;
  if (platform::Image* badge = scoreLevelRankBadge.Get()) {
    const char* sprite = BadgeSprite(week.scoreLevel);
    // The badge shows whenever the level has a sprite name, even if the atlas is missing; it then
    // keeps the picture it already had.
    badge->GetGameObject().SetActive(sprite != nullptr);
    if (sprite != nullptr && badges != nullptr) badge->SetSprite(badges->GetSprite(sprite));
  }
  const auto* stage = dynamic_cast<const WeeklyChallengeStageData*>(week.stageData.get());
  // Without a weekly stage the turn limit keeps the layout's text.
  if (stage != nullptr) SetText(limitCount, std::to_string(stage->m_turnCount));
  SetText(cost1Count, week.cost1);
  SetText(cost2Count, week.cost2);
  SetText(cost3Count, week.cost3);
  SetText(highestScore, std::to_string(week.bestScore));
  // With neither thresholds nor rewards the reward panel is left alone, so the parser is not run
  // on a week that lists nothing.
  const bool listsLevels = !week.scoreLevels.empty() || !week.str_add_rwd.empty();
  if (WeeklyChallengeMatchReadyRewardInfoController* info = listsLevels ? rewardInfoController.Get() : nullptr) {
    // Passed as points, items, assistants, which is not the order they were loaded in; hence the
    // indices 3, 0 and 2.
    info->SetRewardDetail(week.scoreLevels, week.str_add_rwd, m_atlasAssets.size() > 3 ? AtlasOf(m_atlasAssets[3]) : nullptr,
                          !m_atlasAssets.empty() ? AtlasOf(m_atlasAssets[0]) : nullptr,
                          m_atlasAssets.size() > 2 ? AtlasOf(m_atlasAssets[2]) : nullptr);
  }
  // Nothing in this popup asks these atlases for a sprite after this point, so they need not wait
  // for the close.
  disposeAtlases();
}

platform::Routine WeeklyChallengeMatchReadyPopup_UICtrl::OpenImpl() {
  if (m_openPD.Get() == nullptr) co_return;
  // Holds the popup's buttons back through IsInteractable until the opening has played; the
  // listener hears of the opening only after that.
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(false);
  co_yield pomelo_screen::PlayAndWait(m_openPD);
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(true);
  if (m_listener) m_listener->OnOpened();
}

// The cost is told to the server by the name of the chosen toggle's object, so renaming those
// objects in the layout changes the request. Should several be on, the last one counts; with none
// on the text is empty.
std::string WeeklyChallengeMatchReadyPopup_UICtrl::ChosenPay() const {
  std::string pay;
  for (const auto& toggle : costToggleGroup) {
    if (toggle.Get() != nullptr && toggle->IsOn()) pay = toggle->GetGameObject().Name();
  }
  return pay;
}

void WeeklyChallengeMatchReadyPopup_UICtrl::onClickedPlay() {
  if (m_starting || !IsInteractable()) return;
  // A week without a stage has nothing to start: nothing is sent, so
  // nothing is paid.
  if (WeekStage() == nullptr) {
    MsgBox::Builder().SetMessage(kNoStageMessage).SetActions({VoidDelegate<>()}).Build();
    return;
  }
  const std::string pay = ChosenPay();
  if (pay.empty()) {
    MsgBox::Builder().SetMessage("#ID_WEEKLYCHALLENGE_COST_NOT_CHOICE").SetActions({VoidDelegate<>()}).Build();
    return;
  }
  // The cost goes along by value, so the choice made at the press is the one sent.
  platform::StartRoutine(*this, co_start(pay));
}

platform::Routine WeeklyChallengeMatchReadyPopup_UICtrl::co_start(std::string pay) {
  // Set before the first wait, so a second press cannot send a second request. A refused start
  // clears it again; after a good one it stays set until the popup is destroyed.
  m_starting = true;
  pomelo_screen::ShowBusy();
  TownMatchBoosterPanel_UICtrl* panel = BoosterPanel.Get();
  const std::uint32_t chosen = panel != nullptr ? panel->GetBoosterBit() : 0;
  const bool tutorial = panel != nullptr && panel->IsTutorial();
  std::vector<PointKind> boosters;
  // A tutorial's boosters are not sent to the server; their bits go straight to the match below.
  if (!tutorial) {
    // The bit's position is the point kind: a mask of 10, binary 1010, gives the kinds 1 and 3.
    for (int bit = 0; bit < 32; ++bit) {
      if ((chosen & (1u << bit)) != 0) boosters.push_back(static_cast<PointKind>(bit));
    }
  }
  // The results live in shared storage that the callback owns as well, so an answer that comes
  // after this routine has ended still has somewhere to write.
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  auto code = std::make_shared<ECODE>(ECODE{});
  auto granted = std::make_shared<std::uint32_t>(0);
  // Without a protocol object nothing is sent, `ok` stays false and the start ends below without a
  // message.
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    platform::Routine op = req->StartWeeklyChallengeMatch(pay, boosters, [answered, ok, code, granted](bool good, ECODE c,
                                                                                                   std::uint32_t bits) {
      *answered = true;
      *ok = good;
      *code = c;
      *granted = bits;
    });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  if (!*ok) {
    m_starting = false;
    // A message is shown only for an answer that refused; a request that ended without any answer
    // shows none here.
    if (*answered) MsgBox::Builder().SetMessage(WeeklyStartRefusal(*code)).SetActions({VoidDelegate<>()}).Build();
    co_return;
  }
  co_yield co_closeAnimation();
  MatchGame::m_curViewType = MatchViewType::WEEKLY_CHALLENGE;
  // Outside the tutorial the match gets the boosters the server granted, not the ones picked here.
  // Both match values are set before LoadMatch, so the match it loads finds them.
  MatchGame::m_boosterPassiveBits = tutorial ? chosen : *granted;
  const WeeklyChallengeInfo& week = PomeloGame::MyWeeklyChallengeInfo();
  // A week without its assistant's row plays without an assistant.
  const MatchAssistant assistant = m_assistInfo ? m_assistInfo->Assistant : static_cast<MatchAssistant>(5);
  if (m_listener) m_listener->LoadMatch(week.stageData, assistant);
  m_isVanish = true;
  // Runs here and again from onDestroy; the second pass finds the handles already given back.
  releaseResources();
  platform::World::Current()->Destroy(GetGameObject());
}

void WeeklyChallengeMatchReadyPopup_UICtrl::onClickedClose() {
  if (m_starting || !IsInteractable()) return;
  m_isVanish = true;
  // Without a listener that closes in its own way, the popup stack does the closing and
  // PostCloseImpl destroys the popup, as `m_isVanish` is set. Otherwise the routine below plays
  // the animation, tells the listener and destroys the popup itself.
  if (!m_listener || !m_listener->IsCustomClose()) {
    CloseUI();
    return;
  }
  disposeAtlases();
  const platform::Ref<WeeklyChallengeMatchReadyPopup_UICtrl> self(this);
  platform::StartRoutine(*this, [](platform::Ref<WeeklyChallengeMatchReadyPopup_UICtrl> popup) -> platform::Routine {
    if (auto* p = pomelo_screen::Live(popup)) co_yield p->co_closeAnimation();
    // Looked up again after the wait, because the popup may have been destroyed while its closing
    // played.
    auto* p = pomelo_screen::Live(popup);
    if (p == nullptr) co_return;
    // The listener is told before the popup is destroyed, since the popup holds it.
    if (p->m_listener) p->m_listener->OnClickedClose();
    p->releaseResources();
    platform::World::Current()->Destroy(p->GetGameObject());
  }(self));
}

platform::Routine WeeklyChallengeMatchReadyPopup_UICtrl::CloseImpl() { co_yield co_closeAnimation(); }

// Shared by the normal close, the custom close and a successful start. The assistant's panel is
// hidden at once, before the timeline, so the figure is gone even when there is no closing
// timeline.
platform::Routine WeeklyChallengeMatchReadyPopup_UICtrl::co_closeAnimation() {
  if (platform::GameObject* assist = m_assistPanel.Get()) assist->SetActive(false);
  if (m_closePD.Get() == nullptr) co_return;
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(false);
  co_yield pomelo_screen::PlayAndWait(m_closePD);
  // Switched on again because a popup closed for the inventory is kept and opened again as the
  // same object.
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(true);
}

void WeeklyChallengeMatchReadyPopup_UICtrl::PostCloseImpl() {
  PomeloPopupUIOpalComponent::PostCloseImpl();
  Show(m_modelView, false);
  m_figureSlot.Hide();
  // An inventory visit ends here: the popup stays alive with its assistant rows and its figure,
  // ready for the next opening.
  if (!m_isVanish) return;
  releaseResources();
  platform::World::Current()->Destroy(GetGameObject());
}

// A popup that goes another way (its scene unloads) gives its handles back too.
void WeeklyChallengeMatchReadyPopup_UICtrl::onDestroy() { releaseResources(); }

// The list is emptied after the handles are given back, so a repeated call does nothing.
void WeeklyChallengeMatchReadyPopup_UICtrl::disposeAtlases() {
  for (auto& asset : m_atlasAssets) {
    if (asset) asset->Dispose();
  }
  m_atlasAssets.clear();
}

// Can run more than once for one popup, on a start or close and again on destruction; the table's
// handle is therefore reset and the atlas list cleared.
void WeeklyChallengeMatchReadyPopup_UICtrl::releaseResources() {
  if (m_matchAssistInfoDataAsset) m_matchAssistInfoDataAsset->Dispose();
  m_matchAssistInfoDataAsset.reset();
  if (TownMatchReadyGoal_Regular_UICtrl* goal = m_goalRegular.Get()) goal->Cleanup();
  if (TownMatchReadyQueensBuff_UICtrl* buff = m_queensBuffUI.Get()) buff->Cleanup();
  disposeAtlases();
}

// ---- the assistant ---------------------------------------------------------------------------

IOpalAsyncPtr WeeklyChallengeMatchReadyPopup_UICtrl::loadAssistInfo() {
  return LoadAssistInfoTable(*this, m_matchAssistInfoDataAsset, m_matchAssistInfoData, "[Weekly]");
}

// The assistant is the one named by the week's stage, not one the player picked. The old row is
// dropped first, so an assistant missing from the table leaves none, and co_start then starts the
// match without an assistant.
IOpalAsyncPtr WeeklyChallengeMatchReadyPopup_UICtrl::spawnFigure() {
  const WeeklyChallengeStageData* stage = WeekStage();
  if (stage == nullptr) return nullptr;
  const MatchAssistant assistant = stage->m_assistant;
  m_assistInfo.reset();
  if (m_matchAssistInfoData) {
    if (const PersistentMatchAssist* row = m_matchAssistInfoData->GetInfo(assistant)) m_assistInfo = *row;
  }
  return m_figureSlot.Spawn(*this, m_modelView.Get(), assistant, "[Weekly]");
}

void WeeklyChallengeMatchReadyPopup_UICtrl::onClickedInventory() {
  if (m_starting || !IsInteractable()) return;
  // Must be false before the listener closes the popup, or PostCloseImpl would destroy it and
  // nothing would be left to open after the visit.
  m_isVanish = false;
  resetIdleTime();
  if (m_listener) m_listener->OpenInventory();
  // A new skin for this assistant marks the figure dirty, and PreOpenImpl then makes it again when
  // the popup comes back.
  m_figureSlot.WatchInventory();
}

void WeeklyChallengeMatchReadyPopup_UICtrl::onClickedBuyMagicSphere() { CReadyShopEntry::OpenGameItemShop(); }

