"""The stage ladder: one declarative list of the shipped stages after the
first three (which keep their own hand-tuned scenes in make_stage_scenes.py),
and of the witch world's and favour missions' later stages. Each entry names
its board shape, its colours, its turns and goals and the units it stands on;
make_stage_scenes.py turns every entry into a board description (through
tools/board_author), a stage scene and its table rows, so the whole ladder
comes from one run.

The ladder brings in one unit kind at a time: a kind first stands alone on
an easy board and is the stage's goal, then it comes back mixed with the
kinds met before. Goals: (goal kind, [types], count) with the goal kinds of
the regular mode: 0 extension, 1 brick, 2 special piece, 3 tile, 4 prop,
5 single, 6 tower, 7 fusion."""

# ---- board shapes ------------------------------------------------------------------------
# Each shape: (comment, rows). "#" a closed cell, a gravity token (v ^ < >)
# an open one. Every cell slides both ways; the spawners are the open cells
# of the edge the blocks fall away from.

def _open(rows, cols, token="v"):
    return [" ".join([token] * cols) for _ in range(rows)]


def _with_closed(rows, closed):
    grid = [line.split() for line in rows]
    for r, c in closed:
        grid[r][c] = "#"
    return [" ".join(line) for line in grid]


SHAPES = {
    "Square9": ("A plain 9 by 9 square.", _open(9, 9)),
    "Narrow7": ("Seven columns of nine rows.", _open(9, 7)),
    "Tall6": ("A tall, narrow board: six columns of ten rows.", _open(10, 6)),
    "Small7": ("A small 7 by 7 square.", _open(7, 7)),
    "Diamond": ("The corners closed, a diamond.", _with_closed(_open(9, 9), [
        (0, 0), (0, 1), (1, 0), (0, 7), (0, 8), (1, 8), (7, 0), (8, 0), (8, 1), (7, 8), (8, 8), (8, 7)])),
    "Frame": ("A closed 3 by 1 centre: the cells below it are fed by slides.", _with_closed(_open(9, 9), [
        (3, 4), (4, 4), (5, 4)])),
    "Twin": ("Two halves with a closed column between them low down.", _with_closed(_open(9, 9), [
        (5, 4), (6, 4), (7, 4), (8, 4)])),
    "Hourglass": ("Closed cells pinching the middle rows.", _with_closed(_open(9, 9), [
        (4, 0), (4, 1), (4, 7), (4, 8), (3, 0), (5, 8)])),
    "Steps": ("A stair of closed cells at the bottom left.", _with_closed(_open(9, 9), [
        (8, 0), (8, 1), (8, 2), (7, 0), (7, 1), (6, 0)])),
    "Wide10": ("Ten columns of eight rows.", _open(8, 10)),
    "Up9": ("Blocks rise: every column falls up from a spawner on the bottom row.", _open(9, 9, "^")),
    "Left9": ("Blocks move left: every row falls from a spawner on the right column.", _open(9, 9, "<")),
    "Worm9": ("A shelf closes the top of the bottom right corner; the corner is fed by slides past the "
              "shelf's end and by a wormhole from the bottom of the first column.", _with_closed(_open(9, 9), [
                  (4, 5), (4, 6), (4, 7), (4, 8)])),
}

# The wormholes of a shape: (black-hole cell, white-hole cell). A block that
# comes to rest on the black hole comes out of the white hole once it is free.
WORMHOLES = {"Worm9": [((8, 0), (5, 8))]}


def rect(r0, r1, c0, c1):
    """The cells of rows r0..r1 and columns c0..c1, both ends in."""
    return [(r, c) for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)]


def props(t, cells, life=1):
    return [("prop", t, r, c, life) for r, c in cells]


def singles(t, cells, life=1):
    return [("single", t, r, c, life) for r, c in cells]


def tiles(t, cells, life=1, hp=1):
    return [("tile", t, r, c, life, hp) for r, c in cells]


def exts(t, cells, hp=1):
    return [("ext", t, r, c, hp) for r, c in cells]


def towers(t, cells, v=(3, 1, 1)):
    return [("tower", t, r, c) + tuple(v) for r, c in cells]


def barriers(t, cells):
    return [("barrier", t, r, c) for r, c in cells]


def black_holes(cells, singles_taken=(), bricks_taken=()):
    """Plain black holes: each swallows the singles of `singles_taken` and
    the brick colours of `bricks_taken` that come to rest on its cell."""
    single_mask = sum(1 << t for t in singles_taken)
    brick_mask = sum(1 << t for t in bricks_taken)
    return [("black_hole", r, c, brick_mask, single_mask) for r, c in cells]


def ship_loop(cells):
    """A closed route of fairways, each cell to the next and the last back
    to the first (neighbouring cells), a ship on every one: each turn every
    ship sails one cell on with the block it carries."""
    return [("ships", list(cells))]


# Unit type names, for reading the list.
STEAK, DELIVERY, STONE, GIFT, MSTONE_V, MSTONE_H, THREAD, BASKET, BRICK_GLASS, GOLD_NOTE, SKILL_GLASS, BIG_STONE = \
    range(12)
GRASS, HONEY, BUBBLE, SUPER_BUBBLE, COVER, SUPER_COVER, BUBBLE_TWO, SUPER_BUBBLE_TWO = range(8)
COOKIE, NOTE, BAT, ASH, MINI_ASH, PAPRIKA = range(6)
CHAIN, ICE, TURN, ARMOR = range(4)
EXT_TOWER, GRILL = range(2)
K_EXT, K_BRICK, K_SKILL, K_TILE, K_PROP, K_SINGLE, K_TOWER, K_FUSION = range(8)


def S(shape, turns, goals, units=(), colours=6, star=(3, 6), name=None):
    return {"shape": shape, "turns": turns, "goals": goals, "units": list(units), "colours": colours,
            "star": star, "name": name}


# The regular stages from the fourth on (index 3 onwards).
REGULAR = [
    # Bricks on new shapes.
    S("Narrow7", 16, [(K_BRICK, [1], 14)], colours=5),
    S("Diamond", 18, [(K_BRICK, [2], 14), (K_BRICK, [4], 14)], colours=5),
    S("Tall6", 18, [(K_BRICK, [0], 18)], colours=5),
    # Stones: a prop that breaks from matches beside it.
    S("Square9", 20, [(K_PROP, [STONE], 6)], props(STONE, [(6, 1), (6, 3), (6, 5), (6, 7), (7, 2), (7, 6)], 1),
      colours=5),
    S("Frame", 20, [(K_PROP, [STONE], 8)], props(STONE, rect(7, 8, 1, 2) + rect(7, 8, 6, 7), 2), colours=5),
    # Delivery boxes.
    S("Square9", 20, [(K_PROP, [DELIVERY], 6)], props(DELIVERY, rect(7, 7, 1, 3) + rect(7, 7, 5, 7), 1),
      colours=5),
    S("Twin", 22, [(K_PROP, [DELIVERY], 4), (K_PROP, [STONE], 4)],
      props(DELIVERY, [(4, 1), (4, 7), (4, 3), (4, 5)], 2) + props(STONE, [(8, 1), (8, 2), (8, 6), (8, 7)], 1),
      colours=5),
    # Gift boxes.
    S("Square9", 20, [(K_PROP, [GIFT], 4)], [("gift", 4, 1), ("gift", 4, 4), ("gift", 4, 7), ("gift", 6, 4)],
      colours=5),
    # Grass: paint the floor.
    S("Square9", 20, [(K_TILE, [GRASS], 20)], tiles(GRASS, rect(7, 8, 2, 6)), colours=5),
    S("Diamond", 22, [(K_TILE, [GRASS], 30), (K_PROP, [STONE], 4)],
      tiles(GRASS, rect(4, 5, 2, 6)) + props(STONE, [(7, 3), (7, 5), (6, 2), (6, 6)], 1), colours=5),
    # Steak.
    S("Square9", 22, [(K_PROP, [STEAK], 3)], props(STEAK, [(6, 2), (6, 4), (6, 6)], 2), colours=5),
    # Cookies: a single that takes hits.
    S("Square9", 20, [(K_SINGLE, [COOKIE], 6)], singles(COOKIE, [(5, 1), (5, 3), (5, 5), (5, 7), (7, 2), (7, 6)], 1),
      colours=5),
    S("Hourglass", 22, [(K_SINGLE, [COOKIE], 6), (K_TILE, [GRASS], 16)],
      singles(COOKIE, [(6, 2), (6, 4), (6, 6), (2, 2), (2, 4), (2, 6)], 2) + tiles(GRASS, rect(7, 8, 1, 7)[:16]),
      colours=5),
    # Ice on bricks.
    S("Square9", 20, [(K_EXT, [ICE], 12)], exts(ICE, rect(6, 7, 2, 7)), colours=5),
    S("Narrow7", 22, [(K_EXT, [ICE], 14), (K_PROP, [STONE], 3)],
      exts(ICE, rect(4, 5, 0, 6)) + props(STONE, [(8, 1), (8, 3), (8, 5)], 1), colours=5),
    # Chains.
    S("Square9", 20, [(K_EXT, [CHAIN], 10)], exts(CHAIN, rect(5, 5, 0, 4) + rect(6, 6, 4, 8)), colours=5),
    S("Twin", 22, [(K_EXT, [CHAIN], 8), (K_SINGLE, [COOKIE], 4)],
      exts(CHAIN, rect(3, 3, 0, 3) + rect(3, 3, 5, 8)) + singles(COOKIE, [(7, 1), (7, 7), (8, 2), (8, 6)], 1),
      colours=5),
    # Honey spreads.
    S("Square9", 22, [(K_TILE, [HONEY], 8)], tiles(HONEY, [(7, 1), (7, 3), (7, 5), (7, 7), (8, 0), (8, 2), (8, 6),
                                                          (8, 8)]), colours=5),
    # Bubbles stand in a block's place.
    S("Square9", 20, [(K_TILE, [BUBBLE], 8)], tiles(BUBBLE, rect(7, 8, 3, 6)), colours=5),
    S("Steps", 22, [(K_TILE, [BUBBLE], 6), (K_EXT, [ICE], 8)],
      tiles(BUBBLE, rect(4, 5, 3, 5)) + exts(ICE, rect(7, 8, 4, 7)), colours=5),
    # Cover over bricks.
    S("Square9", 20, [(K_TILE, [COVER], 10)], tiles(COVER, rect(5, 6, 2, 6)), colours=5),
    # Middle stones (two cells).
    S("Square9", 22, [(K_PROP, [MSTONE_V], 3)], props(MSTONE_V, [(7, 1), (7, 4), (7, 7)], 1), colours=5),
    S("Square9", 22, [(K_PROP, [MSTONE_H], 3)], props(MSTONE_H, [(7, 0), (7, 3), (7, 6)], 1), colours=5),
    # Bigger props.
    S("Square9", 24, [(K_PROP, [BIG_STONE], 2)], props(BIG_STONE, [(8, 1), (8, 6)], 1), colours=5),
    # The attendance unlocks after here.
    S("Frame", 24, [(K_PROP, [BIG_STONE], 1), (K_TILE, [GRASS], 12), (K_EXT, [CHAIN], 4)],
      props(BIG_STONE, [(8, 3)], 2) + tiles(GRASS, rect(6, 6, 0, 8)[:6] + rect(2, 2, 1, 6)) +
      exts(CHAIN, [(1, 1), (1, 7), (2, 0), (2, 8)]), colours=5),
    # Paprika.
    S("Square9", 22, [(K_SINGLE, [PAPRIKA], 4)], singles(PAPRIKA, [(6, 1), (6, 7), (8, 3), (8, 5)], 1), colours=5),
    # Ash.
    S("Square9", 22, [(K_SINGLE, [ASH], 5)], singles(ASH, [(7, 0), (7, 2), (7, 4), (7, 6), (7, 8)], 1), colours=5),
    S("Square9", 22, [(K_SINGLE, [MINI_ASH], 5)], singles(MINI_ASH, [(6, 0), (6, 2), (6, 4), (6, 6), (6, 8)], 1),
      colours=5),
    # Notes and bats: no hit breaks them; they leave through the black holes
    # along the bottom row, which take nothing else.
    S("Square9", 22, [(K_SINGLE, [NOTE], 4)], singles(NOTE, [(6, 1), (6, 3), (6, 5), (6, 7)], 1) +
      black_holes(rect(8, 8, 0, 8), singles_taken=[NOTE]), colours=5),
    S("Square9", 22, [(K_SINGLE, [BAT], 4)], singles(BAT, [(6, 2), (6, 6), (5, 4), (4, 4)], 1) +
      black_holes(rect(8, 8, 0, 8), singles_taken=[BAT]), colours=5),
    # Towers.
    # A grill holds at its second level and takes its steak at the first
    # with a second hit the next turn (a quiet turn there brings it back to
    # the top): two grills on the second level, a steak each to take.
    S("Square9", 22, [(K_TOWER, [GRILL], 2)], towers(GRILL, [(7, 2), (7, 6)], (2, 0, 0)), colours=5),
    S("Square9", 24, [(K_TOWER, [EXT_TOWER], 2), (K_EXT, [ICE], 6)],
      towers(EXT_TOWER, [(7, 2), (7, 6)]) + exts(ICE, rect(8, 8, 1, 3) + rect(8, 8, 5, 7)), colours=5),
    # Turn and armour extensions.
    S("Square9", 22, [(K_EXT, [ARMOR], 8)], exts(ARMOR, rect(6, 7, 3, 6)), colours=5),
    # A turn extension counts down the turns: at 0 the stage is lost.
    S("Square9", 22, [(K_EXT, [TURN], 4)], exts(TURN, [(6, 2), (6, 6), (7, 3), (7, 5)], 12), colours=5),
    # Super tiles.
    S("Square9", 24, [(K_TILE, [SUPER_BUBBLE], 4)], tiles(SUPER_BUBBLE, [(7, 2), (7, 6), (8, 2), (8, 6)], 2, 3),
      colours=5),
    S("Square9", 24, [(K_TILE, [SUPER_COVER], 6)], tiles(SUPER_COVER, rect(6, 6, 1, 3) + rect(6, 6, 5, 7), 2, 3),
      colours=5),
    S("Square9", 22, [(K_TILE, [BUBBLE_TWO], 6)], tiles(BUBBLE_TWO, rect(8, 8, 1, 3) + rect(8, 8, 5, 7)), colours=5),
    S("Square9", 24, [(K_TILE, [SUPER_BUBBLE_TWO], 4)],
      tiles(SUPER_BUBBLE_TWO, [(7, 1), (7, 7), (8, 3), (8, 5)], 2, 3), colours=5),
    # Glass boxes and the gold note.
    S("Square9", 22, [(K_PROP, [BRICK_GLASS], 4)], [("glass", 6, 1), ("glass", 6, 3), ("glass", 6, 5), ("glass", 6, 7)],
      colours=5),
    S("Square9", 22, [(K_PROP, [GOLD_NOTE], 4)], props(GOLD_NOTE, [(7, 1), (7, 3), (7, 5), (7, 7)], 1), colours=5),
    S("Square9", 22, [(K_PROP, [SKILL_GLASS], 4)], props(SKILL_GLASS, [(7, 1), (7, 3), (7, 5), (7, 7)], 1),
      colours=5),
    # Thread and its basket.
    S("Square9", 24, [(K_PROP, [THREAD], 1)], props(THREAD, [(8, 3)], 3), colours=5),
    S("Square9", 24, [(K_PROP, [BASKET], 2)], props(BASKET, [(8, 1), (8, 6)], 1), colours=5),
    # Barriers.
    S("Square9", 22, [(K_BRICK, [3], 20)], barriers(0, [(5, 3), (5, 4), (5, 5)]), colours=5),
    S("Square9", 22, [(K_BRICK, [2], 20)], barriers(1, [(5, 3), (5, 4), (5, 5)]), colours=5),
    # Special pieces and fusions as goals.
    S("Square9", 22, [(K_SKILL, [1, 2], 4)], colours=5),
    # Ships: two loops of four fairways low on the board, turning opposite ways.
    S("Square9", 22, [(K_BRICK, [1], 16), (K_BRICK, [3], 16)],
      ship_loop([(6, 1), (6, 2), (7, 2), (7, 1)]) + ship_loop([(6, 7), (7, 7), (7, 6), (6, 6)]), colours=5),
    S("Square9", 24, [(K_FUSION, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10], 1)], colours=5),
    # Gravity from other sides.
    S("Up9", 20, [(K_BRICK, [1], 16)], colours=5),
    S("Left9", 20, [(K_BRICK, [4], 16)], colours=5),
    # Mixed stages from here on.
    S("Wide10", 24, [(K_PROP, [STONE], 6), (K_EXT, [ICE], 8)],
      props(STONE, rect(7, 7, 2, 7)) + exts(ICE, rect(4, 4, 1, 8)), colours=5),
    S("Diamond", 24, [(K_SINGLE, [COOKIE], 6), (K_TILE, [HONEY], 4)],
      singles(COOKIE, rect(6, 6, 2, 4) + rect(6, 6, 5, 7)[:3], 2) + tiles(HONEY, [(8, 3), (8, 5), (7, 1), (7, 7)]),
      colours=5),
    S("Hourglass", 24, [(K_PROP, [DELIVERY], 4), (K_EXT, [CHAIN], 6)],
      props(DELIVERY, [(7, 2), (7, 3), (7, 5), (7, 6)], 2) + exts(CHAIN, rect(2, 2, 2, 7)), colours=5),
    S("Square9", 24, [(K_TILE, [GRASS], 30), (K_SINGLE, [PAPRIKA], 2)],
      tiles(GRASS, rect(6, 8, 0, 8)[:20]) + singles(PAPRIKA, [(3, 2), (3, 6)], 1), colours=5),
    S("Twin", 24, [(K_TILE, [BUBBLE], 6), (K_PROP, [GIFT], 2)],
      tiles(BUBBLE, rect(3, 3, 0, 2) + rect(3, 3, 6, 8)) + [("gift", 6, 2), ("gift", 6, 6)], colours=5),
    S("Frame", 24, [(K_TOWER, [GRILL], 1), (K_EXT, [ARMOR], 6)],
      towers(GRILL, [(7, 4)], (1, 0, 0)) + exts(ARMOR, rect(6, 6, 0, 2) + rect(6, 6, 6, 8)), colours=5),
    S("Tall6", 24, [(K_PROP, [MSTONE_V], 2), (K_EXT, [ICE], 6)],
      props(MSTONE_V, [(9, 1), (9, 4)], 1) + exts(ICE, rect(5, 5, 0, 5)), colours=5),
    S("Steps", 24, [(K_SINGLE, [ASH], 3), (K_TILE, [COVER], 6)],
      singles(ASH, [(5, 2), (5, 4), (5, 6)]) + tiles(COVER, rect(3, 3, 2, 7)), colours=5),
    S("Square9", 25, [(K_PROP, [BIG_STONE], 1), (K_PROP, [STONE], 4), (K_EXT, [CHAIN], 4)],
      props(BIG_STONE, [(8, 4)], 2) + props(STONE, [(8, 1), (8, 2), (8, 7), (8, 8)]) +
      exts(CHAIN, [(5, 1), (5, 3), (5, 5), (5, 7)]), colours=5),
    S("Square9", 25, [(K_TILE, [GRASS], 24), (K_TILE, [BUBBLE_TWO], 3)],
      tiles(GRASS, rect(7, 8, 0, 8)[:12]) + tiles(BUBBLE_TWO, [(4, 2), (4, 4), (4, 6)]), colours=5),
    S("Up9", 24, [(K_PROP, [STONE], 4), (K_EXT, [ICE], 6)],
      props(STONE, [(1, 1), (1, 3), (1, 5), (1, 7)]) + exts(ICE, rect(4, 4, 1, 6)), colours=5),
    S("Left9", 24, [(K_SINGLE, [COOKIE], 4), (K_EXT, [CHAIN], 4)],
      singles(COOKIE, [(1, 1), (3, 1), (5, 1), (7, 1)]) + exts(CHAIN, [(2, 4), (4, 4), (6, 4), (8, 4)]), colours=5),
    S("Narrow7", 24, [(K_TILE, [HONEY], 3), (K_PROP, [DELIVERY], 3)],
      tiles(HONEY, [(8, 0), (8, 3), (8, 6)]) + props(DELIVERY, [(5, 1), (5, 3), (5, 5)], 2), colours=5),
    S("Diamond", 25, [(K_TOWER, [EXT_TOWER], 1), (K_SINGLE, [PAPRIKA], 2), (K_EXT, [ICE], 4)],
      towers(EXT_TOWER, [(6, 4)]) + singles(PAPRIKA, [(4, 2), (4, 6)]) + exts(ICE, rect(8, 8, 2, 5)), colours=5),
    S("Square9", 25, [(K_PROP, [GOLD_NOTE], 2), (K_PROP, [BRICK_GLASS], 2), (K_TILE, [GRASS], 12)],
      props(GOLD_NOTE, [(7, 2), (7, 6)]) + [("glass", 5, 3), ("glass", 5, 5)] + tiles(GRASS, rect(8, 8, 0, 8)[:6]),
      colours=5),
    S("Hourglass", 25, [(K_TILE, [SUPER_COVER], 3), (K_SINGLE, [MINI_ASH], 3)],
      tiles(SUPER_COVER, [(2, 2), (2, 4), (2, 6)], 2, 3) + singles(MINI_ASH, [(7, 2), (7, 4), (7, 6)]), colours=5),
    S("Wide10", 25, [(K_PROP, [MSTONE_H], 2), (K_EXT, [TURN], 4), (K_TILE, [BUBBLE], 4)],
      props(MSTONE_H, [(7, 1), (7, 7)]) + exts(TURN, rect(5, 5, 3, 6), 14) + tiles(BUBBLE, rect(7, 7, 4, 5) +
                                                                                    rect(6, 6, 4, 5)), colours=5),
    S("Twin", 25, [(K_SINGLE, [NOTE], 2), (K_PROP, [STONE], 4), (K_EXT, [ARMOR], 4)],
      singles(NOTE, [(1, 2), (1, 6)]) + props(STONE, [(8, 0), (8, 2), (8, 6), (8, 8)]) +
      exts(ARMOR, [(4, 1), (4, 3), (4, 5), (4, 7)]), colours=5),
    S("Square9", 26, [(K_PROP, [THREAD], 1), (K_SINGLE, [COOKIE], 4)],
      props(THREAD, [(8, 3)], 2) + singles(COOKIE, [(6, 0), (6, 8), (8, 0), (8, 8)], 2), colours=5),
    S("Frame", 26, [(K_TILE, [SUPER_BUBBLE], 2), (K_TOWER, [GRILL], 1), (K_EXT, [CHAIN], 4)],
      tiles(SUPER_BUBBLE, [(7, 2), (7, 6)], 2, 3) + towers(GRILL, [(8, 4)], (1, 0, 0)) +
      exts(CHAIN, [(2, 1), (2, 3), (2, 5), (2, 7)]), colours=5),
    # The weekly challenge opens after this stage.
    S("Square9", 26, [(K_PROP, [SKILL_GLASS], 2), (K_PROP, [BASKET], 1), (K_SINGLE, [BAT], 2), (K_TILE, [GRASS], 10)],
      props(SKILL_GLASS, [(6, 1), (6, 7)]) + props(BASKET, [(8, 4)]) + singles(BAT, [(2, 3), (2, 5)]) +
      tiles(GRASS, rect(8, 8, 0, 2) + rect(8, 8, 6, 8)), colours=5),
    S("Diamond", 26, [(K_BRICK, [0], 20), (K_EXT, [ICE], 8), (K_PROP, [STONE], 4)],
      exts(ICE, rect(3, 3, 1, 8)[:8]) + props(STONE, [(7, 2), (7, 3), (7, 5), (7, 6)]), colours=5),
    # A wormhole feeds the corner under a shelf, where the stones stand.
    S("Worm9", 24, [(K_PROP, [STONE], 4), (K_BRICK, [2], 15)], props(STONE, rect(8, 8, 5, 8)), colours=5),
]

# The witch world's stages from the fourth on: regular turns and goals.
WITCH = [
    S("Diamond", 20, [(K_PROP, [STONE], 4)], props(STONE, [(7, 2), (7, 3), (7, 5), (7, 6)]), colours=5),
    S("Twin", 22, [(K_EXT, [ICE], 8)], exts(ICE, rect(6, 6, 0, 3) + rect(6, 6, 5, 8)), colours=5),
    S("Narrow7", 22, [(K_SINGLE, [COOKIE], 4), (K_TILE, [GRASS], 10)],
      singles(COOKIE, [(6, 1), (6, 5), (4, 3), (2, 3)]) + tiles(GRASS, rect(8, 8, 0, 6) + [(7, 0), (7, 3), (7, 6)]),
      colours=5),
]

# The favour missions' stages from the third on: score against the clock.
# (shape, seconds, score thresholds, units).
FAVOUR = [
    ("Square9", 60, [7000, 14000, 22000], props(STONE, [(7, 2), (7, 6)])),
    ("Diamond", 50, [6000, 12000, 20000], exts(ICE, rect(6, 6, 2, 6))),
    ("Twin", 60, [7000, 14000, 22000], tiles(GRASS, rect(8, 8, 0, 3) + rect(8, 8, 5, 8))),
]


# ---- tuning -------------------------------------------------------------------------------
# ladder_tuning.json (written by tune_ladder.py from the level check's
# results) holds each tuned stage's turns and goals; they replace the
# entry's own.

def load_tuning():
    import json
    import os
    path = os.path.join(os.path.dirname(__file__), "ladder_tuning.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return json.load(f)


def tuned(entry, tuning):
    if not tuning:
        return entry
    entry = dict(entry)
    entry["turns"] = tuning["turns"]
    entry["goals"] = [tuple(g) for g in tuning["goals"]]
    return entry


def first_entry(row):
    """An entry of the turns, goals and stars of one of the first three
    stages' rows of the regular data table (their scenes are hand-made),
    so the tuning is laid over them as over the ladder's own entries."""
    goals = []
    for goal in row["m_goals"]:
        kind = next(k for k, t in enumerate(goal["m_typeTable"]) if t["m_types"])
        goals.append((kind, list(goal["m_typeTable"][kind]["m_types"]), goal["m_goalCount"]))
    return {"turns": row["m_turnCount"], "goals": goals, "star": (row["m_Star2"], row["m_Star3"])}


def scene_entries(first_rows=()):
    """Scene name: entry, for the first stages (from their rows
    `first_rows`), the regular and witch stages of the list."""
    scenes = {"Stage_{:04d}".format(n + 1): first_entry(row) for n, row in enumerate(first_rows)}
    for n, entry in enumerate(REGULAR):
        scenes["Stage_{:04d}".format(n + 4)] = entry
    for n, entry in enumerate(WITCH):
        scenes["WW_Stage_{:04d}".format(n + 4)] = entry
    return scenes
