"""The layout kit's shared builders: every reference a builder writes
names an object that exists and carries the component it asks for, the
list and scroll builders wire their controls to their own parts, and the
text writer adds what is missing without touching what a table holds."""

import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "ui_layouts"))
import layout_kit as kit  # noqa: E402


def objects(node, path=""):
    """Every object of a dumped tree by its path, as the file's reader
    resolves references."""
    here = path + "/" + node["name"] if path else node["name"]
    found = {here: node}
    for c in node.get("children", []):
        found.update(objects(c, here))
    return found


def references(value):
    if isinstance(value, dict):
        if "ref" in value:
            yield value
        for v in value.values():
            yield from references(v)
    elif isinstance(value, list):
        for v in value:
            yield from references(v)


def component(node, type_name):
    return next((c for c in node["components"] if c["type"] == type_name), None)


def row(lst):
    r = lst.child("RowTemplate", kit.row_rect(100))
    r.add("RowCtrl")
    return r


class EveryReferenceResolves(unittest.TestCase):
    BUILDERS = [
        ("director", lambda root: {"pd": kit.director(root, "OpenPD", 0.25)}),
        ("close button", lambda root: {"btn": kit.close_button(root).ref("Button")}),
        ("recycling list", lambda root: {"list": kit.recycling_list(root, "ListCtrl", row, "RowCtrl", 12, 100)
                                         .ref("ListCtrl")}),
        ("scroll rect", lambda root: {"content": kit.scroll_rect(root.child("Scroll", kit.fill()),
                                                                 kit.fill(), m_horizontal=False)[1].ref()}),
        ("chances popup", lambda root: {"line": kit.chances_popup(root, "ID_T", 1100, "LineCtrl")[3]
                                        .ref("LineCtrl")}),
        ("popup panel", lambda root: {"close": kit.popup_panel(root, "ID_T", 1720)[1].ref("Button")}),
    ]

    def test_each_builder(self):
        for name, build in self.BUILDERS:
            with self.subTest(name):
                tree = kit.screen_root("Screen", "ScreenCtrl", lambda f: f, build).dump()
                found = objects(tree)
                refs = list(references(tree))
                self.assertTrue(refs)
                for r in refs:
                    self.assertIn(r["ref"], found, r)
                    if "component" in r:
                        self.assertIsNotNone(component(found[r["ref"]], r["component"]), r)


class RecyclingList(unittest.TestCase):
    def test_control_fields(self):
        for fixed, keys in ((100, ["m_scrollView", "m_piecePrefab", "m_fixedSize", "m_itemSpacing"]),
                            (None, ["m_scrollView", "m_piecePrefab", "m_itemSpacing"])):
            with self.subTest(fixed=fixed):
                area = kit.Node("Area", kit.fill())
                lst = kit.recycling_list(area, "ListCtrl", row, "RowCtrl", 12, fixed)
                fields = component(lst.dump(), "ListCtrl")["fields"]
                # The field order is the file's: a reordering rewrites every committed screen.
                self.assertEqual(list(fields), keys)
                self.assertEqual(fields["m_scrollView"], {"ref": "Area/ScrollView",
                                                          "component": "OpalVerticalScrollView"})
                self.assertEqual(fields["m_piecePrefab"], {"ref": "Area/List/RowTemplate", "component": "RowCtrl"})
                self.assertEqual(fields["m_itemSpacing"], 12)

    def test_template_is_hidden_under_the_list(self):
        area = kit.Node("Area", kit.fill())
        kit.recycling_list(area, "ListCtrl", row, "RowCtrl", 12)
        tree = objects(area.dump())
        self.assertIs(tree["Area/List/RowTemplate"]["active"], False)
        self.assertEqual([c["name"] for c in tree["Area"]["children"]], ["ScrollView", "List"])


class ScrollRect(unittest.TestCase):
    def test_faces_and_axes(self):
        for face, axes, images in ((kit.CLEAR, {"m_horizontal": False}, 1),
                                   (None, {"m_vertical": False, "m_movementType": 2}, 0)):
            with self.subTest(face=face):
                scroll = kit.Node("Scroll", kit.fill())
                view, content = kit.scroll_rect(scroll, kit.fill(), kit.fill(10), face=face, **axes)
                fields = component(scroll.dump(), "ScrollRect")["fields"]
                self.assertEqual(fields, {"m_content": {"ref": "Scroll/Viewport/Content", "component": "RectTransform"},
                                          "m_viewport": {"ref": "Scroll/Viewport", "component": "RectTransform"},
                                          **axes})
                types = [c["type"] for c in view.dump()["components"]]
                self.assertEqual(types.count("Image"), images)
                self.assertIn("RectMask", types)


class Director(unittest.TestCase):
    def test_length_is_written_only_when_given(self):
        for seconds, fields in ((0.25, {"m_duration": 0.25}), (None, None)):
            with self.subTest(seconds=seconds):
                root = kit.Node("Root", kit.fill())
                self.assertEqual(kit.director(root, "PD", seconds), {"ref": "Root/PD", "component": "PlayableDirector"})
                pd = root.dump()["children"][0]
                self.assertEqual(pd["components"][0].get("fields"), fields)


class ChancesPopup(unittest.TestCase):
    def test_template_place(self):
        for in_lines, parent in ((True, "Root/Chances/Panel/Lines"), (False, "Root/Chances/Panel")):
            with self.subTest(in_lines=in_lines):
                root = kit.Node("Root", kit.fill())
                cover, close, lines, line = kit.chances_popup(root, "ID_T", 1300, "LineCtrl", in_lines)
                self.assertEqual(line.path, parent + "/LineTemplate")
                self.assertFalse(cover.active)
                self.assertFalse(line.active)
                height = lines.components[0]["fields"]["m_sizeDelta"][1]
                self.assertEqual(height, 1300 - 220)


class AddTexts(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.tables = []
        for index, (file, shipped) in enumerate((("en.json", "Old"), ("ja.json", "古い"))):
            path = os.path.join(self.dir.name, file)
            Path(path).write_text(json.dumps({"list": [{"key": "ID_KEPT", "localize": shipped},
                                                       {"key": "ID_OTHER", "localize": "x"}]}))
            self.tables.append((path, index))

    def rows(self, index):
        return json.loads(Path(self.tables[index][0]).read_text())["list"]

    def test_adds_missing_keeps_shipped_and_is_idempotent(self):
        texts = {"ID_KEPT": ("New", "新しい"), "ID_ADDED": ("Added", "追加"), "ID_LAST": ("Last", "最後")}
        kit.add_texts(texts, self.tables)
        first = [Path(p).read_text() for p, _ in self.tables]
        for index, words in ((0, ["Old", "x", "Added", "Last"]), (1, ["古い", "x", "追加", "最後"])):
            with self.subTest(table=index):
                self.assertEqual([r["localize"] for r in self.rows(index)], words)
                self.assertEqual([r["key"] for r in self.rows(index)], ["ID_KEPT", "ID_OTHER", "ID_ADDED", "ID_LAST"])
        kit.add_texts(texts, self.tables)
        self.assertEqual([Path(p).read_text() for p, _ in self.tables], first)
        # Japanese stays readable in the committed tables.
        self.assertIn("追加", first[1])


if __name__ == "__main__":
    unittest.main()
