"""Writes the hand-laid screens of the daily loop (the missions popup with
its three tabs, their lists and the mission row; the mailbox with its mail
row; the basic and event attendance calendars with their day cells; the town
advert popup with its ready, waiting and done panels; the roulette event's mission
panel) under
content/ui/progression/. Run from the repository root:
python3 tools/ui_layouts/make_progression_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (CREAM, INK, Node, SHADE, at, button, close_button, director, fill, icon, image,  # noqa: E402
                        label, panel, popup_panel, rect, recycling_list, red_dot, row_rect, screen_root, title_bar, top,
                        write)

ROW_HEIGHT = 190
ROW_SPACING = 12
ICON_SLOTS = 3


def faced_button(parent, name, r, key, faces):
    """A button whose face is one of several children, shown by state."""
    node = parent.child(name, r)
    image(node, [1, 1, 1, 0], raycast=True)
    node.add("Button")
    made = {}
    for face_name, style in faces:
        made[face_name] = panel(node, face_name, fill(), style, raycast=False)
    label(node, "Label", fill(8), key, 36, CREAM)
    return node, made


def reward_icons(row, x0, y, height, art, count_height):
    """A row's reward slots from the left: each the reward's icon with its
    amount under it."""
    icons = []
    for i in range(ICON_SLOTS):
        slot = row.child(f"Icon_{i}", rect((0, 0), (0, 0), (x0 + i * 110, y), (100, height)))
        image(slot, [1, 1, 1, 0])
        picture = icon(slot, "Image", top(0, art, art))
        amount = label(slot, "Count", rect((0, 0), (1, 0), (0, 0), (0, count_height), (0.5, 0)), size=24, color=INK)
        slot.add("MissionPieceIcon_UICtrl", m_iconImg=picture.ref("Image"), m_countText=amount.ref("Text"))
        icons.append(slot.ref("MissionPieceIcon_UICtrl"))
    return icons


def mission_row(list_node, path_root, component="MissionScrollPieceCtrl"):
    row = panel(list_node, "RowTemplate", row_rect(ROW_HEIGHT), "T_GUI_Panel_Row",
                active=False, raycast=False)
    name = label(row, "Name", rect((0, 1), (0, 1), (30, -22), (560, 64), (0, 1)), size=36, align=3)
    count = label(row, "Count", rect((0, 1), (0, 1), (30, -88), (300, 50), (0, 1)), size=32,
                  color=[0.75, 0.45, 0.05, 1], align=3)
    icons = reward_icons(row, 330, 70, 120, 80, 36)
    take, faces = faced_button(row, "RewardBtn", rect((1, 0.5), (1, 0.5), (-150, 0), (230, 110)), "ID_MISSION_TAKE",
                               [("InactiveBG", "T_GUI_Button_Disabled"), ("ActiveBG", "T_GUI_Button_Green"),
                                ("CompleteBG", "T_GUI_Button_Blue")])
    row.add(component, m_nameText=name.ref("Text"), m_countText=count.ref("Text"),
            m_rewardBtn=take.ref("Button"), m_rewardInactiveBG=faces["InactiveBG"].ref(),
            m_rewardActiveBG=faces["ActiveBG"].ref(), m_rewardCompleteBG=faces["CompleteBG"].ref(), m_icons=icons)
    return row


def mission_tab(body, name, component, active):
    tab = body.child(name, top(290, 940, 1190), active)
    lst = recycling_list(tab, "MissionScrollControl", lambda lst: mission_row(lst, tab), "MissionScrollPieceCtrl",
                         ROW_SPACING, ROW_HEIGHT)
    tab.add(component, m_scroll=lst.ref("MissionScrollControl"))
    return tab


def missions(root):
    f = {}
    body, close = popup_panel(root, "ID_MISSION_TITLE", 1720)
    f["m_closeBtn"] = close.ref("Button")
    for i, (kind, key) in enumerate((("daily", "ID_MISSION_TAB_DAILY"), ("week", "ID_MISSION_TAB_WEEK"),
                                     ("achievement", "ID_MISSION_TAB_ACHIEVEMENT"))):
        tab, faces = faced_button(body, f"Tab_{kind}", top(160, 300, 110, x=-310 + i * 310), key,
                                  [("InactiveBG", "T_GUI_Button_Disabled"), ("ActiveBG", "T_GUI_Button_Yellow")])
        dot = red_dot(tab)
        f[f"m_{kind}TabBtn"] = tab.ref("Button")
        f[f"m_{kind}ActiveBG"] = faces["ActiveBG"].ref()
        f[f"m_{kind}InactiveBG"] = faces["InactiveBG"].ref()
        f[f"m_{kind}MissionRedDot"] = dot.ref()
    f["m_dailyUI"] = mission_tab(body, "Daily", "TownDaily_UICtrl", True).ref("TownDaily_UICtrl")
    f["m_weekUI"] = mission_tab(body, "Week", "TownWeek_UICtrl", False).ref("TownWeek_UICtrl")
    f["m_achievUI"] = mission_tab(body, "Achievement", "TownAchievement_UICtrl",
                                  False).ref("TownAchievement_UICtrl")
    take_all, faces = faced_button(body, "RewardAllBtn", top(1530, 520, 130), "ID_MISSION_TAKE_ALL",
                                   [("InactiveBG", "T_GUI_Button_Disabled"), ("ActiveBG", "T_GUI_Button_Green")])
    f["m_rewardAllBtn"] = take_all.ref("Button")
    f["m_rewardAllActiveBG"] = faces["ActiveBG"].ref()
    f["m_rewardAllInactiveBG"] = faces["InactiveBG"].ref()
    return f


def mail_row(list_node):
    row = panel(list_node, "RowTemplate", row_rect(ROW_HEIGHT), "T_GUI_Panel_Row",
                active=False, raycast=False)
    text = label(row, "Content", rect((0, 1), (0, 1), (30, -20), (560, 70), (0, 1)), size=32, align=3)
    remain = label(row, "Remain", rect((0, 1), (0, 1), (30, -92), (320, 46), (0, 1)), size=28,
                   color=[0.75, 0.45, 0.05, 1], align=3)
    icons = reward_icons(row, 380, 56, 100, 70, 32)
    take, faces = faced_button(row, "RewardBtn", rect((1, 0.5), (1, 0.5), (-150, 0), (230, 110)), "ID_MAIL_TAKE",
                               [("InactiveBG", "T_GUI_Button_Disabled"), ("ActiveBG", "T_GUI_Button_Green")])
    row.add("TownMailPiece_UICtrl", m_contentText=text.ref("Text"), m_remainText=remain.ref("Text"),
            m_rewardBtn=take.ref("Button"), m_rewardActiveBG=faces["ActiveBG"].ref(), m_icons=icons)
    return row


def mailbox(root):
    f = {}
    body, close = popup_panel(root, "ID_MAIL_TITLE", 1720)
    f["m_closeBtn"] = close.ref("Button")
    area = body.child("Mails", top(170, 940, 1310))
    lst = recycling_list(area, "MailScrollControl", mail_row, "TownMailPiece_UICtrl", ROW_SPACING, ROW_HEIGHT)
    f["m_scroll"] = lst.ref("MailScrollControl")
    f["m_emptyObj"] = label(area, "Empty", at(0, 0, 800, 80), "ID_MAIL_EMPTY", 36).ref()
    take_all = button(body, "RewardAllBtn", top(1530, 520, 130), "ID_MAIL_TAKE_ALL", "green")
    f["m_rewardAllBtn"] = take_all.ref("Button")
    return f


CALENDAR_DAYS = 7
CELL_W, CELL_H = 260, 300


def day_cell(parent, index, kind):
    """One day of a calendar: its number, the reward icon and amount, the
    marks of today and of a taken day, and the taken-today timeline."""
    col, row = index % 3, index // 3
    cell = panel(parent, f"Day_{index + 1}", top(40 + row * (CELL_H + 24), CELL_W, CELL_H, x=(col - 1) * (CELL_W + 24)),
                 "T_GUI_Panel_Row", raycast=False)
    label(cell, "Day", top(10, CELL_W, 50), text=str(index + 1), size=34, color=INK)
    art = icon(cell, "Icon", top(70, 130, 130))
    amount = label(cell, "Count", top(210, CELL_W, 48), size=30, color=INK)
    today = cell.child("Today", fill(), active=False)
    image(today, [1, 0.86, 0.3, 0.45])
    clear = cell.child("Clear", fill(), active=False)
    image(clear, [0.1, 0.1, 0.1, 0.45])
    icon(clear, "Check", at(0, 0, 120, 120), "T_GUI_Icon_Check")
    pd = director(cell, "RewardTimeline", 0.5)
    if kind == "basic":
        cell.add("TownAttendanceBasicPiece_UICtrl", m_img=art.ref("Image"), m_count=amount.ref("Text"),
                 m_selectImg=[today.ref()], m_clearImg=clear.ref(), m_rewardPD=pd)
        return cell.ref("TownAttendanceBasicPiece_UICtrl")
    cell.add("TownAttendanceEventPiece_UICtrl", m_img=art.ref("Image"), m_count=amount.ref("Text"),
             m_todayImg=[today.ref()], m_clearImg=[clear.ref()], m_rewardPD=pd)
    return cell.ref("TownAttendanceEventPiece_UICtrl")


def calendar(name, kind):
    """A calendar is a modal panel of its own, not a popup of the stack."""
    root = Node(name, rect((0, 0), (1, 1)))
    root.add("Canvas", m_sortingOrder=40)
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=[1080, 1920])
    root.add("GraphicRaycaster")
    image(root, SHADE, raycast=True)
    root.add("ModalPanel")
    root.add("AtlasedSpriteBinderCollector")
    body = panel(root, "Panel", at(0, 0, 940, 1500))
    title_bar(body, "ID_ATTENDANCE_TITLE" if kind == "basic" else "ID_ATTENDANCE_EVENT_TITLE")
    f = {"m_closeBtn": close_button(body, top(30, 100, 100, x=400)).ref("Button")}
    if kind == "event":
        f["m_remainText"] = label(body, "Remain", top(150, 600, 56), size=34,
                                  color=[0.75, 0.45, 0.05, 1]).ref("Text")
    days = body.child("Days", top(220, 900, 1240))
    f["m_pieceUIs"] = [day_cell(days, i, kind) for i in range(CALENDAR_DAYS)]
    f["m_openPD"] = director(root, "OpenTimeline", 0.25)
    f["m_closePD"] = director(root, "CloseTimeline", 0.2)
    root.add("TownAttendanceBasic_UICtrl" if kind == "basic" else "TownAttendanceEvent_UICtrl", **f)
    return root


def town_ad(root):
    f = {}
    body = panel(root, "Panel", at(0, 0, 900, 900))
    title_bar(body, "ID_TOWN_AD_TITLE")
    f["m_closeBtn"] = close_button(body, top(30, 100, 100, x=370)).ref("Button")
    icon(body, "Ruby", top(170, 200, 200), "T_GUI_Icon_Ruby")
    label(body, "Info", top(390, 800, 100), "ID_TOWN_AD_INFO", 36)
    f["m_countText"] = label(body, "Count", top(500, 400, 70), size=48, color=INK).ref("Text")
    active = body.child("Active", top(600, 800, 200))
    f["m_viewBtn"] = button(active, "ViewBtn", at(0, 0, 460, 130), "ID_TOWN_AD_VIEW", "green").ref("Button")
    f["m_activePanel"] = active.ref()
    inactive = body.child("Inactive", top(600, 800, 200), active=False)
    label(inactive, "Done", fill(), "ID_TOWN_AD_DONE", 38, [0.6, 0.2, 0.2, 1])
    f["m_inactivePanel"] = inactive.ref()
    delay = body.child("Delay", top(600, 800, 200), active=False)
    icon(delay, "Clock", rect((0.5, 0.5), (0.5, 0.5), (-170, 0), (80, 80)), "T_GUI_Icon_Time")
    f["m_timeText"] = label(delay, "Time", rect((0.5, 0.5), (0.5, 0.5), (40, 0), (320, 80)), size=48,
                            color=INK).ref("Text")
    f["m_delayPanel"] = delay.ref()
    f["m_openPD"] = director(root, "OpenTimeline", 0.25)
    f["m_closePD"] = director(root, "CloseTimeline", 0.2)
    return f


def roulette_missions():
    """Spawned into the roulette event popup, hidden until its button opens it."""
    root = Node("PF_RouletteMissionPanel", rect((0, 0), (1, 1)), active=False)
    root.add("Canvas", m_sortingOrder=10)
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=[1080, 1920])
    root.add("GraphicRaycaster")
    image(root, SHADE, raycast=True)
    body, close = popup_panel(root, "ID_MISSION_ROULETTE_TITLE", 1500)
    f = {"m_closeBtn": close.ref("Button")}
    area = body.child("Missions", top(170, 940, 1110))
    lst = recycling_list(area, "RouletteEventDailyScrollControl",
                         lambda lst: mission_row(lst, area, "RouletteEventDailyScrollPieceCtrl"),
                         "RouletteEventDailyScrollPieceCtrl", ROW_SPACING, ROW_HEIGHT)
    f["m_eventDailyScroll"] = lst.ref("RouletteEventDailyScrollControl")
    take_all, faces = faced_button(body, "RewardAllBtn", top(1320, 520, 130), "ID_MISSION_TAKE_ALL",
                                   [("InactiveBG", "T_GUI_Button_Disabled"), ("ActiveBG", "T_GUI_Button_Green")])
    f["m_rewardAllBtn"] = take_all.ref("Button")
    f["m_rewardAllActiveBG"] = faces["ActiveBG"].ref()
    f["m_rewardAllInactiveBG"] = faces["InactiveBG"].ref()
    f["m_openPD"] = director(root, "OpenTimeline", 0.25)
    f["m_closePD"] = director(root, "CloseTimeline", 0.2)
    root.add("TownMissionRouletteEvent_UICtrl", **f)
    return root


# The HUD's canvas lays out in units of a 720 x 1280 screen, and a canvas
# inside another takes the outer one's scale: the invitation, spawned under
# the HUD's root panel, is laid out in those units, two thirds of the
# 1080 x 1920 ones of the popups that are canvases of their own.
HUD_REFERENCE = [720, 1280]


def witch_invitation():
    """The daily invitation into the witch world, spawned under the HUD's root panel."""
    root = Node("PF_TownQuickOpenWitchUI", rect((0, 0), (1, 1)))
    root.add("Canvas", m_sortingOrder=30)
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=HUD_REFERENCE, m_matchWidthOrHeight=0.5)
    root.add("GraphicRaycaster")
    image(root, SHADE, raycast=True)
    root.add("CanvasGroup")
    body = panel(root, "Panel", at(0, 0, 574, 506))
    title_bar(body, "ID_WITCH_WORLD_INVITE_TITLE", top(16, 426, 74), size=36)
    f = {"CloseBtn": close_button(body, top(20, 66, 66, x=250), icon_size=38).ref("Button")}
    icon(body, "Star", top(114, 120, 120), "T_GUI_Icon_Star")
    label(body, "Info", top(254, 506, 94), "ID_WITCH_WORLD_INVITE_INFO", 26)
    f["PlayBtn"] = button(body, "PlayBtn", top(374, 306, 86), "ID_WITCH_WORLD_INVITE_PLAY", "green",
                          size=26).ref("Button")
    f["m_openPD"] = director(root, "OpenTimeline", 0.25)
    f["m_closePD"] = director(root, "CloseTimeline", 0.2)
    f["m_canvasGroup"] = root.ref("CanvasGroup")
    root.add("TownQuickOpenWitch_UICtrl", **f)
    return root


if __name__ == "__main__":
    write("ui/progression/pf_mission_popup.json",
          [screen_root("PF_MissionPopup", "TownMission_UICtrl", lambda f: f, missions)])
    write("ui/progression/pf_mail_popup.json",
          [screen_root("PF_MailPopup", "TownMail_UICtrl", lambda f: f, mailbox)])
    write("ui/progression/pf_town_attendance_basic.json", [calendar("PF_TownAttendance_Basic", "basic")])
    write("ui/progression/pf_town_attendance_event01.json", [calendar("PF_TownAttendance_Event01", "event")])
    write("ui/progression/pf_town_ad.json", [screen_root("PF_TownAD", "TownAD_UICtrl", lambda f: f, town_ad)])
    write("ui/progression/pf_roulette_mission_panel.json", [roulette_missions()])
    write("ui/progression/pf_town_quick_open_witch_ui.json", [witch_invitation()])
