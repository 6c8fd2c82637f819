"""The skill, fusion and projectile templates of the NORMAL theme (the
skills' flights, and the gift box's, big stone's and extension tower's)
and their fields of the match config; `make_stage_scenes.py` writes them."""

import unit_skeletons
import unit_sounds

PREFABS = "Assets/Contents/Remote/Puzzle/Match/Normal/Res/Prefabs/"

# Skill type -> (template name, controller, clip table, clip count).
SKILLS = [
    ("Skill_Airplane", "MatchSkillBasicAnimController", "MatchSkillBasicAnimConfig", 40),
    ("Skill_HMissile", "MatchSkillBasicAnimController", "MatchSkillBasicAnimConfig", 40),
    ("Skill_VMissile", "MatchSkillBasicAnimController", "MatchSkillBasicAnimConfig", 40),
    ("Skill_Bomb", "MatchSkillBombAnimController", "MatchSkillBombAnimConfig", 41),
    ("Skill_MirrorBall", "MatchSkillMirrorBallAnimController", "MatchSkillMirrorBallAnimConfig", 62),
    ("Skill_TouchBomb", "MatchSkillTouchBombAnimController", "MatchSkillTouchBombAnimConfig", 35),
] + [("Skill_" + name, "MatchSkillAssistAnimController", "MatchSkillAssistAnimConfig", 36)
     for name in ("Pomelo", "Tirsa", "Belva", "Quiba", "Kesti", "PomeloRanger", "TirsaRanger", "BelvaRanger",
                  "QuibaRanger", "KestiRanger")]
# The character skills (types 6..15) carry their own class.
ASSIST_FIRST = 6
FUSIONS = ["Fusion_{:02d}".format(n) for n in range(11)]
FUSION_FX = ["MatchFusionAirplaneAirplaneFXRes", "MatchFusionMissileAirplaneFXRes", "MatchFusionMissileMissileFXRes",
             "MatchFusionMissileAirplaneFXRes", "MatchFusionMissileMissileFXRes", "MatchFusionMissileMissileFXRes",
             "MatchFusionBombAirplaneFXRes", "MatchFusionBombMissileFXRes", "MatchFusionBombMissileFXRes",
             "MatchFusionBombBombFXRes", "MatchFusionMirrorBallMirrorBallFXRes"]
AIRPLANES = ["AirplaneProjectile_Airplane", "AirplaneProjectile_Missile", "AirplaneProjectile_Bomb"]
# The costume airplanes (types 3..7), loaded only by a stage that asks for
# one: each character's costume flies its own picture.
COSTUME_AIRPLANES = ["AirplaneProjectile_" + name + "Halloween" for name in ("Pomelo", "Tirsa", "Belva", "Quiba", "Kesti")]
# The shared stage effects by `PomeloFXResIDs`, each with its picture: the
# path notice (0) walks along a board's paths, cell by cell, to show their
# flow; the mirror ball's ready glow (1) gathers round a fired ball.
FX = [("PathNotice", "match/path_notice_1"), ("MirrorBallReady", "match/mirror_ball_ready_1")]
# The flights of the board's own units and of the assistant, by their match
# config field: the gift box's reward, the big stone's middle stones, the
# extension tower's shot and the assistant's shot at the brick it turns
# into its skill (class, picture).
UNIT_FLIGHTS = [("PropRewardProjectile", "MatchPropRewardProjectile", "match/tower_shot_1"),
                ("SpawnMiddleStoneProjectile", "MatchPropRewardProjectile", "match/prop_5"),
                ("TowerExtensionProjectile", "MatchTowerProjectile", "match/tower_shot_1"),
                ("AssistProjectile", "MatchAssistProjectile", "match/mirror_ball_shot_1")]
# How long one path notice shows on its cell.
PATH_NOTICE_SECONDS = 0.25


def guid(kind, n):
    return ("736b696c6c" + "{:02x}{:02x}".format(kind, n)).ljust(32, "0")


def ref(kind, n):
    return {"m_assetGUID": guid(kind, n), "m_subObjectName": ""}


def skill(n, sprite_child):
    name, ctrl, cfg, count = SKILLS[n]
    fields = {"m_skeletonAnim": unit_skeletons.skeleton_ref(name), "m_animConfig": {"ref": name, "component": cfg}}
    assert len(unit_skeletons.SKILL_CLIPS[cfg]) == count, cfg
    unit = "PomeloAssistSkill" if n >= ASSIST_FIRST else "PomeloSkill"
    if ctrl not in ("MatchSkillTouchBombAnimController", "MatchSkillAssistAnimController"):
        fields["m_mixFirstRoot"] = {"ref": name + "/MixFirst"}
        fields["m_mixSecondRoot"] = {"ref": name + "/MixSecond"}
    return {"objects": [{
        "name": name, "active": False,
        "components": [
            unit_skeletons.skeleton_component(unit_skeletons.ANIM + "Skill"),
            {"type": unit, "fields": {"m_skillType": n, "m_animCtrl": {"ref": name, "component": ctrl}}},
            {"type": "MatchBlockMovement"},
            {"type": ctrl, "fields": fields},
            {"type": cfg, "fields": {"m_assets": unit_skeletons.clip_table(unit_skeletons.SKILL_CLIPS[cfg])}},
            {"type": unit_sounds.SKILL_FX[n]},
        ],
        "children": [{"name": "MixFirst"}, {"name": "MixSecond"},
                     sprite_child(name + "/Sprite", "match/skill_{}".format(n + 1))]}]}


def fusion(n, sprite_child):
    name = FUSIONS[n]
    return {"objects": [{
        "name": name, "active": False,
        "components": [
            unit_skeletons.skeleton_component(unit_skeletons.ANIM + "Fusion"),
            {"type": "PomeloFusion", "fields": {"m_fusionType": n}},
            {"type": "MatchFusionAnimController", "fields": {
                "m_skeletonAnim": unit_skeletons.skeleton_ref(name),
                "m_animConfig": {"ref": name, "component": "MatchFusionAnimConfig"}}},
            {"type": "MatchFusionAnimConfig", "fields": {"m_assets": unit_skeletons.clip_table(unit_skeletons.FUSION_CLIPS)}},
            {"type": FUSION_FX[n]},
        ],
        "children": [sprite_child(name + "/Sprite", "match/fusion_{}".format(n + 1))]}]}


def projectile(name, kind, visual, picture, sprite_child, fields=None):
    """A flight whose "Visual" child (shown while it flies) carries its
    picture; `picture(path)` makes the child that draws it."""
    f = {visual: {"ref": name + "/Visual"}}
    f.update(fields or {})
    return {"objects": [{"name": name, "active": False, "components": [{"type": kind, "fields": f}],
                         "children": [{"name": "Visual", "active": False,
                                       "children": [picture(name + "/Visual/Sprite")]}]}]}


def files(sprite_child, flight_order):
    """(file, address, guid, document) of every template; `sprite_child(path,
    sprite, order)` makes the child that draws a unit's sprite of the match
    atlas; flights draw at `flight_order`, over the units."""
    out = []

    def flight(sprite, turned=True):
        # A missile turns its picture's parent into the board's plane itself.
        return lambda path: sprite_child(path, sprite, flight_order, turned=turned)
    for n in range(len(SKILLS)):
        out.append(("match/prefabs/skill_{}.json".format(n), PREFABS + SKILLS[n][0], guid(1, n),
                    skill(n, sprite_child)))
    for n in range(len(FUSIONS)):
        out.append(("match/prefabs/fusion_{:02d}.json".format(n), PREFABS + FUSIONS[n], guid(2, n),
                    fusion(n, sprite_child)))
    for n, name in enumerate(AIRPLANES + COSTUME_AIRPLANES):
        sprite = "match/airplane_shot_{}".format(1 if n < len(AIRPLANES) else n - len(AIRPLANES) + 2)
        doc = projectile(name, "MatchAirplaneProjectile", "m_skeletonObj", flight(sprite), sprite_child, {"m_type": n})
        out.append(("match/prefabs/airplane_projectile_{}.json".format(n), PREFABS + name, guid(3, n), doc))
    out.append(("match/prefabs/path_notice.json", PREFABS + FX[0][0], guid(5, 0),
                path_notice(FX[0][0], FX[0][1], sprite_child, flight_order)))
    name, sprite = FX[1]
    out.append(("match/prefabs/{}.json".format(snake(name)), PREFABS + name, guid(5, 1),
                effect(name, sprite_child(name + "/Sprite", sprite, flight_order))))
    singles = [
        ("AirplaneTargetMark", {"objects": [{"name": "AirplaneTargetMark", "active": False}]}),
        ("MirrorBallProjectile", projectile("MirrorBallProjectile", "MatchMirrorBallProjectile", "m_projectile",
                                            flight("match/mirror_ball_shot_1"), sprite_child)),
        ("HMissileProjectile", projectile("HMissileProjectile", "MatchMissileProjectile", "m_skeletonObj",
                                          flight("match/missile_shot_1", False), sprite_child)),
        ("VMissileProjectile", projectile("VMissileProjectile", "MatchMissileProjectile", "m_skeletonObj",
                                          flight("match/missile_shot_2", False), sprite_child)),
        ("Direction8Projectile", projectile("Direction8Projectile", "MatchMirrorBallProjectile", "m_projectile",
                                            flight("match/mirror_ball_shot_1"), sprite_child)),
    ] + [(name, projectile(name, kind, "m_projectile", flight(sprite), sprite_child))
         for name, kind, sprite in UNIT_FLIGHTS]
    for n, (name, doc) in enumerate(singles):
        out.append(("match/prefabs/{}.json".format(snake(name)), PREFABS + name, guid(4, n), doc))
    return out


def effect(name, picture):
    """A timed stage effect: hidden until it plays, gone when it ends."""
    return {"objects": [{"name": name, "active": False, "components": [{"type": "PomeloFXController"}],
                         "children": [picture]}]}


# The notice's arrow stands on the edge the flow leaves its cell by, between
# the cell's piece and the next one, small enough to cover neither.
PATH_NOTICE_SCALE = 0.4
PATH_NOTICE_OFFSET = (0.0, 0.0, -0.5)


def path_notice(name, sprite, sprite_child, order):
    """The notice of one path cell: an arrow that the path walk turns along
    the flow (it turns the effect's particle system, which carries the
    picture, drawn pointing down the board) and that lasts the system's
    duration."""
    return {"objects": [{
        "name": name, "active": False,
        "components": [{"type": "PomeloFXController",
                        "fields": {"m_particleSystem": {"ref": name + "/Turn", "component": "ParticleSystem"}}}],
        "children": [{"name": "Turn",
                      "components": [{"type": "ParticleSystem", "fields": {"m_duration": PATH_NOTICE_SECONDS}}],
                      "children": [sprite_child(name + "/Turn/Sprite", sprite, order, PATH_NOTICE_SCALE,
                                                PATH_NOTICE_OFFSET)]}]}]}


def snake(name):
    return "".join("_" + c.lower() if c.isupper() and i else c.lower() for i, c in enumerate(name))


def config_fields():
    fields = {
        "SkillType": [ref(1, n) for n in range(len(SKILLS))],
        "FusionType": [ref(2, n) for n in range(len(FUSIONS))],
        "AirplaneProjectiles": [ref(3, n) for n in range(len(AIRPLANES + COSTUME_AIRPLANES))],
        "FXRes": [ref(5, n) for n in range(len(FX))],
    }
    for n, name in enumerate(["AirplaneTargetMark", "MirrorBallProjectile", "HMissileProjectile", "VMissileProjectile",
                              "Direction8Projectile"] + [name for name, _, _ in UNIT_FLIGHTS]):
        fields[name] = ref(4, n)
    return fields
