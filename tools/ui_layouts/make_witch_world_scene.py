"""Writes the witch world's area scene (content/scenes/witch_world.json),
loaded over the town: the main screen with its ladder of four small stages
winding up the map to the big last one, the time left, hearts with the way
to the heart shop, the witch points, the shop and close buttons, and its
three popups laid in the scene (the ready popup with the stage's goals and
the booster slots, the shop with six offers and the refresh, and the
shutdown card), with the texts they name. Run from the repository root:
python3 tools/ui_layouts/make_witch_world_scene.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (back_key, CREAM, GOLD, Node, SHADE, add_texts, at, auto_agent, button, close_button, director, fill,  # noqa: E402
                        icon, image, label, panel, rect, title_bar, top, write)
from make_ready_screens import assist_panel, booster_panel, goals  # noqa: E402

# Over the town's HUD (0), under the modal layer (8: the shops and reward
# popups the town opens over the area), the system layer (10: the input
# lock) and the guides and message boxes.
AREA_ORDER = 5
NIGHT = [0.16, 0.1, 0.26, 1]
# The small stages' places on the map, bottom to top, and the big one's.
PATH = [(-250, -560), (180, -330), (-200, -90), (210, 150)]
BIG = (0, 470)
OFFERS = 6

TEXTS = {
    "ID_WITCH_WORLD_TITLE": ("Witch world", "魔女の世界"),
    "ID_WITCH_WORLD_SHOP": ("Witch shop", "魔女の店"),
    "ID_WITCH_WORLD_PLAY": ("Play", "プレイ"),
    "ID_WITCH_WORLD_REFRESH": ("New offers", "入れ替え"),
    "ID_WITCH_WORLD_FREE": ("Free", "無料"),
    "ID_WITCH_WORLD_SOLD_OUT": ("Sold out", "売り切れ"),
    "ID_WITCH_WORLD_BUY": ("Buy", "買う"),
    "ID_WITCH_WORLD_SHOP_NPC_1": ("Looking for something?", "何かお探し？"),
    "ID_WITCH_WORLD_SHOP_NPC_2": ("Fresh from the cauldron!", "釜から出したてよ！"),
    "ID_WITCH_WORLD_SHOP_NPC_3": ("Points well spent!", "ポイントは賢く使ってね！"),
    "ID_WITCH_WORLD_SHUTDOWN_TITLE": ("The witch world has closed", "魔女の世界は閉じました"),
    "ID_WITCH_WORLD_SHUTDOWN_INFO": ("Come back when it opens again.", "また開いたら来てください。"),
    "ID_WITCH_WORLD_CLEAR": ("Cleared", "クリア"),
    **{"ID_WITCH_WORLD_STAGE_%d" % uid: ("Witch stage %d" % (i + 1), "魔女のステージ%d" % (i + 1))
       for i, uid in enumerate((1, 2, 3, 4, 11))},
    **{"ID_WITCH_WORLD_STAGE_%d" % uid: ("Witch stage %d" % (i + 1), "魔女のステージ%d" % (i + 1))
       for i, uid in enumerate((6, 7, 8, 9, 12))},
}


def stage(parent, name, x, y, side, component):
    """A stage of the ladder: a dark plate whose face shows its state (grey
    locked, violet current, gold cleared) with the points it pays below."""
    node = parent.child(name, at(x, y, side, side))
    image(node, [0.08, 0.05, 0.14, 1], raycast=True)
    node.add("Button")
    locked = panel(node, "Locked", fill(10), "T_GUI_Panel_Dark", [0.55, 0.55, 0.6, 1], raycast=False)
    icon(locked, "Lock", at(0, 0, side // 3, side // 3), "T_GUI_Icon_Lock")
    current = panel(node, "Current", fill(10), "T_GUI_Button_Blue", [0.72, 0.35, 1, 1], raycast=False, active=False)
    icon(current, "Star", at(0, 0, side // 2, side // 2), "T_GUI_Icon_Star", GOLD)
    cleared = panel(node, "Cleared", fill(10), "T_GUI_Button_Yellow", [1, 0.85, 0.25, 1], raycast=False, active=False)
    icon(cleared, "Check", at(0, 0, side // 2, side // 2), "T_GUI_Icon_Check")
    points = panel(node, "PointPanel", rect((0.5, 0), (0.5, 0), (0, -40), (side + 40, 64)), "T_GUI_Panel_Dark",
                   raycast=False)
    point_img = icon(points, "Icon", rect((0, 0.5), (0, 0.5), (34, 0), (48, 48)), "T_GUI_Icon_Star", GOLD)
    amount = label(points, "Amount", rect((0, 0), (1, 1), (24, 0), (-60, 0)), size=34, color=CREAM)
    node.add(component, m_button=node.ref("Button"), m_pointImg=point_img.ref("Image"), m_pointText=amount.ref("Text"),
             m_pointPanel=points.ref(), m_disablePanel=locked.ref(), m_enablePanel=current.ref(),
             m_clearPanel=cleared.ref())
    return node.ref(component)


def popup_root(parent, name):
    """A popup of the area laid in the scene: the dimmed backing takes the
    touches meant for the map beneath it."""
    node = parent.child(name, fill(), active=False)
    image(node, SHADE, raycast=True)
    node.add("CanvasGroup")
    return node


def ready_popup(root):
    node = popup_root(root, "ReadyPopup")
    body = panel(node, "Panel", at(0, 0, 980, 1400))
    title = panel(body, "Title", top(24, 700, 120), "T_GUI_Panel_Title", raycast=False)
    # The popup's code sets the stage's title, also before the popup first wakes.
    name = label(title, "Label", fill(10), size=54, color=CREAM)
    close = close_button(body, top(30, 100, 100, x=420))
    goal_panel = goals(body)
    boosters = booster_panel(body)
    # The booster row sits under the goals in this shorter popup.
    boosters.components[0] = top(470, 900, 260)
    # The equipped assistant between the boosters and the play button.
    assist = assist_panel(body, top(745, 400, 360))
    play = button(body, "PlayBtn", top(1120, 480, 190), "ID_WITCH_WORLD_PLAY", "green", size=60)
    node.add("TownWitchWorldReadyPopup_UICtrl", m_closeBtn=close.ref("Button"), **assist,
             m_playBtn=play.ref("Button"), m_goalRegular=goal_panel.ref("TownMatchReadyGoal_Regular_UICtrl"),
             m_boosterPanel=boosters.ref("TownMatchBoosterPanel_UICtrl"), m_title=name.ref("Text"),
             m_openPD=director(node, "OpenPD", 0.25), m_closePD=director(node, "ClosePD", 0.2),
             m_canvasGroup=node.ref("CanvasGroup"))
    return node.ref("TownWitchWorldReadyPopup_UICtrl")


def offer(parent, index):
    col, row = index % 3, index // 3
    node = panel(parent, "Offer%d" % index, at(-300 + 300 * col, 200 - 380 * row, 270, 340), "T_GUI_Panel_Row")
    node.add("Button")
    art = icon(node, "Icon", top(30, 150, 150), "T_GUI_Icon_Star", GOLD)
    text_panel = node.child("TextPanel", top(186, 250, 50))
    text = label(text_panel, "Text", fill(), size=32)
    point_mark = icon(node, "PointMark", rect((0, 1), (0, 1), (34, -34), (44, 44)), "T_GUI_Icon_Star", GOLD)
    item_mark = icon(node, "ItemMark", rect((0, 1), (0, 1), (34, -34), (44, 44)), "T_GUI_Icon_Plus", active=False)
    price_plate = panel(node, "Price", rect((0.5, 0), (0.5, 0), (0, 50), (230, 70)), "T_GUI_Panel_Dark", raycast=False)
    icon(price_plate, "Icon", rect((0, 0.5), (0, 0.5), (36, 0), (48, 48)), "T_GUI_Icon_Star", GOLD)
    price = label(price_plate, "Amount", rect((0, 0), (1, 1), (24, 0), (-60, 0)), size=34, color=CREAM)
    sold = node.child("SoldOut", fill(), active=False)
    image(sold, [0.1, 0.1, 0.1, 0.6])
    label(sold, "Label", at(0, 0, 250, 70), "ID_WITCH_WORLD_SOLD_OUT", 40, CREAM)
    select = icon(node, "Select", fill(-8), "T_GUI_Bar_Fill", [1, 0.86, 0.42, 0.45], active=False)
    node.add("TownWItchWorldShopPiece_UICtrl", m_button=node.ref("Button"), m_iconImg=art.ref("Image"),
             m_price=price.ref("Text"), m_textPanel=text_panel.ref(), m_text=text.ref("Text"),
             m_pointDeco=[point_mark.ref()], m_itemDeco=[item_mark.ref()], m_soldOutDeco=[sold.ref()],
             m_selectDeco=select.ref())
    return node.ref("TownWItchWorldShopPiece_UICtrl")


KEEPER_LINES = ["ID_WITCH_WORLD_SHOP_NPC_1", "ID_WITCH_WORLD_SHOP_NPC_2", "ID_WITCH_WORLD_SHOP_NPC_3"]


def purchase_panel(shop):
    """The question before a purchase, over the shop: the goods' icon and
    amount, its price in witch points, and the buy and close buttons."""
    node = shop.child("Purchase", fill(), active=False)
    image(node, SHADE, raycast=True)
    node.add("CanvasGroup")
    board = panel(node, "Board", at(0, 0, 720, 640))
    art = icon(board, "Icon", top(60, 200, 200), "T_GUI_Icon_Star", GOLD)
    amount = label(board, "Amount", top(270, 500, 60), size=40)
    price_plate = panel(board, "Price", top(350, 300, 80), "T_GUI_Panel_Dark", raycast=False)
    icon(price_plate, "Icon", rect((0, 0.5), (0, 0.5), (40, 0), (52, 52)), "T_GUI_Icon_Star", GOLD)
    price = label(price_plate, "Amount", rect((0, 0), (1, 1), (26, 0), (-66, 0)), size=38, color=CREAM)
    buy = button(board, "PurchaseBtn", rect((0.5, 0), (0.5, 0), (0, 110), (380, 130)), "ID_WITCH_WORLD_BUY", "green",
                 size=44)
    close = close_button(board, rect((1, 1), (1, 1), (-50, -50), (90, 90)))
    node.add("TownWitchWorldShopPurchase_UICtrl", PurchaseBtn=buy.ref("Button"), CloseBtn=close.ref("Button"),
             IconImg=art.ref("Image"), ItemText=amount.ref("Text"), PriceText=price.ref("Text"),
             m_openPD=director(node, "OpenPD", 0.2), m_closePD=director(node, "ClosePD", 0.15),
             m_canvasGroup=node.ref("CanvasGroup"))
    return node.ref("TownWitchWorldShopPurchase_UICtrl")


def shop_popup(root):
    node = popup_root(root, "ShopPopup")
    body = panel(node, "Panel", at(0, 0, 1000, 1500))
    title_bar(body, "ID_WITCH_WORLD_SHOP")
    close = close_button(body)
    points = panel(body, "Points", top(160, 360, 80), "T_GUI_Panel_Dark", raycast=False)
    icon(points, "Icon", rect((0, 0.5), (0, 0.5), (44, 0), (56, 56)), "T_GUI_Icon_Star", GOLD)
    my_points = label(points, "Amount", rect((0, 0), (1, 1), (30, 0), (-70, 0)), size=40, color=CREAM)
    offers = body.child("Offers", top(280, 940, 800))
    rows = [offer(offers, i) for i in range(OFFERS)]
    refresh = button(body, "RefreshBtn", top(1150, 520, 170), style="green")
    label(refresh, "Label", top(14, 500, 56), "ID_WITCH_WORLD_REFRESH", 40, CREAM)
    toll = refresh.child("Toll", rect((0, 0), (1, 0), (0, 50), (0, 60), (0.5, 0.5)))
    icon(toll, "Gold", at(-90, 0, 48, 48), "T_GUI_Icon_Gold")
    price = label(toll, "Price", at(20, 0, 200, 56), size=36, color=CREAM)
    free = refresh.child("Free", rect((0, 0), (1, 0), (0, 50), (0, 60), (0.5, 0.5)), active=False)
    label(free, "Label", fill(), "ID_WITCH_WORLD_FREE", 38, GOLD)
    count = label(body, "RefreshCount", top(1330, 300, 50), size=34)
    enable = icon(refresh, "On", rect((1, 1), (1, 1), (-10, -10), (40, 40)), "T_GUI_Icon_Plus")
    disable = refresh.child("Off", fill(), active=False)
    image(disable, [0.2, 0.2, 0.2, 0.55])
    remain = label(body, "RemainTime", top(1330, 300, 50, x=-330), size=34, color=GOLD)
    # The shopkeeper stands left of the points with her line to their right;
    # a touch on her makes her say another.
    keeper = body.child("Shopkeeper", top(140, 150, 130, x=-380))
    image(keeper, [0.55, 0.3, 0.7, 1], raycast=True)
    keeper.add("Button")
    icon(keeper, "Hat", top(-30, 110, 60), "T_GUI_Icon_Star", [0.25, 0.12, 0.35, 1])
    line = panel(body, "KeeperLine", top(140, 330, 120, x=320), "T_GUI_Panel_Row", raycast=False)
    said = label(line, "Text", fill(10), size=28, color=[0.2, 0.15, 0.25, 1])
    said.add("LocalizedText")
    node.add("TownWitchWorldShop_UICtrl", m_closeBtn=close.ref("Button"), m_npcBtn=keeper.ref("Button"),
             m_pieces=rows, m_remainTimeText=remain.ref("Text"),
             m_myPointText=my_points.ref("Text"), m_refreshBtn=refresh.ref("Button"),
             m_refreshCountText=count.ref("Text"), m_refreshPriceText=price.ref("Text"),
             m_refreshTollPanel=toll.ref(), m_refreshFreePanel=free.ref(), m_refreshEnableDeco=enable.ref(),
             m_refreshDisableDeco=[disable.ref()], m_npcText=said.ref("Text"),
             m_reactionInfos=[{"m_textKey": k} for k in KEEPER_LINES],
             m_purchaseUI=purchase_panel(node), m_openPD=director(node, "OpenPD", 0.25),
             m_closePD=director(node, "ClosePD", 0.2), m_canvasGroup=node.ref("CanvasGroup"))
    return node.ref("TownWitchWorldShop_UICtrl")


def shutdown_popup(root):
    node = popup_root(root, "ShutdownPopup")
    body = panel(node, "Panel", at(0, 0, 860, 640), "T_GUI_Panel_Dark")
    label(body, "Title", top(60, 780, 90), "ID_WITCH_WORLD_SHUTDOWN_TITLE", 48, CREAM)
    label(body, "Info", top(200, 760, 150), "ID_WITCH_WORLD_SHUTDOWN_INFO", 38, CREAM)
    close = back_key(button(body, "CloseBtn", top(420, 420, 140), "ID_CONFIRM", "yellow"))
    node.add("TownWitchWorldShutdown_UICtrl", m_closeBtn=close.ref("Button"),
             m_openPD=director(node, "OpenPD", 0.25), m_closePD=director(node, "ClosePD", 0.2),
             m_canvasGroup=node.ref("CanvasGroup"))
    return node.ref("TownWitchWorldShutdown_UICtrl")


def main_screen():
    root = Node("WitchWorldMain", rect((0, 0), (1, 1)), active=True)
    root.add("Canvas", m_sortingOrder=AREA_ORDER)
    root.add("CanvasScaler", m_uiScaleMode=1, m_referenceResolution=[1080, 1920])
    root.add("GraphicRaycaster")
    image(root, NIGHT, raycast=True)
    root.add("CanvasGroup")
    f = {}
    # The winding path the stages stand on.
    road = root.child("Path", fill())
    for i, (x, y) in enumerate(PATH + [BIG]):
        if i == 0:
            continue
        px, py = (PATH + [BIG])[i - 1]
        icon(road, "Step%d" % i, at((x + px) // 2, (y + py) // 2, 60, 60), "T_GUI_Icon_Star", [0.45, 0.35, 0.6, 1])
    bar = panel(root, "TopBar", rect((0, 1), (1, 1), (0, -90), (0, 180)), "T_GUI_Panel_Dark", raycast=False)
    f["m_closeBtn"] = back_key(button(bar, "CloseBtn", rect((0, 0.5), (0, 0.5), (90, 0), (110, 110)), style="red",
                             icon="T_GUI_Icon_Back")).ref("Button")
    label(bar, "Title", at(-140, 40, 420, 70), "ID_WITCH_WORLD_TITLE", 44, CREAM)
    clock = bar.child("Remain", at(-140, -36, 420, 64))
    icon(clock, "Icon", rect((0, 0.5), (0, 0.5), (40, 0), (48, 48)), "T_GUI_Icon_Time")
    f["m_remainTimeText"] = label(clock, "Time", rect((0, 0), (1, 1), (30, 0), (-60, 0)), size=40,
                                  color=GOLD).ref("Text")
    hearts = bar.child("Hearts", at(230, 40, 320, 70))
    icon(hearts, "Icon", rect((0, 0.5), (0, 0.5), (36, 0), (60, 60)), "T_GUI_Icon_Heart")
    f["m_heartTMP"] = label(hearts, "Count", rect((0, 0), (1, 1), (10, 0), (-120, 0)), size=44,
                            color=CREAM).ref("Text")
    shop_way = button(hearts, "HeartShopBtn", rect((1, 0.5), (1, 0.5), (-36, 0), (66, 66)), style="green",
                      icon="T_GUI_Icon_Plus")
    f["m_heartGoToShopBtn"] = shop_way.ref("Button")
    # Over the empty heart while the next one charges: the clock of the
    # time row, small (an image with no sprite would draw a white square).
    charge = icon(hearts, "Charging", rect((0, 0.5), (0, 0.5), (36, 0), (30, 30)), "T_GUI_Icon_Time",
                  color=[1, 1, 1, 0.9], active=False)
    f["m_heartChargeImg"] = charge.ref("Image")
    f["m_heartTimeText"] = label(bar, "HeartTime", at(230, -36, 320, 56), size=32, color=CREAM).ref("Text")
    heart_up = director(bar, "HeartUp", 0.4)
    f["m_incHeartDirector"] = heart_up
    points = panel(root, "WitchPoints", rect((1, 1), (1, 1), (-170, -240), (300, 80)), "T_GUI_Panel_Dark",
                   raycast=False)
    icon(points, "Icon", rect((0, 0.5), (0, 0.5), (40, 0), (56, 56)), "T_GUI_Icon_Star", GOLD)
    f["m_witchPointText"] = label(points, "Amount", rect((0, 0), (1, 1), (30, 0), (-70, 0)), size=40,
                                  color=CREAM).ref("Text")
    f["m_pieces"] = [stage(root, "Stage%d" % i, x, y, 180, "TownWitchWorldStagePiece_UICtrl")
                     for i, (x, y) in enumerate(PATH)]
    f["m_bigPiece"] = stage(root, "BigStage", BIG[0], BIG[1], 300, "TownWitchWorldStageBigPiece_UICtrl")
    f["m_shopBtn"] = button(root, "ShopBtn", rect((1, 0), (1, 0), (-200, 140), (320, 150)), "ID_WITCH_WORLD_SHOP",
                            "yellow").ref("Button")
    camera = root.child("AreaCamera", None)
    f["m_camera"] = camera.ref()
    f["m_readyUI"] = ready_popup(root)
    f["m_shopUI"] = shop_popup(root)
    f["m_shutdownUI"] = shutdown_popup(root)
    f["m_openPD"] = director(root, "OpenPD", 0.3)
    f["m_closePD"] = director(root, "ClosePD", 0.25)
    f["m_canvasGroup"] = root.ref("CanvasGroup")
    root.add("TownWitchWorldMain_UICtrl", **f)
    return root


def main():
    add_texts(TEXTS)
    screen = main_screen()
    write("scenes/witch_world.json", [auto_agent([screen]), screen])


if __name__ == "__main__":
    main()
