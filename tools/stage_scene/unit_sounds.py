"""The sounds of the board's units: which clip each effect resource plays for
each of its sound ids (the clips are tools/gen_placeholder_clips.py's). The
units' skeletons fire the ids from their clips (`unit_skeletons.py`); every
template that carries one of these effect resources gets its clip list,
one entry per sound id (an id without a sound holds null, so its event
plays nothing)."""

SFX = "Assets/Contents/Remote/Sounds/SFX/"
# The coin is one of the framework's own tones.
ADDRESS = {"sfx_coin": "Assets/OpalSYS/Sounds/sfx_coin"}


def _clips(*names):
    return [{"asset": ADDRESS.get(n, SFX + n)} if n else None for n in names]


_FUSION_BREAK = {
    "MatchFusionAirplaneAirplaneFXRes": "sfx_airplane",
    "MatchFusionMissileAirplaneFXRes": "sfx_missile",
    "MatchFusionMissileMissileFXRes": "sfx_missile",
    "MatchFusionBombAirplaneFXRes": "sfx_bomb",
    "MatchFusionBombMissileFXRes": "sfx_bomb",
    "MatchFusionBombBombFXRes": "sfx_bomb",
    "MatchFusionMirrorBallMirrorBallFXRes": "sfx_mirror_ball",
}

# Effect resource -> clips by sound id.
SOUNDS = {
    # BREAK, MERGE_CENTER
    "MatchBrickFXRes": _clips("sfx_brick_break", "sfx_merge"),
    # SPAWN, FIRE, MIX
    "MatchAirplaneFXRes": _clips("sfx_skill_spawn", "sfx_airplane", "sfx_fusion"),
    "MatchMissileFXRes": _clips("sfx_skill_spawn", "sfx_missile", "sfx_fusion"),
    # SPAWN, FIRE, BY_MIRROR_BALL_BREAK, MIX
    "MatchBombFXRes": _clips("sfx_skill_spawn", "sfx_bomb", "sfx_bomb", "sfx_fusion"),
    # SPAWN, FIRE, MIRROR_BALL_READY, MIX
    "MatchMirrorBallFXRes": _clips("sfx_skill_spawn", "sfx_mirror_ball", "sfx_combo", "sfx_fusion"),
    # SPAWN, READY, BREAK, MAGIC_READY, MAGIC_BREAK
    "MatchSkillAssistFXRes": _clips("sfx_skill_spawn", "sfx_combo", "sfx_mirror_ball", "sfx_combo", "sfx_mirror_ball"),
    # SPAWN, BREAK
    "MatchSkillTouchBombFXRes": _clips("sfx_skill_spawn", "sfx_bomb"),
    # DAMAGE, BREAK
    "MatchExtChainFXRes": _clips("sfx_obstacle_hit", "sfx_obstacle_break"),
    "MatchExtIceFXRes": _clips("sfx_obstacle_hit", "sfx_obstacle_break"),
    "MatchExtArmorFXRes": _clips("sfx_obstacle_hit", "sfx_obstacle_break"),
    "MatchExtTurnFXRes": _clips("sfx_obstacle_hit", "sfx_obstacle_break"),
    # SPAWN, BREAK
    "MatchPointGoldFXRes": _clips("sfx_coin", "sfx_coin"),
    # BREAK
    "MatchBarrierFXRes": _clips("sfx_obstacle_break"),
}
# SPAWN, BREAK
SOUNDS.update({cls: _clips("sfx_fusion", clip) for cls, clip in _FUSION_BREAK.items()})
# Singles: DAMAGE, BREAK (or BREAK alone); tiles: CREATE, DELETE, then
# INCREASE_HP, DECREASE_HP; towers: the extension tower's BREAK, the
# grill's DAMAGE and RECOVERY.
SOUNDS.update({cls: _clips("sfx_obstacle_hit", "sfx_obstacle_break")
               for cls in ("MatchSingleCookieFXRes", "MatchSinglePaprikaFXRes", "MatchTowerGrillFXRes")})
SOUNDS["MatchTowerGrillFXRes"] = _clips("sfx_obstacle_hit", None)
SOUNDS.update({cls: _clips("sfx_obstacle_break") for cls in ("MatchSingleAshFXRes", "MatchSingleNoteFXRes",
                                                            "MatchSingleBatFXRes", "MatchTowerExtensionFXRes")})
# Props: DAMAGE, BREAK (the glass boxes also DAMGE_02).
SOUNDS.update({"MatchProp{}FXRes".format(k): _clips("sfx_obstacle_hit", "sfx_obstacle_break") for k in (
    "Stone", "DeliveryBox", "GiftBox", "BigThread", "BigThreadBasket", "MiddleStone", "BigStone", "Steak")})
SOUNDS["MatchPropGlassBoxFXRes"] = _clips("sfx_obstacle_hit", "sfx_obstacle_break", "sfx_obstacle_hit")
SOUNDS["MatchTileGrassFXRes"] = _clips(None)
SOUNDS.update({"MatchTile{}FXRes".format(k): _clips(None, "sfx_obstacle_break")
               for k in ("Honey", "Bubble", "BubbleTwo", "Cover")})
SOUNDS.update({"MatchTile{}FXRes".format(k): _clips(None, "sfx_obstacle_break", None, "sfx_obstacle_hit")
               for k in ("SuperBubble", "SuperBubbleTwo", "SuperCover")})

# Templates whose unit component names no effect resource of its own get
# theirs by unit class (singles, towers) or by template name (tiles: the
# two-bubble kinds share their classes with the others).
UNIT_FX = {"MatchSingleCookie": "MatchSingleCookieFXRes", "MatchSinglePaprika": "MatchSinglePaprikaFXRes",
           "MatchSingleAsh": "MatchSingleAshFXRes", "MatchSingleMiniAsh": "MatchSingleAshFXRes",
           "MatchSingleNote": "MatchSingleNoteFXRes", "MatchSingleBat": "MatchSingleBatFXRes",
           "MatchTowerExtension": "MatchTowerExtensionFXRes", "MatchTowerGrill": "MatchTowerGrillFXRes"}
TILE_FX = {"Tile_" + k: "MatchTile{}FXRes".format(k) for k in (
    "Grass", "Honey", "Bubble", "BubbleTwo", "Cover", "SuperBubble", "SuperBubbleTwo", "SuperCover")}

# Skill type -> its effect resource (the character skills share theirs).
SKILL_FX = ["MatchAirplaneFXRes", "MatchMissileFXRes", "MatchMissileFXRes", "MatchBombFXRes", "MatchMirrorBallFXRes",
            "MatchSkillTouchBombFXRes"] + ["MatchSkillAssistFXRes"] * 10


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def apply(doc):
    """Puts the effect resource on the unit templates that lack theirs and
    gives every effect resource of the document its clips."""
    for o in _walk(doc.get("objects", [])):
        components = o.get("components", [])
        types = {c.get("type") for c in components}
        wanted = [UNIT_FX[t] for t in types if t in UNIT_FX] + ([TILE_FX[o["name"]]] if o.get("name") in TILE_FX else [])
        for cls in wanted:
            if cls not in types:
                components.append({"type": cls})
                types.add(cls)
        for c in components:
            clips = SOUNDS.get(c.get("type"))
            if clips is not None:
                c.setdefault("fields", {})["m_audioClips"] = clips
    return doc
