"""Writes the town's interface scene (the HUD menu over the town) and the
small town popups (the stage's ready popup) as plain
layouts: counters along the top, the stage panel and the play button at the
bottom, a column of screen tiles down each side, the briefing mark on the
missions button and the witch tip under the counters. Run from the repository
root with /usr/bin/python3; the output is committed."""
import hashlib
import json
from pathlib import Path


FONT = 40
MENU = "TownUICanvas/TownMenu/"
# Every button shows an icon of the interface atlas beside its label.
UI_ATLAS = "Assets/Contents/Local/Art/Atlas_UI_Common"
ICONS = {"OptionBtn": "Settings", "InventoryBtn": "Closet", "MailBtn": "Mail", "MissionBtn": "Missions",
         "ClubBtn": "Club", "GoToShopBtn": "Shop", "WeeklyChallengeBtn": "Weekly", "FriendBtn": "Friends",
         "AttendanceBtn": "Attendance", "ADBtn": "FreeRuby", "CraftBtn": "Craft", "EpisodeAlbumBtn": "Album",
         "CashPackageBtn": "Package", "FurnitureBtn": "Furniture", "InformationBtn": "Info",
         "SeasonPassBtn": "Pass", "ClothesPassBtn": "ClothesPass", "CashbackBtn": "Cashback",
         "EverydayEventBtn": "Everyday", "RouletteEventBtn": "Roulette", "ExchangeEventBtn": "Trade",
         "WitchWorldBtn": "Witch", "CollectionBookBtn": "Book", "BgmBtn": "Music", "MatchReadyBtn": "Play",
         "MatchListBtn": "Stages", "GoldGoToShopBtn": "Plus", "RubyGoToShopBtn": "Plus",
         "Heart": "Heart", "Gold": "Gold", "Ruby": "Ruby"}


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"m_anchorMin": list(amin), "m_anchorMax": list(amax),
                                                  "m_anchoredPosition": list(pos), "m_sizeDelta": list(size),
                                                  "m_pivot": list(pivot)}}


def image(color, hits=True):
    return {"type": "Image", "fields": {"m_color": list(color), "m_raycastTarget": hits}}


def text(value, size=FONT, color=(1, 1, 1, 1)):
    return {"type": "Text", "fields": {"m_text": value, "m_fontSize": size, "m_alignment": 4,
                                       "m_color": list(color), "m_raycastTarget": False}}


def fill():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def label(name, value, size=FONT):
    return {"name": name, "components": [fill(), text(value, size)]}


def atlas_icon(path, sprite, r):
    """An image showing `sprite` of the interface atlas, bound by guid."""
    return {"name": "Icon",
            "components": [r, image((1, 1, 1, 1), False),
                           {"type": "AtlasedSpriteBinder", "fields": {
                               "m_atlasedSprite": {"m_assetGUID": hashlib.sha256(UI_ATLAS.encode()).hexdigest()[:32],
                                                   "m_subObjectName": "T_GUI_Icon_" + sprite},
                               "m_targetImage": ref(path + "/Icon", "Image")}}]}


def button(name, caption, pos, size, color, anchor=(0.5, 0.5), path=None):
    """A button with its icon on the left and its label filling the rest;
    a label too long for its place shrinks or goes on two lines."""
    if name not in ICONS:
        return {"name": name,
                "components": [rect(anchor, anchor, pos, size), image(color), {"type": "Button"}],
                "children": [label("Label", caption, 36)]}
    path = path or MENU + name
    side = min(size[1] - 20, 56)
    icon = atlas_icon(path, ICONS[name], rect((0, 0.5), (0, 0.5), (8 + side / 2, 0), (side, side)))
    caption_rect = rect((0, 0), (1, 1), ((side + 12) / 2, 0), (-(side + 16), 0))
    if size[0] >= 300:
        # A wide button keeps its middle clear: the icon in the left
        # quarter, the caption over the right half.
        icon = atlas_icon(path, ICONS[name], rect((0.2, 0.5), (0.2, 0.5), (0, 0), (side, side)))
        caption_rect = rect((0.45, 0), (1, 1), (0, 0), (0, 0))
    return {"name": name,
            "components": [rect(anchor, anchor, pos, size), image(color), {"type": "Button"}],
            "children": [icon, {"name": "Label", "components": [caption_rect, text(caption, 28)]}]}


# The screen buttons are small tiles down the two sides, icon over label,
# as mobile players expect: the middle of the screen stays clear for the
# player and for taps on the ground.
TILE = 90
TILE_STEP = 96
SLOTS = 12  # places in each side column
# The columns run from under the counters to just above the HUD's bottom
# edge: on a full 1280-pixel screen that is twelve steps of 96 (the first
# tile's centre 157 from the top), and on a shorter safe area the steps
# and tiles shrink with it, so the last tile stays above a home bar.
COLUMN_TOP = 109
COLUMN_BOTTOM = 19


def tile(name, caption, slot, color, side, path=None):
    """The screen button in the slot-th place (from the top) of the left
    (side -1) or right (side 1) column: its anchors span the slot's share
    of the HUD's height, its offsets take out the column's ends and the gap
    between tiles."""
    path = path or MENU + name
    x = 0 if side < 0 else 1
    top, bottom = 1 - slot / SLOTS, 1 - (slot + 1) / SLOTS
    ends = COLUMN_TOP + COLUMN_BOTTOM
    pos = (side * -(TILE / 2 + 8), COLUMN_BOTTOM - ends * (top + bottom) / 2)
    size = (TILE, -(TILE_STEP - TILE) - ends / SLOTS)
    icon = atlas_icon(path, ICONS[name], rect((0.5, 1), (0.5, 1), (0, -30), (50, 50)))
    caption_rect = rect((0, 0), (1, 0), (0, 17), (-6, 30))
    return {"name": name,
            "components": [rect((x, bottom), (x, top), pos, size), image(color), {"type": "Button"}],
            "children": [icon, {"name": "Label", "components": [caption_rect, text(caption, 20)]}]}


# A small "+" on a counter's right end: the way to the counter's shop.
def plus_button(name, counter_path):
    path = counter_path + "/" + name
    return {"name": name,
            "components": [rect((1, 0.5), (1, 0.5), (-4, 0), (44, 44)), image((1, 1, 1, 0)), {"type": "Button"}],
            "children": [atlas_icon(path, ICONS[name], fill())]}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def counter(name, caption, x, color, hits=False):
    """A counter along the top; `hits` for the one that is a button itself."""
    icon = atlas_icon(MENU + name, ICONS[name], rect((0, 0.5), (0, 0.5), (30, 0), (52, 52)))
    return {"name": name,
            "components": [rect((0.5, 1), (0.5, 1), (x, -60), (200, 70)), image(color, hits)],
            "children": [icon, {"name": "Value", "components": [rect((0, 0), (1, 1), (8, 0), (-60, 0)),
                                                                text(caption, 34)]}]}


def red_dot():
    return {"name": "RedDot", "active": False,
            "components": [rect((1, 1), (1, 1), (-8, -8), (28, 28)), image((0.9, 0.1, 0.1, 1), False)]}


def with_dot(node):
    node["children"] = node.get("children", []) + [red_dot()]
    return node


# The places of the tiles in their columns, from the top. The buttons of
# timed events keep their places while hidden, so nothing moves when an
# event starts.
LEFT = {n: i for i, n in enumerate(["ExchangeEventBtn", "SeasonPassBtn", "ClothesPassBtn", "CashbackBtn",
                                    "EverydayEventBtn", "RouletteEventBtn", "AttendanceBtn", "ADBtn", "CraftBtn",
                                    "CollectionBookBtn", "WitchWorldBtn", "BgmBtn"])}
RIGHT = {n: i for i, n in enumerate(["OptionBtn", "InventoryBtn", "MailBtn", "MissionBtn", "ClubBtn", "GoToShopBtn",
                                     "WeeklyChallengeBtn", "FriendBtn", "EpisodeAlbumBtn", "CashPackageBtn",
                                     "InformationBtn", "MatchListBtn"])}


# Buttons that show only while their event or pass runs, down the left side.
TIMED = [("SeasonPassBtn", "Pass"), ("ClothesPassBtn", "Clothes"), ("CashbackBtn", "Cashback"),
         ("EverydayEventBtn", "Everyday"), ("RouletteEventBtn", "Roulette")]
DOTTED = {"OptionBtn": "m_optionRedDot", "InventoryBtn": "m_inventoryRedDot", "MailBtn": "m_mailRedDot",
          "MissionBtn": "m_missionRedDot", "CashPackageBtn": "m_cashPackageRedDot",
          "FurnitureBtn": "m_furnitureRedDot", "CraftBtn": "m_craftRedDot", "ADBtn": "m_adRedDot",
          "SeasonPassBtn": "m_seasonPassRedDot", "ClothesPassBtn": "m_clothesPassRedDot",
          "CashbackBtn": "m_cashbackRedDot", "EverydayEventBtn": "m_everydayEventDot",
          "RouletteEventBtn": "m_rouletteRedDot", "CollectionBookBtn": "m_collectionBookRedDot",
          "BgmBtn": "m_bgmRedDot"}


# Buttons that stand under another object than the menu itself.
DOT_PLACES = {"FurnitureBtn": "DistSorvel/FurnitureBtn"}


def badges(root):
    fields = {name: ref(root + name, "Button") for name, _ in TIMED}
    for button_name, field in DOTTED.items():
        fields[field] = ref(root + DOT_PLACES.get(button_name, button_name) + "/RedDot")
    return {"type": "TownMenuBadges_UICtrl", "fields": fields}


# The exchange event's button stands above them, shown at all times.
def exchange_button():
    return tile("ExchangeEventBtn", "Trade", LEFT["ExchangeEventBtn"], (0.55, 0.3, 0.6, 1), -1)


def timed_buttons():
    out = []
    for i, (n, c) in enumerate(TIMED):
        b = with_dot(tile(n, c, LEFT[n], (0.55, 0.3, 0.6, 1), -1))
        b["active"] = False
        out.append(b)
    return out


# The briefing marker: a mark in the top left corner of the missions
# button, shown while something new walks the town (a witch, a favour
# character). It takes no hits, so a click on it is the button's.
BRIEFED = "MissionBtn"


def with_brief_mark(node, root):
    # A yellow star of the interface atlas: a bare yellow square read as a
    # piece left without its picture.
    mark = {"name": "CanDo", "active": False,
            "components": [rect((0, 1), (0, 1), (10, -10), (44, 44)), image((1, 0.85, 0.1, 1), False),
                           {"type": "AtlasedSpriteBinder", "fields": {
                               "m_atlasedSprite": {"m_assetGUID": hashlib.sha256(UI_ATLAS.encode()).hexdigest()[:32],
                                                   "m_subObjectName": "T_GUI_Icon_Star"},
                               "m_targetImage": ref(root + BRIEFED + "/CanDo", "Image")}}]}
    node["children"] = node.get("children", []) + [mark]
    node["components"] = node["components"] + [
        {"type": "TownBriefIcon_UICtrl", "fields": {"m_canDoIcon": ref(root + BRIEFED + "/CanDo")}}]
    return node


# The witch tip: a bubble under the counters, right of the district's
# name, shown once per opening of the witch world when it is about to
# close. Its behaviour is a singleton, so it stands on the canvas with the
# HUD's others.
def witch_tip_component():
    return {"type": "TownTipWitch", "fields": {"TipUI": ref("TownUICanvas/WitchTip")}}


def witch_tip():
    return {"name": "WitchTip", "active": False,
            "components": [rect((0.5, 1), (0.5, 1), (140, -168), (420, 90)), image((0.45, 0.2, 0.55, 0.92), False)],
            "children": [label("Label", "The witch world closes soon!", 26)]}


# The witch world's way in, at the bottom left: the time left in its
# window beside it, lit while the world is open.
def witch_world_button(root):
    path = root + "WitchWorldBtn"
    b = tile("WitchWorldBtn", "Witch", LEFT["WitchWorldBtn"], (0.35, 0.2, 0.55, 1), -1, path)
    b["components"].append({"type": "TownWitchWorldOpen_UICtrl", "fields": {
        "m_timeText": ref(path + "/Time", "Text"), "m_button": ref(path, "Button"),
        "m_activeImg": ref(path + "/Active", "Image")}})
    b["children"] = b.get("children", []) + [
        {"name": "Active", "active": False,
         "components": [rect((1, 1), (1, 1), (-12, -12), (26, 26)), image((0.95, 0.8, 0.25, 1), False)]},
        {"name": "Time", "components": [rect((1, 0.5), (1, 0.5), (60, 0), (110, 32)), text("", 24)]}]
    return [b]


# The collection book's way in, down the left side above the witch world's.
def book_button():
    return [with_dot(tile("CollectionBookBtn", "Book", LEFT["CollectionBookBtn"], (0.6, 0.35, 0.25, 1), -1))]


# The town music screen's way in, in the bottom left corner under the
# witch world's; its dot shows while a new music table waits to be heard.
def bgm_button():
    return [with_dot(tile("BgmBtn", "Music", LEFT["BgmBtn"], (0.45, 0.3, 0.55, 1), -1))]


# The floating gold decrease under the gold counter, shown by its own
# listener on each drop and hidden when its timeline stops. Laid out active
# so that its listener is made with the HUD; the menu hides it as it opens.
def gold_sub(root):
    path = root + "Gold/GoldSub"
    return {"name": "GoldSub",
            "components": [rect((0.5, 0), (0.5, 0), (0, -30), (200, 50)),
                           text("", 30, (1, 0.35, 0.3, 1)),
                           {"type": "PlayableDirector", "fields": {"m_duration": 0.8}},
                           {"type": "TownPointSubtract_UICtrl", "fields": {
                               "m_text": ref(path, "Text"), "m_director": ref(path, "PlayableDirector")}}]}


# The stage panel: the next stage's caption and difficulty, with a bar per
# difficulty of which only the stage's own shows.
DIFFICULTY_BARS = [("Normal", (0.3, 0.75, 0.35, 1)), ("Hard", (0.95, 0.55, 0.15, 1)), ("Hell", (0.85, 0.15, 0.2, 1))]


def stage_panel(root):
    path = root + "StagePanel"
    bars = [{"name": n, "active": i == 0,
             "components": [rect((0, 0), (1, 0), (0, 4), (0, 8)), image(c, False)]}
            for i, (n, c) in enumerate(DIFFICULTY_BARS)]
    return {"name": "StagePanel",
            "components": [rect((0.5, 0), (0.5, 0), (0, 300), (360, 80)), image((0.15, 0.2, 0.3, 0.85), False),
                           {"type": "TownMatchStageLevelPanel_UICtrl", "fields": {
                               "m_difficultyInfo": [{"Img": ref(path + "/" + n)} for n, _ in DIFFICULTY_BARS],
                               "m_difficultyText": ref(path + "/Difficulty", "Text")}}],
            "children": [
                {"name": "Label", "components": [rect((0, 0), (0.62, 1), (0, 0), (0, 0)), text("Stage 1", 40)]},
                {"name": "Difficulty", "components": [rect((0.62, 0), (1, 1), (0, 0), (0, 0)), text("", 28)]},
            ] + bars}


def hud():
    root = "TownUICanvas/TownMenu/"
    side = [("OptionBtn", "Options"), ("InventoryBtn", "Closet"), ("MailBtn", "Mail"), ("MissionBtn", "Missions"),
            ("ClubBtn", "Club"), ("GoToShopBtn", "Shop"), ("WeeklyChallengeBtn", "Weekly"), ("FriendBtn", "Friends")]
    buttons = [tile(n, c, RIGHT[n], (0.25, 0.4, 0.65, 1), 1) for n, c in side]
    # The daily rewards' and the story's buttons, in another colour.
    daily = [("AttendanceBtn", "Attend", -1), ("ADBtn", "Free ruby", -1), ("CraftBtn", "Craft", -1),
             ("EpisodeAlbumBtn", "Album", 1), ("CashPackageBtn", "Packages", 1), ("InformationBtn", "Info", 1)]
    buttons += [tile(n, c, (LEFT if k < 0 else RIGHT)[n], (0.3, 0.5, 0.45, 1), k) for n, c, k in daily]
    buttons = [with_dot(b) if b["name"] in DOTTED else b for b in buttons]
    buttons = [with_brief_mark(b, root) if b["name"] == BRIEFED else b for b in buttons]
    districts = [{"name": n, "active": i == 0,
                  "components": [rect((0.5, 1), (0.5, 1), (120, -128), (240, 52)), image((0.2, 0.35, 0.2, 0.9), False)],
                  "children": [label("Label", c, 28)]}
                 for i, (n, c) in enumerate([("DistFrontYard", "Front yard"), ("DistSorvel", "Shop"),
                                             ("DistMarket", "Market"), ("DistSchool", "School")])]
    # The furniture button belongs to the shop interior, whose places it
    # walks the player to: it stands under that district's panel.
    districts[1]["children"].append(with_dot(button("FurnitureBtn", "Furniture", (0, -40), (220, 70), (0.3, 0.5, 0.45, 1),
                                           (0.5, 0), root + "DistSorvel/FurnitureBtn")))
    charge = {"name": "HeartCharge", "active": False,
              "components": [rect((0.5, 1), (0.5, 1), (-170, -128), (160, 48)), image((0.1, 0.1, 0.1, 0.7), False)],
              "children": [label("Time", "", 28)]}
    # The HUD keeps inside the screen's safe area: its counters and buttons
    # stand at the screen's edges, where a notch or rounded corners are.
    menu = {"name": "TownMenu",
            "components": [
                fill(),
                {"type": "SafeArea"},
                {"type": "OpalEventESC"},
                {"type": "TownMenu_UICtrl", "fields": {
                    "OptionBtn": ref(root + "OptionBtn", "Button"),
                    "MatchReadyBtn": ref(root + "MatchReadyBtn", "Button"),
                    "MatchListBtn": ref(root + "MatchListBtn", "Button"),
                    "RubyGoToShopBtn": ref(root + "Ruby/RubyGoToShopBtn", "Button"),
                    "GoldGoToShopBtn": ref(root + "Gold/GoldGoToShopBtn", "Button"),
                    "EpisodeAlbumBtn": ref(root + "EpisodeAlbumBtn", "Button"),
                    "InformationBtn": ref(root + "InformationBtn", "Button"),
                    "FurnitureBtn": ref(root + "DistSorvel/FurnitureBtn", "Button"),
                    "CashPackageBtn": ref(root + "CashPackageBtn", "Button"),
                    "CashbackBtn": ref(root + "CashbackBtn", "Button"),
                    "RouletteEventBtn": ref(root + "RouletteEventBtn", "Button"),
                    "InventoryBtn": ref(root + "InventoryBtn", "Button"),
                    "ClubBtn": ref(root + "ClubBtn", "Button"),
                    "FriendBtn": ref(root + "FriendBtn", "Button"),
                    "CollectionBookBtn": ref(root + "CollectionBookBtn", "Button"),
                    "BgmBtn": ref(root + "BgmBtn", "Button"),
                    "MailBtn": ref(root + "MailBtn", "Button"),
                    "MissionBtn": ref(root + "MissionBtn", "Button"),
                    "AttendanceBtn": ref(root + "AttendanceBtn", "Button"),
                    "ADBtn": ref(root + "ADBtn", "Button"),
                    "CraftBtn": ref(root + "CraftBtn", "Button"),
                    "WeeklyChallengeBtn": ref(root + "WeeklyChallengeBtn", "Button"),
                    "GoToShopBtn": ref(root + "GoToShopBtn", "Button"),
                    "HeartGoToShopBtn": ref(root + "Heart", "Button"),
                    "HeartTMP": ref(root + "Heart/Value", "Text"),
                    "HeartTimeText": ref(root + "HeartCharge/Time", "Text"),
                    "HeartChargePanel": ref(root + "HeartCharge"),
                    "GoldText": ref(root + "Gold/Value", "Text"),
                    "RubyText": ref(root + "Ruby/Value", "Text"),
                    "StageText": ref(root + "StagePanel/Label", "Text"),
                    "MatchStageUI": ref(root + "StagePanel", "TownMatchStageLevelPanel_UICtrl"),
                    "m_incHeartDirector": ref(root + "Heart", "PlayableDirector"),
                    "m_goldSubEffect": ref(root + "Gold/GoldSub"),
                    "m_distSorvelFrontYardPanel": ref(root + "DistFrontYard"),
                    "m_distSorvelPanel": ref(root + "DistSorvel"),
                    "m_distMarketPanel": ref(root + "DistMarket"),
                    "m_distSchoolPanel": ref(root + "DistSchool"),
                    "SeasonPassBtn": ref(root + "SeasonPassBtn", "Button"),
                    "ExchangeEventBtn": ref(root + "ExchangeEventBtn", "Button"),
                    "EverydayEventBtn": ref(root + "EverydayEventBtn", "Button")}},
                badges(root)],
            "children": [
                dict(counter("Heart", "0", -220, (0.8, 0.25, 0.35, 1)),
                     components=counter("Heart", "0", -220, (0.8, 0.25, 0.35, 1), hits=True)["components"] + [
                         {"type": "Button"}, {"type": "PlayableDirector", "fields": {"m_duration": 0.4}}]),
                dict(counter("Gold", "0", 0, (0.8, 0.65, 0.2, 1)),
                     children=counter("Gold", "0", 0, (0.8, 0.65, 0.2, 1))["children"] + [
                         gold_sub(root), plus_button("GoldGoToShopBtn", root + "Gold")]),
                dict(counter("Ruby", "0", 220, (0.6, 0.2, 0.7, 1)),
                     children=counter("Ruby", "0", 220, (0.6, 0.2, 0.7, 1))["children"] + [
                         plus_button("RubyGoToShopBtn", root + "Ruby")]),
                charge,
                stage_panel(root),
                button("MatchReadyBtn", "Play", (0, 170), (360, 140), (0.9, 0.45, 0.2, 1), (0.5, 0)),
                tile("MatchListBtn", "Stages", RIGHT["MatchListBtn"], (0.3, 0.45, 0.6, 1), 1),
            ] + buttons + districts + timed_buttons() + [exchange_button()] + witch_world_button(root) + book_button() + bgm_button()}
    canvas = {"name": "TownUICanvas",
              "components": [
                  {"type": "RectTransform"},
                  {"type": "Canvas", "fields": {"m_sortingOrder": 0}},
                  {"type": "CanvasScaler", "fields": {"m_uiScaleMode": 1, "m_referenceResolution": [720, 1280],
                                                       "m_matchWidthOrHeight": 0.5}},
                  {"type": "GraphicRaycaster"},
                  {"type": "PomeloPopupUIManager"},
                  {"type": "TownMainUI", "fields": {"m_townMenuUI": ref("TownUICanvas/TownMenu", "TownMenu_UICtrl"),
                                                    "RootPanel": ref("TownUICanvas", "RectTransform")}},
                  projectile_manager(),
                  witch_tip_component()],
              "children": [menu, witch_tip(), take_witch_reward(), projectiles()]}
    return {"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
                        canvas]}


# The pickup of a caught witch's points: placed at the witch on screen, it
# shows the points' icon and amount while its timeline plays.
def take_witch_reward():
    path = "TownUICanvas/TakeWitchReward"
    return {"name": "TakeWitchReward", "active": False,
            "components": [rect((0, 0), (0, 0), (0, 0), (160, 120)),
                           {"type": "PlayableDirector", "fields": {"m_duration": 1.0}},
                           {"type": "TownTakeWitchReward_UICtrl", "fields": {
                               "m_pointImg": ref(path + "/Point", "Image"), "m_pointText": ref(path + "/Count", "Text"),
                               "m_takePD": ref(path, "PlayableDirector")}}],
            "children": [{"name": "Point", "components": [rect((0.5, 1), (0.5, 1), (0, -36), (72, 72)),
                                                          image((1, 1, 1, 1), False)]},
                         {"name": "Count", "components": [rect((0, 0), (1, 0), (0, 20), (0, 40)),
                                                          text("", 30, (1, 0.95, 0.6, 1))]}]}


# The flying point icons over the HUD, one kind per counter, each with the
# flash it leaves there; the templates are kept hidden. Gold flies to its
# counter, witch points to the witch world's way in (where they are
# spent), and quick moves to the play button (a match is where they are
# used). The manager is a behaviour singleton, so it stands on the canvas
# with the HUD's singletons.
PROJECTILES = "TownUICanvas/TownUIProjectiles/"
# (field suffix, template name prefix, goal, icon colour, flash colour)
FLIGHTS = [("Gold", "Gold", "TownUICanvas/TownMenu/Gold", (0.95, 0.78, 0.15, 1), (1, 0.95, 0.6, 0.8)),
           ("Witch", "Witch", "TownUICanvas/TownMenu/WitchWorldBtn", (0.72, 0.35, 0.9, 1), (0.9, 0.75, 1, 0.8)),
           ("QuickMove", "QuickMove", "TownUICanvas/TownMenu/MatchReadyBtn", (0.25, 0.8, 0.85, 1),
            (0.7, 1, 1, 0.8))]


def projectile_manager():
    fields = {}
    for field, name, goal, _, _ in FLIGHTS:
        fields["m_pfPoint" + field] = ref(PROJECTILES + name + "Icon", "TownUIProjectile")
        fields["m_goalPoint" + field] = ref(goal)
        fields["m_reachedPoint" + field] = ref(PROJECTILES + name + "Reached", "ParticleSystem")
    return {"type": "TownUIProjectileManager", "fields": fields}


def projectiles():
    children = []
    for _, name, _, icon_colour, flash_colour in FLIGHTS:
        children.append({"name": name + "Icon", "active": False,
                         "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (56, 56)), image(icon_colour, False),
                                        {"type": "ParticleSystem", "fields": {"m_duration": 1.0, "m_loop": True}},
                                        {"type": "TownUIProjectile"}]})
        children.append({"name": name + "Reached", "active": False,
                         "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (110, 110)),
                                        image(flash_colour, False),
                                        {"type": "ParticleSystem", "fields": {"m_duration": 0.4}}]})
    return {"name": "TownUIProjectiles", "components": [fill()], "children": children}


def popup(name, component, fields, caption, children):
    return {"objects": [{"name": name,
                         "components": [fill(), image((0, 0, 0, 0.55)), {"type": component, "fields": fields}],
                         "children": [{"name": "Panel",
                                       "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 520)),
                                                      image((0.95, 0.92, 0.85, 1))],
                                       "children": [{"name": "Title",
                                                     "components": [rect((0.5, 1), (0.5, 1), (0, -80), (560, 90)),
                                                                    text(caption, 48, (0.2, 0.2, 0.25, 1))]}]
                                       + children}]}]}




def write(path, doc):
    Path(path).write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


def main():
    write("content/scenes/town_ui.json", hud())


if __name__ == "__main__":
    main()
