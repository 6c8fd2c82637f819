"""Writes the favour missions' cut scenes: for every mission of the shipped
favour table (content/tables/remote/favor_mission_table.json) its
introduction (`m_cutScene`) and its reward scene (`m_rewardScene`), at
"Assets/Contents/Remote/Town/CutScene/FavorMission/<KIND>/Scenes/<scene>",
and per character and shipped language the table of their lines at
"Assets/Contents/Remote/Town/CutScene/Localization/FavorMission/<KIND>/
<Language>.asset", with their catalogue lines (label "favor_scenes").
Run from the repository root: python3 tools/cutscene/make_favor_scenes.py

A favour scene is the common cut scene (the favour-mission logic, played
as the scene loads) over the town, with the character's figure standing
above the speech box. Its lines are keys of the character's table, which
the favour hub loads before the scene; the name plate's keys are the
game's own (the character's name, the player's nickname)."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "npc_templates"))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "model_templates"))
from catalog_lines import register  # noqa: E402
from make_cut_scenes import auto_components, cut_scene, image, rect, with_autos, write_json  # noqa: E402
# The kinds' member names by value, and the figures' skin, as the favour stages have them.
from make_favor_figures import KINDS, SKIN  # noqa: E402
from make_npc_templates import colour  # noqa: E402

MISSIONS = Path("content/tables/remote/favor_mission_table.json")
SCENE_PATH = "Assets/Contents/Remote/Town/CutScene/FavorMission/"
TEXT_PATH = "Assets/Contents/Remote/Town/CutScene/Localization/FavorMission/"
LANGUAGES = ["English", "Japanese"]
FAVOR_MISSION = 4  # logic row of the cut-scene manager
# Over the town's interface (0), below the tutorial steps that follow an
# introduction (60).
SORTING_ORDER = 55
PLAYER = "ID_Player_Name"
TYPING = 0.04

# Each scene's lines: (speaker, English, Japanese); the speaker is the
# character (None) or the player. "<username>" is the player's nickname.
LINES = {
    "FM_Tavrin_01": [
        (None, "Oh, <username>! Just the person I hoped to see.", "あっ、<username>さん!ちょうど会いたかったんだ。"),
        (None, "I left my tool box by the fountain, and now it's gone.", "噴水のそばに道具箱を置いたら、なくなっちゃった。"),
        (PLAYER, "I'll help you look for it.", "いっしょに探すよ。"),
        (None, "Thank you! Clear the puzzle and we'll find it in no time.", "ありがとう!パズルをクリアすればすぐ見つかるよ。"),
    ],
    "FM_Tavrin_01_Reward": [
        (None, "You found it! Every last screwdriver is here.", "見つけてくれたんだね!ドライバーも全部そろってる。"),
        (None, "Here, <username>, a little something for your trouble.", "<username>さん、これはお礼だよ。"),
    ],
    "FM_Tavrin_02": [
        (None, "<username>, the bakery ordered forty new shelves!", "<username>さん、パン屋さんから棚を四十も注文されたんだ!"),
        (None, "I'll never finish them alone before Sunday.", "日曜までに一人じゃ終わらないよ。"),
        (PLAYER, "Leave it to me.", "まかせて。"),
    ],
    "FM_Tavrin_02_Reward": [
        (None, "Forty shelves, and every one of them straight!", "棚が四十、全部まっすぐ立ったよ!"),
        (None, "I couldn't have done it without you. Take this!", "君がいなかったら無理だったよ。これをどうぞ!"),
    ],
    "FM_Welna_01": [
        (None, "<username>! Last night's wind made a mess of my garden.", "<username>さん!昨日の風で庭がめちゃくちゃなの。"),
        (None, "The flowers for the market are all tangled up.", "市場に出すお花がからまっちゃって。"),
        (PLAYER, "Let's tidy it up together.", "いっしょに片付けよう。"),
        (None, "Oh, would you? Before the stalls open, please!", "本当?お店が開く前にお願い!"),
    ],
    "FM_Welna_01_Reward": [
        (None, "Look! The garden has never been so neat.", "見て!庭がこんなにきれいになったよ。"),
        (None, "Please take these, with my thanks.", "お礼にこれをどうぞ。"),
    ],
}


def missions():
    """(kind value, introduction name, reward name) per mission, in table order."""
    table = json.loads(MISSIONS.read_text())
    return [(row["m_kind"], data["m_cutScene"], data["m_rewardScene"])
            for row in table["MissionTBL"] for data in row["m_datas"]]


def line_key(scene, index):
    """"FM_Welna_01_Reward", line 2 -> "ID_FM_WELNA_01_REWARD_2"."""
    return f"ID_{scene.upper()}_{index + 1}"


def figure(kind):
    """The character as the town shows it: its kind's body colour under a
    skin-coloured head, standing on the speech box's top edge."""
    return {"name": "Figure", "components": [rect((0.5, 0.27), (0.5, 0.27), (300, 420), (0, 210))],
            "children": [
                {"name": "Body", "components": [rect((0.5, 0), (0.5, 0), (220, 260), (0, 130)),
                                                image(colour(kind), False)]},
                {"name": "Head", "components": [rect((0.5, 0), (0.5, 0), (160, 160), (0, 330)),
                                                image(SKIN, False)]}]}


def favor_scene(kind, scene):
    lines = [(speaker or "ID_NPC_NAME_" + KINDS[kind], line_key(scene, i), TYPING)
             for i, (speaker, _, _) in enumerate(LINES[scene])]
    objects = cut_scene("Favor", FAVOR_MISSION, lines, True, SORTING_ORDER)
    canvas = next(o for o in objects if o["name"] == "FavorCutSceneCanvas")
    # Drawn after the dimming overlay and before the speech box.
    canvas["children"].insert(1, figure(kind))
    return {"objects": with_autos(objects, auto_components("Favor", lines), "Favor")}


def text_table(language, rows):
    return {"Language": language, "list": [{"key": key, "localize": value} for key, value in rows]}


def main():
    entries = []
    texts = {}  # kind -> [(key, English, Japanese)]
    for kind, *scenes in missions():
        name = KINDS[kind]
        for scene in scenes:
            if scene not in LINES:
                sys.exit(f"make_favor_scenes: no lines for {scene} of {name}")
            file = f"cutscene/favor/{name.lower()}/{scene.lower()}.json"
            write_json(Path("content") / file, favor_scene(kind, scene))
            entries.append({"address": f"{SCENE_PATH}{name}/Scenes/{scene}", "type": "Scene", "file": file,
                            "labels": ["favor_scenes"]})
            texts.setdefault(kind, []).extend(
                (line_key(scene, i), english, japanese) for i, (_, english, japanese) in enumerate(LINES[scene]))
    for kind, rows in texts.items():
        name = KINDS[kind]
        for column, language in enumerate(LANGUAGES):
            file = f"localization/favor_mission/{name.lower()}/{language.lower()}.json"
            path = Path("content") / file
            path.parent.mkdir(parents=True, exist_ok=True)
            table = text_table(language, [(r[0], r[1 + column]) for r in rows])
            path.write_text(json.dumps(table, indent=1, ensure_ascii=False) + "\n")
            entries.append({"address": f"{TEXT_PATH}{name}/{language}.asset", "type": "Table", "file": file,
                            "labels": ["favor_scenes"]})
    register("favor_scenes", entries)


if __name__ == "__main__":
    main()
