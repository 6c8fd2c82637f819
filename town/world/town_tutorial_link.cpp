/*
 * Carries out the tutorial's requests on whichever town is loaded when the call comes. Calls look
 * up the manager, camera, warp registry or menu afresh and keep no pointer to them, so one service
 * object can outlive a town. Requests about the favour character go to the hooks given at
 * construction instead.
 */
#include "town/world/town_tutorial_link.h"

#include <utility>

#include "town/world/town_action_ui.h"
#include "town/world/town_camera.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "town/world/town_warp.h"

namespace {

// Null while no town manager exists; callers test the result at each use.
TownManager* Town() { return TownManager::IsExist() ? TownManager::Inst() : nullptr; }

class CTownTutorialServices final : public ITownTutorialServices {
 public:
  explicit CTownTutorialServices(TownTutorialNpcHooks npcs) : m_npcs(std::move(npcs)) {}
  void ChangeToDistrict(TownDistrictID district, std::int32_t toWarpID) override {
    // The tutorial names warps by plain number, which must match TownWarpID: 6 is Market.
    if (TownManager* town = Town()) town->Tutorial_ChangeToDistrict(district, static_cast<TownWarpID>(toWarpID));
  }
  // The result is a world position. It is empty both when there is no warp registry and when the
  // registry has no warp of that id, so the caller has one case to handle.
  std::optional<glm::vec3> WarpSpawnPosition(std::int32_t warpID) const override {
    if (!TownWarpObjectManager::IsExist()) return std::nullopt;
    const TownWarpObject* warp = TownWarpObjectManager::Ext()->FindWarp(static_cast<TownWarpID>(warpID));
    if (warp == nullptr) return std::nullopt;
    return warp->SpawnPositon();
  }
  void FullShot(const glm::vec3& ground, float lapTime, Done done) override {
    // Without a current camera the shot is skipped and done is not called; Moving behaves the same
    // way.
    if (TownCamera* camera = TownCamera::Current()) camera->FullShot(ground, lapTime, std::move(done));
  }
  void Moving(const glm::vec3& ground, float lapTime, Done done) override {
    if (TownCamera* camera = TownCamera::Current()) camera->Moving(ground, lapTime, std::move(done));
  }
  void WarpTo(const glm::vec3& ground) override {
    if (TownCamera* camera = TownCamera::Current()) camera->WarpTo(ground);
  }
  void FollowZoomIn(const platform::GameObject& target) override {
    if (TownManager* town = Town()) town->FollowZoomIn(target);
  }
  std::optional<glm::vec2> WorldToScreen(const glm::vec3& world) const override {
    glm::vec2 screen(0.0f);
    // The projection reports failure through its return value, and the untouched zero in screen
    // must not be taken for a real point.
    if (!TownWorldToScreen(world, screen)) return std::nullopt;
    return screen;
  }
  // The shop interior's slots come with the town's furniture; until a
  // district holds them there is none to find.
  std::optional<glm::vec3> FurnitureSlotPosition(std::int32_t) const override { return std::nullopt; }
  void PlayHoldRing(const glm::vec3& world, float holdTime) override {
    if (TownAction_UICtrl* action = actionUI()) action->PlayHoldRing(world, holdTime);
  }
  void StopHoldRing() override {
    if (TownAction_UICtrl* action = actionUI()) action->StopHoldRing();
  }
  void OpenIndoorUI(std::int32_t kind) override {
    if (!TownMainUI::IsExist()) return;
    if (TownMenu_UICtrl* menu = TownMainUI::Ext()->TownMenuUI()) menu->OpenIndoorUI(kind);
  }
  // A hook left unset gives the same answer as a hook that finds no character.
  std::optional<Npc> FavorNpc() const override { return m_npcs.favorNpc ? m_npcs.favorNpc() : std::nullopt; }
  void HoldFavorNpc() override {
    if (m_npcs.holdFavorNpc) m_npcs.holdFavorNpc();
  }
  bool TouchFavorNpc(Done onReached) override {
    // The test of the hook comes first, so with none set the result is false and onReached is
    // neither moved nor called.
    return m_npcs.touchFavorNpc && m_npcs.touchFavorNpc(std::move(onReached));
  }

 private:
  TownTutorialNpcHooks m_npcs;
  // Null when there is no town or when the town has no action overlay, so the ring calls need a
  // single test.
  static TownAction_UICtrl* actionUI() {
    TownManager* town = Town();
    return town != nullptr ? town->m_actionUI.Get() : nullptr;
  }
};

}  // namespace

std::unique_ptr<ITownTutorialServices> MakeTownTutorialServices(TownTutorialNpcHooks npcs) {
  return std::make_unique<CTownTutorialServices>(std::move(npcs));
}
