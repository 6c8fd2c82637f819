"""Writes the story's cut scenes told in the town, with their tables and
texts (catalogue label "story_scenes"):
- one scene per chapter of the shipped episode table
  (content/tables/remote/episode_table.json), at
  "Assets/Contents/Remote/Town/CutScene/Episode/<folder>/Scenes/<scene>",
  and each chapter's lines per language at
  "Assets/Contents/Remote/Town/CutScene/Localization/Episode/Chapter<UID>/<Language>";
- the characters' speeches: per speaking character its speech table
  "Assets/Contents/Remote/ScriptDatas/NPCSpeechTBL_<KIND>.asset", its
  scenes at "Assets/Contents/Remote/Town/CutScene/NPCSpeech/<KIND>/Scenes/
  <scene>" and its lines per language under
  "Assets/Contents/Remote/Town/CutScene/Localization/NPCSpeech/<KIND>/";
- the town events: the table "Assets/Contents/Remote/ScriptDatas/
  TownEventSceneTBL.asset", one scene per row at
  "Assets/Contents/Remote/Town/CutScene/TownEventScene/<Key>/Scenes/<scene>"
  and its lines under "Assets/Contents/Remote/Town/CutScene/Localization/
  TownEventScene/<Key>/".
The characters who speak are flagged in the town's character table
(content/tables/remote/npc_info_data.json, "IsCutScene"), so the town
offers their meeting. Run from the repository root:
python3 tools/cutscene/make_story_scenes.py

Every scene is the common cut scene (played as the scene loads) over an
opaque backdrop, since the speech and episode scenes switch the town's
camera off; the speakers' figures stand above the speech box. Line keys
belong to the scene's own text table; the name plates use the game's
texts (the characters' names, the player's nickname)."""
import json
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "npc_templates"))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "model_templates"))
from catalog_lines import register  # noqa: E402
from make_cut_scenes import EPISODE, NPC_SPEECH, auto_components, cut_scene, image, rect, with_autos, write_json  # noqa: E402
from make_favor_figures import KINDS, SKIN  # noqa: E402
from make_npc_templates import colour  # noqa: E402
from ui_layouts.layout_kit import add_texts  # noqa: E402
# The favour scenes' languages, canvas order, player's name plate, typing
# pace and text tables, which the story's scenes share.
from make_favor_scenes import LANGUAGES, PLAYER, SORTING_ORDER, TYPING, text_table  # noqa: E402

EPISODES = Path("content/tables/remote/episode_table.json")
NPC_TABLE = Path("content/tables/remote/npc_info_data.json")
TOWN_EVENT = 5  # logic row of the cut-scene manager

# Lines: (speaker, English, Japanese); the speaker is a character's kind
# name, the player (PLAYER) or the narrator (""). "<username>" is the
# player's nickname.
CHAPTERS = {
    "Episode1_Chapter1": [
        ("", "Sorvel, a little town of bells and bakeries, wakes up under a grey sky.",
         "鐘とパン屋の小さな町ソルベル。灰色の空の下で朝をむかえます。"),
        ("POMELO", "<username>! You came! The old shop is yours now, just as Grandma wished.",
         "<username>さん!来てくれたんだね!おばあちゃんの願いどおり、古いお店は今日から君のものだよ。"),
        (PLAYER, "It's dustier than I remember...", "思っていたよりほこりだらけ..."),
        ("POMELO", "Nothing a few puzzles can't fix. Let's get to work!", "パズルをいくつか解けばすぐきれいになるよ。さあ始めよう!"),
    ],
    "Episode1_Chapter2": [
        ("TIRSA", "So you're the new shopkeeper. The whole street is talking about you.",
         "あなたが新しい店主さんね。通りじゅうがあなたの話でもちきりよ。"),
        ("TIRSA", "The bells on the town hall stopped ringing the day your grandma left.",
         "おばあさんがいなくなった日から、町役場の鐘が鳴らなくなったの。"),
        (PLAYER, "Then we'll make them ring again.", "じゃあ、また鳴らしてみせるよ。"),
        ("POMELO", "That's the spirit! One stage at a time.", "その意気だよ!ひとつずつステージを進めよう。"),
    ],
    "Episode2_Chapter1": [
        ("", "A letter slips under the shop's door, sealed with a silver star.",
         "銀の星で封をされた手紙が、お店の扉の下から差し込まれました。"),
        ("BELVA", "I found it by the well this morning. It has your name on it.",
         "今朝、井戸のそばで見つけたの。あなたの名前が書いてあるわ。"),
        (PLAYER, "\"The bells sleep under the School. Wake them.\"", "「鐘は学校の下で眠る。起こしなさい。」"),
    ],
    "Episode2_Chapter2": [
        ("QUIBA", "The School's cellar? Nobody has opened it in years!", "学校の地下室?何年もだれも開けてないよ!"),
        ("POMELO", "Then we'd better bring a lantern.", "じゃあランタンを持っていかなくちゃ。"),
        ("", "Far below, something answers with a single, sleepy chime.", "はるか下の方で、眠たげな鐘の音がひとつ答えました。"),
    ],
}

# The story past its first two episodes, told in short placeholder
# chapters until their scenes are written: one chapter every two stages from
# stage 17, two chapters an episode, up to the chapter whose end opens the
# witch world (`_UNLOCK_CHAPTER_ID`), so that a player reaches every one of
# them by play on the shipped stages. Each wakes one more of the town's
# bells; a townsperson answers it in turn.
LATER_FIRST, WITCH_CHAPTER = 5, 33
LATER_ANSWERS = [
    ("POMELO", "Only a few more stages until the next one, <username>!", "次の鐘まであと少しだよ、<username>さん!"),
    ("TIRSA", "The whole street came out to listen.", "通りのみんなが聞きに出てきたわ。"),
    ("BELVA", "I could hear it all the way from the well!", "井戸のところまで聞こえたわ!"),
    ("QUIBA", "The School's old books speak of one more bell, deep in the woods...",
     "学校の古い本には、森の奥にもうひとつ鐘があるって書いてあるんだ..."),
]
WITCH_LINES = [
    ("", "The last bell rings, and a door of mist opens at the edge of the woods.",
     "最後の鐘が鳴り、森のはずれに霧の扉が開きました。"),
    ("POMELO", "That's the witches' world! Let's pay it a visit, <username>.", "魔女の世界だ!行ってみよう、<username>さん。"),
]


def later_chapter_rows():
    """(UID, EpisodeUID, MatchStage, SceneName) of each placeholder chapter."""
    rows = []
    for uid in range(LATER_FIRST, WITCH_CHAPTER + 1):
        episode = 3 + (uid - LATER_FIRST) // 2
        rows.append((uid, episode, 2 * uid + 7, f"Episode{episode}_Chapter{1 + (uid - LATER_FIRST) % 2}"))
    return rows


def later_chapter_lines(uid):
    if uid == WITCH_CHAPTER:
        return WITCH_LINES
    bell = uid - 3  # the first bell woke at the end of chapter 4
    return [("", f"Bell number {bell} of Sorvel rings again over the rooftops.",
             f"ソルベルの{bell}番目の鐘が、屋根の上でふたたび鳴りました。"),
            LATER_ANSWERS[(uid - LATER_FIRST) % len(LATER_ANSWERS)]]


def later_names():
    """The game-table words of the placeholder chapters and episodes."""
    texts = {}
    for uid, episode, _, _ in later_chapter_rows():
        if uid == WITCH_CHAPTER:
            texts[f"ID_CHAPTER_{uid}_NAME"] = ("The Witches' Door", "魔女の扉")
            texts[f"ID_EPISODE_{episode}_NAME"] = ("The Witches' Door", "魔女の扉")
        else:
            texts[f"ID_CHAPTER_{uid}_NAME"] = (f"Bell No. {uid - 3}", f"{uid - 3}番目の鐘")
            texts[f"ID_EPISODE_{episode}_NAME"] = (f"The Bells, Part {episode - 2}", f"鐘の物語 その{episode - 2}")
    return texts


for _uid, _, _, _scene in later_chapter_rows():
    CHAPTERS[_scene] = later_chapter_lines(_uid)


def write_episode_table():
    """The episode table's first two episodes as they were written, then the
    placeholder ones; the file changes only when the rows do."""
    table = json.loads(EPISODES.read_text())
    chapters = [c for c in table["Chapters"] if c["UID"] < LATER_FIRST]
    episodes = [e for e in table["Episodes"] if e["UID"] < 3]
    for uid, episode, stage, scene in later_chapter_rows():
        if not any(e["UID"] == episode for e in episodes):
            episodes.append({"UID": episode, "Name": f"ID_EPISODE_{episode}_NAME", "Image": f"Episode_{episode}"})
        chapters.append({"UID": uid, "EpisodeUID": episode, "MatchStage": stage, "Name": f"ID_CHAPTER_{uid}_NAME",
                         "SceneName": scene})
    # One row a line, as the table was first written.
    def block(rows):
        return ",\n".join("    " + json.dumps(r, ensure_ascii=False) for r in rows)
    EPISODES.write_text('{\n  "Episodes": [\n' + block(episodes) + '\n  ],\n  "Chapters": [\n' + block(chapters)
                        + "\n  ]\n}\n")
    add_texts(later_names())


# Per speaking character, its speech scenes in order (the table's rows).
SPEECHES = {
    "TOLLAN": {
        "Speech_Tollan_01": [
            ("TOLLAN", "Morning, <username>! The bread smells wonderful today.",
             "おはよう、<username>さん!今日はパンがいいにおい。"),
            (PLAYER, "I might stop by the bakery later.", "あとでパン屋さんに寄ろうかな。"),
        ],
        "Speech_Tollan_02": [
            ("TOLLAN", "Have you heard? The bells rang a little last night.", "聞いた?昨日の夜、鐘が少しだけ鳴ったんだ。"),
        ],
    },
    "FRIDDA": {
        "Speech_Fridda_01": [
            ("FRIDDA", "The shop looks brighter every day, <username>.", "お店、日に日に明るくなっていくね、<username>さん。"),
            (PLAYER, "Come in and see it.", "見に来てね。"),
        ],
    },
    "ZIBBER": {
        "Speech_Zibber_01": [
            ("ZIBBER", "The well is full again. The whole street has water!", "井戸がまたいっぱいだ。通りじゅうに水が行きわたるよ!"),
            (PLAYER, "That's good news.", "よかった。"),
        ],
    },
}

# The town events: (Key, scene, lines).
TOWN_EVENTS = [
    ("SORVELOBJ", "TownEvent_SorvelLocked", [
        ("POMELO", "The shop isn't ready for visitors yet.", "お店はまだお客さんを迎えられないよ。"),
        ("POMELO", "Clear a few more stages and we'll open its doors together.", "もう少しステージをクリアしたら、いっしょに扉を開けよう。"),
    ]),
    ("SCHOOLBELL", "TownEvent_SchoolBell", [
        ("", "The School's bell tower creaks in the wind.", "学校の鐘楼が風にきしんでいます。"),
        ("QUIBA", "One day it will ring again, you'll see.", "いつかまた鳴るよ、見ててね。"),
    ]),
    ("MARKETDAY", "TownEvent_MarketDay", [
        ("WELNA", "Market day! Flowers, fruit and gossip, all half price.", "市場の日!お花もくだものもうわさ話も、ぜんぶ半額よ。"),
        (PLAYER, "I'll bring a basket.", "かごを持ってくるね。"),
    ]),
]

SCENE_ROOT = "Assets/Contents/Remote/Town/CutScene/"
TEXT_ROOT = "Assets/Contents/Remote/Town/CutScene/Localization/"
TABLE_ROOT = "Assets/Contents/Remote/ScriptDatas/"
BACKDROP = (0.16, 0.12, 0.22, 1)
# A chapter of the story is told over its own music; the town's comes back
# as the scene unloads.
STORY_MUSIC = "Assets/Contents/Remote/Sounds/BGM_CutScene/BGM_CutScene.ogg"


def key_of(prefix, scene, index):
    """"Speech_Tirsa_01", line 2 -> "ID_SPEECH_TIRSA_01_2"."""
    return f"ID_{prefix}{scene.upper()}_{index + 1}"


def speaker_key(speaker):
    if speaker in ("", PLAYER):
        return speaker
    return "ID_NPC_NAME_" + speaker


def figure(kind, x):
    """A character as the town shows it: its kind's body colour under a
    skin-coloured head, on the speech box's top edge."""
    return {"name": "Figure_" + KINDS[kind], "components": [rect((x, 0.27), (x, 0.27), (260, 400), (0, 200))],
            "children": [
                {"name": "Body", "components": [rect((0.5, 0), (0.5, 0), (200, 240), (0, 120)),
                                                image(colour(kind), False)]},
                {"name": "Head", "components": [rect((0.5, 0), (0.5, 0), (150, 150), (0, 315)),
                                                image(SKIN, False)]}]}


def story_scene(prefix, logic, lines, key_prefix, scene, music=None):
    cut = [(speaker_key(s), key_of(key_prefix, scene, i), TYPING) for i, (s, _, _) in enumerate(lines)]
    objects = cut_scene(prefix, logic, cut, True, SORTING_ORDER)
    if music:
        timeline = next(o for o in objects if o["name"] == prefix + "CutSceneTimeline")
        duration = timeline["components"][0]["fields"]["m_duration"]
        timeline["children"].append({"name": "Music Track", "components": [
            {"type": "PomeloBGMSoundTrack", "fields": {"m_trackName": "Music Track", "m_clips": [
                {"start": 0.0, "duration": duration, "clip": {"asset": music}, "IsEndStop": False}]}}]})
    canvas = next(o for o in objects if o["name"] == prefix + "CutSceneCanvas")
    # The town's camera is off while the scene plays: the backdrop hides
    # whatever the screen held, and the speakers stand over it.
    canvas["children"].insert(0, {"name": "Backdrop", "components": [rect((0, 0), (1, 1)), image(BACKDROP, False)]})
    kinds = []
    for speaker, _, _ in lines:
        if speaker not in ("", PLAYER) and KINDS.index(speaker) not in kinds:
            kinds.append(KINDS.index(speaker))
    for n, kind in enumerate(kinds):
        canvas["children"].insert(2 + n, figure(kind, (n + 1) / (len(kinds) + 1)))
    return {"objects": with_autos(objects, auto_components(prefix, cut), prefix)}


def write_texts(entries, address_of, file_of, rows, named=True):
    """rows: (key, English, Japanese). A chapter's table names no language:
    the episode manager reads its rows only."""
    for column, language in enumerate(LANGUAGES):
        file = file_of(language)
        path = Path("content") / file
        path.parent.mkdir(parents=True, exist_ok=True)
        table = text_table(language, [(r[0], r[1 + column]) for r in rows])
        if not named:
            del table["Language"]
        path.write_text(json.dumps(table, indent=1, ensure_ascii=False) + "\n")
        entries.append({"address": address_of(language), "type": "Table", "file": file, "labels": ["story_scenes"]})


def scene_entry(entries, address, file, document):
    write_json(Path("content") / file, document)
    entries.append({"address": address, "type": "Scene", "file": file, "labels": ["story_scenes"]})


def text_rows(lines, key_prefix, scene):
    return [(key_of(key_prefix, scene, i), english, japanese) for i, (_, english, japanese) in enumerate(lines)]


def episodes(entries):
    table = json.loads(EPISODES.read_text())
    for chapter in table["Chapters"]:
        scene = chapter["SceneName"]
        if scene not in CHAPTERS:
            sys.exit(f"make_story_scenes: no lines for the chapter scene {scene}")
        folder = scene.rsplit("-", 1)[0]
        lines = CHAPTERS[scene]
        scene_entry(entries, f"{SCENE_ROOT}Episode/{folder}/Scenes/{scene}", f"cutscene/episode/{scene.lower()}.json",
                    story_scene("Episode", EPISODE, lines, "", scene, STORY_MUSIC))
        uid = chapter["UID"]
        write_texts(entries, lambda language: f"{TEXT_ROOT}Episode/Chapter{uid}/{language}",
                    lambda language: f"localization/episode/chapter{uid}/{language.lower()}.json",
                    text_rows(lines, "", scene), named=False)


def speeches(entries):
    for kind, scenes in SPEECHES.items():
        rows = []
        texts = []
        for index, (scene, lines) in enumerate(scenes.items()):
            rows.append({"Index": index, "SceneName": scene})
            scene_entry(entries, f"{SCENE_ROOT}NPCSpeech/{kind}/Scenes/{scene}",
                        f"cutscene/npc_speech/{kind.lower()}/{scene.lower()}.json",
                        story_scene("Speech", NPC_SPEECH, lines, "", scene))
            texts += text_rows(lines, "", scene)
        file = f"tables/remote/npc_speech_{kind.lower()}.json"
        (Path("content") / file).write_text(json.dumps({"list": rows}, indent=1) + "\n")
        entries.append({"address": f"{TABLE_ROOT}NPCSpeechTBL_{kind}.asset", "type": "Table", "file": file,
                        "labels": ["story_scenes"]})
        write_texts(entries, lambda language: f"{TEXT_ROOT}NPCSpeech/{kind}/{language}.asset",
                    lambda language: f"localization/npc_speech/{kind.lower()}/{language.lower()}.json", texts)


def town_events(entries):
    rows = []
    for key, scene, lines in TOWN_EVENTS:
        rows.append({"Key": key, "CutScene": scene})
        scene_entry(entries, f"{SCENE_ROOT}TownEventScene/{key}/Scenes/{scene}",
                    f"cutscene/town_event/{key.lower()}/{scene.lower()}.json",
                    story_scene("TownEvent", TOWN_EVENT, lines, "", scene))
        write_texts(entries, lambda language: f"{TEXT_ROOT}TownEventScene/{key}/{language}.asset",
                    lambda language: f"localization/town_event/{key.lower()}/{language.lower()}.json",
                    text_rows(lines, "", scene))
    file = "tables/remote/town_event_scene_table.json"
    (Path("content") / file).write_text(json.dumps({"TownEventScenesInfos": rows}, indent=1) + "\n")
    entries.append({"address": f"{TABLE_ROOT}TownEventSceneTBL.asset", "type": "Table", "file": file,
                    "labels": ["story_scenes"]})


def flag_speakers():
    """Marks the speaking characters in the town's table, leaving every
    other byte of the file as it was."""
    text = NPC_TABLE.read_text()
    rows = json.loads(text)["datas"]
    for row in rows:
        name = row["LocalizingKey"].removeprefix("#ID_NPC_NAME_")
        # Only the speakers are flagged here; other rows keep their own flag.
        want = True
        if name not in SPEECHES or row["IsCutScene"]:
            continue
        pattern = re.compile(r'("LocalizingKey": "%s",.*?"IsCutScene": )(true|false)' % re.escape(row["LocalizingKey"]),
                             re.S)
        text = pattern.sub(lambda m: m.group(1) + ("true" if want else "false"), text, count=1)
    json.loads(text)
    NPC_TABLE.write_text(text)


def main():
    entries = []
    write_episode_table()
    episodes(entries)
    speeches(entries)
    town_events(entries)
    register("story_scenes", entries)
    flag_speakers()


if __name__ == "__main__":
    main()
