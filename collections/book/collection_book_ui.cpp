/*
 * Runs the collection book popup from its opening to its release. Open copies the template and
 * starts it switched off; PreOpenImpl loads the two atlases under an input lock and then switches
 * the object on, which leads to enable, the red-dot bindings and the furniture page. The opening
 * and closing timelines share one routine, and the atlases are let go once the popup has closed.
 * The atlas handles are static, so the pages reach them without holding the book.
 */
#include "collections/book/collection_book_ui.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/foundation/opal_log.h"
#include "framework/foundation/opal_async.h"
#include "game/shell/red_dot.h"
#include "platform/object/component_registry.h"
#include "ui/common/loading_screens.h"
#include "town/world/town_menu.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}

// None for a handle that was not set, has been released or was disposed, so a caller must be ready
// for a missing atlas.
platform::SpriteAtlas* Loaded(const TownCollectionBook_UICtrl::AtlasHandle& handle) {
  return handle && !handle->IsDisposed() ? handle->AssetT() : nullptr;
}

}  // namespace

platform::SpriteAtlas* TownCollectionBook_UICtrl::ItemAtlasAsset() { return Loaded(s_itemAtlas); }
platform::SpriteAtlas* TownCollectionBook_UICtrl::FurnitureAtlasAsset() { return Loaded(s_furnitureAtlas); }

// True means only that the copy was asked for: whether it succeeded is learned later, in the
// callback, where a null book brings the town menu back.
bool TownCollectionBook_UICtrl::Open() {
  if (!PomeloPopupUIManager::IsExist()) return false;
  OpalAutoAsync::SpawnAsyncT<TownCollectionBook_UICtrl>(
      kTemplate, VoidDelegate<TownCollectionBook_UICtrl*>([](TownCollectionBook_UICtrl* book) {
        if (book == nullptr) {
          OpalLog::Error("[Pomelo] the collection book could not be made; the town menu comes back");
          if (TownMainUI::IsExist()) TownMainUI::Ext()->OpenMenuUI();
          return;
        }
        // Kept switched off until PreOpenImpl has the atlases; otherwise enable would build the
        // furniture page before its icons are there.
        book->GetGameObject().SetActive(false);
        book->OpenUI();
      }));
  return true;
}

void TownCollectionBook_UICtrl::initialize() {
  const platform::Ref<TownCollectionBook_UICtrl> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      if (TownCollectionBook_UICtrl* p = Live(self)) p->CloseUI();
    });
  if (platform::Button* b = m_charBtn.Get()) b->OnClick().AddListener([self] {
      if (TownCollectionBook_UICtrl* p = Live(self)) p->ChangeTab(TabType::Char);
    });
  if (platform::Button* b = m_furnitureBtn.Get()) b->OnClick().AddListener([self] {
      if (TownCollectionBook_UICtrl* p = Live(self)) p->ChangeTab(TabType::Furniture);
    });
  // The delegates are kept as members because disable must hand Unbind the same ones that enable
  // gave to Bind.
  m_charDot = VoidDelegate<int>([self](int count) {
    if (TownCollectionBook_UICtrl* p = Live(self)) p->OnRedDot_Char(count);
  });
  m_furnitureDot = VoidDelegate<int>([self](int count) {
    if (TownCollectionBook_UICtrl* p = Live(self)) p->OnRedDot_Furniture(count);
  });
}

void TownCollectionBook_UICtrl::enable() {
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  dots.Bind(RedDotPos::CollectionBook_Char, m_charDot);
  dots.Bind(RedDotPos::CollectionBook_Furniture, m_furnitureDot);
  // Set directly, not through ChangeTab, which returns early when the tab is unchanged: on the
  // first opening m_tab is already Furniture and no page would be shown.
  m_tab = TabType::Furniture;
  showTab();
}

void TownCollectionBook_UICtrl::disable() {
  CRedDotGameItem& dots = CPomeloRedDot::__GameItem();
  dots.Unbind(RedDotPos::CollectionBook_Char, m_charDot);
  dots.Unbind(RedDotPos::CollectionBook_Furniture, m_furnitureDot);
}

void TownCollectionBook_UICtrl::ChangeTab(TabType tab) {
  if (tab == m_tab) return;
  m_tab = tab;
  showTab();
}

void TownCollectionBook_UICtrl::showTab() {
  const bool chars = m_tab == TabType::Char;
  Show(m_charActiveImg, chars);
  Show(m_charInactiveImg, !chars);
  Show(m_furnitureActiveImg, !chars);
  Show(m_furnitureInactiveImg, chars);
  // The page shown last is switched off first, so its rows go before the
  // other page builds.
  if (TownCollectionChar_UICtrl* page = Live(m_charUI); page != nullptr && !chars) page->SetActiveUI(false);
  if (TownCollectionFurniture_UICtrl* page = Live(m_furnitureUI); page != nullptr && chars) page->SetActiveUI(false);
  if (TownCollectionChar_UICtrl* page = Live(m_charUI); page != nullptr && chars) page->SetActiveUI(true);
  if (TownCollectionFurniture_UICtrl* page = Live(m_furnitureUI); page != nullptr && !chars) page->SetActiveUI(true);
}

void TownCollectionBook_UICtrl::OnRedDot_Char(int count) { Show(m_charRedDot, count > 0); }
void TownCollectionBook_UICtrl::OnRedDot_Furniture(int count) { Show(m_furnitureRedDot, count > 0); }

Routine TownCollectionBook_UICtrl::PreOpenImpl() {
  LockInput();
  s_itemAtlas = OpalRes::GetAssetT<platform::SpriteAtlas>(collection_book::kItemAtlas);
  s_furnitureAtlas = OpalRes::GetAssetT<platform::SpriteAtlas>(collection_book::kFurnitureAtlas);
  const std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  // A handle that could not be had is left out of the chain, so the book still opens, with that
  // atlas missing.
  if (s_itemAtlas) chain->SetAsync(s_itemAtlas);
  if (s_furnitureAtlas) chain->SetAsync(s_furnitureAtlas);
  co_yield std::static_pointer_cast<IOpalAsync>(chain);
  UnlockInput();
  GetGameObject().SetActive(true);
}

// director is a reference that is read again after each yield, so a caller must pass one that
// outlives the routine, as the members m_openPD and m_closePD do. Without a live director the
// playing is skipped but the information step still runs.
Routine TownCollectionBook_UICtrl::co_play(const platform::Ref<platform::PlayableDirector>& director, bool informationAfter) {
  if (platform::PlayableDirector* pd = Live(director)) {
    LockInput();
    pd->SetTime(0.0);
    pd->Play();
    while (Live(director) != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
    UnlockInput();
  }
  if (informationAfter && PomeloInformationUI::IsOnce(PomeloInformationType::CollectionBook)) {
    PomeloInformationUI::Open(PomeloInformationType::CollectionBook);
  }
}

Routine TownCollectionBook_UICtrl::OpenImpl() { return co_play(m_openPD, true); }
Routine TownCollectionBook_UICtrl::CloseImpl() { return co_play(m_closePD, false); }

void TownCollectionBook_UICtrl::PostCloseImpl() {
  PomeloPopupUIOpalComponent::PostCloseImpl();
  releaseAtlases();
}

void TownCollectionBook_UICtrl::releaseAtlases() {
  if (s_itemAtlas) s_itemAtlas->Dispose();
  if (s_furnitureAtlas) s_furnitureAtlas->Dispose();
  // Cleared after disposal, so that a second call, from onDestroy after a normal close, finds
  // nothing to dispose.
  s_itemAtlas.reset();
  s_furnitureAtlas.reset();
}

void RegisterCollectionBookTypes() {
  RegisterCollectionBookRowTypes();
  RegisterCollectionBookPageTypes();
  platform::ComponentRegistry::Register<TownCollectionBook_UICtrl>("TownCollectionBook_UICtrl");
}
