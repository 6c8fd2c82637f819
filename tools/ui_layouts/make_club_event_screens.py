"""Writes the hand-laid club-event popups (the tip of what the event
scores, the ranking with the own club's row, the reward table of every
bracket) under content/ui/social/. Each is a modal panel of its own.
Run from the repository root: python3 tools/ui_layouts/make_club_event_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (back_key, INK, add_texts, at, button, close_button, fill, icon, label, panel, rect,  # noqa: E402
                        screen_root, scroll_rect, title_bar, top, write)
from make_club_screens import EVENT_ROW_H, event_rank_list, event_rank_row  # noqa: E402

BOARD_W = 960
REWARD_ROWS = 8
REWARD_SLOTS = 4
REWARD_ROW_H = 150


def board(root, height, title_key, closer=True):
    root.add("ModalPanel")
    body = panel(root, "Board", at(0, 0, BOARD_W, height))
    title_bar(body, title_key, size=50)
    if not closer:
        return body, None
    close = close_button(body, top(30, 100, 100, x=BOARD_W // 2 - 70))
    return body, close


def tip(root):
    body, _ = board(root, 980, "ID_CLUB_EVENT_TIP_TITLE", closer=False)
    frame = panel(body, "Picture", top(170, 560, 300), "T_GUI_Panel_Row", raycast=False)
    picture = icon(frame, "Image", fill(20))
    desc = label(body, "Desc", top(500, 820, 220), size=40, color=INK)
    ok = back_key(button(body, "CloseBtn", top(780, 360, 120), "ID_INFO_CLOSE", "green"))
    return {"m_closeBtn": ok.ref("Button"), "m_eventImg": picture.ref("Image"), "m_eventDesc": desc.ref("Text")}


def rank(root):
    body, close = board(root, 1600, "ID_CLUB_EVENT_RANK_TITLE")
    icon(body, "TimeMark", top(160, 50, 50, x=-380), "T_GUI_Icon_Time")
    time = label(body, "Time", top(156, 400, 60, x=-150), size=34, align=3)
    show = button(body, "RewardBtn", top(150, 220, 76, x=330), "ID_CLUB_EVENT_REWARD", "yellow", 30)
    lst = event_rank_list(body, top(250, 880, 1100), "PomeloClubEventRankScrollControl",
                          "PomeloClubEventRankScrollPieceCtrl")
    mine = event_rank_row(body, "MyClub", top(1370, 880, EVENT_ROW_H), "PomeloClubEventRankScrollPieceCtrl")
    return {"m_closeBtn": close.ref("Button"), "m_showRewardBtn": show.ref("Button"), "m_timeText": time.ref("Text"),
            "m_scrollCtrl": lst.ref("PomeloClubEventRankScrollControl"),
            "m_minePiece": mine.ref("PomeloClubEventRankScrollPieceCtrl")}


def reward_row(content, index):
    row = panel(content, f"Reward_{index + 1}", rect((0.5, 1), (0.5, 1), (0, 0), (860, REWARD_ROW_H), (0.5, 1)),
                "T_GUI_Panel_Row", raycast=False)
    rank_text = label(row, "Rank", at(-300, 0, 240, 80), size=34, color=INK, align=3)
    slots = []
    for k in range(REWARD_SLOTS):
        slot = row.child(f"Icon_{k}", at(-60 + k * 140, 0, 130, 130), active=False)
        img = icon(slot, "Image", at(0, 14, 86, 86))
        caption = label(slot, "Count", at(0, -48, 140, 36), size=24, color=INK)
        slots.append({"m_panel": slot.ref(), "m_img": img.ref("Image"), "m_text": caption.ref("Text")})
    row.add("PomeloClubEventRankRewardPiece_UICtrl", m_rankText=rank_text.ref("Text"), m_rewardIcons=slots)
    return row


def reward(root):
    body, close = board(root, 1600, "ID_CLUB_EVENT_REWARD_TITLE")
    label(body, "Note", top(150, 860, 80), "ID_CLUB_EVENT_REWARD_TABLE", 30, INK)
    scroll = panel(body, "Rewards", top(250, 900, 1300), "T_GUI_Panel_Dark", raycast=True)
    height = REWARD_ROWS * (REWARD_ROW_H + 12) + 20
    _, content = scroll_rect(scroll, rect((0.5, 1), (0.5, 1), (0, 0), (880, height), (0.5, 1)), fill(10), face=None,
                             m_horizontal=False)
    content.add("VerticalLayoutGroup", m_padding={"left": 0, "right": 0, "top": 10, "bottom": 10},
                m_childAlignment=1, m_spacing=12)
    rows = [reward_row(content, i).ref("PomeloClubEventRankRewardPiece_UICtrl") for i in range(REWARD_ROWS)]
    return {"m_closeBtn": close.ref("Button"), "m_scrollRect": scroll.ref("ScrollRect"), "m_content": content.ref(),
            "m_pieceUI": rows}


BRACKETS = (("FIRST", "1st", "1位"), ("SECOND", "2nd", "2位"), ("THIRD", "3rd", "3位"), ("FOURTH", "4th", "4位"),
            ("FIFTH", "5th", "5位"), ("UNDER_6P", "6th to 10th", "6～10位"), ("UNDER_11P", "11th to 15th", "11～15位"),
            ("UNDER_16P", "16th and below", "16位以下"))

TEXTS = {
    "ID_CLUB_EVENT_TIP_TITLE": ("Club event", "クラブイベント"),
    "ID_CLUB_EVENT_RANK_TITLE": ("Club event ranking", "クラブイベントランキング"),
    "ID_CLUB_EVENT_REWARD_TITLE": ("Event rewards", "イベント報酬"),
    **{f"ID_CLUB_EVENT_RANK_TYPE_{name}": (en, ja) for name, en, ja in BRACKETS},
}


def main():
    add_texts(TEXTS)
    write("ui/social/pf_club_event_tip_popup.json",
          [screen_root("PF_Club_Event_Tip_Popup", "PomeloClubEventTip_UICtrl", lambda f: f, tip)])
    write("ui/social/pf_club_event_rank_popup.json",
          [screen_root("PF_Club_Event_Rank_Popup", "PomeloClubEventRank_UICtrl", lambda f: f, rank)])
    write("ui/social/pf_club_event_reward_popup.json",
          [screen_root("PF_Club_Event_Reward_Popup", "PomeloClubEventRankReward_UICtrl", lambda f: f, reward)])


if __name__ == "__main__":
    main()
