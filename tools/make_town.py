#!/usr/bin/env python3
"""Lays out the town round the missions: roads along the traffic loops and the race routes,
buildings of varied heights on the lots between them, trees, lamps and fences, the places
the levels' lines name, the rivers with a bridge wherever a road crosses one, the harbour
with its boats, the flood on the riverside and the pine woods. Reads assets/levels/{missions,rescue,race}.json and writes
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

# The rivers, as their middle lines (x, z), each RIVER_HALF wide either side; they run on
# beyond the town's edges. One flows past the riverside, one under the cracked bridge and a
# creek comes in from the east under the bridge sprint's first leg.
RIVER_HALF = 9.0
RIVERS = [
    [(-600, -85), (-130, -85), (-130, -600)],
    [(-30, 600), (-30, 265), (10, 225), (20, 190), (20, 160), (-20, 137), (-600, 137)],
    [(600, 230), (318, 230)],
]
HARBOUR = ((61.0, -227.0), (62.0, 40.0))   # the basin by the harbour run's start
BOAT = [3.5, 5.0, 10.0]
BRIDGE_WIDTH = 12.0
RAMP = 5.0          # a bridge reaches this far past the water at each end
# The pine woods: round the lost hiker (a pine every PINE_STEP / 2 metres out to WOODS_DEEP)
# and along the forest trail (every PINE_STEP metres out to WOODS_WIDE either side).
PINE_STEP = 12
WOODS_LEVEL = 6
WOODS_DEEP = 85.0
WOODS_RACE = 6
WOODS_WIDE = 40.0
FLOOD_LEVEL = 2     # the riverside
CRACKED_LEVEL = 7   # its bridge, from the parking ramp over the driver to the far bank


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


def river_rects():
    """Each stretch of river as an upright rectangle (centre, yaw in degrees, width, length),
    lengthened by its half width at both ends so that the bends close."""
    out = []
    for line in RIVERS:
        for a, b in zip(line, line[1:]):
            dx, dz = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dx, dz)
            out.append((((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), math.degrees(math.atan2(dx, dz)),
                        2 * RIVER_HALF, length + 2 * RIVER_HALF))
    return out


def harbour_rect():
    (cx, cz), (w, d) = HARBOUR
    return ((cx, cz), 0.0, w, d)


def to_local(rect, p):
    """Point p in a rectangle's own frame: x across, z along."""
    (cx, cz), yaw, _, _ = rect
    a = math.radians(yaw)
    dx, dz = p[0] - cx, p[1] - cz
    # The builder turns a piece by its yaw about y: its +z goes to (sin, cos).
    return (dx * math.cos(a) - dz * math.sin(a), dx * math.sin(a) + dz * math.cos(a))


def in_rect(rect, p, grow=0.0):
    x, z = to_local(rect, p)
    return abs(x) <= rect[2] / 2 + grow and abs(z) <= rect[3] / 2 + grow


def overlaps_rect(rect, centre, half, grow=0.0):
    """Whether an upright footprint comes within `grow` of a turned rectangle (its corners,
    edge middles and centre against it: the footprints are small beside the water)."""
    hx, hz = half
    for fx in (-1, -0.5, 0, 0.5, 1):
        for fz in (-1, -0.5, 0, 0.5, 1):
            if in_rect(rect, (centre[0] + fx * hx, centre[1] + fz * hz), grow):
                return True
    return False


def wet_span(rect, a, b):
    """The part (t0, t1) of the segment ab inside the rectangle, or None."""
    la, lb = to_local(rect, a), to_local(rect, b)
    t0, t1 = 0.0, 1.0
    for k, half in ((0, rect[2] / 2), (1, rect[3] / 2)):
        d = lb[k] - la[k]
        if abs(d) < 1e-9:
            if abs(la[k]) > half:
                return None
            continue
        u0, u1 = (-half - la[k]) / d, (half - la[k]) / d
        if u0 > u1:
            u0, u1 = u1, u0
        t0, t1 = max(t0, u0), min(t1, u1)
        if t0 > t1:
            return None
    return (t0, t1)


def bridges_over(waters, road_legs):
    """A bridge wherever a road crosses water, reaching RAMP past it at each end; one where
    several roads share the crossing."""
    out, seen = [], set()
    for a, b in road_legs:
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        if length == 0:
            continue
        spans = sorted(s for s in (wet_span(w, a, b) for w in waters) if s)
        merged = []
        for t0, t1 in spans:
            if merged and t0 * length <= merged[-1][1] * length + 2 * RAMP:
                merged[-1][1] = max(merged[-1][1], t1)
            else:
                merged.append([t0, t1])
        for t0, t1 in merged:
            s0, s1 = t0 * length - RAMP, t1 * length + RAMP
            mid = (s0 + s1) / 2
            c = (a[0] + (b[0] - a[0]) * mid / length, a[1] + (b[1] - a[1]) * mid / length)
            yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
            key = (round(c[0] / 4), round(c[1] / 4), round((yaw % 180) / 5))
            if key in seen:
                continue
            seen.add(key)
            out.append((c, yaw, s1 - s0))
    return out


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

    # The water, and nothing solid standing in it but the boats.
    waters = river_rects() + [harbour_rect()]
    for (c, yaw, w, length) in river_rects():
        pieces.append({"kind": "water", "mesh": "River", "at": [r1(c[0]), 0, r1(c[1])], "yaw": r1(yaw),
                       "size": [r1(w), 1, r1(length)]})
    (hc, _, hw, hd) = harbour_rect()
    pieces.append({"kind": "water", "mesh": "Harbour", "at": [r1(hc[0]), 0, r1(hc[1])], "yaw": 0.0,
                   "size": [hw, 1, hd]})

    # The cracked bridge: from its level's parking ramp over the stranded driver, as far again.
    lv = rescue["levels"][CRACKED_LEVEL]
    s = lv["start"]
    park = next(p for p in lv["pieces"] if p["name"] == "Cube1")
    ramp_end = (s[0] + park["at"][0], s[2] + park["at"][2])
    driver = (lv["victim"][0], lv["victim"][2])
    dx, dz = driver[0] - ramp_end[0], driver[1] - ramp_end[1]
    pieces.append({"kind": "bridge", "mesh": "CrackedBridge", "at": [r1(driver[0]), 0, r1(driver[1])],
                   "yaw": r1(math.degrees(math.atan2(dx, dz))),
                   "size": [BRIDGE_WIDTH, 1, r1(2 * math.hypot(dx, dz) + 2 * RAMP)]})
    for c, yaw, length in bridges_over(waters, road_legs):
        pieces.append({"kind": "bridge", "mesh": "Bridge", "at": [r1(c[0]), 0, r1(c[1])], "yaw": r1(yaw),
                       "size": [BRIDGE_WIDTH, 1, r1(length)]})

    solids = []  # (centre, half) of everything solid laid so far

    def wet(centre, half, gap=1.0):
        return any(overlaps_rect(w, centre, half, gap) for w in waters)

    def free(centre, half, gap=1.0):
        if not clear_of_levels(centre, half, places, all_legs):
            return False
        if wet(centre, half, gap):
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
    named = {0: ("Quarry", [24, 6, 24]), 1: ("WaterTower", [8, 24, 8]), 2: ("FloodHouse", [9, 8, 9]),
             3: ("ClockTower", [7, 25, 7]),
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

    # The flood: from the river's bank over the riverside, round the stranded man's house.
    lv = rescue["levels"][FLOOD_LEVEL]
    house = next(p for p in pieces if p.get("mesh") == "FloodHouse")
    xs = [lv["victim"][0] - 16, lv["victim"][0] + 16, house["at"][0] - 12, house["at"][0] + 12]
    zs = [lv["victim"][2] - 16, lv["victim"][2] + 16, house["at"][2] - 12, house["at"][2] + 12,
          RIVERS[0][0][1] + RIVER_HALF - 2]
    x0, x1, z0, z1 = min(xs), max(xs), min(zs), max(zs)
    pieces.append({"kind": "water", "mesh": "Flood", "at": [r1((x0 + x1) / 2), 0, r1((z0 + z1) / 2)],
                   "yaw": 0.0, "size": [r1(x1 - x0), 1, r1(z1 - z0)]})

    # Boats moored in the harbour, along the quay or bow in, wherever they keep clear; the
    # nearest to the harbour run's start first.
    boats = 0
    for bx in range(int(hc[0] + hw / 2 - 6), int(hc[0] - hw / 2 + 5), -3):
        for yaw, half in ((90.0, (BOAT[2] / 2, BOAT[0] / 2)), (0.0, (BOAT[0] / 2, BOAT[2] / 2))):
            c = (bx, hc[1] + (2 if yaw else -1))
            inside = abs(c[0] - hc[0]) + half[0] < hw / 2 - 1 and abs(c[1] - hc[1]) + half[1] < hd / 2 - 1
            if boats < 3 and inside and clear_of_levels(c, half, places, all_legs) and \
                    all(abs(o[0] - c[0]) > h[0] + half[0] + 2 or abs(o[1] - c[1]) > h[1] + half[1] + 2
                        for o, h in solids):
                solids.append((c, half))
                pieces.append({"kind": "place", "mesh": "Boat", "name": "Boat", "at": [c[0], 0, c[1]],
                               "yaw": yaw, "size": BOAT})
                boats += 1
                break

    hiker = rescue["levels"][WOODS_LEVEL]["victim"]
    trail = [(p[0], p[2]) for p in race["levels"][WOODS_RACE]["route"]]

    def woods_depth(p):
        """2 deep in the woods round the hiker, 1 along the trail, 0 outside them."""
        if math.hypot(p[0] - hiker[0], p[1] - hiker[2]) < WOODS_DEEP:
            return 2
        return 1 if any(seg_dist(p, a, b) < WOODS_WIDE for a, b in zip(trail, trail[1:])) else 0

    def in_woods(p):
        return woods_depth(p) > 0

    # Lots between the roads: a building, a clump of trees behind a fence, or nothing; in the
    # woods, pines.
    steps = int(REACH // LOT)
    for gx in range(-steps, steps + 1):
        for gz in range(-steps, steps + 1):
            c = (gx * LOT + rng.uniform(-6, 6), gz * LOT + rng.uniform(-6, 6))
            roll = rng.random()
            if in_woods(c):
                continue  # the woods are planted below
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

    # The pine woods: a pine every few metres wherever the way stays clear, closer set
    # round the lost hiker, in the gaps her level's ways leave.
    half_step = PINE_STEP // 2
    for i in range(-int(REACH) // half_step, int(REACH) // half_step + 1):
        for j in range(-int(REACH) // half_step, int(REACH) // half_step + 1):
            x, z = i * half_step, j * half_step
            depth = woods_depth((x, z))
            if depth == 0 or (depth == 1 and (i % 2 or j % 2)):
                continue
            t = (x + rng.uniform(-3, 3), z + rng.uniform(-3, 3))
            if free(t, (0.6, 0.6), 2.0) and not near_road(t, (0.6, 0.6), road_legs, 2.0):
                solid("pine", t, [1.2, r1(rng.uniform(7, 12)), 1.2])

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
