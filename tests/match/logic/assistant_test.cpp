// The Basic assistant on the game's stage in its plain costume: the goal
// text counts match breaks down, the ready button shows the character's
// icon, a press and a tap convert the brick on the fixed clock, and a stage
// without the assistant's information runs with it switched off.
#include <gtest/gtest.h>

#include "match/units/pomelo_skill.h"

#include "match/logic/match_assist.h"
#include "match_engine/flow/stage/match_db.h"
#include "tests/match/logic/pomelo_stage_kit.h"
#include "platform/routine/scheduler.h"
#include "tests/support/log_recorder.h"

using pomelo_stage::CPomeloStage;

namespace {

// The assistant table: items 201..205 are the five assistants.
std::vector<CMatchAssistRow> Rows() {
  std::vector<CMatchAssistRow> rows;
  // Row i pairs item 201 + i with enum value i, so item 203 is assistant 2, the one the witch test
  // calls BELVA. The order matters too: the test without a matching row erases the first entry to
  // drop POMELO.
  for (int i = 0; i < 5; ++i) rows.push_back({static_cast<std::uint32_t>(201 + i), static_cast<MatchAssistant>(i)});
  return rows;
}



// The HUD panel as the stage screens author it, built in code.
struct Panel {
  // Builds one root with the UI component and a child object for each reference the component
  // holds. The world owns them all, so `ui` is valid only as long as that world. The tests build
  // the panel after the stage is open and step a frame before they read it.
  explicit Panel(platform::World& world) {
    platform::GameObject& root = world.CreateObject("AssistUI");
    ui = &world.AddComponent<MatchAssistUI>(root);
    // The return type is spelled out because a lambda without it would return the object by value
    // instead of a reference to the one in the world.
    auto child = [&](const char* name) -> platform::GameObject& { return world.CreateObject(name, &root); };
    ui->GoalText = &world.AddComponent<platform::Text>(child("GoalText"));
    ui->activeAssistSkill = &world.AddComponent<platform::Button>(child("activeAssistSkill"));
    ui->assistSkillHintBalloon = &child("assistSkillHintBalloon");
    ui->assistIconEffect = &child("assistIconEffect");
    ui->pomeloAssistIcon = &child("pomeloAssistIcon");
    ui->tirsaAssistIcon = &child("tirsaAssistIcon");
    ui->belvaAssistIcon = &child("belvaAssistIcon");
    ui->quibaAssistIcon = &child("quibaAssistIcon");
    ui->kestiAssistIcon = &child("kestiAssistIcon");
    platform::GameObject& shotFrom = child("m_assistProjectilePos");
    // An off-centre place shows what the shot takes from here: the first test expects its start x
    // to equal this object's world x, but its start y to be 50, not the 7 set here.
    shotFrom.GetTransform().localPosition = {2.0f, 7.0f, 12.0f};
    ui->m_assistProjectilePos = &shotFrom;
    ui->m_assistNPCPos = &child("m_assistNPCPos");
    // Walks the addresses of the four director fields so that each gets a director on a child of
    // its own, though all four children share one name.
    for (auto* pd : {&ui->m_chargePD, &ui->m_actionStartPD, &ui->m_actionLoopPD, &ui->m_actionEndPD}) {
      auto& director = world.AddComponent<platform::PlayableDirector>(child("pd"));
      director.m_duration = 0.1;
      *pd = &director;
    }
  }
  // Reads the label at the moment of the call, so a test sees each change of the goal without
  // refreshing anything.
  const std::string& text() const { return ui->GoalText.Get()->GetText(); }
  MatchAssistUI* ui = nullptr;
};

// Opens the stage with POMELO as its assistant unless a test says otherwise. The player view and
// the break hook are statics, so they must be set before `open()` and cleared after each test. A
// test that needs another view replaces the override first and only then calls `open()`.
class Assistant : public ::testing::Test {
 protected:
  void SetUp() override {
    CMatchAssistPlayerView view;
    view.rows = Rows();
    view.stageAssistant = MatchAssistant::POMELO;
    MatchRegularAssistBase::__playerViewOverride = view;
    // Records when a break is due, not when the hook is called: the current game time plus the
    // delay. The lambda captures this fixture, so it must not outlive the test.
    MatchRegularAssistBase::__PlayBreakByMirrorBall = [this](MatchBrick*, float delay) {
      breaks.push_back(platform::Time::GameTime() + delay);
    };
  }
  // Both statics would otherwise reach the next test, the hook with a pointer to a fixture that is
  // gone. gtest calls this before it destroys the fixture, so the stage still exists here.
  void TearDown() override {
    MatchRegularAssistBase::__playerViewOverride.reset();
    MatchRegularAssistBase::__PlayBreakByMirrorBall = nullptr;
  }

  // Gives null when the stage does not load or never starts playing, so callers assert on the
  // result first. It does not wait for a still board: tests that pick a cell call
  // `StepUntilSettled` themselves.
  MatchRegularAssist_Basic* open() {
    if (!s.Open()) return nullptr;
    if (s.StepUntilPlaying() < 0) return nullptr;
    return MatchRegularAssist_Basic::Ext();
  }

  std::vector<double> breaks;
  CPomeloStage s;
};

TEST_F(Assistant, ThePlainCostumeChargesOnFiftyMatchBreaksAndConvertsTheTappedBrick) {
  MatchRegularAssist_Basic* assist = open();
  ASSERT_NE(assist, nullptr);
  ASSERT_TRUE(assist->IsAvailable());
  Panel panel(s.world);
  // The panel is created after the assistant was set up, so a frame has to pass before the label
  // is read.
  s.runtime.Step(1);
  EXPECT_EQ(panel.text(), "50");
  EXPECT_FALSE(panel.ui->activeAssistSkill.Get()->GetGameObject().ActiveSelf()) << "not ready yet";
  // POMELO's skill number; the converted cell must hold a unit of this same type at the end of the
  // test.
  EXPECT_EQ(static_cast<int>(assist->SkillType()), 6);

  // One damage info serves every call. It is generated for a match, yet HIT and
  // SIDE_EFFECT_OF_MATCH leave the goal at 50, so the broken type decides what counts, not the
  // damage.
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::MATCH);
  assist->CalculateAssistGoal(MatchBrokenType::HIT, dmg);
  assist->CalculateAssistGoal(MatchBrokenType::SIDE_EFFECT_OF_MATCH, dmg);
  EXPECT_EQ(panel.text(), "50") << "only match breaks count";
  // 50 - 49 leaves 1, which checks the last value before the goal; the single call below then
  // crosses to 0 and brings up the ready UI.
  for (int i = 0; i < 49; ++i) assist->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  EXPECT_EQ(panel.text(), "1");
  EXPECT_FALSE(assist->IsReadyUIShown());
  assist->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  EXPECT_EQ(panel.text(), "0");
  EXPECT_TRUE(assist->IsReadyUIShown());
  EXPECT_TRUE(panel.ui->activeAssistSkill.Get()->GetGameObject().ActiveSelf());
  EXPECT_TRUE(panel.ui->assistSkillHintBalloon.Get()->ActiveSelf());
  EXPECT_TRUE(panel.ui->pomeloAssistIcon.Get()->ActiveSelf()) << "the character's icon";
  EXPECT_FALSE(panel.ui->tirsaAssistIcon.Get()->ActiveSelf());
  // The 51st counted break: below zero the label shows a dash in place of a number, as it does for
  // the Turtle costume's goal of -1.
  assist->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  EXPECT_EQ(panel.text(), "-") << "further breaks count on below zero";

  // The press only starts the wait for a brick. Nothing is converted or counted until the tap
  // below.
  panel.ui->activeAssistSkill.Get()->OnClick().Invoke();
  EXPECT_TRUE(assist->isActivating);
  EXPECT_TRUE(panel.ui->assistIconEffect.Get()->ActiveSelf());
  // Waits for a still board so that the brick looked up at (4, 4) is the one the tap will meet.
  ASSERT_GE(s.StepUntilSettled(), 0);
  MatchBrick* brick = s.BrickAt(4, 4);
  ASSERT_NE(brick, nullptr);
  // The hit destroys this brick while the test still steps frames, so the later loop goes through
  // this reference and checks it for null instead of using the raw pointer.
  const platform::Ref<MatchBrick> target(brick);
  s.Swipe(4, 4, {0.0f, 0.0f});  // a tap: the touch input hands the brick to the assistant
  // The zero point for the times below: the break is due at 0.5 s, the sequence ends at 0.8 s and
  // the hit lands at 1.0 s.
  const double tappedAt = platform::Time::GameTime();
  EXPECT_FALSE(assist->isActivating);
  EXPECT_FALSE(panel.ui->assistIconEffect.Get()->ActiveSelf());
  EXPECT_TRUE(brick->IsPossessed()) << "no other effect takes the brick";
  // The activation is counted at the tap, well before the hit; the same check after the sequence
  // makes sure it is not counted twice.
  EXPECT_EQ(MatchGame::PlayData->ActivatedAssistCount, 1);
  ASSERT_EQ(assist->ShotCount(), 1);
  const MatchRegularAssistBase::CShot& shot = assist->LastShot();
  EXPECT_FLOAT_EQ(shot.fireDelay, 0.2f) << "the shot leaves at 0.2 s";
  // The lap time is thus 0.3 s: 0.2 + 0.3 = 0.5, which leaves another 0.3 s before the sequence
  // ends at 0.8.
  EXPECT_FLOAT_EQ(shot.fireDelay + shot.lapTime, 0.5f) << "and arrives at 0.5 s";
  EXPECT_FLOAT_EQ(shot.endDelay, 0.8f) << "the whole sequence";
  EXPECT_EQ(shot.target.ToString(), (CPoint{4, 4}).ToString());
  EXPECT_FLOAT_EQ(shot.start.y, 50.0f);
  EXPECT_FLOAT_EQ(shot.start.x, panel.ui->m_assistProjectilePos.Get()->WorldPosition().x);
  // The shot is the shipped template's projectile from the assistant's
  // pool: it leaves after its fire delay and goes back to the pool.
  ASSERT_NE(assist->ShotPool(), nullptr) << "the match config's assist projectile was not loaded";
  // Held as a reference because the projectile is followed over many frames; the loop tests it
  // again before each use.
  const platform::Ref<MatchAssistProjectile> projectile(assist->LastProjectile());
  ASSERT_TRUE(projectile);
  EXPECT_FALSE(projectile->IsMoving()) << "not before its fire delay";
  bool flew = false;
  // Twenty frames at 60 a second are about 0.33 s, enough to pass the 0.2 s fire delay, which
  // takes 12.
  for (int i = 0; i < 20 && !flew; ++i) {
    s.runtime.Step(1);
    flew = projectile && projectile->IsMoving();
  }
  EXPECT_TRUE(flew);

  // -1 stands for "not seen yet", and each time is kept from the first frame that shows it. An
  // event that never comes leaves -1, which fails the checks below. The loop may stop at the hit
  // because the sequence ends earlier, at 0.8 s against 1.0 s.
  double endedAt = -1.0, hitAt = -1.0;
  for (int i = 0; i < 90 && hitAt < 0.0; ++i) {
    s.runtime.Step(1);
    if (endedAt < 0.0 && !assist->IsMaking()) endedAt = platform::Time::GameTime();
    // The death must be caught while the object still exists: once the reference is null, no hit
    // time is recorded.
    if (hitAt < 0.0 && target.Get() != nullptr && target.Get()->IsDied()) hitAt = platform::Time::GameTime();
  }
  ASSERT_EQ(breaks.size(), 1u);
  // The tolerance is tight because the hook works out the due time from the delay. The two times
  // below are sampled once a frame and so are allowed one and a half frames.
  EXPECT_NEAR(breaks[0] - tappedAt, 0.5, 1e-4) << "the break starts as the shot arrives";
  EXPECT_NEAR(endedAt - tappedAt, 0.8, 1.5 / 60.0);
  EXPECT_NEAR(hitAt - tappedAt, 1.0, 1.5 / 60.0) << "the hit lands at 1.0 s";
  // The extra break that went below zero is not carried over: the new goal is the full 50, not 49.
  EXPECT_EQ(panel.text(), "50") << "the goal starts again";
  EXPECT_FALSE(assist->IsReadyUIShown());
  EXPECT_EQ(MatchGame::PlayData->ActivatedAssistCount, 1);
  // The converted cell holds the character's skill, of the character skill
  // class, standing there.
  const MatchSkill* made = nullptr;
  // The skill need not stand there on the frame of the hit, so the cell is polled for up to 60
  // frames. The cast gives null for an empty layer or for a unit that is no skill, and the loop
  // goes on.
  for (int i = 0; i < 60 && made == nullptr; ++i) {
    s.runtime.Step(1);
    made = dynamic_cast<const MatchSkill*>(s.board->Item(4, 4)->Item(MatchUnitLayer::PLAYGROUND));
  }
  ASSERT_NE(made, nullptr) << "a skill stands in the converted cell";
  EXPECT_EQ(made->UnitType(), 6);
  EXPECT_NE(dynamic_cast<const PomeloAssistSkill*>(made), nullptr);
}

// One real conversion comes first, so the count stands at 1 and the later check can tell "nothing
// added" from "never counted".
TEST_F(Assistant, ActivationWithoutABrickEndsWithoutConvertingAndTheButtonWorksAgain) {
  MatchRegularAssist_Basic* assist = open();
  ASSERT_NE(assist, nullptr);
  Panel panel(s.world);
  s.runtime.Step(1);
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::MATCH);
  for (int i = 0; i < 50; ++i) assist->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  panel.ui->activeAssistSkill.Get()->OnClick().Invoke();
  ASSERT_GE(s.StepUntilSettled(), 0);
  s.Swipe(4, 4, {0.0f, 0.0f});
  EXPECT_EQ(MatchGame::PlayData->ActivatedAssistCount, 1) << "a tapped brick is converted";
  // Lets the first sequence finish, since the goal goes back to 50 only at its end and the next 50
  // breaks have to fill the new one.
  ASSERT_GE(s.StepUntilSettled(), 0);
  for (int i = 0; i < 50; ++i) assist->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  panel.ui->activeAssistSkill.Get()->OnClick().Invoke();
  // Passes null directly, as the answer to "which brick?". It ends the wait but does not spend the
  // charge.
  assist->SetActiveAssistSkillBrick(nullptr);
  EXPECT_FALSE(assist->isActivating);
  EXPECT_TRUE(assist->IsReadyUIShown()) << "the ready UI stays";
  EXPECT_EQ(MatchGame::PlayData->ActivatedAssistCount, 1) << "no brick, no conversion";
  // No breaks were added since the failed try, so this press works on the charge that was kept.
  panel.ui->activeAssistSkill.Get()->OnClick().Invoke();
  EXPECT_TRUE(assist->isActivating);
}

TEST_F(Assistant, WithoutARowForTheStagesAssistantItIsOffAndItsPanelHidden) {
  CMatchAssistPlayerView view;
  view.rows = Rows();
  view.rows.erase(view.rows.begin());  // no row for POMELO, the stage's assistant
  view.stageAssistant = MatchAssistant::POMELO;
  MatchRegularAssistBase::__playerViewOverride = view;
  // Must exist before `open()`, because the message is written while the assistant is being set
  // up.
  LogRecorder log;
  MatchRegularAssist_Basic* assist = open();
  ASSERT_NE(assist, nullptr);
  EXPECT_FALSE(assist->IsAvailable());
  EXPECT_EQ(log.Count("MatchRegularAssist_Basic.setup(): the assistant is off, no row for the stage's assistant!"), 1);
  Panel panel(s.world);
  s.runtime.Step(1);
  EXPECT_FALSE(panel.ui->GetGameObject().ActiveSelf());
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::MATCH);
  // Ten more than the plain goal of 50, so an assistant that counted at all would be ready by now.
  for (int i = 0; i < 60; ++i) assist->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  EXPECT_FALSE(assist->IsReadyUIShown()) << "it never charges";
  const platform::RoutineHandle entering = platform::StartRoutine(*assist, assist->Appear(nullptr));
  // Checked with no frame stepped since the start, so the routine has to run to its end in the
  // first go.
  EXPECT_TRUE(entering.IsDone()) << "the entrance copes without models";
}

TEST_F(Assistant, AnUnknownCostumeIsWornAsThePlainOne) {
  CMatchAssistPlayerView view;
  view.rows = Rows();
  view.stageAssistant = MatchAssistant::TIRSA;
  // Slot 1 is TIRSA's, by the assistant's enum value, just as the Turtle test uses slot 3 for
  // QUIBA.
  view.equippedSkin[1] = 9999;  // not in the costume table
  // Gives the costume table an entry, so the lookup misses in a filled table. Had this costume
  // been taken by mistake, the goal would be 75 instead of 50.
  view.skinTable[5000] = MatchAssistantSkin::RANGER;
  MatchRegularAssistBase::__playerViewOverride = view;
  MatchRegularAssist_Basic* assist = open();
  ASSERT_NE(assist, nullptr);
  EXPECT_TRUE(assist->IsAvailable());
  EXPECT_EQ(assist->Skin(), MatchAssistantSkin::DEFAULT);
  EXPECT_EQ(assist->RemainGoal(), 50);
  EXPECT_EQ(static_cast<int>(assist->SkillType()), 7);
}

TEST_F(Assistant, TheTutorialsConversionTakesTheNearestBrickWhenItsCellHoldsNone) {
  MatchRegularAssist_Basic* assist = open();
  ASSERT_NE(assist, nullptr);
  ASSERT_GE(s.StepUntilSettled(), 0);
  MatchBrick* atTutorialCell = s.BrickAt(3, 3);
  ASSERT_NE(atTutorialCell, nullptr);
  atTutorialCell->Vanish();  // the cell the tutorial names is empty now
  // No frame is stepped after `Vanish`, so the cell has to be empty at once.
  ASSERT_EQ(s.BrickAt(3, 3), nullptr);
  std::vector<CPoint> converted;
  // Needs neither a charge nor a press. The chosen cell is reported before the call returns, as
  // the next check runs without a step.
  assist->DoAssist(0, VoidDelegate<CPoint>([&converted](CPoint p) { converted.push_back(p); }));
  ASSERT_EQ(converted.size(), 1u);
  // The distance adds rows and columns: (2, 3) gives 1 and passes, the diagonal (2, 2) gives 2 and
  // fails.
  EXPECT_EQ(std::abs(converted[0].m_row - 3) + std::abs(converted[0].m_col - 3), 1) << "a neighbour of (3, 3)";
  EXPECT_NE(s.BrickAt(converted[0].m_row, converted[0].m_col), nullptr);
  EXPECT_EQ(MatchGame::PlayData->ActivatedAssistCount, 1);
  ASSERT_EQ(assist->ShotCount(), 1);
  EXPECT_FLOAT_EQ(assist->LastShot().endDelay, 0.7f) << "ready, end and one lap";
  for (int i = 0; i < 60 && assist->IsMaking(); ++i) s.runtime.Step(1);
  EXPECT_FALSE(assist->IsMaking());
}

// The goals come from a static function, so no stage is opened. -1 means a costume that never
// charges, and a value outside the enum gets the same answer.
TEST(AssistantGoals, EachCostumeHasItsGoal) {
  EXPECT_EQ(MatchRegularAssistBase::GoalOfSkin(MatchAssistantSkin::DEFAULT), 50);
  EXPECT_EQ(MatchRegularAssistBase::GoalOfSkin(MatchAssistantSkin::RANGER), 75);
  EXPECT_EQ(MatchRegularAssistBase::GoalOfSkin(MatchAssistantSkin::PAJAMAS), 40);
  EXPECT_EQ(MatchRegularAssistBase::GoalOfSkin(MatchAssistantSkin::TURTLE), -1);
  EXPECT_EQ(MatchRegularAssistBase::GoalOfSkin(static_cast<MatchAssistantSkin>(-1)), -1);
}

}  // namespace

// The witch view must be in the options when the stage is built, so this test does not use the
// fixture and sets and clears the player view itself.
TEST(WitchAssistant, ReachingTheGoalFiresAtOnceAtAFreeBrickAndCountsOneActivation) {
  pomelo_stage::Options options;
  options.view = MatchViewType::WITCH;
  CPomeloStage s(options);
  CMatchAssistPlayerView view;
  view.rows = Rows();
  // In this view the equipped item picks the assistant, not `stageAssistant`: 203 finds the third
  // row, and with it skill 8.
  view.assistItem = 203;  // BELVA
  MatchRegularAssistBase::__playerViewOverride = view;
  ASSERT_TRUE(s.Open());
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  MatchRegularAssist_Witch* witch = MatchRegularAssist_Witch::Ext();
  ASSERT_NE(witch, nullptr);
  ASSERT_TRUE(witch->IsAvailable());
  EXPECT_EQ(static_cast<int>(witch->SkillType()), 8);
  Panel panel(s.world);
  s.runtime.Step(1);
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::MATCH);
  for (int i = 0; i < 50; ++i) witch->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  EXPECT_TRUE(witch->IsMaking()) << "no button: the skill fires at once";
  EXPECT_EQ(MatchGame::PlayData->ActivatedAssistCount, 1);
  ASSERT_EQ(witch->ShotCount(), 1);
  // Looked up before any frame is stepped, while the brick aimed at is still in its cell.
  MatchBrick* target = s.BrickAt(witch->LastShot().target.m_row, witch->LastShot().target.m_col);
  ASSERT_NE(target, nullptr) << "aimed at a brick";
  EXPECT_TRUE(target->IsPossessed());
  // The goal stays at 0 here, unlike the Basic assistant's, which counts below zero while it waits
  // for the press.
  witch->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  EXPECT_EQ(panel.text(), "0") << "no counting while the sequence runs";
  for (int i = 0; i < 60 && witch->IsMaking(); ++i) s.runtime.Step(1);
  EXPECT_FALSE(witch->IsMaking());
  EXPECT_EQ(panel.text(), "50");
  MatchRegularAssistBase::__playerViewOverride.reset();
}

TEST(WitchAssistant, WithNoFreeBrickTheSequenceStillRunsCountsOnceAndResetsTheGoal) {
  pomelo_stage::Options options;
  options.view = MatchViewType::WITCH;
  CPomeloStage s(options);
  CMatchAssistPlayerView view;
  view.rows = Rows();
  view.assistItem = 201;
  MatchRegularAssistBase::__playerViewOverride = view;
  ASSERT_TRUE(s.Open());
  ASSERT_GE(s.StepUntilPlaying(), 0);
  ASSERT_GE(s.StepUntilSettled(), 0);
  MatchRegularAssist_Witch* witch = MatchRegularAssist_Witch::Ext();
  ASSERT_NE(witch, nullptr);
  const int holder = MatchDMG::GEN().GenerateID();
  // Possession is what makes a brick unavailable to the assistant, so taking every block leaves it
  // no target while the board still looks full.
  for (const auto& ref : __LOGIC_::BlockGroup()) {
    if (MatchBlock* block = ref.Get()) block->Possess(holder);  // every brick taken by another effect
  }
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::MATCH);
  for (int i = 0; i < 50; ++i) witch->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  const double startedAt = platform::Time::GameTime();
  EXPECT_TRUE(witch->IsMaking());
  EXPECT_EQ(MatchGame::PlayData->ActivatedAssistCount, 1);
  for (int i = 0; i < 90 && witch->IsMaking(); ++i) s.runtime.Step(1);
  EXPECT_FALSE(witch->IsMaking());
  // 0.7 s is 42 frames at 60 a second, well inside the loop's 90; the tolerance is two and a half
  // frames.
  EXPECT_NEAR(platform::Time::GameTime() - startedAt, 0.7, 2.5 / 60.0) << "ready, one lap and the end";
  // No shot is made, yet the activation was counted and the goal starts again at 50.
  EXPECT_EQ(witch->ShotCount(), 0);
  EXPECT_EQ(witch->RemainGoal(), 50);
  MatchRegularAssistBase::__playerViewOverride.reset();
}

TEST_F(Assistant, TheTurtleCostumeNeverChargesAndFlagsNoBrickColour) {
  CMatchAssistPlayerView view;
  view.rows = Rows();
  view.stageAssistant = MatchAssistant::QUIBA;
  // Two lookups lead to the costume: slot 3 holds QUIBA's equipped item 4003, and the table turns
  // 4003 into TURTLE.
  view.equippedSkin[3] = 4003;
  view.skinTable[4003] = MatchAssistantSkin::TURTLE;
  MatchRegularAssistBase::__playerViewOverride = view;
  MatchRegularAssist_Basic* assist = open();
  ASSERT_NE(assist, nullptr);
  EXPECT_EQ(assist->Skin(), MatchAssistantSkin::TURTLE);
  Panel panel(s.world);
  s.runtime.Step(1);
  EXPECT_EQ(panel.text(), "-");
  EXPECT_EQ(static_cast<int>(assist->SkillType()), 16) << "no skill";
  EXPECT_FALSE(__MODE_::IsAssistBrick(MatchBrickBit::BRICK_1));
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::MATCH);
  // A hundred breaks exceed even the highest goal, the Ranger's 75, and still change nothing.
  for (int i = 0; i < 100; ++i) assist->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  EXPECT_FALSE(assist->IsReadyUIShown());
  EXPECT_EQ(panel.text(), "-");
}

// The skill aimed at a cell without a brick: the invalid-cell mark shows on
// that cell's unit, at the selection mark's height, for a second.
TEST_F(Assistant, ATapOnACellWithoutABrickShowsTheInvalidMarkThereForASecond) {
  MatchRegularAssist_Basic* assist = open();
  ASSERT_NE(assist, nullptr);
  Panel panel(s.world);
  s.runtime.Step(1);
  auto info = std::make_shared<CSkillSpawnInfo>(static_cast<int>(MatchSkillType::BOMB), SpawnUnitFlag::NONE,
                                                CMatchBlockExtInfos{});
  // Puts a bomb at (2, 2), so the cell holds a unit that is not a brick. The unit is needed as
  // well: the mark's place is compared with it below.
  ASSERT_NE(PomeloUnitBuilder::Ext()->Build({2, 2}, info, true), nullptr);
  ASSERT_GE(s.StepUntilSettled(), 0);
  const CDamageInfoPtr dmg = MatchDMG::GEN().Generate(MatchDamageType::MATCH);
  for (int i = 0; i < 50; ++i) assist->CalculateAssistGoal(MatchBrokenType::MATCH, dmg);
  panel.ui->activeAssistSkill.Get()->OnClick().Invoke();
  ASSERT_TRUE(assist->isActivating);
  auto* input = s.logic->GetGameObject().GetComponent<MatchInput>();
  ASSERT_NE(input, nullptr);
  MatchInputSwapLogic* swap = input->SwapLogic();
  platform::GameObject* invalid = swap->InvalidMarkObj();
  ASSERT_NE(invalid, nullptr);
  ASSERT_NE(swap->MarkObj(), nullptr);
  EXPECT_FALSE(invalid->ActiveSelf());

  s.Swipe(2, 2, {0.0f, 0.0f});
  EXPECT_EQ(MatchGame::PlayData->ActivatedAssistCount, 0) << "no brick, no conversion";
  EXPECT_EQ(swap->SelectedBlock(), nullptr);
  EXPECT_FALSE(swap->MarkObj()->ActiveSelf());
  ASSERT_TRUE(invalid->ActiveSelf());
  // The mark takes x and z from the unit in the cell but its height from the selection mark, which
  // is placed even while inactive.
  const glm::vec3 unit = s.board->Item(2, 2)->Item(MatchUnitLayer::PLAYGROUND)->GetGameObject().WorldPosition();
  EXPECT_FLOAT_EQ(invalid->WorldPosition().x, unit.x);
  EXPECT_FLOAT_EQ(invalid->WorldPosition().z, unit.z);
  EXPECT_FLOAT_EQ(invalid->WorldPosition().y, swap->MarkObj()->WorldPosition().y);
  const double shownAt = platform::Time::GameTime();
  while (invalid->ActiveSelf() && platform::Time::GameTime() - shownAt < 2.0) s.runtime.Step(1);
  // The loop above gives up after two seconds, so a mark that never goes away fails here instead
  // of hanging the test.
  EXPECT_FALSE(invalid->ActiveSelf());
  EXPECT_NEAR(platform::Time::GameTime() - shownAt, 1.0, 0.05) << "shown for a second";
}
