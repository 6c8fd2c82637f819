#pragma once
// Screen-space balloons over objects of the town: speech texts, the
// favour-mission mark, emotion icons and furniture marks. One manager per
// town scene keeps them in three layers shown and hidden as groups, pools
// them per kind, and moves every live balloon each frame to the screen
// point of the world object it follows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "framework/app/resources/opal_object_pool.h"
#include "framework/foundation/delegates.h"
#include "game/shell/red_dot.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/object/reflection.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/graphic.h"

enum class BalloonLayer : std::int32_t { TEXT = 0, ICON = 1, FURNITURE = 2 };
struct BalloonLayerLayout {
  static constexpr int LAST = 2;
  static constexpr int COUNT = 3;
  static constexpr std::int32_t MASK = 7;
};
struct BalloonLayerFlag {
  static constexpr std::int32_t TEXT = 1;
  static constexpr std::int32_t ICON = 2;
  static constexpr std::int32_t FURNITURE = 4;
};
struct BalloonLayerFlagLayout {
  static constexpr std::int32_t Default_Mask = 3;
};
enum class NPCEmotionType : std::int32_t { ANGRY = 0, SAD = 1, HI = 2, HAPPY = 3, OOPS = 4 };
struct NPCEmotionLayout {
  static constexpr int LAST = 4;
  static constexpr int COUNT = 5;
};

enum class TownBalloonKind : std::int32_t { Text = 0, FavorMission = 1, NPCEmotion = 2, Furniture = 3 };

class TownBalloonMgr;

// What every balloon kind shares: the on-screen object that is moved and
// the world object it follows. Each kind is a template of the town scene
// laid out under the manager; the manager's pools hand out copies.
class TownBalloonBase : public OpalComponent {
 public:
  platform::Ref<platform::GameObject> m_followPanel;

  virtual BalloonLayer Layer() const = 0;
  // Gives the balloon back to the manager.
  virtual void Realease() = 0;
  virtual TownBalloonKind Kind() const = 0;

  platform::GameObject* Follow() const { return m_followPos.Get(); }
  // The last screen point it was placed at (pixels, y up) and its depth.
  const glm::vec3& ScreenPoint() const { return m_screenPoint; }
  bool IsPooled() const { return m_pooled; }

  // Places the balloon when its target is alive; a gone target leaves it
  // where it was last placed.
  void UpdatePosition();
  void _updatePosition();

 protected:
  void setFollow(platform::GameObject* follow);

 private:
  friend class TownBalloonMgr;
  platform::Ref<platform::GameObject> m_followPos;
  glm::vec3 m_screenPoint{0.0f};
  bool m_pooled = false;
};

class TownBalloonText final : public TownBalloonBase {
 public:
  static constexpr std::int32_t MASK = BalloonLayerFlag::TEXT;
  platform::Ref<platform::Text> m_text;
  FIELDS(m_followPanel, m_text)

  BalloonLayer Layer() const override { return BalloonLayer::TEXT; }
  TownBalloonKind Kind() const override { return TownBalloonKind::Text; }
  void Realease() override;
  // The line as given (a "#" line is a text key).
  const std::string& Text() const { return m_shown; }
  void SetText(const std::string& text);
  void SetFollow(platform::GameObject* follow) { setFollow(follow); }
  void Awake() override;

 private:
  // The lines a balloon is given have room made for them as it is made, so
  // a longer line than the last one shown does not grow them in a frame.
  static constexpr std::size_t kLineRoom = 256;
  std::string m_shown;
};

class TownBalloonIcon final : public TownBalloonBase {
 public:
  platform::Ref<platform::Image> m_icon;
  platform::Ref<platform::Image> m_Bg;
  FIELDS(m_followPanel, m_icon, m_Bg)

  BalloonLayer Layer() const override { return BalloonLayer::ICON; }
  TownBalloonKind Kind() const override { return TownBalloonKind::FavorMission; }
  void Realease() override;
  void SetData(platform::GameObject* follow, platform::Sprite* iconSprite, platform::Sprite* bgSprite);
  void SetFollow(platform::GameObject* follow) { setFollow(follow); }
};

// The mark over a furniture place of the shop interior: the new mark while
// its red-dot position counts new pieces, the exchange mark otherwise.
class TownBalloonFurniture final : public TownBalloonBase {
 public:
  platform::Ref<platform::GameObject> ExchangePanel;
  platform::Ref<platform::GameObject> NewMarkPanel;
  RedDotPos m_markPos = RedDotPos::Balloon_Furniture_Pos_1;
  FIELDS(m_followPanel, ExchangePanel, NewMarkPanel, m_markPos)

  BalloonLayer Layer() const override { return BalloonLayer::FURNITURE; }
  TownBalloonKind Kind() const override { return TownBalloonKind::Furniture; }
  void Realease() override;
  void SetData(platform::GameObject* follow, RedDotPos markPos);
  void UpdateFollowPos(platform::GameObject* follow);
  void SetFollow(platform::GameObject* follow) { UpdateFollowPos(follow); }

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;

 private:
  void onRedDot(int count);
  VoidDelegate<int> m_redDot;
  bool m_bound = false;
  RedDotPos m_boundPos = RedDotPos::Balloon_Furniture_Pos_1;
};

class TownBalloonNPCEmotion final : public TownBalloonBase {
 public:
  enum class BallloonState : std::int32_t { CLOSED = 0, OPENING = 1, OPENED = 2, CLOSING = 3 };

  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  std::vector<platform::Ref<platform::PlayableDirector>> m_emotionPD;  // by NPCEmotionType
  FIELDS(m_followPanel, m_openPD, m_closePD, m_emotionPD)

  BalloonLayer Layer() const override { return BalloonLayer::ICON; }
  TownBalloonKind Kind() const override { return TownBalloonKind::NPCEmotion; }
  void Realease() override;
  void SetData(platform::GameObject* follow, NPCEmotionType type);
  BallloonState State() const { return m_curState; }
  NPCEmotionType Emotion() const { return m_emotion; }
  platform::PlayableDirector* CurrentEmotion() const { return m_curPD.Get(); }
  // Adds its open and close routines, made and not started (see
  // `TownNpc::AddRoutineRoom`).
  void AddRoutineRoom(std::vector<platform::Routine>& room) {
    room.push_back(co_open());
    room.push_back(co_close());
  }

 protected:
  void enable() override;
  void disable() override;

 private:
  platform::Routine co_open();
  platform::Routine co_close();
  void stopRoutine();

  platform::Ref<platform::PlayableDirector> m_curPD;
  BallloonState m_curState = BallloonState::CLOSED;
  NPCEmotionType m_emotion = NPCEmotionType::HI;
  platform::RoutineHandle m_routine;
};

class TownBalloonMgr final : public OpalSingleton<TownBalloonMgr> {
 public:
  platform::Ref<TownBalloonText> m_pfText;
  platform::Ref<TownBalloonIcon> m_pfIcon;
  platform::Ref<TownBalloonFurniture> m_pfFurniture;
  platform::Ref<TownBalloonNPCEmotion> m_pfNPCEmotion;
  FIELDS(m_pfText, m_pfIcon, m_pfFurniture, m_pfNPCEmotion)

  void SetLayer(std::int32_t flag) { m_layerFlag = flag; }
  std::int32_t LayerFlag() const { return m_layerFlag; }
  std::int32_t ActiveFlags() const { return m_activeFlags; }
  void ShowBalloon();
  void HideBalloon();
  bool IsShowAll(std::int32_t flags) const { return (m_activeFlags & flags) == flags; }
  bool IsLayerPanelActive(BalloonLayer layer) const;

  // Each takes a balloon of its kind from its pool (a template copy when
  // the pool is empty; a missing template throws in the pool).
  TownBalloonText* AssignText(platform::GameObject* followPos, const std::string& text);
  TownBalloonIcon* AssignFavorMission(platform::GameObject* followPos);
  TownBalloonFurniture* AssignFurniture(platform::GameObject* followPos, RedDotPos markPos);
  TownBalloonNPCEmotion* AssignNPCEmotion(platform::GameObject* followPos, NPCEmotionType type);
  // Makes ahead the balloons a town of this many characters shows at once;
  // a smaller town than one reserved for makes nothing.
  void ReserveFor(int characters);
  // Adds the routines of the emotion balloons that many characters show
  // at once, made and not started (see `TownNpc::AddRoutineRoom`).
  void AddRoutineRoom(std::vector<platform::Routine>& room, int characters);
  // Give a live balloon back to its pool; a gone or pooled one is ignored.
  void ReleaseText(TownBalloonText* balloon);
  void ReleaseIcon(TownBalloonIcon* balloon);
  void ReleaseFurniture(TownBalloonFurniture* balloon);
  void ReleaseNPCEmotion(TownBalloonNPCEmotion* balloon);

  // Live balloons (shown or waiting in a hidden layer), for tests.
  const std::vector<platform::Ref<TownBalloonBase>>& LiveBalloons() const { return m_live; }
  int PooledCount() const;

  void LateUpdate() override;

 protected:
  void initialize() override;
  void setup() override;

 private:
  template <class T>
  T* assign(COpalObjectPoolT<T>& pool, platform::GameObject* followPos, bool toLast);
  template <class T>
  void release(COpalObjectPoolT<T>& pool, T* balloon);

  platform::Ref<platform::GameObject> m_canvas;
  std::array<platform::Ref<platform::GameObject>, BalloonLayerLayout::COUNT> m_layerPanel;
  std::int32_t m_layerFlag = 0;
  std::int32_t m_activeFlags = 0;
  int m_reservedFor = 0;
  COpalObjectPoolT<TownBalloonText> m_textPool;
  COpalObjectPoolT<TownBalloonIcon> m_iconPool;
  COpalObjectPoolT<TownBalloonNPCEmotion> m_npcEmotionPool;
  COpalObjectPoolT<TownBalloonFurniture> m_furniturePool;
  static constexpr std::size_t kFurnitureMarksRoom = 32;
  std::vector<platform::Ref<TownBalloonBase>> m_live;
};
