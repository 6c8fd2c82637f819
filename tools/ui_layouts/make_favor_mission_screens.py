"""Writes the favour mission's interface scene to
content/match/scenes/ui_scene_favor.json: the timed run's HUD over the board
(the clock with its time and over-time bars, the time-out warning, the
assist counter, the fever gauge, the combo counters' templates, the start
effects' cut scene, the options), the mission banner with the goal time,
the result popup (score, best-score mark, the character and its name,
closed by a touch) and the fail popup (closed by a touch). Run from the
repository root: python3 tools/ui_layouts/make_favor_mission_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (CLEAR, CREAM, GOLD, INK, Node, SHADE, at, auto_agent, button, director, fill, icon, label,  # noqa: E402
                        panel, rect, top, write)
from make_match_screens import canvas_root, option_panel, play_area  # noqa: E402

FEVER_LEVELS = 5
COMBO_TEMPLATES = 4  # the first combo, then one per level of the combo ladder


def own_director(node, seconds):
    """A director on the panel it animates rather than on a child of its own."""
    node.add("PlayableDirector", m_duration=seconds)
    return node.ref("PlayableDirector")


def bar(parent, name, r, color):
    track = panel(parent, name, r, "T_GUI_Bar_Back", raycast=False)
    fill_node = track.child("Fill", fill(6))
    fill_node.add("Image", m_color=color, m_raycastTarget=False, m_type=3, m_fillAmount=1, m_fillMethod=0)
    return fill_node


def hud(root):
    bar_panel = panel(root, "TopBar", top(0, 1080, 300), "T_GUI_Panel_Title", raycast=False)
    clock = panel(bar_panel, "Clock", at(-250, 40, 460, 150), "T_GUI_Panel_Popup", raycast=False)
    icon(clock, "Icon", at(-170, 0, 80, 80), "T_GUI_Icon_Time")
    minutes = label(clock, "Min", at(-60, 0, 110, 110), size=84, color=INK, text="00")
    label(clock, "Colon", at(10, 4, 30, 110), size=84, color=INK, text=":")
    seconds = label(clock, "Sec", at(80, 0, 110, 110), size=84, color=INK, text="00")
    hundredths = label(clock, "MS", at(170, -14, 70, 70), size=48, color=INK, text="00")
    time_bar = bar(bar_panel, "TimeBar", at(-270, -80, 420, 40), GOLD)
    # The extra time beyond the limit fills over the time bar.
    over_bar = time_bar.child("Over", fill())
    over_bar.add("Image", m_color=[0.45, 0.85, 1, 0.9], m_raycastTarget=False, m_type=3, m_fillAmount=0,
                 m_fillMethod=0)
    assist = panel(bar_panel, "Assist", at(180, 40, 220, 150), "T_GUI_Panel_Row", raycast=False)
    icon(assist, "Icon", at(-60, 0, 70, 70), "T_GUI_Icon_Star", GOLD)
    assist_text = label(assist, "Count", at(40, 0, 110, 100), size=72, color=INK, text="40")
    assist_from = assist.child("ShotFrom", at(-60, 0, 10, 10))
    charge = director(assist, "ChargePD", 0.3)
    action_start = director(assist, "ActionStartPD", 0.3)
    action_loop = director(assist, "ActionLoopPD", 0.3)
    action_end = director(assist, "ActionEndPD", 0.3)
    gauge = panel(bar_panel, "FeverGauge", at(250, -80, 440, 56), "T_GUI_Panel_Dark", raycast=False)
    segments, focus = [], []
    for i in range(FEVER_LEVELS):
        x = -172 + 86 * i
        segments.append(icon(gauge, "Level%d" % i, at(x, 0, 76, 40), "T_GUI_Bar_Fill", [1, 0.45, 0.2, 1], active=False))
        focus.append(icon(gauge, "Focus%d" % i, at(x, 0, 84, 48), "T_GUI_White", [1, 1, 0.6, 0.6], active=False))
    do_fever = director(gauge, "DoFeverPD", 0.6)
    fever_out = director(gauge, "FeverTimeOutPD", 0.4)
    option_btn = button(root, "OptionBtn", top(320, 110, 110, x=455), style="yellow", icon="T_GUI_Icon_Settings")
    # The board takes the screen under the top bar, clear of the gear.
    play_area(root, 300, 0, [option_btn])
    player_pos = root.child("PlayerPos", rect((0.5, 0), (0.5, 0), (-330, 260), (10, 10)))

    warning = panel(root, "TimeoutWarning", top(320, 640, 120), "T_GUI_Panel_Dark", raycast=False, active=False)
    label(warning, "Label", fill(10), "ID_FM_TIME_WARNING", 48, [1, 0.55, 0.4, 1])
    warning_pd = own_director(warning, 1.0)

    shuffle = panel(root, "ShufflePanel", at(0, 0, 700, 200), "T_GUI_Panel_Dark", raycast=False, active=False)
    label(shuffle, "Label", fill(10), None, 48, CREAM)
    shuffle.add("Animator")

    resume = panel(root, "ResumePanel", at(0, 0, 700, 200), "T_GUI_Panel_Dark", raycast=False, active=False)
    resume_pd = own_director(resume, 0.5)

    # The start effects' cut scene: the three effects' icons; element 0 of
    # each is where its flight starts.
    cut = panel(root, "BoosterCutScene", at(0, 100, 860, 360), "T_GUI_Panel_Popup", raycast=False, active=False)
    time_icons = [icon(cut, "Time", at(-260, 0, 150, 150), "T_GUI_Icon_Time")]
    bomb_icons = [icon(cut, "TouchBomb", at(0, 0, 150, 150), "T_GUI_Icon_Star", GOLD)]
    fever_icons = [icon(cut, "Fever", at(260, 0, 150, 150), "T_GUI_Icon_Heart")]
    cut_pd = own_director(cut, 0.8)

    combos = []
    for i in range(COMBO_TEMPLATES):
        c = root.child("Combo%d" % i, at(0, 0, 160, 80), active=False)
        label(c, "Count", fill(), None, 56, GOLD, text="x%d" % (i + 1))
        c.add("MatchMatchingCombo_UICtrl")
        combos.append(c)

    start_pd = director(root, "StartPD", 1.0)
    options = option_panel(root)
    root.add("Animator")
    root.add("MatchTimeScore_MainUI_FM", m_canvas=root.ref("Canvas"), m_startPD=start_pd,
             m_remainMinText=minutes.ref("Text"), m_remainSecText=seconds.ref("Text"),
             m_remainMSText=hundredths.ref("Text"), m_remainProgess=time_bar.ref("Image"),
             m_remainProgessOver=over_bar.ref("Image"), m_playerPos=player_pos.ref("RectTransform"),
             m_assistGoalText=assist_text.ref("Text"), m_assistProjectilPos=assist_from.ref("RectTransform"),
             m_chargePD=charge, m_actionStartPD=action_start, m_actionLoopPD=action_loop, m_actionEndPD=action_end,
             m_feverLevelObj=[s.ref() for s in segments], m_feverFocusLevelObj=[f.ref() for f in focus],
             m_doFeverPD=do_fever, m_feverTimeOutPD=fever_out, m_shuffleAnimator=shuffle.ref("Animator"),
             m_shufflePanel=shuffle.ref(), m_resumePanel=resume.ref(), m_resumePD=resume_pd,
             m_comboPrefab=[c.ref("MatchMatchingCombo_UICtrl") for c in combos],
             m_optionBtn=option_btn.ref("Button"), m_optionPanel=options.ref("MatchOption_UICtrl"),
             m_boosterTime=[i.ref() for i in time_icons], m_boosterTouchBomb=[i.ref() for i in bomb_icons],
             m_boosterFever=[i.ref() for i in fever_icons], m_targetTimePos=clock.ref("RectTransform"),
             m_targetTouchBombPos=player_pos.ref("RectTransform"), m_targetFeverPos=gauge.ref("RectTransform"),
             m_cutsceneBooster={"m_panel": cut.ref(), "m_director": cut_pd},
             m_timeoutWarning={"m_panel": warning.ref(), "m_director": warning_pd})
    return [root.ref("MatchTimeScore_MainUI_FM"), options.ref("MatchOption_UICtrl")]


def mission(root):
    body = panel(root, "MissionPanel", at(0, 100, 820, 420))
    label(body, "Title", top(50, 700, 100), "ID_FM_MISSION_GOAL", 50, INK)
    time = label(body, "Time", at(0, -40, 500, 160), size=120, color=INK, text="00:00")
    root.add("MatchTimeScore_MissionUI_FM", m_timeText=time.ref("Text"))
    return root.ref("MatchTimeScore_MissionUI_FM")


def result(root):
    body = panel(root, "ResultPanel", at(0, 0, 940, 1240))
    label(body, "Title", top(40, 800, 110), "ID_FM_RESULT_TITLE", 64, INK)
    figure = body.child("Figure", at(0, 180, 420, 420))
    figure.add("MatchSkeletonUICtrl")
    name_box = panel(body, "NameBox", at(0, -80, 520, 100), "T_GUI_Panel_Row", raycast=False)
    name = label(name_box, "Name", fill(8), None, 46, INK)
    score_box = panel(body, "ScoreBox", at(0, -240, 700, 160), "T_GUI_Panel_Dark", raycast=False)
    score = label(score_box, "Score", fill(10), None, 96, GOLD, text="0")
    best = panel(body, "TopScore", at(300, -150, 240, 80), "T_GUI_Button_Yellow", raycast=False, active=False)
    label(best, "Label", fill(6), "ID_FM_TOP_SCORE", 36, INK)
    touch = label(body, "TouchText", at(0, -500, 700, 80), "ID_MULTI_REWARD_TOUCH", 42, INK)
    close = button(root, "CloseBtn", fill(), style="grey")
    close.components[2]["fields"] = {"m_color": CLEAR, "m_raycastTarget": True}
    open_pd = director(root, "OpenPD", 0.4)
    close_pd = director(root, "ClosePD", 0.3)
    root.add("CanvasGroup")
    root.add("MatchTimeScore_ResultUI_FM", m_scoreText=score.ref("Text"),
             m_closeUI={"TouchText": touch.ref("Text"), "CloseBtn": close.ref("Button")}, m_openPD=open_pd,
             m_closePD=close_pd, m_skeletonRoot=figure.ref("RectTransform"),
             m_skeletonUI=figure.ref("MatchSkeletonUICtrl"), m_npcNameText=name.ref("Text"),
             m_topScoreObj=best.ref())
    return root.ref("MatchTimeScore_ResultUI_FM")


def fail(root):
    body = panel(root, "FailPanel", at(0, 0, 900, 700))
    label(body, "Title", top(60, 800, 120), "ID_FM_TIME_UP", 72, INK)
    label(body, "Touch", at(0, -200, 700, 80), "ID_MULTI_REWARD_TOUCH", 42, INK)
    open_pd = director(root, "OpenPD", 0.4)
    close_pd = director(root, "ClosePD", 0.3)
    root.add("CanvasGroup")
    root.add("MatchTimeScore_StageFailUI_FM", m_BGBtn=root.ref("Button"), m_openPD=open_pd, m_closePD=close_pd)
    return root.ref("MatchTimeScore_StageFailUI_FM")


def main():
    autos = []
    main_root = canvas_root("MainUI", 10)
    autos += hud(main_root)
    # The stage's popups (the in-stage shop) open through this keeper.
    main_root.add("PomeloPopupUIManager")
    mission_root = canvas_root("MissionUI", 20, SHADE, active=False)
    autos.append(mission(mission_root))
    result_root = canvas_root("ResultUI", 40, SHADE, active=False)
    autos.append(result(result_root))
    fail_root = canvas_root("FailUI", 40, SHADE, active=False)
    fail_root.add("Button")
    autos.append(fail(fail_root))
    screens = [main_root, mission_root, result_root, fail_root]
    events = Node("EventSystem", None)
    events.add("EventSystem")
    write("match/scenes/ui_scene_favor.json", [auto_agent(screens, autos), events] + screens)


if __name__ == "__main__":
    main()
