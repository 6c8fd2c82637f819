"""Writes the hand-laid friends screen (tab bar; the friends page of ten
rows in two sides of five with hearts, paging and the profile popup; the
received requests page; the recommendations with the nickname search)
under content/ui/social/, and adds its texts to the game's tables. Run from
the repository root: python3 tools/ui_layouts/make_friend_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from character_view_kit import character_view  # noqa: E402
from layout_kit import (back_key, CLEAR, GOLD, INK, add_texts, at, button, director, fill, icon, image, input_field,  # noqa: E402
                        label, panel, popup_panel, screen_root, top, write)

ROW_W = 920
ROW_H = 112
ROW_STEP = 118

TEXTS = {
    "ID_FRIEND_TITLE": ("Friends", "フレンド"),
    "ID_FRIEND_TAB_LIST": ("Friends", "フレンド"),
    "ID_FRIEND_TAB_REQUEST": ("Requests", "申請"),
    "ID_FRIEND_TAB_RECOMMEND": ("Find", "さがす"),
    "ID_FRIEND_SEND_ALL": ("Send all", "まとめて送る"),
    "ID_FRIEND_TAKE_ALL": ("Take all", "まとめて受け取る"),
    "ID_FRIEND_SEND": ("Send", "送る"),
    "ID_FRIEND_TAKE": ("Take", "受け取る"),
    "ID_FRIEND_WAITING": ("Waiting", "承認待ち"),
    "ID_FRIEND_CANCEL": ("Cancel", "取消"),
    "ID_FRIEND_AGREE": ("Accept", "承認"),
    "ID_FRIEND_REJECT": ("Refuse", "拒否"),
    "ID_FRIEND_AGREE_ALL": ("Accept all", "すべて承認"),
    "ID_FRIEND_REJECT_ALL": ("Refuse all", "すべて拒否"),
    "ID_FRIEND_REQUEST": ("Add", "申請"),
    "ID_FRIEND_REQUESTED": ("Sent", "申請済み"),
    "ID_FRIEND_REFRESH": ("Refresh", "更新"),
    "ID_FRIEND_SEARCH": ("Search", "検索"),
    "ID_FRIEND_NO_RECOMMEND": ("Nobody to recommend right now.", "おすすめのプレイヤーはいません。"),
    "ID_FRIEND_NO_SEARCH_RESULT": ("No player has that nickname.", "そのニックネームのプレイヤーはいません。"),
    "ID_FRIEND_DELETE": ("Remove", "削除"),
    "ID_FRIEND_PREV": ("<", "<"),
    "ID_FRIEND_NEXT": (">", ">"),
    "ID_FRIEND_NO_CLUB": ("No club", "クラブ未加入"),
    "ID_FRIEND_ADD_SUCCESS": ("You are friends now.", "フレンドになりました。"),
    "ID_FRIEND_DELETE_CONFIRM": ("Remove this friend?", "このフレンドを削除しますか？"),
    "ID_FRIEND_DELETE_DONE": ("The friend was removed.", "フレンドを削除しました。"),
    "ID_FRIEND_REQUEST_CANCEL_CONFIRM": ("Cancel this friend request?", "フレンド申請を取り消しますか？"),
    "ID_FRIEND_INPUT_NICKNAME_HINT": ("Type a nickname to search for.", "検索するニックネームを入力してください。"),
    "ID_FRIEND_DETAIL_NOT_FRIEND": ("This player is no longer your friend.", "このプレイヤーはフレンドではありません。"),
    "ID_FRIEND_HEART_MAX": ("Your hearts are full.", "ハートがいっぱいです。"),
    "ID_FRIEND_HEART_NONE": ("There is no heart to take.", "受け取れるハートがありません。"),
    "ID_FRIEND_ADD_COUNT_FULL": ("Your friend list is full.", "フレンドの数が上限です。"),
    "ID_FRIEND_REQUEST_FULL": ("You cannot send more friend requests.", "これ以上フレンド申請できません。"),
}


def small_button(parent, name, r, key, style="blue", size=28):
    return button(parent, name, r, key, style, size)


def name_slot(row, r):
    """The plain nickname and the root of a name-effect copy, one place."""
    name = label(row, "Name", r, size=34, align=3)
    root = row.child("NameEffectRoot", r, active=False)
    return name, root


def pager(page, fields):
    """A paged list's foot: the page numbers at both sides and the buttons
    that turn to the previous and the next page."""
    for side, x in (("Left", -380), ("Right", 380)):
        group = page.child(f"Page{side}", top(1248, 160, 50, x=x))
        fields[f"pageCur{side}"] = label(group, "Cur", at(-30, 0, 70, 50), size=32, align=5).ref("Text")
        fields[f"pageMax{side}"] = label(group, "Max", at(40, 0, 70, 50), size=32, align=3).ref("Text")
        fields[f"page{side}"] = group.ref()
    fields["previousButton"] = small_button(page, "PrevBtn", top(1240, 110, 70, x=-190), "ID_FRIEND_PREV").ref("Button")
    fields["nextButton"] = small_button(page, "NextBtn", top(1240, 110, 70, x=190), "ID_FRIEND_NEXT").ref("Button")


# --- friends page -----------------------------------------------------------------------------


def friend_row(parent, i):
    row = panel(parent, f"Friend_{i + 1}", top(60 + i * ROW_STEP, ROW_W, ROW_H), "T_GUI_Panel_Row")
    f = {}
    detail = row.child("DetailBtn", fill())
    image(detail, CLEAR, raycast=True)
    detail.add("Button")
    f["detailButton"] = detail.ref("Button")
    f["emblemImage"] = icon(row, "Emblem", at(-400, 0, 86, 86)).ref("Image")
    f["m_frameRoot"] = row.child("FrameRoot", at(-400, 0, 100, 100)).ref()
    profile = row.child("Profile", at(-300, 0, 80, 80))
    f["userProfile"] = profile.ref()
    f["m_badgeImg"] = icon(profile, "Badge", fill(), active=False).ref("Image")
    name, root = name_slot(row, at(-60, 16, 380, 50))
    f["nameText"] = name.ref("Text")
    f["m_nameEffectRoot"] = root.ref()
    f["stageText"] = label(row, "Stage", at(-60, -28, 380, 40), size=28, color=GOLD, align=3).ref("Text")
    f["sendHeartButton"] = small_button(row, "SendBtn", at(240, 0, 150, 80), "ID_FRIEND_SEND", "green").ref("Button")
    f["takeHeartButton"] = small_button(row, "TakeBtn", at(390, 0, 130, 80), "ID_FRIEND_TAKE", "yellow").ref("Button")
    f["waitRequestHint"] = label(row, "Waiting", at(200, 0, 200, 50), "ID_FRIEND_WAITING", 30, INK).ref()
    f["cancelRequestButton"] = small_button(row, "CancelBtn", at(380, 0, 150, 80), "ID_FRIEND_CANCEL", "red").ref("Button")
    row.add("TownFriendListMainPieceController", **f)
    return row.ref("TownFriendListMainPieceController")


def detail_popup(parent, tab_ref):
    host = parent.child("DetailPopup", fill(), active=False)
    center = panel(host, "CenterPanel", at(0, 0, 860, 1400), active=False)
    f = {"centerPanel": center.ref()}
    f["nameText"] = label(center, "Name", top(40, 760, 70), size=48).ref("Text")
    f["StageText"] = label(center, "Stage", top(130, 760, 50), size=34, color=GOLD).ref("Text")
    f["lastAccessText"] = label(center, "LastAccess", top(200, 760, 50), size=32).ref("Text")
    f["clubText"] = label(center, "Club", top(270, 760, 50), size=32).ref("Text")
    for i in range(4):
        slot = panel(center, f"Equip_{i + 1}", top(380, 170, 170, x=-285 + i * 190), "T_GUI_Panel_Row", raycast=False)
        f[f"equipItem{i + 1}"] = icon(slot, "Icon", fill(12), active=False).ref("Image")
    stage = panel(center, "AvatarPanel", top(580, 480, 560), "T_GUI_Panel_Row", raycast=False)
    avatar = character_view(host, stage, fill(10))
    host.add("TownFriendListMainDetailView", m_modelView=avatar["view"], m_charViewRotate=avatar["rotate"],
             m_modelPicture=avatar["picture"])
    f["view"] = host.ref("TownFriendListMainDetailView")
    f["deleteFriendBtn"] = button(center, "DeleteBtn", top(1220, 300, 110, x=-170), "ID_FRIEND_DELETE", "red",
                                  34).ref("Button")
    f["closeBtn"] = back_key(button(center, "CloseBtn", top(1220, 300, 110, x=170), "ID_INFO_CLOSE", "green", 34)).ref("Button")
    f["tabControl"] = tab_ref
    host.add("TownFriendListMainDetailController", **f)
    return host.ref("TownFriendListMainDetailController")


def main_page(area, tab_ref):
    page = area.child("MainPage", fill(), active=False)
    f = {"tabControl": tab_ref}
    f["TotalFriendsCount"] = label(page, "Total", top(0, 400, 50, x=-260), size=34, align=3).ref("Text")
    f["pieceControllers"] = [friend_row(page, i) for i in range(10)]
    pager(page, f)
    f["allSendButton"] = small_button(page, "SendAllBtn", top(1330, 300, 100, x=-170), "ID_FRIEND_SEND_ALL",
                                      "green", 32).ref("Button")
    f["allTakeButton"] = small_button(page, "TakeAllBtn", top(1330, 300, 100, x=170), "ID_FRIEND_TAKE_ALL",
                                      "yellow", 32).ref("Button")
    f["townFriendListMainDetailController"] = detail_popup(page, tab_ref)
    page.add("TownFriendsListMainPageController", **f)
    return page


# --- requests page ----------------------------------------------------------------------------


def request_row(parent, i):
    row = panel(parent, f"Request_{i + 1}", top(60 + i * ROW_STEP, ROW_W, ROW_H), "T_GUI_Panel_Row")
    name, root = name_slot(row, at(-160, 0, 520, 56))
    row.add("TownFriendListRequestPieceController", nameText=name.ref("Text"), m_nameEffectRoot=root.ref(),
            agreeButton=small_button(row, "AgreeBtn", at(240, 0, 170, 80), "ID_FRIEND_AGREE", "green").ref("Button"),
            rejectButton=small_button(row, "RejectBtn", at(380, 0, 120, 80), "ID_FRIEND_REJECT", "red").ref("Button"))
    return row.ref("TownFriendListRequestPieceController")


def request_page(area, tab_ref):
    page = area.child("RequestPage", fill(), active=False)
    f = {"tabControl": tab_ref, "pieceControllers": [request_row(page, i) for i in range(10)]}
    pager(page, f)
    f["allAgreeButton"] = small_button(page, "AgreeAllBtn", top(1330, 300, 100, x=-170), "ID_FRIEND_AGREE_ALL",
                                       "green", 32).ref("Button")
    f["allRejectButton"] = small_button(page, "RejectAllBtn", top(1330, 300, 100, x=170), "ID_FRIEND_REJECT_ALL",
                                        "red", 32).ref("Button")
    page.add("TownFriendsListRequestPageController", **f)
    return page


# --- recommendations --------------------------------------------------------------------------


def recommend_row(parent, name, y):
    row = panel(parent, name, top(y, ROW_W, ROW_H), "T_GUI_Panel_Row")
    nick, root = name_slot(row, at(-140, 0, 560, 56))
    request = small_button(row, "RequestBtn", at(350, 0, 170, 80), "ID_FRIEND_REQUEST", "green")
    requested = label(row, "Requested", at(350, 0, 200, 50), "ID_FRIEND_REQUESTED", 30, INK)
    requested.active = False
    row.add("TownFriendsListRecommendPieceController", nameText=nick.ref("Text"), m_nameEffectRoot=root.ref(),
            requestButton=request.ref("Button"), requestedImage=requested.ref())
    return row


def recommend_page(area):
    page = area.child("RecommendPage", fill(), active=False)
    f = {}
    field = panel(page, "NicknameField", top(0, 620, 100, x=-150), "T_GUI_Panel_Row")
    input_field(field, label(field, "Text", fill(16), size=36, align=3))
    f["nickNameInput"] = field.ref("InputField")
    f["searchButton"] = small_button(page, "SearchBtn", top(0, 260, 100, x=330), "ID_FRIEND_SEARCH", "blue",
                                     32).ref("Button")
    search = recommend_row(page, "SearchResult", 120)
    search.active = False
    f["searchPiece"] = search.ref("TownFriendsListRecommendPieceController")
    hint = label(page, "NoSearchResult", top(150, 900, 60), "ID_FRIEND_NO_SEARCH_RESULT", 32, INK)
    hint.active = False
    f["noSearchResultHint"] = hint.ref()
    f["pieceControllers"] = [recommend_row(page, f"Recommend_{i + 1}", 300 + i * ROW_STEP).ref(
        "TownFriendsListRecommendPieceController") for i in range(8)]
    empty = label(page, "NoRecommend", top(400, 900, 80), "ID_FRIEND_NO_RECOMMEND", 34, INK)
    empty.active = False
    f["noRecommendListHint"] = empty.ref()
    f["refreshButton"] = small_button(page, "RefreshBtn", top(1330, 300, 100), "ID_FRIEND_REFRESH", "blue",
                                      32).ref("Button")
    page.add("TownFriendsListRecommendPageController", **f)
    return page


# --- the screen -------------------------------------------------------------------------------


def friends_screen(root):
    f = {}
    root.add("CanvasGroup")
    root.add("ModalPanel")
    body, close = popup_panel(root, "ID_FRIEND_TITLE", 1820)
    f["m_closeBtn"] = close.ref("Button")
    tabs = body.child("Tabs", top(160, 960, 110))
    tab_path = tabs.path
    tab_ref = {"ref": tab_path, "component": "TownFriendsList_TabControl"}
    area = body.child("Pages", top(290, 960, 1480))
    pages = [main_page(area, tab_ref), request_page(area, tab_ref), recommend_page(area)]
    buttons, texts = [], []
    for i, key in enumerate(("ID_FRIEND_TAB_LIST", "ID_FRIEND_TAB_REQUEST", "ID_FRIEND_TAB_RECOMMEND")):
        b = button(tabs, f"Tab_{i}", at(-320 + i * 320, 0, 300, 100), None, "blue")
        texts.append(label(b, "Label", fill(8), key, 36, [1, 1, 1, 1]).ref("Text"))
        buttons.append(b.ref("Button"))
    block = root.child("BlockBG", fill(), active=False)
    image(block, CLEAR, raycast=True)
    tabs.add("TownFriendsList_TabControl", tabButtons=buttons, tabButtonTexts=texts, tabs=[p.ref() for p in pages],
             blockBG=block.ref())
    f["tabControl"] = tab_ref
    f["mainPageController"] = pages[0].ref("TownFriendsListMainPageController")
    f["requestPageController"] = pages[1].ref("TownFriendsListRequestPageController")
    f["recommendPageController"] = pages[2].ref("TownFriendsListRecommendPageController")
    f["m_openPD"] = director(root, "OpenTimeline", 0.25)
    f["m_closePD"] = director(root, "CloseTimeline", 0.2)
    return f


def main():
    add_texts(TEXTS)
    write("ui/social/pf_town_friends_list.json",
          [screen_root("PF_TownFriendsList", "TownFriendsList_UICtrl", lambda f: f, friends_screen)])


if __name__ == "__main__":
    main()
