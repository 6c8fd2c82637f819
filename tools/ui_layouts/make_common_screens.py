"""Writes the hand-laid common screens (options with its settings and
profile pages and the coupon panel, the roulette with its prize chances,
the cashback steps) under content/ui/common/. Run from the repository
root: python3 tools/ui_layouts/make_common_screens.py"""
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import register  # noqa: E402
from layout_kit import (back_key, CLEAR, CREAM, GOLD, INK, Node, SHADE, TEXT_LETTERS, WHITE, at, button,  # noqa: E402
                        chances_popup, close_button, director, fill, icon, image, input_field, label, panel,
                        popup_panel, rect, red_dot, ref, screen_root, scroll_rect, title_bar, top, write, add_texts)


def toggle(parent, name, r, on_key=None, off_key=None, caption_key=None, dot=False):
    """A PomeloOptionButton_UICtrl: one face shown while on, another while
    off, the caption over both."""
    node = parent.child(name, r)
    image(node, CLEAR, raycast=True)
    node.add("Button")
    on = panel(node, "OnFace", fill(), "T_GUI_Button_Green", raycast=False)
    off = panel(node, "OffFace", fill(), "T_GUI_Button_Disabled", raycast=False)
    if on_key:
        label(on, "Label", fill(6), on_key, 36, CREAM)
    if off_key:
        label(off, "Label", fill(6), off_key, 36, INK)
    if caption_key:
        label(node, "Label", fill(6), caption_key, 34, INK)
    fields = {"SelectBtn": node.ref("Button"), "ActiveUIs": [on.ref()], "DisableUIs": [off.ref()]}
    if dot:
        fields["RedDotImg"] = red_dot(node).ref()
    node.add("PomeloOptionButton_UICtrl", **fields)
    return node


# --- options ------------------------------------------------------------------------


def options(root):
    f = {}
    body, close = popup_panel(root, "ID_OPTION_TITLE", 1800)
    f["CloseBtn"] = close.ref("Button")

    # The profile header stays over both pages: the profile page previews
    # its choices here.
    head = panel(body, "Header", top(150, 920, 220), "T_GUI_Panel_Row", raycast=False)
    f["m_frameRoot"] = head.child("FrameRoot", at(-340, 0, 190, 190)).ref()
    f["EmblemImg"] = icon(head, "EmblemIcon", at(-340, 0, 150, 150)).ref("Image")
    f["m_badgeImg"] = icon(head, "BadgeIcon", at(-250, -62, 72, 72)).ref("Image")
    f["NickNameText"] = label(head, "NickName", at(0, 34, 400, 70), size=46, align=3).ref("Text")
    f["m_nameEffectRoot"] = head.child("NameEffectRoot", at(0, 34, 400, 70)).ref()
    f["ClubNameText"] = label(head, "ClubName", at(0, -44, 400, 56), size=32, align=3).ref("Text")
    profile = button(head, "ProfileSettingBtn", at(320, 0, 240, 110), "ID_OPTION_PROFILE", "yellow")
    f["ProfileSettingBtn"] = profile.ref("Button")
    f["RedDotImg"] = red_dot(profile).ref()

    page = body.child("SettingPanel", top(390, 920, 1390))
    f["SettingPanel"] = page.ref()
    for i, (field, key) in enumerate((("SFXUIBtn", "ID_OPTION_SFX"), ("MusicUIBtn", "ID_OPTION_MUSIC"),
                                      ("PushUIBtn", "ID_OPTION_PUSH"))):
        row = panel(page, field.replace("UIBtn", "Row"), top(i * 108, 920, 96), "T_GUI_Panel_Row", raycast=False)
        label(row, "Caption", at(-170, 0, 520, 80), key, 38, align=3)
        f[field] = toggle(row, field, at(320, 0, 220, 76), "ID_OPTION_ON", "ID_OPTION_OFF").ref(
            "PomeloOptionButton_UICtrl")

    languages = page.child("switchLanguage", top(334, 920, 236))
    f["switchLanguage"] = languages.ref()
    label(languages, "Caption", top(0, 900, 56), "ID_LANGUAGE", 36, align=3)
    keys = ("ID_OPTION_LANGUAGE_KOREAN", "ID_OPTION_LANGUAGE_JAPANESE", "ID_OPTION_LANGUAGE_ENGLISH",
            "ID_OPTION_LANGUAGE_CHINESE_TRADITIONAL")
    f["LanguageBtns"] = [
        toggle(languages, f"Language_{i}", top(64 + (i // 2) * 88, 448, 78, x=-226 + (i % 2) * 452),
               caption_key=key).ref("PomeloOptionButton_UICtrl")
        for i, key in enumerate(keys)]

    account = panel(page, "Account", top(586, 920, 436), "T_GUI_Panel_Row", raycast=False)
    label(account, "Caption", top(18, 860, 48), "ID_OPTION_ACCOUNT_ID", 32, align=3)
    f["UIDNameText"] = label(account, "AuthID", top(70, 600, 60, x=-120), size=34, align=3).ref("Text")
    f["m_copyAuthIDBtn"] = button(account, "CopyBtn", top(62, 200, 78, x=340), "ID_OPTION_COPY", "blue",
                                  34).ref("Button")
    label(account, "ProviderCaption", top(150, 300, 56, x=-280), "ID_OPTION_LINKED", 32, align=3)
    f["m_providerText"] = label(account, "Provider", top(150, 300, 56, x=20), size=32, align=3).ref("Text")
    for i, (field, colour) in enumerate((("m_providerGoogle", [0.86, 0.27, 0.22, 1]),
                                         ("m_providerGameCenter", [0.3, 0.7, 0.35, 1]),
                                         ("m_providerFacebook", [0.23, 0.35, 0.6, 1]))):
        f[field] = icon(account, field.replace("m_provider", "Mark"), top(150, 56, 56, x=230 + i * 70),
                        color=colour).ref()
    f["m_loginBtn"] = button(account, "LinkBtn", top(226, 430, 92, x=-222), "ID_OPTION_LINK_ACCOUNT",
                             "green").ref("Button")
    f["m_addMappingBtn"] = button(account, "AddLinkBtn", top(226, 430, 92, x=222), "ID_OPTION_ADD_LINK",
                                  "blue").ref("Button")
    f["m_logoutBtn"] = button(account, "LogoutBtn", top(332, 430, 86, x=-222), "ID_OPTION_LOGOUT",
                              "yellow").ref("Button")
    f["m_withdrawBtn"] = button(account, "DeleteBtn", top(332, 430, 86, x=222), "ID_OPTION_DELETE_ACCOUNT",
                                "red").ref("Button")

    f["m_couponBtn"] = button(page, "CouponBtn", top(1046, 440, 104, x=-226), "ID_OPTION_COUPON",
                              "yellow").ref("Button")
    f["StaffRollBtn"] = button(page, "StaffRollBtn", top(1046, 440, 104, x=226), "ID_OPTION_CREDITS",
                               "blue").ref("Button")
    label(page, "VersionCaption", top(1176, 440, 50, x=-226), "ID_OPTION_VERSION", 30, align=5)
    f["VersionText"] = label(page, "VersionValue", top(1176, 440, 50, x=226), size=30, align=3).ref("Text")

    # The profile page: tabs, one list per tab, equip and back.
    prof = body.child("EmblemPanel", top(390, 920, 1390), active=False)
    f["EmblemPanel"] = prof.ref()
    tab_keys = ("ID_OPTION_TAB_EMBLEM", "ID_OPTION_TAB_BADGE", "ID_OPTION_TAB_FRAME", "ID_OPTION_TAB_NAME_EFFECT")
    f["m_profileItemTabs"] = [
        toggle(prof, f"Tab_{i}", top(0, 222, 92, x=-345 + i * 230), caption_key=key, dot=True).ref(
            "PomeloOptionButton_UICtrl")
        for i, key in enumerate(tab_keys)]
    back = panel(prof, "ListBack", top(112, 920, 1000), "T_GUI_Panel_Dark", raycast=False)
    f["m_profileScroll"] = []
    f["m_pfProfilePieces"] = []
    for i in range(4):
        scroll = back.child(f"List_{i}", fill(20))
        _, content = scroll_rect(scroll, rect((0, 1), (1, 1), (0, 0), (0, 600), (0.5, 1)), m_horizontal=False)
        # Owned pieces fill rows and wrap to the next row at the list's edge.
        content.add("GridLayoutGroup", m_padding={"left": 16, "right": 16, "top": 16, "bottom": 16},
                    m_childAlignment=1, m_cellSize=[190, 190], m_spacing=[10, 10])
        f["m_profileScroll"].append(scroll.ref("ScrollRect"))
        f["m_pfProfilePieces"].append(profile_piece(content).ref("PomeloOptionProfilePiece_UICtrl"))
    f["EmblemCloseBtn"] = button(prof, "BackBtn", top(1140, 440, 110, x=-226), "ID_OPTION_BACK",
                                 "blue").ref("Button")
    f["EmblemCompleteBtn"] = button(prof, "EquipBtn", top(1140, 440, 110, x=226), "ID_OPTION_EQUIP",
                                    "green").ref("Button")

    f["m_couponUI"] = coupon(root).ref("PomeloCouponPopup_UICtrl")
    return f


def profile_piece(content):
    piece = panel(content, "PieceTemplate", rect((0, 1), (0, 1), (16, -16), (190, 190), (0, 1)), "T_GUI_Panel_Row",
                  active=False)
    piece.add("Button")
    select = panel(piece, "Selected", fill(-6), "T_GUI_Button_Yellow", [1, 1, 1, 0.55], active=False,
                   raycast=False)
    art = icon(piece, "Icon", at(0, 0, 150, 150))
    applied = icon(piece, "Applied", rect((1, 0), (1, 0), (-30, 30), (56, 56)), "T_GUI_Icon_Check", active=False)
    new = piece.child("New", rect((1, 1), (1, 1), (-20, -20), (30, 30)), active=False)
    image(new, [0.9, 0.15, 0.15, 1])
    piece.add("PomeloOptionProfilePiece_UICtrl", SelectBtn=piece.ref("Button"), IconImg=art.ref("Image"),
              NewMarkImg=new.ref(), SelectPanel=select.ref(), ApplyPanel=applied.ref())
    return piece


def coupon(root):
    cover = root.child("CouponPanel", fill(), active=False)
    image(cover, SHADE, raycast=True)
    box = panel(cover, "Panel", at(0, 120, 900, 600))
    title_bar(box, "ID_OPTION_COUPON_TITLE")
    close = close_button(box, top(30, 96, 96, x=384))
    label(box, "Hint", top(170, 780, 56), "ID_OPTION_COUPON_HINT", 34)
    field = panel(box, "Input", top(240, 780, 110), "T_GUI_Panel_Row")
    # A code is sent as typed, blanks and marks included.
    input_field(field, label(field, "Text", fill(20), size=44, align=4), TEXT_LETTERS)
    use = button(box, "UseBtn", top(410, 440, 120), "ID_OPTION_COUPON_USE", "green")
    cover.add("PomeloCouponPopup_UICtrl", m_input=field.ref("InputField"), m_useBtn=use.ref("Button"),
              m_closeBtn=close.ref("Button"))
    return cover


# --- credits ------------------------------------------------------------------------


STAFF = [("ID_STAFF_ROLL_TITLE", ("Credits", "クレジット")),
         ("ID_STAFF_ROLL_GAME", ("Game design and programming", "ゲームデザイン・プログラム")),
         ("ID_STAFF_ROLL_GAME_NAMES", ("The Pomelo Town team", "ポメロタウン開発チーム")),
         ("ID_STAFF_ROLL_ART", ("Art and sound", "アート・サウンド")),
         ("ID_STAFF_ROLL_ART_NAMES", ("Made with the team's own tools", "チームのツールで制作")),
         ("ID_STAFF_ROLL_THANKS", ("Thank you for playing!", "遊んでくれてありがとう！"))]


STAFF_ROLL = "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_StaffRoll/Prefab/PF_StaffRoll"


def staff_roll(root):
    """The credits: the names scroll up once while the timeline plays; a
    tap on the cross (or the back key) closes them."""
    box = panel(root, "Panel", at(0, 0, 900, 1400), "T_GUI_Panel_Dark")
    title_bar(box, "ID_STAFF_ROLL_TITLE")
    close = close_button(box, top(30, 96, 96, x=384))
    roll = box.child("Roll", top(200, 800, 1100))
    for i, (key, _) in enumerate(STAFF[1:]):
        heading = i % 2 == 0
        label(roll, f"Line{i}", top(40 + i * 150, 780, 110), key, 44 if heading else 36,
              GOLD if heading else CREAM)
    play = director(root, "RollTimeline", 6.0)
    return {"m_closeBtn": close.ref("Button"), "m_playPD": play}


# --- roulette ------------------------------------------------------------------------


def roulette(root):
    f = {}
    body, close = popup_panel(root, "ID_EVENT_ROULETTE_TITLE", 1800)
    f["m_closeBtn"] = close.ref("Button")
    f["m_scheduleText"] = label(body, "Schedule", top(146, 920, 50), size=30).ref("Text")
    points = panel(body, "Points", top(206, 560, 90), "T_GUI_Panel_Row", raycast=False)
    label(points, "Caption", at(-90, 0, 340, 70), "ID_EVENT_ROULETTE_POINTS", 36, align=3)
    f["m_pointText"] = label(points, "Count", at(180, 0, 160, 70), size=50, color=[0.75, 0.45, 0.05, 1],
                             align=5).ref("Text")

    wheel_area = body.child("WheelArea", top(316, 780, 780))
    marker = icon(wheel_area, "Pointer", top(-16, 60, 60), "T_GUI_Icon_Star")
    wheel = icon(wheel_area, "Wheel", fill(30), "T_GUI_Roulette_Wheel")
    f["m_rouletteImg"] = wheel.ref()
    pieces = []
    for i in range(8):
        a = math.radians(45 * i)
        piece = wheel.child(f"Slice_{i}", at(round(260 * math.sin(a)), round(260 * math.cos(a)), 150, 170))
        image(piece, [1, 1, 1, 0.12])
        art = icon(piece, "Icon", top(6, 110, 110))
        count = label(piece, "Count", top(118, 150, 46), size=32, color=CREAM)
        piece.add("PomeloRoulettePieceUI_Ctrl", m_text=count.ref("Text"), m_iconImg=art.ref("Image"))
        pieces.append(piece.ref("PomeloRoulettePieceUI_Ctrl"))
    f["m_roulettePieces"] = pieces
    # Quick at first, slowing to rest on the prize over three seconds.
    f["m_rouletteCurve"] = {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0.67},
                                     {"time": 3, "value": 1, "inTangent": 0, "outTangent": 0}]}
    f["m_tabBtn"] = button(wheel, "SpinBtn", at(0, 0, 250, 250), "ID_EVENT_ROULETTE_SPIN", "green", 48).ref("Button")
    effect = wheel_area.child("WinEffect", fill(10), active=False)
    image(effect, [1, 0.85, 0.3, 0.35])
    f["m_effectObj"] = effect.ref()
    del marker

    track = panel(body, "Track", top(1110, 920, 330), "T_GUI_Panel_Row", raycast=False)
    f["m_accPointText"] = label(track, "Total", top(14, 880, 50), size=34).ref("Text")
    steps = []
    for i in range(4):
        step = panel(track, f"Step_{i}", top(80, 200, 230, x=-330 + i * 220), "T_GUI_Bar_Back", raycast=False)
        gauge = panel(step, "Reached", fill(6), "T_GUI_Bar_Fill", active=False, raycast=False)
        done = icon(step, "Received", rect((1, 1), (1, 1), (-26, -26), (48, 48)), "T_GUI_Icon_Check", active=False)
        need = label(step, "Need", top(30, 190, 56), size=38, color=CREAM)
        pay = label(step, "Pays", top(120, 190, 56), size=38, color=GOLD)
        steps.append({"m_accPointText": need.ref("Text"), "m_addPointText": pay.ref("Text"),
                      "m_gaugeObj": gauge.ref(), "m_receivedObj": done.ref()})
        del gauge, done
    f["m_accPointUI"] = steps
    claim = button(body, "ClaimBtn", top(1462, 450, 110, x=-232), "ID_EVENT_ROULETTE_CLAIM", "green")
    f["m_accPointBtn"] = claim.ref("Button")
    f["m_accPointActiveObj"] = red_dot(claim).ref()
    done = panel(body, "AllClaimed", top(1462, 450, 110, x=-232), "T_GUI_Button_Disabled", active=False,
                 raycast=False)
    label(done, "Label", fill(8), "ID_EVENT_ROULETTE_ALL_CLAIMED", 36)
    f["m_accPointCompletedObj"] = done.ref()
    mission = button(body, "MissionBtn", top(1462, 420, 110, x=246), "ID_EVENT_ROULETTE_MISSIONS", "blue")
    f["m_missionBtn"] = mission.ref("Button")
    f["m_missionRedDot"] = red_dot(mission).ref()
    f["m_probabilityBtn"] = button(body, "ChancesBtn", top(1600, 560, 100), "ID_EVENT_ROULETTE_CHANCES",
                                   "yellow").ref("Button")
    f["m_probabilityUI"] = chances(root).ref("PomeloRouletteProbabilbityUI_Ctrl")
    return f


def chances(root):
    cover, close, lines, line = chances_popup(root, "ID_EVENT_ROULETTE_CHANCES", 1300,
                                              "PomeloRouletteProbabilbityPieceUI_Ctrl", template_in_lines=False)
    cover.add("PomeloRouletteProbabilbityUI_Ctrl", m_closeBtn=close.ref("Button"), m_pieceRoot=lines.ref(),
              m_piecePrefab=line.ref("PomeloRouletteProbabilbityPieceUI_Ctrl"))
    return cover


# --- cashback ------------------------------------------------------------------------


def cashback(root):
    f = {}
    body, close = popup_panel(root, "ID_CASH_BACK_EVENT_TITLE", 1720)
    f["m_closeBtn"] = close.ref("Button")
    f["m_scheduleText"] = label(body, "Schedule", top(146, 920, 50), size=30).ref("Text")
    total = panel(body, "Total", top(206, 760, 90), "T_GUI_Panel_Row", raycast=False)
    f["m_accPointText"] = label(total, "Label", fill(10), size=40, color=[0.75, 0.45, 0.05, 1]).ref("Text")
    content = body.child("Steps", top(320, 920, 1360))
    f["m_contentRect"] = content.ref()
    step = panel(body, "StepTemplate", top(0, 920, 230), "T_GUI_Panel_Row", active=False, raycast=False)
    text = label(step, "Need", top(14, 600, 52, x=-150), size=36, align=3)
    rewards = []
    for i in range(3):
        slot = step.child(f"Reward_{i}", at(-350 + i * 150, -30, 140, 156))
        image(slot, [1, 1, 1, 0.0])
        art = icon(slot, "Icon", top(0, 100, 100))
        count = label(slot, "Count", rect((0, 0), (1, 0), (0, 0), (0, 40), (0.5, 0)), size=28, color=INK)
        slot.add("PomeloCashbackReward_UICtrl", m_image=art.ref("Image"), m_text=count.ref("Text"))
        rewards.append(slot.ref("PomeloCashbackReward_UICtrl"))
    shop = button(step, "ShopBtn", at(320, -20, 230, 100), "ID_CASH_BACK_EVENT_SHOP", "yellow")
    take = button(step, "TakeBtn", at(320, -20, 230, 100), "ID_CASH_BACK_EVENT_TAKE", "green")
    done = step.child("Taken", at(320, -20, 230, 100), active=False)
    icon(done, "Check", at(-70, 0, 64, 64), "T_GUI_Icon_Check")
    label(done, "Label", at(30, 0, 160, 80), "ID_CASH_BACK_EVENT_TAKEN", 34, align=3)
    step.add("PomeloCashbackPiece_UICtrl", m_text=text.ref("Text"), m_rewardUI=rewards, m_shopBtn=shop.ref("Button"),
             m_rewardBtn=take.ref("Button"), m_completedObj=done.ref())
    f["m_pfPiece"] = step.ref("PomeloCashbackPiece_UICtrl")
    return f


# --- multi-reward ---------------------------------------------------------------------


def multi_reward(root):
    """The rewards page by page, four at a time. Child names follow the
    popup's fields, as the generated form had them, so code and tests that
    look pieces up by name find them."""
    # Its canvas draws above the modal layer (sorting order 8): the rewards
    # of a screen there (a shop opened from a pass) come over that screen,
    # not under it. A modal panel would not do: the stage's result holds
    # the popup deactivated until its reward box has played, and a panel's
    # blocker would stand over the result meanwhile.
    next(c for c in root.components if c["type"] == "Canvas")["fields"] = {"m_sortingOrder": 9}
    f = {}
    touch = root.child("m_touchBtn", fill())
    image(touch, CLEAR, raycast=True)
    touch.add("Button")
    label(touch, "Label", rect((0.5, 0), (0.5, 0), (0, 170), (900, 70)), "ID_MULTI_REWARD_TOUCH", 40, CREAM)
    f["m_touchBtn"] = touch.ref("Button")
    board = panel(root, "Board", at(0, 40, 960, 1220), raycast=False)
    title_bar(board, "ID_MULTI_REWARD_TITLE")
    notice = root.child("m_exChangeMentObj", at(0, -520, 900, 80), active=False)
    label(notice, "Label", fill(), "ID_MULTI_REWARD_EXCHANGE_NOTICE", 32, INK)
    f["m_exChangeMentObj"] = notice.ref()
    pieces = []
    for i in range(4):
        piece = root.child(f"m_pieces_{i}", at(-215 + (i % 2) * 430, 300 - (i // 2) * 450, 400, 420))
        image(piece, WHITE, "T_GUI_Panel_Row", sliced=True)
        art = icon(piece, "m_iconImg", top(24, 200, 200))
        count = label(piece, "m_countText", top(236, 380, 64), size=50, color=INK)
        ex_icon = icon(piece, "m_exIconImg", top(320, 72, 72, x=-90), active=False)
        ex_count = label(piece, "m_exCountText", top(324, 220, 64, x=60), size=40, color=[0.75, 0.45, 0.05, 1],
                         align=3)
        ex_count.active = False
        pd = director(piece, "m_exchangePD")
        piece.add("PomeloMultiRewardPiece_UICtrl", m_iconImg=art.ref("Image"), m_countText=count.ref("Text"),
                  m_exIconImg=ex_icon.ref("Image"), m_exCountText=ex_count.ref("Text"),
                  m_exchangePD=pd)
        pieces.append(piece.ref("PomeloMultiRewardPiece_UICtrl"))
    f["m_pieces"] = pieces
    for name in ("m_openPD", "m_closePD", "m_reloadPD"):
        pd = director(root, name)
        f[name] = pd
    return f


# --- message boxes ---------------------------------------------------------------------


def restyle_message_box():
    """The framework's default message box keeps its objects and wiring and
    takes the game's faces: the popup panel, dark text, green to go on and
    blue to step back. Of two buttons the first goes on and the last is the
    back key's, so the group lists Yes before No."""
    path = Path("content/ui/modal_config.json")
    config = json.loads(path.read_text())
    root = config["objects"][0]
    nodes = {}

    def index(node, at_path):
        nodes[at_path] = node
        for child in node.get("children", []):
            index(child, at_path + "/" + child["name"])

    index(root, root["name"])
    box_path = root["name"] + "/DefaultMsgBox"
    # Runs again over its own output: the buttons go back to their first names.
    for name in ("Yes", "No"):
        renamed = nodes.pop(box_path + "/TwoButtons/" + name + "Button", None)
        if renamed is not None:
            renamed["name"] = name
            nodes[box_path + "/TwoButtons/" + name] = renamed
            for child in renamed.get("children", []):
                nodes[box_path + "/TwoButtons/" + name + "/" + child["name"]] = child

    def comp(node, type_name):
        for c in node["components"]:
            if c["type"] == type_name:
                c.setdefault("fields", {})
                return c
        c = {"type": type_name, "fields": {}}
        node["components"].append(c)
        return c

    def face(at_path, sprite, color=WHITE):
        node = nodes[at_path]
        comp(node, "Image")["fields"].update({"m_color": color, "m_type": 1})
        node["components"] = [c for c in node["components"] if c["type"] != "AtlasedSpriteBinder"]
        probe = Node(at_path, None)
        image(probe, color, sprite, sliced=True, raycast=True)
        node["components"].append(probe.components[-1])

    def text(at_path, color, size):
        comp(nodes[at_path], "Text")["fields"].update({"m_color": color, "m_fontSize": size, "m_alignment": 4,
                                                        "m_raycastTarget": False})

    face(box_path, "T_GUI_Panel_Popup")
    text(box_path + "/Title", [0.75, 0.45, 0.05, 1], 50)
    face(box_path + "/OneButton/Confirm", "T_GUI_Button_Green")
    text(box_path + "/OneButton/Confirm/Label", CREAM, 40)
    face(box_path + "/TwoButtons/Yes", "T_GUI_Button_Green")
    text(box_path + "/TwoButtons/Yes/Label", CREAM, 40)
    face(box_path + "/TwoButtons/No", "T_GUI_Button_Blue")
    text(box_path + "/TwoButtons/No/Label", CREAM, 40)
    comp(nodes[box_path + "/TwoButtons/Yes"], "RectTransform")["fields"].update(
        {"m_anchorMin": [0.55, 0.12], "m_anchorMax": [0.95, 0.88]})
    comp(nodes[box_path + "/TwoButtons/No"], "RectTransform")["fields"].update(
        {"m_anchorMin": [0.05, 0.12], "m_anchorMax": [0.45, 0.88]})
    # Named apart from their captions, which a label must never read as.
    for name in ("Yes", "No"):
        node = nodes[box_path + "/TwoButtons/" + name]
        node["name"] = name + "Button"
        for c in node["components"]:
            if c["type"] == "AtlasedSpriteBinder":
                c["fields"]["m_targetImage"] = ref(box_path + "/TwoButtons/" + name + "Button", "Image")
    msg_box = comp(nodes[box_path], "MsgBox")["fields"]
    for group in msg_box["Buttons"]:
        if len(group["Buttons"]) == 2:
            group["Buttons"] = [ref(box_path + "/TwoButtons/YesButton", "Button"),
                                ref(box_path + "/TwoButtons/NoButton", "Button")]
    text(root["name"] + "/Content_Text", INK, 40)
    busy = nodes[root["name"] + "/ING"]
    busy["components"] = [c for c in busy["components"] if c["type"] != "AtlasedSpriteBinder"]
    probe = Node(root["name"] + "/ING", None)
    image(probe, WHITE, "T_GUI_Icon_Time", raycast=True)
    comp(busy, "Image")["fields"].update({"m_color": WHITE})
    busy["components"].append(probe.components[-1])
    path.write_text(json.dumps(config, indent=1) + "\n")


# --- loading screens and first-visit guides ---------------------------------------------

GUIDES = ("InventoryAssistant", "Mission", "InventoryAvatar", "EpisodeAlbum", "Craft", "CollectionBook",
          "FurnitureSelect")
GUIDE_KEYS = ("INVENTORY_ASSISTANT", "MISSION", "INVENTORY_AVATAR", "EPISODE_ALBUM", "CRAFT", "COLLECTION_BOOK",
              "FURNITURE_SELECT")


def loading_cover(name, component_type, color, seconds):
    """A cover over the whole screen above every other canvas; its one image
    is what the loading screen fades."""
    root = Node(name, rect((0, 0), (1, 1)), active=False)
    root.add("Canvas", m_sortingOrder=900)
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=[1080, 1920])
    root.add("GraphicRaycaster")
    image(root, color, raycast=True)
    root.add(component_type, FadeImg=root.ref("Image"), FadingSec=seconds)
    return root


def guide(index, type_name, key):
    root = Node(f"PF_Info_{type_name}", rect((0, 0), (1, 1)))
    root.add("Canvas")
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=[1080, 1920])
    root.add("GraphicRaycaster")
    image(root, SHADE, raycast=True)
    root.add("CanvasGroup")
    root.add("ModalPanel")
    root.add("AtlasedSpriteBinderCollector")
    box = panel(root, "Panel", at(0, 0, 940, 900))
    title_bar(box, f"ID_INFO_{key}_TITLE")
    icon(box, "Mark", top(170, 140, 140), "T_GUI_Icon_Info")
    label(box, "Text", top(340, 860, 320), f"ID_INFO_{key}_TEXT", 40, INK)
    close = back_key(button(box, "CloseBtn", top(730, 440, 120), "ID_INFO_CLOSE", "green"))
    open_pd = director(root, "OpenTimeline", 0.25)
    close_pd = director(root, "CloseTimeline", 0.2)
    root.add("PomeloInformation_UICtrl", m_type=index, m_closeBtn=close.ref("Button"),
             m_openPD=open_pd, m_closePD=close_pd)
    return root


def main():
    write("ui/common/pf_option_panel.json",
          [screen_root("PF_OptionPanel", "PomeloOption_UICtrl", lambda f: f, options)])
    add_texts(dict(STAFF))
    write("ui/common/pf_staff_roll.json",
          [screen_root("PF_StaffRoll", "TownStaffRoll_UICtrl", lambda f: f, staff_roll)])
    register("staff_roll_ui", [{"address": STAFF_ROLL, "type": "Prefab", "file": "ui/common/pf_staff_roll.json",
                                "labels": ["staff_roll_ui"]}])
    write("ui/common/pf_roulette_panel.json",
          [screen_root("PF_RoulettePanel", "PomeloRouletteUI_Ctrl", lambda f: f, roulette)])
    write("ui/common/pf_cashback_panel.json",
          [screen_root("PF_CashbackPanel", "PomeloCashback_UICtrl", lambda f: f, cashback)])
    write("ui/common/pf_multi_reward_ui.json",
          [screen_root("PF_MultiRewardUI", "PomeloMultiReward_UICtrl", lambda f: f, multi_reward)])
    # Both of the game's modal configurations (the one the boot scene names
    # and the shipped test copy) carry their own copy of the popup.
    for file in ("content/ui/game_modal_config.json", "content/ui/game_modal_config_pomelo.json"):
        config = json.loads(Path(file).read_text())
        host = config["objects"][0]
        copy = screen_root("MutliRewardUI", "PomeloMultiReward_UICtrl", lambda f: f, multi_reward,
                           path=host["name"] + "/MutliRewardUI").dump()
        children = [c for c in host["children"] if c["name"] != "MutliRewardUI"]
        at = next((i for i, c in enumerate(host["children"]) if c["name"] == "MutliRewardUI"), len(children))
        host["children"] = children[:at] + [copy] + children[at:]
        host["components"][0].setdefault("fields", {})["MutliRewardUI"] = {"ref": host["name"] + "/MutliRewardUI"}
        Path(file).write_text(json.dumps(config, indent=1, ensure_ascii=False) + "\n")
    restyle_message_box()
    write("ui/common/pomelo_fade_loading_ui.json",
          [loading_cover("PomeloFadeLoadingUI", "PomeloFadeLoadingUICtrl", [0.16, 0.12, 0.3, 1], 0.5)])
    write("ui/common/cut_scene_loading_ui.json",
          [loading_cover("CutSceneLoadingUI", "PomeloCutSceneLoadingUICtrl", [0, 0, 0, 1], 1.0)])
    for i, (name, key) in enumerate(zip(GUIDES, GUIDE_KEYS)):
        write(f"ui/common/pf_info_{key.lower()}.json", [guide(i, name, key)])


if __name__ == "__main__":
    main()
