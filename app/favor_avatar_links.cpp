/*
 * Puts a dressed copy of the town player's avatar into two screens by filling their spawn hooks,
 * and ties the ready popup to the town's news lock. Both hooks run one routine, which loads the
 * player template, copies its avatar, dresses the copy and answers when its models are in or the
 * wait runs out. The popup's hook first builds a picture and a camera for the copy to stand
 * before; the other puts the copy straight under the given object. Objects may be destroyed during
 * those frames, so they are held as Refs and looked up again after each wait.
 */
#include "app/favor_avatar_links.h"

#include <functional>
#include <memory>
#include <utility>

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match/screens/ready/favor_ready_popup.h"
#include "match/screens/views/favor_mission_main_view.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "framework/app/core/opal_app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/camera.h"
#include "social/avatar_view.h"
#include "town/world/assistant_model.h"
#include "town/world/player_avatar.h"
#include "town/world/town_manager.h"
#include "town/world/town_player.h"

namespace {

using Template = std::shared_ptr<COpalPrefabT<TownPlayer>>;
using Answer = std::function<void(PlayerAvatar* avatar)>;

// Holds the player template while its copy lives, and gives back the
// picture a character view made for it.
class CFavorAvatarHold final : public platform::Component {
 public:
  // Filled as soon as the copy exists. The view and picture below are set only for the popup's
  // copy, once it is dressed, and stay empty for the other screen.
  Template m_template;
  platform::Ref<CharacterViewCtrl> m_view;
  platform::Ref<platform::RawImage> m_picture;

  // Runs when the copy goes, whichever screen it was in. An empty picture Ref, or a picture
  // already destroyed, skips the release; the template is given back in either case.
  void OnDestroy() override {
    if (m_picture.Get() != nullptr) social_avatar::ReleasePicture(m_view.Get(), m_picture.Get());
    if (m_template) m_template->Dispose();
    m_template.reset();
  }
};

// The dressing waits at most this long for the worn models: a model that
// never arrives leaves its slot bare, never the screen closed.
constexpr int kMaxDressFrames = 600;

// Copies the template's avatar under `parent` (local placement), dresses
// it in the loadout's worn slots and answers once every model has come;
// null when the template or its avatar is missing or the parent went.
platform::Routine co_spawnDressed(platform::Ref<platform::GameObject> parent, Answer answer, const char* owner) {
  // The parameters live in the routine's frame across the waits. `owner` is a bare pointer, so
  // callers must pass text that outlives the routine, as the string literals below do.
  Template handle = OpalRes::GetPrefabT<TownPlayer>(TownPlayer::kPrefab);
  while (!handle->IsDone()) co_yield platform::WaitNextFrame{};
  const TownPlayer* player = handle->CompT();
  // Looked up only after the load, since the screen may have closed meanwhile.
  platform::GameObject* under = parent.Get();
  const PlayerAvatar* origin = player != nullptr ? player->m_avatar.Get() : nullptr;
  if (origin == nullptr || under == nullptr) {
    OpalLog::Warning(std::string("[Favor] ") + owner + ": " +
                     (origin == nullptr ? "the player template carries no avatar" : "the avatar's place went"));
    // No hold component exists yet, so the early exits must dispose of the template themselves.
    // They also answer null, so the caller is not left waiting.
    handle->Dispose();
    answer(nullptr);
    co_return;
  }
  PlayerAvatar* avatar = COpalAutoCore::Inst().InstantiateT<PlayerAvatar>(origin, *under, false);
  if (avatar == nullptr) {
    handle->Dispose();
    answer(nullptr);
    co_return;
  }
  avatar->GetGameObject().SetName(player->GetGameObject().Name());
  // Attached before the dressing: if the copy is destroyed during the wait below, the template is
  // still given back.
  platform::World::Current()->AddComponent<CFavorAvatarHold>(avatar->GetGameObject()).m_template = handle;
  if (PomeloGame::__IsExist()) WearTownLoadout(*avatar, PomeloGame::MyUserInfo().Loadout);
  const platform::Ref<PlayerAvatar> made(avatar);
  // The Ref is tested before IsLoad(), which would otherwise be called on a destroyed avatar. At
  // 60 frames a second the limit is ten seconds.
  for (int frame = 0; frame < kMaxDressFrames && made.Get() != nullptr && made->IsLoad(); ++frame) {
    co_yield platform::WaitNextFrame{};
  }
  // Null if the copy was destroyed while waiting; after a timeout it is the avatar as far as it
  // got.
  answer(made.Get());
}

void StartSpawn(platform::GameObject& parent, Answer answer, const char* owner) {
  platform::Routine co = co_spawnDressed(platform::Ref<platform::GameObject>(&parent), std::move(answer), owner);
  OpalApp::RunCo(std::move(co));
}

// The popup's slot gets a picture filling it; far from the town, under the
// picture so it goes with it, the view's camera looks at the avatar.
platform::GameObject& MakeView(platform::GameObject& slot, CharacterViewCtrl*& view, platform::RawImage*& picture) {
  platform::World& world = *platform::World::Current();
  platform::GameObject& root = world.CreateObject("AvatarView", &slot);
  auto& rect = world.AddComponent<platform::RectTransform>(root);
  // Anchors at opposite corners with no size delta make the picture exactly as large as the slot,
  // and it follows when the slot is resized.
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  world.AddComponent<platform::CanvasRenderer>(root);
  picture = &world.AddComponent<platform::RawImage>(root);
  picture->SetRaycastTarget(false);
  platform::GameObject& stage = world.CreateObject("AvatarViewStage", &root);
  stage.GetTransform().localPosition = {5000.0f, 5000.0f, 0.0f};
  platform::GameObject& model = world.CreateObject("Model", &stage);
  model.GetTransform().localPosition = {0.0f, -1.45f, -10.0f};
  // Starts inactive; the spawn hook calls the view's On() only once the avatar is dressed.
  platform::GameObject& eye = world.CreateInactiveObject("Camera", &stage);
  auto& camera = world.AddComponent<platform::Camera>(eye);
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(1.7f);
  camera.SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
  view = &world.AddComponent<CharacterViewCtrl>(eye);
  // Must be set before this returns: the spawn hook asks the view for its target parent at once,
  // to place the avatar there.
  view->m_targetParent = platform::Ref<platform::GameObject>(&model);
  social_avatar::ConnectPicture(*view, picture);
  return root;
}

}  // namespace

void InstallFavorAvatarLinks() {
  // Without a town there is no news to hold back, so both calls do nothing.
  CFavorReadyTownNews::__Lock = [](bool lock) {
    if (!TownManager::IsExist()) return;
    if (lock) {
      TownManager::Inst()->TownNewsLock();
    } else {
      TownManager::Inst()->TownNewsUnlock();
    }
  };
  CFavorReadyAvatar::__Spawn = [](platform::GameObject& slot, CFavorReadyAvatar::Done done) {
    CharacterViewCtrl* view = nullptr;
    platform::RawImage* picture = nullptr;
    platform::GameObject& root = MakeView(slot, view, picture);
    // The popup can close before the answer comes, so the callback captures Refs; the raw pointers
    // could dangle by then.
    const platform::Ref<platform::GameObject> made(&root);
    const platform::Ref<CharacterViewCtrl> viewRef(view);
    const platform::Ref<platform::RawImage> pictureRef(picture);
    StartSpawn(*view->TargetParent(), [made, viewRef, pictureRef, done](PlayerAvatar* avatar) {
      CharacterViewCtrl* v = viewRef.Get();
      if (avatar == nullptr || made.Get() == nullptr || v == nullptr) {
        // The view is of no use without its avatar. Destroying its root also takes the stage, the
        // camera and any copy standing under them.
        if (platform::GameObject* gone = made.Get()) platform::World::Current()->Destroy(*gone);
        if (done) done(nullptr);
        return;
      }
      // Dereferenced without a test because the routine adds this component before it can answer
      // with an avatar.
      auto& hold = *avatar->GetGameObject().GetComponent<CFavorAvatarHold>();
      hold.m_view = viewRef;
      hold.m_picture = pictureRef;
      v->On();
      // The popup gets the root of the whole view, not the avatar, so destroying that one object
      // clears everything made here.
      if (done) done(made.Get());
    }, "FavorMissionReadyPopup_UICtrl");
  };
  FavorMissionAvatarHooks::__Spawn = [](platform::GameObject& parent, FavorMissionAvatarHooks::Spawned spawned) {
    // No view or picture is made here, so the caller gets the avatar's own object.
    StartSpawn(parent, [spawned](PlayerAvatar* avatar) {
      if (spawned) spawned(avatar != nullptr ? &avatar->GetGameObject() : nullptr);
    }, "MatchTimeScoreView_FM_Main");
  };
}
