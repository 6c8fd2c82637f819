"""Writes the game's cut scenes from short descriptions: the opening after
account creation (into the account-creation scene) and the tutorial step
scenes. Run from the repository root: python3 tools/cutscene/make_cut_scenes.py

A cut scene is a manager with its pauser, a canvas with the dimming overlay
(and its cut-out), the speech box with its name plate, the skip button, and
a timeline: each line is a text clip followed by a one-second pause clip, so
the timeline holds after every line until the player taps the speech box;
the last pause sits at the timeline's end, so the last tap ends the scene."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import register  # noqa: E402
from ui_layouts.layout_kit import add_texts  # noqa: E402

# Logic rows of the cut-scene manager.
EPISODE, NPC_SPEECH, CREATE_USER, TUTORIAL = 0, 1, 2, 3

LINE_SECONDS = 2.0  # typing time of one line before its pause
PAUSE_SECONDS = 1.0


def rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0)):
    return {"type": "RectTransform", "fields": {"m_anchorMin": list(anchor_min), "m_anchorMax": list(anchor_max),
                                                "m_anchoredPosition": list(position), "m_sizeDelta": list(size)}}


def image(color, raycast=True):
    return {"type": "Image", "fields": {"m_color": list(color), "m_raycastTarget": raycast}}


def text(value, size, color=(1, 1, 1, 1), alignment=4):
    return {"type": "Text", "fields": {"m_text": value, "m_fontSize": size, "m_alignment": alignment,
                                       "m_color": list(color), "m_raycastTarget": False}}


def ref(path, component):
    return {"ref": path, "component": component}


# The match atlas, whose sprites draw the board's pieces.
MATCH_ATLAS_GUID = "148196e2d48748f7d1ccb195ba4bf996"


def piece_picture(canvas, sprite, box_top, label=None):
    """A framed picture of one board piece (a sprite of the match atlas),
    standing above the speech box, so the line's piece is seen as it is
    named. label: a number the board writes over the piece's sprite (a
    countdown's turns), written over the picture the same way, in its upper
    half."""
    picture = f"{canvas}/Piece/Picture"
    shown = {"name": "Picture", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (144, 144)), image((1, 1, 1, 1), False),
        {"type": "AtlasedSpriteBinder", "fields": {
            "m_atlasedSprite": {"m_assetGUID": MATCH_ATLAS_GUID, "m_subObjectName": sprite},
            "m_targetImage": ref(picture, "Image")}}]}
    if label:
        shown["children"] = [{"name": "Count", "components": [rect((0, 0.4), (1, 0.9)), text(label, 56)]}]
    return {"name": "Piece", "components": [
        rect((0.5, box_top), (0.5, box_top), (176, 176), (0, 112)), image((0.99, 0.96, 0.88, 1), False)],
        "children": [shown]}


def cut_scene(prefix, logic, lines, play_on_awake, sorting_order, step=None, piece=None, piece_label=None):
    """lines: (speaker key or "", text key, typing delay) per line.
    piece: the match atlas sprite of the piece the lines are about, shown
    above the speech box; none for most steps.
    step: what the player does at the holds, with the cut-out's rectangle
    (anchor, position, size): ("click", rect) taps the town's button beneath
    the cut-out (the overlay takes every touch itself, and the speech box
    moves to the screen's top, clear of the bottom bar's buttons);
    ("swap_h", rect) swaps the two board cells under the cut-out's left and
    right halves, the only cells the overlay lets through."""
    mgr = prefix + "CutSceneMgr"
    canvas = prefix + "CutSceneCanvas"
    timeline = prefix + "CutSceneTimeline"
    box = f"{canvas}/SpeechBox"
    text_clips, name_clips, pause_clips = [], [], []
    t = 0.0
    for speaker, key, delay in lines:
        text_clips.append({"start": t, "duration": LINE_SECONDS, "SpeechText": key, "TypingDelay": delay,
                           "Append": False})
        name_clips.append({"start": t, "duration": LINE_SECONDS, "Key": speaker})
        pause_clips.append({"start": t + LINE_SECONDS, "duration": PAUSE_SECONDS, "kind": 0})
        t += LINE_SECONDS + PAUSE_SECONDS
    duration = t  # the last pause ends with the timeline
    speakers = any(speaker for speaker, _, _ in lines)
    unmask = ref(f"{canvas}/Dim/CutOut", "RectTransform")
    pauser = ref(mgr, "TimelinePauser")
    box_low = 0.04
    cut_out_parts = []
    if step is None:
        dim_filter = {"type": "CutSceneRaycastFilter", "fields": {"m_pauser": pauser, "m_unmask": unmask}}
        cut_out = rect((0.5, 0.5), (0.5, 0.5))
    else:
        kind, (anchor, position, size), *extra = step
        cut_out = rect(anchor, anchor, size, position)
        if kind == "click":
            dim_filter = {"type": "Tutorial_Click", "fields": {"m_pauser": pauser, "m_unmask": unmask}}
            box_low = 0.62
        elif kind == "district":
            # The camera frames the warp and the cut-out follows it; a tap
            # there takes the player into the district.
            district, to_warp, follow_warp = extra
            dim_filter = {"type": "Tutorial_ChangeToDistrcit",
                          "fields": {"m_pauser": pauser, "m_unmask": unmask, "m_districtID": district,
                                     "m_toWarpID": to_warp}}
            cut_out_parts = [{"type": "Tutorial_FollowBuilding",
                              "fields": {"m_warpID": follow_warp, "m_unmask": unmask, "m_offset": [0, 0, 0]}}]
            box_low = 0.62
        elif kind == "favor_npc":
            # The camera comes to the favour character and the cut-out over
            # it holds a button: its tap walks the player there, and the
            # meeting opens the mission's ready popup.
            dim_filter = {"type": "CutSceneRaycastFilter", "fields": {"m_pauser": pauser, "m_unmask": unmask}}
            cut_out_parts = [image((1, 1, 1, 0)), {"type": "Button"},
                             {"type": "Tutorial_FollowFavorMisison", "fields": {"m_unmask": unmask}},
                             {"type": "Tutorial_TouchFavorMisisonNPC",
                              "fields": {"m_ctrl": ref(timeline, "CutSceneCtrl"), "m_pauser": pauser,
                                         "m_button": ref(f"{canvas}/Dim/CutOut", "Button")}}]
            box_low = 0.62
        else:
            dim_filter = {"type": "TutorialRayFilter_MatchSwapH",
                          "fields": {"m_ctrl": ref(timeline, "CutSceneCtrl"), "m_pauser": pauser, "m_unmask": unmask}}
    objects = [
        {"name": mgr, "components": [
            {"type": "TimelinePauser"},
            {"type": "CutSceneMgr", "fields": {"m_selectionLogic": logic,
                                               "m_nextBtn": ref(box, "Button"),
                                               "m_skipBtn": ref(f"{canvas}/SkipButton", "Button")}}]},
        {"name": canvas, "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"m_sortingOrder": sorting_order}},
            {"type": "CanvasScaler", "fields": {"m_uiScaleMode": 1, "m_referenceResolution": [720, 1280],
                                                "m_matchWidthOrHeight": 0.5}},
            {"type": "GraphicRaycaster"}],
         "children": [
             {"name": "Dim", "components": [
                 rect((0, 0), (1, 1)), image((0.05, 0.03, 0.1, 0.45)), dim_filter],
              "children": [{"name": "CutOut", "components": [cut_out] + cut_out_parts}]},
             {"name": "SpeechBox", "components": [
                 rect((0.04, box_low), (0.96, box_low + 0.23)), image((0.99, 0.96, 0.88, 1)), {"type": "Button"}],
              "children": [
                  {"name": "NamePlate", "components": [
                      rect((0.0, 1.0), (0.0, 1.0), (260, 64), (150, 10)), image((0.93, 0.45, 0.2, 1), False)],
                   "children": [{"name": "Name", "components": [
                       rect((0, 0), (1, 1)), text("", 30), {"type": "LocalizedText", "fields": {"m_key": ""}}]}]},
                  {"name": "Speech", "components": [
                      rect((0.05, 0.08), (0.95, 0.78)),
                      {"type": "TextMeshLabel", "fields": {"m_text": "", "m_fontSize": 34, "m_alignment": 0,
                                                           "m_color": [0.25, 0.16, 0.08, 1],
                                                           "m_raycastTarget": False}},
                      {"type": "CutSceneText_UICtrl", "fields": {"NpcSpeech": ref(f"{box}/Speech", "TextMeshLabel"),
                                                                 "UseLocalization": True}}]},
                  {"name": "NextMark", "components": [
                      rect((1, 0), (1, 0), (28, 28), (-34, 30)), image((0.93, 0.45, 0.2, 1), False)]}]},
             {"name": "SkipButton", "components": [
                 # Above the speech box's right end, clear of the screen's own HUD.
                 rect((1, box_low + 0.23), (1, box_low + 0.23), (150, 56), (-103, 40)), image((0.2, 0.14, 0.3, 0.85)),
                 {"type": "Button"}],
              "children": [{"name": "Label", "components": [
                  rect((0, 0), (1, 1)), text("", 28), {"type": "LocalizedText", "fields": {"m_key": "ID_CUTSCENE_SKIP"}}]}]}]
         + ([piece_picture(canvas, piece, box_low + 0.23, piece_label)] if piece else [])},
        {"name": timeline, "components": [
            {"type": "PlayableDirector", "fields": {"m_duration": duration}},
            {"type": "CutSceneCtrl", "fields": {"m_playOnAwake": play_on_awake}}],
         "children": [
             {"name": "Pause Track", "components": [
                 {"type": "PauseTrack", "fields": {"m_trackName": "Pause Track", "m_clips": pause_clips,
                                                   "m_binding": ref(mgr, "TimelinePauser")}}]},
             {"name": "Speech Track", "components": [
                 {"type": "CutSceneTextTrack", "fields": {"m_trackName": "Speech Track", "m_clips": text_clips,
                                                          "m_binding": ref(f"{box}/Speech", "CutSceneText_UICtrl")}}]},
             {"name": "Name Track", "components": [
                 {"type": "LocalizedTextTrack", "fields": {"m_trackName": "Name Track", "m_clips": name_clips,
                                                           "m_binding": ref(f"{box}/NamePlate/Name", "LocalizedText")}}]}]},
    ]
    if not speakers:
        # A narrated scene shows no name plate and needs no name track.
        canvas_object = objects[1]
        speech_box = next(c for c in canvas_object["children"] if c["name"] == "SpeechBox")
        speech_box["children"] = [c for c in speech_box["children"] if c["name"] != "NamePlate"]
        timeline_object = objects[2]
        timeline_object["children"] = [c for c in timeline_object["children"] if c["name"] != "Name Track"]
    return objects


def auto_components(prefix, lines):
    """The scene's automatic components of a cut scene (its localized labels),
    which the scene's auto agent sets up as the scene comes in."""
    canvas = prefix + "CutSceneCanvas"
    autos = [ref(f"{canvas}/SkipButton/Label", "LocalizedText")]
    if any(speaker for speaker, _, _ in lines):
        autos.insert(0, ref(f"{canvas}/SpeechBox/NamePlate/Name", "LocalizedText"))
    return autos


def with_autos(objects, autos, prefix):
    """Lists `autos` in the scene's auto agent (in place of the cut scene's
    earlier ones), making the agent when the scene has none."""
    agent = next((o for o in objects if o["name"] == "_OpalAutoAgent"), None)
    if agent is None:
        agent = {"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": []}}]}
        objects.insert(0, agent)
    control = next(c for c in agent["components"] if c["type"] == "OpalAutoControl")
    fields = control.setdefault("fields", {})
    listed = [a for a in fields.get("m_autos", []) if not a["ref"].startswith(prefix + "CutScene")]
    fields["m_autos"] = listed
    for a in autos:
        if a not in listed:
            listed.append(a)
    return objects


def write_json(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(document, indent=1) + "\n")


OPENING = [
    ("", "ID_CUTSCENE_OPENING_1", 0.05),
    ("", "ID_CUTSCENE_OPENING_2", 0.05),
    ("", "ID_CUTSCENE_OPENING_3", 0.05),
]

# Step scenes by name: (lines, the cut-out of a tap-through step or None).
# Their cut scenes play as the scene loads.
TUTORIAL_STEPS = {
    # The town's ready button: the bottom bar's middle, 170 units up, as the
    # town's interface lays it out on the same 720 x 1280 reference.
    "Tutorial_1-1": ([
        ("ID_CUTSCENE_NAME_GUIDE", "ID_TUTORIAL_1_1_1", 0.05),
        ("ID_CUTSCENE_NAME_GUIDE", "ID_TUTORIAL_1_1_2", 0.05),
    ], ("click", ((0.5, 0), (0, 170), (380, 160)))),
    # The ready popup's play button: 150 right of the centre and 665 below
    # it on the popup's 1080 x 1920 reference, 480 x 190; two thirds of that
    # on the step's 720 x 1280 one. The step stands over the popup (100).
    "Tutorial_1-2": ([
        ("ID_CUTSCENE_NAME_GUIDE", "ID_TUTORIAL_1_2_1", 0.05),
    ], ("click", ((0.5, 0.5), (100, -443), (300, 110))), 110),
    # Stage 1's scripted swap: cells (4, 3) and (4, 4) of its authored first
    # board. The stage camera shows 17.8 board units over the screen's
    # height, 72 units of the 720 x 1280 reference per cell on a 9:16
    # screen, with cell (4, 4) at the centre.
    "Tutorial_2-1": ([
        ("ID_CUTSCENE_NAME_GUIDE", "ID_TUTORIAL_2_1_1", 0.05),
    ], ("swap_h", ((0.5, 0.5), (-36, 0), (136, 64)))),
}
# The steps of stages 3 to 10 explain a piece or a booster and end on a tap;
# those over the ready popup (100) stand above it.
for _name, _order in [("Tutorial_7-1", 60), ("Tutorial_8-1", 60), ("Tutorial_9-1", 110), ("Tutorial_9-2", 60),
                      ("Tutorial_10-1", 60), ("Tutorial_11-1", 110), ("Tutorial_11-2", 60), ("Tutorial_12-1", 60),
                      ("Tutorial_13-1", 110), ("Tutorial_13-2", 60), ("Tutorial_14-1", 60)]:
    _key = "ID_TUTORIAL_" + _name[len("Tutorial_"):].replace("-", "_") + "_1"
    TUTORIAL_STEPS[_name] = ([("ID_CUTSCENE_NAME_GUIDE", _key, 0.05)], None, _order)
# A step's canvas stands over the town's interface (0) and the stage's.

# The steps that open the town's districts, told where the player stands:
# in the front yard as its warp opens (the camera frames the warp, and a tap
# on it leads in), then inside the district on the first visit; in the
# Market the favour character is shown and a tap on it meets it. Scene:
# ([(text key, English, Japanese)], canvas order, step); the favour step
# stands over the favour mission's ready popup (100).
# A district step: (district, its warp the player arrives at, the front
# yard's warp to it), as the town scene lays them out.
WARP_CUT_OUT = ((0.5, 0.5), (0, 0), (220, 220))
TOWN_STEPS = {
    "Tutorial_35-1": ([("ID_TUTORIAL_35_1_1",
                        "Your shop is ready for visitors! Tap the blue mark by its door to step inside.",
                        "お店にお客さんを迎える準備ができたよ!扉のそばの青い印をタップして、中に入ってみよう。")], 60,
                      ("district", WARP_CUT_OUT, 1, 4, 2)),
    "Tutorial_35-2": ([("ID_TUTORIAL_35_2_1",
                        "This is your shop. Tap a furniture spot to choose what stands there: what you craft or "
                        "buy can go in it.",
                        "ここが君のお店だよ。家具の場所をタップすると、置くものを選べるよ。作ったり買ったりした"
                        "家具を飾ろう。")], 60),
    "Tutorial_22-1": ([("ID_TUTORIAL_22_1_1",
                        "The School's gate is open now! Tap the blue mark at the far end of the yard to visit it.",
                        "学校の門が開いたよ!庭のいちばん奥の青い印をタップして行ってみよう。")], 60,
                      ("district", WARP_CUT_OUT, 3, 5, 3)),
    "Tutorial_22-2": ([("ID_TUTORIAL_22_2_1",
                        "Welcome to the School! Its club room is open: join a club, or found your own, with the "
                        "Club button.",
                        "学校へようこそ!クラブ室が開いたよ。クラブボタンからクラブに入ったり、自分で作ったり"
                        "できるよ。")], 60),
    "Tutorial_37-1": ([("ID_TUTORIAL_37_1_1",
                        "The Market has opened its stalls! Tap the blue mark near the yard's gate to go there.",
                        "マーケットがお店を開いたよ!庭の門の近くの青い印をタップして行ってみよう。")], 60,
                      ("district", WARP_CUT_OUT, 2, 6, 1)),
    "Tutorial_37-2": ([("ID_TUTORIAL_37_2_1",
                        "Someone in the Market needs a favour. Tap the character with the balloon over their head "
                        "to hear what it is.",
                        "マーケットでだれかがお願いごとをしているよ。頭の上にふきだしが出ているキャラクターを"
                        "タップして、話を聞こう。")], 60,
                      ("favor_npc", ((0.5, 0.5), (0, 0), (200, 260)))),
    "Tutorial_37-3": ([("ID_TUTORIAL_37_3_1",
                        "A favour mission! Clear its stage to help, and climb the week's ranking. Tap Play when "
                        "you are ready.",
                        "お願いミッションだ!ステージをクリアして助けてあげよう。週のランキングも上がるよ。"
                        "準備ができたらプレイをタップしてね。")], 110),
}
for _name, (_lines, _order, *_step) in TOWN_STEPS.items():
    TUTORIAL_STEPS[_name] = ([("ID_CUTSCENE_NAME_GUIDE", _key, 0.05) for _key, _, _ in _lines],
                             _step[0] if _step else None, _order)

# The boosters whose first use falls on a stage's start tell what they do.
BOOSTER_STEPS = {
    "Tutorial_16-1": ("ID_TUTORIAL_16_1_1",
                      "A new booster: the hammer! Tap it on the bar at the bottom, then tap a piece to smash it.",
                      "新しいブースター、ハンマー!下のバーでタップしてから、ピースをタップすると壊せるよ。"),
    "Tutorial_19-1": ("ID_TUTORIAL_19_1_1",
                      "A new booster: the swap! Tap it on the bar at the bottom, then swap two pieces side by side, "
                      "even when they make no match.",
                      "新しいブースター、スワップ!下のバーでタップすると、並んだ2つのピースを"
                      "マッチしなくても入れ替えられるよ。"),
}

# The first stage of each kind of obstacle opens with its guide: a picture
# of the piece (its match atlas sprite) and a line on what breaks it.
# Scene: (sprite, text key, English, Japanese); a key of None keeps the
# step's line the tables already hold.
OBSTACLE_GUIDES = {
    "Tutorial_30-1": ("match/prop_3", "ID_TUTORIAL_30_1_1",
                      "A rock! Matches beside it do nothing: only a special piece's blast (a missile, a bomb, "
                      "an airplane or a mirror ball) breaks it.",
                      "岩だ!となりでマッチしても壊れないよ。ミサイル、爆弾、飛行機、ミラーボールなど"
                      "特別なピースの一撃だけが岩を壊せるよ。"),
    "Tutorial_14-1": ("match/prop_2", None, None, None),
    "Tutorial_28-1": ("match/prop_4", "ID_TUTORIAL_28_1_1",
                      "A gift box! Make a match right next to it, or hit it with a special piece, to open it.",
                      "プレゼントボックス!すぐとなりでマッチするか、特別なピースを当てると開くよ。"),
    "Tutorial_15-1": ("match/tile_grass_1", "ID_TUTORIAL_15_1_1",
                      "Grass! Make a match that touches the grass and the grass spreads over the matched cells. "
                      "Grow it over the cells the goal asks for.",
                      "草だ!草にふれるようにマッチすると、マッチしたマスに草が広がるよ。"
                      "目標の数だけ草を広げよう。"),
    "Tutorial_17-1": ("match/single_1", "ID_TUTORIAL_17_1_1",
                      "A cookie! Make a match right next to it, or hit it with a special piece, to crumble it.",
                      "クッキーだ!すぐとなりでマッチするか、特別なピースを当てると崩れるよ。"),
    "Tutorial_29-1": ("match/ext_ice_1", "ID_TUTORIAL_29_1_1",
                      "Ice! A frozen piece cannot be swapped. Match it with pieces moved beside it, or hit it "
                      "with a special piece, to break the ice.",
                      "氷だ!凍ったピースは入れ替えられないよ。まわりのピースを動かしてマッチに入れるか、"
                      "特別なピースを当てて氷を割ろう。"),
    "Tutorial_23-1": ("match/ext_chain_1", "ID_TUTORIAL_23_1_1",
                      "A chain! A chained piece stays where it is. Match it with pieces moved beside it, or hit "
                      "it with a special piece, to break the chain.",
                      "鎖だ!鎖のピースは動かせないよ。まわりのピースを動かしてマッチに入れるか、"
                      "特別なピースを当てて鎖を切ろう。"),
    "Tutorial_32-1": ("match/tile_honey_1", "ID_TUTORIAL_32_1_1",
                      "Honey! It lies under the pieces and spreads. Break the pieces on top of it, or hit it "
                      "with a special piece, to wipe it away.",
                      "はちみつだ!ピースの下に広がっていくよ。上のピースを壊すか、"
                      "特別なピースを当ててふき取ろう。"),
    "Tutorial_26-1": ("match/tile_bubble_1", "ID_TUTORIAL_26_1_1",
                      "A bubble stands where a piece would be. Make a match right next to it, or hit it with "
                      "a special piece, to pop it. Left alone, bubbles spread!",
                      "泡はピースの代わりにマスをふさぐよ。すぐとなりでマッチするか、"
                      "特別なピースを当てると割れるよ。放っておくと広がるよ!"),
    "Tutorial_33-1": ("match/prop_5", "ID_TUTORIAL_33_1_1",
                      "A long rock fills two cells. Like every rock, only a special piece's blast breaks it.",
                      "2マスの長い岩だ!ほかの岩と同じく、特別なピースの一撃だけが壊せるよ。"),
    "Tutorial_38-1": ("match/single_6", "ID_TUTORIAL_38_1_1",
                      "A paprika! Matches beside it do not hurt it: hit it with a special piece to break it.",
                      "パプリカだ!となりのマッチでは壊れないよ。特別なピースを当てて壊そう。"),
    "Tutorial_18-1": ("match/single_2", "ID_TUTORIAL_18_1_1",
                      "A note! Nothing breaks it. Clear the pieces beneath it so it falls into a hole on the "
                      "bottom row.",
                      "音符だ!音符は壊れないよ。下のピースを消して、いちばん下の穴に落とそう。"),
    "Tutorial_34-1": ("match/tower_2_5", "ID_TUTORIAL_34_1_1",
                      "A grill! Each hit from a match beside it or a special piece lowers it a level; a hit at "
                      "the lowest level takes its steak. Between turns it grows back, so keep at it!",
                      "グリルだ!となりのマッチや特別なピースで1段ずつ下がり、いちばん下で当てると"
                      "ステーキが取れるよ。ターンの間に戻るから、続けて当てよう!"),
    "Tutorial_21-1": ("match/prop_10", "ID_TUTORIAL_21_1_1",
                      "A gold note! Any hit breaks it: a match right next to it or a special piece.",
                      "金の音符だ!すぐとなりのマッチでも、特別なピースでも、当てれば壊れるよ。"),
    "Tutorial_25-1": ("match/prop_7", "ID_TUTORIAL_25_1_1",
                      "A big ball of thread! Make matches right next to it, or hit it with special pieces, "
                      "to unwind it.",
                      "大きな毛糸玉だ!すぐとなりでマッチするか、特別なピースを当ててほどこう。"),
    "Tutorial_24-1": ("match/barrier_1", "ID_TUTORIAL_24_1_1",
                      "A fence stands between cells: pieces cannot be swapped across it, and matches do not "
                      "reach through it.",
                      "柵がマスの間に立っているよ。柵をこえてピースを入れ替えることはできず、"
                      "マッチも柵の向こうには届かないよ。"),
    "Tutorial_27-1": ("match/ship_1", "ID_TUTORIAL_27_1_1",
                      "Ships! Every turn each ship sails one cell along its route, carrying its piece with it.",
                      "船だ!毎ターン、船はピースを乗せたまま航路にそって1マス進むよ。"),
    "Tutorial_40-1": ("match/prop_1", "ID_TUTORIAL_40_1_1",
                      "A steak! Every hit takes a bite: a match right next to it or a special piece. Left alone "
                      "for a turn it grows back, so keep at it!",
                      "ステーキだ!すぐとなりのマッチや特別なピースで当てるたびにひと口ずつ減るよ。"
                      "1ターン放っておくと元に戻るから、続けて当てよう!"),
    "Tutorial_41-1": ("match/tile_cover_1", "ID_TUTORIAL_41_1_1",
                      "A cover pins the piece under it: that piece cannot be swapped or matched. Make a match "
                      "right next to it, or hit it with a special piece, to lift it. Left alone, covers spread!",
                      "カバーは下のピースを押さえて、入れ替えもマッチもできなくするよ。すぐとなりでマッチするか、"
                      "特別なピースを当てると外れるよ。放っておくと広がるよ!"),
    "Tutorial_42-1": ("match/prop_12", "ID_TUTORIAL_42_1_1",
                      "A big stone fills four cells. Only a special piece's blast breaks it, and it splits into "
                      "two long rocks that need special pieces too.",
                      "4マスの大きな石だ!特別なピースの一撃だけが壊せるよ。壊すと2つの長い岩に割れて、"
                      "それも特別なピースで壊そう。"),
    "Tutorial_43-1": ("match/single_4", "ID_TUTORIAL_43_1_1",
                      "Ash! A match right next to it, or any hit, sweeps it away, but it scatters small ash onto "
                      "two other pieces. Sweep the small ash away the same way.",
                      "灰だ!すぐとなりでマッチするか、当てれば払えるけど、ほかの2つのピースに小さな灰が"
                      "飛び散るよ。小さな灰も同じように払おう。"),
    "Tutorial_44-1": ("match/single_3", "ID_TUTORIAL_44_1_1",
                      "A bat! Nothing breaks it. Clear the pieces beneath it so it drops into a hole on the "
                      "bottom row.",
                      "コウモリだ!コウモリは壊れないよ。下のピースを消して、いちばん下の穴に落とそう。"),
    "Tutorial_45-1": ("match/tower_1", "ID_TUTORIAL_45_1_1",
                      "A frost tower! Nothing breaks it. Its number counts your turns down, and at zero it "
                      "freezes the pieces around it: break the ice with matches or special pieces.",
                      "氷のタワーだ!タワーは壊れないよ。数字がターンごとに減って、0になるとまわりのピースを"
                      "凍らせるよ。マッチや特別なピースで氷を割ろう。"),
    "Tutorial_46-1": ("match/ext_armor_1", "ID_TUTORIAL_46_1_1",
                      "Armour! It takes the hit for the piece it wraps. Match that piece, or hit it with a "
                      "special piece, to break the armour first.",
                      "よろいだ!よろいは包んだピースの代わりに攻撃を受けるよ。そのピースをマッチに入れるか、"
                      "特別なピースを当てて、まずよろいを壊そう。"),
    "Tutorial_47-1": ("match/ext_turn_1", "ID_TUTORIAL_47_1_1",
                      "A countdown piece! Its number drops by one every turn, and if it reaches zero the stage "
                      "is lost. Match it, or hit it with a special piece, before then.",
                      "カウントダウンのピースだ!数字は毎ターン1つ減って、0になるとステージは失敗だよ。"
                      "その前にマッチするか、特別なピースを当てて消そう。"),
    "Tutorial_48-1": ("match/tile_super_bubble_2", "ID_TUTORIAL_48_1_1",
                      "A thick bubble takes several hits: each match right next to it, or each special piece, "
                      "pops one layer. A hurt one heals between turns, so finish it off! Thick covers work the "
                      "same way.",
                      "厚い泡は何回も当てないと割れないよ。すぐとなりのマッチや特別なピースで1枚ずつ割れるよ。"
                      "ターンの間に治るから、一気に割ろう!厚いカバーも同じだよ。"),
    "Tutorial_49-1": ("match/prop_9", "ID_TUTORIAL_49_1_1",
                      "A glass box holds a piece inside. Any hit breaks the glass: a match right next to it or "
                      "a special piece. Then the piece inside is free to match.",
                      "ガラスの箱の中にピースが入っているよ。すぐとなりのマッチでも、特別なピースでも、"
                      "当てればガラスが割れて、中のピースをマッチに使えるよ。"),
    "Tutorial_50-1": ("match/prop_11", "ID_TUTORIAL_50_1_1",
                      "This glass box holds a special piece! Any hit breaks the glass, a match right next to it "
                      "or a special piece, and the special piece inside is yours to use.",
                      "このガラスの箱には特別なピースが入っているよ!すぐとなりのマッチでも、特別なピースでも、"
                      "当てればガラスが割れて、中の特別なピースを使えるよ。"),
    "Tutorial_51-1": ("match/prop_8", "ID_TUTORIAL_51_1_1",
                      "A basket fills four cells. Make matches right next to it, or hit it with special pieces, "
                      "to empty it.",
                      "4マスのかごだ!すぐとなりでマッチするか、特別なピースを当てて、かごを空にしよう。"),
    "Tutorial_52-1": ("match/hole_1", "ID_TUTORIAL_52_1_1",
                      "A wormhole! Nothing breaks it: a piece that comes to rest on it comes out at its other "
                      "end, in the corner under the shelf.",
                      "ワームホールだ!ワームホールは壊れないよ。上で止まったピースは、もう一方の出口、"
                      "棚の下の角から出てくるよ。"),
}
for _name, (_key, _english, _japanese) in BOOSTER_STEPS.items():
    TUTORIAL_STEPS[_name] = ([("ID_CUTSCENE_NAME_GUIDE", _key, 0.05)], None, 60)
# The numbers the board writes over a guide's piece: the countdown piece's
# turns as its first stage starts them.
PIECE_LABELS = {"Tutorial_47-1": "12"}
for _name, (_sprite, _key, _english, _japanese) in OBSTACLE_GUIDES.items():
    _key = _key or TUTORIAL_STEPS[_name][0][0][1]
    TUTORIAL_STEPS[_name] = ([("ID_CUTSCENE_NAME_GUIDE", _key, 0.05)], None, 60, _sprite, PIECE_LABELS.get(_name))


def tutorial_msg_box():
    """The tutorial's message box layout: the framework's default box with a
    group of three buttons added, under the tutorial's own component."""
    modal = json.loads(Path("content/ui/modal_config.json").read_text())
    box = json.loads(json.dumps(modal["objects"][0]["children"][0]))
    text = json.dumps(box).replace('"ModalConfig/DefaultMsgBox', '"TutorialMsgBoxFixed')
    box = json.loads(text)
    box["name"] = "TutorialMsgBoxFixed"
    for c in box["components"]:
        if c["type"] == "MsgBox":
            c["type"] = "TutorialMsgBox"
    two = next(c for c in box["children"] if c["name"] == "TwoButtons")
    three = json.loads(json.dumps(two).replace('"TwoButtons', '"ThreeButtons'))
    three["name"] = "ThreeButtons"
    lefts = [(0.05, 0.33), (0.36, 0.64), (0.67, 0.95)]
    names = ["First", "Second", "Third"]
    template = three["children"][0]
    three["children"] = []
    for (lo, hi), name in zip(lefts, names):
        button = json.loads(json.dumps(template))
        button["name"] = name
        button["components"][0]["fields"]["m_anchorMin"][0] = lo
        button["components"][0]["fields"]["m_anchorMax"][0] = hi
        three["children"].append(button)
    box["children"].append(three)
    component = next(c for c in box["components"] if c["type"] == "TutorialMsgBox")
    component["fields"]["Buttons"].append({
        "Root": {"ref": "TutorialMsgBoxFixed/ThreeButtons"},
        "Buttons": [ref(f"TutorialMsgBoxFixed/ThreeButtons/{n}", "Button") for n in names]})
    return {"objects": [box]}


def main():
    create_user = Path("content/scenes/create_user.json")
    scene = json.loads(create_user.read_text())
    scene["objects"] = [o for o in scene["objects"] if not o["name"].startswith("Opening")]
    opening = cut_scene("Opening", CREATE_USER, OPENING, False, 50)
    # The creation flow shows the opening's screen when the opening plays.
    next(o for o in opening if o["name"] == "OpeningCutSceneCanvas")["active"] = False
    scene["objects"] += opening
    with_autos(scene["objects"], auto_components("Opening", OPENING), "Opening")
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c["type"] == "CreateUserLogic":
                c.setdefault("fields", {})["m_postCutSceneCtrl"] = ref("OpeningCutSceneTimeline", "CutSceneCtrl")
                c["fields"]["m_postCutSceneUI"] = {"ref": "OpeningCutSceneCanvas"}
    write_json(create_user, scene)

    entries = []
    texts = {key: (english, japanese) for key, english, japanese in BOOSTER_STEPS.values()}
    texts.update({key: (english, japanese) for _, key, english, japanese in OBSTACLE_GUIDES.values() if key})
    texts.update({key: (english, japanese) for lines, *_ in TOWN_STEPS.values() for key, english, japanese in lines})
    add_texts(texts)
    for name, (lines, step, *rest) in TUTORIAL_STEPS.items():
        file = f"scenes/tutorial/{name.lower().replace('-', '_')}.json"
        order = rest[0] if rest else 60
        piece = rest[1] if len(rest) > 1 else None
        label = rest[2] if len(rest) > 2 else None
        objects = with_autos(cut_scene("Tutorial", TUTORIAL, lines, True, order, step, piece, label),
                             auto_components("Tutorial", lines), "Tutorial")
        write_json(Path("content") / file, {"objects": objects})
        entries.append({"address": f"Assets/Contents/Remote/Tutorial/Scenes/{name}", "type": "Scene", "file": file,
                        "labels": ["tutorial"]})
    write_json(Path("content/ui/tutorial/tutorial_msg_box_fixed.json"), tutorial_msg_box())
    entries.append({"address": "Assets/Contents/Remote/Tutorial/Prefabs/TutorialMsgBoxFixed", "type": "Prefab",
                    "file": "ui/tutorial/tutorial_msg_box_fixed.json", "labels": ["tutorial"]})
    register("tutorial", entries)


if __name__ == "__main__":
    main()
