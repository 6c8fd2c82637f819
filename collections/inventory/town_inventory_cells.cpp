/*
 * Switches the parts of the inventory's cells, slots and tabs, and passes their clicks on to
 * callbacks supplied by the owner. Widget references are resolved at each use, and a part that
 * does not resolve is skipped, so a widget can lack some of its parts. Cells add their button
 * listeners once in `initialize`, and those listeners read the index and callbacks stored at click
 * time, which lets a cell be set up again for another item. The assistant cell also owns an atlas
 * handle: each `Setup` releases the previous one before asking for the next, and the sprite
 * appears only when the load completes.
 */
#include "collections/inventory/town_inventory_cells.h"

#include <string>

#include "framework/app/resources/opal_res.h"
#include "match/logic/match_assistant_helper.h"
#include "platform/content/assets.h"
#include "platform/object/world.h"
#include "platform/ui/outline.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

namespace {

void Show(const platform::Ref<platform::GameObject>& ref, bool on) {
  if (platform::GameObject* o = ref.Get()) platform::World::Current()->SetActive(*o, on);
}
bool Shown(const platform::Ref<platform::GameObject>& ref) {
  const platform::GameObject* o = ref.Get();
  return o != nullptr && o->ActiveSelf();
}
// Clears and hides the image when no sprite is found, so a reused cell does not keep the icon of
// its former item. Item 0 or a null atlas skips the lookup.
void ShowIcon(platform::Image* image, std::uint32_t itemUID, const platform::SpriteAtlas* atlas) {
  if (image == nullptr) return;
  platform::Sprite* sprite = atlas != nullptr && itemUID != 0 ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, itemUID) : nullptr;
  image->SetSprite(sprite);
  platform::World::Current()->SetActive(image->GetGameObject(), sprite != nullptr);
}

// The name's outline on a selected tab, and on the others.
constexpr glm::vec4 kSelectedOutline{107.0f / 255.0f, 60.0f / 255.0f, 14.0f / 255.0f, 1.0f};
constexpr glm::vec4 kUnselectedOutline{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void TownInventoryAvatarItemPiece_UICtrl::initialize() {
  platform::Button* button = SelectBtn.Get();
  if (button == nullptr) return;
  // The listener holds a reference to the cell and resolves it at the click, so a cell that is
  // gone by then is ignored. It reads the current index and item, so `Setup` need not add a
  // listener again.
  const platform::Ref<TownInventoryAvatarItemPiece_UICtrl> self(this);
  button->OnClick().AddListener([self] {
    TownInventoryAvatarItemPiece_UICtrl* cell = self.Get();
    if (cell != nullptr && cell->m_callback) cell->m_callback(cell->m_index, cell->m_info);
  });
}

// The applied, selected and new marks are left as they were. A reused cell needs them set again
// after this call.
void TownInventoryAvatarItemPiece_UICtrl::Setup(int index, const PersistentPlayerItem& item,
                                               const platform::SpriteAtlas* atlas) {
  m_index = index;
  m_info = item;
  ShowIcon(IconImg.Get(), item.ItemUID, atlas);
}

// Switches only the icon's object and leaves its sprite alone. Switching it on for an item that
// had no sprite shows an image without one.
void TownInventoryAvatarItemPiece_UICtrl::SetItemIcon(bool on) {
  if (platform::Image* image = IconImg.Get()) platform::World::Current()->SetActive(image->GetGameObject(), on);
}
void TownInventoryAvatarItemPiece_UICtrl::SetApplied(bool on) { Show(AppliedMark, on); }
void TownInventoryAvatarItemPiece_UICtrl::SetSelected(bool on) {
  Show(SelectedPanel, on);
  Show(SelectedTopPanel, on);
}
void TownInventoryAvatarItemPiece_UICtrl::SetRedDot(bool on) { Show(NewMark, on); }
// The mark's own active flag is the state, with no separate field to keep in step; an unset mark
// reads as false.
bool TownInventoryAvatarItemPiece_UICtrl::IsApplied() const { return Shown(AppliedMark); }
bool TownInventoryAvatarItemPiece_UICtrl::IsSelected() const { return Shown(SelectedPanel); }

// Adds to the button's listeners rather than replacing them, so calling it twice makes one click
// run two callbacks.
void TownInventoryAvatarItemSlot_UICtrl::AddListener(std::function<void()> callback) {
  if (platform::Button* button = SelectBtn.Get()) button->OnClick().AddListener(std::move(callback));
}

void TownInventoryAvatarItemSlot_UICtrl::SetIcon(std::uint32_t itemUID, const platform::SpriteAtlas* atlas) {
  // Stored whether or not a sprite is found. For a nonzero item missing from the atlas, `Shown`
  // still answers that item and the background shows without an icon.
  m_shown = itemUID;
  Show(IconBG, itemUID != 0);
  if (itemUID == 0) {
    if (platform::Image* image = IconImg.Get()) platform::World::Current()->SetActive(image->GetGameObject(), false);
    return;
  }
  ShowIcon(IconImg.Get(), itemUID, atlas);
}

void TownInventoryTab_UICtrl::AddListener(std::function<void()> callback) {
  if (platform::Button* button = SelectBtn.Get()) button->OnClick().AddListener(std::move(callback));
}

void TownInventoryTab_UICtrl::SetSelected(bool on) {
  // Recorded before the name check below, so `IsSelected` is right even for a tab without a name
  // text.
  m_isSelected = on;
  Show(SelectedPanel, on);
  Show(UnselectedPanel, !on);
  platform::Text* name = NameText.Get();
  if (name == nullptr) return;
  if (auto* outline = name->GetGameObject().GetComponent<platform::Outline>()) {
    outline->SetEffectColor(on ? kSelectedOutline : kUnselectedOutline);
  }
}

void TownInventoryAssistantPiece_UICtrl::initialize() {
  const platform::Ref<TownInventoryAssistantPiece_UICtrl> self(this);
  if (platform::Button* item = ItemBtn.Get()) {
    item->OnClick().AddListener([self] {
      TownInventoryAssistantPiece_UICtrl* cell = self.Get();
      if (cell != nullptr && cell->m_onItem) cell->m_onItem(cell->m_index);
    });
  }
  if (platform::Button* scene = SceneBtn.Get()) {
    scene->OnClick().AddListener([self] {
      TownInventoryAssistantPiece_UICtrl* cell = self.Get();
      if (cell == nullptr || !cell->m_onScene) return;
      const platform::Button* button = cell->SceneBtn.Get();
      // The callback runs only while the button's own object is active, the state that
      // `SetHasItem` controls.
      if (button != nullptr && button->GetGameObject().ActiveSelf()) cell->m_onScene(cell->m_index);
    });
  }
}

void TownInventoryAssistantPiece_UICtrl::Setup(int index, std::uint32_t itemUID, MatchAssistant assistant,
                                              MatchAssistantSkin skin) {
  m_index = index;
  m_skin = skin;
  m_itemUID = itemUID;
  // The red-dot position is the first assistant's position plus the assistant's number: number 2
  // gives the position two after `Inv_Assistant_POMELO`. The two enums must therefore keep the
  // same order.
  m_posKind = static_cast<RedDotPos>(static_cast<int>(RedDotPos::Inv_Assistant_POMELO) + static_cast<int>(assistant));
  platform::Image* image = ItemImg.Get();
  // Hidden until the new atlas delivers its sprite, so the cell does not show the previous skin
  // under the new name meanwhile. It stays hidden if any step of the load fails.
  if (image != nullptr) platform::World::Current()->SetActive(image->GetGameObject(), false);
  Show(DisablePanel, true);
  pomelo_screen::SetLabel(NameText.Get(), "#ID_ITEM_" + std::to_string(itemUID));
  releaseAtlas();
  const std::string address = CMatchAssistantHelper::ToInventoryUISkinAtlas(assistant);
  if (address.empty() || image == nullptr) return;
  m_atlas = OpalRes::GetAssetT<platform::SpriteAtlas>(address);
  if (!m_atlas) return;
  const platform::Ref<TownInventoryAssistantPiece_UICtrl> self(this);
  // The item is captured by value to recognise a late answer. If the cell is set up for item 100
  // and then for 200, the callback for 100 finds 200 in `m_itemUID` and returns. The handle is
  // stored in `m_atlas` before the callback is attached, because the callback reads it from there.
  const std::uint32_t shown = itemUID;
  m_atlas->SetCompleted(VoidDelegate<>([self, shown] {
    TownInventoryAssistantPiece_UICtrl* cell = self.Get();
    // A later set-up of the same cell asked for another skin meanwhile.
    if (cell == nullptr || cell->m_itemUID != shown || !cell->m_atlas) return;
    const platform::SpriteAtlas* atlas = cell->m_atlas->AssetT();
    platform::Image* img = cell->ItemImg.Get();
    platform::Sprite* sprite = atlas != nullptr ? atlas->GetSprite("T_Skin_" + std::to_string(shown)) : nullptr;
    if (img == nullptr || sprite == nullptr) return;
    img->SetSprite(sprite);
    platform::World::Current()->SetActive(img->GetGameObject(), true);
  }));
}

// The limit itself counts as dimmed: 0.49 is clear, 0.5 is dimmed.
void TownInventoryAssistantPiece_UICtrl::OnFoucsValueChanged(float value) { Show(DisablePanel, value >= 0.5f); }
void TownInventoryAssistantPiece_UICtrl::SetApplied(bool on) { Show(AppliedImg, on); }

void TownInventoryAssistantPiece_UICtrl::SetHasItem(bool has) {
  if (platform::Button* scene = SceneBtn.Get()) {
    // Uses the skin stored by `Setup`, so it must be called after it and again whenever the cell
    // gets another skin.
    platform::World::Current()->SetActive(scene->GetGameObject(), has && m_skin != MatchAssistantSkin::DEFAULT);
  }
}

void TownInventoryAssistantPiece_UICtrl::UpdateRedDot() {
  // Looks up the item and position stored by `Setup`; call it after that.
  Show(NewMark, CPomeloRedDot::__GameItem().Has(m_itemUID, m_posKind));
}

void TownInventoryAssistantPiece_UICtrl::AddListener(std::function<void(int)> onItem, std::function<void(int)> onScene) {
  // Replaces the earlier callbacks. The button listeners from `initialize` look these up at each
  // click and ignore empty ones.
  m_onItem = std::move(onItem);
  m_onScene = std::move(onScene);
}

// Clearing the handle after disposing it makes a second call do nothing, so `Setup` and
// `onDestroy` can both call it.
void TownInventoryAssistantPiece_UICtrl::releaseAtlas() {
  if (m_atlas) m_atlas->Dispose();
  m_atlas.reset();
}

void TownInventoryAssistantPiece_UICtrl::onDestroy() { releaseAtlas(); }
