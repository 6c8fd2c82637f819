#include "collections/inventory/town_inventory_cells.h"

#include "platform/content/assets.h"
#include "platform/object/world.h"
#include "platform/ui/outline.h"
#include "ui/common/ui_helper.h"

namespace {

void Show(const platform::Ref<platform::GameObject>& ref, bool on) {
  if (platform::GameObject* o = ref.Get()) platform::World::Current()->SetActive(*o, on);
}
bool Shown(const platform::Ref<platform::GameObject>& ref) {
  const platform::GameObject* o = ref.Get();
  return o != nullptr && o->ActiveSelf();
}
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
  const platform::Ref<TownInventoryAvatarItemPiece_UICtrl> self(this);
  button->OnClick().AddListener([self] {
    TownInventoryAvatarItemPiece_UICtrl* cell = self.Get();
    if (cell != nullptr && cell->m_callback) cell->m_callback(cell->m_index, cell->m_info);
  });
}

void TownInventoryAvatarItemPiece_UICtrl::Setup(int index, const PersistentPlayerItem& item,
                                               const platform::SpriteAtlas* atlas) {
  m_index = index;
  m_info = item;
  ShowIcon(IconImg.Get(), item.ItemUID, atlas);
}

void TownInventoryAvatarItemPiece_UICtrl::SetItemIcon(bool on) {
  if (platform::Image* image = IconImg.Get()) platform::World::Current()->SetActive(image->GetGameObject(), on);
}
void TownInventoryAvatarItemPiece_UICtrl::SetApplied(bool on) { Show(AppliedMark, on); }
void TownInventoryAvatarItemPiece_UICtrl::SetSelected(bool on) {
  Show(SelectedPanel, on);
  Show(SelectedTopPanel, on);
}
void TownInventoryAvatarItemPiece_UICtrl::SetRedDot(bool on) { Show(NewMark, on); }
bool TownInventoryAvatarItemPiece_UICtrl::IsApplied() const { return Shown(AppliedMark); }
bool TownInventoryAvatarItemPiece_UICtrl::IsSelected() const { return Shown(SelectedPanel); }

void TownInventoryAvatarItemSlot_UICtrl::AddListener(std::function<void()> callback) {
  if (platform::Button* button = SelectBtn.Get()) button->OnClick().AddListener(std::move(callback));
}

void TownInventoryAvatarItemSlot_UICtrl::SetIcon(std::uint32_t itemUID, const platform::SpriteAtlas* atlas) {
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
  m_isSelected = on;
  Show(SelectedPanel, on);
  Show(UnselectedPanel, !on);
  platform::Text* name = NameText.Get();
  if (name == nullptr) return;
  if (auto* outline = name->GetGameObject().GetComponent<platform::Outline>()) {
    outline->SetEffectColor(on ? kSelectedOutline : kUnselectedOutline);
  }
}
