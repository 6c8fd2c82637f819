/*
 * Drives a buff badge and its info panel from one source, the user's buff record in PomeloGame,
 * which is read again at each refresh instead of being kept here. The badge's Show subscribes to
 * the day change and starts a countdown routine; a day change closes the panel and restarts that
 * countdown. A tap lets the panel fill its texts and icons and play its opening, after which the
 * tier marker is placed. The icons come from an atlas that LoadRes requests, so it has to be
 * loaded before the panel's Show, and Cleanup gives it back.
 */
#include "match/screens/ready/queens_buff_panel.h"

#include <cstdio>

#include "framework/app/resources/opal_res.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/match_loader/queens_buff_table.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/town_events.h"
#include "platform/text/enum_traits.h"
#include "ui/common/ui_helper.h"

namespace {
// Two digits are the minimum: 7 gives "07", while 123 keeps all three. The buffer has room for the
// longest long long with its sign and terminator.
std::string Two(long long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", n);
  return text;
}

void SetShown(platform::GameObject* object, bool on) {
  if (object != nullptr) object->SetActive(on);
}
}  // namespace

long long QueensBuffRemainMinutes(platform::UtcStamp now, platform::UtcStamp end) {
  // Integer division cuts toward zero, so adding 59 rounds up only for positive spans: 61 seconds
  // give 2 minutes. A passed end takes the plain division: 30 seconds late gives 0, 90 seconds
  // late gives -1.
  const long long seconds = (end - now).count();
  // Rounded up: 90 minutes and 30 seconds are 91 minutes.
  return seconds > 0 ? (seconds + 59) / 60 : seconds / 60;
}

std::string QueensBuffRemainText(long long minutes) {
  // 1500 minutes split into 1 day, 1 hour and 0 minutes and read "1d 01:00"; 1439 minutes have no
  // full day and read "23:59".
  const long long days = minutes / (24 * 60);
  const long long hours = minutes / 60 % 24;
  const long long mins = minutes % 60;
  if (days == 0) return Two(minutes / 60) + ":" + Two(mins);
  return std::to_string(days) + "d " + Two(hours) + ":" + Two(mins);
}

// ---- badge -----------------------------------------------------------------------------------

void TownMatchReadyQueensBuff_UICtrl::initialize() {
  if (platform::Button* button = m_button.Get()) {
    // The listener holds a checked reference instead of the bare pointer, so a click that arrives
    // after the badge is gone does nothing.
    const platform::Ref<TownMatchReadyQueensBuff_UICtrl> self(this);
    button->OnClick().AddListener([self] {
      if (TownMatchReadyQueensBuff_UICtrl* badge = self.Get()) badge->onClicked();
    });
  }
}

void TownMatchReadyQueensBuff_UICtrl::Show() {
  if (!PomeloGame::IsAvailableQueensBuff()) return;
  GetGameObject().SetActive(true);
  if (TownMatchReadyQueensBuffInfo_UICtrl* info = m_infoUI.Get()) info->GetGameObject().SetActive(false);
  // A repeated Show keeps the subscription it has; a second one would overwrite the id, and
  // disable could then remove only the newer. The id returns to 0 in disable, so the next Show
  // subscribes again.
  if (m_dateListener == 0) {
    const platform::Ref<TownMatchReadyQueensBuff_UICtrl> self(this);
    m_dateListener = CTownEvents::OnPostChangeDate().Add([self] {
      if (TownMatchReadyQueensBuff_UICtrl* badge = self.Get()) badge->onChangedDate();
    });
  }
  setBuffInfo();
}

void TownMatchReadyQueensBuff_UICtrl::Hide() {
  GetGameObject().SetActive(false);
  if (TownMatchReadyQueensBuffInfo_UICtrl* info = m_infoUI.Get()) info->GetGameObject().SetActive(false);
}

void TownMatchReadyQueensBuff_UICtrl::setBuffInfo() {
  const CUserQueensBuffInfo& buff = PomeloGame::MyQueensBuffInfo();
  const int tier = static_cast<int>(buff.m_tier);
  // Marks add up: tier 2 shows the panels at index 0 and 1 and hides the one at 2, and tier 0
  // hides them all.
  for (std::size_t k = 0; k < m_tierPanel.size(); ++k) SetShown(m_tierPanel[k].Get(), tier >= static_cast<int>(k) + 1);
  // Two countdowns at once would both write the time text, so the running one is stopped before
  // its handle is overwritten.
  if (IsCountingDown()) platform::StopRoutine(m_procRemainTimeCO);
  m_procRemainTimeCO = platform::StartRoutine(*this, co_procRemainTime(buff.m_stamp));
}

bool TownMatchReadyQueensBuff_UICtrl::IsCountingDown() const {
  return !m_procRemainTimeCO.IsNull() && !m_procRemainTimeCO.IsDone();
}

// Never less than a minute: a buff whose end has passed reads 00:01 until
// the day change replaces it.
platform::Routine TownMatchReadyQueensBuff_UICtrl::co_procRemainTime(platform::UtcStamp end) {
  // The clock is read only here; after that every wait of 60 seconds takes one minute off.
  // Starting from 3, the text reads 00:03, 00:02 and 00:01, and the routine ends there without
  // reaching zero.
  long long remaining = QueensBuffRemainMinutes(CPomeloHelper::UtcNow(), end);
  if (remaining <= 1) {
    setRemainTimeText(1);
    m_procRemainTimeCO = {};
    co_return;
  }
  setRemainTimeText(remaining);
  while (remaining >= 2) {
    co_yield platform::WaitForSeconds{60.0f};
    --remaining;
    setRemainTimeText(remaining);
  }
}

void TownMatchReadyQueensBuff_UICtrl::setRemainTimeText(long long minutes) {
  if (platform::Text* text = m_timeText.Get()) text->SetText(QueensBuffRemainText(minutes));
}

void TownMatchReadyQueensBuff_UICtrl::onChangedDate() {
  if (IsCountingDown()) platform::StopRoutine(m_procRemainTimeCO);
  m_procRemainTimeCO = {};
  // The panel's texts and icons are filled only in its Show, so left open it would go on showing
  // the buff from before the change. The next tap fills it from the new one.
  if (TownMatchReadyQueensBuffInfo_UICtrl* info = m_infoUI.Get()) info->GetGameObject().SetActive(false);
  setBuffInfo();
}

void TownMatchReadyQueensBuff_UICtrl::disable() {
  m_procRemainTimeCO = {};
  // The town's event outlives this activation, so the subscription has to be taken back here.
  if (m_dateListener != 0) CTownEvents::OnPostChangeDate().Remove(m_dateListener);
  m_dateListener = 0;
}

void TownMatchReadyQueensBuff_UICtrl::onClicked() {
  TownMatchReadyQueensBuffInfo_UICtrl* info = m_infoUI.Get();
  // A tap while the panel is already up is ignored, which keeps the opening from playing again
  // over itself.
  if (info != nullptr && !info->IsShown()) info->Show();
}

IOpalAsyncPtr TownMatchReadyQueensBuff_UICtrl::LoadRes() {
  if (TownMatchReadyQueensBuffInfo_UICtrl* info = m_infoUI.Get()) return info->LoadRes();
  return OpalAsync::Break();
}

void TownMatchReadyQueensBuff_UICtrl::Cleanup() {
  if (TownMatchReadyQueensBuffInfo_UICtrl* info = m_infoUI.Get()) info->Cleanup();
}

// ---- info panel ------------------------------------------------------------------------------

void TownMatchReadyQueensBuffInfo_UICtrl::initialize() {
  if (platform::Button* close = m_closeBtn.Get()) {
    const platform::Ref<TownMatchReadyQueensBuffInfo_UICtrl> self(this);
    close->OnClick().AddListener([self] {
      if (TownMatchReadyQueensBuffInfo_UICtrl* info = self.Get()) info->onClickedClose();
    });
  }
}

IOpalAsyncPtr TownMatchReadyQueensBuffInfo_UICtrl::LoadRes() {
  // Disposes the handle of an earlier load first, so repeated calls hold one atlas at most.
  Cleanup();
  m_atlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::GetThemeUISpriteAtlas(MatchThemeType::NORMAL));
  return m_atlasAsset;
}

void TownMatchReadyQueensBuffInfo_UICtrl::Cleanup() {
  if (m_atlasAsset) m_atlasAsset->Dispose();
  m_atlasAsset.reset();
}

void TownMatchReadyQueensBuffInfo_UICtrl::Show() {
  GetGameObject().SetActive(true);
  // The marker stays hidden during the opening, since placeMarker copies the row's world position
  // once and would not follow a row that is still moving.
  SetShown(m_selectedPanel.Get(), false);
  const platform::Ref<TownMatchReadyQueensBuffInfo_UICtrl> self(this);
  platform::StartRoutine(*this, co_playDirector(m_openPD, [self] {
                           if (TownMatchReadyQueensBuffInfo_UICtrl* info = self.Get()) info->placeMarker();
                         }));
  const CUserQueensBuffInfo& buff = PomeloGame::MyQueensBuffInfo();
  const std::string type = platform::EnumToString(buff.m_type);
  if (platform::Text* title = m_titleText.Get()) LocalizedText_Helper::SetLocalizedText(*title, "ID_QUEENS_BUFF_" + type);
  if (platform::Text* desc = m_descText.Get()) LocalizedText_Helper::SetLocalizedText(*desc, "ID_QUEENS_BUFF_DESC_" + type);
  // Counts down with an unsigned index: the test comes before the decrement, so the last pass is
  // row 0 and the index is not used after wrapping. Row 0 holds tier 1, hence the row + 1 below.
  for (std::size_t row = m_tierUI.size(); row-- > 0;) {
    std::vector<int> skills;
    for (MatchSkillType s : CQueensBuffInfoHelper::MatchBuffList(buff.m_type, static_cast<QueensBuffTier>(row + 1))) {
      // Both missiles show the horizontal one, so a tier with a drawn
      // missile looks the same every time.
      skills.push_back(static_cast<int>(s == MatchSkillType::V_MISSILE ? MatchSkillType::H_MISSILE : s));
    }
    setBuffList(m_tierUI[row], skills);
  }
}

void TownMatchReadyQueensBuffInfo_UICtrl::placeMarker() {
  const int tier = static_cast<int>(PomeloGame::MyQueensBuffInfo().m_tier);
  // Tiers count from 1 and rows from 0. A tier of 0, or one beyond the linked rows, leaves the
  // marker hidden as Show set it.
  if (tier < 1 || tier > static_cast<int>(m_tierUI.size())) return;
  platform::GameObject* marker = m_selectedPanel.Get();
  platform::RectTransform* row = m_tierUI[static_cast<std::size_t>(tier - 1)].m_rectTrasnform.Get();
  if (marker == nullptr || row == nullptr) return;
  marker->SetWorldPosition(row->GetGameObject().WorldPosition());
  marker->SetActive(true);
}

void TownMatchReadyQueensBuffInfo_UICtrl::setBuffList(const CTierUI& row, const std::vector<int>& skills) const {
  const platform::SpriteAtlas* atlas = m_atlasAsset ? m_atlasAsset->Asset() : nullptr;
  for (std::size_t j = row.m_icons.size(); j-- > 0;) {
    platform::Image* icon = row.m_icons[j].Get();
    // Icons beyond the tier's skills, and all icons while the atlas is not loaded, keep the sprite
    // they already have; none is hidden here.
    if (icon == nullptr || j >= skills.size() || atlas == nullptr) continue;
    icon->SetSprite(CPomeloUIHelper::GetMatchSprite(*atlas, MatchUnitKind::SKILL, skills[j]));
  }
}

void TownMatchReadyQueensBuffInfo_UICtrl::onClickedClose() {
  const platform::Ref<TownMatchReadyQueensBuffInfo_UICtrl> self(this);
  // The object is switched off only after the closing animation, because the routine runs on this
  // component and the animation needs it visible.
  platform::StartRoutine(*this, co_playDirector(m_closePD, [self] {
                           if (TownMatchReadyQueensBuffInfo_UICtrl* info = self.Get()) info->GetGameObject().SetActive(false);
                         }));
}

platform::Routine TownMatchReadyQueensBuffInfo_UICtrl::co_playDirector(platform::Ref<platform::PlayableDirector> director,
                                                                       std::function<void()> done) {
  // Both arguments are taken by value because the routine goes on after its caller has returned.
  // With no director linked, or one destroyed midway, the wait ends and done still runs, so the
  // marker is placed or the panel closed without an animation.
  if (platform::PlayableDirector* d = director.Get()) d->Play();
  while (director.Get() != nullptr && !director->IsDestroyed() && director->IsPlaying()) {
    co_yield platform::WaitNextFrame{};
  }
  if (done) done();
}
