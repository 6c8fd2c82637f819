"""Writes the regular stage's fail popup and result screen, laid out by hand
over the widget kit (run from the repository root; the output is
committed). Each is a screen root with its binder; the binder's records
are wired to the widgets, so a copy in the stage's interface scene binds
as authored."""
from layout_kit import (CLEAR, INK, WHITE, at, button, director, fill, guid, icon, image, label, panel, rect,
                        screen_root, top, write)

FAIL = "Assets/Contents/Remote/Puzzle/Match/Normal/Prefabs/ui/Basic/PF_StageFailUI_Basic"
RESULT = "Assets/Contents/Remote/Puzzle/Match/Normal/Prefabs/ui/Basic/PF_ResultUI_Basic"


def goal_piece(parent, name, x, y):
    piece = parent.child(name, at(x, y, 170, 200))
    image(piece, WHITE, "T_GUI_Panel_Row", sliced=True)
    art = icon(piece, "Icon", top(16, 110, 110))
    count = label(piece, "Count", top(130, 160, 56), size=44, color=INK)
    piece.add("MatchGoalPiece_UICtrl", m_Image=art.ref("Image"), m_Text=count.ref("Text"))
    return piece.ref("MatchGoalPiece_UICtrl")


def fail_screen(root):
    root.add("CanvasGroup")
    bg = root.child("BGBtn", fill())
    image(bg, CLEAR, raycast=True)
    bg.add("Button")
    board = panel(root, "Board", at(0, 60, 940, 1300), raycast=True)
    label(board, "Title", top(40, 800, 90), "ID_STAGE_FAIL_TITLE", 64, INK)
    label(board, "GoalCaption", top(150, 800, 56), "ID_STAGE_FAIL_GOALS", 38, INK)
    goals = [goal_piece(board, f"Goal_{i}", -285 + i * 190, 290) for i in range(4)]

    retry = board.child("Retry", at(0, -70, 860, 400))
    image(retry, WHITE, "T_GUI_Panel_Row", sliced=True)
    label(retry, "Offer", top(20, 800, 56), "ID_STAGE_FAIL_OFFER", 38, INK)
    add_limit = label(retry, "AddLimit", top(84, 300, 80), size=64, color=[0.2, 0.55, 0.2, 1])
    retry_btn = button(retry, "RetryBtn", at(-205, -70, 380, 120), "ID_STAGE_FAIL_RETRY", "green")
    price = label(retry_btn, "Price", rect((0.5, 0), (0.5, 0), (0, -34), (360, 50)), size=38, color=[0.75, 0.45, 0.05, 1])
    ad_btn = button(retry, "RetryADBtn", at(205, -70, 380, 120), None, "yellow")
    ad_face = icon(ad_btn, "Face", rect((0, 0.5), (0, 0.5), (50, 0), (56, 56)), "T_GUI_Icon_Time")
    ad_label = label(ad_btn, "Label", rect((0, 0), (1, 1), (40, 0), (-100, -16)), "ID_STAGE_FAIL_RETRY_AD", 36, INK)
    countdown = label(ad_btn, "Countdown", rect((0, 0), (1, 1), (40, 0), (-100, -16)), size=36, color=INK)

    restart = button(board, "RestartBtn", at(-220, -480, 400, 130), "ID_STAGE_FAIL_RESTART", "blue")
    close = button(board, "CloseBtn", at(220, -480, 400, 130), "ID_STAGE_FAIL_CLOSE", "red")

    advice = panel(root, "Advice", at(0, 820, 900, 180), active=False)
    label(advice, "Text", rect((0, 0), (1, 1), (60, 0), (-160, -20)), "ID_STAGE_FAIL_ADVICE", 34, INK, align=3)
    box = icon(advice, "MysteryBox", rect((0, 0.5), (0, 0.5), (70, 0), (100, 100)), "T_GUI_Icon_Star")
    buff = icon(advice, "QueenBuff", rect((0, 0.5), (0, 0.5), (70, 0), (100, 100)), "T_GUI_Icon_Star", active=False)

    return {
        "m_modeUI": {"retryPointText": price.ref("Text"), "addLimitText": add_limit.ref("Text"),
                     "retryBtn": retry_btn.ref("Button"), "retryADBtn": ad_btn.ref("Button"),
                     "retryADCountBackwardText": countdown.ref("Text"),
                     "retryADCountBackwardImages": [ad_face.ref("Image")],
                     "retryADCountBackwardTexts": [ad_label.ref("Text")]},
        "m_restartBtn": restart.ref("Button"), "m_closeBtn": close.ref("Button"), "m_BGBtn": bg.ref("Button"),
        "m_goalPiece": goals,
        "m_adviceUI": {"panel": advice.ref(), "mysteryBoxIcon": box.ref(), "queenBuffIcon": buff.ref()},
        "m_openPD": director(root, "OpenPD"), "m_closePD": director(root, "ClosePD"),
        "m_openAdvicePD": director(root, "OpenAdvicePD"),
    }


def result_screen(root):
    root.add("CanvasGroup")
    board = panel(root, "Board", at(0, 40, 940, 1400), raycast=True)
    label(board, "Title", top(40, 800, 90), "ID_STAGE_RESULT_TITLE", 64, INK)
    gold = board.child("Gold", top(150, 600, 90))
    image(gold, WHITE, "T_GUI_Panel_Row", sliced=True)
    icon(gold, "Icon", rect((0, 0.5), (0, 0.5), (56, 0), (70, 70)), "T_GUI_Icon_Gold")
    gold_count = label(gold, "Count", rect((0, 0), (1, 1), (40, 0), (-120, 0)), size=52, color=INK)
    gold_target = gold.child("Target", at(-240, 0, 10, 10))
    rows = []
    for i in range(4):
        row = board.child(f"Row_{i}", at(-330 + i * 220, 180, 200, 250), active=(i == 0))
        image(row, WHITE, "T_GUI_Panel_Row", sliced=True)
        art = icon(row, "Icon", top(20, 130, 130))
        count = label(row, "Count", top(160, 190, 60), size=38, color=INK)
        particle = row.child("Particle", at(0, 40, 10, 10))
        start = row.child("ProjectileStart", at(0, 40, 10, 10))
        rows.append({"Root": row.ref(), "Img": art.ref("Image"), "Count": count.ref("Text"),
                     "GainParticlePos": particle.ref("RectTransform"),
                     "ProjectileStartPos": start.ref("RectTransform")})
    # The figure (or its padlock) stands below the screen's middle, where
    # the busy indicator shows while the reward popups load.
    figure = board.child("Figure", at(0, -240, 240, 240))
    locked = icon(board, "AssistLocked", at(0, -240, 240, 240), "T_GUI_Icon_Lock", active=False)
    next_btn = button(board, "NextBtn", at(220, -560, 400, 130), "ID_STAGE_RESULT_NEXT", "green")
    town_btn = button(board, "TownBtn", at(-220, -560, 400, 130), "ID_STAGE_RESULT_TOWN", "blue")
    extra = button(board, "ExtraRewardBtn", at(0, -425, 500, 110), None, "yellow", active=False)
    extra_face = icon(extra, "Face", rect((0, 0.5), (0, 0.5), (50, 0), (56, 56)), "T_GUI_Icon_Time")
    extra_label = label(extra, "Label", fill(8), "ID_STAGE_RESULT_EXTRA_REWARD", 36, INK)
    extra_count = label(extra, "Countdown", fill(8), size=36, color=INK)
    extra_number = label(extra, "Number", rect((1, 0.5), (1, 0.5), (-60, 0), (100, 60)), size=34, color=INK)
    return {
        "m_userGoldUI": {"Root": gold.ref(), "Count": gold_count.ref("Text"),
                         "ProjectileTargetPos": gold_target.ref("RectTransform")},
        "m_resultUIs": rows,
        "m_closeUI": {"m_nextBtn": next_btn.ref("Button"), "m_townBtn": town_btn.ref("Button"),
                      "m_extraRewardADBtn": extra.ref("Button"),
                      "extraRewardCountBackwardText": extra_count.ref("Text"),
                      "extraRewardText": extra_label.ref("Text"), "extraRewardNumberText": extra_number.ref("Text"),
                      "extraRewardImages": [extra_face.ref("Image")]},
        "m_skeletonRoot": figure.ref("RectTransform"), "m_lockAssistUI": locked.ref(),
        "m_rewardPD": director(root, "RewardPD"), "m_closePD": director(root, "ClosePD"),
    }


def main():
    write("ui/match/pf_stage_fail_ui_basic.json",
          [screen_root("PF_StageFailUI_Basic", "MatchRegular_StageFailUI_Basic", lambda f: f, fail_screen)])
    write("ui/match/pf_result_ui_basic.json",
          [screen_root("PF_ResultUI_Basic", "MatchRegular_ResultUI_Basic", lambda f: f, result_screen)])
    for address in (FAIL, RESULT):
        print(address, guid(address))


if __name__ == "__main__":
    main()
