/*
 * Shows the club's heart requests and lets the player ask for hearts, take them and give them.
 * Sync fetches the requests and build makes all rows anew; later answers change only the row or
 * the header they concern. The player's own request is kept in m_myHeartData, from which the
 * header hearts, the countdown and the main buttons are derived. In it GiveUser counts the hearts
 * given and RecvHeart those already taken, so the difference is what can still be received.
 */
#include "social/club_chat/club_heart_panel.h"

#include <algorithm>

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/loc_args.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "platform/object/world.h"
#include "platform/text/format.h"
#include "platform/ui/rect_transform.h"
#include "social/club/club_manager.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using E = PomeloREQError;
using platform::Routine;
using pomelo_screen::Live;

namespace {

// Time that has to pass after the stamp of a request before the player may ask again.
constexpr auto kAskEvery = std::chrono::hours(ClubManager::_HOURS_CLUB_HEART_DELEY);

std::string MyAuth() { return PomeloGame::MyUserInfo().AuthID.value_or(std::string()); }

void ShowHearts(const std::vector<platform::Ref<platform::Image>>& hearts, std::uint32_t lit) {
  // Hearts light from the front: with lit at 3, images 0 to 2 are on and the rest off. A count
  // above the number of images lights them all.
  for (std::size_t i = 0; i < hearts.size(); ++i) {
    if (platform::Image* h = hearts[i].Get()) h->GetGameObject().SetActive(i < lit);
  }
}

void ShowEmblem(const platform::Ref<platform::Image>& image, std::uint32_t uid) {
  platform::Image* img = image.Get();
  if (img == nullptr) return;
  const platform::SpriteAtlas* atlas = TownClub_UICtrl::EmblemAtlas();
  platform::Sprite* sprite = atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, uid) : nullptr;
  img->SetSprite(sprite);
  img->GetGameObject().SetActive(sprite != nullptr);
}

void ShowAge(const platform::Ref<platform::Text>& label, platform::UtcStamp stamp) {
  if (platform::Text* t = label.Get()) t->SetText(RelativeTimeText(HeartRequestAge(CPomeloHelper::UtcNow(), stamp)));
}

void Show(const platform::Ref<platform::Button>& b, bool on) {
  if (platform::Button* button = b.Get()) button->GetGameObject().SetActive(on);
}

}  // namespace

std::string HeartRemainText(platform::UtcStamp now, platform::UtcStamp end) {
  // An end that has passed counts as 0, so the label never turns negative. The hours do not wrap
  // at a day: 3725 seconds give 01:02:05 and 90000 give 25:00:00.
  const long long s = std::max<long long>(0, (end - now).count());
  return platform::Format("{0:D2}:{1:D2}:{2:D2}", s / 3600, s / 60 % 60, s % 60);
}

// Picks the largest unit that has fully passed, since the casts cut off the remainder: 23 hours
// and 59 minutes are still 23 hours. A stamp later than now falls through to the last line.
CRelativeTime HeartRequestAge(platform::UtcStamp now, platform::UtcStamp stamp) {
  const auto elapsed = now - stamp;
  const long long days = std::chrono::duration_cast<std::chrono::days>(elapsed).count();
  if (days >= 13) return {"ID_CLUB_TIME_LONG", std::nullopt};
  // Covers days 7 to 12, all shown as one week; from day 13 on the text has no number.
  if (days >= 7) return {"ID_CLUB_TIME_WEEK", 1};
  if (days >= 1) return {"ID_CLUB_TIME_DAY", days};
  const long long hours = std::chrono::duration_cast<std::chrono::hours>(elapsed).count();
  if (hours >= 1) return {"ID_CLUB_TIME_HOUR", hours};
  const long long minutes = std::chrono::duration_cast<std::chrono::minutes>(elapsed).count();
  if (minutes >= 1) return {"ID_CLUB_TIME_MINUTE", minutes};
  return {"ID_CLUB_TIME_NOW", std::nullopt};
}

// --- rows --------------------------------------------------------------------------------

void TownClubHeartMyPiece_UICtrl::SetData(const CClubHeart& heart) {
  ShowEmblem(EmblemImage, heart.emblemItemUID);
  ShowAge(TimeText, heart.Stamp);
  ShowHearts(HeartImages, heart.GiveUser);
}

void TownClubHeartOtherPiece_UICtrl::initialize() {
  const platform::Ref<TownClubHeartOtherPiece_UICtrl> self(this);
  if (platform::Button* send = SendBtn.Get()) {
    send->OnClick().AddListener([self] {
      // The row only reports the click. The panel makes the request and calls AddSend once it has
      // succeeded.
      if (TownClubHeartOtherPiece_UICtrl* r = Live(self); r != nullptr && r->m_onSend) r->m_onSend(*r);
    });
  }
}

void TownClubHeartOtherPiece_UICtrl::SetData(const CClubHeart& heart, int) {
  // The id tells the panel whom the heart is for, and the count is carried on by AddSend.
  m_authID = heart.AuthID;
  m_curRecv = heart.GiveUser;
  if (platform::Text* msg = MessageText.Get()) {
    // The nickname is a player's text: the message is shown as it stands.
    msg->SetRichText(false);
    pomelo_screen::SetLabel(msg, "#ID_CLUB_HEART_OTHER_REQ", LocArgs{LocValue(heart.NickName)});
  }
  ShowEmblem(EmblemImage, heart.emblemItemUID);
  ShowAge(TimeText, heart.Stamp);
  ShowHearts(HeartImages, m_curRecv);
  // Closed once the player has given a heart or the request has reached its limit. The disabled
  // button then takes the place of the send button.
  const bool closed = heart.IsGive || m_curRecv >= ClubManager::_MAX_CLUB_RECV_HEART;
  Show(SendBtn, !closed);
  Show(DisableBtn, closed);
}

void TownClubHeartOtherPiece_UICtrl::AddSend() {
  // The count before this heart is also the index of the next image: with 2 received, the third
  // one lights. A row with fewer images still counts on.
  if (m_curRecv < HeartImages.size()) {
    if (platform::Image* h = HeartImages[m_curRecv].Get()) h->GetGameObject().SetActive(true);
  }
  ++m_curRecv;
  // Leaves the row as SetData would show it for a request the player has already given to.
  Show(SendBtn, false);
  Show(DisableBtn, true);
}

// --- the panel ---------------------------------------------------------------------------

void TownClubHeart_UICtrl::initialize() {
  TownClubPanel_UICtrl::initialize();
  const platform::Ref<TownClubHeart_UICtrl> self(this);
  if (platform::Button* ask = RequestBtn.Get()) {
    ask->OnClick().AddListener([self] {
      if (TownClubHeart_UICtrl* p = Live(self)) p->onClickedRequest();
    });
  }
  if (platform::Button* take = ReceiveBtn.Get()) {
    take->OnClick().AddListener([self] {
      if (TownClubHeart_UICtrl* p = Live(self)) p->onClickedReceive();
    });
  }
  // Both templates stay hidden, and spawnRow switches on each copy it makes.
  if (TownClubHeartOtherPiece_UICtrl* o = PfbHeartPiece_Other.Get()) o->GetGameObject().SetActive(false);
  if (TownClubHeartMyPiece_UICtrl* m = PfbHeartPiece_Mine.Get()) m->GetGameObject().SetActive(false);
}

void TownClubHeart_UICtrl::enable() {
  beginCountdown();
  if (platform::GameObject* parent = HeartPieceParent.Get()) {
    if (platform::RectTransform* rect = platform::FindRectTransform(*parent)) rect->SetAnchoredPosition({0.0f, 0.0f});
  }
}

// Every path reports to onSyncEnd, even when the panel is gone by the time of the answer, so the
// caller is not left waiting.
void TownClubHeart_UICtrl::Sync(VoidDelegate<bool> onSyncEnd) {
  if (!ClubManager::IsExist()) {
    if (onSyncEnd) onSyncEnd(false);
    return;
  }
  const platform::Ref<TownClubHeart_UICtrl> self(this);
  ClubManager::Ext()->ReqShowClubHeartList([self, onSyncEnd](std::vector<CClubHeart> list, E e) {
    TownClubHeart_UICtrl* p = Live(self);
    if (p == nullptr) {
      if (onSyncEnd) onSyncEnd(false);
      return;
    }
    if (e != E::NONE) {
      p->ShowError(static_cast<std::int32_t>(e));
      if (onSyncEnd) onSyncEnd(false);
      return;
    }
    p->build(list);
    if (onSyncEnd) onSyncEnd(true);
  });
}

template <class T>
T* TownClubHeart_UICtrl::spawnRow(T* origin) {
  platform::GameObject* parent = HeartPieceParent.Get();
  // Without a template or a parent there is no row, and callers have to handle the null.
  if (origin == nullptr || parent == nullptr) return nullptr;
  platform::GameObject* copy = OpalAuto::Spawn(&origin->GetGameObject(), *parent);
  T* row = copy != nullptr ? copy->GetComponent<T>() : nullptr;
  if (row == nullptr) return nullptr;
  copy->SetActive(true);
  // The size before the append is the row's position, so the first row gets 0 and the next ones
  // follow below it.
  pomelo_screen::StackBelow(*row, m_rows.size());
  m_rows.emplace_back(row);
  return row;
}

void TownClubHeart_UICtrl::build(const std::vector<CClubHeart>& list) {
  const CClubInfo& club = PomeloGame::MyClubInfo();
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  const auto online = std::count_if(club.Member.begin(), club.Member.end(), [now](const CClubMember& m) {
    return m.Stamp >= now - std::chrono::minutes(ClubManager::_ONLINE_MINUTE);
  });
  if (platform::Text* cur = CurMemberText.Get()) cur->SetText(std::to_string(online));
  if (platform::Text* max = MaxMemberText.Get()) max->SetText(platform::Format("/{0}", static_cast<int>(club.Member.size())));
  for (const auto& row : m_rows) {
    if (platform::Component* r = row.Get()) platform::World::Current()->Destroy(r->GetGameObject());
  }
  // Emptied before new rows are made, because spawnRow takes their position from its size and has
  // to start at 0 again.
  m_rows.clear();
  // Pointed to one of the rows just destroyed.
  m_myPiece = {};
  const std::string me = MyAuth();
  const platform::Ref<TownClubHeart_UICtrl> self(this);
  int position = 0;
  for (const CClubHeart& heart : list) {
    if (heart.AuthID == me) {
      m_myHeartData = heart;
      // The own entry is stored for the header in any case. It gets a row only with at most 4
      // hearts given and a stamp other than kMinStamp.
      if (heart.GiveUser <= 4 && heart.Stamp != platform::kMinStamp) {
        if (TownClubHeartMyPiece_UICtrl* row = spawnRow(PfbHeartPiece_Mine.Get())) {
          m_myPiece = row;
          row->SetData(heart);
        }
      }
    } else if (TownClubHeartOtherPiece_UICtrl* row = spawnRow(PfbHeartPiece_Other.Get())) {
      // The hook refers to the panel through a checked reference, so a click on a row that
      // outlives the panel does nothing.
      row->SetHook([self](TownClubHeartOtherPiece_UICtrl& r) {
        if (TownClubHeart_UICtrl* p = Live(self)) p->onSend(r);
      });
      row->SetData(heart, position);
    }
    ++position;
  }
  if (m_myHeartData) {
    // Hearts given but not yet taken: 5 given and 3 taken light 2.
    showHeaderHearts(m_myHeartData->GiveUser > m_myHeartData->RecvHeart ? m_myHeartData->GiveUser - m_myHeartData->RecvHeart
                                                                         : 0);
    // Writes the label once; the ticking is started by beginCountdown, from enable or after a new
    // request.
    if (platform::Text* time = HeartTimeText.Get()) time->SetText(HeartRemainText(now, m_myHeartData->Stamp + kAskEvery));
    applyMainButtons();
  } else {
    showHeaderHearts(0);
    if (platform::Text* time = HeartTimeText.Get()) time->SetText("00:00:00");
    // With no own request known, nothing has to be waited for or received, so asking is open.
    Show(RequestBtn, true);
    Show(ReceiveBtn, false);
    Show(DisableBtn, false);
  }
}

std::vector<TownClubHeartOtherPiece_UICtrl*> TownClubHeart_UICtrl::OtherRows() const {
  std::vector<TownClubHeartOtherPiece_UICtrl*> out;
  for (const auto& row : m_rows) {
    // The list holds both kinds of row. The cast drops the player's own row, and empty references
    // too, since casting null gives null.
    if (auto* r = dynamic_cast<TownClubHeartOtherPiece_UICtrl*>(row.Get())) out.push_back(r);
  }
  return out;
}

int TownClubHeart_UICtrl::LitHeaderHearts() const {
  int lit = 0;
  // Looks at each heart's own flag, so the result does not depend on whether the panel itself is
  // visible.
  for (const auto& h : HeartImages) lit += h.Get() != nullptr && h->GetGameObject().ActiveSelf() ? 1 : 0;
  return lit;
}

void TownClubHeart_UICtrl::showHeaderHearts(std::uint32_t lit) { ShowHearts(HeartImages, lit); }

// With an own request exactly one of the three buttons is shown. Hearts left to take win even
// while the waiting time runs; without them the time decides between asking and the disabled
// button.
void TownClubHeart_UICtrl::applyMainButtons() {
  if (!m_myHeartData) return;
  const bool waiting = m_myHeartData->Stamp + kAskEvery > CPomeloHelper::UtcNow();
  const bool hearts = m_myHeartData->RecvHeart < m_myHeartData->GiveUser;
  Show(ReceiveBtn, hearts);
  Show(RequestBtn, !hearts && !waiting);
  Show(DisableBtn, !hearts && waiting);
}

// One countdown at a time: a newer one ends the older at its next step.
void TownClubHeart_UICtrl::beginCountdown() {
  // Raised even if no new countdown starts, so an older one cannot write over the zeros set below.
  const int generation = ++m_countdownGeneration;
  if (m_myHeartData && m_myHeartData->Stamp + kAskEvery > CPomeloHelper::UtcNow()) {
    platform::StartRoutine(*this, co_countdown(m_myHeartData->Stamp + kAskEvery, generation));
  } else if (platform::Text* time = HeartTimeText.Get()) {
    time->SetText("00:00:00");
  }
}

Routine TownClubHeart_UICtrl::co_countdown(platform::UtcStamp end, int generation) {
  const platform::Ref<TownClubHeart_UICtrl> self(this);
  while (Live(self) != nullptr && m_countdownGeneration == generation) {
    // The time is read anew at each step, so inexact waits do not add up to a wrong display.
    const platform::UtcStamp now = CPomeloHelper::UtcNow();
    if (now < end) {
      if (platform::Text* time = HeartTimeText.Get()) time->SetText(HeartRemainText(now, end));
      // Shorter than the one-second step of the label, so a wait that runs a little long does not
      // skip a second.
      co_yield platform::WaitForSeconds{0.5};
      continue;
    }
    if (platform::Text* time = HeartTimeText.Get()) time->SetText("00:00:00");
    Show(DisableBtn, false);
    // Read at the end of the countdown and not at its start, because hearts may have been given or
    // taken in between.
    const bool hearts = m_myHeartData && m_myHeartData->RecvHeart < m_myHeartData->GiveUser;
    Show(RequestBtn, !hearts);
    Show(ReceiveBtn, hearts);
    co_return;
  }
}

void TownClubHeart_UICtrl::onClickedRequest() {
  // A new request replaces m_myHeartData together with its counts, so hearts that still wait have
  // to be taken first.
  if (m_myHeartData && m_myHeartData->RecvHeart < m_myHeartData->GiveUser) {
    ShowClubMessage("#ID_CLUB_REQUES_HEART_RECV_HEART_REMAIN");
    return;
  }
  // Tests the time at the moment of the click, independently of which button is shown.
  if (m_myHeartData && CPomeloHelper::UtcNow() < m_myHeartData->Stamp + kAskEvery) {
    ShowClubMessage("#ID_CLUB_REQUES_HEART_REMAIN_TIME");
    return;
  }
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubHeart_UICtrl> self(this);
  ClubManager::Ext()->ReqRequestClubHeart([self](std::optional<CClubHeart> heart, E e) {
    TownClubHeart_UICtrl* p = Live(self);
    if (p == nullptr) return;
    if (e == E::NONE && heart) {
      // Removes the earlier own row before the new one is made, so that the player does not have
      // two.
      if (TownClubHeartMyPiece_UICtrl* old = Live(p->m_myPiece)) platform::World::Current()->Destroy(old->GetGameObject());
      p->m_myHeartData = *heart;
      if (TownClubHeartMyPiece_UICtrl* row = p->spawnRow(p->PfbHeartPiece_Mine.Get())) {
        p->m_myPiece = row;
        row->SetData(*heart);
      }
      // Both calls read m_myHeartData and therefore come after it has been replaced.
      p->beginCountdown();
      p->applyMainButtons();
      return;
    }
    // The server can still refuse for the waiting time after the local check has passed, and this
    // case has its own message.
    if (e == E::HOURS_CLUB_HEART_REQ) {
      ShowClubMessage("#ID_CLUB_HOURS_CLUB_HEART_REQ");
    } else {
      p->ShowError(static_cast<std::int32_t>(e));
    }
  });
}

void TownClubHeart_UICtrl::onClickedReceive() {
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubHeart_UICtrl> self(this);
  ClubManager::Ext()->ReqGetClubHeart([self](std::uint32_t taken, std::uint32_t given, E e) {
    TownClubHeart_UICtrl* p = Live(self);
    if (p == nullptr) return;
    switch (e) {
      case E::NONE:
        if (p->m_myHeartData) {
          // The counts are stored before applyMainButtons, which chooses the button from them.
          p->m_myHeartData->GiveUser = given;
          p->m_myHeartData->RecvHeart = taken;
        }
        // The counts are unsigned: without the comparison, 3 given and 5 taken would wrap to a
        // huge number and light every heart.
        p->showHeaderHearts(given > taken ? given - taken : 0);
        p->applyMainButtons();
        break;
      case E::NOT_EXIST_CLUB:
        MsgBox::Builder()
            .SetMessage("#ID_CLUB_NOT_EXIST_MY_CLUB")
            .SetActions({VoidDelegate<>([self] {
              // The box may be answered after the panel is gone, so the panel is checked again
              // here before it leads to the tab for creating a club.
              if (TownClubHeart_UICtrl* q = Live(self); q != nullptr && q->ClubUI() != nullptr) {
                q->ClubUI()->ShowPanel(ClubTabType::Create, true);
              }
            })})
            .Build();
        break;
      case E::HEART_IS_MAX: ShowClubMessage("#ID_CLUB_HEART_IS_MAX"); break;
      case E::EXPIRY_CLUB_HEART_INFO: ShowClubMessage("#ID_CLUB_EXPIRY_CLUB_HEART_INFO"); break;
      default: p->ShowError(static_cast<std::int32_t>(e));
    }
  });
}

void TownClubHeart_UICtrl::onSend(TownClubHeartOtherPiece_UICtrl& row) {
  if (!ClubManager::IsExist()) return;
  const platform::Ref<TownClubHeart_UICtrl> self(this);
  // A rebuild may destroy the row while the request is on its way, so the answer reaches it
  // through a reference; if the row is gone, only the display update is left out.
  const platform::Ref<TownClubHeartOtherPiece_UICtrl> rowRef(&row);
  ClubManager::Ext()->ReqSendClubHeart(row.AuthID(), [self, rowRef](E e) {
    TownClubHeart_UICtrl* p = Live(self);
    switch (e) {
      case E::NONE:
        if (TownClubHeartOtherPiece_UICtrl* r = Live(rowRef)) r->AddSend();
        break;
      case E::NOT_IN_OUR_CLUB: ShowClubMessage("#ID_CLUB_NOT_IN_OUR_CLUB"); break;
      case E::ALREADY_SEND_CLUB_HEART: ShowClubMessage("#ID_CLUB_ALREADY_SEND_CLUB_HEART"); break;
      default:
        // Only this case needs the panel, so the messages above also appear when it is gone.
        if (p != nullptr) p->ShowError(static_cast<std::int32_t>(e));
    }
  });
}
