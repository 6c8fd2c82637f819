"""Writes the hand-laid craft workshop popup (its recipe list and recipe row
with slot icons, the selected slot's detail, the lock bubble and the chances
panel) under content/ui/collections/. Run from the repository root:
python3 tools/ui_layouts/make_craft_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (CREAM, INK, at, button, chances_popup, director, fill, icon, image, label, panel,  # noqa: E402
                        popup_panel, rect, recycling_list, row_rect, screen_root, top, write)

FRONT_HEIGHT = 200
BACK_HEIGHT = 330
ROW_SPACING = 12
SLOT_VIEWS = 3
COST_ICONS = 2


def shade(parent, name, color, active=True):
    node = parent.child(name, fill(), active)
    image(node, color)
    return node


def one_line(node):
    """A count stays on one line: a number is never broken."""
    next(c for c in node.components if c["type"] == "Text")["fields"]["m_wordWrap"] = False
    return node


def slot_view(row, index):
    slot = row.child(f"Slot_{index}", rect((0, 1), (0, 1), (340 + index * 130, -100), (116, 116)))
    image(slot, [1, 1, 1, 0], raycast=True)
    slot.add("Button")
    unselected = shade(slot, "UnselectedBG", [0.85, 0.78, 0.66, 1])
    selected = shade(slot, "SelectedBG", [1, 0.8, 0.25, 1], active=False)
    complete = shade(slot, "CompleteBG", [0.6, 0.85, 0.5, 1], active=False)
    art = icon(slot, "Icon", at(0, 0, 96, 96))
    crafting = icon(slot, "Crafting", rect((1, 1), (1, 1), (-18, -18), (40, 40)), "T_GUI_Icon_Time", active=False)
    done = icon(slot, "Complete", rect((1, 1), (1, 1), (-18, -18), (40, 40)), "T_GUI_Icon_Check", active=False)
    slot.add("CraftSlot_UICtrl", m_btn=slot.ref("Button"), m_iconImg=art.ref("Image"),
             m_selectedBG=selected.ref(), m_unselectedBG=unselected.ref(), m_completeBG=complete.ref(),
             m_craftingImg=crafting.ref(), m_complateImg=done.ref())
    return slot.ref("CraftSlot_UICtrl")


def recipe_row(list_node):
    row = list_node.child("RowTemplate", row_rect(FRONT_HEIGHT), active=False)
    image(row, [1, 1, 1, 0], raycast=True)
    row.add("Button")
    unselected = panel(row, "UnselectedBG", fill(), "T_GUI_Panel_Row", raycast=False)
    selected = panel(row, "SelectedBG", fill(), "T_GUI_Panel_Row", [1, 0.9, 0.6, 1], active=False, raycast=False)
    locked = panel(row, "LockBG", fill(), "T_GUI_Panel_Row", [0.6, 0.6, 0.6, 1], active=False, raycast=False)
    back = row.child("Back", rect((0, 1), (1, 1), (0, 0), (0, BACK_HEIGHT), (0, 1)), active=False)
    abilities = label(back, "Abilities", rect((0, 0), (1, 0), (0, 14), (-60, 110), (0.5, 0)), size=30,
                      color=[0.3, 0.2, 0.5, 1], align=3)
    front = row.child("Front", row_rect(FRONT_HEIGHT))
    # The name ends before the first slot (its left edge is at 282).
    name = label(front, "Name", rect((0, 1), (0, 1), (30, -20), (240, 60), (0, 1)), size=32, align=3)
    count = one_line(label(front, "Count", rect((0, 1), (0, 1), (30, -90), (200, 50), (0, 1)), size=32,
                           color=[0.75, 0.45, 0.05, 1], align=3))
    full_set = icon(front, "FullSet", rect((0, 1), (0, 1), (250, -115), (50, 50)), "T_GUI_Icon_Check", active=False)
    crafting = label(front, "Crafting", rect((0, 0), (0, 0), (30, 20), (280, 44), (0, 0)), "ID_CRAFT_UI_CRAFTING",
                     28, [0.52, 0.15, 0.14, 1], align=3)
    crafting.active = False
    done = label(front, "Complete", rect((0, 0), (0, 0), (30, 20), (280, 44), (0, 0)), "ID_CRAFT_UI_DONE", 28,
                 [0.3, 0.6, 0.1, 1], align=3)
    done.active = False
    mark = front.child("BookmarkBtn", rect((1, 1), (1, 1), (-60, -50), (80, 80)))
    image(mark, [1, 1, 1, 0], raycast=True)
    mark.add("Button")
    mark_on = icon(mark, "Active", fill(), "T_GUI_Icon_Star", active=False)
    mark_off = icon(mark, "Inactive", fill(), "T_GUI_Icon_Star", [0.4, 0.4, 0.4, 0.6])
    socket = front.child("LockMsgSocket", rect((0.5, 1), (0.5, 1), (0, 30), (10, 10)))
    slots = [slot_view(front, i) for i in range(SLOT_VIEWS)]
    select_pd = director(row, "SelectTimeline", 0.25)
    unselect_pd = director(row, "UnselectTimeline", 0.2)
    row.add("CraftScrollPieceCtrl", m_pieceBtn=row.ref("Button"), m_selectedBG=selected.ref(),
            m_unselectedBG=unselected.ref(), m_lockBG=locked.ref(), m_nameText=name.ref("Text"),
            m_countText=count.ref("Text"), m_craftingImg=crafting.ref(), m_completeImg=done.ref(),
            m_fullSetImg=full_set.ref(), m_bookmarkBtn=mark.ref("Button"), m_bookmarkActiveImg=mark_on.ref(),
            m_bookmarkInactiveImg=mark_off.ref(), m_lockMsgSocketRT=socket.ref("RectTransform"),
            m_fullSetText=abilities.ref("Text"), m_slotUIs=slots, m_selectPD=select_pd,
            m_unselectPD=unselect_pd, m_pieceRT=row.ref("RectTransform"),
            m_frontRT=front.ref("RectTransform"), m_backRT=back.ref("RectTransform"))
    return row


def detail(body):
    d = body.child("Detail", top(1080, 940, 600))
    image(d, [0.95, 0.9, 0.8, 1])
    item_panel = d.child("ItemIcon", rect((0, 1), (0, 1), (40, -30), (180, 180), (0, 1)))
    image(item_panel, [1, 1, 1, 0.6])
    item_img = icon(item_panel, "Image", at(0, 0, 160, 160))
    point_panel = d.child("PointIcon", rect((0, 1), (0, 1), (40, -30), (180, 180), (0, 1)), active=False)
    image(point_panel, [1, 0.95, 0.7, 0.6])
    point_img = icon(point_panel, "Image", at(0, 0, 160, 160))
    name = label(d, "Name", rect((0, 1), (0, 1), (250, -30), (460, 64), (0, 1)), size=40, align=3)
    chances = button(d, "ChancesBtn", rect((1, 1), (1, 1), (-130, -62), (200, 84)), "ID_CRAFT_UI_PROBABILITY",
                     "blue", size=30)
    costs = []
    # A cost's count ("(owned/needed)", the owned amount may run to five
    # digits) stands under its icon across the whole cost's width, on one line.
    for i in range(COST_ICONS):
        cost = d.child(f"Cost_{i}", rect((0, 1), (0, 1), (250 + i * 225, -100), (215, 140), (0, 1)))
        art = icon(cost, "Icon", rect((0.5, 1), (0.5, 1), (0, -36), (64, 64)))
        amount = one_line(label(cost, "Count", rect((0, 0), (1, 0), (0, 28), (0, 48)), size=28))
        costs.append({"m_iconImg": art.ref("Image"), "m_countText": amount.ref("Text")})
    time_panel = d.child("Time", rect((0.5, 1), (0.5, 1), (0, -290), (420, 80)))
    icon(time_panel, "Clock", rect((0, 0.5), (0, 0.5), (40, 0), (64, 64)), "T_GUI_Icon_Time")
    time = label(time_panel, "Text", rect((0, 0.5), (1, 0.5), (40, 0), (-80, 70)), size=44)
    start = button(d, "StartBtn", rect((0.5, 0), (0.5, 0), (0, 110), (440, 130)), "ID_CRAFT_UI_START", "green")
    start_off = button(d, "StartInactiveBtn", rect((0.5, 0), (0.5, 0), (0, 110), (440, 130)), "ID_CRAFT_UI_START",
                       "grey", active=False)
    now = d.child("ImmediateBtn", rect((0.5, 0), (0.5, 0), (0, 110), (440, 130)), active=False)
    image(now, [1, 1, 1, 1], "T_GUI_Button_Yellow", sliced=True, raycast=True)
    now.add("Button")
    # The caption takes the left half; the gold icon and a price of up to
    # seven characters ("600,000") the right half, inside the button.
    label(now, "Label", rect((0, 0.5), (0.5, 0.5), (6, 0), (-12, 100)), "ID_CRAFT_UI_IMMEDIATE", 32, INK)
    icon(now, "Gold", rect((0.5, 0.5), (0.5, 0.5), (32, 0), (56, 56)), "T_GUI_Icon_Gold")
    price = one_line(label(now, "Price", rect((0.5, 0.5), (1, 0.5), (38, 0), (-88, 90)), size=34, color=INK,
                           align=3))
    collect = button(d, "RewardBtn", rect((0.5, 0), (0.5, 0), (0, 110), (440, 130)), "ID_CRAFT_UI_REWARD", "green",
                     active=False)
    d.add("CraftSlotDetail_UICtrl", m_craftingBtn=start.ref("Button"), m_craftInactiveBtn=start_off.ref(),
          m_immediateBtn=now.ref("Button"), m_immediatePriceText=price.ref("Text"), m_rewardBtn=collect.ref("Button"),
          m_itemTypeIconPanel=item_panel.ref(), m_itemTypeIconImg=item_img.ref("Image"),
          m_pointTypeIconPanel=point_panel.ref(), m_pointTypeIconImg=point_img.ref("Image"),
          m_probabilityDescBtn=chances.ref("Button"), m_craftText=name.ref("Text"), m_timePanel=time_panel.ref(),
          m_timeText=time.ref("Text"), m_craftPointIcon=costs)
    return d


def lock_bubble(body):
    bubble = panel(body, "LockMsg", at(0, 0, 460, 96), "T_GUI_Panel_Title", active=False, raycast=False)
    text = label(bubble, "Text", fill(8), size=34, color=CREAM)
    bubble.add("TownCraftLockMsg_UICtrl", m_msgText=text.ref("Text"))
    return bubble


def chances_panel(root):
    cover, close, lines, line = chances_popup(root, "ID_CRAFT_UI_PROBABILITY_TITLE", 1100,
                                              "TownCraftProbabilityInfoPiece_UICtrl")
    open_pd = director(cover, "OpenTimeline", 0.2)
    close_pd = director(cover, "CloseTimeline", 0.15)
    cover.add("TownCraftProbabilityInfo_UICtrl", m_closeBtn=close.ref("Button"), m_pieceRoot=lines.ref(),
              m_piecePrefab=line.ref("TownCraftProbabilityInfoPiece_UICtrl"),
              m_openPD=open_pd, m_closePD=close_pd)
    return cover


def craft(root):
    f = {}
    # The pictures of buttons shown only later (finish now, collect) load
    # with the popup, not when they first appear.
    root.add("AtlasedSpriteBinderCollector")
    body, close = popup_panel(root, "ID_CRAFT_UI_TITLE", 1720)
    f["m_closeBtn"] = close.ref("Button")
    area = body.child("Recipes", top(170, 940, 890))
    lst = recycling_list(area, "CraftScrollControl", recipe_row, "CraftScrollPieceCtrl", ROW_SPACING)
    f["m_scrollCtrl"] = lst.ref("CraftScrollControl")
    f["m_slotDetailUI"] = detail(body).ref("CraftSlotDetail_UICtrl")
    f["m_LockMsgUI"] = lock_bubble(body).ref("TownCraftLockMsg_UICtrl")
    f["m_probabilityInfoUI"] = chances_panel(root).ref("TownCraftProbabilityInfo_UICtrl")
    f["m_openPD"] = director(root, "OpenTimeline", 0.25)
    f["m_closePD"] = director(root, "CloseTimeline", 0.2)
    return f


if __name__ == "__main__":
    write("ui/collections/pf_craft_popup.json", [screen_root("PF_CraftPopup", "TownCraft_UICtrl", lambda f: f, craft)])
