#!/usr/bin/env python3
"""Writes the town's walkable ground (content/town/town_walkable.json).

The town stands on a plaza at height 1, 96 x 72 units, cut into 12-unit
blocks: every block whose column and row are both odd is a building the
characters walk around, the rest are streets and squares. Each walkable
block is two triangles; Recast joins neighbouring blocks into one mesh.
Rerun after changing the layout; the output is committed.
"""
import json
import os

GROUND_Y = 1.0
BLOCK = 12.0
COLUMNS, ROWS = 8, 6
ORIGIN_X, ORIGIN_Z = -48.0, -36.0


def main():
    vertices, triangles = [], []
    for j in range(ROWS):
        for i in range(COLUMNS):
            if i % 2 == 1 and j % 2 == 1:
                continue  # a building
            x0, z0 = ORIGIN_X + i * BLOCK, ORIGIN_Z + j * BLOCK
            x1, z1 = x0 + BLOCK, z0 + BLOCK
            base = len(vertices)
            vertices += [[x0, GROUND_Y, z0], [x0, GROUND_Y, z1], [x1, GROUND_Y, z1], [x1, GROUND_Y, z0]]
            # Counter-clockwise seen from above: the faces look up.
            triangles += [[base, base + 1, base + 2], [base, base + 2, base + 3]]
    doc = {
        "cellSize": 0.25,
        "cellHeight": 0.1,
        "agentRadius": 0.5,
        "agentHeight": 2.0,
        "agentMaxClimb": 0.4,
        "agentMaxSlope": 45,
        "vertices": vertices,
        "triangles": triangles,
    }
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    out = os.path.join(root, "content", "town", "town_walkable.json")
    with open(out, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
