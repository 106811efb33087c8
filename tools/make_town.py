#!/usr/bin/env python3
"""Lays out the town round the missions: roads along the traffic loops and the race routes,
buildings of varied heights on the lots between them, trees, lamps and fences, and the places
the levels' lines name. Reads assets/levels/{missions,rescue,race}.json and writes
assets/levels/town.json. Nothing solid comes near the way between any two places a level
uses (see `clear_of_levels`), so every mission can still be played in straight lines.

    tools/make_town.py [assets/levels]
"""
import json
import math
import random
import sys
from pathlib import Path

ROAD_WIDTH = 10.0
LOT = 40.0          # the lots' grid
REACH = 420.0       # the town spans -REACH..REACH on x and z
LEG_GAP = 10.0      # nothing solid nearer a level's leg than this
PLACE_GAP = 25.0    # nor nearer one of its places (the car turns wide)


def seg_dist(p, a, b):
    """Distance from point p to segment ab, on the ground."""
    ax, az = a
    bx, bz = b
    px, pz = p
    dx, dz = bx - ax, bz - az
    ll = dx * dx + dz * dz
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / ll))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)


def level_places(rescue, race, missions):
    """For each level, the ground points (x, z) its missions use."""
    groups = []
    for lv in rescue["levels"]:
        s = lv["start"]
        pts = [s, lv["car"], lv["robot_back"], lv["victim"], lv["car_reset"]]
        for p in lv["pieces"]:
            at = [s[0] + p["at"][0], 0, s[2] + p["at"][2]]
            pts.append(at)
            if p["kind"] == "building":
                pts.append([at[0], 0, at[2] - 6])
            for c in p.get("coins", []):
                pts.append([at[0] + c[0], 0, at[2] + c[2]])
        groups.append([(p[0], p[2]) for p in pts])
    for lv in race["levels"]:
        groups.append([(p[0], p[2]) for p in lv["route"]])
    groups.append([(missions["race_car"][0], missions["race_car"][2]),
                   (missions["race_car_reset"][0], missions["race_car_reset"][2])])
    return groups


def legs(groups):
    """Every pair of places of one level: whatever order a player takes them in."""
    out = []
    for g in groups:
        for i in range(len(g)):
            for j in range(i + 1, len(g)):
                out.append((g[i], g[j]))
    return out


def footprint_gap(centre, half, p):
    """How far point p is outside an upright box footprint (no turn)."""
    dx = max(abs(p[0] - centre[0]) - half[0], 0.0)
    dz = max(abs(p[1] - centre[1]) - half[1], 0.0)
    return math.hypot(dx, dz)


def clear_of_levels(centre, half, places, all_legs):
    # The footprint's corners and centre against each leg, widened by its half diagonal.
    r = math.hypot(half[0], half[1])
    for p in places:
        if footprint_gap(centre, half, p) < PLACE_GAP:
            return False
    for a, b in all_legs:
        if seg_dist(centre, a, b) < LEG_GAP + r:
            return False
    return True


def near_road(centre, half, roads, gap):
    r = math.hypot(half[0], half[1])
    return any(seg_dist(centre, a, b) < ROAD_WIDTH / 2 + gap + r for a, b in roads)


def r1(x):
    return round(x, 2)


def road(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    return {"kind": "road", "at": [r1((a[0] + b[0]) / 2), 0, r1((a[1] + b[1]) / 2)],
            "yaw": r1(math.degrees(math.atan2(dx, dz))), "size": [ROAD_WIDTH, 0.05, r1(math.hypot(dx, dz))]}


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "assets/levels")
    missions = json.loads((folder / "missions.json").read_text())
    rescue = json.loads((folder / "rescue.json").read_text())
    race = json.loads((folder / "race.json").read_text())
    rng = random.Random(24)

    groups = level_places(rescue, race, missions)
    places = [p for g in groups for p in g]
    all_legs = legs(groups)

    # Roads: the traffic loops, the race routes and each rescue level's drive.
    road_legs = []
    for loop in missions["traffic"]:
        pts = [(p[0], p[2]) for p in loop]
        closed = len(pts) > 2
        for i in range(len(pts) - (0 if closed else 1)):
            road_legs.append((pts[i], pts[(i + 1) % len(pts)]))
    for lv in race["levels"]:
        pts = [(p[0], p[2]) for p in lv["route"]]
        road_legs += list(zip(pts, pts[1:]))
    for lv in rescue["levels"]:
        s = lv["start"]
        park = next(p for p in lv["pieces"] if p["name"] == "Cube1")
        road_legs.append(((lv["car"][0], lv["car"][2]), (s[0] + park["at"][0], s[2] + park["at"][2])))
    pieces = [road(a, b) for a, b in road_legs if a != b]

    solids = []  # (centre, half) of everything solid laid so far

    def free(centre, half, gap=1.0):
        if not clear_of_levels(centre, half, places, all_legs):
            return False
        for c, h in solids:
            if abs(c[0] - centre[0]) < h[0] + half[0] + gap and abs(c[1] - centre[1]) < h[1] + half[1] + gap:
                return False
        return True

    def solid(kind, centre, size, yaw=0.0, extra=None):
        half = (size[0] / 2, size[2] / 2)
        solids.append((centre, half))
        d = {"kind": kind, "at": [r1(centre[0]), 0, r1(centre[1])], "yaw": yaw,
             "size": [r1(size[0]), r1(size[1]), r1(size[2])]}
        if extra:
            d.update(extra)
        pieces.append(d)

    # The places the lines name, each just beyond the level's victim, away from the way in.
    named = {0: ("Quarry", [24, 6, 24]), 1: ("WaterTower", [8, 24, 8]), 3: ("ClockTower", [7, 25, 7]),
             4: ("Hospital", [20, 14, 16]),
             5: ("Factory", [30, 16, 22]), 7: ("Hospital", [20, 14, 16]), 9: ("Stadium", [40, 14, 40])}
    for i, (mesh, size) in named.items():
        lv = rescue["levels"][i]
        vx, vz = lv["victim"][0], lv["victim"][2]
        bx, bz = lv["robot_back"][0], lv["robot_back"][2]
        ang = math.atan2(vz - bz, vx - bx)
        for dist in range(30, 200, 5):
            for turn in (0, 30, -30, 60, -60, 90, -90, 135, -135, 180):
                a = ang + math.radians(turn)
                c = (vx + dist * math.cos(a), vz + dist * math.sin(a))
                half = (size[0] / 2, size[2] / 2)
                if free(c, half, 4.0) and not near_road(c, half, road_legs, 2.0):
                    solid("place", c, size, 0.0, {"mesh": mesh, "name": mesh + "Site"})
                    break
            else:
                continue
            break

    # Lots between the roads: a building, a clump of trees behind a fence, or nothing.
    steps = int(REACH // LOT)
    for gx in range(-steps, steps + 1):
        for gz in range(-steps, steps + 1):
            c = (gx * LOT + rng.uniform(-6, 6), gz * LOT + rng.uniform(-6, 6))
            roll = rng.random()
            if roll < 0.6:
                w, d = rng.uniform(10, 20), rng.uniform(10, 20)
                size = [w, rng.choice([6, 9, 12, 15, 20, 26, 34]), d]
                half = (w / 2, d / 2)
                if free(c, half, 3.0) and not near_road(c, half, road_legs, 3.0):
                    solid("building", c, size)
            elif roll < 0.85:
                for _ in range(2):
                    t = (c[0] + rng.uniform(-10, 10), c[1] + rng.uniform(-10, 10))
                    if free(t, (0.5, 0.5), 2.0) and not near_road(t, (0.5, 0.5), road_legs, 2.0):
                        solid("tree", t, [1.0, rng.uniform(5, 9), 1.0])
                f = (c[0], c[1] - 14)
                if free(f, (6, 0.1), 1.0) and not near_road(f, (6, 0.1), road_legs, 1.0):
                    solid("fence", f, [12, 1.2, 0.2])

    # Lamps along the roads, on the kerb.
    for a, b in road_legs:
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if length == 0:
            continue
        ux, uz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
        for k in range(1, int(length // 30)):
            for side in (-1, 1):
                p = (a[0] + ux * 30 * k + side * uz * (ROAD_WIDTH / 2 + 1),
                     a[1] + uz * 30 * k - side * ux * (ROAD_WIDTH / 2 + 1))
                if free(p, (0.15, 0.15), 1.0):
                    solid("lamp", p, [0.3, 5, 0.3])

    doc = {"leg_gap": LEG_GAP, "place_gap": PLACE_GAP, "pieces": pieces}
    text = json.dumps(doc, separators=(",", ":"))
    text = text.replace('{"kind"', '\n{"kind"')
    (folder / "town.json").write_text(text + "\n")
    kinds = {}
    for p in pieces:
        kinds[p["kind"]] = kinds.get(p["kind"], 0) + 1
    print(f"town.json: {len(pieces)} pieces", kinds)


if __name__ == "__main__":
    main()
