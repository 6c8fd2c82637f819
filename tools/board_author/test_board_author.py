"""The board authoring tool on bad descriptions: each is reported as
"<file>: <error>" with exit status 1 and writes nothing, never a Python
exception, and never a board the engine's reader would refuse."""

import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_author  # noqa: E402

GOOD = {"rows": ["v v", "v v"], "spawnerRows": [0]}

BAD = [
    # (description, the error after "<file>: ")
    ([1, 2], "description: expected an object"),
    ({"rows": "v v"}, "rows: expected a list"),
    ({"rows": ["v v", 7]}, "rows[1]: expected a text"),
    ({"rows": ["", ""]}, "rows row 0: a row holds at least one cell"),
    ({"rows": ["v v", " "]}, "rows row 1: a row holds at least one cell"),
    ({"rows": ["v " * 257]}, "rows: a board has at most 256 rows and columns"),
    ({"rows": ["v v"], "slides": "b b"}, "slides: expected a list"),
    ({"rows": ["v v"], "slides": [3]}, "slides[0]: expected a text"),
    ({"rows": ["v v"], "slide": ["b"]}, "slide: unknown token '['b']'"),
    ({"rows": ["v v"], "spawnerRows": 0}, "spawnerRows: expected a list"),
    ({"rows": ["v v"], "spawnerRows": [True]}, "spawnerRows: True is no row"),
    ({"rows": ["v v"], "spawners": {"a": 1}}, "spawners: expected a list"),
    ({"rows": ["v v"], "spawners": [[0, False]]}, "spawners[0]: expected [row, column]"),
    ({"rows": ["v v"], "walls": {}}, "walls: expected a list"),
    ({"rows": ["v v"], "walls": ["N"]}, "walls[0]: expected an object"),
    ({"rows": ["v v"], "walls": [{"between": 5}]}, "walls[0].between: expected two cells"),
    ({"rows": ["v v"], "walls": [{"cell": [0, 0], "sides": 4}]}, "walls[0].sides: expected a text of N, W, S, E"),
    ({"rows": ["v v"], "wormholes": [[0, 0]]}, "wormholes[0]: expected an object"),
    ({"rows": ["v v"], "wormholes": 1}, "wormholes: expected a list"),
    ({"rows": ["v v"], "window": [0, 0, -1, 2]}, "window: rows and cols must lie within 1..256"),
    ({"rows": ["v v"], "window": [0, 0, 0, 2]}, "window: rows and cols must lie within 1..256"),
    ({"rows": ["v v"], "window": [300, 0, 1, 2]}, "window: row and col must lie within -256..256"),
    ({"rows": ["v v"], "window": [0, 0, 1.5, 2]}, "window: expected [row, col, rows, cols]"),
    ({"rows": ["v v"], "logic": []}, "logic: expected an object"),
    ({"rows": ["v v"], "logic": {"BlockWidth": "1"}}, "logic.BlockWidth: expected a number within -1e+06..1e+06"),
    ({"rows": ["v v"], "logic": {"BlockWidth": 0}}, "logic.BlockWidth: must be above 0"),
    ({"rows": ["v v"], "logic": {"m_halfBlockWidth": 1e9}},
     "logic.m_halfBlockWidth: expected a number within -1e+06..1e+06"),
    ({"rows": ["v v"], "logic": {"m_boardType": 2}}, "logic.m_boardType: expected an integer within 0..1"),
    ({"rows": ["v v"], "logic": {"m_boardType": True}}, "logic.m_boardType: expected an integer within 0..1"),
    ({"rows": ["v v"], "logic": {"m_boardType": 1, "m_milepostStartRow": 0}},
     "logic.m_milepostStartRow: must name a row below the play rows"),
    ({"rows": ["v v", "v v", "v v"], "window": [0, 0, 1, 2],
      "logic": {"m_boardType": 1, "m_milepostStartRow": 1, "m_milepostBoardCount": 2}},
     "logic.m_milepostBoardCount: stacked boards need rows up to 3"),
]


class BoardAuthorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.description = os.path.join(self.dir.name, "board.json")
        self.output = os.path.join(self.dir.name, "out.json")

    def run_tool(self, text):
        with open(self.description, "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode("utf-8"))
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            status = board_author.main(["board_author.py", self.description, self.output])
        return status, err.getvalue()

    def test_each_bad_description_is_one_error_line_and_writes_nothing(self):
        for description, error in BAD:
            with self.subTest(description=description):
                status, err = self.run_tool(json.dumps(description))
                self.assertEqual(status, 1)
                self.assertEqual(err, f"{self.description}: {error}\n")
                self.assertFalse(os.path.exists(self.output))

    def test_text_that_is_no_json_is_one_error_line(self):
        for text in ["{", b'{"rows": ["v \xff"]}', "[" * 100000]:
            with self.subTest(text=text[:8]):
                status, err = self.run_tool(text)
                self.assertEqual(status, 1)
                self.assertTrue(err.startswith(f"{self.description}: "), err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertFalse(os.path.exists(self.output))

    def test_a_good_description_writes_a_board(self):
        status, err = self.run_tool(json.dumps(GOOD))
        self.assertEqual((status, err), (0, ""))
        with open(self.output, encoding="utf-8") as f:
            stored = json.load(f)
        self.assertEqual((stored["RowNum"], stored["ColNum"]), (2, 2))
        self.assertEqual((stored["TurnOnRowSize"], stored["TurnOnColSize"]), (2, 2))


if __name__ == "__main__":
    unittest.main()
