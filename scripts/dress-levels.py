#!/usr/bin/env python3
"""Dresses the levels with props: writes templates/dressing/<level>.json for every level under
data/levels/ and adds it to the level as its "Dressing" child when the level has none yet.

Inside the pen the dressing lies flat (dirt paths from the start to the rings, darker patches of
grass, flower patches, crop rows), so it never stands in an animal's way nor hides the saucer;
the fence gets posts and a gate. Outside, beside the pen, stand trees, bushes, rocks, a barn, a
silo, hay, a pond and a trough. Nothing is placed beyond the near and far fences: the levels
before and after lie there. The placement is drawn from the level's name, so running the script
again gives the same dressing; edit the level's layout first, then run it.

Usage: scripts/dress-levels.py [DATA_DIR]
"""
import json
import math
import pathlib
import random
import sys

DATA = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "data")
HALF = 10.0  # half the pen's side (the fences stand there)
PATH_COLOR = [0.74, 0.6, 0.42, 1]


def load(path):
    return json.loads(path.read_text())


def save(path, data):
    path.write_text(json.dumps(data, indent=2) + "\n")


def child(node, name):
    return next((c for c in node.get("children", []) if c.get("name") == name), None)


def layout(level):
    """The points of the pen to keep clear and to lead paths to: the start and the rings."""
    root = level["root"]
    base = load(DATA / root["template"])["root"] if "template" in root else root
    points = {}
    for name in ("StartPosition", "SellPoint", "UpgradePoint", "NextLevelArea", "RecyclingArea", "UpgradeArea"):
        node = child(root, name) or child(base, name)
        if node and "position" in node:
            points[name] = node["position"]
    animals = [a.get("position", [0, 0, 0]) for a in (child(root, "Animals") or {}).get("children", [])]
    return points, animals


def prop(kind, name, x, z, yaw=0.0):
    return {"template": f"templates/props/{kind}.json", "name": name, "position": [round(x, 2), 0, round(z, 2)],
            "rotation": [0, round(yaw % 360, 1), 0]}


def flat(name, shape, x, z, size, color, yaw=0.0, y=0.012):
    return {"name": name, "position": [round(x, 2), y, round(z, 2)], "rotation": [0, round(yaw % 360, 1), 0],
            "components": [{"type": "MeshRenderer", "shape": shape, "size": size,
                            "materials": [{"shader": "Lit", "color": color}]}]}


def path(name, a, b, stop):
    dx, dz = b[0] - a[0], b[2] - a[2]
    length = math.hypot(dx, dz) - stop
    if length <= 0.5:
        return None
    ux, uz = dx / (length + stop), dz / (length + stop)
    mid = (a[0] + ux * length / 2, a[2] + uz * length / 2)
    return flat(name, "Box", mid[0], mid[1], [0.9, 0.02, round(length, 2)], PATH_COLOR, math.degrees(math.atan2(dx, dz)))


def clear(x, z, keep, distance):
    return all(math.hypot(x - p[0], z - p[2]) >= distance for p in keep)


def dress(name, level):
    rng = random.Random(name)
    points, animals = layout(level)
    children = []
    start = points.get("StartPosition", [0, 0, -6])
    for target in ("RecyclingArea", "UpgradeArea", "NextLevelArea"):
        if target in points:
            piece = path(f"Path{target}", start, points[target], 1.6)
            if piece:
                children.append(piece)
    rings = [points[t] for t in ("RecyclingArea", "UpgradeArea", "NextLevelArea") if t in points]
    # The recycler, its belt and its pile stand beside the recycling ring.
    if "RecyclingArea" in points:
        r = points["RecyclingArea"]
        rings += [[r[0] + 2.4, 0, r[2]], [r[0] + 2.4, 0, r[2] - 1.9], [r[0] + 0.5, 0, r[2] - 3.4]]
    keep = rings + [start]

    def spots(count, distance, margin):
        found = []
        for _ in range(count * 40):
            if len(found) == count:
                break
            x, z = rng.uniform(-HALF + margin, HALF - margin), rng.uniform(-HALF + margin, HALF - margin)
            if clear(x, z, keep + found, distance):
                found.append([x, 0, z])
        return found

    for i, p in enumerate(spots(4, 3.0, 2.0)):
        size = round(rng.uniform(2.2, 3.4), 2)
        shade = rng.uniform(0.9, 1.08)
        # Below the paths, so that where they cross the path shows.
        children.append(flat(f"Patch{i + 1}", "Cylinder", p[0], p[2], [size, 0.01, round(size * 0.7, 2)],
                             [round(0.42 * shade, 3), round(0.72 * shade, 3), round(0.32 * shade, 3), 1],
                             rng.uniform(0, 180), y=0.005))
    for i, p in enumerate(spots(3, 2.5, 1.5)):
        children.append(prop("flower_patch", f"Flowers{i + 1}", p[0], p[2], rng.uniform(0, 360)))
    for i, p in enumerate(spots(1, 3.5, 2.5)):
        children.append(prop("crop_rows", f"Crops{i + 1}", p[0], p[2], rng.choice([0, 90])))

    # Posts along the fences, and a gate in the near one.
    for i, t in enumerate(range(-8, 9, 4)):
        children.append(prop("fence_post", f"PostNorth{i + 1}", t, HALF))
        children.append(prop("fence_post", f"PostEast{i + 1}", HALF, t))
        children.append(prop("fence_post", f"PostWest{i + 1}", -HALF, t))
        if t != 0:
            children.append(prop("fence_post", f"PostSouth{i + 1}", t, -HALF))
    children.append(prop("gate", "Gate", 0, -HALF))

    # Beside the pen: a farmyard on one side, an orchard with a pond on the other.
    yard = rng.choice([-1, 1])
    children.append(prop("barn", "Barn", yard * 13.5, rng.uniform(-4, 2), 90 * -yard))
    children.append(prop("silo", "Silo", yard * 12.2, rng.uniform(4, 7)))
    children.append(prop("hay_bale", "Hay1", yard * 11.4, rng.uniform(-8, -6), rng.uniform(0, 40)))
    children.append(prop("hay_bale", "Hay2", yard * 12.6, rng.uniform(-9, -7), rng.uniform(0, 40)))
    children.append(prop("water_trough", "Trough", yard * 11.2, rng.uniform(2.5, 3.5), 90))
    children.append(prop("pond", "Pond", -yard * 13.2, rng.uniform(-2, 2), rng.uniform(0, 30)))
    z = -9.0
    index = 0
    while z <= 9.0:
        index += 1
        kind = rng.choice(["tree_round", "tree_round", "tree_pine", "bush", "rock"])
        children.append(prop(kind, f"Side{index}", -yard * rng.uniform(11.3, 12.3), z, rng.uniform(0, 360)))
        z += rng.uniform(2.2, 3.2)
    for i in range(3):
        children.append(prop(rng.choice(["tree_round", "tree_pine"]), f"Far{i + 1}", -yard * rng.uniform(14.5, 16),
                             rng.uniform(-9, 9), rng.uniform(0, 360)))
        children.append(prop(rng.choice(["bush", "rock", "tree_pine"]), f"Yard{i + 1}", yard * rng.uniform(11.2, 12),
                             rng.uniform(-5, 9) if i else rng.uniform(7.5, 9), rng.uniform(0, 360)))
    return {"root": {"name": "Dressing", "children": children}}


def main():
    for file in sorted((DATA / "levels").glob("*.json")):
        level = load(file)
        name = file.stem
        save(DATA / "templates" / "dressing" / f"{name}.json", dress(name, level))
        root = level["root"]
        if not child(root, "Dressing"):
            root.setdefault("children", []).append({"template": f"templates/dressing/{name}.json", "name": "Dressing"})
            save(file, level)
        print(f"dressed {file.relative_to(DATA)}")


if __name__ == "__main__":
    main()
