"""Writes the reveal scene of every assistant that has a skin in the item
table: "Appears_<NAME>" at "Assets/Contents/Remote/CutScene/Assistant/
AppearsScene/<NAME>/Scenes/Appears_<NAME>", under content/scenes/reveal/,
with its catalogue lines (label "reveal"). Run from the repository root:
python3 tools/cutscene/make_reveal_scenes.py (after
tools/model_templates/make_reveal_models.py, which writes the figures).

A reveal scene holds the reveal's manager, its canvas (the item's name and
description at the top, the skip button at the bottom), its own camera and
light (off until the reveal takes focus), the stage the two figures are
spawned onto, and the timeline: the witch apprentice comes in first, the
skin's figure after her, each with its clothes and face, and the scene's
end is the timeline's. The stage stands far down the -Z axis, behind the
camera's back of every other scene, so the reveal's camera sees only it."""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from catalog_lines import register  # noqa: E402
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "model_templates"))
from make_reveal_models import reveal_skins  # noqa: E402

SCENE_PATH = "Assets/Contents/Remote/CutScene/Assistant/AppearsScene/"
STAGE_Z = -5000.0
DURATION = 4.0
# (output, start): the apprentice's outputs from `start` to the end.
FIRST_IN, SECOND_IN = 0.2, 1.0
MUSIC = "BGM_CutScene"


def rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0)):
    return {"type": "RectTransform", "fields": {"m_anchorMin": list(anchor_min), "m_anchorMax": list(anchor_max),
                                                "m_anchoredPosition": list(position), "m_sizeDelta": list(size)}}


def image(color, raycast=True):
    return {"type": "Image", "fields": {"m_color": list(color), "m_raycastTarget": raycast}}


def text(size, color=(1, 1, 1, 1)):
    return {"type": "Text", "fields": {"m_text": "", "m_fontSize": size, "m_alignment": 4,
                                       "m_color": list(color), "m_raycastTarget": False}}


def shape(kind, size, color):
    return {"type": "PlaceholderShape", "fields": {"m_kind": kind, "m_size": size, "m_color": color}}


def ref(path, component=None):
    return {"ref": path} if component is None else {"ref": path, "component": component}


def track(name, start):
    return {"name": name, "components": [{"type": "CutSceneObjectTrack", "fields": {
        "m_trackName": name, "m_clips": [{"start": start, "duration": DURATION - start}]}}]}


def reveal_scene():
    canvas = "AppearsCanvas"
    stage = "AppearsStage"
    timeline = "AppearsTimeline"
    mgr_fields = {
        "SkipBtn": ref(f"{canvas}/SkipButton", "Button"),
        "NameText": ref(f"{canvas}/Banner/Name", "Text"),
        "DescText": ref(f"{canvas}/Banner/Desc", "Text"),
        "CameraObj": ref("AppearsCamera"),
        "LightObj": ref(f"{stage}/AppearsLight"),
        "m_canvasGroup": ref(canvas, "CanvasGroup"),
        "Director": ref(timeline, "PlayableDirector"),
        "Root": ref(f"{stage}/Models"),
        "FirstModel": ref(f"{stage}/Models/FirstModel"),
        "SecondModel": ref(f"{stage}/Models/SecondModel"),
        "BGMName": MUSIC,
        "m_playPD": ref(timeline, "PlayableDirector"),
    }
    tracks = [track("Activation Track_FirstModel", FIRST_IN), track("Animation Track_FirstClothes", FIRST_IN),
              track("Animation Track_FirstFace", FIRST_IN), track("Activation Track_SecondModel", SECOND_IN),
              track("Animation Track_SecondClothes", SECOND_IN), track("Animation Track_SecondFace", SECOND_IN)]
    silhouette = [0.30, 0.28, 0.36, 1]
    return {"objects": [
        {"name": "_OpalAutoAgent", "components": [{"type": "OpalAutoControl", "fields": {"m_autos": [
            ref(f"{canvas}/Banner/Name", "LocalizedText"), ref(f"{canvas}/Banner/Desc", "LocalizedText"),
            ref(f"{canvas}/SkipButton/Label", "LocalizedText")]}}]},
        {"name": "AppearsSceneMgr", "components": [{"type": "AssistantAppearsSceneMgr", "fields": mgr_fields}]},
        {"name": canvas, "components": [
            {"type": "RectTransform"},
            {"type": "Canvas", "fields": {"m_sortingOrder": 70}},
            {"type": "CanvasScaler", "fields": {"m_uiScaleMode": 1, "m_referenceResolution": [720, 1280],
                                                "m_matchWidthOrHeight": 0.5}},
            {"type": "GraphicRaycaster"},
            {"type": "CanvasGroup"}],
         "children": [
             {"name": "Banner", "components": [rect((0.05, 0.80), (0.95, 0.94)), image((0.10, 0.06, 0.18, 0.8), False)],
              "children": [
                  {"name": "Name", "components": [rect((0, 0.45), (1, 1)), text(44, (1, 0.88, 0.45, 1)),
                                                  {"type": "LocalizedText", "fields": {"m_key": ""}}]},
                  {"name": "Desc", "components": [rect((0, 0.05), (1, 0.45)), text(28),
                                                  {"type": "LocalizedText", "fields": {"m_key": ""}}]}]},
             {"name": "SkipButton", "components": [
                 rect((1, 0), (1, 0), (170, 64), (-110, 70)), image((0.2, 0.14, 0.3, 0.85)), {"type": "Button"}],
              "children": [{"name": "Label", "components": [
                  rect((0, 0), (1, 1)), text(28), {"type": "LocalizedText", "fields": {"m_key": "ID_CUTSCENE_SKIP"}}]}]}]},
        {"name": "AppearsCamera", "active": False, "tag": "MainCamera",
         "transform": {"position": [0, 2.0, STAGE_Z + 12.0], "rotation": [-0.0436, 0, 0, 0.9990]},
         "components": [{"type": "Camera", "fields": {"m_orthographic": False, "m_fieldOfView": 35,
                                                      "m_backgroundColor": [0.12, 0.08, 0.20, 1]}}]},
        {"name": stage, "transform": {"position": [0, 0, STAGE_Z]}, "children": [
            {"name": "Floor", "transform": {"position": [0, -0.05, 0]},
             "components": [shape(0, [6, 0.1, 3], [0.36, 0.30, 0.44, 1])]},
            # The light is the warm glow behind the figures.
            {"name": "AppearsLight", "active": False, "transform": {"position": [0, 2.2, -1.6]},
             "components": [shape(0, [5.2, 4.6, 0.2], [0.98, 0.84, 0.52, 1])]},
            {"name": "Models", "children": [
                {"name": "FirstModel", "transform": {"position": [-1, 0.9, 0]},
                 "components": [shape(0, [1, 1.8, 0.8], silhouette)]},
                {"name": "SecondModel", "transform": {"position": [1, 0.9, 0]},
                 "components": [shape(0, [1, 1.8, 0.8], silhouette)]}]}]},
        {"name": timeline, "components": [{"type": "PlayableDirector", "fields": {"m_duration": DURATION}}],
         "children": tracks},
    ]}


def main():
    entries = []
    names = []
    for name, _ in reveal_skins():
        if name in names:
            continue
        names.append(name)
        file = f"scenes/reveal/appears_{name.lower()}.json"
        path = Path("content") / file
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(reveal_scene(), indent=1) + "\n")
        entries.append({"address": f"{SCENE_PATH}{name}/Scenes/Appears_{name}", "type": "Scene", "file": file,
                        "labels": ["reveal"]})
    register("reveal", entries)


if __name__ == "__main__":
    main()
