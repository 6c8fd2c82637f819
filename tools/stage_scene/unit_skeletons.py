"""The placeholder skeleton data of the board's units (bricks, skills,
fusions, block extensions, gold points and holes) and the parts of their
templates that name it: the skeleton component, the clip tables by clip
enumeration, and the links from the controllers. `make_stage_scenes.py`
writes the data files and builds the generated templates with them; the
hand-authored templates (extensions, points, holes) get their skeleton
through `attach`, which leaves the rest of the file as it stands.

Skeletal animation is timing-only: an animation is a name and a duration,
so the durations below are what the presentation waits on (a chain's
release waits its break, a fusion's idle starts within its spawn)."""

ANIM = "Assets/Contents/Local/Match/Anim/"

DAMAGE_FX = ["DAMAGE_FX_UP", "DAMAGE_FX_UP_LEFT", "DAMAGE_FX_LEFT", "DAMAGE_FX_LEFT_DOWN", "DAMAGE_FX_DOWN",
             "DAMAGE_FX_RIGHT_DOWN", "DAMAGE_FX_RIGHT", "DAMAGE_FX_UP_RIGHT"]

# The brick's 47 clips by entry number: merge = the direction, moving 10 +
# direction, landing 20 + direction, hint 32 + cardinal direction, damage
# effect 38 + gesture.
BRICK_CLIPS = [
    "MERGE_CENTER", "MERGE_UP_MOVING", "MERGE_DOWN_MOVING", "CREATE", "MERGE_LEFT_MOVING", "MERGE_LEFT_UP_MOVING",
    "MERGE_LEFT_DOWN_MOVING", "SPAWN", "MERGE_RIGHT_MOVING", "MERGE_RIGHT_UP_MOVING", "MERGE_RIGHT_DOWN_MOVING",
    "UP_MOVING", "DOWN_MOVING", "REJECT_MOVING", "LEFT_MOVING", "LEFT_UP_MOVING", "LEFT_DOWN_MOVING", "TOUCH",
    "RIGHT_MOVING", "RIGHT_UP_MOVING", "RIGHT_DOWN_MOVING", "UP_MOVE_END", "DOWN_MOVE_END", "BREAK",
    "LEFT_MOVE_END", "LEFT_UP_MOVE_END", "LEFT_DOWN_MOVE_END", "BREAK_BY_MIRROR_BALL", "RIGHT_MOVE_END",
    "RIGHT_UP_MOVE_END", "RIGHT_DOWN_MOVE_END", "GESTURE", "HINT_UP", "HINT_RIGHT", "HINT_DOWN", "HINT_LEFT",
    "HINT_CENTER", "ENABLE", "DISABLE"] + DAMAGE_FX

# The skill controllers' clip enumerations: moving = the direction, landing
# 10 + direction (9 + for the character skills).
_SKILL_HEAD = [
    "SPAWN", "UP_MOVING", "DOWN_MOVING", "CREATE", "LEFT_MOVING", "LEFT_UP_MOVING", "LEFT_DOWN_MOVING", "IDLE",
    "RIGHT_MOVING", "RIGHT_UP_MOVING", "RIGHT_DOWN_MOVING", "UP_MOVE_END", "DOWN_MOVE_END", "REJECT_MOVING",
    "LEFT_MOVE_END", "LEFT_UP_MOVE_END", "LEFT_DOWN_MOVE_END", "TOUCH", "RIGHT_MOVE_END", "RIGHT_UP_MOVE_END",
    "RIGHT_DOWN_MOVE_END", "BREAK", "GESTURE", "READY", "HINT_CENTER"]
_SKILL_MIDDLE = _SKILL_HEAD + ["BREAK_BY_ALL_HIT", "MIX_UP", "MIX_RIGHT", "MIX_DOWN", "MIX_LEFT", "ENABLE", "DISABLE"]
_MIRROR_COLOURS = [name for t in range(1, 8) for name in
                   ("BRICK_{}_START".format(t), "BRICK_{}_READY".format(t), "BRICK_{}_DIE".format(t))]
SKILL_CLIPS = {
    "MatchSkillBasicAnimConfig": _SKILL_MIDDLE + DAMAGE_FX,
    "MatchSkillBombAnimConfig": _SKILL_MIDDLE + ["BREAK_BY_MIRROR"] + DAMAGE_FX,
    "MatchSkillMirrorBallAnimConfig": _SKILL_MIDDLE + ["READY_START"] + _MIRROR_COLOURS + DAMAGE_FX,
    "MatchSkillAssistAnimConfig": [n for n in _SKILL_HEAD if n != "CREATE"]
    + ["ENABLE", "DISABLE", "MAGIC_READY", "MAGIC_BREAK"] + DAMAGE_FX,
    "MatchSkillTouchBombAnimConfig": _SKILL_HEAD + ["ENABLE", "DISABLE"] + DAMAGE_FX,
}
FUSION_CLIPS = ["SPAWN", "IDLE", "READY", "BREAK"]
# The prop families by clip table: their lives (one skin each) and whether
# the family can grow lives back (the steak).
PROP_FAMILIES = {"Steak": (5, True), "Life3": (3, False), "Life5": (5, False), "Life8": (8, False)}
EXTENSION_CLIPS = ["GESTURE", "BREAK", "DAMAGE_02"]
# The towers' clip tables by clip enumeration: the extension tower's, and the
# grill's (a damage clip for each level it falls to, the two level rises and
# the recovery), the grill wearing one skin per level.
TOWER_CLIPS = ["CREATE", "IDLE", "EXTENSION", "ENABLE", "DISABLE"]
GRILL_CLIPS = ["SPAWN", "GESTURE", "ENABLE", "DISABLE", "DAMAGE_01", "DAMAGE_02", "DAMAGE_03", "DAMAGE_04",
               "DAMAGE_05", "INC_03", "INC_04", "RECOVERY"]
GRILL_LEVELS = 5
TILE_CLIPS = ["spawn", "break", "dec_hp", "inc_hp"]
# The singles' clip tables by clip enumeration: moving = the direction,
# landing 10 + direction, the family's own clips in the free entries and
# after them (the notes and bats have no break: they only leave through a
# black hole), then the damage effects; the cookie and the paprika wear a
# skin per life.
_SINGLE_MOVES = ["TOUCH", "UP_MOVING", "DOWN_MOVING", "CREATE", "LEFT_MOVING", "LEFT_UP_MOVING", "LEFT_DOWN_MOVING",
                 "SPAWN", "RIGHT_MOVING", "RIGHT_UP_MOVING", "RIGHT_DOWN_MOVING", "UP_MOVE_END", "DOWN_MOVE_END", None,
                 "LEFT_MOVE_END", "LEFT_UP_MOVE_END", "LEFT_DOWN_MOVE_END", None, "RIGHT_MOVE_END", "RIGHT_UP_MOVE_END",
                 "RIGHT_DOWN_MOVE_END"]


def _single_clips(at_13, at_17, tail):
    head = list(_SINGLE_MOVES)
    head[13], head[17] = at_13, at_17
    return head + tail + DAMAGE_FX


SINGLE_CLIPS = {
    "Cookie": _single_clips("BREAK", "REJECT_MOVING", ["GESTURE", "ENABLE", "DISABLE", "DAMAGE_02", "DAMAGE_03",
                                                      "DAMAGE_04", "DAMAGE_05"]),
    "Paprika": _single_clips("BREAK", "REJECT_MOVING", ["GESTURE", "ENABLE", "DISABLE", "DAMAGE_02", "DAMAGE_03"]),
    "Ash": _single_clips("BREAK", "REJECT_MOVING", ["GESTURE", "ENABLE", "DISABLE"]),
    "Note": _single_clips("REJECT_MOVING", "GESTURE", ["ENABLE", "DISABLE"]),
}
SINGLE_LIVES = {"Cookie": 5, "Paprika": 3}


def single_address(family):
    return ANIM + "Single" + family
POINT_CLIPS = ["SPAWN", "BREAK"]

# A copy of a block's skeleton plays this as it drops into a hole or rides
# a ship.
WARP_IN = "public/wormhole_In"


def prop_clips(family):
    """A prop family's clip table: spawn .. break, then one damage clip per
    life that can be lost (the first for going from two lives to one)."""
    lives, grows = PROP_FAMILIES[family]
    names = ["spawn", "gesture", "enable", "disable", "break"] + ["damage_{}".format(n) for n in range(2, lives + 1)]
    return names + (["inc_3", "inc_4", "recovery"] if grows else [])


def prop_skins(family):
    return ["life_{}".format(i + 1) for i in range(PROP_FAMILIES[family][0])]


def grill_skins():
    return ["life_{}".format(level) for level in range(1, GRILL_LEVELS + 1)]


def prop_address(family):
    return ANIM + "Prop" + family


def clip_name(member):
    return member.lower()


BLOCK_BREAK = 0.2


def _duration(name):
    """A clip's length by what it shows: loops a second or so, moves and
    landings a fraction of a cell's fall, breaks a little longer."""
    if name in ("idle",) or name.startswith("hint_"):
        return 1.0
    if name.endswith("_moving"):
        return 0.2
    if name.endswith("_move_end"):
        return 0.2
    if name.startswith("damage_fx_"):
        return 0.25
    if name.startswith("mix_"):
        return 0.8
    if name == "magic_ready":
        return 0.2
    if name.endswith("_ready") or name in ("ready", "break_by_mirror_ball"):
        return 0.5
    if name == WARP_IN:
        return 0.5
    if name.endswith("_die"):
        return BLOCK_BREAK
    # A block's break ends inside its death (0.25 s), before the block goes
    # back to its pool; a character skill's magic fits its own waits.
    return {"spawn": 0.3, "create": 0.3, "touch": 0.25, "gesture": 0.4, "enable": 0.3, "disable": 0.3,
            "merge_center": BLOCK_BREAK, "break": BLOCK_BREAK, "break_by_all_hit": BLOCK_BREAK,
            "break_by_mirror": BLOCK_BREAK, "magic_break": BLOCK_BREAK,
            "ready_start": 0.3, "damage_02": 0.3}.get(name, 0.3)


def _skeleton(name, clips, skins=("default",), default_mix=0.1, events=None, keys=None, lengths=None):
    """Skeleton data of `clips` (clip names, duplicates once); `keys` maps a
    clip to the events it fires at its start, `lengths` a clip to its own
    duration."""
    seen = []
    for c in clips:
        if c and c not in seen:
            seen.append(c)
    doc = {"name": name, "defaultMix": default_mix, "skins": list(skins)}
    if events:
        doc["events"] = events
    animations = []
    for c in seen:
        a = {"name": c, "duration": (lengths or {}).get(c, _duration(c))}
        if keys and c in keys:
            a["events"] = [{"time": 0.0, "name": e} for e in keys[c]]
        animations.append(a)
    doc["animations"] = animations
    return doc


# (file stem, address, data) of every family's skeleton.
def _sound(name, sound_id):
    return {"name": name, "int": sound_id, "string": "s"}


# The sound ids the clips fire, by the effect resources' ids (unit_sounds.py
# names the clips): a skill's spawn 0 and its firing 1 (the bomb's break by a
# mirror ball 2, the mirror ball's ready 2, the character skills' magic
# break 4); a fusion's, an extension's and a point's first clip 0 and break 1.
SKILL_SOUNDS = [_sound("spawn_sound", 0), _sound("fire_sound", 1), _sound("by_mirror_sound", 2),
                _sound("ready_sound", 2), _sound("magic_break_sound", 4)]
SKILL_SOUND_KEYS = {"spawn": ["spawn_sound"], "create": ["spawn_sound"], "break": ["fire_sound"],
                    "break_by_mirror": ["by_mirror_sound"], "ready_start": ["ready_sound"],
                    "magic_break": ["magic_break_sound"]}
TWO_SOUNDS = [_sound("first_sound", 0), _sound("break_sound", 1)]
TILE_SOUNDS = [_sound("create_sound", 0), _sound("delete_sound", 1), _sound("inc_sound", 2), _sound("dec_sound", 3)]


def skeletons():
    brick = [clip_name(m) for m in BRICK_CLIPS] + [WARP_IN]
    skill = [clip_name(m) for clips in SKILL_CLIPS.values() for m in clips] + [WARP_IN]
    brick_events = [{"name": "break_fx", "int": 0, "string": "p"}, _sound("break_sound", 0), _sound("merge_sound", 1)]
    return [
        ("brick", ANIM + "Brick", _skeleton("brick", brick, events=brick_events,
                                            keys={"break": ["break_fx", "break_sound"],
                                                  "break_by_mirror_ball": ["break_sound"],
                                                  "merge_center": ["merge_sound"]})),
        # The skin a mixing pair wears while the mix plays.
        ("skill", ANIM + "Skill", _skeleton("skill", skill, skins=("default", "Skill_Mix"), events=SKILL_SOUNDS,
                                            keys=SKILL_SOUND_KEYS)),
        # A fusion acts 0.2 s after it spawns and goes 2 s later.
        ("fusion", ANIM + "Fusion", _skeleton("fusion", [clip_name(m) for m in FUSION_CLIPS],
                                              lengths={"spawn": 0.2, "break": 0.5}, events=TWO_SOUNDS,
                                              keys={"spawn": ["first_sound"], "break": ["break_sound"]})),
        # An extension's cell stays frozen while its break plays.
        ("block_extension", ANIM + "BlockExtension",
         _skeleton("block_extension", [clip_name(m) for m in EXTENSION_CLIPS], skins=("life_1", "life_2"),
                   lengths={"break": 0.35}, events=TWO_SOUNDS,
                   keys={"damage_02": ["first_sound"], "break": ["break_sound"]})),
        # A point shows each clip for one of its two waits (0.2 s each).
        ("point", ANIM + "Point", _skeleton("point", [clip_name(m) for m in POINT_CLIPS],
                                            lengths={"spawn": 0.2, "break": 0.2}, events=TWO_SOUNDS,
                                            keys={"spawn": ["first_sound"], "break": ["break_sound"]})),
        ("hole", ANIM + "Hole", _skeleton("hole", ["idle"])),
        # Every floor tile kind plays on one skeleton: its appearance, its
        # break, and a super tile's lost and regained lives (sound ids: create
        # 0, delete 1, life back 2, life lost 3).
        ("tile", ANIM + "Tile", _skeleton("tile", TILE_CLIPS, events=TILE_SOUNDS,
                                          keys={"spawn": ["create_sound"], "break": ["delete_sound"],
                                                "inc_hp": ["inc_sound"], "dec_hp": ["dec_sound"]})),
        ("tower_extension", ANIM + "TowerExtension", _skeleton("tower_extension", clip_table(TOWER_CLIPS))),
        # A grill sounds its hit on each damage clip (its recovery has no clip).
        ("tower_grill", ANIM + "TowerGrill",
         _skeleton("tower_grill", clip_table(GRILL_CLIPS), skins=grill_skins(), events=[_sound("damage_sound", 0)],
                   keys={c: ["damage_sound"] for c in clip_table(GRILL_CLIPS) if c.startswith("damage_")})),
    ] + [
        # A single with lives sounds its hit on each damage clip (its sound 0)
        # and its break on the break (1); the others' break is their sound 0.
        ("single_" + family.lower(), single_address(family),
         _skeleton("single_" + family.lower(), [WARP_IN] + clip_table(clips),
                   skins=["life_{}".format(n) for n in range(1, SINGLE_LIVES[family] + 1)]
                   if family in SINGLE_LIVES else ("default",),
                   events=TWO_SOUNDS if family in SINGLE_LIVES else [_sound("break_sound", 0)],
                   keys=dict({"break": ["break_sound"]},
                             **{c: ["first_sound"] for c in clip_table(clips) if c.startswith("damage_0")})))
        for family, clips in SINGLE_CLIPS.items()
    ] + [
        # A prop sounds its hit on each damage clip and its break on the break.
        ("prop_" + family.lower(), prop_address(family),
         _skeleton("prop_" + family.lower(), prop_clips(family), skins=prop_skins(family), events=TWO_SOUNDS,
                   keys=dict({"break": ["break_sound"]},
                             **{c: ["first_sound"] for c in prop_clips(family) if c.startswith("damage_")})))
        for family in PROP_FAMILIES
    ]


def skeleton_component(address):
    return {"type": "SkeletonAnimation", "fields": {"m_skeletonDataAddress": address}}


def skeleton_ref(path):
    return {"ref": path, "component": "SkeletonAnimation"}


def clip_table(members):
    """Clip names by entry; an entry the family has not stays empty."""
    return [clip_name(m) if m else "" for m in members]


# ---- the hand-authored templates ---------------------------------------------------------------

# File, the object path of the skeleton, the components whose
# `m_skeletonAnim` names it, and the skeleton's address.
HAND_TEMPLATES = [
    ("match/prefabs/ext_chain.json", "ExtChain", ["MatchExtChainAnimController"], ANIM + "BlockExtension"),
    ("match/prefabs/ext_ice.json", "ExtIce", ["MatchExtIceAnimController"], ANIM + "BlockExtension"),
    ("match/prefabs/ext_armor.json", "ExtArmor", ["MatchExtArmorAnimController"], ANIM + "BlockExtension"),
    ("match/prefabs/ext_turn.json", "ExtTurn", ["MatchExtTurnAnimController"], ANIM + "BlockExtension"),
    ("match/prefabs/point_gold.json", "Point_Gold", ["MatchPointAnimController"], ANIM + "Point"),
    ("match/prefabs/point_lucky_gold.json", "Point_LuckyGold", ["MatchPointAnimController"], ANIM + "Point"),
    # A hole's skeleton sits on its picture, under the pivot the hole turns.
    ("match/prefabs/black_hole.json", "BlackHole/Pivot/Sprite", ["PomeloBlackHole"], ANIM + "Hole"),
    ("match/prefabs/wormhole.json", "Wormhole/Pivot/Sprite", ["PomeloWormhole"], ANIM + "Hole"),
    ("match/prefabs/white_hole.json", "WhiteHole/Pivot/Sprite", ["PomeloWhiteHole"], ANIM + "Hole"),
]


def _find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o.get("name") == head:
            return o if not rest else _find(o.get("children", []), rest)
    raise KeyError(path)


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def attach(doc, path, users, address):
    """Puts the skeleton component on the object at `path` (once) and links
    every component of a type in `users` anywhere in the file to it."""
    target = _find(doc["objects"], path)
    components = target.setdefault("components", [])
    existing = [c for c in components if c["type"] == "SkeletonAnimation"]
    if existing:
        existing[0]["fields"] = {"m_skeletonDataAddress": address}
    else:
        components.insert(0, skeleton_component(address))
    for o in _walk(doc["objects"]):
        for c in o.get("components", []):
            if c["type"] in users:
                c.setdefault("fields", {})["m_skeletonAnim"] = skeleton_ref(path)
    return doc
