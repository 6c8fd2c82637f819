"""Writes the collection book (content/ui/collections/pf_collection_book.json):
the clothes and furniture tabs with their red dots, and per tab a page with
the set list on the left and the chosen set's item list on the right (each
list a scroll view whose first, hidden row is the row template), the set's
preview (the clothes page's on a small avatar, with the abilities panel),
its complete mark and the apply button; and the shop interior's
furniture screen (pf_town_indoor_ui.json: a strip at the bottom with the
place's owned items as cells, apply and close); with their catalogue lines
and the texts they name. Run from the repository root:
python3 tools/ui_layouts/make_collection_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import register  # noqa: E402
from character_view_kit import character_view  # noqa: E402
from layout_kit import (GOLD, INK, Node, REFERENCE, add_texts, at, button, close_button, director, fill,  # noqa: E402
                        icon, image, label, panel, rect, red_dot, screen_root, scroll_rect, title_bar, top, write)

BOOK = "Assets/Contents/Local/UI/Town/CollectionBook"
INDOOR = "Assets/Contents/Local/UI/Town/TownIndoorUI"
CELL = 200
# Rows are tall enough for their longest texts: a set's three ability lines,
# an item's three lines of how it is gained.
ROW_W, SET_ROW_H, ITEM_ROW_H = 420, 200, 210
PINK = [0.9, 0.3, 0.55, 1]

TEXTS = {
    "ID_COLLECTION_BOOK_TITLE": ("Collection book", "コレクションブック"),
    "ID_COLLECTION_BOOK_TAB_CHAR": ("Clothes", "服"),
    "ID_COLLECTION_BOOK_TAB_FURNITURE": ("Furniture", "家具"),
    "ID_COLLECTION_BOOK_APPLY": ("Use the set", "セットを使う"),
    "ID_COLLECTION_BOOK_COMPLETE": ("Complete", "コンプリート"),
    "ID_COLLECTION_BOOK_ABILITY": ("Bonuses", "ボーナス"),
    "ID_COLLECTION_BOOK_ABILITY_TITLE": ("Set bonuses", "セットボーナス"),
    "ID_INDOOR_TITLE": ("Furniture", "家具"),
    "ID_INDOOR_APPLY": ("Place it", "置く"),
}


def scroll_list(page, name, x):
    """A list column: the scroll view, its masked viewport and the content
    the rows are copied into."""
    view = panel(page, name, rect((0.5, 1), (0.5, 1), (x, -20), (ROW_W + 30, 1040), (0.5, 1)), "T_GUI_Panel_Dark",
                 raycast=True)
    _, content = scroll_rect(view, rect((0, 0), (1, 1)), fill(10), face=None, m_horizontal=False)
    return view, content


def set_row(content):
    row = panel(content, "SetRow", rect((0.5, 1), (0.5, 1), (0, -10), (ROW_W, SET_ROW_H), (0.5, 1)), "T_GUI_Panel_Row",
                active=False)
    row.add("Button")
    normal = icon(row, "Normal", rect((0, 0), (0, 1), (14, 0), (20, -16)), "T_GUI_Bar_Back")
    select = icon(row, "Select", rect((0, 0), (0, 1), (14, 0), (20, -16)), "T_GUI_Bar_Fill", PINK, active=False)
    name = label(row, "Name", rect((0, 1), (1, 1), (20, -40), (-80, 56)), size=36, align=3)
    count = label(row, "Count", rect((0, 0), (0.4, 0), (20, 36), (-20, 48)), size=30, color=[0.75, 0.45, 0.05, 1],
                  align=3)
    abilities = label(row, "Abilities", rect((0.4, 0), (1, 0), (-10, 66), (-20, 110)), size=22, align=5)
    done = icon(row, "Complete", rect((1, 1), (1, 1), (-36, -36), (48, 48)), "T_GUI_Icon_Check", active=False)
    dot = red_dot(row)
    timeline = director(row, "CompletePD", 0.4)
    row.add("CollectionBookFullSetPiece_UICtrl", m_selectBtn=row.ref("Button"), m_normalImg=normal.ref(),
            m_selectImg=select.ref(), m_completeImg=done.ref(), m_nameText=name.ref("Text"),
            m_countText=count.ref("Text"), m_abilitieText=abilities.ref("Text"), m_redDot=dot.ref(),
            m_completePD=timeline)
    return row


def item_row(content):
    row = panel(content, "ItemRow", rect((0.5, 1), (0.5, 1), (0, -10), (ROW_W, ITEM_ROW_H), (0.5, 1)),
                "T_GUI_Panel_Row", active=False)
    row.add("Button")
    art = icon(row, "Icon", rect((0, 0.5), (0, 0.5), (80, 0), (120, 120)))
    missing = icon(row, "Missing", rect((0, 0.5), (0, 0.5), (80, 0), (130, 130)), color=[0.2, 0.2, 0.2, 0.55])
    name = label(row, "Name", rect((0, 1), (1, 1), (80, -40), (-180, 56)), size=32, align=3)
    gain = row.child("Gain", rect((0, 0), (1, 0), (80, 66), (-180, 110)))
    gain_text = label(gain, "Text", fill(), size=26, color=[0.3, 0.5, 0.3, 1], align=3)
    buy = button(row, "BuyBtn", rect((1, 0), (1, 0), (-100, 50), (170, 76)), style="yellow")
    buy_text = label(buy, "Text", fill(6), size=28)
    dot = red_dot(row)
    row.add("CollectionBookItemPiece_UICtrl", m_selectBtn=row.ref("Button"), m_nameText=name.ref("Text"),
            m_iconImg=art.ref("Image"), m_inactiveFrameImg=missing.ref(), m_redDot=dot.ref(),
            m_gainPanel=gain.ref(), m_gainText=gain_text.ref("Text"), m_gainPurchaseBtn=buy.ref("Button"),
            m_gainPurchaseText=buy_text.ref("Text"))
    return row


def page(body, name, component, preview):
    node = body.child(name, top(300, 960, 1380), active=False)
    sets, set_content = scroll_list(node, "SetList", -250)
    items, item_content = scroll_list(node, "ItemList", 250)
    set_tpl = set_row(set_content)
    item_tpl = item_row(item_content)
    frame = panel(node, "Preview", rect((0.5, 0), (0.5, 0), (-250, 150), (300, 240)), "T_GUI_Panel_Row",
                  raycast=False)
    complete = panel(node, "Complete", rect((0.5, 0), (0.5, 0), (40, 150), (220, 90)), "T_GUI_Panel_Dark",
                     raycast=False, active=False)
    label(complete, "Label", fill(6), "ID_COLLECTION_BOOK_COMPLETE", 30, GOLD)
    apply_on = button(node, "ApplyBtn", rect((0.5, 0), (0.5, 0), (300, 150), (320, 130)), "ID_COLLECTION_BOOK_APPLY",
                      "green", size=34)
    apply_off = button(node, "ApplyOff", rect((0.5, 0), (0.5, 0), (300, 150), (320, 130)),
                       "ID_COLLECTION_BOOK_APPLY", "grey", size=34)
    fields = dict(m_applyThemeActiveBtn=apply_on.ref("Button"), m_applyThemeInactiveBtn=apply_off.ref(),
                  m_completeImg=complete.ref(), m_fullSetScrollRect=sets.ref("ScrollRect"),
                  m_fullSetRoot=set_content.ref(), m_fullSetPiecePF=set_tpl.ref("CollectionBookFullSetPiece_UICtrl"),
                  m_itemScrollRect=items.ref("ScrollRect"), m_itemRoot=item_content.ref(),
                  m_itemPiecePF=item_tpl.ref("CollectionBookItemPiece_UICtrl"),
                  m_completePD=director(node, "CompletePD", 0.5))
    fields.update(preview(node, frame))
    node.add(component, **fields)
    return node


def icon_preview(node, frame):
    """The furniture page previews the selected piece as its icon."""
    return {"m_iconImg": icon(frame, "Icon", at(0, 0, 200, 200)).ref("Image")}


def abilities_panel(node):
    """The summed bonuses of the complete sets, over the page, with its own
    close button and opening and closing timelines."""
    shade = node.child("Abilities", fill(), active=False)
    image(shade, [0, 0, 0, 0.45], raycast=True)
    board = panel(shade, "Board", at(0, 100, 760, 620), "T_GUI_Panel_Popup")
    label(board, "Title", top(40, 640, 90), "ID_COLLECTION_BOOK_ABILITY_TITLE", 44, INK)
    desc = label(board, "Desc", rect((0, 0), (1, 1), (0, -20), (-80, -240)), size=34, color=INK)
    close = close_button(board, rect((1, 1), (1, 1), (-50, -50), (90, 90)))
    shade.add("TownCollectionAbilitie_UICtrl", m_closeBtn=close.ref("Button"), m_descText=desc.ref("Text"),
              m_openPD=director(shade, "OpenPD", 0.25), m_closePD=director(shade, "ClosePD", 0.2))
    return shade


def avatar_preview(node, frame):
    """The clothes page previews the selected piece on a small avatar that
    a drag turns, with the button that opens the abilities panel beside it.
    Its stage stands apart from the other screens' character views."""
    view = character_view(node, frame, fill(6), "Avatar", [-5000, 5000, 0])
    abilities = button(node, "AbilitieBtn", rect((0.5, 0), (0.5, 0), (40, 270), (220, 80)),
                       "ID_COLLECTION_BOOK_ABILITY", "yellow", size=30)
    return {"m_modelView": view["view"], "m_charViewRotate": view["rotate"], "m_modelPicture": view["picture"],
            "m_abilitieBtn": abilities.ref("Button"),
            "m_abilitieUI": abilities_panel(node).ref("TownCollectionAbilitie_UICtrl")}


def tab(body, name, x, key):
    node = body.child(name, top(170, 440, 110, x=x))
    image(node, [1, 1, 1, 0], raycast=True)
    node.add("Button")
    off = panel(node, "Off", fill(), "T_GUI_Button_Disabled", raycast=False)
    on = panel(node, "On", fill(), "T_GUI_Button_Yellow", raycast=False, active=False)
    label(node, "Label", fill(8), key, 40, INK)
    dot = red_dot(node)
    return node, on, off, dot


def book(root):
    f = {}
    body = panel(root, "Panel", at(0, -20, 1020, 1720))
    title_bar(body, "ID_COLLECTION_BOOK_TITLE")
    f["m_closeBtn"] = close_button(body, top(30, 100, 100, x=440)).ref("Button")
    for kind, x, key in (("char", -230, "ID_COLLECTION_BOOK_TAB_CHAR"),
                         ("furniture", 230, "ID_COLLECTION_BOOK_TAB_FURNITURE")):
        node, on, off, dot = tab(body, kind.capitalize() + "Tab", x, key)
        f["m_%sBtn" % kind] = node.ref("Button")
        f["m_%sActiveImg" % kind] = on.ref()
        f["m_%sInactiveImg" % kind] = off.ref()
        f["m_%sRedDot" % kind] = dot.ref()
    f["m_charUI"] = page(body, "CharPage", "TownCollectionChar_UICtrl", avatar_preview).ref(
        "TownCollectionChar_UICtrl")
    f["m_furnitureUI"] = page(body, "FurniturePage", "TownCollectionFurniture_UICtrl", icon_preview).ref(
        "TownCollectionFurniture_UICtrl")
    f["m_openPD"] = director(root, "OpenPD", 0.25)
    f["m_closePD"] = director(root, "ClosePD", 0.2)
    return f


def indoor_cell(content):
    node = panel(content, "CellTemplate", rect((0, 1), (0, 1), (0, 0), (CELL, CELL), (0, 1)), "T_GUI_Panel_Row",
                 active=False)
    node.add("Button")
    art = icon(node, "Icon", at(0, 0, 150, 150))
    selected = icon(node, "Selected", fill(-6), "T_GUI_Bar_Fill", [1, 0.86, 0.42, 0.5], active=False)
    applied = icon(node, "Applied", rect((0, 0), (0, 0), (36, 36), (52, 52)), "T_GUI_Icon_Check", active=False)
    new = red_dot(node)
    node.add("TownIndoorPanelPiece_UICtrl", SelectBtn=node.ref("Button"), ItemImg=art.ref("Image"),
             AppliedPanel=applied.ref(), SelectedPanel=selected.ref(), NewMarkPanel=new.ref())
    return node


def indoor():
    """The furniture screen stands at the bottom, over the room, which
    stays visible and takes touches above it."""
    root = Node("PF_TownIndoorUI", rect((0, 0), (1, 1)))
    root.add("Canvas", m_sortingOrder=5)
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=REFERENCE)
    root.add("GraphicRaycaster")
    body = panel(root, "Panel", rect((0, 0), (1, 0), (0, 330), (0, 660)), "T_GUI_Panel_Popup")
    title_bar(body, "ID_INDOOR_TITLE", top(-40, 520, 100), size=48)
    close = close_button(body, rect((1, 1), (1, 1), (-70, -60), (100, 100)))
    back = panel(body, "ListBack", rect((0, 1), (1, 1), (0, -100), (-60, 300), (0.5, 1)), "T_GUI_Panel_Dark",
                 raycast=False)
    scroll = back.child("List", fill(10))
    _, content = scroll_rect(scroll, rect((0, 1), (1, 1), (0, 0), (0, 280), (0.5, 1)), m_vertical=False)
    content.add("GridLayoutGroup", m_padding={"left": 20, "right": 20, "top": 20, "bottom": 20},
                m_childAlignment=0, m_cellSize=[CELL, CELL], m_spacing=[24, 24])
    cell = indoor_cell(content)
    apply_btn = button(body, "ApplyBtn", rect((0.5, 0), (0.5, 0), (0, 110), (420, 140)), "ID_INDOOR_APPLY", "green")
    root.add("TownIndoor_UICtrl", ApplyBtn=apply_btn.ref("Button"), CloseBtn=close.ref("Button"),
             ContentPanel=content.ref(), PiecePrefab=cell.ref("TownIndoorPanelPiece_UICtrl"))
    return root


def main():
    add_texts(TEXTS)
    write("ui/collections/pf_collection_book.json",
          [screen_root("PF_CollectionBook", "TownCollectionBook_UICtrl", lambda f: f, book)])
    write("ui/collections/pf_town_indoor_ui.json", [indoor()])
    register("collections_ui", [
        {"address": BOOK, "type": "Prefab", "file": "ui/collections/pf_collection_book.json",
         "labels": ["collections_ui"]},
        {"address": INDOOR, "type": "Prefab", "file": "ui/collections/pf_town_indoor_ui.json",
         "labels": ["collections_ui"]},
    ])


if __name__ == "__main__":
    main()
