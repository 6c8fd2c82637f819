#!/usr/bin/env python3
"""The board units' particles: a placeholder burst for every break and hit
of every unit family, and the skeleton events that ask for it.

Every unit's skeleton already fires a sound ("s" event) for its breaks and
hits; this tool gives each such clip a particle event ("p") of the same id
(the effect resources' particle and sound ids share one table), and gives
every object template that carries an effect resource (`*FXRes`) one
inactive burst child per particle id its skeleton fires, named in the
resource's `m_particles`. A burst is a `PomeloFXController` over a short
particle system with a tinted spark sprite of the match atlas: sparks for
bricks and skills, dust for props and obstacles, splashes for floor tiles.
The stage pools each burst per resource class (the first unit's child is
the pool's template).

It rewrites the files in place and is idempotent: what it made before is
taken out first, so a second run writes the same bytes. Run it after
tools/stage_scene/make_stage_scenes.py, which writes the skeletons and the
unit templates it edits. Deterministic: no randomness, files and ids in
sorted order.

    python3 tools/gen_unit_particles.py [--content content]
"""
import argparse
import json
import pathlib

# Clips that break a unit or hit it (a clip may be named "<skin>/<clip>").
BREAK_CLIPS = {"break", "break_by_mirror", "break_by_mirror_ball", "magic_break", "dec_hp"}
HIT_PREFIXES = ("damage",)
FX_SUFFIX = "_burst"
FX_CHILD = "FX_"
SPARK = "match/mirror_ball_shot_1"
BURST_SECONDS = 0.4
SORTING_ORDER = 30

# Tint of a family's burst (RGBA), by the effect resource's class name
# prefix; the first prefix that matches wins.
TINTS = [
    ("MatchBrick", [1.0, 0.92, 0.55, 1.0]),        # sparks
    ("MatchAirplane", [0.55, 0.85, 1.0, 1.0]),
    ("MatchMissile", [1.0, 0.55, 0.35, 1.0]),
    ("MatchBomb", [1.0, 0.45, 0.2, 1.0]),
    ("MatchMirrorBall", [0.85, 0.6, 1.0, 1.0]),
    ("MatchSkill", [1.0, 0.8, 1.0, 1.0]),
    ("MatchFusion", [1.0, 0.7, 0.3, 1.0]),
    ("MatchTile", [0.5, 0.8, 1.0, 0.9]),           # splashes
    ("MatchExtIce", [0.7, 0.95, 1.0, 1.0]),
    ("MatchExt", [0.75, 0.75, 0.8, 1.0]),
    ("MatchPointGold", [1.0, 0.85, 0.2, 1.0]),
    ("MatchProp", [0.8, 0.68, 0.5, 0.9]),          # dust
    ("MatchSingle", [0.85, 0.75, 0.6, 0.9]),
    ("MatchTower", [0.8, 0.7, 0.6, 0.9]),
    ("MatchBarrier", [0.9, 0.9, 1.0, 1.0]),
]


def tint(cls):
    for prefix, rgba in TINTS:
        if cls.startswith(prefix):
            return rgba
    return [1.0, 1.0, 1.0, 1.0]


def read(path):
    raw = path.read_text(encoding="utf-8")
    indent = 2 if raw.startswith("{\n  \"") or raw.startswith("[\n  ") else 1
    return json.loads(raw), {"indent": indent, "newline": raw.endswith("\n"), "ascii": raw.isascii()}


def write(path, doc, style):
    text = json.dumps(doc, indent=style["indent"], ensure_ascii=style["ascii"])
    path.write_text(text + ("\n" if style["newline"] else ""), encoding="utf-8")


def hit_or_break(clip):
    base = clip.rsplit("/", 1)[-1]
    return base in BREAK_CLIPS or base.startswith(HIT_PREFIXES)


def particle_skeleton(doc):
    """Adds a particle event beside every sound of a break or hit clip;
    answers the particle ids the skeleton fires."""
    events = [e for e in doc.get("events", []) if not e.get("name", "").endswith(FX_SUFFIX)]
    sounds = {e["name"]: e["int"] for e in events if e.get("string") == "s"}
    has_own = {e["name"] for e in events if e.get("string") == "p"}
    fired = set()
    added = {}
    for anim in doc.get("animations", []):
        keys = [k for k in anim.get("events", []) if not k.get("name", "").endswith(FX_SUFFIX)]
        if keys or "events" in anim:
            anim["events"] = keys
        own = [k for k in keys if k["name"] in has_own]
        if own:
            fired.update(e["int"] for e in events if e["name"] in {k["name"] for k in own})
            continue
        if not hit_or_break(anim["name"]):
            continue
        for key in list(keys):
            if key["name"] not in sounds:
                continue
            name = key["name"] + FX_SUFFIX
            added[name] = sounds[key["name"]]
            anim["events"].append({"time": key["time"], "name": name})
            fired.add(sounds[key["name"]])
    doc["events"] = events + [{"name": n, "int": added[n], "string": "p"} for n in sorted(added)]
    if not doc["events"]:
        del doc["events"]
    return fired


def walk(obj, path):
    yield obj, path
    for child in obj.get("children", []):
        yield from walk(child, path + "/" + child["name"])


def burst(root_path, cls, pid):
    name = "{}{}".format(FX_CHILD, pid)
    here = root_path + "/" + name
    return {
        "name": name,
        "active": False,
        "components": [
            {"type": "PomeloFXController",
             "fields": {"m_particleSystem": {"ref": here, "component": "ParticleSystem"}}},
            {"type": "ParticleSystem", "fields": {"m_duration": BURST_SECONDS}},
        ],
        "children": [{
            "name": "Spark",
            "transform": {"position": [0.0, 0.0, 0.0], "rotation": [0.7071068, 0.0, 0.0, 0.7071068],
                          "scale": [0.6, 0.6, 0.6]},
            "components": [
                {"type": "SpriteRenderer",
                 "fields": {"m_color": tint(cls), "m_pixelsPerUnit": 64.0, "m_sortingOrder": SORTING_ORDER}},
                {"type": "MatchSprite",
                 "fields": {"m_renderer": {"ref": here + "/Spark", "component": "SpriteRenderer"},
                            "m_sprite": SPARK}},
            ],
        }],
    }


def particle_template(doc, fired_by_address):
    """Gives every effect resource of the template one burst per particle id
    its skeleton fires; answers how many resources it named particles for."""
    named = 0
    for root in doc.get("objects", []):
        for obj, path in walk(root, root["name"]):
            obj_children = [c for c in obj.get("children", []) if not c["name"].startswith(FX_CHILD)]
            if "children" in obj:
                obj["children"] = obj_children
            components = obj.get("components", [])
            fx = [c for c in components if c.get("type", "").endswith("FXRes")]
            if not fx:
                continue
            skeletons = [c for c in components if c.get("type") == "SkeletonAnimation"]
            address = skeletons[0].get("fields", {}).get("m_skeletonDataAddress") if skeletons else None
            # A skeleton with no break or hit clip (the note, the bat, the
            # extension tower) still names its break burst, id 0.
            ids = sorted(fired_by_address.get(address, ())) or [0]
            for res in fx:
                fields = res.setdefault("fields", {})
                fields.pop("m_particles", None)
                if not ids:
                    continue
                particles = [None] * (ids[-1] + 1)
                for pid in ids:
                    particles[pid] = {"ref": "{}/{}{}".format(path, FX_CHILD, pid), "component": "PomeloFXController"}
                # The particle list leads the clip list, as the component names its fields.
                res["fields"] = dict([("m_particles", particles)] + list(fields.items()))
                named += 1
            if ids:
                obj["children"] = obj_children + [burst(path, fx[0]["type"], pid) for pid in ids]
            if fields_empty(obj):
                obj.pop("children", None)
    return named


def fields_empty(obj):
    return "children" in obj and not obj["children"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--content", default=str(pathlib.Path(__file__).resolve().parent.parent / "content"))
    args = parser.parse_args()
    content = pathlib.Path(args.content)
    catalog = json.loads((content / "catalog.json").read_text(encoding="utf-8"))
    fired = {}
    for entry in sorted(catalog["entries"], key=lambda e: e["address"]):
        if entry.get("type") != "SkeletonData":
            continue
        path = content / entry["file"]
        doc, style = read(path)
        before = json.dumps(doc)
        fired[entry["address"]] = particle_skeleton(doc)
        if json.dumps(doc) != before:
            write(path, doc, style)
    named = 0
    for path in sorted((content / "match" / "prefabs").glob("*.json")):
        doc, style = read(path)
        before = json.dumps(doc)
        count = particle_template(doc, fired)
        named += count
        if json.dumps(doc) != before:
            write(path, doc, style)
    print("effect resources naming particles: {}".format(named))


if __name__ == "__main__":
    main()
