"""Writes the popups that lead into a regular stage: the ready popup with its
stage number, goals, chapter progress, assistant figure, magic spheres and
booster slots (content/ui/match/pf_basic_match_ready_popup.json), the stage
list with its page strip and grid of 100 stage buttons
(content/ui/match/pf_match_list_popup.json), and a plain figure per
assistant for the ready popup's figure view. Run from the repository root:
python3 tools/ui_layouts/make_ready_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "model_templates"))
from layout_kit import (back_key, CLEAR, CREAM, GOLD, INK, Node, SHADE, UI_ATLAS, WHITE, at, button, close_button,  # noqa: E402
                        director, fill, guid, icon, image, label, panel, popup_panel, rect, red_dot, ref, screen_root, top,
                        with_popup_sounds, write)
from make_reveal_models import BODY_COLOURS, OUTFIT_COLOURS, reveal_skins  # noqa: E402
from make_reveal_models import figure as model_figure  # noqa: E402

POPUP_ORDER = 100  # above the stage's result and fail screens (40)
BOOSTERS = [(3, "ID_BOOSTER_LOCK_AIRPLANE"), (8, "ID_BOOSTER_LOCK_BOMB_MISSILE"), (4, "ID_BOOSTER_LOCK_MIRROR_BALL")]
DIFFICULTY_COLORS = [[0.28, 0.67, 0.11, 1], [0.95, 0.57, 0.11, 1], [0.8, 0.16, 0.07, 1]]
ASSISTANTS = ["POMELO", "TIRSA", "BELVA", "QUIBA", "KESTI"]
FIGURE_COLORS = [[1, 0.78, 0.35, 1], [0.55, 0.8, 1, 1], [0.85, 0.6, 1, 1], [0.6, 0.95, 0.6, 1], [1, 0.6, 0.6, 1]]


def sprite_ref(name):
    return {"m_assetGUID": guid(UI_ATLAS), "m_subObjectName": name}


def on_top(root):
    for comp in root.components:
        if comp["type"] == "Canvas":
            comp["fields"] = {"m_sortingOrder": POPUP_ORDER}
    root.add("CanvasGroup")
    return root


def stage_level(parent):
    node = panel(parent, "StageLevel", top(24, 640, 130), "T_GUI_Panel_Title", raycast=False)
    # The number takes its difficulty's colour (orange, red), which the
    # orange title plate would swallow: it stands on a dark plate of its own.
    plate = panel(node, "StagePlate", at(-140, 0, 260, 110), "T_GUI_Panel_Dark", raycast=False)
    stage = label(plate, "Stage", fill(4), size=76, color=CREAM)
    stage.add("Outline", m_effectColor=[0, 0, 0, 1])
    difficulty = label(node, "Difficulty", at(150, 0, 300, 80), size=40, color=CREAM)
    difficulty.add("LocalizedText")
    difficulty.add("Outline", m_effectColor=[0, 0, 0, 1])
    infos = []
    for i, color in enumerate(DIFFICULTY_COLORS):
        mark = icon(node, "Mark%d" % i, at(-300, 0, 60, 60), "T_GUI_Icon_Star", color=color, active=False)
        infos.append({"Img": mark.ref(), "StageFontColor": CREAM if i == 0 else color, "OutlineColor": [0, 0, 0, 1]})
    node.add("TownMatchStageLevelPanel_UICtrl", m_difficultyInfo=infos, m_difficultyText=difficulty.ref("Text"),
             m_stageText=stage.ref("Text"))
    return node


def difficulty_marker(parent):
    node = parent.child("DifficultyMarker", top(160, 600, 12))
    objs = [icon(node, "D%d" % i, fill(), "T_GUI_Bar_Fill", color=c, active=False) for i, c in enumerate(DIFFICULTY_COLORS)]
    node.add("BasicMatchStageDifficultyPanel_UICtrl", m_difficultyObjs=[o.ref() for o in objs])
    return node


def goals(parent):
    node = panel(parent, "Goals", top(190, 900, 220), "T_GUI_Panel_Row", raycast=False)
    label(node, "Caption", top(8, 400, 44), "ID_MATCH_READY_GOALS", 32)
    pieces = []
    for i in range(4):
        piece = node.child("Goal%d" % i, at(-300 + 200 * i, -20, 160, 150))
        img = icon(piece, "Icon", at(0, 16, 96, 96))
        count = label(piece, "Count", at(0, -54, 140, 44), size=38)
        piece.add("TownMatchReadyGoalPiece_Regular_UICtrl", m_Image=img.ref("Image"), m_Text=count.ref("Text"))
        pieces.append(piece.ref("TownMatchReadyGoalPiece_Regular_UICtrl"))
    node.add("TownMatchReadyGoal_Regular_UICtrl", m_pieces=pieces)
    return node


def booster_slot(parent, index, x, lock_key):
    node = parent.child("Booster%d" % index, at(x, 0, 220, 220))
    image(node, CLEAR, raycast=True)
    node.add("Button")
    on = panel(node, "Active", fill(), "T_GUI_Button_Blue", raycast=False, active=False)
    on_img = icon(on, "Picture", at(0, 14, 120, 120))
    off = panel(node, "Deactive", fill(), "T_GUI_Button_Disabled", raycast=False, active=False)
    off_img = icon(off, "Picture", at(0, 14, 120, 120), color=[1, 1, 1, 0.5])
    info = panel(node, "Info", at(60, -80, 110, 60), "T_GUI_Panel_Dark", raycast=False, active=False)
    count = label(info, "Count", fill(4), size=36, color=CREAM)
    time = label(info, "Time", fill(4), size=26, color=GOLD)
    time.active = False
    empty = icon(node, "Empty", at(76, 76, 56, 56), "T_GUI_Icon_Plus", active=False)
    selected = icon(node, "Selected", at(-76, 76, 56, 56), "T_GUI_Icon_Check", active=False)
    lock = panel(node, "Lock", fill(), "T_GUI_Panel_Dark", raycast=False)
    icon(lock, "Icon", at(0, 0, 100, 100), "T_GUI_Icon_Lock")
    info_lock = icon(node, "InfoLock", at(60, -80, 60, 60), "T_GUI_Icon_Lock")
    node.add("TownMatchBoosterPiece_UICtrl", SelectBtn=node.ref("Button"), LockPanel=lock.ref(),
             InfoLockPanel=info_lock.ref(), ActivationPanel=on.ref(), activationImage=on_img.ref("Image"),
             DeactivatePanel=off.ref(), deactivationImage=off_img.ref("Image"),
             DeactiveCountColor=[1, 0.47, 0.45, 1], InfoPanel=info.ref(), ItemCountText=count.ref("Text"),
             m_passiveTimeText=time.ref("Text"), ItemEmptyImg=empty.ref(), SelectedItemImg=selected.ref(),
             StrLockKey=lock_key)
    return node.ref("TownMatchBoosterPiece_UICtrl")


def booster_panel(parent):
    node = panel(parent, "Boosters", top(1040, 900, 260), "T_GUI_Panel_Row", raycast=False)
    pieces = [booster_slot(node, i, -260 + 260 * i, key) for i, (_, key) in enumerate(BOOSTERS)]
    pictures = ["T_GUI_Icon_Star", "T_GUI_Icon_Heart", "T_GUI_Icon_Ruby"]
    node.add("TownMatchBoosterPanel_UICtrl", Pieces=pieces, PassivesType=[k for k, _ in BOOSTERS],
             m_passiveActiveImage=[sprite_ref(p) for p in pictures],
             m_passiveDeactiveImage=[sprite_ref(p) for p in pictures])
    return node


def assist_panel(body, r):
    """The assistant's panel of a ready popup: the figure's slot and the
    inventory button with its red dot; answers the popup's fields."""
    assist = panel(body, "AssistPanel", r, "T_GUI_Panel_Dark", raycast=False)
    view = assist.child("ModelView", fill(20))
    inventory = button(assist, "InventoryBtn", rect((1, 0), (1, 0), (-50, 50), (90, 90)), style="yellow",
                       icon="T_GUI_Icon_Settings")
    return {"m_assistPanel": assist.ref(), "m_modelView": view.ref(), "m_inventoryBtn": inventory.ref("Button"),
            "AssistantNewMark": red_dot(inventory).ref()}


def ready_popup(root):
    f = {}
    body = panel(root, "Panel", at(0, -40, 980, 1620))
    f["m_stageUI"] = stage_level(body).ref("TownMatchStageLevelPanel_UICtrl")
    difficulty_marker(body)
    f["CloseBtn"] = close_button(body, top(30, 100, 100, x=420)).ref("Button")
    f["m_goalRegular"] = goals(body).ref("TownMatchReadyGoal_Regular_UICtrl")

    f.update(assist_panel(body, top(430, 420, 380, x=-230)))

    episode = panel(body, "Episode", top(430, 440, 380, x=230), "T_GUI_Panel_Row", raycast=False)
    f["m_episodeImg"] = icon(episode, "Picture", top(16, 400, 150)).ref("Image")
    f["m_episodeNumText"] = label(episode, "Number", top(172, 400, 44), size=32).ref("Text")
    f["m_episodeTitleText"] = label(episode, "Title", top(216, 400, 50), size=34).ref("Text")
    bar = icon(episode, "SliderBack", top(280, 300, 36, x=-40), "T_GUI_Bar_Back")
    fill_img = icon(bar, "Fill", fill(4), "T_GUI_Bar_Fill")
    for comp in fill_img.components:
        if comp["type"] == "Image":
            comp["fields"].update({"m_type": 3, "m_fillMethod": 0, "m_fillAmount": 0})
    f["m_episodeSlider"] = fill_img.ref("Image")
    f["m_episodeStageText"] = label(episode, "UnlockStage", top(276, 110, 44, x=160), size=34).ref("Text")

    spheres = panel(body, "MagicSpheres", top(830, 900, 180), "T_GUI_Panel_Row", raycast=False)
    f["m_magicSphereGauges"] = [icon(spheres, "Pip%d" % i, at(-380 + 80 * i, 20, 64, 64), "T_GUI_Icon_Star",
                                     color=[0.6, 0.5, 1, 1]).ref() for i in range(5)]
    f["m_magicSphereCountText"] = label(spheres, "Count", at(60, 20, 140, 60), size=44).ref("Text")
    f["m_magicSphereTimeText"] = label(spheres, "Time", at(60, -50, 240, 44), size=30).ref("Text")
    f["m_buyMagicSphereBtn"] = button(spheres, "BuyBtn", at(330, 0, 150, 110), style="green",
                                      icon="T_GUI_Icon_Plus").ref("Button")
    mystery = panel(body, "MysteryBox", top(1010, 300, 44, x=-300), "T_GUI_Panel_Dark", raycast=False, active=False)
    label(mystery, "Label", fill(4), "ID_MATCH_READY_MYSTERY_BOX", 26, CREAM)
    f["m_mysteryBoxPanel"] = mystery.ref()
    queens = panel(body, "QueensBuff", top(1010, 300, 44, x=300), "T_GUI_Panel_Dark", raycast=False, active=False)
    f["m_queensBuffUI"] = queens.ref()
    f["BoosterPanel"] = booster_panel(body).ref("TownMatchBoosterPanel_UICtrl")

    f["MatchListBtn"] = button(body, "MatchListBtn", top(1360, 300, 150, x=-270), "ID_MATCH_READY_LIST",
                               "blue").ref("Button")
    f["PlayBtn"] = button(body, "PlayBtn", top(1340, 480, 190, x=150), "ID_MATCH_READY_PLAY", "green",
                          size=60).ref("Button")
    f["m_openPD"] = director(root, "OpenPD", 0.25)
    f["m_closePD"] = director(root, "ClosePD", 0.2)
    return f


def stage_button(parent, index):
    node = parent.child("Match%03d" % index, rect((0, 1), (0, 1), (0, 0), (170, 170), (0, 1)))
    outline = node.child("Outline", fill())
    image(outline, WHITE, "T_GUI_Panel_Row", sliced=True)
    face = node.child("Face", fill(10))
    image(face, WHITE, "T_GUI_Button_Blue", sliced=True, raycast=True)
    face.add("Button")
    face.add("CanvasGroup")
    number = label(face, "Number", at(0, 14, 150, 70), size=52, color=CREAM)
    lit, unlit = [], []
    for k in range(3):
        x = -44 + 44 * k
        unlit.append(icon(node, "StarOff%d" % k, at(x, -52, 40, 40), "T_GUI_Icon_Star", color=[0.3, 0.3, 0.3, 1]))
        lit.append(icon(node, "Star%d" % k, at(x, -52, 40, 40), "T_GUI_Icon_Star", color=GOLD, active=False))
    node.add("MatchBtn_UICtrl", MatchBtn=face.ref("Button"), MatchText=number.ref("Text"), MatchImage=face.ref("Image"),
             StarObjs=[s.ref() for s in lit], StarObjsDeactive=[s.ref() for s in unlit],
             MatchOutLine=outline.ref("Image"), colorNormal=DIFFICULTY_COLORS[0], colorHard=DIFFICULTY_COLORS[1],
             colorHell=DIFFICULTY_COLORS[2])


def match_list(root):
    f = {}
    body, close = popup_panel(root, "ID_MATCH_LIST_TITLE", 1760)
    f["CloseBtn"] = close.ref("Button")
    f["RuleBtn"] = button(body, "RuleBtn", top(30, 100, 100, x=-430), style="yellow", icon="T_GUI_Icon_Info").ref("Button")
    total = panel(body, "TotalStar", top(150, 420, 70), "T_GUI_Panel_Row", raycast=False)
    icon(total, "Star", at(-170, 0, 56, 56), "T_GUI_Icon_Star", color=GOLD)
    f["m_totalStarText"] = label(total, "Label", at(30, 0, 320, 60), size=40).ref("Text")

    strip = body.child("PageStrip", top(240, 920, 110))
    image(strip, [0, 0, 0, 0.15], raycast=True)
    strip.add("RectMask")
    strip_content = strip.child("Content", rect((0, 0), (0, 1), (0, 0), (2000, 0), (0, 0.5)))
    strip_content.add("HorizontalLayoutGroup", m_spacing=12, m_childAlignment=3)
    strip.add("ScrollRect", m_content=strip_content.ref("RectTransform"), m_viewport=strip.ref("RectTransform"),
              m_horizontal=True, m_vertical=False)
    f["m_matchListBtnscrollRect"] = strip.ref("ScrollRect")
    f["m_matchListBtnRoot"] = strip_content.ref()
    page = body.child("PageTemplate", rect((0, 0.5), (0, 0.5), (0, 0), (150, 90)), active=False)
    image(page, CLEAR, raycast=True)
    page.add("Button")
    base = panel(page, "Base", fill(), "T_GUI_Button_Disabled", raycast=False)
    sel = panel(page, "Select", fill(), "T_GUI_Button_Yellow", raycast=False, active=False)
    text = label(page, "Label", fill(6), size=44)
    page.add("MatchListBtn_UICtrl", m_matchListBtn=page.ref("Button"), m_matchListText=text.ref("Text"),
             m_select=sel.ref(), m_base=base.ref())
    f["m_matchListBtnObj"] = page.ref("MatchListBtn_UICtrl")

    grid_view = body.child("Grid", top(370, 940, 1360))
    image(grid_view, [0, 0, 0, 0.08], raycast=True)
    grid_view.add("RectMask")
    content = grid_view.child("Content", rect((0, 1), (1, 1), (0, 0), (0, 3700), (0.5, 1)))
    content.add("GridLayoutGroup", m_cellSize=[170, 170], m_spacing=[14, 14], m_padding={"left": 26, "right": 26, "top": 20, "bottom": 20})
    for i in range(100):
        stage_button(content, i)
    grid_view.add("ScrollRect", m_content=content.ref("RectTransform"), m_viewport=grid_view.ref("RectTransform"),
                  m_horizontal=False, m_vertical=True)
    f["m_matchBtnscrollRect"] = grid_view.ref("ScrollRect")
    f["m_matchBtnsGridLayoutGroup"] = content.ref("GridLayoutGroup")
    f["m_matchBtnRoot"] = content.ref()

    info = root.child("StarInfo", fill(), active=False)
    image(info, SHADE, raycast=True)
    info.add("Button")
    card = panel(info, "Card", at(0, 0, 800, 560))
    label(card, "Title", top(30, 700, 70), "ID_MATCH_LIST_STAR_INFO_TITLE", 46)
    label(card, "Text", at(0, 0, 700, 260), "ID_MATCH_LIST_STAR_INFO", 34)
    close = back_key(button(card, "CloseBtn", rect((0.5, 0), (0.5, 0), (0, 80), (300, 110)), "ID_CONFIRM", "blue"))
    f["m_starInfoObj"] = info.ref()
    f["m_starInfo_CloseBtn"] = close.ref("Button")
    f["m_starInfo_BG_CloseBtn"] = info.ref("Button")
    f["m_starInfo_OpenPD"] = director(info, "OpenPD", 0.2)
    f["m_starInfo_ClosePD"] = director(info, "ClosePD", 0.15)
    f["m_openPD"] = director(root, "OpenPD", 0.25)
    f["m_closePD"] = director(root, "ClosePD", 0.2)
    return f


# The figure's clips, seconds each: the ready popups play them one after
# another, so each must end (only the think pose loops).
FIGURE_CLIPS = [("Appear", 0.5), ("Hello", 1.0), ("Idle", 2.0), ("Act_01", 1.5), ("Act_02", 1.5), ("Act_03", 1.5),
                ("Think_Start", 0.5), ("Think_End", 0.5)]


def figure_controller():
    """The placeholder figure's states: the think pose starts, loops while
    "IsThink" holds and ends when it is cleared."""
    states = [{"name": n, "clip": n, "length": length} for n, length in FIGURE_CLIPS]
    states.append({"name": "Think", "clip": "Think", "length": 2.0, "loop": True})
    think_off = [{"parameter": "IsThink", "mode": 2}]
    return {"name": "AssistantFigure", "parameters": [{"name": "IsThink", "type": 4}],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": [
                {"from": "Think_Start", "to": "Think", "hasExitTime": True, "exitTime": 1.0,
                 "conditions": [{"parameter": "IsThink", "mode": 1}]},
                {"from": "Think_Start", "to": "Think_End", "conditions": think_off},
                {"from": "Think", "to": "Think_End", "conditions": think_off}]}]}


class Raw:
    """An object given whole, as another tool lays it out."""

    def __init__(self, node):
        self.node = node

    def dump(self):
        return self.node


def figure(index, name, skin=0):
    """The assistant's placeholder figure in a skin, as the ready popups show
    it on their slot (a flat picture) and as a character view shows it on its
    stage (the model, as the board's figure is built); a skin other than the
    default wears its outfit, a band in the outfit's colour."""
    root = Node("Assistant_%s_%03d" % (name, skin), rect((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 320)))
    picture = root.child("Picture", fill())
    image(picture, FIGURE_COLORS[index], "T_GUI_Panel_Popup", sliced=True)
    if skin:
        image(picture.child("Outfit", at(0, -40, 260, 70)), OUTFIT_COLOURS[skin])
    icon(picture, "Face", at(0, 40, 140, 140), "T_GUI_Icon_Heart", color=WHITE)
    label(picture, "Name", at(0, -110, 280, 60), size=36, color=INK, text=name.capitalize())
    model = model_figure("Model", 0.0, BODY_COLOURS[name], OUTFIT_COLOURS[skin])["objects"][0]
    root.children.append(Raw(model))
    root.add("Animator", m_controller=figure_controller())
    root.add("AssistantModelCtrl", m_animators=[root.ref("Animator")], m_picture=picture.ref(),
             m_model=ref(root.path + "/Model"))
    return root


def main():
    write("ui/match/pf_basic_match_ready_popup.json",
          [with_popup_sounds(on_top(screen_root("PF_BasicMatchReadyPopup", "BasicMatchReadyPopup_UICtrl", lambda f: f,
                                                ready_popup)))])
    write("ui/match/pf_match_list_popup.json",
          [with_popup_sounds(on_top(screen_root("PF_MatchListPopup", "MatchListPopup_UICtrl", lambda f: f, match_list)))])
    for i, name in enumerate(ASSISTANTS):
        write("ui/match/assistant_%s_000.json" % name.lower(), [figure(i, name)])
    # The ready popups show the assistant in the skin it wears.
    for name, skin in reveal_skins():
        write("ui/match/assistant_%s_%03d.json" % (name.lower(), skin), [figure(ASSISTANTS.index(name), name, skin)])


if __name__ == "__main__":
    main()
