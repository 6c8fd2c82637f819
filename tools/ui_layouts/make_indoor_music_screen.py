"""Writes the town music screen (content/ui/collections/pf_town_indoor_bgm_ui.json):
a popup with its title, the close button and the list of the tracks the
owned furniture unlocks; the list's first, hidden row is the row template
(the track's name, a plate that lights and a check when the row is the
selected track); with its catalogue line and the texts it names. Run from
the repository root: python3 tools/ui_layouts/make_indoor_music_screen.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import register  # noqa: E402
from layout_kit import (back_key, CREAM, GOLD, INK, add_texts, button, fill, icon, label, panel, rect, screen_root,  # noqa: E402
                        top, write)

SCREEN = "Assets/Contents/Local/UI/Town/TownIndoorBgmUI"
FILE = "ui/collections/pf_town_indoor_bgm_ui.json"
ROW_W, ROW_H = 760, 130

# The last is the track of the music table's empty place (item 11000),
# which every new player owns, so the list is never empty.
TEXTS = {
    "ID_TOWN_BGM_3": ("Town theme", "タウンのテーマ"),
    "ID_INDOOR_BGM_TITLE": ("Town music", "タウンの音楽"),
    "ID_INDOOR_BGM_NOTE": ("Touch a track to hear it. It plays in town from now on.",
                           "曲をタッチすると流れます。閉じるとタウンの音楽になります。"),
}


def director(parent, name, seconds):
    node = parent.child(name, None)
    node.add("PlayableDirector", m_duration=seconds)
    return node.ref("PlayableDirector")


def track_row(content):
    """The row template: the unselected plate, the lit plate and the check
    of the selected track, and the track's name, set by the screen."""
    row = panel(content, "TrackRow", rect((0.5, 1), (0.5, 1), (0, -16), (ROW_W, ROW_H), (0.5, 1)), "T_GUI_Panel_Row",
                active=False)
    row.add("Button")
    normal = icon(row, "Normal", rect((0, 0), (0, 1), (16, 0), (22, -20)), "T_GUI_Bar_Back")
    lit = icon(row, "Selected", fill(6), "T_GUI_Bar_Fill", [1, 0.86, 0.42, 0.45], active=False)
    mark = icon(row, "SelectedMark", rect((0, 0), (0, 1), (16, 0), (22, -20)), "T_GUI_Bar_Fill", GOLD, active=False)
    check = icon(row, "Check", rect((1, 0.5), (1, 0.5), (-60, 0), (64, 64)), "T_GUI_Icon_Check", active=False)
    # The name starts clear of the plate's left part, where the lit look shows.
    name = label(row, "Name", rect((0, 0), (1, 1), (40, 0), (-220, -20)), size=40, color=INK, align=3)
    row.add("TownIndoorBgmPiece_UICtrl", PieceButton=row.ref("Button"),
            EnableObject=[lit.ref(), mark.ref(), check.ref()], DisableObject=[normal.ref()],
            BgmText=name.ref("Text"))
    return row


def screen(root):
    f = {}
    body = panel(root, "Panel", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 1200)))
    title = panel(body, "Title", top(24, 600, 110), "T_GUI_Panel_Title", raycast=False)
    label(title, "Label", fill(10), "ID_INDOOR_BGM_TITLE", 52, CREAM)
    f["CloseBtn"] = back_key(button(body, "CloseBtn", top(30, 100, 100, x=380), style="red",
                           icon="T_GUI_Icon_Close")).ref("Button")
    label(body, "Note", top(150, 780, 90), "ID_INDOOR_BGM_NOTE", 30, INK)
    back = panel(body, "ListBack", top(260, ROW_W + 60, 880), "T_GUI_Panel_Dark", raycast=False)
    content = back.child("Content", fill(10))
    f["m_pfbBgmPiece"] = track_row(content).ref("TownIndoorBgmPiece_UICtrl")
    f["ContentPanel"] = content.ref()
    f["m_openPD"] = director(root, "OpenPD", 0.25)
    f["m_closePD"] = director(root, "ClosePD", 0.2)
    return f


def main():
    add_texts(TEXTS)
    root = screen_root("PF_TownIndoorBgmUI", "TownIndoorBgm_UICtrl", lambda f: f, screen)
    # The screen's touches wait while its timelines play.
    root.add("CanvasGroup")
    write(FILE, [root])
    register("indoor_music_ui", [{"address": SCREEN, "type": "Prefab", "file": FILE, "labels": ["indoor_music_ui"]}])


if __name__ == "__main__":
    main()
