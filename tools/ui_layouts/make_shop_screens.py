"""Writes the hand-laid shop screens: the shop popup with its gold and ruby
tabs (rows, rows of pieces and confirm popups), the heart shop, the clothes
pass with its reward track and the pass event popup. The shop popup and the
heart shop are copies inside the game's modal configurations, where their
openers spawn them from; the passes have files of their own. The texts the
layouts name are written into the shipped text tables. Run from the
repository root: python3 tools/ui_layouts/make_shop_screens.py"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from character_view_kit import character_view  # noqa: E402
from layout_kit import (back_key, CLEAR, CREAM, GOLD, INK, Node, WHITE, add_texts, at, button, close_button,  # noqa: E402
                        director, fill, guid, icon, image, label, panel, rect, red_dot, screen_root, scroll_rect,
                        title_bar, top, write)

CLOTHES_PASS = "Assets/Contents/Remote/UI/SeasonPass/ClothesPass/Addr/PF_ClothesPass"
PASS_EVENT = "Assets/Contents/Remote/UI/SeasonPass/EventPopup/Addr/PF_PassEventPopup"
SEASON_PASS = "Assets/Contents/Remote/UI/SeasonPass/SeasonPass/Addr/PF_SeasonPass"
EVERYDAY = "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_EverydayEvent/PF_EverydayEvent.prefab"
EXCHANGE = "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_ExchangeEvent/PF_ExchangeEvent.prefab"
EXCHANGE_POPUP = "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_ExchangeEvent/PF_ExchangeEventPopup.prefab"
# The boot scene's configuration; the shipped test copy (game_modal_config.json)
# is read by the common screens' tests, which know nothing of the shop.
CONFIGS = ["content/ui/game_modal_config_pomelo.json"]
GREEN = [0.2, 0.55, 0.2, 1]

# Every text the layouts or their code show, English and Japanese.
TEXTS = {
    "ID_SHOP_TITLE": ("Shop", "ショップ"),
    "ID_SHOP_TAB_GOLD": ("Gold", "ゴールド"),
    "ID_SHOP_TAB_RUBY": ("Rubies", "ルビー"),
    "ID_SHOP_TAB_ITEM": ("Items", "アイテム"),
    "ID_SHOP_TAB_CLOTHES": ("Clothes", "衣装"),
    "ID_SHOP_TAB_EMPTY": ("New goods arrive soon.", "新しい商品は近日入荷します。"),
    "ID_SHOP_CLOTHES_OWNED": ("Owned", "所持済み"),
    "ID_BOOSTER_SHOP_TITLE": ("Boosters", "ブースター"),
    "ID_BOOSTER_ACTIVE_SHOP_TITLE": ("Boost now", "今すぐブースト"),
    "ID_BUY_FORMAT": ("Buy {0}?", "{0}を購入しますか？"),
    "ID_BOOSTER_BUY_FAIL": ("The booster could not be bought.", "ブースターを購入できませんでした。"),
    "ID_BOOSTER_AIRPLANE_NAME": ("Paper plane", "紙飛行機"),
    "ID_BOOSTER_AIRPLANE_DESC": ("Flies to a goal and clears it.", "目標まで飛んで消します。"),
    "ID_BOOSTER_BOMB_MISSILE_NAME": ("Bomb missile", "ボムミサイル"),
    "ID_BOOSTER_BOMB_MISSILE_DESC": ("Clears a row and its bombs.", "一列を爆弾ごと消します。"),
    "ID_BOOSTER_MIRROR_BALL_NAME": ("Mirror ball", "ミラーボール"),
    "ID_BOOSTER_MIRROR_BALL_DESC": ("Clears every block of one colour.", "同じ色のブロックをすべて消します。"),
    "ID_ITEM_1102_NAME": ("Festival Coat", "祭りのコート"),
    "ID_ITEM_1201_NAME": ("Travel Pack", "旅の荷物"),
    "ID_SHOP_BUY": ("Buy", "購入"),
    "ID_NPC_MENT_GAMEITEM_SHOP_PURCHASE": ("That will be {0} gold.", "{0}ゴールドになります。"),
    "ID_MSG_MAX_GAME_ITEM_COUNT": ("You cannot hold any more of this.", "これ以上は持てません。"),
    "ID_SHOP_CANCEL": ("Cancel", "キャンセル"),
    "ID_SHOP_CONFIRM_TITLE": ("Buy this?", "購入しますか？"),
    "ID_SHOP_CONFIRM_GAIN": ("You get", "獲得"),
    "ID_SHOP_CONFIRM_PRICE": ("Price", "価格"),
    "ID_SHOP_GOLD_100_NAME": ("A pile of gold", "ゴールドの山"),
    "ID_SHOP_GOLD_101_NAME": ("A sack of gold", "ゴールドの袋"),
    "ID_SHOP_GOLD_102_NAME": ("A chest of gold", "ゴールドの宝箱"),
    "ID_SHOP_GOLD_110_NAME": ("Starter pack", "スターターパック"),
    "ID_SHOP_GOLD_111_NAME": ("Booster pack", "ブースターパック"),
    "ID_SHOP_RUBY_200_NAME": ("A handful of rubies", "ルビーひとつかみ"),
    "ID_UI_DECO_SHOP_DISCOUNT": ("{0}% off", "{0}%オフ"),
    "ID_SHOP_BUY_LIMIT_DEACTIVATE_MSG": ("Sold out", "売り切れ"),
    "ID_SHOP_BUY_LIMIT_ACTIVATE_ACCOUNT_MSG": ("{1} of {0} left", "残り{1}/{0}"),
    "ID_SHOP_BUY_LIMIT_ACTIVATE_MONTH_MSG": ("{1} of {0} left this month", "今月残り{1}/{0}"),
    "ID_SHOP_BUY_LIMIT_ACTIVATE_DAY_MSG": ("{1} of {0} left today", "本日残り{1}/{0}"),
    "ID_NPC_MENT_GOLD_SHOP_PURCHASE": ("That will be {0} rubies.", "{0}ルビーになります。"),
    "ID_NPC_MENT_RUBY_SHOP_PURCHASE": ("That will be {0}.", "{0}になります。"),
    "ID_MSG_BUY_FAILD": ("The purchase failed.", "購入に失敗しました。"),
    "ID_RUBY_BUY_QUESTIONS": ("Not enough rubies. Buy rubies?", "ルビーが足りません。ルビーを購入しますか？"),
    "ID_MSG_STORE_INFO_UPDATE_FAILD": ("The shop could not be updated.", "ショップを更新できませんでした。"),
    "ID_HEART_SHOP_TITLE": ("Hearts", "ハート"),
    "ID_HEART_SHOP_CHARGE": ("Next heart in", "次のハートまで"),
    "ID_HEART_SHOP_REFILL": ("Refill", "回復"),
    "ID_HEART_SHOP_REQUEST": ("Ask the club", "クラブに頼む"),
    "ID_HEART_SHOP_CONFIRM": ("Refill your hearts?", "ハートを回復しますか？"),
    "ID_MESSAGE_LACK_GAME_POINT": ("Not enough gold. Go to the shop?", "ゴールドが足りません。ショップへ行きますか？"),
    "ID_HEART_BUY_FAILED": ("Hearts cannot be refilled now.", "今はハートを回復できません。"),
    "ID_HEART_BUY_SUCCESS_FORMAT": ("Your hearts are full: {0}.", "ハートが{0}個に回復しました。"),
    "ID_HEART_REQUEST_FAILED": ("You do not need hearts now.", "今はハートが必要ありません。"),
    "ID_CLUB_MSG_TUTORIAL_CONDITION": ("Clubs open later in the story.", "クラブは物語の先で解放されます。"),
    "ID_CLOTHES_PASS_TITLE": ("Clothes pass", "衣装パス"),
    "ID_CLOTHES_PASS_BUY": ("Get the pass", "パスを購入"),
    "ID_CLOTHES_PASS_GET_ALL": ("Take all", "すべて受け取る"),
    "ID_CLOTHES_PASS_BUY_SCORE": ("Next level", "次のレベル"),
    "ID_CLOTHES_PASS_LEVEL": ("Level", "レベル"),
    "ID_CLOTHES_PASS_RUNNING": ("Your pass", "購入済み"),
    "ID_CLOTHES_PASS_COMPLETE": ("Completed!", "達成！"),
    "ID_CLOTHES_PASS_11_NAME": ("Pomelo's ranger outfit", "ポメロのレンジャー衣装"),
    "ID_CLOTHES_PASS_12_NAME": ("Tirsa's pajamas", "ティルサのパジャマ"),
    "ID_MAIL_REMAIN_TIME_MENT": ("{0} {1} left", "残り{0}{1}"),
    "ID_MSG_DATE_TIME_DAYS": ("days", "日"),
    "ID_MSG_DATE_TIME_HOURS": ("hours", "時間"),
    "ID_SeasonPass_Buy_Duplicate_Msg": ("You already have {0} this season.", "今シーズンはすでに{0}を購入済みです。"),
    "ID_SeasonPass_Already_Get": ("You already own this pass's costume.", "このパスの衣装はすでに持っています。"),
    "ID_QUESTION_PASS_PURCHASE_SCORE": ("Buy one level for {0} rubies?", "{0}ルビーで1レベル購入しますか？"),
    "ID_SEASON_PASS_EVENT_TITLE": ("The season pass is here!", "シーズンパス開催中！"),
    "ID_UI_MENT_SEASON_PASS_EVENT_POPUP_DATETIME": ("{0} to {1}", "{0} ～ {1}"),
    "ID_CLOSE": ("Close", "閉じる"),
    "ID_SEASON_PASS_TITLE": ("Season pass", "シーズンパス"),
    "ID_SEASON_PASS_BUY": ("Get the paid pass", "有料パスを購入"),
    "ID_SEASON_PASS_FREE": ("Free", "無料"),
    "ID_SEASON_PASS_PAID": ("Pass", "パス"),
    "ID_SEASON_PASS_COMPLETE": ("All steps reached!", "全ステップ達成！"),
    "ID_EXCHANGE_EVENT_TITLE": ("Exchange", "交換所"),
    "ID_EXCHANGE_EVENT_POPUP_TITLE": ("The exchange is open!", "交換所オープン！"),
    "ID_EXCHANGE_EVENT_BUTTON": ("Exchange", "交換"),
    "ID_EXCHANGE_EVENT_SOLD_OUT": ("Sold out", "売り切れ"),
    "ID_EVENT_FATHERS_DAY_SHOP_DATETIME": ("{0} to {1}", "{0} ～ {1}"),
    "ID_EVENT_FATHERS_DAY_POPUP_DATETIME": ("From {0} to {1}", "{0} ～ {1}"),
    "ID_EVENT_FATHERS_DAY_SHOP_EXCHANGE_NUMBER": ("{0}/{1} left", "残り{0}/{1}"),
    "ID_MSG_DATA_TIME_OVER": ("The event has ended.", "イベントは終了しました。"),
    "ID_EVERYDAY_EVENT_TITLE": ("Every day", "毎日のプレゼント"),
    "ID_EVERYDAY_EVENT_TAKE": ("Take", "受け取る"),
    "ID_EVERYDAY_EVENT_WAIT": ("Soon", "もうすぐ"),
    "ID_EVERYDAY_EVENT_DONE": ("Taken", "受け取り済み"),
}

ASSISTANTS = ["POMELO", "TIRSA", "BELVA", "QUIBA", "KESTI"]


def shop_title(board, key):
    """The shop's title plate, narrower than other popups' and its text a
    size smaller."""
    return title_bar(board, key, top(24, 560, 100), size=52)


def full_board(root, title_key):
    """A shop screen that takes the whole screen: a modal board with the
    shop's narrower title plate and the close button beside it."""
    root.add("ModalPanel")
    board = panel(root, "Board", fill(20))
    shop_title(board, title_key)
    close = close_button(board, top(24, 100, 100, x=440))
    return board, close


def counter(parent, name, r, sprite):
    """A counter button: the currency's mark and its amount."""
    node = parent.child(name, r)
    image(node, WHITE, "T_GUI_Panel_Dark", sliced=True, raycast=True)
    node.add("Button")
    icon(node, "Icon", rect((0, 0.5), (0, 0.5), (48, 0), (64, 64)), sprite)
    amount = label(node, "Amount", rect((0, 0), (1, 1), (36, 0), (-110, 0)), size=40, color=CREAM, align=5)
    return node, amount


# --- shop popup ----------------------------------------------------------------------


def pile_piece(parent, name, r, kind):
    """One single goods: its pile, amount, price and discount badge."""
    node = parent.child(name, r)
    image(node, WHITE, "T_GUI_Panel_Row", sliced=True, raycast=True)
    node.add("Button")
    pile = icon(node, "Pile", top(20, 150, 150))
    amount = label(node, "Amount", top(176, 260, 50), size=38, color=INK)
    price_face = panel(node, "PriceFace", rect((0.5, 0), (0.5, 0), (0, 50), (230, 70)), "T_GUI_Button_Green",
                       raycast=False)
    icon(price_face, "Mark", rect((0, 0.5), (0, 0.5), (34, 0), (44, 44)),
         "T_GUI_Icon_Ruby" if kind == "Gold" else None, color=WHITE if kind == "Gold" else CLEAR)
    price = label(price_face, "Price", rect((0, 0), (1, 1), (20, 0), (-60, 0)), size=34, color=CREAM)
    badge = panel(node, "Discount", rect((0, 1), (0, 1), (60, -30), (130, 50)), "T_GUI_Button_Red",
                  active=False, raycast=False)
    discount = label(badge, "Text", fill(4), size=26, color=CREAM)
    node.add(f"Pomelo{kind}ShopPiece_UICtrl", PieceBtn=node.ref("Button"), PriceText=price.ref("Text"),
             DiscountPanel=badge.ref(), DiscountText=discount.ref("Text"),
             **{f"{kind}Image": pile.ref("Image"), f"{kind}Text": amount.ref("Text")})
    return node


def package_row(parent, kind):
    row = parent.child("PackageRow", rect((0.5, 1), (0.5, 1), (0, 0), (920, 250), (0.5, 1)), active=False)
    image(row, WHITE, "T_GUI_Panel_Row", sliced=True, raycast=True)
    row.add("Button")
    pile = icon(row, "Pile", rect((0, 0.5), (0, 0.5), (100, 10), (150, 150)))
    amount = label(row, "Amount", rect((0, 0), (0, 0), (100, 40), (200, 46)), size=34, color=INK)
    name = label(row, "Name", rect((0, 1), (1, 1), (70, -46), (-380, 60)), size=40, color=INK, align=3)
    limit = label(row, "Limit", rect((0, 0), (1, 0), (70, 36), (-380, 44)), size=30, color=GREEN, align=3)
    slots = []
    for i in range(3):
        slot = row.child(f"Slot_{i}", rect((0, 0.5), (0, 0.5), (290 + i * 120, 0), (110, 110)))
        img = icon(slot, "Icon", rect((0.5, 1), (0.5, 1), (0, -40), (80, 80)))
        txt = label(slot, "Count", rect((0.5, 0), (0.5, 0), (0, 14), (120, 34)), size=26, color=INK)
        slots.append({"Root": slot.ref(), "ItemImg": img.ref("Image"), "ItemText": txt.ref("Text")})
    price_face = panel(row, "PriceFace", rect((1, 0.5), (1, 0.5), (-140, 0), (230, 90)), "T_GUI_Button_Green",
                       raycast=False)
    price = label(price_face, "Price", fill(8), size=36, color=CREAM)
    badge = panel(row, "Discount", rect((0, 1), (0, 1), (70, -24), (130, 46)), "T_GUI_Button_Red", active=False,
                  raycast=False)
    discount = label(badge, "Text", fill(4), size=26, color=CREAM)
    row.add(f"Pomelo{kind}ShopPackagePiece_UICtrl", PieceBtn=row.ref("Button"), PriceText=price.ref("Text"),
            GoodsNameText=name.ref("Text"), BuyLimitDescText=limit.ref("Text"), DiscountPanel=badge.ref(),
            DiscountText=discount.ref("Text"), PackageItems=slots,
            **{f"{kind}Image": pile.ref("Image"), f"{kind}Text": amount.ref("Text")})
    return row


def piece_row(parent, kind):
    row = parent.child("PieceRow", rect((0.5, 1), (0.5, 1), (0, 0), (920, 330), (0.5, 1)), active=False)
    pieces = [pile_piece(row, f"Piece_{i}", at(-305 + i * 305, 0, 290, 320), kind) for i in range(3)]
    row.add(f"Pomelo{kind}ShopPieceUIGroup_Ctrl",
            m_pieceUIs=[p.ref(f"Pomelo{kind}ShopPiece_UICtrl") for p in pieces])
    return row


def confirm_frame(parent, name):
    box = parent.child(name, fill(), active=False)
    image(box, [0, 0, 0, 0.6], raycast=True)
    box.add("CanvasGroup")
    board = panel(box, "Board", at(0, 0, 820, 760))
    label(board, "Title", top(30, 740, 80), "ID_SHOP_CONFIRM_TITLE", 50, INK)
    label(board, "GainCaption", top(430, 360, 50, x=-180), "ID_SHOP_CONFIRM_GAIN", 34, INK)
    gain = label(board, "GainAmount", top(480, 360, 70, x=-180), size=48, color=INK)
    label(board, "PriceCaption", top(430, 360, 50, x=180), "ID_SHOP_CONFIRM_PRICE", 34, INK)
    price = label(board, "PriceAmount", top(480, 360, 70, x=180), size=48, color=[0.75, 0.2, 0.2, 1])
    buy = button(board, "PurchaseBtn", top(600, 340, 120, x=190), "ID_SHOP_BUY", "green")
    cancel = back_key(button(board, "CloseBtn", top(600, 340, 120, x=-190), "ID_SHOP_CANCEL", "red"))
    fields = {"PurchaseBtn": buy.ref("Button"), "CloseBtn": cancel.ref("Button"), "GainPointText": gain.ref("Text"),
              "PriceText": price.ref("Text"), "m_openPD": director(box, "OpenPD", 0.15),
              "m_closePD": director(box, "ClosePD", 0.1)}
    return box, board, fields


def single_confirm(parent, kind):
    box, board, fields = confirm_frame(parent, "PurchaseUI")
    pile = icon(board, "Pile", top(130, 260, 260))
    box.add(f"Pomelo{kind}ShopPurchase_UICtrl", IconImg=pile.ref("Image"), **fields)
    return box


def package_confirm(parent, kind):
    box, board, fields = confirm_frame(parent, "PurchasePackageUI")
    slots = []
    for i in range(4):
        img = icon(board, f"Icon_{i}", top(140, 150, 150, x=-270 + i * 180))
        txt = label(board, f"Count_{i}", top(300, 170, 50, x=-270 + i * 180), size=32, color=INK)
        slots.append({"ItemImg": img.ref("Image"), "ItemText": txt.ref("Text")})
    box.add(f"Pomelo{kind}ShopPurchasePackage_UICtrl", PackageItemIcons=slots, **fields)
    return box


def goods_scroll(tab, active=True):
    """A shop tab's list of goods: the panel the tab shows or hides, its
    scroll rectangle and the content the rows stack down in."""
    scroll_panel = tab.child("ScrollPanel", rect((0, 0), (1, 1), (0, -60), (-40, -160)), active)
    scroll = scroll_panel.child("Scroll", fill())
    _, content = scroll_rect(scroll, rect((0, 1), (1, 1), (0, 0), (0, 1200), (0.5, 1)), m_horizontal=False)
    content.add("VerticalLayoutGroup", m_padding={"left": 0, "right": 0, "top": 10, "bottom": 10},
                m_childAlignment=1, m_spacing=20)
    return scroll_panel, scroll, content


def npc_ment(tab):
    """The shopkeeper's line at the foot of a tab, hidden until a tab has
    something to say."""
    ment = panel(tab, "NpcMent", rect((0.5, 0), (0.5, 0), (0, 70), (900, 110)), "T_GUI_Panel_Dark", active=False,
                 raycast=False)
    return ment, label(ment, "Text", fill(12), size=36, color=CREAM)


def goods_tab(parent, kind):
    tab = parent.child(f"{kind}Tab", fill())
    scroll_panel, scroll, content = goods_scroll(tab)
    ment, ment_text = npc_ment(tab)
    package = package_row(tab, kind)
    pieces = piece_row(tab, kind)
    single = single_confirm(tab, kind)
    bundle = package_confirm(tab, kind)
    tab.add(f"Pomelo{kind}Shop_UICtrl", NpcMentPanel=ment.ref(), NpcMentText=ment_text.ref("Text"),
            m_scrollPanel=scroll_panel.ref(), m_scrollRT=scroll.ref("ScrollRect"),
            m_contentRT=content.ref("RectTransform"),
            m_packageUIPrefab=package.ref(f"Pomelo{kind}ShopPackagePiece_UICtrl"),
            m_pieceUIGroupPrefab=pieces.ref(f"Pomelo{kind}ShopPieceUIGroup_Ctrl"),
            PurchaseUI=single.ref(f"Pomelo{kind}ShopPurchase_UICtrl"),
            PurchasePackageUI=bundle.ref(f"Pomelo{kind}ShopPurchasePackage_UICtrl"))
    return tab


def game_item_tab(parent):
    tab = parent.child("GameItemTab", fill())
    scroll_panel, scroll, content = goods_scroll(tab, active=False)
    row = tab.child("ItemRow", rect((0.5, 1), (0.5, 1), (0, 0), (920, 200), (0.5, 1)), active=False)
    image(row, WHITE, "T_GUI_Panel_Row", sliced=True, raycast=True)
    row.add("Button")
    reward = icon(row, "Icon", rect((0, 0.5), (0, 0.5), (110, 10), (130, 130)))
    count = label(row, "Count", rect((0, 0), (0, 0), (110, 30), (200, 40)), size=30, color=INK)
    face = panel(row, "PriceFace", rect((1, 0.5), (1, 0.5), (-160, 0), (260, 90)), "T_GUI_Button_Green",
                 raycast=False)
    icon(face, "Mark", rect((0, 0.5), (0, 0.5), (36, 0), (44, 44)), "T_GUI_Icon_Gold")
    price = label(face, "Price", rect((0, 0), (1, 1), (20, 0), (-60, 0)), size=34, color=CREAM)
    row.add("PomeloGameItemShopPiece_UICtrl", m_pieceBtn=row.ref("Button"), m_priceText=price.ref("Text"),
            m_rewardImg=reward.ref("Image"), m_rewardText=count.ref("Text"))
    box, board, fields = confirm_frame(tab, "PurchaseUI")
    big = icon(board, "Icon", top(130, 220, 220))
    box.add("PomeloGameItemShopPurchase_UICtrl", m_purchaseBtn=fields["PurchaseBtn"], m_closeBtn=fields["CloseBtn"],
            m_priceText=fields["PriceText"], m_rewardImg=big.ref("Image"), m_rewardText=fields["GainPointText"],
            m_openPD=fields["m_openPD"], m_closePD=fields["m_closePD"])
    ment, ment_text = npc_ment(tab)
    tab.add("PomeloGameItemShop_UICtrl", m_npcMentPanel=ment.ref(), m_npcMentText=ment_text.ref("Text"),
            m_scrollPanel=scroll_panel.ref(), m_scrollRT=scroll.ref("ScrollRect"),
            m_contentRT=content.ref("RectTransform"), m_pieceUIPrefab=row.ref("PomeloGameItemShopPiece_UICtrl"),
            m_purchaseUI=box.ref("PomeloGameItemShopPurchase_UICtrl"))
    return tab


def clothes_tab(parent):
    tab = parent.child("ClothesTab", fill())
    scroll_panel, scroll, content = goods_scroll(tab, active=False)
    empty = tab.child("Empty", fill(), active=False)
    label(empty, "Text", at(0, 0, 800, 200), "ID_SHOP_TAB_EMPTY", 44, INK)
    row = tab.child("ClothesRow", rect((0.5, 1), (0.5, 1), (0, 0), (920, 200), (0.5, 1)), active=False)
    image(row, WHITE, "T_GUI_Panel_Row", sliced=True, raycast=True)
    row.add("Button")
    owned_bg = panel(row, "OwnedBg", fill(), "T_GUI_Button_Disabled", active=False, raycast=False)
    reward = icon(row, "Icon", rect((0, 0.5), (0, 0.5), (110, 10), (130, 130)))
    name = label(row, "Name", rect((0, 0.5), (0, 0.5), (380, 0), (340, 60)), size=34, color=INK)
    on = panel(row, "PriceFace", rect((1, 0.5), (1, 0.5), (-160, 0), (260, 90)), "T_GUI_Button_Green",
               raycast=False)
    price_on = label(on, "Price", fill(8), size=34, color=CREAM)
    off = panel(row, "OwnedFace", rect((1, 0.5), (1, 0.5), (-160, 0), (260, 90)), "T_GUI_Button_Disabled",
                active=False, raycast=False)
    price_off = label(off, "Price", rect((0, 0.5), (1, 1), (0, 0), (0, 0)), size=30, color=INK)
    label(off, "Mark", rect((0, 0), (1, 0.5), (0, 0), (0, 0)), "ID_SHOP_CLOTHES_OWNED", 28, INK)
    row.add("PomeloClothesShopPiece_UICtrl", m_pieceBtn=row.ref("Button"), m_pieceActiveImg=on.ref(),
            m_pieceInactiveImg=off.ref(), m_bgInactiveImg=owned_bg.ref(), m_priceActiveText=price_on.ref("Text"),
            m_priceInactiveText=price_off.ref("Text"), m_rewardImg=reward.ref("Image"), m_rewardText=name.ref("Text"))
    box, board, fields = confirm_frame(tab, "PurchaseUI")
    big = icon(board, "Icon", top(130, 220, 220))
    box.add("PomeloClothesShopPurchase_UICtrl", m_purchaseBtn=fields["PurchaseBtn"], m_closeBtn=fields["CloseBtn"],
            m_priceText=fields["PriceText"], m_rewardImg=big.ref("Image"), m_rewardText=fields["GainPointText"],
            m_openPD=fields["m_openPD"], m_closePD=fields["m_closePD"])
    ment, ment_text = npc_ment(tab)
    tab.add("PomeloClothesShop_UICtrl", m_emptyPanel=empty.ref(), m_npcMentPanel=ment.ref(),
            m_npcMentText=ment_text.ref("Text"), m_scrollPanel=scroll_panel.ref(), m_scrollRT=scroll.ref("ScrollRect"),
            m_contentRT=content.ref("RectTransform"), m_pieceUIPrefab=row.ref("PomeloClothesShopPiece_UICtrl"),
            m_purchaseUI=box.ref("PomeloClothesShopPurchase_UICtrl"))
    return tab


def empty_tab(parent, name):
    tab = parent.child(name, fill())
    page = tab.child("Page", fill(), active=False)
    label(page, "Text", at(0, 0, 800, 200), "ID_SHOP_TAB_EMPTY", 44, INK)
    tab.add("PomeloShopEmptyTab_UICtrl", m_panel=page.ref())
    return tab


def shop(root):
    root.add("CanvasGroup")
    # A modal panel, as the other shops are: opened from a screen of the
    # modal layer (a pass), it comes over that screen, not under it.
    root.add("ModalPanel")
    board = panel(root, "Board", at(0, -30, 1020, 1780))
    shop_title(board, "ID_SHOP_TITLE")
    close = close_button(board, top(24, 100, 100, x=440))
    gold_btn, gold = counter(board, "GoldShopBtn", top(150, 440, 90, x=-240), "T_GUI_Icon_Gold")
    ruby_btn, ruby = counter(board, "RubyShopBtn", top(150, 440, 90, x=240), "T_GUI_Icon_Ruby")
    keys = ["ID_SHOP_TAB_GOLD", "ID_SHOP_TAB_RUBY", "ID_SHOP_TAB_ITEM", "ID_SHOP_TAB_CLOTHES"]
    names = ["GoldCategoryBtn", "RubyCategoryBtn", "GameItemCategoryBtn", "ClothesCategoryBtn"]
    tabs, buttons = [], {}
    for i, (key, name) in enumerate(zip(keys, names)):
        node = board.child(name, top(270, 230, 96, x=-366 + i * 244))
        image(node, CLEAR, raycast=True)
        node.add("Button")
        on = panel(node, "Active", fill(), "T_GUI_Button_Yellow", raycast=False)
        label(on, "Label", fill(6), key, 36, INK)
        off = panel(node, "Inactive", fill(), "T_GUI_Button_Disabled", raycast=False)
        label(off, "Label", fill(6), key, 36, INK)
        tabs.append({"m_active": on.ref(), "m_inactive": off.ref()})
        buttons[name] = node.ref("Button")
    pages = board.child("Pages", rect((0, 0), (1, 1), (0, -200), (-20, -420)))
    gold_tab = goods_tab(pages, "Gold")
    ruby_tab = goods_tab(pages, "Ruby")
    item_tab = game_item_tab(pages)
    clothes = clothes_tab(pages)
    return {"CloseBtn": close.ref("Button"), "GoldShopBtn": gold_btn.ref("Button"), "GoldPointText": gold.ref("Text"),
            "RubyShopBtn": ruby_btn.ref("Button"), "RubyPointText": ruby.ref("Text"), **buttons, "Tabs": tabs,
            "CategoryUIs": [gold_tab.ref("PomeloGoldShop_UICtrl"), ruby_tab.ref("PomeloRubyShop_UICtrl"),
                            item_tab.ref("PomeloGameItemShop_UICtrl"), clothes.ref("PomeloClothesShop_UICtrl")],
            "m_openPD": director(root, "OpenPD", 0.25), "m_closePD": director(root, "ClosePD", 0.2)}


# --- heart shop ----------------------------------------------------------------------


def heart_confirm(parent):
    box = parent.child("PurchaseUI", fill(), active=False)
    image(box, [0, 0, 0, 0.6], raycast=True)
    box.add("CanvasGroup")
    board = panel(box, "Board", at(0, 0, 760, 640))
    label(board, "Title", top(40, 680, 80), "ID_HEART_SHOP_CONFIRM", 46, INK)
    icon(board, "Heart", top(150, 160, 160, x=-90), "T_GUI_Icon_Heart")
    gain = label(board, "Gain", top(190, 200, 80, x=90), size=56, color=INK)
    icon(board, "Gold", top(340, 70, 70, x=-80), "T_GUI_Icon_Gold")
    price = label(board, "Price", top(340, 240, 70, x=60), size=44, color=INK, align=3)
    buy = button(board, "BuyBtn", top(470, 300, 120, x=170), "ID_SHOP_BUY", "green")
    close = back_key(button(board, "CloseBtn", top(470, 300, 120, x=-170), "ID_SHOP_CANCEL", "red"))
    box.add("PomeloHeartPurchase_UICtrl", m_buyButton=buy.ref("Button"), m_closeButton=close.ref("Button"),
            m_gainHeartText=gain.ref("Text"), m_priceText=price.ref("Text"),
            m_openPD=director(box, "OpenPD", 0.15), m_closePD=director(box, "ClosePD", 0.1))
    return box


def heart_shop(root):
    root.add("CanvasGroup")
    root.add("ModalPanel")
    board = panel(root, "Board", at(0, 0, 940, 1120))
    shop_title(board, "ID_HEART_SHOP_TITLE")
    close = close_button(board, top(24, 100, 100, x=400))
    hearts = board.child("TopHeart", top(150, 400, 90, x=-220))
    image(hearts, WHITE, "T_GUI_Panel_Dark", sliced=True)
    icon(hearts, "Icon", rect((0, 0.5), (0, 0.5), (48, 0), (64, 64)), "T_GUI_Icon_Heart")
    top_heart = label(hearts, "Count", rect((0, 0), (1, 1), (30, 0), (-200, 0)), size=40, color=CREAM, align=3)
    top_time = label(hearts, "Time", rect((1, 0), (1, 1), (-70, 0), (130, 0)), size=32, color=GOLD)
    gold = board.child("TopGold", top(150, 400, 90, x=220))
    image(gold, WHITE, "T_GUI_Panel_Dark", sliced=True)
    icon(gold, "Icon", rect((0, 0.5), (0, 0.5), (48, 0), (64, 64)), "T_GUI_Icon_Gold")
    top_gold = label(gold, "Amount", rect((0, 0), (1, 1), (36, 0), (-110, 0)), size=40, color=CREAM, align=5)
    body = panel(board, "Body", top(280, 860, 460), "T_GUI_Panel_Row")
    icon(body, "BigHeart", top(30, 220, 220), "T_GUI_Icon_Heart")
    heart_text = label(body, "HeartCount", top(260, 400, 80), size=60, color=INK)
    charge = label(body, "ChargeCaption", top(270, 700, 60), "ID_HEART_SHOP_CHARGE", 38, INK)
    charge_time = label(body, "ChargeTime", top(340, 400, 80), size=56, color=[0.75, 0.2, 0.2, 1])
    buy = button(board, "BuyBtn", top(780, 600, 140, x=0), None, "green")
    # Left to right: the caption, the hearts gained, the coin and the price;
    # the price has room for "#,##0" thousands, so the coin stays clear of it.
    label(buy, "Label", rect((0, 0), (1, 1), (-150, 0), (-320, -16)), "ID_HEART_SHOP_REFILL", 40, CREAM, align=3)
    gain = label(buy, "Gain", rect((1, 0), (1, 1), (-250, 0), (100, -16)), size=36, color=CREAM)
    icon(buy, "Gold", rect((1, 0.5), (1, 0.5), (-175, 0), (50, 50)), "T_GUI_Icon_Gold")
    price = label(buy, "Price", rect((1, 0), (1, 1), (-70, 0), (130, -16)), size=36, color=CREAM)
    request = button(board, "RequestBtn", top(950, 600, 120, x=0), "ID_HEART_SHOP_REQUEST", "blue")
    confirm = heart_confirm(root)
    inc = director(root, "IncHeartPD", 0.3)
    return {"m_incHeartDirector": inc, "m_closeBtn": close.ref("Button"), "m_buyBtn": buy.ref("Button"),
            "m_requestBtn": request.ref("Button"), "m_purchaseUI": confirm.ref("PomeloHeartPurchase_UICtrl"),
            "m_topHeartTMP": top_heart.ref("Text"), "m_topGoldText": top_gold.ref("Text"),
            "m_topChargeTimeText": top_time.ref("Text"), "m_chargeTimeText": charge_time.ref("Text"),
            "m_chargeText": charge.ref("Text"), "m_heartText": heart_text.ref("Text"),
            "m_heartPriceText": price.ref("Text"), "m_gainHeartText": gain.ref("Text"),
            "m_openPD": director(root, "OpenPD", 0.25), "m_closePD": director(root, "ClosePD", 0.2)}


def booster_shop(root, title_key):
    root.add("CanvasGroup")
    root.add("ModalPanel")
    board = panel(root, "Board", at(0, 0, 900, 1040))
    shop_title(board, title_key)
    close = close_button(board, top(24, 100, 100, x=380))
    gold = board.child("TopGold", top(150, 400, 90))
    image(gold, WHITE, "T_GUI_Panel_Dark", sliced=True)
    icon(gold, "Icon", rect((0, 0.5), (0, 0.5), (48, 0), (64, 64)), "T_GUI_Icon_Gold")
    gold_text = label(gold, "Amount", rect((0, 0), (1, 1), (36, 0), (-110, 0)), size=40, color=CREAM, align=5)
    body = panel(board, "Body", top(270, 820, 520), "T_GUI_Panel_Row")
    goods = icon(body, "GoodsIcon", top(30, 200, 200, x=-200))
    ani = body.child("GoodsAni", top(30, 200, 200, x=200))
    count = label(body, "RewardCount", top(240, 300, 70, x=-200), size=48, color=INK)
    name = label(body, "GoodsName", top(320, 760, 70), size=46, color=INK)
    desc = label(body, "GoodsDesc", top(400, 760, 90), size=32, color=INK)
    buy = button(board, "BuyBtn", top(840, 520, 140), None, "green")
    icon(buy, "Gold", rect((0, 0.5), (0, 0.5), (120, 0), (56, 56)), "T_GUI_Icon_Gold")
    price = label(buy, "Price", rect((0, 0), (1, 1), (40, 0), (-200, -16)), size=44, color=CREAM)
    return {"BuyBtn": buy.ref("Button"), "CloseBtn": close.ref("Button"), "GoldPointText": gold_text.ref("Text"),
            "PriceText": price.ref("Text"), "GoodsNameText": name.ref("Text"), "GoodsDescText": desc.ref("Text"),
            "GoodsRewardCountText": count.ref("Text"), "GoodsImg": goods.ref("Image"), "m_GoodsAniRoot": ani.ref(),
            "m_openPD": director(root, "OpenPD", 0.25), "m_closePD": director(root, "ClosePD", 0.2)}


# --- clothes pass --------------------------------------------------------------------

PIECES = 8


def track(parent, index):
    node = parent.child(f"Track_{index}", rect((0, 0), (1, 0.5), (0, 30), (-40, -60)), active=(index == 0))
    image(node, WHITE, "T_GUI_Panel_Row", sliced=True)
    scroll = node.child("Scroll", rect((0, 0), (1, 1), (0, 60), (-40, -260)))
    width = 60 + PIECES * 200
    # Pieces stand from the content's left edge, where the scroll to the
    # reached row measures them from.
    view, content = scroll_rect(scroll, rect((0, 0), (0, 1), (0, 0), (width, 0), (0, 0.5)), m_vertical=False)
    lines, pieces = [], []
    for i in range(PIECES):
        x = 40 + i * 200
        piece = content.child(f"Reward_{i}", rect((0, 0.5), (0, 0.5), (x, 70), (180, 220), (0, 0.5)))
        image(piece, WHITE, "T_GUI_Panel_Popup", sliced=True, raycast=True)
        piece.add("Button")
        art = icon(piece, "Icon", top(20, 110, 110))
        count = label(piece, "Count", top(136, 170, 44), size=30, color=INK)
        lit = icon(piece, "Claim", rect((1, 1), (1, 1), (-24, -24), (44, 44)), "T_GUI_Icon_Star", active=False)
        done = icon(piece, "Done", at(0, 0, 120, 120), "T_GUI_Icon_Check", active=False)
        piece.add("PomeloClothesPassInfoBasicPiece_UICtrl", m_rewardBtn=piece.ref("Button"), m_IconImg=art.ref("Image"),
                  m_IconText=count.ref("Text"), m_rewardImg=lit.ref("Image"), m_completeImgs=[done.ref("Image")])
        pieces.append(piece.ref("PomeloClothesPassInfoBasicPiece_UICtrl"))
        mark = content.child(f"Mark_{i}", rect((0, 0.5), (0, 0.5), (x, -110), (180, 80), (0, 0.5)))
        back = icon(mark, "Back", rect((0, 0.5), (1, 0.5), (100, 0), (0, 12)), "T_GUI_Bar_Back",
                    active=(i < PIECES - 1))
        # An unlit star stands under every mark, so a level not reached yet
        # still reads as a step of the track; the lit one covers it.
        icon(mark, "Frame", at(0, 0, 70, 70), "T_GUI_Icon_Star", color=[0.7, 0.7, 0.7, 1])
        main = icon(mark, "Main", at(0, 0, 70, 70), "T_GUI_Icon_Star")
        # The points scored past the mark, as dots along the line to the next.
        subs = [icon(mark, f"Sub_{j}", at(61 + j * 26, 0, 16, 16), "T_GUI_Bar_Fill") for j in range(4)]
        level = label(mark, "LevelText", at(0, 0, 70, 50), size=30, color=INK)
        mark.add("PomeloClothesPassInfoLinePiece_UICtrl", m_isLast=(i == PIECES - 1), m_scoreText=level.ref("Text"),
                 m_mainImg=main.ref("Image"), m_subImgs=[s.ref("Image") for s in subs], m_backImg=back.ref("Image"))
        lines.append(mark.ref("PomeloClothesPassInfoLinePiece_UICtrl"))
    buy_panel = node.child("PurchasePanel", rect((0, 1), (1, 1), (0, -90), (-40, 160)))
    buy = button(buy_panel, "BuyBtn", at(220, 0, 420, 120), None, "green")
    label(buy, "Label", rect((0, 0), (1, 1), (-60, 0), (-140, -16)), "ID_CLOTHES_PASS_BUY", 38, CREAM, align=3)
    price = label(buy, "Price", rect((1, 0), (1, 1), (-70, 0), (130, -16)), size=34, color=CREAM)
    ing = node.child("IngPanel", rect((0, 1), (1, 1), (0, -90), (-40, 160)), active=False)
    label(ing, "Caption", at(-260, 30, 420, 60), "ID_CLOTHES_PASS_RUNNING", 38, GREEN)
    label(ing, "LevelCaption", at(-340, -40, 200, 50), "ID_CLOTHES_PASS_LEVEL", 32, INK)
    target = label(ing, "LevelNumber", at(-200, -40, 90, 60), size=44, color=INK)
    deco = icon(ing, "Deco", at(20, 0, 60, 60), "T_GUI_Icon_Ruby")
    score_btn = button(ing, "BuyScoreBtn", at(170, 0, 220, 100), None, "yellow")
    label(score_btn, "Label", rect((0, 0.5), (1, 1), (0, 0), (-10, 0)), "ID_CLOTHES_PASS_BUY_SCORE", 28, INK)
    score_price = label(score_btn, "Price", rect((0, 0), (1, 0.5), (0, 0), (-10, 0)), size=30, color=INK)
    get_all = button(ing, "GetAllBtn", at(380, 0, 180, 100), "ID_CLOTHES_PASS_GET_ALL", "green", size=30)
    lit = icon(get_all, "Lit", rect((1, 1), (1, 1), (-10, -10), (30, 30)), "T_GUI_Icon_Star")
    complete = node.child("CompletePanel", rect((0, 1), (1, 1), (0, -90), (-40, 160)), active=False)
    label(complete, "Caption", at(0, 0, 800, 80), "ID_CLOTHES_PASS_COMPLETE", 50, GREEN)
    node.add("PomeloClothesPassInfo_UICtrl", m_getAllBtn=get_all.ref("Button"), m_getAllActiveImg=lit.ref("Image"),
             m_purchaseTargetScoreText=target.ref("Text"), m_purchaseScorePriceText=score_price.ref("Text"),
             m_purchaseScoreDecoImg=deco.ref("Image"), m_purchaseScoreBtn=score_btn.ref("Button"),
             m_puchaseBtn=buy.ref("Button"), m_priceText=price.ref("Text"), m_puchasePanel=buy_panel.ref(),
             m_ingPanel=ing.ref(), m_completePanel=complete.ref(), m_linePieceUIs=lines, m_basicPieceUIs=pieces,
             m_scroll=scroll.ref("ScrollRect"), m_viewportRT=view.ref("RectTransform"),
             m_contentRT=content.ref("RectTransform"))
    return node.ref("PomeloClothesPassInfo_UICtrl")


def clothes_pass(root):
    board, close = full_board(root, "ID_CLOTHES_PASS_TITLE")
    remain = label(board, "Remain", top(140, 700, 60), size=38, color=INK)
    tabs = []
    for i, who in enumerate(ASSISTANTS):
        node = board.child(f"Tab_{who}", top(220, 180, 180, x=-400 + i * 200))
        image(node, WHITE, "T_GUI_Panel_Popup", sliced=True, raycast=True)
        node.add("Button")
        icon(node, "Face", at(0, 0, 120, 120), "T_GUI_Icon_Star")
        inactive = icon(node, "Inactive", fill(), color=[0, 0, 0, 0.35])
        lock = icon(node, "Lock", at(0, 0, 80, 80), "T_GUI_Icon_Lock", active=False)
        done = icon(node, "Complete", rect((1, 0), (1, 0), (-30, 30), (50, 50)), "T_GUI_Icon_Check", active=False)
        dot = red_dot(node)
        node.add("PomeloClothesPassCharTab_UICtrl", m_selfAssistant=i, m_selectBtn=node.ref("Button"),
                 m_inactiveImg=inactive.ref("Image"), m_lockImg=lock.ref("Image"), m_completeImg=done.ref("Image"),
                 m_redDotImg=dot.ref("Image"))
        tabs.append(node.ref("PomeloClothesPassCharTab_UICtrl"))
    view = board.child("ModelView", top(430, 600, 420))
    image(view, [1, 1, 1, 0.25])
    # The preview's stage stands apart from the other screens' character
    # views, so a pass opened over one never shows its model.
    preview = character_view(root, view, fill(), "Preview", [5000, -5000, 0])
    tracks = [track(board, i) for i in range(len(ASSISTANTS))]
    return {"m_closeBtn": close.ref("Button"), "m_remainDayText": remain.ref("Text"), "m_charTabUIs": tabs,
            "m_infoUIs": tracks, "m_modelView": preview["view"], "m_charViewRotate": preview["rotate"],
            "m_modelPicture": preview["picture"], "m_openPD": director(root, "OpenPD", 0.25),
            "m_closePD": director(root, "ClosePD", 0.2)}


def dated_notice(root, title_key, date_size):
    """An event's notice: its title, a mark, the dates it runs and a
    button that closes it."""
    root.add("ModalPanel")
    board = panel(root, "Board", at(0, 0, 900, 760))
    label(board, "Title", top(60, 800, 100), title_key, 54, INK)
    icon(board, "Mark", top(190, 200, 200), "T_GUI_Icon_Star")
    dates = label(board, "Dates", top(420, 820, 80), size=date_size, color=INK)
    close = back_key(button(board, "CloseBtn", top(560, 400, 120), "ID_CLOSE", "green"))
    return {"m_closeBtn": close.ref("Button"), "m_dateTimeText": dates.ref("Text"),
            "m_openPD": director(root, "OpenPD", 0.25), "m_closePD": director(root, "ClosePD", 0.2)}


def pass_event(root):
    return dated_notice(root, "ID_SEASON_PASS_EVENT_TITLE", 38)


# --- season pass ---------------------------------------------------------------------

SEASON_SLOTS = 6


def season_reward(parent, name, x, y, kind):
    piece = parent.child(name, rect((0, 0.5), (0, 0.5), (x, y), (170, 200), (0, 0.5)))
    image(piece, WHITE if kind == "Basic" else GOLD, "T_GUI_Panel_Popup", sliced=True, raycast=True)
    piece.add("Button")
    art = icon(piece, "Icon", top(16, 100, 100))
    count = label(piece, "Count", top(124, 160, 44), size=30, color=INK)
    lit = icon(piece, "Claim", rect((1, 1), (1, 1), (-22, -22), (44, 44)), "T_GUI_Icon_Star", active=False)
    done = icon(piece, "Done", at(0, 0, 110, 110), "T_GUI_Icon_Check", active=False)
    fields = {"m_rewardBtn": piece.ref("Button"), "m_IconImg": art.ref("Image"), "m_IconText": count.ref("Text"),
              "m_rewardImg": lit.ref("Image"), "m_completeImgs": [done.ref("Image")]}
    if kind == "Paid":
        bonus = piece.child("Bonus", rect((0, 1), (0, 1), (24, -24), (44, 44)), active=False)
        bonus_art = icon(bonus, "Icon", fill())
        bonus_count = label(bonus, "Count", at(0, -30, 60, 30), size=22, color=INK)
        fields.update(m_bonusPanel=bonus.ref(), m_bonusIconImg=bonus_art.ref("Image"),
                      m_bonusIconText=bonus_count.ref("Text"))
    piece.add(f"PomeloSeasonPass{kind}Piece_UICtrl", **fields)
    return piece.ref(f"PomeloSeasonPass{kind}Piece_UICtrl")


def season_pass(root):
    board, close = full_board(root, "ID_SEASON_PASS_TITLE")
    remain = label(board, "Remain", top(140, 700, 60), size=38, color=INK)
    # The score panel: level, count within it, its bar and the buy-a-step button.
    score = board.child("Score", top(220, 960, 220))
    image(score, WHITE, "T_GUI_Panel_Row", sliced=True)
    label(score, "LevelCaption", at(-380, 40, 160, 50), "ID_CLOTHES_PASS_LEVEL", 32, INK)
    level = label(score, "LevelNumber", at(-380, -30, 120, 80), size=60, color=INK)
    bar = score.child("Bar", at(-20, 0, 440, 40))
    image(bar, [0.85, 0.8, 0.72, 1], "T_GUI_Bar_Back", sliced=True)
    fill_node = bar.child("Fill", fill(4))
    fill_node.add("Image", m_color=GOLD, m_raycastTarget=False, m_type=3, m_fillAmount=0, m_fillMethod=0)
    count = label(score, "Count", at(-20, 50, 200, 50), size=34, color=INK)
    step = button(score, "BuyScoreBtn", at(340, 0, 240, 120), None, "yellow")
    label(step, "Label", rect((0, 0.5), (1, 1), (0, 0), (-10, 0)), "ID_CLOTHES_PASS_BUY_SCORE", 28, INK)
    icon(step, "Ruby", rect((0, 0), (0, 0.5), (40, 0), (40, 40), (0.5, 0)), "T_GUI_Icon_Ruby")
    price = label(step, "Price", rect((0, 0), (1, 0.5), (20, 0), (-50, 0)), size=30, color=INK)
    last = score.child("LastBG", fill(), active=False)
    image(last, [0.85, 1, 0.85, 1], "T_GUI_Panel_Row", sliced=True)
    label(last, "Caption", at(200, 0, 460, 80), "ID_SEASON_PASS_COMPLETE", 40, GREEN)
    score.add("PomeloSeasonPassScore_UICtrl", m_levelText=level.ref("Text"), m_countText=count.ref("Text"),
              m_progressSlider=fill_node.ref("Image"), m_lastBG=last.ref(), m_purchaseScorePriceText=price.ref("Text"),
              m_purchaseScoreBtn=step.ref("Button"))
    # The strip: free rewards above the line, paid ones below.
    strip = board.child("Strip", rect((0, 0), (1, 0), (0, 260), (-40, 900), (0.5, 0)))
    image(strip, WHITE, "T_GUI_Panel_Row", sliced=True)
    label(strip, "FreeCaption", rect((0, 1), (0, 1), (90, -40), (160, 50)), "ID_SEASON_PASS_FREE", 32, INK)
    label(strip, "PaidCaption", rect((0, 0), (0, 0), (90, 40), (160, 50)), "ID_SEASON_PASS_PAID", 32, INK)
    scroll = strip.child("Scroll", rect((0, 0), (1, 1), (80, 0), (-180, -100)))
    # Slots stand from the content's left edge, where the scroll to the
    # claimable step measures them from.
    width = SEASON_SLOTS * 200
    view, content = scroll_rect(scroll, rect((0, 0), (0, 1), (0, 0), (width, 0), (0, 0.5)), m_vertical=False)
    lines, basics, paids = [], [], []
    for i in range(SEASON_SLOTS):
        x = i * 200
        basics.append(season_reward(content, f"Basic_{i}", x, 210, "Basic"))
        paids.append(season_reward(content, f"Paid_{i}", x, -210, "Paid"))
        mark = content.child(f"Line_{i}", rect((0, 0.5), (0, 0.5), (x, 0), (170, 80), (0, 0.5)))
        frame = icon(mark, "Frame", at(0, 0, 80, 80), "T_GUI_Icon_Star", color=[0.7, 0.7, 0.7, 1])
        line = icon(mark, "Line", rect((0, 0.5), (1, 0.5), (115, 0), (30, 12)), "T_GUI_Bar_Fill")
        centre = icon(mark, "Centre", at(0, 0, 60, 60), "T_GUI_Icon_Star")
        mark.add("PomeloSeasonPassLinePiece_UICtrl", m_centerImg=centre.ref("Image"), m_lineImg=line.ref("Image"),
                 m_lineFrameImg=frame.ref("Image"))
        lines.append(mark.ref("PomeloSeasonPassLinePiece_UICtrl"))
    buy = button(board, "BuyBtn", rect((0.5, 0), (0.5, 0), (-220, 130), (420, 140)), None, "green")
    label(buy, "Label", fill(10), "ID_SEASON_PASS_BUY", 36, CREAM)
    get_all = button(board, "GetAllBtn", rect((0.5, 0), (0.5, 0), (220, 130), (360, 140)), "ID_CLOTHES_PASS_GET_ALL",
                     "green")
    lit = icon(get_all, "Lit", rect((1, 1), (1, 1), (-10, -10), (36, 36)), "T_GUI_Icon_Star")
    return {"m_puchaseBtn": buy.ref("Button"), "m_closeBtn": close.ref("Button"), "m_getAllBtn": get_all.ref("Button"),
            "m_getAllActiveImg": lit.ref("Image"), "m_remainDayText": remain.ref("Text"), "m_linePieceUIs": lines,
            "m_basicPieceUIs": basics, "m_paidPieceUIs": paids,
            "m_scoreUI": score.ref("PomeloSeasonPassScore_UICtrl"), "m_scroll": scroll.ref("ScrollRect"),
            "m_viewportRT": view.ref("RectTransform"), "m_contentRT": content.ref("RectTransform"),
            "m_openPD": director(root, "OpenPD", 0.25), "m_closePD": director(root, "ClosePD", 0.2)}


# --- exchange event ------------------------------------------------------------------


def exchange_row(parent):
    node = parent.child("RowTemplate", rect((0.5, 1), (0.5, 1), (0, -10), (940, 200), (0.5, 1)), active=False)
    image(node, WHITE, "T_GUI_Panel_Row", sliced=True)
    reward = icon(node, "Reward", at(-360, 10, 120, 120))
    reward_text = label(node, "RewardText", at(-360, -70, 180, 44), size=30, color=INK)
    left = label(node, "Left", at(-90, 40, 300, 50), size=32, color=INK)
    price_img = icon(node, "PriceIcon", at(-180, -40, 56, 56))
    price = label(node, "Price", at(-60, -40, 180, 50), size=34, color=INK, align=3)
    go = button(node, "ExchangeBtn", at(300, 0, 260, 120), "ID_EXCHANGE_EVENT_BUTTON", "green")
    active = icon(go, "Active", rect((1, 1), (1, 1), (-12, -12), (30, 30)), "T_GUI_Icon_Star")
    inactive = icon(node, "Inactive", at(300, 0, 260, 120), color=[0, 0, 0, 0.35], active=False)
    sold = node.child("SoldOut", fill(), active=False)
    image(sold, [0, 0, 0, 0.45])
    label(sold, "Caption", at(300, 0, 260, 80), "ID_EXCHANGE_EVENT_SOLD_OUT", 40, CREAM)
    node.add("PomeloExchangeEventPiece_UICtrl", m_rewardBtn=go.ref("Button"), m_rewardText=reward_text.ref("Text"),
             m_rewardImg=reward.ref("Image"), m_exchangeText=left.ref("Text"), m_exchangePointText=price.ref("Text"),
             m_exchangePointImg=price_img.ref("Image"), m_activeObj=active.ref(), m_inactiveObj=inactive.ref(),
             m_soldoutObj=sold.ref())
    return node


def exchange_event(root):
    board, close = full_board(root, "ID_EXCHANGE_EVENT_TITLE")
    dates = label(board, "Dates", top(140, 900, 60), size=34, color=INK)
    remain = label(board, "Remain", top(200, 700, 60), size=38, color=INK)
    balance = panel(board, "Balance", top(280, 420, 100), "T_GUI_Panel_Row")
    point_img = icon(balance, "PointIcon", rect((0, 0.5), (0, 0.5), (60, 0), (70, 70)))
    point = label(balance, "PointText", rect((0, 0), (1, 1), (50, 0), (-120, -10)), size=44, color=INK)
    rows = board.child("Rows", rect((0, 0), (1, 1), (0, -160), (-40, -560)))
    entry = exchange_row(rows)
    return {"m_closeBtn": close.ref("Button"), "m_pointImg": point_img.ref("Image"), "m_pointText": point.ref("Text"),
            "m_dateTimeText": dates.ref("Text"), "m_remainDayText": remain.ref("Text"),
            "m_piecePF": entry.ref("PomeloExchangeEventPiece_UICtrl"), "m_contentPanel": rows.ref(),
            "m_openPD": director(root, "OpenPD", 0.25), "m_closePD": director(root, "ClosePD", 0.2)}


def everyday_row(parent, i):
    node = parent.child(f"Row_{i}", top(260 + i * 230, 940, 210))
    image(node, WHITE, "T_GUI_Panel_Row", sliced=True)
    art = icon(node, "Icon", at(-360, 10, 120, 120))
    count = label(node, "IconText", at(-360, -70, 180, 44), size=30, color=INK)
    window = label(node, "Window", at(-60, 0, 320, 60), size=36, color=INK)
    take = button(node, "TakeBtn", at(300, 0, 260, 120), "ID_EVERYDAY_EVENT_TAKE", "green", active=False)
    buy = button(node, "BuyBtn", at(300, 0, 260, 120), None, "yellow", active=False)
    icon(buy, "Ruby", rect((0, 0.5), (0, 0.5), (50, 0), (50, 50)), "T_GUI_Icon_Ruby")
    price = label(buy, "Price", rect((0, 0), (1, 1), (30, 0), (-90, -10)), size=38, color=INK)
    ing = node.child("Ing", at(300, 0, 260, 120), active=False)
    label(ing, "Caption", fill(), "ID_EVERYDAY_EVENT_WAIT", 36, INK)
    done = node.child("Complete", at(300, 0, 260, 120), active=False)
    label(done, "Caption", fill(), "ID_EVERYDAY_EVENT_DONE", 36, GREEN)
    node.add("PomeloEverydayEventPiece_UICtrl", m_iconImg=art.ref("Image"), m_iconText=count.ref("Text"),
             m_timeText=window.ref("Text"), m_rewardBtn=take.ref("Button"), m_purchaseBtn=buy.ref("Button"),
             m_purchaseText=price.ref("Text"), m_ingObj=ing.ref(), m_completeObj=done.ref())
    return node.ref("PomeloEverydayEventPiece_UICtrl")


def everyday_event(root):
    board, close = full_board(root, "ID_EVERYDAY_EVENT_TITLE")
    dates = label(board, "Dates", top(150, 900, 60), size=34, color=INK)
    rows = [everyday_row(board, i) for i in range(3)]
    return {"m_closeBtn": close.ref("Button"), "m_dateTimeText": dates.ref("Text"), "m_pieceUIs": rows,
            "m_openPD": director(root, "OpenPD", 0.25), "m_closePD": director(root, "ClosePD", 0.2)}


def exchange_popup(root):
    return dated_notice(root, "ID_EXCHANGE_EVENT_POPUP_TITLE", 34)


# --- output --------------------------------------------------------------------------


def put_in_configs():
    for file in CONFIGS:
        path = Path(file)
        config = json.loads(path.read_text())
        host = config["objects"][0]
        copies = [screen_root("PomeloShopUI", "PomeloShop_UICtrl", lambda f: f, shop,
                              path=host["name"] + "/PomeloShopUI"),
                  screen_root("PomeloHeartShopUI", "PomeloHeartShop_UICtrl", lambda f: f, heart_shop,
                              path=host["name"] + "/PomeloHeartShopUI"),
                  screen_root("BoosterShopUI", "PomeloBoosterShop_UICtrl", lambda f: f,
                              lambda r: booster_shop(r, "ID_BOOSTER_SHOP_TITLE"), path=host["name"] + "/BoosterShopUI"),
                  screen_root("BoosterActiveShopUI", "PomeloBoosterShop_UICtrl", lambda f: f,
                              lambda r: booster_shop(r, "ID_BOOSTER_ACTIVE_SHOP_TITLE"),
                              path=host["name"] + "/BoosterActiveShopUI")]
        for copy in copies:
            copy.active = False
        # Each screen takes the place its last copy had (a new one goes at the
        # end), so the boxes other tools put beside them keep their order.
        children = host.setdefault("children", [])
        for copy in copies:
            at = next((i for i, c in enumerate(children) if c["name"] == copy.name), None)
            if at is None:
                children.append(copy.dump())
            else:
                children[at] = copy.dump()
        fields = host["components"][0].setdefault("fields", {})
        for c in copies:
            fields[c.name] = {"ref": c.path}
        path.write_text(json.dumps(config, indent=1, ensure_ascii=False) + "\n")


def main():
    put_in_configs()
    write("ui/shop/pf_clothes_pass.json",
          [screen_root("PF_ClothesPass", "PomeloClothesPass_UICtrl", lambda f: f, clothes_pass)])
    write("ui/shop/pf_season_pass.json",
          [screen_root("PF_SeasonPass", "PomeloSeasonPass_UICtrl", lambda f: f, season_pass)])
    write("ui/shop/pf_everyday_event.json",
          [screen_root("PF_EverydayEvent", "PomeloEverydayEvent_UICtrl", lambda f: f, everyday_event)])
    write("ui/shop/pf_exchange_event.json",
          [screen_root("PF_ExchangeEvent", "PomeloExchangeEvent_UICtrl", lambda f: f, exchange_event)])
    write("ui/shop/pf_exchange_event_popup.json",
          [screen_root("PF_ExchangeEventPopup", "PomeloExchangeEventPopup_UICtrl", lambda f: f, exchange_popup)])
    write("ui/shop/pf_pass_event_popup.json",
          [screen_root("PF_PassEventPopup", "PomeloPassEventPopup_UICtrl", lambda f: f, pass_event)])
    # The booster shop's animations: a glow behind the booster that pulses.
    for kind, colour in (("Airplane", [0.45, 0.75, 1, 1]), ("Mirrorball", [0.95, 0.6, 1, 1]),
                         ("Bomb_Missile", [1, 0.55, 0.35, 1])):
        glow = Node(f"Booster_Buy_{kind}", fill())
        image(glow, colour, "T_GUI_Panel_Row", sliced=True)
        director(glow, "Pulse", 0.6)
        write(f"ui/shop/booster_buy_{kind.lower()}.json", [glow])
    add_texts(TEXTS)
    for address in (CLOTHES_PASS, PASS_EVENT, SEASON_PASS, EXCHANGE, EXCHANGE_POPUP, EVERYDAY):
        print(address, guid(address))


if __name__ == "__main__":
    main()
