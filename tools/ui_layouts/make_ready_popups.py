"""Writes the ready popups of the weekly challenge and of the favour
missions as templates under content/ui/ready/: the weekly popup (medal,
turn limit, best score, three entry costs, the reward of each medal level
in its own panel, boosters, queen's buff badge, magic spheres, play and
close) and the favour-mission popup (title, character icon and name, goal
time, the avatar's slot, abilities, favour points, the ranking with the
player's own row, the rank-reward panel with its band rows, play and close). Run from the repository root:
python3 tools/ui_layouts/make_ready_popups.py"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from layout_kit import (CLEAR, CREAM, GOLD, INK, WHITE, at, button, close_button, director, fill, icon,  # noqa: E402
                        image, label, panel, recycling_list, row_rect, screen_root, top, write)

PASSIVE_BOOSTERS = [3, 4, 8]  # airplane, mirror ball, bomb and missile (PointKind)
COSTS = ["gold", "ruby", "heart"]  # the `pay` the server expects for each cost


def booster_piece(parent, index, x):
    node = parent.child("Booster%d" % index, at(x, 0, 200, 200))
    image(node, CLEAR, raycast=True)
    node.add("Button")
    on = panel(node, "On", fill(), "T_GUI_Button_Blue", raycast=False)
    on_img = icon(on, "Icon", at(0, 10, 110, 110), "T_GUI_Icon_Star")
    off = panel(node, "Off", fill(), "T_GUI_Button_Disabled", raycast=False, active=False)
    off_img = icon(off, "Icon", at(0, 10, 110, 110), "T_GUI_Icon_Star")
    lock = icon(node, "Lock", at(0, 0, 100, 100), "T_GUI_Icon_Lock", active=False)
    info_lock = icon(node, "InfoLock", at(60, -70, 50, 50), "T_GUI_Icon_Lock", active=False)
    info = panel(node, "Info", at(56, -70, 96, 60), "T_GUI_Panel_Dark", raycast=False)
    count = label(info, "Count", fill(4), size=36, color=CREAM)
    time = label(node, "Time", at(0, 70, 180, 40), size=28, color=INK)
    empty = icon(node, "Empty", at(70, 70, 50, 50), "T_GUI_Icon_Plus", active=False)
    selected = icon(node, "Selected", fill(-8), "T_GUI_Bar_Fill", color=[1, 0.86, 0.42, 0.45], active=False)
    node.add("TownMatchBoosterPiece_UICtrl", SelectBtn=node.ref("Button"), LockPanel=lock.ref(),
             InfoLockPanel=info_lock.ref(), ActivationPanel=on.ref(), activationImage=on_img.ref("Image"),
             DeactivatePanel=off.ref(), deactivationImage=off_img.ref("Image"), InfoPanel=info.ref(),
             ItemCountText=count.ref("Text"), m_passiveTimeText=time.ref("Text"), ItemEmptyImg=empty.ref(),
             SelectedItemImg=selected.ref())
    return node


def booster_panel(parent, y):
    body = parent.child("BoosterPanel", at(0, y, 720, 220))
    pieces = [booster_piece(body, i, -230 + 230 * i) for i in range(3)]
    body.add("TownMatchBoosterPanel_UICtrl", Pieces=[p.ref("TownMatchBoosterPiece_UICtrl") for p in pieces],
             PassivesType=PASSIVE_BOOSTERS)
    return body


def queens_buff(parent, root, r):
    badge = panel(parent, "QueensBuff", r, "T_GUI_Panel_Row", active=False)
    badge.add("Button")
    time = label(badge, "Time", at(30, 0, 170, 60), size=34, color=INK)
    marks = [icon(badge, "Tier%d" % k, at(-90 + 30 * k, 30, 26, 26), "T_GUI_Icon_Star", GOLD) for k in range(3)]
    info = panel(root, "QueensBuffInfo", at(0, 0, 860, 900), active=False)
    title = label(info, "Title", top(40, 760, 90), None, 54, INK)
    desc = label(info, "Desc", top(140, 760, 120), None, 36, INK)
    rows = []
    for k in range(3):
        row = panel(info, "Tier%dRow" % (k + 1), at(0, 120 - 170 * k, 760, 150), "T_GUI_Panel_Row", raycast=False)
        icons = [icon(row, "Skill%d" % j, at(-160 + 160 * j, 0, 110, 110)) for j in range(k + 1)]
        rows.append({"m_rectTrasnform": row.ref("RectTransform"), "m_icons": [i.ref("Image") for i in icons]})
    marker = icon(info, "Selected", at(-330, 120, 60, 60), "T_GUI_Icon_Check", active=False)
    close = close_button(info, top(20, 90, 90, x=360))
    info.add("TownMatchReadyQueensBuffInfo_UICtrl", m_titleText=title.ref("Text"), m_descText=desc.ref("Text"),
             m_closeBtn=close.ref("Button"), m_selectedPanel=marker.ref(), m_tierUI=rows)
    badge.add("TownMatchReadyQueensBuff_UICtrl", m_button=badge.ref("Button"), m_timeText=time.ref("Text"),
              m_tierPanel=[m.ref() for m in marks], m_infoUI=info.ref("TownMatchReadyQueensBuffInfo_UICtrl"))
    return badge


def reward_info(root):
    body = panel(root, "RewardInfo", at(0, 0, 900, 1000), active=False)
    label(body, "Title", top(40, 800, 100), "ID_WEEKLYCHALLENGE_REWARD", 54, INK)
    levels, images, texts = [], [], []
    for i in range(4):
        row = panel(body, "Level%d" % (i + 1), at(0, 230 - 170 * i, 800, 150), "T_GUI_Panel_Row", raycast=False)
        levels.append(label(row, "Score", at(-260, 0, 220, 80), size=40, color=INK))
        images.append(icon(row, "Icon", at(0, 0, 110, 110)))
        texts.append(label(row, "Reward", at(240, 0, 260, 80), size=40, color=INK))
    close = close_button(body, top(20, 90, 90, x=380))
    body.add("WeeklyChallengeMatchReadyRewardInfoView", closeBtn=close.ref("Button"),
             levelTexts=[l.ref("Text") for l in levels], images=[i.ref("Image") for i in images],
             texts=[t.ref("Text") for t in texts])
    body.add("WeeklyChallengeMatchReadyRewardInfoController",
             view=body.ref("WeeklyChallengeMatchReadyRewardInfoView"))
    return body


def weekly(root):
    body = panel(root, "Panel", at(0, 0, 980, 1640))
    label(body, "Title", top(40, 800, 110), "ID_WEEKLYCHALLENGE_TITLE", 64, INK)
    badge = icon(body, "Medal", top(170, 180, 180, x=-300), "T_GUI_Icon_Star", GOLD)
    best_box = panel(body, "Best", top(180, 520, 160, x=110), "T_GUI_Panel_Dark", raycast=False)
    label(best_box, "Label", top(10, 480, 50), "ID_WEEKLYCHALLENGE_BEST", 32, CREAM)
    best = label(best_box, "Score", at(0, -25, 480, 90), size=64, color=GOLD)
    limit_box = panel(body, "Limit", top(380, 420, 120, x=-220), "T_GUI_Panel_Row", raycast=False)
    label(limit_box, "Label", at(-80, 0, 200, 80), "ID_WEEKLYCHALLENGE_TURNS", 34, INK)
    limit = label(limit_box, "Count", at(120, 0, 140, 90), size=60, color=INK)
    info_btn = button(body, "RewardInfoBtn", top(380, 380, 120, x=260), "ID_WEEKLYCHALLENGE_REWARD", style="yellow")
    toggles, counts = [], []
    for i, pay in enumerate(COSTS):
        node = body.child(pay, at(-300 + 300 * i, 220, 260, 200))
        image(node, WHITE, "T_GUI_Panel_Row", sliced=True, raycast=True)
        node.add("Toggle")
        icon(node, "Icon", at(0, 30, 90, 90), ["T_GUI_Icon_Gold", "T_GUI_Icon_Ruby", "T_GUI_Icon_Heart"][i])
        counts.append(label(node, "Count", at(0, -60, 220, 60), size=44, color=INK))
        toggles.append(node)
    boosters = booster_panel(body, -60)
    spheres = panel(body, "MagicSpheres", at(-240, -300, 420, 140), "T_GUI_Panel_Row", raycast=False)
    gauges = [icon(spheres, "Gauge%d" % i, at(-150 + 60 * i, 20, 50, 50), "T_GUI_Icon_Star", GOLD) for i in range(3)]
    sphere_count = label(spheres, "Count", at(60, 20, 120, 60), size=40, color=INK)
    sphere_time = label(spheres, "Time", at(0, -40, 300, 40), size=28, color=INK)
    buy = button(spheres, "BuyBtn", at(160, 20, 70, 70), style="green", icon="T_GUI_Icon_Plus")
    buff = queens_buff(body, root, at(240, -300, 300, 110))
    assist = body.child("Assistant", at(240, -470, 300, 200), active=False)
    view = assist.child("ModelView", fill())
    inventory = button(body, "InventoryBtn", at(-300, -480, 200, 110), style="blue", icon="T_GUI_Icon_Info")
    new_mark = icon(inventory, "New", at(80, 40, 34, 34), color=[0.9, 0.15, 0.15, 1], active=False)
    play = button(body, "PlayBtn", at(120, -680, 520, 150), "ID_WEEKLYCHALLENGE_PLAY", style="green")
    close = close_button(body, top(20, 100, 100, x=420))
    info = reward_info(root)
    open_pd = director(root, "OpenPD", 0.3)
    close_pd = director(root, "ClosePD", 0.2)
    root.add("CanvasGroup")
    return {"CloseBtn": close.ref("Button"), "PlayBtn": play.ref("Button"), "RewardInfoBtn": info_btn.ref("Button"),
            "BoosterPanel": boosters.ref("TownMatchBoosterPanel_UICtrl"), "AssistantNewMark": new_mark.ref(),
            "m_queensBuffUI": buff.ref("TownMatchReadyQueensBuff_UICtrl"), "m_assistPanel": assist.ref(),
            "m_modelView": view.ref(), "m_inventoryBtn": inventory.ref("Button"), "scoreLevelRankBadge": badge.ref("Image"),
            "highestScore": best.ref("Text"), "limitCount": limit.ref("Text"), "cost1Count": counts[0].ref("Text"),
            "cost2Count": counts[1].ref("Text"), "cost3Count": counts[2].ref("Text"),
            "costToggleGroup": [t.ref("Toggle") for t in toggles],
            "rewardInfoController": info.ref("WeeklyChallengeMatchReadyRewardInfoController"),
            "m_magicSphereGauges": [g.ref() for g in gauges], "m_magicSphereTimeText": sphere_time.ref("Text"),
            "m_magicSphereCountText": sphere_count.ref("Text"), "m_buyMagicSphereBtn": buy.ref("Button"),
            "m_openPD": open_pd, "m_closePD": close_pd}


RANK_ROW_H = 100
RANK_ROW_GAP = 10


def rank_row(parent, name, r):
    node = panel(parent, name, r, "T_GUI_Panel_Row", raycast=False)
    marks = [icon(node, "Etc", at(-330, 0, 70, 70), "T_GUI_Panel_Dark"),
             icon(node, "First", at(-330, 0, 70, 70), "T_GUI_Icon_Star", GOLD, active=False),
             icon(node, "Second", at(-330, 0, 70, 70), "T_GUI_Icon_Star", [0.8, 0.8, 0.85, 1], active=False),
             icon(node, "Third", at(-330, 0, 70, 70), "T_GUI_Icon_Star", [0.8, 0.55, 0.3, 1], active=False)]
    rank = label(node, "Rank", at(-330, 0, 70, 60), size=34, color=CREAM)
    badge = icon(node, "Badge", at(-240, 0, 60, 60), active=False)
    name = label(node, "Name", at(-40, 0, 320, 60), size=36, color=INK, align=3)
    effect = node.child("NameEffect", at(-40, 0, 320, 60), active=False)
    score = label(node, "Score", at(250, 0, 220, 60), size=36, color=INK, align=5)
    node.add("FavorMissionReadyRankingPieceCtrl", m_nameText=name.ref("Text"), m_scoreText=score.ref("Text"),
             m_rankNumText=rank.ref("Text"), m_rankImgObjs=[m.ref() for m in marks], m_badgeImg=badge.ref("Image"),
             m_nameEffectRoot=effect.ref())
    return node


REWARD_ROW_H = 130
REWARD_SLOTS = 3
BAND_COLORS = [GOLD, [0.8, 0.8, 0.85, 1], [0.8, 0.55, 0.3, 1]] + [[0.45, 0.6, 0.85, 1]] * 5 + [[0.6, 0.6, 0.6, 1]]


def reward_row(parent, name, r):
    node = panel(parent, name, r, "T_GUI_Panel_Row", raycast=False)
    marks = [icon(node, "Band%d" % k, at(-330, 0, 70, 70), "T_GUI_Icon_Star", BAND_COLORS[k], active=k == 8)
             for k in range(9)]
    text = label(node, "Band", at(-170, 0, 220, 60), size=34, color=INK, align=3)
    slots = []
    for k in range(REWARD_SLOTS):
        slot = node.child("Reward%d" % k, at(30 + 130 * k, 0, 120, 110), active=False)
        img = icon(slot, "Icon", at(0, 12, 76, 76))
        count = label(slot, "Count", at(0, -40, 120, 36), size=26, color=INK)
        slots.append({"m_panel": slot.ref(), "m_img": img.ref("Image"), "m_text": count.ref("Text")})
    node.add("FavorMissionReadyRankRewardPieceCtrl", m_rankImgObjs=[m.ref() for m in marks], m_text=text.ref("Text"),
             m_rewardUI=slots)
    return node


def reward_list(parent):
    area = parent.child("Rows", top(150, 780, 900))
    return recycling_list(area, "FavorMissionReadyRankRewardScrollCtrl",
                          lambda lst: reward_row(lst, "RowTemplate", row_rect(REWARD_ROW_H)),
                          "FavorMissionReadyRankRewardPieceCtrl", RANK_ROW_GAP, REWARD_ROW_H)


def favor(root):
    body = panel(root, "Panel", at(0, 0, 980, 1680))
    title = label(body, "Title", top(40, 800, 100), None, 56, INK)
    close = close_button(body, top(20, 100, 100, x=420))
    npc = panel(body, "Npc", top(160, 300, 300, x=-300), "T_GUI_Panel_Row", raycast=False)
    npc_icon = icon(npc, "Icon", at(0, 20, 220, 220))
    npc_name = label(npc, "Name", at(0, -120, 280, 50), size=34, color=INK)
    goal = panel(body, "Goal", top(170, 520, 140, x=130), "T_GUI_Panel_Dark", raycast=False)
    icon(goal, "Icon", at(-190, 0, 80, 80), "T_GUI_Icon_Time")
    goal_time = label(goal, "Time", at(40, 0, 360, 110), size=80, color=GOLD)
    abilities = panel(body, "Abilities", top(330, 520, 150, x=130), "T_GUI_Panel_Row", raycast=False)
    ability_text = label(abilities, "Text", fill(8), None, 30, INK)
    ability_empty = label(abilities, "Empty", fill(8), "ID_FM_NO_ABILITY", 30, INK)
    ranking = panel(body, "Ranking", at(0, -80, 900, 700), "T_GUI_Panel_Popup", raycast=False)
    label(ranking, "Title", top(20, 600, 70), "ID_FM_RANKING", 40, INK)
    area = ranking.child("Rows", top(100, 860, 430))
    lst = recycling_list(area, "FavorMissionReadyRankingScrollCtrl",
                         lambda lst: rank_row(lst, "RowTemplate", row_rect(RANK_ROW_H)),
                         "FavorMissionReadyRankingPieceCtrl", RANK_ROW_GAP, RANK_ROW_H)
    mine = rank_row(ranking, "MyRank", top(560, 860, 100))
    rank_btn = button(ranking, "RefreshBtn", top(20, 90, 90, x=380), style="blue", icon="T_GUI_Icon_Time")
    reward_btn = button(ranking, "RankRewardBtn", top(20, 90, 90, x=-380), style="yellow", icon="T_GUI_Icon_Gold")
    points = panel(body, "Points", at(-250, -580, 380, 120), "T_GUI_Panel_Row", raycast=False)
    active = icon(points, "Active", at(-130, 0, 80, 80), "T_GUI_Icon_Heart")
    disabled = icon(points, "Disabled", at(-130, 0, 80, 80), "T_GUI_Icon_Heart", [0.5, 0.5, 0.5, 1], active=False)
    point_text = label(points, "Count", at(10, 0, 140, 80), size=48, color=INK)
    buy = button(points, "BuyBtn", at(140, 0, 80, 80), style="green", icon="T_GUI_Icon_Plus")
    play = button(body, "PlayBtn", at(200, -700, 480, 150), "ID_WEEKLYCHALLENGE_PLAY", style="green")
    avatar = body.child("ModelView", at(220, -530, 220, 170))
    reward_panel = panel(root, "RankRewardPanel", at(0, 0, 860, 1100), active=False)
    label(reward_panel, "Title", top(40, 760, 90), "ID_FM_RANK_REWARD", 50, INK)
    reward_close = close_button(reward_panel, top(20, 90, 90, x=360))
    rewards = reward_list(reward_panel)
    open_pd = director(root, "OpenPD", 0.3)
    close_pd = director(root, "ClosePD", 0.2)
    reward_open = director(reward_panel, "OpenPD", 0.2)
    reward_closing = director(reward_panel, "ClosePD", 0.2)
    root.add("CanvasGroup")
    return {"m_openPD": open_pd, "m_closePD": close_pd, "m_title": title.ref("Text"),
            "m_goalTimeText": goal_time.ref("Text"), "m_npcNameText": npc_name.ref("Text"),
            "m_npcIcon": npc_icon.ref("Image"), "m_modelView": avatar.ref(), "m_playBtn": play.ref("Button"), "m_closeBtn": close.ref("Button"),
            "m_rankBtn": rank_btn.ref("Button"), "m_rankgRewardBtn": reward_btn.ref("Button"),
            "m_purchasePointBtn": buy.ref("Button"), "m_rewardCloseBtn": reward_close.ref("Button"),
            "m_abilityText": ability_text.ref("Text"), "m_abilityEmptyText": ability_empty.ref(),
            "m_scrollCtrl": lst.ref("FavorMissionReadyRankingScrollCtrl"),
            "m_myRankPiece": mine.ref("FavorMissionReadyRankingPieceCtrl"), "m_pointText": point_text.ref("Text"),
            "m_activePointObj": active.ref(), "m_disablePointObj": disabled.ref(),
            "m_rewardPanel": reward_panel.ref(),
            "m_rewardScrollCtrl": rewards.ref("FavorMissionReadyRankRewardScrollCtrl"), "m_rewardOpenPD": reward_open, "m_rewardClosePD": reward_closing}


def main():
    root = screen_root("WeeklyChallengeMatchReadyPopup", "WeeklyChallengeMatchReadyPopup_UICtrl", lambda f: f, weekly)
    root.active = False
    write("ui/ready/weekly_ready_popup.json", [root])
    root = screen_root("FavorMissionReadyPopup", "FavorMissionReadyPopup_UICtrl", lambda f: f, favor)
    root.active = False
    write("ui/ready/favor_ready_popup.json", [root])


if __name__ == "__main__":
    main()
