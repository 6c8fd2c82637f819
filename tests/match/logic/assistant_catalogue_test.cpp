// The assistant catalogue: kind conversions, template addresses and the
// skill an assistant makes in each costume.
#include <gtest/gtest.h>

#include "match/logic/match_assistant_helper.h"

namespace {
using H = CMatchAssistantHelper;
// The answer expected for anything outside the assistants 0 to 4, written as a number so that the
// test fixes the value itself.
constexpr auto NONE = static_cast<MatchAssistant>(5);
}  // namespace

TEST(AssistantCatalogue, KindConversionsAnswerNoneOutsideTheFiveAssistants) {
  struct Case {
    int in;
    int npc;        // ToNPCKind(in)
    int assistant;  // ToAssistant(NPCKind in)
  };
  // NPC kinds run one ahead of assistants, so each input is read both ways. As an assistant 5 is
  // out of range and gives 28, but as an NPC kind it is the fifth assistant, 4. Zero is the
  // reverse: assistant 0 is NPC 1, while NPC 0 is no assistant. The last row feeds 28 back in and
  // must get none again.
  const Case cases[] = {{0, 1, 5}, {1, 2, 0}, {4, 5, 3}, {5, 28, 4}, {6, 28, 5}, {-1, 28, 5}, {28, 28, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(H::ToNPCKind(static_cast<MatchAssistant>(c.in))), c.npc) << c.in;
    EXPECT_EQ(static_cast<int>(H::ToAssistant(static_cast<NPCKind>(c.in))), c.assistant) << c.in;
  }
}

TEST(AssistantCatalogue, ItemUidsMapOntoTheFiveAssistantsAndNothingElse) {
  EXPECT_EQ(H::ConvertFromItemUID(201), MatchAssistant::POMELO);
  EXPECT_EQ(H::ConvertFromItemUID(205), MatchAssistant::KESTI);
  // 200 and 206 lie just outside the range. 0 and 200 also guard the lower end: subtracting 201
  // from an unsigned 200 wraps to 4294967295 instead of going negative.
  for (std::uint32_t uid : {0u, 200u, 206u, 4294967295u}) EXPECT_EQ(H::ConvertFromItemUID(uid), NONE) << uid;
}

TEST(AssistantCatalogue, AddressesCarryTheNameAndTheThreeDigitSkinNumber) {
  const struct {
    std::string got;
    // The skin number is padded to three digits (RANGER is 001), while the skill view's 201 goes
    // in as given. The atlas row mixes two spellings, QUIBA for the folder and Quiba in the file
    // name, so one name string cannot serve both.
    const char* expected;
  } cases[] = {
      {H::ToMatchPrefabPath(MatchAssistant::TIRSA, MatchAssistantSkin::RANGER),
       "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Match/TIRSA/Assistant_TIRSA_001"},
      {H::ToMatchPrefabPath(MatchAssistant::POMELO, MatchAssistantSkin::DEFAULT),
       "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Match/POMELO/Assistant_POMELO_000"},
      {H::ToAppearsScenePrefabPath(MatchAssistant::BELVA, MatchAssistantSkin::TURTLE),
       "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Appears/BELVA/Assistant_BELVA_003"},
      {H::ToInventoryPrefabPath(MatchAssistant::QUIBA, MatchAssistantSkin::PAJAMAS),
       "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Town/QUIBA/Assistant_QUIBA_002"},
      {H::ToMatchWitchApprenticePath(MatchAssistant::KESTI),
       "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Match/KESTI/WitchApprentice_KESTI"},
      {H::ToAppearsSceneWitchApprenticePath(MatchAssistant::POMELO),
       "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Appears/POMELO/WitchApprentice_POMELO"},
      {H::ToSkillCutPrefabPath(MatchAssistant::BELVA), "Assets/Contents/Remote/Puzzle/Match/Assistant/SkillCut/Prefabs/BELVA"},
      {H::ToInventoryUISkillPrefabPath(MatchAssistant::POMELO, 201),
       "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skill/POMELO/PF_SkillView_201"},
      {H::ToInventoryUISkinAtlas(MatchAssistant::QUIBA),
       "Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skin/QUIBA/Item_Quiba_Atlas"},
      // outside the catalogue: no address at all
      {H::ToMatchPrefabPath(NONE, MatchAssistantSkin::DEFAULT), ""},
      {H::ToMatchPrefabPath(MatchAssistant::TIRSA, static_cast<MatchAssistantSkin>(4)), ""},
      {H::ToInventoryUISkinAtlas(static_cast<MatchAssistant>(-1)), ""},
      {H::ToMatchWitchApprenticePath(NONE), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(AssistantCatalogue, OnlyTheRangerCostumeMakesTheRangerSkill) {
  struct Case {
    MatchAssistant assistant;
    MatchAssistantSkin skin;
    int skill;
  };
  // The ranger skill lies five above the assistant's usual one: POMELO 6 and 11, KESTI 10 and 15.
  // PAJAMAS and TURTLE stay in the usual run, with TIRSA at 7 and BELVA at 8. An unknown assistant
  // or skin gives 16, so QUIBA in skin 9 does not fall back to the default costume.
  const Case cases[] = {
      {MatchAssistant::POMELO, MatchAssistantSkin::DEFAULT, 6}, {MatchAssistant::POMELO, MatchAssistantSkin::RANGER, 11},
      {MatchAssistant::TIRSA, MatchAssistantSkin::PAJAMAS, 7},  {MatchAssistant::BELVA, MatchAssistantSkin::TURTLE, 8},
      {MatchAssistant::KESTI, MatchAssistantSkin::RANGER, 15},  {MatchAssistant::KESTI, MatchAssistantSkin::DEFAULT, 10},
      {NONE, MatchAssistantSkin::DEFAULT, 16},                  {MatchAssistant::QUIBA, static_cast<MatchAssistantSkin>(9), 16},
  };
  for (const Case& c : cases) {
    // The label prints both inputs as numbers, so a failing row can be found even where the value
    // has no name, as in skin 9.
    EXPECT_EQ(static_cast<int>(H::ToSkillType(c.assistant, c.skin)), c.skill)
        << static_cast<int>(c.assistant) << "/" << static_cast<int>(c.skin);
  }
}
