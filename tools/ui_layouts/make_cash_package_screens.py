"""Writes the hand-laid cash package screens: the package page (its list
entry template, detail and purchase panel) and the single and double
promotion popups, plus the texts they name in the shipped text tables. Run
from the repository root: python3 tools/ui_layouts/make_cash_package_screens.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (back_key, CREAM, INK, WHITE, add_texts, at, button, close_button, director, fill, guid,  # noqa: E402
                        icon, image, label, panel, rect, red_dot, screen_root, top, write)

PAGE = "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_CashPackage/Prefab/PF_CashPackage.prefab"
SINGLE = ("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_CashPackage_Popup/Prefab/"
          "PF_CashPackage_Popup_Single.prefab")
MULTI = ("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_CashPackage_Popup/Prefab/"
         "PF_CashPackage_Popup_Multi.prefab")
# The popups bound to fixed packages: nothing opens them by address, so
# these addresses are ours, beside the single and double popups'.
FIXED = [(kind, "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_CashPackage_Popup/Prefab/"
          f"PF_CashPackage_Popup_{kind}.prefab", views)
         for kind, views in (("Heart", ["m_heartUI", "m_itemUI"]), ("Novice", ["m_noviceUI", "m_mtchBasicUI"]),
                             ("MagicSphere", ["m_packageGoodsUI"]), ("FavorMission", ["m_packageGoodsUI"]))]
GREEN = [0.2, 0.55, 0.2, 1]

TEXTS = {
    "ID_PACKAGE_TITLE": ("Special packages", "スペシャルパッケージ"),
    "ID_PACKAGE_MOVE": ("Take a look", "見てみる"),
    "ID_PACKAGE_BUY": ("Buy", "購入"),
    "ID_CLOSE": ("Close", "閉じる"),
    # The package rows' texts, worded as the shell's table has them.
    "ID_PACKAGE_HEART_NAME": ("Heart Package", "ハートパッケージ"),
    "ID_PACKAGE_HEART_TITLE": ("Out of hearts?", "ハートが足りない？"),
    "ID_PACKAGE_ITEM_NAME": ("Item Package", "アイテムパッケージ"),
    "ID_PACKAGE_ITEM_TITLE": ("Boosters for the road", "冒険のお供に"),
    "ID_PACKAGE_NOVICE_NAME": ("Starter Package", "スターターパッケージ"),
    "ID_PACKAGE_NOVICE_TITLE": ("A gift for new shopkeepers", "新しい店主さんへの贈り物"),
    "ID_PACKAGE_MATCH_BASIC_NAME": ("Stage Package", "ステージパッケージ"),
    "ID_PACKAGE_CHALLENGE_NAME": ("Challenge Package", "チャレンジパッケージ"),
    "ID_PACKAGE_CHALLENGE_TITLE": ("Try once more", "もう一度挑戦"),
    "ID_PACKAGE_BUY_LIMIT_ONCE": ("Can be bought once.", "1回のみ購入できます。"),
    "ID_PACKAGE_BUY_LIMIT_DAY": ("Three a day.", "1日3回まで。"),
    "ID_UI_MENT_CASHPACKAGE_DATETIME": ("{0} ~ {1}", "{0} ～ {1}"),
    "ID_UI_MENT_CASHPACKAGE_DATETIME_END_TRY": ("This package is no longer on sale.", "このパッケージの販売は終了しました。"),
    "ID_MSG_STORE_INFO_UPDATE_FAILD": ("The store could not be updated.", "ストア情報を更新できませんでした。"),
}


def goods_view(parent, name, r):
    """One package: its icon, name, up to four contents and its price."""
    node = panel(parent, name, r, "T_GUI_Panel_Row", raycast=False)
    shop_icon = icon(node, "ShopIcon", top(20, 180, 180))
    name_label = label(node, "Name", top(210, 440, 60), size=38, color=INK)
    slots = []
    for i in range(4):
        slot = node.child(f"Slot_{i}", top(290, 110, 130, x=-174 + i * 116))
        img = icon(slot, "Icon", rect((0.5, 1), (0.5, 1), (0, -45), (86, 86)))
        txt = label(slot, "Count", rect((0.5, 0), (0.5, 0), (0, 14), (110, 34)), size=26, color=INK)
        slots.append({"Root": slot.ref(), "ItemImg": img.ref("Image"), "ItemText": txt.ref("Text")})
    price_face = panel(node, "PriceFace", rect((0.5, 0), (0.5, 0), (0, 50), (260, 70)), "T_GUI_Button_Green",
                       raycast=False)
    price = label(price_face, "Price", fill(6), size=34, color=CREAM, text="-")
    node.add("PomeloCashPackageGoodsView_UICtrl", m_shopIcon=shop_icon.ref("Image"), m_name=name_label.ref("Text"),
             m_price=price.ref("Text"), m_icons=slots)
    return node


def popup(root, component, views, labels=True):
    root.add("ModalPanel")
    width = 500 * len(views) + 60
    board = panel(root, "Board", at(0, 0, width, 1040))
    title = label(board, "Title", top(40, width - 100, 90), size=52, color=INK)
    limit = label(board, "BuyLimit", top(130, width - 100, 50), size=32, color=GREEN)
    refs = {}
    for i, field in enumerate(views):
        x = (i - (len(views) - 1) / 2) * 500
        refs[field] = goods_view(board, f"Goods_{i + 1}", top(200, 480, 600, x=x)).ref(
            "PomeloCashPackageGoodsView_UICtrl")
    close = back_key(button(board, "CloseBtn", top(860, 240, 120, x=-140), "ID_CLOSE", "red"))
    move = button(board, "MoveBtn", top(860, 240, 120, x=140), "ID_PACKAGE_MOVE", "green")
    texts = {"m_titleText": title.ref("Text"), "m_buyLimitText": limit.ref("Text")} if labels else {}
    return {"m_closeBtn": close.ref("Button"), "m_moveBtn": move.ref("Button"), **texts, **refs,
            "m_openPD": director(root, "OpenPD", 0.2), "m_closePD": director(root, "ClosePD", 0.15)}


def list_entry(parent):
    node = parent.child("EntryTemplate", rect((0.5, 1), (0.5, 1), (0, -10), (320, 110), (0.5, 1)), active=False)
    node.add("Button")
    image(node, WHITE, "T_GUI_Panel_Row", sliced=True, raycast=True)
    select = panel(node, "Selected", fill(), "T_GUI_Button_Yellow", raycast=False, active=False)
    unselect = panel(node, "Unselected", fill(), "T_GUI_Panel_Row", raycast=False)
    name = label(node, "Name", fill(10), size=32, color=INK)
    dot = red_dot(node)
    node.add("PomeloCashPackagePiece_UICtrl", m_selectBtn=node.ref("Button"), m_nameText=name.ref("Text"),
             m_redDotPanel=dot.ref(), m_selectPanel=select.ref(), m_unselectPanel=unselect.ref())
    return node


def page(root):
    root.add("ModalPanel")
    board = panel(root, "Board", at(0, 0, 1040, 1500))
    label(board, "Title", top(40, 860, 90), "ID_PACKAGE_TITLE", 54, INK)
    list_root = board.child("List", rect((0, 1), (0, 1), (200, -160), (340, 1200), (0.5, 1)))
    entry = list_entry(list_root)
    info = board.child("Info", rect((1, 1), (1, 1), (-290, -160), (500, 1200), (0.5, 1)))
    view = goods_view(info, "Goods", top(0, 480, 640))
    dates = label(info, "Dates", top(660, 480, 50), size=26, color=INK)
    limit = label(info, "BuyLimit", top(720, 480, 50), size=30, color=GREEN)
    buy = button(info, "PurchaseBtn", top(800, 360, 120), "ID_PACKAGE_BUY", "green")
    info.add("PomeloCashPackageInfo_UICtrl", m_goodsUI=view.ref("PomeloCashPackageGoodsView_UICtrl"),
             m_purchaseBtn=buy.ref("Button"), m_buyLimitText=limit.ref("Text"), m_dateTimeText=dates.ref("Text"))
    close = close_button(board, rect((1, 1), (1, 1), (-70, -70), (100, 100)))
    return {"m_closeBtn": close.ref("Button"), "m_infoUI": info.ref("PomeloCashPackageInfo_UICtrl"),
            "m_pieceRootPanel": list_root.ref(), "m_piecePrefab": entry.ref("PomeloCashPackagePiece_UICtrl"),
            "m_openPD": director(root, "OpenPD", 0.2), "m_closePD": director(root, "ClosePD", 0.15)}


def main():
    write("ui/shop/pf_cash_package.json",
          [screen_root("PF_CashPackage", "PomeloCashPackage_UICtrl", lambda f: f, page)])
    write("ui/shop/pf_cash_package_popup_single.json",
          [screen_root("PF_CashPackage_Popup_Single", "PomeloCashPackageSinglePopup_UICtrl", lambda f: f,
                       lambda r: popup(r, "Single", ["m_packageGoodsUI"]))])
    write("ui/shop/pf_cash_package_popup_multi.json",
          [screen_root("PF_CashPackage_Popup_Multi", "PomeloCashPackageMultiPopup_UICtrl", lambda f: f,
                       lambda r: popup(r, "Multi", ["m_viewUI_1", "m_viewUI_2"]))])
    for kind, address, views in FIXED:
        write(f"ui/shop/pf_cash_package_popup_{kind.lower()}.json",
              [screen_root(f"PF_CashPackage_Popup_{kind}", f"PomeloCashPackage{kind}Popup_UICtrl", lambda f: f,
                           lambda r, k=kind, v=views: popup(r, k, v, labels=False))])
    add_texts(TEXTS)
    for address in [PAGE, SINGLE, MULTI] + [address for _, address, _ in FIXED]:
        print(address, guid(address))


if __name__ == "__main__":
    main()
