"""Writes the interface scenes of the turn-limited stages (the HUD over the
board, the mission intro, the clear banner, the reward, result and fail
screens' binders): regular stages to content/match/scenes/ui_scene_regular.json,
witch-world stages to ui_scene_witch.json and weekly challenge stages to
ui_scene_weekly.json, and the assistants' skill cut-in figures to
match/prefabs/skill_cut_<name>.json. The regular stage's result and fail screens are the
hand layouts of make_stage_result_screens.py. Run from the repository root:
python3 tools/ui_layouts/make_match_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (CLEAR, with_button_sounds, CREAM, GOLD, INK, Node, SHADE, WHITE, add_texts, at, auto_agent, button,  # noqa: E402
                        close_button, director, fill, icon, image, label, panel, rect, top, write)
from make_ready_screens import ASSISTANTS, FIGURE_COLORS  # noqa: E402
from make_stage_result_screens import fail_screen, result_screen  # noqa: E402

BOOSTERS = [5, 6, 7]  # swap, one hit, sphere hit (PointKind)
# Each booster's own icon, by booster index (a slot shows the one of its
# booster).
BOOSTER_ICONS = ["T_GUI_Icon_Booster_Swap", "T_GUI_Icon_Booster_OneHit", "T_GUI_Icon_Booster_SphereHit"]

# The captions these scenes add (English, Japanese); the regular result
# and fail screens' own are written with their layouts.
TEXTS = {
    "ID_STAGE_CLEAR": ("Clear!", "クリア！"),
    "ID_STAGE_BOOSTER_USE": ("Touch the board to use the booster.", "盤面をタッチしてブースターを使おう。"),
    "ID_STAGE_RESULT_SCORE": ("Final score", "最終スコア"),
    "ID_STAGE_RESULT_WITCH_POINTS": ("Witch points earned", "獲得した魔女ポイント"),
}


# The stage's screens keep their order among themselves below the popups
# that open over a stage (the shops, the reward popups), which the modal
# configuration spawns at order 0.
STAGE_ORDER = -50


def canvas_root(name, order=0, backing=None, active=True):
    root = Node(name, rect((0, 0), (1, 1)), active)
    root.add("Canvas", m_sortingOrder=STAGE_ORDER + order)
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=[1080, 1920])
    root.add("GraphicRaycaster")
    if backing:
        image(root, backing, raycast=True)
    return root


def goal_piece(parent, name, r):
    node = parent.child(name, r)
    image(node, [1, 1, 1, 0.9], "T_GUI_Panel_Row", sliced=True)
    img = icon(node, "Icon", at(0, 14, 84, 84))
    count = label(node, "Count", at(0, -48, 120, 44), size=36, color=INK)
    mark = icon(node, "Reached", at(34, -40, 48, 48), "T_GUI_Icon_Check", active=False)
    node.add("MatchGoalPiece_UICtrl", m_Image=img.ref("Image"), m_Text=count.ref("Text"),
             m_reachImg=[mark.ref("Image")])
    return node


def toggle_info(parent, name, r):
    node = button(parent, name, r, style="grey")
    on = icon(node, "On", fill(10), "T_GUI_Button_Green")
    off = icon(node, "Off", fill(10), "T_GUI_Button_Disabled", active=False)
    return node, {"OnPanel": on.ref(), "OffPanel": off.ref()}


def option_panel(parent):
    body = panel(parent, "OptionPanel", at(0, 200, 760, 760), active=False)
    sfx, sfx_toggle = toggle_info(body, "SfxBtn", at(-160, 160, 240, 140))
    music, music_toggle = toggle_info(body, "MusicBtn", at(160, 160, 240, 140))
    icon(sfx, "Icon", at(0, 0, 72, 72), "T_GUI_Icon_Info")
    icon(music, "Icon", at(0, 0, 72, 72), "T_GUI_Icon_Time")
    quit_btn = button(body, "QuitBtn", at(0, -120, 420, 130), style="red", icon="T_GUI_Icon_Back")
    close = close_button(body, top(24, 100, 100, x=300))
    body.add("MatchOption_UICtrl", m_quitBtn=quit_btn.ref("Button"), m_sfxBtn=sfx.ref("Button"),
             m_musicBtn=music.ref("Button"), m_closeBtn=close.ref("Button"), m_toggleSFX=sfx_toggle,
             m_toggleMusic=music_toggle)
    return body


def booster_slot(parent, index, x):
    node = parent.child("Slot%d" % index, at(x, 0, 200, 200))
    image(node, CLEAR, raycast=True)
    node.add("Button")
    on = panel(node, "Stocked", fill(), "T_GUI_Button_Blue", raycast=False)
    off = panel(node, "Empty", fill(), "T_GUI_Button_Disabled", raycast=False, active=False)
    on_icons = [icon(on, "Booster%d" % i, at(0, 10, 110, 110), BOOSTER_ICONS[i]) for i in range(3)]
    off_icons = [icon(off, "Booster%d" % i, at(0, 10, 110, 110), BOOSTER_ICONS[i], [0.6, 0.6, 0.6, 1])
                 for i in range(3)]
    lock = icon(node, "Lock", at(0, 0, 100, 100), "T_GUI_Icon_Lock", active=False)
    info = panel(node, "Info", at(56, -70, 96, 60), "T_GUI_Panel_Dark", raycast=False)
    count = label(info, "Count", fill(4), size=36, color=CREAM)
    plus_empty = icon(node, "PlusEmpty", at(70, 70, 50, 50), "T_GUI_Icon_Plus", active=False)
    plus_stocked = icon(node, "PlusStocked", at(70, 70, 50, 50), "T_GUI_Icon_Check", active=False)
    selected = icon(node, "Selected", fill(-8), "T_GUI_Bar_Fill", color=[1, 0.86, 0.42, 0.45], active=False)
    node.add("MatchBoosterActivePiece_UICtrl", SelectBtn=node.ref("Button"), ActivationPanel=on.ref(),
             ActivationItemImg=[i.ref() for i in on_icons], DeactivatePanel=off.ref(),
             DeactivateItemImg=[i.ref() for i in off_icons], LockPanel=lock.ref(), InfoPanel=info.ref(),
             ItemCountText=count.ref("Text"), PlusActiveImg=plus_empty.ref(), PlusInactiveImg=plus_stocked.ref(),
             SelectedItemImg=selected.ref())
    return node


def medal_slider(parent):
    body = parent.child("ScoreSlider", at(0, -60, 860, 100))
    track = panel(body, "Track", at(0, 0, 820, 36), "T_GUI_Panel_Dark", raycast=False)
    fill_node = track.child("Fill", fill(4))
    fill_node.add("Image", m_color=GOLD, m_raycastTarget=False, m_type=3, m_fillAmount=0, m_fillMethod=0)
    medals = [icon(body, "Medal%d" % i, at(-410 + 205 * i, 0, 90, 90), "T_GUI_Icon_Star") for i in range(1, 5)]
    fields = {"scoreSlider": fill_node.ref("Image")}
    for i, medal in enumerate(medals, 1):
        fields["level%dMedal" % i] = medal.ref("Image")
    body.add("WeeklyChallengeMatchLevelSliderView", **fields)
    body.add("WeeklyChallengeMatchLevelSliderController", view=body.ref("WeeklyChallengeMatchLevelSliderView"))
    return body


def booster_balloon(parent):
    body = panel(parent, "BoosterBalloon", at(0, 420, 420, 240), "T_GUI_Panel_Popup", raycast=False, active=False)
    img = icon(body, "Icon", at(0, 0, 160, 160))
    body.add("MatchBoosterBalloon_UICtrl", m_img=img.ref("Image"), m_director=director(body, "BalloonPD", 0.8))
    return body


# A cut scene over the board: a dark band with its figure, shown while its
# timeline plays.
def cut_scene(parent, name, sprite, seconds):
    body = panel(parent, name, at(0, 0, 1080, 520), "T_GUI_Panel_Dark", raycast=False, active=False)
    icon(body, "Figure", at(0, 0, 300, 300), sprite, GOLD)
    return {"m_panel": body.ref(), "m_director": director(body, "PD", seconds)}


# The skill cut-ins, one player per kind of skill: a band across the board
# where the assistant's cut-in figure, borrowed from the main view, stands
# while the player's timeline plays.
SKILL_CUTS = ["Airplane", "Missile", "Bomb", "MirrorBall", "Mix", "Assist"]


def skill_cut(parent, kind):
    body = panel(parent, "SkillCut_" + kind, at(0, 120, 1080, 420), "T_GUI_Panel_Dark", raycast=False, active=False)
    label(body, "Kind", at(260, 0, 480, 90), size=56, color=GOLD, text=kind)
    root = body.child("SkeletonRoot", at(-240, 0, 10, 10))
    body.add("MatchSkillCutCtrl", m_skeletonRoot=root.ref("RectTransform"), m_director=director(body, "PD", 0.9))
    return body.ref("MatchSkillCutCtrl")


# The assistant's figure for the cut-ins (the main view loads one per stage).
def skill_cut_figure(index, name):
    root = Node(name, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 320)))
    image(root, FIGURE_COLORS[index], "T_GUI_Panel_Popup", sliced=True)
    icon(root, "Face", at(0, 40, 140, 140), "T_GUI_Icon_Heart", color=WHITE)
    label(root, "Name", at(0, -110, 280, 60), size=36, color=INK, text=name.capitalize())
    return root


def play_area(root, top_edge, bottom_edge, covers):
    """The stretch of the screen between `top_edge` units under its top and
    `bottom_edge` over its bottom that the stage frames its board in; the
    board keeps clear of `covers`."""
    area = root.child("PlayArea", rect((0, 0), (1, 1), (0, (bottom_edge - top_edge) / 2),
                                       (0, -(top_edge + bottom_edge))))
    area.add("MatchPlayArea", m_covers=[c.ref("RectTransform") for c in covers])
    return area


def hud(root, family="Basic"):
    bar = panel(root, "TopBar", top(0, 1080, 330), "T_GUI_Panel_Title", raycast=False)
    stage_box = panel(bar, "StageBox", at(-420, 30, 170, 150), "T_GUI_Panel_Row", raycast=False)
    stage = label(stage_box, "StageNumber", fill(8), size=64, color=INK)
    turns_box = panel(bar, "TurnsBox", at(-190, 30, 230, 200), "T_GUI_Panel_Popup", raycast=False)
    turns = label(turns_box, "Turns", fill(10), size=96, color=INK)
    goals = [goal_piece(bar, "Goal%d" % i, at(60 + 150 * i, 30, 136, 190)) for i in range(4)]
    goal_pos = bar.child("GoalPos", at(285, 30, 10, 10))
    option_btn = button(root, "OptionBtn", top(350, 110, 110, x=455), style="yellow", icon="T_GUI_Icon_Settings")
    booster_bar = root.child("BoosterBar", rect((0.5, 0), (0.5, 0), (110, 170), (700, 220)))
    # Where the board is drawn: under the top bar (and the weekly score bar
    # under it), over the booster bar, clear of the gear.
    play_area(root, 555 if family == "WeeklyChallenge" else 330, 280, [option_btn])
    slots = [booster_slot(booster_bar, i, -230 + 230 * i) for i in range(3)]
    # The selected booster's name over what it does; the bar fills both in.
    desc = panel(root, "BoosterDesc", rect((0.5, 0), (0.5, 0), (0, 350), (760, 130)), "T_GUI_Panel_Dark",
                 raycast=False, active=False)
    desc_name = label(desc, "Name", at(0, 30, 720, 50), "ID_BOOSTER_SWAP_NAME", 38, GOLD)
    desc_text = label(desc, "Label", at(0, -26, 720, 60), "ID_BOOSTER_SWAP_DESC", 32, CREAM)
    booster_bar.add("MatchBoosterActive_UICtrl", ActhvesType=BOOSTERS, BoosterPiece=[s.ref("MatchBoosterActivePiece_UICtrl") for s in slots],
                    DescPanel=desc.ref(), DescName=desc_name.ref("Text"), DescText=desc_text.ref("Text"))
    spheres = panel(root, "MagicSpheres", rect((0, 0), (0, 0), (125, 170), (210, 200)), "T_GUI_Panel_Row")
    gauges = [icon(spheres, "Gauge%d" % i, at(-60 + 60 * i, 40, 50, 50), "T_GUI_Icon_Star", GOLD) for i in range(3)]
    sphere_count = label(spheres, "Count", at(-20, -50, 120, 50), size=40, color=INK)
    buy = button(spheres, "BuyBtn", at(70, -50, 64, 64), style="green", icon="T_GUI_Icon_Plus")
    spheres.add("MatchMagicSpheres_UICtrl", m_gauges=[g.ref() for g in gauges], m_countText=sphere_count.ref("Text"),
                m_buyBtn=buy.ref("Button"))
    shuffle = panel(root, "ShufflePanel", at(0, 0, 700, 200), "T_GUI_Panel_Dark", raycast=False, active=False)
    label(shuffle, "Label", fill(10), None, 48, CREAM)
    options = option_panel(root)
    balloon = booster_balloon(root)
    extra = {"m_boosterBalloonUI": balloon.ref("MatchBoosterBalloon_UICtrl"),
             "m_cutsceneBoosterAirplane": cut_scene(root, "AirplaneCutScene", "T_GUI_Icon_Star", 1.2),
             "m_showPD": director(root, "ShowPD", 0.5), "m_addTurnPD": director(root, "AddTurnPD", 0.3)}
    extra |= {"m_skillCut_" + kind: skill_cut(root, kind) for kind in SKILL_CUTS}
    if family != "Witch":
        extra["m_cutsceneQueensBuff"] = cut_scene(root, "QueensBuffCutScene", "T_GUI_Icon_Gold", 1.2)
    if family == "WeeklyChallenge":
        # The week's score and its four levels under the top bar, clear of
        # the options button on the right.
        score_bar = panel(root, "ScoreBar", top(335, 900, 220, x=-90), "T_GUI_Panel_Row", raycast=False)
        score = label(score_bar, "Score", at(0, 55, 500, 80), size=60, color=INK, text="0")
        levels = [label(score_bar, "Level%d" % i, at(-410 + 205 * i, 0, 160, 40), size=30, color=INK)
                  for i in range(1, 5)]
        slider = medal_slider(score_bar)
        extra |= {"m_scoreText": score.ref("Text"), "m_scoreLevelValueText": [l.ref("Text") for l in levels],
                 "sliderController": slider.ref("WeeklyChallengeMatchLevelSliderController")}
    # The stage's music: the start view plays it, and it comes back after a
    # scene the stage opens over itself (an episode, the assistants' page).
    extra["m_bgmClip"] = {"asset": STAGE_MUSIC}
    main_type = "MatchRegular_MainUI_" + family
    root.add(main_type, m_canvas=root.ref("Canvas"), m_curStageText=stage.ref("Text"),
             m_modeLimitText=turns.ref("Text"), **extra, m_goalPiece=[g.ref("MatchGoalPiece_UICtrl") for g in goals],
             m_goalPos=goal_pos.ref("RectTransform"), m_optionBtn=option_btn.ref("Button"),
             m_optionPanel=options.ref("MatchOption_UICtrl"),
             m_boosterPanel=booster_bar.ref("MatchBoosterActive_UICtrl"), m_shufflePanel=shuffle.ref())
    return [root.ref(main_type), spheres.ref("MatchMagicSpheres_UICtrl"),
            options.ref("MatchOption_UICtrl")]


def mission(root, family="Basic"):
    body = panel(root, "MissionPanel", at(0, 100, 900, 620))
    desc = label(body, "Desc", top(60, 800, 120), size=44, color=INK)
    goals = [goal_piece(body, "Goal%d" % i, at(-300 + 200 * i, -60, 170, 220)) for i in range(4)]
    # The intro's timelines: in, the mystery-box notice, out (the witch
    # world's intro has only the first).
    timelines = {"m_startPD": director(root, "StartPD", 1.0)}
    if family != "Witch":
        timelines |= {"m_endPD": director(root, "EndPD", 0.4), "m_mysteryBoxPD": director(root, "MysteryBoxPD", 0.8)}
    root.add("MatchRegular_MissionUI_" + family, m_descText=desc.ref("Text"),
             m_goalPiece=[g.ref("MatchGoalPiece_UICtrl") for g in goals], **timelines)
    return root.ref("MatchRegular_MissionUI_" + family)


def clear_banner(root):
    body = panel(root, "Banner", at(0, 200, 900, 420), "T_GUI_Panel_Title", raycast=False)
    label(body, "Label", top(40, 800, 120), "ID_STAGE_CLEAR", 72, CREAM)
    stars = body.child("Stars", at(0, -80, 600, 160))
    for i in range(3):
        icon(stars, "Star%d" % i, at(-200 + 200 * i, 0, 150, 150), "T_GUI_Icon_Star", GOLD)
    close = button(root, "CloseBtn", fill(), style="grey")
    close.components[2]["fields"] = {"m_color": CLEAR, "m_raycastTarget": True}
    root.add("CanvasGroup")
    root.add("MatchStageClearUI", m_closeBtn=close.ref("Button"), m_starObjs=stars.ref())
    return root.ref("MatchStageClearUI")


def reward(root):
    close = button(root, "CloseBtn", at(0, -600, 420, 130), style="green", icon="T_GUI_Icon_Check")
    root.add("MatchStageRewardUI", m_closeBtn=close.ref("Button"))
    return root.ref("MatchStageRewardUI")


def result(root, family="Basic"):
    if family == "Witch":
        return witch_result(root)
    body = panel(root, "ResultPanel", at(0, 0, 960, 1300))
    label(body, "Title", top(40, 800, 90), "ID_STAGE_RESULT_TITLE", 64, INK)
    gold = panel(body, "Gold", top(150, 500, 110), "T_GUI_Panel_Row", raycast=False)
    icon(gold, "Icon", at(-180, 0, 80, 80), "T_GUI_Icon_Gold")
    gold_count = label(gold, "Count", at(40, 0, 300, 90), size=54, color=INK)
    gold_target = gold.child("Target", at(-180, 0, 10, 10))
    next_btn = button(body, "NextBtn", at(220, -520, 380, 130), "ID_STAGE_RESULT_NEXT", "green")
    town_btn = button(body, "TownBtn", at(-220, -520, 380, 130), "ID_STAGE_RESULT_TOWN", "blue")
    extra = {}
    if family == "WeeklyChallenge":
        label(body, "ScoreCaption", top(300, 700, 60), "ID_STAGE_RESULT_SCORE", 40, INK)
        final = label(body, "FinalScore", top(370, 700, 110), size=72, color=INK)
        extra = {"finalScore": final.ref("Text")}
    root.add("CanvasGroup")
    root.add("MatchRegular_ResultUI_" + family,
             m_userGoldUI={"Root": gold.ref(), "Count": gold_count.ref("Text"),
                           "ProjectileTargetPos": gold_target.ref("RectTransform")},
             **extra, m_closeUI={"m_nextBtn": next_btn.ref("Button"), "m_townBtn": town_btn.ref("Button")})
    return root.ref("MatchRegular_ResultUI_" + family)


# The witch world's result: the witch points gained, closed by a touch.
def witch_result(root):
    body = panel(root, "ResultPanel", at(0, 0, 960, 1300))
    label(body, "Title", top(40, 800, 90), "ID_STAGE_RESULT_TITLE", 64, INK)
    label(body, "Caption", top(150, 800, 56), "ID_STAGE_RESULT_WITCH_POINTS", 38, INK)
    points = panel(body, "WitchPoints", top(220, 500, 110), "T_GUI_Panel_Row", raycast=False)
    icon(points, "Icon", at(-180, 0, 80, 80), "T_GUI_Icon_Star", GOLD)
    count = label(points, "Count", at(40, 0, 300, 90), size=54, color=INK)
    target = points.child("Target", at(-180, 0, 10, 10))
    touch = label(body, "TouchText", at(0, -520, 700, 90), "ID_MULTI_REWARD_TOUCH", 44, INK)
    close = button(root, "CloseBtn", fill(), style="grey")
    close.components[2]["fields"] = {"m_color": CLEAR, "m_raycastTarget": True}
    root.add("CanvasGroup")
    root.add("MatchRegular_ResultUI_Witch",
             m_userWitchUI={"Root": points.ref(), "Count": count.ref("Text"),
                            "ProjectileTargetPos": target.ref("RectTransform")},
             m_closeUI={"TouchText": touch.ref("Text"), "CloseBtn": close.ref("Button")})
    return root.ref("MatchRegular_ResultUI_Witch")


def fail(root, family="Basic"):
    body = panel(root, "FailPanel", at(0, 0, 960, 1200))
    label(body, "Title", top(40, 800, 90), "ID_STAGE_FAIL_TITLE", 64, INK)
    label(body, "GoalCaption", top(140, 800, 56), "ID_STAGE_FAIL_GOALS", 38, INK)
    goals = [goal_piece(body, "Goal%d" % i, at(-300 + 200 * i, 250, 170, 220)) for i in range(4)]
    label(body, "Offer", at(0, 80, 800, 56), "ID_STAGE_FAIL_OFFER", 38, INK)
    add = label(body, "AddTurns", at(0, -10, 300, 110), size=72, color=INK)
    retry = button(body, "RetryBtn", at(0, -160, 520, 150), style="green")
    label(retry, "Label", at(-120, 0, 240, 100), "ID_STAGE_FAIL_RETRY", 44, CREAM)
    icon(retry, "Icon", at(40, 0, 56, 56), "T_GUI_Icon_Gold")
    price = label(retry, "Price", at(160, 0, 170, 100), size=48, color=CREAM)
    # The witch world has no restart: its give-up button takes the middle.
    restart = None
    if family != "Witch":
        restart = button(body, "RestartBtn", at(-220, -420, 380, 130), "ID_STAGE_FAIL_RESTART", "blue")
    close = button(body, "CloseBtn", at(220 if restart else 0, -420, 380, 130), "ID_STAGE_FAIL_CLOSE", "red")
    restart_field = {"m_restartBtn": restart.ref("Button")} if restart else {}
    root.add("CanvasGroup")
    root.add("MatchRegular_StageFailUI_" + family,
             m_modeUI={"retryPointText": price.ref("Text"), "addLimitText": add.ref("Text"),
                       "retryBtn": retry.ref("Button")},
             **restart_field, m_closeBtn=close.ref("Button"), m_BGBtn=root.ref("Button"),
             m_goalPiece=[g.ref("MatchGoalPiece_UICtrl") for g in goals])
    return root.ref("MatchRegular_StageFailUI_" + family)


def scene(family, file):
    autos = []
    main_root = canvas_root("MainUI", 10)
    autos += hud(main_root, family)
    # The stage's popups (the in-stage shop, the ready popup of the next
    # stage) open through the keeper of this scene, as the town's do
    # through the one on its main interface.
    main_root.add("PomeloPopupUIManager")
    mission_root = canvas_root("MissionUI", 20, SHADE, active=False)
    autos.append(mission(mission_root, family))
    clear_root = canvas_root("ClearUI", 30, active=False)
    autos.append(clear_banner(clear_root))
    reward_root = canvas_root("RewardUI", 31, active=False)
    autos.append(reward(reward_root))
    result_root = canvas_root("ResultUI", 40, SHADE, active=False)
    fail_root = canvas_root("FailUI", 40, SHADE, active=False)
    if family == "Basic":
        # The regular stage's result and fail screens are laid out by hand.
        result_root.add("MatchRegular_ResultUI_Basic", **result_screen(result_root))
        autos.append(result_root.ref("MatchRegular_ResultUI_Basic"))
        fail_root.add("MatchRegular_StageFailUI_Basic", **fail_screen(fail_root))
        autos.append(fail_root.ref("MatchRegular_StageFailUI_Basic"))
    else:
        autos.append(result(result_root, family))
        fail_root.add("Button")
        autos.append(fail(fail_root, family))
    # The clear banner and the fail screen are heard as they show.
    clear_root.add("SoundPlay_UICtrl", Clip={"asset": SFX + "sfx_stage_clear"})
    fail_root.add("SoundPlay_UICtrl", Clip={"asset": SFX + "sfx_stage_fail"})
    screens = [main_root, mission_root, clear_root, reward_root, result_root, fail_root]
    for screen in screens:
        with_button_sounds(screen)
    events = Node("EventSystem", None)
    events.add("EventSystem")
    write(file, [auto_agent(screens, autos), events] + screens)


STAGE_MUSIC = "Assets/Contents/Remote/Sounds/BGM_Match1/BGM_Match1.ogg"
SFX = "Assets/Contents/Remote/Sounds/SFX/"


def main():
    add_texts(TEXTS)
    scene("Basic", "match/scenes/ui_scene_regular.json")
    scene("Witch", "match/scenes/ui_scene_witch.json")
    scene("WeeklyChallenge", "match/scenes/ui_scene_weekly.json")
    for i, name in enumerate(ASSISTANTS):
        write("match/prefabs/skill_cut_%s.json" % name.lower(), [skill_cut_figure(i, name)])


if __name__ == "__main__":
    main()
