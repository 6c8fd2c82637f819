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

#include "framework/app/core/opal_singleton.h"
#include "platform/object/ref.h"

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

// One balloon: what it shows and the world object it follows. Drawn as a
// plate with its text (or mark) on the balloon canvas.
class TownBalloon final : public platform::Component {
 public:
  TownBalloonKind Kind() const { return m_kind; }
  BalloonLayer Layer() const;
  const std::string& Text() const { return m_text; }
  NPCEmotionType Emotion() const { return m_emotion; }
  platform::GameObject* Follow() const { return m_followPos.Get(); }
  // The last screen point it was placed at (pixels, y up) and its depth.
  const glm::vec3& ScreenPoint() const { return m_screenPoint; }
  bool IsPooled() const { return m_pooled; }

  void SetText(const std::string& text);
  void SetFollow(platform::GameObject* follow);
  // Places the balloon when its target is alive; a gone target leaves it
  // where it was last placed.
  void UpdatePosition();
  // Gives the balloon back to the manager.
  void Realease();

 private:
  friend class TownBalloonMgr;
  TownBalloonKind m_kind = TownBalloonKind::Text;
  std::string m_text;
  NPCEmotionType m_emotion = NPCEmotionType::HI;
  std::int32_t m_markPos = 17;
  platform::Ref<platform::GameObject> m_followPos;
  glm::vec3 m_screenPoint{0.0f};
  bool m_pooled = false;
};

class TownBalloonMgr final : public OpalSingleton<TownBalloonMgr> {
 public:
  static constexpr float kPlateHeight = 22.0f;

  void SetLayer(std::int32_t flag) { m_layerFlag = flag; }
  std::int32_t LayerFlag() const { return m_layerFlag; }
  std::int32_t ActiveFlags() const { return m_activeFlags; }
  void ShowBalloon();
  void HideBalloon();
  bool IsShowAll(std::int32_t flags) const { return (m_activeFlags & flags) == flags; }
  bool IsLayerPanelActive(BalloonLayer layer) const;

  TownBalloon* AssignText(platform::GameObject* followPos, const std::string& text);
  TownBalloon* AssignFavorMission(platform::GameObject* followPos);
  TownBalloon* AssignFurniture(platform::GameObject* followPos, std::int32_t markPos);
  TownBalloon* AssignNPCEmotion(platform::GameObject* followPos, NPCEmotionType type);
  // Gives a live balloon back to its pool; a gone or pooled one is ignored.
  void Release(TownBalloon* balloon);

  // Live balloons (shown or waiting in a hidden layer), for drawing and
  // for tests.
  const std::vector<platform::Ref<TownBalloon>>& LiveBalloons() const { return m_live; }
  int PooledCount() const;

  void LateUpdate() override;

 protected:
  void initialize() override;
  void setup() override;

 private:
  TownBalloon* assign(TownBalloonKind kind, platform::GameObject* followPos);
  platform::GameObject* makeBalloonObject(TownBalloonKind kind);

  platform::Ref<platform::GameObject> m_canvas;
  std::array<platform::Ref<platform::GameObject>, BalloonLayerLayout::COUNT> m_layerPanel;
  std::int32_t m_layerFlag = 0;
  std::int32_t m_activeFlags = 0;
  std::array<std::vector<platform::Ref<TownBalloon>>, 4> m_pools;
  std::vector<platform::Ref<TownBalloon>> m_live;
};
