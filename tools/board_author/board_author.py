#!/usr/bin/env python3
"""Turns a readable stage-board description into a stored board file.

A description is a JSON file:

    {
      "comment": "...",            optional, ignored
      "rows": ["v v v v",          one token per cell, blank-separated
               "v # v v",
               "v v v v"],
      "slides": ["b b b b", ...],  optional, same shape; or "slide": "b" for all
      "spawnerRows": [0],          optional: every open cell of these rows
      "spawners": [[2, 1]],        optional: single spawner cells
      "walls": [{"between": [[0, 1], [1, 1]]},      a wall on the border of two
                {"cell": [2, 3], "sides": "E"}],    neighbours, or sides of one cell
      "wormholes": [{"black": [1, 0], "white": [3, 2]}],
      "window": [row, col, rows, cols],              optional, default the board
      "logic": {"BlockWidth": 1.0, ...}              optional logic settings
    }

Cell tokens (gravity: the direction a resting block moves on):
    v DOWN   ^ UP   < LEFT   > RIGHT
    z LEFT_DOWN   c RIGHT_DOWN   q UP_LEFT   e UP_RIGHT
    . END (blocks rest here)      # closed (no cell)
Slide tokens: f FORWARD, l FORWARD_CCW, r FORWARD_CW, b FORWARD_BOTH,
L FORWARD_CROSS_CCW, R FORWARD_CROSS_CW, B FORWARD_CROSS_BOTH.
Wall sides: N W S E.

The stored form gets, per cell, the entry bits and entry points of the cells
that feed it (its gravity neighbours whose way is not walled, and the black
hole of a wormhole for its white hole), and the pipelines: each chain of
cells along gravity from a cell nothing flows into (and from every spawner),
with each member's flow (entry and exit direction) and its wall bits.

    board_author.py DESCRIPTION OUTPUT       write one board
    board_author.py --check DESCRIPTION OUTPUT
                                             fail when OUTPUT is not what
                                             DESCRIPTION gives
"""

import json
import math
import sys

INVALID = 99999
END = -999

GRAVITY = {"^": 0, "q": 1, "<": 2, "z": 3, "v": 4, "c": 5, ">": 6, "e": 7, ".": END}
SLIDES = {"f": 0, "l": 1, "r": 2, "b": 3, "L": 4, "R": 5, "B": 6}
OFFSETS = [(-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1)]
SIDES = {"N": 1, "W": 2, "S": 4, "E": 8}
BHOLE = 256
# Leaving in a direction is refused when all these sides are walled.
OUT_REFUSED = [1, 1 | 2, 2, 2 | 4, 4, 4 | 8, 8, 1 | 8]

LOGIC_DEFAULTS = {
    "m_boardType": 0, "m_milepostStartRow": 0, "m_milepostBoardCount": 0,
    "BlockWidth": 1.0, "BlockHeight": 1.0,
    "m_roundingFactorW": 1.0, "m_roundingFactorH": 1.0,
    "m_halfBlockWidth": 0.5, "m_halfBlockHeight": 0.5,
}


class BoardError(Exception):
    pass


# What the engine's board reader (match_engine/board/stage_board_file.cpp)
# accepts: a side of 1..256 cells, a window index within -256..256 and a
# window size of 1..256, finite numbers of at most 1e6.
MAX_SIDE = 256
MAX_NUMBER = 1.0e6


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def is_number(value):
    return (is_int(value) or isinstance(value, float)) and math.isfinite(value) and abs(value) <= MAX_NUMBER


def expect_list(value, what, item=None, item_what=""):
    """`value` as a list; with `item`, each element must pass it."""
    if not isinstance(value, list):
        raise BoardError(f"{what}: expected a list")
    for i, element in enumerate(value):
        if item is not None and not item(element):
            raise BoardError(f"{what}[{i}]: expected {item_what}")
    return value


def expect_object(value, what):
    if not isinstance(value, dict):
        raise BoardError(f"{what}: expected an object")
    return value


def leaves(walls, milepost):
    refused = OUT_REFUSED[milepost]
    return (walls & refused) != refused


def enters(walls, milepost):
    return leaves(walls, (milepost + 4) % 8)


def flow_value(flow_in, flow_out):
    d = (flow_out - flow_in) % 8
    if d == 4:
        raise BoardError("a flow cannot reverse its direction")
    return 7 * flow_in + (d if d < 4 else d - 1)


def side_bit(position):
    return {0: 1, 2: 2, 4: 4, 6: 8}.get(position, 0)


def arc_sides(flow_in, flow_out, step):
    entry = (flow_in + 4) % 8
    sides, pos = 0, (flow_out + step) % 8
    while pos != entry:
        sides |= side_bit(pos)
        pos = (pos + step) % 8
    return sides


def wall_bits(flow_in, flow_out, walls):
    bits = 0
    for bit, step in ((1, -1), (2, 1)):
        sides = arc_sides(flow_in, flow_out, step)
        if sides and (walls & sides) == sides:
            bits |= bit
    return bits


def parse_grid(lines, table, what, rows=None, cols=None):
    expect_list(lines, what, lambda v: isinstance(v, str), "a text")
    grid = []
    for r, line in enumerate(lines):
        tokens = line.split()
        if not tokens:
            raise BoardError(f"{what} row {r}: a row holds at least one cell")
        for c, token in enumerate(tokens):
            if token not in table:
                raise BoardError(f"{what} row {r}, column {c}: unknown token '{token}'")
        grid.append([table[t] for t in tokens])
    if rows is not None and len(grid) != rows:
        raise BoardError(f"{what}: expected {rows} rows, found {len(grid)}")
    width = cols if cols is not None else (len(grid[0]) if grid else 0)
    for r, row in enumerate(grid):
        if len(row) != width:
            raise BoardError(f"{what} row {r}: expected {width} cells, found {len(row)}")
    return grid


class Board:
    def __init__(self, desc):
        expect_object(desc, "description")
        lines = desc.get("rows")
        if not lines:
            raise BoardError("'rows' is missing or empty")
        expect_list(lines, "rows", lambda v: isinstance(v, str), "a text")
        closed_token = "#"
        self.closed = [[t == closed_token for t in line.split()] for line in lines]
        table = dict(GRAVITY)
        table[closed_token] = END
        self.gravity = parse_grid(lines, table, "rows")
        self.rows = len(self.gravity)
        self.cols = len(self.gravity[0])
        if self.rows > MAX_SIDE or self.cols > MAX_SIDE:
            raise BoardError(f"rows: a board has at most {MAX_SIDE} rows and columns")
        if "slides" in desc:
            self.slides = parse_grid(desc["slides"], SLIDES, "slides", self.rows, self.cols)
        else:
            token = desc.get("slide", "f")
            if not isinstance(token, str) or token not in SLIDES:
                raise BoardError(f"slide: unknown token '{token}'")
            self.slides = [[SLIDES[token]] * self.cols for _ in range(self.rows)]
        self.walls = [[0] * self.cols for _ in range(self.rows)]
        self.white_of = {}
        self.black_of = {}
        self.spawners = set()
        self.read_walls(desc.get("walls", []))
        self.read_wormholes(desc.get("wormholes", []))
        self.read_spawners(desc)

    def open_cell(self, r, c):
        return 0 <= r < self.rows and 0 <= c < self.cols and not self.closed[r][c]

    def point(self, value, what):
        if not (isinstance(value, list) and len(value) == 2 and all(is_int(v) for v in value)):
            raise BoardError(f"{what}: expected [row, column]")
        r, c = value
        if not self.open_cell(r, c):
            raise BoardError(f"{what}: ({r}, {c}) is not an open cell")
        return r, c

    def read_walls(self, walls):
        for i, wall in enumerate(expect_list(walls, "walls")):
            expect_object(wall, f"walls[{i}]")
            if "between" in wall:
                between = wall["between"]
                if not (isinstance(between, list) and len(between) == 2):
                    raise BoardError(f"walls[{i}].between: expected two cells")
                a = self.point(between[0], f"walls[{i}]")
                b = self.point(between[1], f"walls[{i}]")
                dr, dc = b[0] - a[0], b[1] - a[1]
                side = {(1, 0): ("S", "N"), (-1, 0): ("N", "S"), (0, 1): ("E", "W"), (0, -1): ("W", "E")}.get((dr, dc))
                if side is None:
                    raise BoardError(f"walls[{i}]: the cells are not side neighbours")
                self.walls[a[0]][a[1]] |= SIDES[side[0]]
                self.walls[b[0]][b[1]] |= SIDES[side[1]]
            else:
                r, c = self.point(wall.get("cell"), f"walls[{i}]")
                sides = wall.get("sides", "")
                if not isinstance(sides, str):
                    raise BoardError(f"walls[{i}].sides: expected a text of N, W, S, E")
                for s in sides:
                    if s not in SIDES:
                        raise BoardError(f"walls[{i}]: unknown side '{s}'")
                    self.walls[r][c] |= SIDES[s]

    def read_wormholes(self, holes):
        for i, hole in enumerate(expect_list(holes, "wormholes")):
            expect_object(hole, f"wormholes[{i}]")
            black = self.point(hole.get("black"), f"wormholes[{i}].black")
            white = self.point(hole.get("white"), f"wormholes[{i}].white")
            if black == white or black in self.white_of or white in self.black_of:
                raise BoardError(f"wormholes[{i}]: each hole joins two different cells once")
            self.white_of[black] = white
            self.black_of[white] = black

    def read_spawners(self, desc):
        for r in expect_list(desc.get("spawnerRows", []), "spawnerRows"):
            if not (is_int(r) and 0 <= r < self.rows):
                raise BoardError(f"spawnerRows: {r} is no row")
            self.spawners.update((r, c) for c in range(self.cols) if self.open_cell(r, c))
        for i, p in enumerate(expect_list(desc.get("spawners", []), "spawners")):
            self.spawners.add(self.point(p, f"spawners[{i}]"))

    def successor(self, r, c):
        """The cell a block leaving (r, c) enters, and the direction it enters in."""
        if (r, c) in self.white_of:
            wr, wc = self.white_of[(r, c)]
            g = self.gravity[wr][wc]
            return (wr, wc), (g if g != END else 4)
        g = self.gravity[r][c]
        if g == END:
            return None, None
        nr, nc = r + OFFSETS[g][0], c + OFFSETS[g][1]
        if not self.open_cell(nr, nc):
            return None, None
        if not leaves(self.walls[r][c], g) or not enters(self.walls[nr][nc], g):
            return None, None
        return (nr, nc), g

    def feeders(self):
        fed = {}
        for r in range(self.rows):
            for c in range(self.cols):
                if not self.open_cell(r, c):
                    continue
                nxt, _ = self.successor(r, c)
                if nxt is not None:
                    fed.setdefault(nxt, []).append((r, c))
        return fed

    def chain(self, start, fed):
        members, seen = [], set()
        cell = start
        flow_in = self.gravity[start[0]][start[1]]
        if flow_in == END:
            flow_in = 4
        while cell is not None:
            if cell in seen:
                raise BoardError(f"gravity loops through cell ({cell[0]}, {cell[1]})")
            seen.add(cell)
            nxt, next_in = self.successor(*cell)
            g = self.gravity[cell[0]][cell[1]]
            flow_out = g if g != END else flow_in
            members.append((cell, flow_in, flow_out))
            cell, flow_in = nxt, next_in
        return members

    def build(self):
        fed = self.feeders()
        for s in self.spawners:
            if s in fed:
                raise BoardError(f"spawner ({s[0]}, {s[1]}) is fed by another cell")
        starts = []
        for r in range(self.rows):
            for c in range(self.cols):
                if not self.open_cell(r, c) or (r, c) in fed:
                    continue
                lone_end = self.gravity[r][c] == END and self.successor(r, c)[0] is None
                if lone_end and (r, c) not in self.spawners:
                    continue
                starts.append((r, c))
        pipelines, memberships = [], {}
        for start in starts:
            members = self.chain(start, fed)
            index = len(pipelines)
            flags = []
            for m, (cell, flow_in, flow_out) in enumerate(members):
                flow = flow_value(flow_in, flow_out)
                flags.append(wall_bits(flow_in, flow_out, self.walls[cell[0]][cell[1]]))
                memberships.setdefault(cell, []).append(
                    {"m_pipelineIndex": index, "m_memberIndex": m, "m_flow": flow})
            pipelines.append({"m_startPoint": list(start), "m_maxMemberIndex": len(members) - 1,
                              "m_flowFlags": flags})
        self.check_loops(memberships)
        return pipelines, memberships, fed

    def check_loops(self, memberships):
        for r in range(self.rows):
            for c in range(self.cols):
                if self.open_cell(r, c) and (r, c) not in memberships and self.successor(r, c)[0] is not None:
                    raise BoardError(f"gravity loops through cell ({r}, {c})")

    def entry_bits(self, cell, feeders):
        bits, points = 0, []
        for f in sorted(feeders):
            if self.black_of.get(cell) == f:
                bits |= BHOLE
            else:
                d = OFFSETS.index((f[0] - cell[0], f[1] - cell[1]))
                bits |= 1 << d
            points.append(list(f))
        return bits, points

    def stored(self, desc):
        pipelines, memberships, fed = self.build()
        rows = []
        for r in range(self.rows):
            cols = []
            for c in range(self.cols):
                closed = self.closed[r][c]
                bits, points = (0, []) if closed else self.entry_bits((r, c), fed.get((r, c), []))
                white = self.white_of.get((r, c), (INVALID, INVALID))
                cols.append({
                    "m_milepost": 4 if closed else self.gravity[r][c],
                    "m_moveType": self.slides[r][c],
                    "m_point": [r, c],
                    "m_flags": 1 if closed else 0,
                    "m_entryBits": bits,
                    "m_pipelineInfos": [] if closed else memberships.get((r, c), []),
                    "m_persistentBarrierFlags": self.walls[r][c],
                    "m_whiteHolePoint": list(white),
                    "m_entryPoints": points,
                })
            rows.append({"m_cols": cols})
        window = desc.get("window", [0, 0, self.rows, self.cols])
        if not (isinstance(window, list) and len(window) == 4 and all(is_int(v) for v in window)):
            raise BoardError("window: expected [row, col, rows, cols]")
        if not all(-MAX_SIDE <= v <= MAX_SIDE for v in window[:2]):
            raise BoardError(f"window: row and col must lie within -{MAX_SIDE}..{MAX_SIDE}")
        if not all(1 <= v <= MAX_SIDE for v in window[2:]):
            raise BoardError(f"window: rows and cols must lie within 1..{MAX_SIDE}")
        logic = dict(LOGIC_DEFAULTS)
        for key, value in expect_object(desc.get("logic", {}), "logic").items():
            if key not in LOGIC_DEFAULTS:
                raise BoardError(f"logic: unknown setting '{key}'")
            logic[key] = value
        self.check_logic(logic, window)
        out = dict(logic)
        out.update({
            "RowNum": self.rows, "ColNum": self.cols,
            "TurnOnRowIndex": window[0], "TurnOnColIndex": window[1],
            "TurnOnRowSize": window[2], "TurnOnColSize": window[3],
            "m_board": {"m_rowNum": self.rows, "m_colNum": self.cols, "m_rows": rows,
                        "m_pipelineCtrl": {"m_pipelines": pipelines}},
        })
        return out


    def check_logic(self, logic, window):
        """The engine's checks of the logic settings, before a file is written."""
        integers = {"m_boardType": (0, 1), "m_milepostStartRow": (0, MAX_SIDE), "m_milepostBoardCount": (0, MAX_SIDE)}
        for key, (lo, hi) in integers.items():
            if not (is_int(logic[key]) and lo <= logic[key] <= hi):
                raise BoardError(f"logic.{key}: expected an integer within {lo}..{hi}")
        for key in ("BlockWidth", "BlockHeight", "m_roundingFactorW", "m_roundingFactorH",
                    "m_halfBlockWidth", "m_halfBlockHeight"):
            if not is_number(logic[key]):
                raise BoardError(f"logic.{key}: expected a number within -{MAX_NUMBER:g}..{MAX_NUMBER:g}")
        for key in ("BlockWidth", "BlockHeight"):
            if logic[key] <= 0:
                raise BoardError(f"logic.{key}: must be above 0")
        if logic["m_boardType"] != 1:
            return
        start, count = logic["m_milepostStartRow"], logic["m_milepostBoardCount"]
        if not 1 <= start < self.rows:
            raise BoardError("logic.m_milepostStartRow: must name a row below the play rows")
        top = min(max(window[0], 0), self.rows - 1)
        bottom = min(max(window[0] + window[2] - 1, 0), self.rows - 1)
        last = start + (bottom - top + 2) * count - 2
        if count > 0 and last >= self.rows:
            raise BoardError(f"logic.m_milepostBoardCount: stacked boards need rows up to {last}")


def render(stored):
    """One cell per line: diffs of authored boards stay readable."""
    board = stored["m_board"]
    head = {k: v for k, v in stored.items() if k != "m_board"}
    lines = ["{"]
    for key, value in head.items():
        lines.append(f"  {json.dumps(key)}: {json.dumps(value)},")
    lines.append('  "m_board": {')
    lines.append(f'    "m_rowNum": {board["m_rowNum"]}, "m_colNum": {board["m_colNum"]},')
    lines.append('    "m_rows": [')
    for r, row in enumerate(board["m_rows"]):
        lines.append('      {"m_cols": [')
        cells = [f"        {json.dumps(cell)}" for cell in row["m_cols"]]
        lines.append(",\n".join(cells))
        lines.append("      ]}" + ("," if r + 1 < len(board["m_rows"]) else ""))
    lines.append("    ],")
    lines.append('    "m_pipelineCtrl": {"m_pipelines": [')
    pipes = [f"      {json.dumps(p)}" for p in board["m_pipelineCtrl"]["m_pipelines"]]
    lines.append(",\n".join(pipes))
    lines.append("    ]}")
    lines.append("  }")
    lines.append("}")
    return "\n".join(lines) + "\n"


def author(description_path):
    with open(description_path, encoding="utf-8") as f:
        desc = json.load(f)
    return render(Board(desc).stored(desc))


def main(argv):
    check = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        text = author(args[0])
    except (BoardError, OSError, ValueError, RecursionError) as error:
        print(f"{args[0]}: {error}", file=sys.stderr)
        return 1
    if check:
        try:
            with open(args[1], encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print(f"{args[1]} is not what {args[0]} gives; run board_author.py again", file=sys.stderr)
            return 1
        return 0
    with open(args[1], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
