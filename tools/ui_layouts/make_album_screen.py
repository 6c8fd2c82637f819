"""Writes the episode album (content/ui/progression/pf_town_episode_album.json):
a popup with its title and close button, a row of episode tabs between the
previous and next page buttons, the chosen episode's picture, number and
name, and the list of its cleared chapters, whose first, hidden row is the
row template (the chapter's number, its name and the button that replays
its cut scene); with its catalogue line and the texts it names. Run from the
repository root: python3 tools/ui_layouts/make_album_screen.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import register  # noqa: E402
from layout_kit import (CLEAR, CREAM, GOLD, INK, add_texts, at, button, director, fill, icon, image,  # noqa: E402
                        label, panel, popup_panel, rect, screen_root, top, write)

SCREEN = "Assets/Contents/Remote/Town/Prefabs/PF_TownEpisodeAlbum"
FILE = "ui/progression/pf_town_episode_album.json"
TABS = 5  # episodes on one page
ROW_W, ROW_H = 820, 130

TEXTS = {
    "ID_EPISODE_ALBUM_TITLE": ("Episode album", "エピソードアルバム"),
    "ID_EPISODE_ALBUM_CHAPTERS": ("Cleared chapters", "クリアしたチャプター"),
    "ID_EPISODE_ALBUM_PLAY": ("Watch", "見る"),
}


def page_button(parent, name, x, arrow):
    """A page turn: the lit face while there is a page that way, the grey
    one otherwise (the button stays where it is)."""
    node = image(parent.child(name, at(x, 0, 110, 110)), CLEAR, raycast=True)
    node.add("Button")
    on = button(node, "Enable", fill(), style="yellow")
    on.components = [c for c in on.components if c["type"] != "Button"]
    label(on, "Arrow", fill(), size=56, color=INK, text=arrow)
    off = button(node, "Disable", fill(), style="grey", active=False)
    off.components = [c for c in off.components if c["type"] != "Button"]
    label(off, "Arrow", fill(), size=56, color=CREAM, text=arrow)
    node.add("TownEpisodeAlbumPageBtn_UICtrl", SelectBtn=node.ref("Button"), EnablePanel=on.ref(),
             DisablePanel=off.ref())
    return node


def tab(parent, index):
    x = (index - (TABS - 1) / 2) * 132
    node = button(parent, f"Tab_{index}", at(x, 0, 120, 110), style="red")
    number = label(node, "Num", fill(6), size=40, color=CREAM, text=str(index + 1))
    node.add("TownEpisodeAlbumTab_UICtrl", SelectBtn=node.ref("Button"), NumText=number.ref("Text"))
    return node


def chapter_row(content):
    """The row template, hanging from the top of the list's content."""
    row = panel(content, "ChapterRow", rect((0.5, 1), (0.5, 1), (0, -12), (ROW_W, ROW_H), (0.5, 1)), "T_GUI_Panel_Row",
                active=False)
    plate = panel(row, "NumPlate", rect((0, 0.5), (0, 0.5), (70, 0), (96, 96)), "T_GUI_Panel_Title", raycast=False)
    number = label(plate, "Num", fill(4), size=44, color=CREAM)
    name = label(row, "Name", rect((0, 0), (1, 1), (-40, 0), (-400, -20)), size=38, color=INK, align=3)
    play = button(row, "PlayBtn", rect((1, 0.5), (1, 0.5), (-120, 0), (200, 96)), "ID_EPISODE_ALBUM_PLAY", "green",
                  34)
    row.add("TownEpisodeAlbumPiece_UICtrl", PlayButton=play.ref("Button"), NumText=number.ref("Text"),
            NameText=name.ref("Text"))
    return row


def screen(root):
    f = {}
    root.add("CanvasGroup")
    body, close = popup_panel(root, "ID_EPISODE_ALBUM_TITLE", 1560)
    f["CloseBtn"] = close.ref("Button")
    bar = body.child("Tabs", top(160, 960, 120))
    f["PrevPageBtn"] = page_button(bar, "PrevPageBtn", -420, "<").ref("TownEpisodeAlbumPageBtn_UICtrl")
    f["Tabs"] = [tab(bar, i).ref("TownEpisodeAlbumTab_UICtrl") for i in range(TABS)]
    f["NextPageBtn"] = page_button(bar, "NextPageBtn", 420, ">").ref("TownEpisodeAlbumPageBtn_UICtrl")

    detail = panel(body, "Episode", top(300, 900, 340), "T_GUI_Panel_Row", raycast=False)
    frame = panel(detail, "Frame", rect((0, 0.5), (0, 0.5), (170, 0), (300, 300)), "T_GUI_Panel_Dark", raycast=False)
    f["EpImage"] = icon(frame, "Picture", fill(12)).ref("Image")
    f["EpNumText"] = label(detail, "Num", rect((0, 1), (1, 1), (170, -70), (-380, 70)), size=40, color=GOLD,
                           align=3).ref("Text")
    f["EpNameText"] = label(detail, "Name", rect((0, 0), (1, 1), (170, -30), (-380, -140)), size=44, color=INK,
                            align=3).ref("Text")

    label(body, "ChaptersCaption", top(670, 900, 60), "ID_EPISODE_ALBUM_CHAPTERS", 36, INK, align=3)
    back = panel(body, "ChapterBack", top(740, ROW_W + 60, 780), "T_GUI_Panel_Dark", raycast=False)
    content = back.child("Content", fill(10))
    f["ChapterContent"] = content.ref("RectTransform")
    f["PiecePrefab"] = chapter_row(content).ref("TownEpisodeAlbumPiece_UICtrl")
    f["m_openPD"] = director(root, "OpenPD", 0.25)
    f["m_closePD"] = director(root, "ClosePD", 0.2)
    f["m_canvasGroup"] = root.ref("CanvasGroup")
    return f


def main():
    add_texts(TEXTS)
    root = screen_root("PF_TownEpisodeAlbum", "TownEpisodeAlbum_UICtrl", lambda f: f, screen)
    write(FILE, [root])
    register("album_ui", [{"address": SCREEN, "type": "Prefab", "file": FILE, "labels": ["album_ui"]}])


if __name__ == "__main__":
    main()
