"""Writes the hand-laid club screen (tab bar, create and edit form with its
icon picker, club info with member rows, join list with search, ranking,
hearts, club event and chat) under content/ui/social/. Run from the
repository root: python3 tools/ui_layouts/make_club_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from character_view_kit import character_view  # noqa: E402
from layout_kit import (back_key, CLEAR, CREAM, GOLD, INK, NAME_LETTERS, TEXT_LETTERS, add_texts, at, button,  # noqa: E402
                        close_button, fill, icon, image, input_field, label, panel, rect, recycling_list, row_rect,
                        screen_root, scroll_rect, title_bar, top, write)

PANEL_W = 800
ROW_W = 780


def text_input(parent, name, r, size=40, letters=NAME_LETTERS):
    field = panel(parent, name, r, "T_GUI_Panel_Row")
    return input_field(field, label(field, "Text", fill(16), size=size, align=3), letters)


def scroll_area(parent, name, r):
    """A clipped area whose content rectangle hangs from its top: rows are
    spawned into the content, one under another."""
    area = panel(parent, name, r, "T_GUI_Panel_Dark", raycast=True)
    view = area.child("Viewport", fill(8))
    view.add("RectMask")
    content = view.child("Content", rect((0.5, 1), (0.5, 1), (0, 0), (ROW_W, 10), (0.5, 1)))
    return area, content


def tab_piece(parent, name, index, key):
    node = parent.child(name, top(index * 132, 200, 120))
    image(node, CLEAR, raycast=True)
    node.add("Button")
    on = panel(node, "ActiveObj", fill(), "T_GUI_Button_Green", raycast=False, active=False)
    off = panel(node, "InactiveObj", fill(), "T_GUI_Button_Blue", raycast=False)
    label(node, "Label", fill(8), key, 32, CREAM)
    node.add("TownClubTabPiece_UICtrl", ActiveObj=on.ref(), InactiveObj=off.ref(), TouchBtn=node.ref("Button"))
    return node


def tab_bar(body, screen_path):
    bar = body.child("LeftTab", top(250, 210, 1500, x=-405))
    keys = (("CreateBtn", "ID_CLUB_TAB_CREATE"), ("JoinBtn", "ID_CLUB_TAB_JOIN"), ("InfoBtn", "ID_CLUB_TAB_INFO"),
            ("RankBtn", "ID_CLUB_TAB_RANK"), ("HeartBtn", "ID_CLUB_TAB_HEART"), ("EventBtn", "ID_CLUB_TAB_EVENT"),
            ("ChatBtn", "ID_CLUB_TAB_CHAT"))
    fields = {}
    # Create and Join show only without a club, the member tabs only in
    # one, so the two groups share places.
    slots = {"CreateBtn": 0, "JoinBtn": 1, "InfoBtn": 0, "RankBtn": 2, "HeartBtn": 1, "EventBtn": 3, "ChatBtn": 4}
    for field, key in keys:
        fields[field] = tab_piece(bar, field, slots[field], key).ref("TownClubTabPiece_UICtrl")
    fields["ClubUI"] = {"ref": screen_path, "component": "TownClub_UICtrl"}
    bar.add("TownClubTab_UICtrl", **fields)
    return bar


def sub_panel(area, name):
    node = area.child(name, fill(), active=False)
    node.add("CanvasGroup")
    return node


# --- create and edit -----------------------------------------------------------------


def create_panel(area):
    p = sub_panel(area, "CreatePanel")
    f = {}
    create_objs, edit_objs = [], []
    caption = label(p, "NameCaption", top(20, 760, 56), "ID_CLUB_CREATE_NAME", 36, INK, align=3)
    create_objs.append(caption.ref())
    name = text_input(p, "ClubNameField", top(84, 520, 100, x=-120))
    f["ClubNameField"] = name.ref("InputField")
    create_objs.append(name.ref())
    f["ClubNameValidText"] = label(p, "NameValid", top(190, 520, 50, x=-120), "ID_CLUB_CREATE_VALID", 30,
                                   [0.45, 0.9, 0.45, 1], align=3).ref()
    invalid = label(p, "NameInvalid", top(190, 520, 50, x=-120), "ID_CLUB_CREATE_Error_Filter", 30,
                    [1, 0.45, 0.4, 1], align=3)
    invalid.active = False
    f["ClubNameInvalidText"] = invalid.ref("Text")
    f["ClubNameText"] = label(p, "ClubName", top(84, 520, 100, x=-120), size=48, color=INK, align=3).ref("Text")
    edit_objs.append({"ref": p.path + "/ClubName"})

    badge = panel(p, "IconFrame", top(20, 220, 220, x=280), "T_GUI_Panel_Row", raycast=False)
    f["IconImage"] = icon(badge, "Icon", fill(14)).ref("Image")
    f["ChangeIconBtn"] = button(p, "ChangeIconBtn", top(250, 220, 84, x=280), "ID_CLUB_CREATE_CHANGE_ICON",
                                "yellow", 30).ref("Button")

    label(p, "DescCaption", top(360, 760, 56), "ID_CLUB_CREATE_DESC", 36, INK, align=3)
    f["ClubDescField"] = text_input(p, "ClubDescField", top(424, 760, 200), 34, TEXT_LETTERS).ref("InputField")

    price = p.child("Price", top(680, 400, 80))
    create_objs.append(price.ref())
    icon(price, "Gold", at(-120, 0, 64, 64), "T_GUI_Icon_Gold")
    f["CreateGoldText"] = label(price, "Amount", at(40, 0, 240, 70), size=44, color=GOLD, align=3).ref("Text")
    create = button(p, "CreateBtn", top(780, 420, 120), "ID_CLUB_CREATE_BUTTON", "green")
    f["CreateBtn"] = create.ref("Button")
    create_objs.append(create.ref())
    edit = button(p, "EditBtn", top(780, 360, 120, x=-200), "ID_CLUB_EDIT_BUTTON", "green", active=False)
    cancel = button(p, "CancelBtn", top(780, 360, 120, x=200), "ID_CLUB_CANCEL", "blue", active=False)
    f["EditBtn"] = edit.ref("Button")
    f["CancelBtn"] = cancel.ref("Button")
    edit_objs += [edit.ref(), cancel.ref()]
    f["CreateObjs"] = create_objs
    f["EditObjs"] = edit_objs
    f["IconPanel"] = icon_picker(p).ref("TownClubIcon_UICtrl")
    p.add("TownClubCreate_UICtrl", **f)
    return p


def icon_picker(parent):
    picker = panel(parent, "IconPanel", at(0, 0, PANEL_W, 1100), "T_GUI_Panel_Popup", active=False)
    label(picker, "Title", top(30, 700, 70), "ID_CLUB_CREATE_CHANGE_ICON", 44)
    pieces = []
    for i in range(12):
        x = -270 + (i % 4) * 180
        y = 140 + (i // 4) * 200
        node = picker.child(f"Icon_{i + 1:02}", top(y, 170, 170, x=x))
        image(node, CLEAR, raycast=True)
        node.add("Button")
        mark = panel(node, "Selected", fill(), "T_GUI_Button_Yellow", raycast=False, active=False)
        pic = icon(node, "Picture", fill(14))
        node.add("TownClubIconPiece_UICtrl", SelectBtn=node.ref("Button"), ActiveObjs=[mark.ref()],
                 IconImg=pic.ref("Image"))
        pieces.append(node.ref("TownClubIconPiece_UICtrl"))
    apply_btn = button(picker, "ApplyBtn", top(900, 320, 110, x=-180), "ID_CLUB_APPLY", "green")
    cancel = button(picker, "CancelBtn", top(900, 320, 110, x=180), "ID_CLUB_CANCEL", "blue")
    picker.add("TownClubIcon_UICtrl", ApplyBtn=apply_btn.ref("Button"), CancelBtn=cancel.ref("Button"),
               m_pieces=pieces)
    return picker


# --- club info -------------------------------------------------------------------------


def member_row(content):
    row = panel(content, "MemberRow", top(8, ROW_W - 20, 110), "T_GUI_Panel_Row")
    frame = row.child("FrameRoot", at(-320, 0, 100, 100))
    emblem = icon(row, "Emblem", at(-320, 0, 84, 84))
    badge = icon(row, "Badge", at(-270, -30, 40, 40), active=False)
    name = label(row, "Name", at(-90, 18, 300, 50), size=34, align=3)
    effect = row.child("NameEffectRoot", at(-90, 18, 300, 50), active=False)
    stamp = label(row, "Stamp", at(-90, -26, 300, 40), size=26, align=3)
    icon(row, "ScoreMark", at(100, 18, 36, 36), "T_GUI_Icon_Star")
    score = label(row, "Score", at(170, 18, 100, 40), size=28, align=3)
    icon(row, "HeartMark", at(100, -24, 36, 36), "T_GUI_Icon_Heart")
    hearts = label(row, "Hearts", at(170, -24, 100, 40), size=28, align=3)
    leader = icon(row, "LeaderMark", at(-365, 40, 40, 40), "T_GUI_Icon_Star", color=GOLD, active=False)
    mine = icon(row, "MyMark", at(-365, 40, 40, 40), "T_GUI_Icon_Check", active=False)
    kick = button(row, "KickBtn", at(320, 0, 90, 80), style="red", icon="T_GUI_Icon_Close", active=False)
    row.add("TownClubInfoPiece_UICtrl", KickBtn=kick.ref("Button"), EmblemImage=emblem.ref("Image"),
            m_frameRoot=frame.ref(), m_badgeImg=badge.ref("Image"), m_nameEffectRoot=effect.ref(),
            NameText=name.ref("Text"), StageText=score.ref("Text"), HeartText=hearts.ref("Text"),
            StampText=stamp.ref("Text"), LeaderObjs=[leader.ref()], MyObj=mine.ref())
    return row


def info_panel(area):
    p = sub_panel(area, "InfoPanel")
    f = {}
    head = panel(p, "Head", top(0, PANEL_W, 300), "T_GUI_Panel_Row", raycast=False)
    f["IconImage"] = icon(head, "Icon", at(-290, 20, 180, 180)).ref("Image")
    f["NameText"] = label(head, "Name", at(60, 90, 480, 70), size=48, align=3).ref("Text")
    f["DescText"] = label(head, "Desc", at(60, 10, 480, 90), size=28, align=3).ref("Text")
    for i, (field, key, mark) in enumerate((("RankText", "ID_CLUB_INFO_RANK", "T_GUI_Icon_Star"),
                                            ("ScoreText", "ID_CLUB_INFO_SCORE", "T_GUI_Icon_Gold"),
                                            ("MemberText", "ID_CLUB_INFO_MEMBER", "T_GUI_Icon_Heart"))):
        x = -240 + i * 250
        icon(head, f"{field}Mark", at(x - 70, -100, 44, 44), mark)
        label(head, f"{field}Caption", at(x, -80, 160, 36), key, 24, align=3)
        f[field] = label(head, field.replace("Text", ""), at(x, -118, 160, 40), size=32, align=3).ref("Text")
    area_node, content = scroll_area(p, "Members", top(316, PANEL_W, 1000))
    f["PieceParent"] = content.ref()
    f["pfbPiece"] = member_row(content).ref("TownClubInfoPiece_UICtrl")
    mine = p.child("MyClubButtons", top(1340, PANEL_W, 120))
    f["MyClubButtonParent"] = mine.ref()
    f["WithdrawBtn"] = button(mine, "WithdrawBtn", at(-200, 0, 360, 110), "ID_CLUB_WITHDRAW_BUTTON",
                              "red").ref("Button")
    f["EditBtn"] = button(mine, "EditBtn", at(200, 0, 360, 110), "ID_CLUB_EDIT_BUTTON", "yellow").ref("Button")
    other = p.child("OtherClubButtons", top(1340, PANEL_W, 120), active=False)
    f["OtherClubButtonParent"] = other.ref()
    f["JoinBtn"] = button(other, "JoinBtn", at(-200, 0, 360, 110), "ID_CLUB_JOIN_BUTTON", "green").ref("Button")
    f["CancelBtn"] = button(other, "CancelBtn", at(200, 0, 360, 110), "ID_CLUB_BACK", "blue").ref("Button")
    p.add("TownClubInfo_UICtrl", **f)
    return p


# --- join and ranking --------------------------------------------------------------------


def join_row(content):
    row = panel(content, "ClubRow", top(8, ROW_W - 20, 120), "T_GUI_Panel_Row")
    row.add("Button")
    badge = icon(row, "Icon", at(-320, 0, 96, 96))
    name = label(row, "Name", at(-80, 16, 360, 56), size=36, align=3)
    members = label(row, "Members", at(-80, -30, 360, 40), size=28, align=3)
    join = button(row, "JoinBtn", at(290, 0, 170, 90), "ID_CLUB_JOIN_BUTTON", "green", 30)
    full = label(row, "Full", at(290, 0, 170, 90), "ID_CLUB_FULL", 30, [1, 0.45, 0.4, 1])
    full.active = False
    row.add("TownClubJoinPiece_UICtrl", InfoBtn=row.ref("Button"), JoinBtn=join.ref("Button"),
            IconImage=badge.ref("Image"), NameText=name.ref("Text"), MemberText=members.ref("Text"),
            DisableObj=full.ref())
    return row


def join_panel(area):
    p = sub_panel(area, "JoinPanel")
    f = {}
    f["SearchInputName"] = text_input(p, "SearchInput", top(0, 560, 100, x=-110)).ref("InputField")
    f["SearchBtn"] = button(p, "SearchBtn", top(0, 200, 100, x=290), "ID_CLUB_SEARCH", "yellow", 32).ref("Button")
    f["CancelBtn"] = button(p, "CancelBtn", top(0, 200, 100, x=290), "ID_CLUB_CANCEL", "blue", 32,
                            active=False).ref("Button")
    area_node, content = scroll_area(p, "ClubList", top(120, PANEL_W, 1360))
    f["ClubListObject"] = area_node.ref()
    f["JoinPieceParent"] = content.ref()
    f["JoinPiece"] = join_row(content).ref("TownClubJoinPiece_UICtrl")
    empty = label(p, "Empty", top(500, PANEL_W, 120), "ID_CLUB_NOT_FOUND_CLUB", 40, INK)
    empty.active = False
    f["EmptyObject"] = empty.ref()
    p.add("TownClubJoin_UICtrl", **f)
    return p


def rank_panel(area):
    p = sub_panel(area, "RankPanel")
    area_node, content = scroll_area(p, "Ranking", top(0, PANEL_W, 1480))
    pieces = []
    for i in range(10):
        row = panel(content, f"Rank_{i + 1}", top(8 + i * 134, ROW_W - 20, 124), "T_GUI_Panel_Row")
        row.add("Button")
        label(row, "Place", at(-340, 0, 70, 70), size=44, color=GOLD, text=str(i + 1))
        badge = icon(row, "Icon", at(-250, 0, 96, 96))
        name = label(row, "Name", at(-10, 18, 360, 56), size=36, align=3)
        members = label(row, "Members", at(-10, -30, 360, 40), size=28, align=3)
        icon(row, "ScoreMark", at(230, 0, 40, 40), "T_GUI_Icon_Star")
        score = label(row, "Score", at(320, 0, 130, 50), size=32, align=3)
        row.add("TownClubRankPiece_UICtrl", InfoBtn=row.ref("Button"), IconImage=badge.ref("Image"),
                NameText=name.ref("Text"), ScoreText=score.ref("Text"), MemberText=members.ref("Text"))
        pieces.append(row.ref("TownClubRankPiece_UICtrl"))
    p.add("TownClubRank_UICtrl", Pieces=pieces, PieceParent=content.ref())
    return p


# --- hearts ------------------------------------------------------------------------------------


def heart_marks(row, x0, y, size=40, step=46):
    return [icon(row, f"Heart_{i}", at(x0 + i * step, y, size, size), "T_GUI_Icon_Heart", active=False).ref("Image")
            for i in range(5)]


def heart_panel(area):
    p = sub_panel(area, "HeartPanel")
    f = {}
    head = panel(p, "Head", top(0, PANEL_W, 220), "T_GUI_Panel_Row", raycast=False)
    label(head, "OnlineCaption", at(-250, 60, 260, 44), "ID_CLUB_HEART_ONLINE", 28, align=3)
    f["CurMemberText"] = label(head, "Online", at(-170, 10, 100, 50), size=40, align=5).ref("Text")
    f["MaxMemberText"] = label(head, "Members", at(-70, 10, 100, 50), size=40, align=3).ref("Text")
    f["HeartImages"] = heart_marks(head, -300, -60, 48, 56)
    icon(head, "TimeMark", at(90, 60, 44, 44), "T_GUI_Icon_Time")
    f["HeartTimeText"] = label(head, "Time", at(220, 60, 220, 50), size=36, align=3, text="00:00:00").ref("Text")
    f["RequestBtn"] = button(head, "RequestBtn", at(230, -40, 300, 100), "ID_CLUB_HEART_REQUEST", "green",
                             32).ref("Button")
    f["ReceiveBtn"] = button(head, "ReceiveBtn", at(230, -40, 300, 100), "ID_CLUB_HEART_RECEIVE", "yellow", 32,
                             active=False).ref("Button")
    f["DisableBtn"] = button(head, "DisableBtn", at(230, -40, 300, 100), "ID_CLUB_HEART_WAIT", "grey", 32,
                             active=False).ref("Button")
    area_node, content = scroll_area(p, "Requests", top(240, PANEL_W, 1240))
    f["HeartPieceParent"] = content.ref()
    other = panel(content, "OtherRow", top(8, ROW_W - 20, 130), "T_GUI_Panel_Row")
    emblem = icon(other, "Emblem", at(-320, 0, 90, 90))
    message = label(other, "Message", at(-60, 26, 420, 50), size=30, align=3)
    time = label(other, "Time", at(-60, -16, 420, 36), size=24, align=3)
    hearts = heart_marks(other, -220, -48, 32, 38)
    send = button(other, "SendBtn", at(290, 0, 170, 90), "ID_CLUB_HEART_SEND", "green", 30)
    given = button(other, "DisableBtn", at(290, 0, 170, 90), "ID_CLUB_HEART_SENT", "grey", 30, active=False)
    other.add("TownClubHeartOtherPiece_UICtrl", SendBtn=send.ref("Button"), DisableBtn=given.ref("Button"),
              MessageText=message.ref("Text"), TimeText=time.ref("Text"), EmblemImage=emblem.ref("Image"),
              HeartImages=hearts)
    f["PfbHeartPiece_Other"] = other.ref("TownClubHeartOtherPiece_UICtrl")
    mine = panel(content, "MyRow", top(8, ROW_W - 20, 130), "T_GUI_Panel_Row", color=[0.85, 1, 0.85, 1])
    my_emblem = icon(mine, "Emblem", at(-320, 0, 90, 90))
    label(mine, "Message", at(-60, 26, 420, 50), "ID_CLUB_HEART_MY_REQ", 30, align=3)
    my_time = label(mine, "Time", at(-60, -16, 420, 36), size=24, align=3)
    my_hearts = heart_marks(mine, -220, -48, 32, 38)
    mine.add("TownClubHeartMyPiece_UICtrl", TimeText=my_time.ref("Text"), EmblemImage=my_emblem.ref("Image"),
             HeartImages=my_hearts)
    f["PfbHeartPiece_Mine"] = mine.ref("TownClubHeartMyPiece_UICtrl")
    p.add("TownClubHeart_UICtrl", **f)
    return p


# --- club event --------------------------------------------------------------------------


EVENT_ROW_H = 110
EVENT_ROW_GAP = 10
PLACE_COLORS = [GOLD, [0.8, 0.8, 0.85, 1], [0.8, 0.55, 0.3, 1], [0.75, 0.85, 1, 1]]


def event_rank_row(parent, name, r, component):
    """One line of the event ranking: another club's or the own club's
    background, the place on the background of its band, badge, name and
    score."""
    row = parent.child(name, r)
    other = panel(row, "OtherBG", fill(), "T_GUI_Panel_Row", raycast=False)
    mine = panel(row, "MineBG", fill(), "T_GUI_Panel_Row", color=[0.7, 1, 0.7, 1], raycast=False, active=False)
    places = [icon(row, f"Place_{k + 1}", at(-320, 0, 84, 84), "T_GUI_Icon_Star" if k < 3 else "T_GUI_Panel_Row",
                   PLACE_COLORS[k], active=False) for k in range(4)]
    rank = label(row, "Rank", at(-320, 0, 84, 60), size=36, color=INK)
    badge = icon(row, "Icon", at(-220, 0, 84, 84))
    club = label(row, "Name", at(20, 0, 360, 56), size=34, align=3)
    score = label(row, "Score", at(290, 0, 160, 50), size=32, align=5)
    row.add(component, m_rankNumText=rank.ref("Text"), m_clubNameText=club.ref("Text"), m_scroeText=score.ref("Text"),
            m_clubIconImg=badge.ref("Image"), m_otherBGPanel=other.ref(), m_mineBGPanel=mine.ref(),
            m_rankNumBGPanel=[pl.ref() for pl in places])
    return row


def event_rank_list(parent, r, list_component, row_component):
    """The ranking as a fixed-row list: rows only for what is in view."""
    area = parent.child("Rows", r)
    return recycling_list(area, list_component,
                          lambda lst: event_rank_row(lst, "RowTemplate", row_rect(EVENT_ROW_H), row_component),
                          row_component, EVENT_ROW_GAP, EVENT_ROW_H)


def event_panel(area):
    p = sub_panel(area, "EventPanel")
    empty = p.child("EmptyView", fill(), active=False)
    icon(empty, "Mark", top(300, 200, 200), "T_GUI_Icon_Time")
    label(empty, "Text", top(540, 700, 160), "ID_CLUB_EVENT_EMPTY", 40, INK)
    empty.add("TownClubEventSubEmpty_UICtrl")
    view = p.child("RankView", fill(), active=False)
    icon(view, "TimeMark", top(10, 50, 50, x=-340), "T_GUI_Icon_Time")
    time = label(view, "Time", top(10, 300, 56, x=-160), size=32, align=3)
    lst = event_rank_list(view, top(90, ROW_W, 1240), "TownClubEventSubRankScrollControl",
                          "TownClubEventSubRankScrollPieceCtrl")
    mine = event_rank_row(view, "MyClub", top(1350, ROW_W, EVENT_ROW_H), "TownClubEventSubRankScrollPieceCtrl")
    reset = button(view, "ResetBtn", top(4, 140, 64, x=170), "ID_CLUB_EVENT_REFRESH", "blue", 26)
    reward = button(view, "RewardBtn", top(4, 140, 64, x=320), "ID_CLUB_EVENT_REWARD", "green", 26)
    view.add("TownClubEventSubRank_UICtrl", m_rewardBtn=reward.ref("Button"), m_resetBtn=reset.ref("Button"),
             m_timeText=time.ref("Text"), m_scrollCtrl=lst.ref("TownClubEventSubRankScrollControl"),
             m_minePiece=mine.ref("TownClubEventSubRankScrollPieceCtrl"))
    p.add("TownClubEvent_UICtrl", m_subUIs=[empty.ref("TownClubEventSubEmpty_UICtrl"),
                                            view.ref("TownClubEventSubRank_UICtrl")])
    return p


# --- chat ----------------------------------------------------------------------------------


def chat_row(parent, name, kind):
    """One row template per kind: own rows to the right, other members'
    to the left with their emblem and name, notices centred."""
    row = parent.child(name, row_rect(120), active=False)
    fields = {"m_baseHeight": 120 if kind != "notice" else 80}
    if kind == "notice":
        back = panel(row, "Back", fill(10), "T_GUI_Panel_Dark", raycast=False)
        fields["m_msgText"] = label(back, "Msg", fill(8), size=26, color=CREAM).ref("Text")
    else:
        own = kind.startswith("self")
        side = 1 if own else -1
        if not own:
            fields["m_emblemImg"] = icon(row, "Emblem", rect((0, 1), (0, 1), (60, -60), (84, 84))).ref("Image")
            fields["m_frameRoot"] = row.child("FrameRoot", rect((0, 1), (0, 1), (60, -60), (96, 96))).ref()
            fields["m_nameText"] = label(row, "Name", rect((0, 1), (0, 1), (260, -20), (300, 36)), size=26,
                                         color=CREAM, align=3).ref("Text")
            fields["m_nameEffectRoot"] = row.child("NameEffectRoot",
                                                   rect((0, 1), (0, 1), (260, -20), (300, 36)), active=False).ref()
        bubble = panel(row, "Bubble", rect((0.5, 0), (0.5, 1), (side * 80, 0), (480, -44), (0.5, 0)),
                       "T_GUI_Panel_Row" if own else "T_GUI_Panel_Popup", raycast=False)
        if kind.endswith("emoji"):
            fields["m_emojiImg"] = icon(bubble, "Emoji", at(0, 0, 72, 72)).ref("Image")
        fields["m_msgText"] = label(bubble, "Msg", fill(14), size=30, align=3 if not own else 5).ref("Text")
        fields["m_timeText"] = label(row, "Time", rect((0.5, 0), (0.5, 0), (side * -230, 20), (160, 30)), size=20,
                                     color=CREAM).ref("Text")
    row.add("TownClubChatPiece_UICtrl", **fields)
    return row


def emoji_picker(p):
    """The emoji buttons over the lower part of the chat, five to a line in
    a scrolled grid; the button template waits hidden beside the grid."""
    f = {}
    picker = panel(p, "EmojiPanel", top(890, PANEL_W, 480), "T_GUI_Panel_Popup", active=False)
    label(picker, "Title", top(16, 500, 56, x=-120), "ID_CLUB_CHAT_EMOJI", 34, INK, align=3)
    f["m_hideEmojiBtn"] = close_button(picker, top(12, 80, 80, x=340), "HideEmojiBtn").ref("Button")
    scroll = picker.child("EmojiScroll", top(96, 740, 360))
    image(scroll, CLEAR, raycast=True)
    _, content = scroll_rect(scroll, rect((0.5, 1), (0.5, 1), (0, 0), (740, 452), (0.5, 1)), face=None,
                             m_horizontal=False)
    content.add("GridLayoutGroup", m_padding={"left": 8, "right": 8, "top": 8, "bottom": 8}, m_childAlignment=1,
                m_cellSize=[130, 130], m_spacing=[14, 14])
    f["m_emojiPanel"] = picker.ref()
    f["m_emojiScroll"] = scroll.ref("ScrollRect")
    piece = picker.child("EmojiPiece", top(0, 130, 130), active=False)
    image(piece, [1, 1, 1, 0.35], "T_GUI_Panel_Row", sliced=True, raycast=True)
    piece.add("Button")
    face = icon(piece, "Emoji", fill(10))
    piece.add("TownClubChatEmojiPiece_UICtrl", m_emoji=face.ref("Image"), m_button=piece.ref("Button"))
    f["m_emojiPiecePrefab"] = piece.ref("TownClubChatEmojiPiece_UICtrl")
    return f


def chat_panel(area):
    p = sub_panel(area, "ChatPanel")
    f = {}
    head = p.child("Head", top(0, PANEL_W, 60))
    label(head, "OnlineCaption", at(-250, 0, 260, 44), "ID_CLUB_HEART_ONLINE", 28, INK, align=3)
    f["m_curMemberText"] = label(head, "Online", at(-70, 0, 80, 50), size=36, align=5).ref("Text")
    f["m_maxMemberText"] = label(head, "Members", at(10, 0, 80, 50), size=36, align=3).ref("Text")
    view = panel(p, "ScrollView", top(70, PANEL_W, 1290), "T_GUI_Panel_Dark", raycast=True)
    viewport = view.child("Viewport", rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 1)))
    viewport.add("RectMask")
    view.add("OpalVerticalScrollView", m_scrollSensitivity=40,
             m_viewportRect=viewport.ref("RectTransform"))
    templates = p.child("RowTemplates", fill(), active=True)
    kinds = (("SelfMsg", "self"), ("SelfEmoji", "self_emoji"), ("OtherMsg", "other"), ("OtherEmoji", "other_emoji"),
             ("Notice", "notice"))
    prefabs = [chat_row(templates, name, kind).ref("TownClubChatPiece_UICtrl") for name, kind in kinds]
    chat = p.child("ChatList", None)
    chat.add("TownClubChatScrollControl", m_scrollView=view.ref("OpalVerticalScrollView"), m_piecePrefabs=prefabs,
             m_itemSpacing=8)
    f["m_scrollCtrl"] = chat.ref("TownClubChatScrollControl")
    f["m_input"] = text_input(p, "Input", top(1380, 470, 100, x=-165), 34, TEXT_LETTERS).ref("InputField")
    f["m_showEmojiBtn"] = button(p, "ShowEmojiBtn", top(1380, 110, 100, x=135), style="yellow",
                                 icon="T_GUI_Icon_Star").ref("Button")
    f["m_sendBtn"] = button(p, "SendBtn", top(1380, 190, 100, x=300), "ID_CLUB_CHAT_SEND", "green", 32).ref("Button")
    f.update(emoji_picker(p))
    p.add("TownClubChat_UICtrl", **f)
    return p


# --- the screen ------------------------------------------------------------------------------


def club_screen(root):
    f = {}
    root.add("CanvasGroup")
    body = panel(root, "Panel", at(0, 0, 1040, 1820))
    title_bar(body, "ID_CLUB_TITLE")
    f["CloseBtn"] = close_button(body, top(30, 100, 100, x=440)).ref("Button")
    gold = panel(body, "Gold", top(150, 360, 80, x=-300), "T_GUI_Panel_Row", raycast=False)
    icon(gold, "Mark", at(-130, 0, 56, 56), "T_GUI_Icon_Gold")
    f["GoldText"] = label(gold, "Amount", at(10, 0, 200, 60), size=38, align=3).ref("Text")
    f["GoldBtn"] = button(gold, "GoldBtn", at(150, 0, 64, 64), style="green", icon="T_GUI_Icon_Plus").ref("Button")
    f["LeftTab"] = tab_bar(body, root.path).ref("TownClubTab_UICtrl")
    area = body.child("Panels", top(250, PANEL_W, 1540, x=105))
    info = info_panel(area)
    panels = [create_panel(area), info, join_panel(area), rank_panel(area), heart_panel(area), event_panel(area),
              chat_panel(area), info]
    names = ("TownClubCreate_UICtrl", "TownClubInfo_UICtrl", "TownClubJoin_UICtrl", "TownClubRank_UICtrl",
             "TownClubHeart_UICtrl", "TownClubEvent_UICtrl", "TownClubChat_UICtrl", "TownClubInfo_UICtrl")
    f["Panels"] = [p.ref(n) for p, n in zip(panels, names)]
    f["CharacterBtn"] = button(body, "CharacterBtn", top(150, 300, 80, x=300), "ID_CLUB_MY_AVATAR", "blue",
                               32).ref("Button")
    f["CharacterView"] = character_panel(body).ref()
    return f


def character_panel(body):
    """The player's own avatar over the panels, shown by its button."""
    view = panel(body, "CharacterView", top(250, 860, 1300), active=False)
    title_bar(view, "ID_CLUB_MY_AVATAR", top(30, 600, 100), size=48)
    stage = panel(view, "AvatarPanel", top(170, 620, 900), "T_GUI_Panel_Row", raycast=False)
    avatar = character_view(view, stage, fill(10))
    close = back_key(button(view, "CloseBtn", top(1130, 320, 110), "ID_INFO_CLOSE", "green", 34))
    view.add("TownClubCharacterView_UICtrl", CloseBtn=close.ref("Button"), ViewCtrl=avatar["view"],
             CharRotatePanel=avatar["rotate"], ViewPicture=avatar["picture"])
    return view


# Texts the layout adds, English and Japanese; a key a table already holds
# keeps its wording.
TEXTS = {
    "ID_CLUB_MY_AVATAR": ("My avatar", "マイアバター"),
    "ID_CLUB_EVENT_REFRESH": ("Refresh", "更新"),
    "ID_CLUB_CHAT_EMOJI": ("Emoji", "スタンプ"),
    "ID_CLUB_EVENT_REWARD": ("Rewards", "報酬"),
    "ID_CLUB_EVENT_REWARD_TABLE": ("Every club earns a reward by its final place in the event.",
                                   "イベントの最終順位に応じて報酬がもらえます。"),
}


def main():
    add_texts(TEXTS)
    write("ui/social/pf_club_panel.json",
          [screen_root("PF_ClubPanel", "TownClub_UICtrl", lambda f: f, club_screen)])


if __name__ == "__main__":
    main()
