"""The pass that makes every shipped button and screen heard."""
import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("POMELO_SOURCE_DIR", Path(__file__).resolve().parents[3]))
sys.path.insert(0, str(SOURCE / "tools" / "ui_sounds"))
import add_ui_sounds  # noqa: E402


def button(name, *extra):
    return {"name": name, "components": [{"type": "Button"}, *extra]}


def kinds(obj):
    return [c["type"] for c in obj["components"]]


class Pass(unittest.TestCase):
    def run_over(self, files):
        """files: {relative path: document or raw text}; the texts after a run."""
        with tempfile.TemporaryDirectory() as root:
            for rel, doc in files.items():
                path = Path(root, rel)
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(doc if isinstance(doc, str) else json.dumps(doc, indent=1) + "\n")
            cwd = os.getcwd()
            os.chdir(root)
            try:
                add_ui_sounds.main()
                first = {rel: Path(root, rel).read_text() for rel in files}
                add_ui_sounds.main()
                second = {rel: Path(root, rel).read_text() for rel in files}
            finally:
                os.chdir(cwd)
        self.assertEqual(first, second, "a second run changes nothing")
        return first

    def test_buttons_and_screens(self):
        popup = {"objects": [{"name": "Popup", "components": [{"type": "Canvas"}],
                              "children": [button("Ok"), button("Heard", add_ui_sounds.BUTTON)]}]}
        scene = {"objects": [{"name": "Root", "components": [{"type": "Canvas"}], "children": [button("Go")]}]}
        panels = {"objects": [{"name": "Config", "components": [{"type": "ModalConfig"}], "children": [
            {"name": "Shop", "components": [{"type": "Canvas"}], "children": [
                {"name": "Inner", "components": [{"type": "Canvas"}]}]},
            {"name": "Plain", "components": [{"type": "RectTransform"}]}]}]}
        made = {"objects": [{"name": "Made", "components": [{"type": "Canvas"}], "children": [button("X")]}]}
        out = self.run_over({"content/ui/shop/popup.json": popup, "content/ui/config.json": panels, "content/scenes/town.json": scene,
                             "content/ui/generated/made.json": made, "content/tables/rows.json": '{"rows": [1]}\n',
                             "content/ui/bad.json": "{ not json"})
        root = json.loads(out["content/ui/shop/popup.json"])["objects"][0]
        self.assertEqual(kinds(root), ["Canvas", "SoundPlay_UICtrl"], "a template on its own canvas is heard opening")
        self.assertEqual([kinds(c) for c in root["children"]], [["Button", "ButtonSoundBehaviour"]] * 2,
                         "every button is heard once")
        config = json.loads(out["content/ui/config.json"])["objects"][0]
        self.assertEqual(kinds(config), ["ModalConfig"])
        shop, plain = config["children"]
        self.assertEqual(kinds(shop), ["Canvas", "SoundPlay_UICtrl"], "each popup of a container is heard opening")
        self.assertEqual(kinds(shop["children"][0]), ["Canvas"], "a canvas inside a popup opens with it")
        self.assertEqual(kinds(plain), ["RectTransform"])
        town = json.loads(out["content/scenes/town.json"])["objects"][0]
        self.assertEqual(kinds(town), ["Canvas"], "a scene is not a screen that opens")
        self.assertEqual(kinds(town["children"][0]), ["Button", "ButtonSoundBehaviour"])
        self.assertEqual(json.loads(out["content/ui/generated/made.json"]), made, "the template tool's own output")
        self.assertEqual(out["content/tables/rows.json"], '{"rows": [1]}\n')
        self.assertEqual(out["content/ui/bad.json"], "{ not json")

    def test_a_file_keeps_its_layout(self):
        flat = json.dumps({"objects": [button("B")]}) + "\n"
        out = self.run_over({"content/scenes/flat.json": flat})["content/scenes/flat.json"]
        self.assertEqual(out.count("\n"), 1)
        self.assertIn("ButtonSoundBehaviour", out)


class Shipped(unittest.TestCase):
    def test_every_shipped_button_is_heard(self):
        unheard = []

        def walk(obj, file):
            present = [c.get("type") for c in obj.get("components", []) if isinstance(c, dict)]
            if "Button" in present and "ButtonSoundBehaviour" not in present:
                unheard.append(f"{file}: {obj.get('name')}")
            for child in obj.get("children", []):
                walk(child, file)

        for path in sorted((SOURCE / "content").rglob("*.json")):
            rel = path.relative_to(SOURCE / "content").parts
            if rel[:2] in (("ui", "generated"), ("ui", "lists")) or rel == ("ui", "modal_config.json"):
                continue  # the template tool's own, and the framework's own
            try:
                doc = json.loads(path.read_text())
            except ValueError:
                continue
            if isinstance(doc, dict) and isinstance(doc.get("objects"), list):
                for obj in doc["objects"]:
                    if isinstance(obj, dict):
                        walk(obj, path.relative_to(SOURCE))
        self.assertEqual(unheard, [])


if __name__ == "__main__":
    unittest.main()
