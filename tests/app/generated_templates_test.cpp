// The committed generated screen templates wire their screens when loaded.
#include <gtest/gtest.h>

#include <string>

#include "app/startup_component.h"
#include "platform/content/object_tree.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"
#include "ui/common/multi_reward.h"
#include "tests/support/shipped_tree.h"

namespace {

// The first root of a shipped template, read into an inactive scene.
platform::GameObject* LoadShipped(platform::Runtime& runtime, const std::string& address) {
  // An address the catalog doesn't hold gives nullptr with no failure recorded here; the caller's
  // ASSERT_NE reports it and ends the test.
  const platform::CatalogEntry* entry = runtime.Catalog().Find(address);
  if (entry == nullptr) return nullptr;
  constexpr platform::SceneHandle kProbe = 1000;
  // Set before the load, so the template's objects arrive in a scene that is already inactive.
  runtime.GetWorld().SetSceneActive(kProbe, false);
  const auto result = shipped_tree::Load(runtime.GetWorld(), runtime.Catalog(), *entry, kProbe);
  // EXPECT rather than ASSERT, because a fatal assertion returns void and can't be used in a
  // function that returns a pointer.
  EXPECT_TRUE(result.ok) << result.error;
  return result.ok ? result.roots.front() : nullptr;
}

// Turns a component reference into its owning object, which can be compared with what FindChild
// returns. An unwired reference becomes nullptr instead of being dereferenced.
template <class T>
platform::GameObject* ObjectOf(const platform::Ref<T>& ref) {
  return ref.Get() != nullptr ? &ref->GetGameObject() : nullptr;
}

}  // namespace

TEST(GeneratedTemplates, TheMultiRewardPopupHasItsFourPiecesWired) {
  // Declared before the runtime, so the count at the end also covers the boot and both loads.
  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"});
  RegisterGameTypes();
  platform::GameObject* root = LoadShipped(runtime, "Assets/Contents/Remote/UI/Common/PF_MultiRewardUI");
  ASSERT_NE(root, nullptr);
  auto* popup = root->GetComponent<PomeloMultiReward_UICtrl>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(ObjectOf(popup->m_touchBtn), root->FindChild("m_touchBtn"));
  EXPECT_EQ(popup->m_exChangeMentObj.Get(), root->FindChild("m_exChangeMentObj"));
  EXPECT_EQ(ObjectOf(popup->m_openPD), root->FindChild("m_openPD"));
  EXPECT_EQ(ObjectOf(popup->m_closePD), root->FindChild("m_closePD"));
  EXPECT_EQ(ObjectOf(popup->m_reloadPD), root->FindChild("m_reloadPD"));
  // Fatal, since the loop below indexes m_pieces from 0 to 3.
  ASSERT_EQ(popup->m_pieces.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // The number in the name must match the list position: for i = 2, m_pieces[2] has to sit on
    // the object m_pieces_2, so swapped entries fail too.
    platform::GameObject* pieceObject = root->FindChild("m_pieces_" + std::to_string(i));
    ASSERT_NE(pieceObject, nullptr);
    PomeloMultiRewardPiece_UICtrl* piece = popup->m_pieces[i].Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(&piece->GetGameObject(), pieceObject);
    // Looked up under this piece's own object, as all four pieces use the same child names.
    EXPECT_EQ(ObjectOf(piece->m_iconImg), pieceObject->FindChild("m_iconImg"));
    EXPECT_EQ(ObjectOf(piece->m_countText), pieceObject->FindChild("m_countText"));
    EXPECT_EQ(ObjectOf(piece->m_exIconImg), pieceObject->FindChild("m_exIconImg"));
    EXPECT_EQ(ObjectOf(piece->m_exCountText), pieceObject->FindChild("m_exCountText"));
    EXPECT_EQ(ObjectOf(piece->m_exchangePD), pieceObject->FindChild("m_exchangePD"));
  }

  platform::GameObject* box = LoadShipped(runtime, "Assets/Contents/Remote/UI/Common/PF_RewardBoxUI");
  ASSERT_NE(box, nullptr);
  auto* boxCtrl = box->GetComponent<PomeloRewardBoxUI_Ctrl>();
  ASSERT_NE(boxCtrl, nullptr);
  EXPECT_EQ(ObjectOf(boxCtrl->m_director), box->FindChild("m_director"));
  EXPECT_EQ(log.ErrorCount(), 0);
}
