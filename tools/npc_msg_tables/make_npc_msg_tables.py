#!/usr/bin/env python3
"""Writes the town characters' message tables (content/town/localization/
<kind>/) and their catalogue entries under the "TownNPCMsg" label: per
character and language, the lines it says now and then ("MsgTable_") and
the lines its behaviour asks for at a station ("ActionMsgTable_"), each a
table of one list of strings. "<username>" stands for the player's name.
Run from the repository root."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import catalog_lines  # noqa: E402

PATH = "Assets/Contents/Remote/Town/Localization"
LANGUAGES = ["English", "Japanese"]
FILE_PREFIX = {"MsgTable_": "msg_table_", "ActionMsgTable_": "action_msg_table_"}

# Each character's own line, in English and Japanese, by kind 0..27
# (0 is the witch who wanders the town).
OWN = {
    "ORVANA": ("Catch me if you can, little one!", "つかまえられるかな?"),
    "POMELO": ("The shop smells of fresh polish today.", "今日はお店がぴかぴかだよ。"),
    "TIRSA": ("I sorted every ribbon by colour!", "リボンを色ごとに並べたの!"),
    "BELVA": ("The window display needs one more flower.", "ショーウィンドウにもう一輪ほしいな。"),
    "QUIBA": ("Have you seen my notebook anywhere?", "私のノート、見なかった?"),
    "KESTI": ("My hat blew away again...", "また帽子が飛ばされちゃった…"),
    "TAVRIN": ("The fountain sings when the wind is right.", "風がいいと噴水が歌うんだ。"),
    "WELNA": ("I baked too many buns this morning.", "今朝はパンを焼きすぎちゃった。"),
    "DORVO": ("These old stones have stories.", "この古い石畳には物語があるんだ。"),
    "CRESH": ("One more lap around the square!", "広場をもう一周!"),
    "FENNICK": ("Shh, a cat is sleeping over there.", "しーっ、あそこで猫が寝てるよ。"),
    "OMBRA": ("The clouds look like sheep today.", "今日の雲は羊みたい。"),
    "TRISEL": ("I'm learning a new song.", "新しい歌を練習中なんだ。"),
    "VANTH": ("The lamps light up so nicely at dusk.", "夕方の街灯はきれいだね。"),
    "CORRIN": ("I found a shiny button on the road.", "道でぴかぴかのボタンを拾ったよ。"),
    "PLOVIK": ("My garden finally has tomatoes!", "うちの畑にやっとトマトが!"),
    "GRELL": ("Don't step on the fresh paint!", "塗りたてのペンキに気をつけて!"),
    "ZIBBER": ("I bet I can juggle five apples.", "リンゴ五つでお手玉できるよ。"),
    "ZELVANE": ("The bell tower is a little out of tune.", "鐘楼の音が少しずれてるね。"),
    "TOLLAN": ("Letters for everyone, coming through!", "手紙のお届けです、通りますよ!"),
    "FRIDDA": ("Knitting a scarf for winter already.", "もう冬のマフラーを編んでるの。"),
    "ULMER": ("The market opens early tomorrow.", "明日の市場は早く開くよ。"),
    "LARKSPIRE": ("Best pears in town, I promise.", "町いちばんの梨だよ、本当に。"),
    "BRISCO": ("Fresh fish! Well, fresh this morning.", "新鮮な魚!今朝のだけどね。"),
    "HEVRIN": ("I'm counting the stalls again.", "また屋台を数えてるんだ。"),
    "CARROW": ("Spices from far away, come and smell!", "遠くのスパイスだよ、かいでみて!"),
    "PELLAM": ("My cart wheel squeaks. Hear it?", "荷車の車輪がきしむの、聞こえる?"),
    "DRUSTAN": ("Haggling is an art, you know.", "値切りは芸術なんだよ。"),
}

SHARED_AUTO = {
    "English": ["Hello, <username>!", "What a lovely day in town."],
    "Japanese": ["こんにちは、<username>さん!", "町はいい天気だね。"],
}
ACTION = {
    "English": ["Hmm, what have we here?", "Just a moment..."],
    "Japanese": ["ふむ、これは何かな?", "ちょっと待ってね…"],
}


def table(lines):
    return {"list": lines}


def write(rel, data):
    path = os.path.join("content", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    entries = []
    for kind, own in OWN.items():
        for li, language in enumerate(LANGUAGES):
            for prefix, lines in (("MsgTable_", [own[li]] + SHARED_AUTO[language]), ("ActionMsgTable_", ACTION[language])):
                rel = "town/localization/%s/%s%s.json" % (kind.lower(), FILE_PREFIX[prefix], language.lower())
                write(rel, table(lines))
                entries.append({"address": "%s/%s/%s%s.asset" % (PATH, kind, prefix, language), "type": "Table",
                                "file": rel, "labels": ["TownNPCMsg"]})
    catalog_lines.register("TownNPCMsg", entries)


if __name__ == "__main__":
    main()
