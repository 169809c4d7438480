#!/usr/bin/env python3
"""Writes content/scenes/Level1.json ... Level9.json from the level descriptions below.

Each level is played to its song: the track's rows stand on the song's beats. A beat at song
time t (seconds at the song's own tempo) is heard when the runner is at
    z = song start + t / songSpeed * runner speed,
since the song plays songSpeed times faster than written. Rows come from a small pattern
vocabulary (one character a lane):
    O crate (change lane)      H hurdle (jump)            B bar (slide under)
    R rising hurdle (jump)     L rising log (slide)       F falling log (change lane)
    . free
The rest of a level (game controller, runner, camera, panels) comes from template.json.

Run from the project root:  python3 tools/levelgen/levelgen.py
The scene files are what the game loads; this tool only writes them.
"""
import copy
import json
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "scenegen"))
from ui import button, call, focus, hide, label, obj, rect, image, settings_panel, GOLD  # noqa: E402
SCENES = ROOT / "content" / "scenes"
SONGS = ROOT / "content" / "audio"
TEMPLATE = Path(__file__).with_name("template.json")

SONG_START_Z = 1.5
# A continue puts the runner this far past its checkpoint, and the song this many seconds
# past the song time taken when the runner entered the checkpoint's volume (the game's rule).
RESPAWN_AHEAD = 2.0
SONG_LEAD = 0.4
LANES = (-1.0, 0.0, 1.0)

# Themes: sky, fog, light, the track's colours and what stands beside it.
THEMES = {
    "meadow": dict(sky=([0.25, 0.55, 0.95], [0.8, 0.9, 1.0]), fog=[0.8, 0.88, 0.98], ambient=[0.56, 0.6, 0.7],
                   track=[0.46, 0.42, 0.86, 1], curb=[0.95, 0.2, 0.25, 1], ground=[0.5, 0.8, 0.32, 1],
                   props="POOPbrP", water=[0.2, 0.62, 1.0, 0.85], sun=[1.0, 0.96, 0.88, 1], hills=[0.42, 0.74, 0.36, 1]),
    "autumn": dict(sky=([0.35, 0.55, 0.85], [0.98, 0.88, 0.72]), fog=[0.95, 0.86, 0.74], ambient=[0.6, 0.56, 0.52],
                   track=[0.3, 0.32, 0.4, 1], curb=[1.0, 0.75, 0.15, 1], ground=[0.72, 0.6, 0.3, 1],
                   props="AAbArAb", water=[0.25, 0.5, 0.8, 0.85], sun=[1.0, 0.88, 0.7, 1], hills=[0.7, 0.5, 0.25, 1]),
    "desert": dict(sky=([0.2, 0.5, 0.95], [1.0, 0.88, 0.66]), fog=[1.0, 0.9, 0.72], ambient=[0.66, 0.6, 0.52],
                   track=[0.85, 0.45, 0.25, 1], curb=[1.0, 1.0, 1.0, 1], ground=[0.92, 0.78, 0.5, 1],
                   props="CrCrrCk", water=[0.15, 0.7, 0.85, 0.85], sun=[1.0, 0.95, 0.8, 1], hills=[0.86, 0.66, 0.42, 1]),
    "dusk": dict(sky=([0.22, 0.2, 0.5], [0.9, 0.55, 0.6]), fog=[0.75, 0.5, 0.62], ambient=[0.5, 0.44, 0.58],
                 track=[0.22, 0.2, 0.35, 1], curb=[0.3, 0.9, 1.0, 1], ground=[0.32, 0.45, 0.42, 1],
                 props="PlPbPlr", water=[0.35, 0.4, 0.9, 0.85], sun=[1.0, 0.72, 0.7, 1], hills=[0.3, 0.36, 0.45, 1]),
    "beach": dict(sky=([0.1, 0.6, 0.95], [0.75, 0.95, 1.0]), fog=[0.78, 0.94, 1.0], ambient=[0.62, 0.68, 0.72],
                  track=[0.15, 0.65, 0.75, 1], curb=[1.0, 0.55, 0.2, 1], ground=[0.96, 0.88, 0.62, 1],
                  props="TbTrTbT", water=[0.1, 0.75, 0.95, 0.85], sun=[1.0, 0.98, 0.9, 1], hills=[0.4, 0.75, 0.45, 1]),
    "snow": dict(sky=([0.45, 0.62, 0.9], [0.94, 0.96, 1.0]), fog=[0.92, 0.95, 1.0], ambient=[0.7, 0.74, 0.82],
                 track=[0.35, 0.5, 0.8, 1], curb=[0.9, 0.15, 0.2, 1], ground=[0.94, 0.96, 1.0, 1],
                 props="SSrSbSS", water=[0.55, 0.8, 0.95, 0.8], sun=[0.95, 0.97, 1.0, 1], hills=[0.9, 0.93, 0.98, 1]),
    "sunset": dict(sky=([0.45, 0.25, 0.6], [1.0, 0.62, 0.4]), fog=[0.98, 0.66, 0.5], ambient=[0.62, 0.5, 0.5],
                   track=[0.55, 0.2, 0.35, 1], curb=[1.0, 0.85, 0.3, 1], ground=[0.55, 0.6, 0.3, 1],
                   props="TOTlTOr", water=[0.9, 0.5, 0.45, 0.8], sun=[1.0, 0.7, 0.5, 1], hills=[0.5, 0.45, 0.3, 1]),
    "night": dict(sky=([0.04, 0.06, 0.18], [0.2, 0.25, 0.45]), fog=[0.16, 0.2, 0.36], ambient=[0.36, 0.4, 0.58],
                  track=[0.12, 0.14, 0.22, 1], curb=[0.95, 0.3, 0.9, 1], ground=[0.16, 0.3, 0.26, 1],
                  props="lPlPlrP", water=[0.2, 0.35, 0.8, 0.85], sun=[0.6, 0.7, 1.0, 1], hills=[0.12, 0.2, 0.2, 1]),
    "volcano": dict(sky=([0.25, 0.08, 0.08], [0.85, 0.4, 0.2]), fog=[0.7, 0.32, 0.2], ambient=[0.55, 0.4, 0.36],
                    track=[0.2, 0.18, 0.2, 1], curb=[1.0, 0.45, 0.1, 1], ground=[0.3, 0.24, 0.24, 1],
                    props="kkrkVrk", water=[1.0, 0.4, 0.08, 0.9], sun=[1.0, 0.6, 0.4, 1], hills=[0.28, 0.2, 0.2, 1]),
}

# Patterns, easy to hard. A level draws from the first `pool` of them. Rising and falling
# logs span the whole track, so they stand alone in their rows.
PATTERNS = [".O.", "O..", "..O", "HHH", "O.O", "BBB", "RRR", "LLL", "OO.", ".OO", "U.O",
            "FFF", "O.U", "HOH", "BOB", "OHB", "ROR", "UU.", "BHO", ".UU"]
JUMPS, SLIDES, BLOCKS = set("HRF"), set("BL"), set("OU")

# The nine levels: song, theme, runner speed, playback rate, how many beats apart the rows
# stand, how many patterns they draw from, and how often a slot stays empty.
LEVELS = {
    # The first level teaches: its rows are written out, one a bar from the third bar on
    # ("-" an empty bar); the tutorial's prompts stand before the first jump and lane changes.
    1: dict(theme="meadow", speed=5.0, songSpeed=1.00, gap=4, pool=6, rest=0.35, fish=2,
            bars=".H. - O.O - .OO - O.O - BBB - RRR - - - O.. - ..O - - - LLL .O. HHH - U.O -",
            prompts={"up": 8, "left": 24, "right": 32}),
    2: dict(theme="autumn", speed=5.2, songSpeed=1.02, gap=4, pool=8, rest=0.3, fish=2),
    3: dict(theme="desert", speed=5.4, songSpeed=0.98, gap=4, pool=10, rest=0.25, fish=1),
    4: dict(theme="dusk", speed=5.6, songSpeed=1.04, gap=3, pool=11, rest=0.3, fish=2),
    5: dict(theme="beach", speed=5.8, songSpeed=0.96, gap=3, pool=13, rest=0.25, fish=3),
    6: dict(theme="snow", speed=6.0, songSpeed=1.06, gap=3, pool=14, rest=0.2, fish=2),
    7: dict(theme="sunset", speed=6.3, songSpeed=1.03, gap=3, pool=16, rest=0.2, fish=2),
    8: dict(theme="night", speed=6.6, songSpeed=1.08, gap=2, pool=17, rest=0.3, fish=2),
    9: dict(theme="volcano", speed=7.0, songSpeed=1.10, gap=2, pool=18, rest=0.25, fish=2),
}


def mesh(name, m, pos, scale, color, texture=None, rot=None, shadows=True, emission=0, tex_scale=None, shine=None):
    r = {"type": "MeshRenderer", "mesh": m, "color": color}
    if texture: r["texture"] = texture
    if tex_scale: r["textureScale"] = tex_scale
    if emission: r["emission"] = emission
    if shine is not None: r["specular"] = shine
    if not shadows: r["castShadows"] = False
    o = {"name": name, "position": pos, "scale": scale, "components": [r]}
    if rot: o["rotation"] = rot
    return o


def prop_cells(theme):
    """What each scenery letter stands for."""
    green = theme["ground"]
    return {
        "P": {"name": "Pine", "children": [
            mesh("Trunk", "cylinder", [0, 0.45, 0], [0.28, 0.45, 0.28], [0.5, 0.32, 0.2, 1], "wood"),
            mesh("Lower", "cone", [0, 1.7, 0], [1.7, 1.9, 1.7], [0.16, 0.6, 0.34, 1], "noise"),
            mesh("Upper", "cone", [0, 2.6, 0], [1.2, 1.4, 1.2], [0.22, 0.7, 0.38, 1], "noise")]},
        "O": {"name": "Oak", "children": [
            mesh("Trunk", "cylinder", [0, 0.6, 0], [0.3, 0.6, 0.3], [0.52, 0.34, 0.2, 1], "wood"),
            mesh("Crown", "sphere", [0, 1.9, 0], [1.8, 1.6, 1.8], [0.42, 0.76, 0.22, 1], "noise"),
            mesh("Tuft", "sphere", [0.45, 2.45, -0.2], [1, 1, 1], [0.5, 0.82, 0.26, 1], "noise")]},
        "A": {"name": "AutumnTree", "children": [
            mesh("Trunk", "cylinder", [0, 0.6, 0], [0.3, 0.6, 0.3], [0.45, 0.3, 0.2, 1], "wood"),
            mesh("Crown", "sphere", [0, 1.9, 0], [1.8, 1.6, 1.8], [0.95, 0.5, 0.12, 1], "noise"),
            mesh("Tuft", "sphere", [0.45, 2.45, -0.2], [1, 1, 1], [0.9, 0.25, 0.12, 1], "noise")]},
        "b": {"name": "Bush", "children": [
            mesh("Leaves", "sphere", [0, 0.25, 0], [1.1, 0.75, 1.0], [0.3, 0.68, 0.25, 1], "noise"),
            mesh("Bloom", "sphere", [0.25, 0.58, 0.2], [0.18, 0.18, 0.18], [1.0, 0.45, 0.6, 1]),
            mesh("Bloom", "sphere", [-0.2, 0.55, -0.1], [0.16, 0.16, 0.16], [1.0, 0.9, 0.3, 1])]},
        "r": {"name": "Rock", "children": [
            mesh("Stone", "sphere", [0, 0.15, 0], [0.9, 0.55, 0.7], [0.62, 0.62, 0.68, 1], "noise", rot=[0, 30, 10])]},
        "k": {"name": "Crag", "children": [
            mesh("Stone", "cone", [0, 0.9, 0], [1.4, 1.8, 1.2], [0.25, 0.22, 0.24, 1], "noise", rot=[0, 20, 6]),
            mesh("Glow", "sphere", [0.2, 0.2, -0.5], [0.4, 0.2, 0.4], [1.0, 0.45, 0.1, 1], emission=1, shadows=False)]},
        "C": {"name": "Cactus", "children": [
            mesh("Stem", "capsule", [0, 1.0, 0], [0.45, 1.0, 0.45], [0.3, 0.65, 0.35, 1], "noise"),
            mesh("ArmL", "capsule", [-0.4, 1.2, 0], [0.25, 0.45, 0.25], [0.3, 0.65, 0.35, 1], "noise"),
            mesh("ArmR", "capsule", [0.4, 1.5, 0], [0.25, 0.4, 0.25], [0.3, 0.65, 0.35, 1], "noise")]},
        "T": {"name": "Palm", "children": [
            mesh("Trunk", "cylinder", [0, 1.3, 0], [0.22, 1.3, 0.22], [0.65, 0.48, 0.3, 1], "wood", rot=[0, 0, 6]),
            mesh("Leaf", "sphere", [0.1, 2.65, 0], [2.2, 0.35, 0.7], [0.2, 0.7, 0.3, 1], "noise", rot=[0, 0, -8]),
            mesh("Leaf", "sphere", [0.1, 2.65, 0], [0.7, 0.35, 2.2], [0.25, 0.75, 0.32, 1], "noise", rot=[8, 0, 0]),
            mesh("Nut", "sphere", [0.15, 2.45, 0.15], [0.25, 0.25, 0.25], [0.45, 0.3, 0.15, 1])]},
        "S": {"name": "SnowPine", "children": [
            mesh("Trunk", "cylinder", [0, 0.45, 0], [0.28, 0.45, 0.28], [0.45, 0.3, 0.2, 1], "wood"),
            mesh("Lower", "cone", [0, 1.7, 0], [1.7, 1.9, 1.7], [0.2, 0.45, 0.35, 1], "noise"),
            mesh("Snow", "cone", [0, 2.65, 0], [1.25, 1.35, 1.25], [0.96, 0.97, 1.0, 1], "noise")]},
        "l": {"name": "Lamp", "children": [
            mesh("Post", "cylinder", [0, 1.4, 0], [0.1, 1.4, 0.1], [0.2, 0.2, 0.25, 1]),
            mesh("Light", "sphere", [0, 2.9, 0], [0.45, 0.45, 0.45], [1.0, 0.9, 0.6, 1], emission=1, shadows=False)]},
        "V": {"name": "Vent", "children": [
            mesh("Cone", "cone", [0, 0.8, 0], [2.2, 1.6, 2.2], [0.22, 0.18, 0.2, 1], "noise"),
            mesh("Lava", "sphere", [0, 1.55, 0], [0.7, 0.25, 0.7], [1.0, 0.5, 0.1, 1], emission=1, shadows=False)]},
    }


def song_beats(n):
    song = json.loads((SONGS / f"Song{n}.json").read_text())
    end = 0.0
    for t in song["tracks"]:
        step = t.get("step", 1.0)
        if "sequence" in t:
            steps = sum(len(song["patterns"][p.split("+")[0]].split()) for p in t["sequence"])
        else:
            steps = len(t["notes"].split()) * t.get("repeat", 1)
        end = max(end, t.get("start", 0) + steps * step)
    return song["tempo"], end


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


def component(o, type_name):
    return next(c for c in o["components"] if c["type"] == type_name)


class Track:
    """Lays rows, coins and notes on a level's beats."""

    def __init__(self, n, desc):
        self.n, self.d = n, desc
        tempo, beats = song_beats(n)
        self.beat_z = desc["speed"] * 60.0 / tempo / desc["songSpeed"]
        self.beats = beats
        self.rng = random.Random(1000 + n)
        self.rows = []   # (z, row text)
        self.coins = []  # [x, y, z]
        self.notes = []  # (x, z, length)

    def z(self, beat):
        return round(SONG_START_Z + beat * self.beat_z, 2)

    def lay(self):
        d = self.d
        last_beat = self.beats - 8            # the finish stands a bar before the song ends
        self.finish_beat = last_beat
        self.half_beat = round(last_beat * 0.5 / 4) * 4
        self.seventy_beat = round(last_beat * 0.7 / 4) * 4
        lane = 1                              # where the runner is likely to be
        beat = 8                              # two bars of intro before the first row
        after = None                          # what the previous row asked for
        free_slots = []
        written = d.get("bars", "").split()
        while beat < last_beat - 6:
            if written:
                token = written.pop(0) if written else "-"
                if token == "-":
                    free_slots.append((beat, lane))
                else:
                    self.rows.append((self.z(beat), token))
                    free = [k for k, c in enumerate(token) if c not in BLOCKS]
                    lane = min(free, key=lambda k: abs(k - lane))
                    free_slots.append((beat + d["gap"] / 2, lane))
                beat += d["gap"]
                continue
            near_checkpoint = any(c - 2 <= beat <= c + 4 for c in (self.half_beat, self.seventy_beat))
            if near_checkpoint or self.rng.random() < d["rest"]:
                free_slots.append((beat, lane))
                beat += d["gap"]
                continue
            row = self.pick(d, lane, after)
            self.rows.append((self.z(beat), row))
            free = [k for k, c in enumerate(row) if c not in BLOCKS]
            lane = min(free, key=lambda k: (abs(k - lane), self.rng.random()))
            asks = set(row[lane])
            after = "jump" if asks & JUMPS else "slide" if asks & SLIDES else "lane"
            # A slide lasts a second: the next row waits a beat more.
            beat += d["gap"] + (1 if after == "slide" and d["gap"] < 4 else 0)
            free_slots.append((beat - d["gap"] / 2, lane))
        self.place_coins(free_slots)
        self.place_notes(free_slots)

    def pick(self, d, lane, after):
        pool = PATTERNS[: d["pool"]]
        for _ in range(50):
            row = self.rng.choice(pool)
            free = [k for k, c in enumerate(row) if c not in BLOCKS]
            if not free:
                continue
            # Two lanes in one row gap is fine for keys; three never happens (a lane is free).
            if after == "slide" and any(c in JUMPS for c in row):
                continue
            if after == "jump" and d["gap"] <= 2 and all(abs(k - lane) > 1 for k in free):
                continue
            return row
        return ".O."

    def place_coins(self, slots):
        # Not under a checkpoint's arch, where a continue puts the runner back.
        checkpoints = (self.z(self.half_beat), self.z(self.seventy_beat))
        open_slots = [i for i, (beat, _) in enumerate(slots)
                      if all(abs(self.z(beat) - c) >= 4 for c in checkpoints)]
        picks = sorted(self.rng.sample(open_slots, 10))
        self.coin_slots = set(picks)
        for i in picks:
            beat, lane = slots[i]
            self.coins.append([LANES[lane], 0.5, self.z(beat)])

    def place_notes(self, slots):
        for i, (beat, lane) in enumerate(slots):
            if i in self.coin_slots or self.rng.random() < 0.4:
                continue
            other = [k for k in range(3) if k != lane]
            k = self.rng.choice(other)
            # Middle-lane notes stand a little left of centre; the snap takes them to 0.
            x = -0.2 if k == 1 else LANES[k]
            length = 10.0 if self.rng.random() < 0.25 else 2.0
            self.notes.append((x, self.z(beat), length))


def scenery(n, theme, track, length):
    t = THEMES[theme]
    objs = []
    mid = length / 2
    objs.append({"name": "Ground", "position": [0, -0.25, mid], "components": [
        {"type": "BoxCollider", "size": [3.4, 0.5, length + 60]}]})
    objs.append(mesh("Track", "plane", [0, 0.004, mid], [0.32, 1, (length + 60) / 10], t["track"], "lanes",
                     tex_scale=[1, (length + 60) / 4], shine=0.15, shadows=False))
    for side, x in (("L", -1.72), ("R", 1.72)):
        objs.append(mesh("Curb" + side, "box", [x, 0.07, mid], [0.24, 0.14, length + 60], t["curb"], "stripes",
                         tex_scale=[(length + 60) / 4, 1]))
    objs.append(mesh("Land", "plane", [0, -0.03, mid], [10, 1, (length + 120) / 10], t["ground"], "grass",
                     tex_scale=[20, (length + 120) / 5], shine=0.05, shadows=False))
    if theme == "volcano":
        objs[-1]["components"].append({"type": "ScrollText", "speed": 0.03})  # the ground's glow drifts
    # Props beside the track: rows of scenery letters, both sides.
    letters = t["props"]
    rng = random.Random(50 + n)
    rows = []
    for k in range(int((length + 40) / 5)):
        row = "".join(rng.choice(letters) if rng.random() < 0.45 else "." for _ in range(6))
        # The ponds beside the track stay clear.
        if any(abs(-10 + 5 * k - z) < 5 for z in track.fish_z):
            row = row[:3] + "..."
        rows.append(row)
    cells = prop_cells(t)
    for origin in (-13.5, 4.0):
        objs.append({"grid": {"origin": [origin, 0, -10], "step": [1.9, 0, 5],
                              "rows": [r if origin < 0 else r[::-1] for r in rows],
                              "cells": {k: v for k, v in cells.items() if k in letters}}})
    # Hills and clouds far away.
    hills = []
    for k in range(int(length / 60) + 2):
        side = -1 if k % 2 == 0 else 1
        hills.append(mesh("Hill", "sphere", [side * (30 + 6 * (k % 3)), -5, 40 + 60 * k], [40, 16 + 3 * (k % 2), 30],
                          t["hills"], "grass", tex_scale=[6, 4]))
    objs.append({"name": "Hills", "children": hills})
    if theme != "night":
        clouds = []
        for k in range(int(length / 40) + 2):
            x = (-14 if k % 2 else 16) + 3 * (k % 3)
            clouds.append({"name": "Cloud", "position": [x, 17 + (k % 3), 50 + 40 * k], "children": [
                mesh("Puff", "sphere", [0, 0, 0], [6, 2.4, 3], [1, 1, 1, 1], emission=0.55, shadows=False),
                mesh("Puff", "sphere", [2.5, 0.8, 0], [4, 2.8, 3], [1, 1, 1, 1], emission=0.55, shadows=False)]})
        objs.append({"name": "Clouds", "children": clouds})
    else:
        stars = [mesh("Star", "sphere", [rng.uniform(-40, 40), rng.uniform(14, 30), rng.uniform(30, length + 60)],
                      [0.25, 0.25, 0.25], [1, 1, 0.9, 1], emission=1, shadows=False) for _ in range(40)]
        objs.append({"name": "Stars", "children": stars})
    return objs


def fish(track, count):
    """Fish leap from the ponds beside the track as the runner passes."""
    track.fish_z = []
    for k in range(count):
        beat = 16 + (track.finish_beat - 28) * (k + 0.5) / count
        beat = round(beat / 4) * 4 + 2                  # between two rows
        track.fish_z.append(track.z(beat))
    return [{"prefab": "FishPair", "name": f"FishPair{k + 1}", "position": [0, 0, z]}
            for k, z in enumerate(track.fish_z)]


def notes(n, track, d, finish_z):
    """Note bars on free beats: short ones settle as the runner nears, long ones are split
    at start with a filler note in their far part."""
    runner = {"ref": "hero"}
    objs, long_bars = [], []
    for i, (x, z, length) in enumerate(track.notes):
        bar = {"prefab": "NoteBar", "id": f"note{i}", "position": [x, 2, z], "scale": [1, 1, length],
               "override": {"NoteController": {"player": runner}}}
        (long_bars if length >= 10 else objs).append(bar)
    if long_bars:
        objs.append({"name": "LongNotes", "components": [
            {"type": "ScaleArranger", "notes": [{"ref": b["id"]} for b in long_bars],
             "noteTemplate": {"ref": "noteFiller"}}], "children": long_bars})
        objs.append({"prefab": "NoteTemplate", "id": "noteFiller", "position": [0, -20, 5000],
                     "override": {"NoteController": {"player": runner}}})
    objs.append({"name": "SongClock", "components": [
        {"type": "NoteCalculate", "speed": d["speed"] / d["songSpeed"], "songStart": SONG_START_Z,
         "distanceresult": finish_z}]})
    return objs


def build(n):
    d = LEVELS[n]
    theme = THEMES[d["theme"]]
    scene = json.loads(TEMPLATE.read_text())
    track = Track(n, d)
    track.lay()
    finish_z = track.z(track.finish_beat)
    half_z, seventy_z = track.z(track.half_beat), track.z(track.seventy_beat)

    scene["settings"] = {"ambient": theme["ambient"], "sky": {"top": theme["sky"][0], "bottom": theme["sky"][1]},
                         "fog": {"color": theme["fog"], "start": 35, "end": 110},
                         "shadows": {"distance": 40, "strength": 0.55}}
    objs = scene["objects"]
    find(objs, "herolevel1")["name"] = f"herolevel{n}"
    hero = find(objs, f"herolevel{n}")
    component(hero, "PlayerController")["speed"] = d["speed"]
    component(find(objs, "SongPlayer"), "AudioSource")["clip"] = f"Song{n}"
    component(find(objs, "GameController"), "GameController")["musicClip"] = f"Song{n}"
    component(find(objs, "SongStart"), "MusicStart")["songSpeed"] = d["songSpeed"]
    component(find(objs, "Directional Light"), "Light")["color"] = theme["sun"]
    radius = component(hero, "CharacterController")["radius"]
    half = find(objs, "Level1HalfWay")
    half["name"] = f"Level{n}HalfWay"
    place_checkpoint(half, half_z, d, radius)
    seventy = find(objs, "Level1 70Percent")
    seventy["name"] = f"Level{n} 70Percent"
    place_checkpoint(seventy, seventy_z, d, radius)
    find(objs, "SongFade")["position"] = [0, 0, finish_z - 4.5]
    find(objs, "Finish")["position"] = [0, 0, finish_z]
    find(objs, "RoadEnd")["position"] = [0, 0, finish_z + 24]
    finish_end(find(objs, "Finish"), n)
    # A big coin spins over the finish, to be seen from far down the track.
    find(objs, "Finish").setdefault("children", []).append(
        {"prefab": "CoinModel", "name": "FinishCoin", "position": [0, 6.7, 0], "scale": 2.0,
         "components": [{"type": "Rotate"}]})
    lose_route(objs, n)
    coin_pill(find(objs, "Canvas"))
    # The banner takes the top edge: the coin count and the pause control stand below it.
    component(find(objs, "PauseButton"), "RectTransform")["anchoredPosition"] = [-50, -220]
    component(find(objs, "CoinPill"), "RectTransform")["anchoredPosition"] = [40, -210]
    objs.insert(0, {"name": "AdBanner", "components": [{"type": "AdBannerManager"}]})
    fit_panels(find(objs, "Canvas"))
    controls(find(objs, "Canvas"))
    keyboard(find(objs, "Canvas"))
    pause_panel(find(objs, "Canvas"))
    best_label(find(objs, "BestDistanceMarker"))
    component(find(objs, "SongPlayer"), "AudioSource")["mixGroup"] = "music"
    component(find(objs, "SoundFx"), "AudioSource")["mixGroup"] = "effects"
    if "prompts" in d:
        tutorial(objs, track, d["prompts"])
    # Last on the canvas: the settings card opens over the pause panel.
    card, holder = settings_panel()
    # Hung from the pause card's point, 10 units higher and a little wider: it covers the pause
    # card it opens over in portrait, and fits below the banner in landscape.
    component(find(card["children"], "SettingsCard"), "RectTransform").update(
        {"anchorMin": [0.5, LOSE_ANCHOR_Y], "anchorMax": [0.5, LOSE_ANCHOR_Y], "pivot": [0.5, 1],
         "anchoredPosition": [0, LOSE_TOP + 10]})
    find(objs, "Canvas")["children"].append(card)
    objs.insert(objs.index(find(objs, "Canvas")), holder)

    length = finish_z + 30
    fish_pieces = fish(track, d["fish"])
    objs.extend(scenery(n, d["theme"], track, length))
    runner = {"ref": "hero"}
    for z, row in track.rows:
        for k, c in enumerate(row):
            at = [LANES[k], 0, z]
            if c == "O":
                objs.append({"prefab": "Obstacle", "position": at})
            elif c == "H":
                objs.append({"prefab": "Hurdle", "position": at})
            elif c == "B":
                objs.append({"prefab": "Bar", "position": at})
            elif c == "U":
                objs.append({"prefab": "PopUpCrate", "position": at})
            elif c == "R":
                objs.append({"prefab": "RisingHurdle", "position": at,
                             "override": {"HurdleController": {"player": runner}}})
        # Logs lie across all three lanes: one for the row.
        if row == "LLL":
            objs.append({"prefab": "RisingLog", "position": [0, 0, z], "override": {"LogAppear": {"player": runner}}})
        elif row == "FFF":
            objs.append({"prefab": "FallingLog", "position": [0, 0, z]})
    objs.extend(fish_pieces)
    objs.extend(notes(n, track, d, finish_z))
    # The coin's sound follows the effects level of the settings.
    objs.append({"prefab": "TrackCoin", "at": track.coins,
                 "override": {"AudioSource": {"mixGroup": "effects"},
                              "Coin": {"player": {"ref": "hero"}, "PickupEffect": {"ref": "coinBurst"},
                                       "pickup_Effect": {"ref": "coinBurst"}}}})
    scene["objects"] = objs
    return scene


def place_checkpoint(o, z, d, runner_radius):
    """A checkpoint at z whose volume the runner's front meets where a continue resumes on the
    beat: a continue puts the runner RESPAWN_AHEAD past the checkpoint and the song SONG_LEAD
    past the song time taken at the entry, so the entry is taken where the runner stands
    SONG_LEAD of song (at this level's speed and playback rate) short of that place. The
    frame the entry is seen in can only be later, by up to one frame of travel."""
    o["position"] = [0, 0, z]
    box = component(o, "BoxCollider")
    face = RESPAWN_AHEAD - SONG_LEAD * d["speed"] / d["songSpeed"] + runner_radius
    depth = box["size"][2]
    box["center"] = [box["center"][0], box["center"][1], round(face + depth / 2, 4)]
    # The runner put back must stand clear of the volume: entering it again while the song is
    # held at the crash would take the crash's song time for the next continue.
    clear = RESPAWN_AHEAD - runner_radius - (face + depth)
    if clear < 0.1:
        sys.exit(f"{o['name']}: a continue would put the runner inside the checkpoint's volume")


def tutorial(objs, track, prompts):
    """The first level's prompts: each lane volume stands three beats before the row that asks
    for its move, the jump volume 0.7 of a beat before its row, since the jump made at the
    prompt starts where the prompt holds the run and must clear the row; the lane buttons
    release the lane prompts beside their lane move."""
    kinds = {"up": ("UpTutor", "UpObj", "SwipeUpPrompt", "upTutor", "upPrompt"),
             "left": ("LeftArrow", "leftObj", "TapLeftPrompt", "leftTutor", "leftPrompt"),
             "right": ("RightTutor", "rightObj", "TapRightPrompt", "rightTutor", "rightPrompt")}
    canvas = find(objs, "Canvas")
    for key, beat in prompts.items():
        kind, field, prefab, volume, prompt = kinds[key]
        ahead = 0.7 if key == "up" else 3
        objs.append({"id": volume, "name": f"{kind}Volume", "position": [0, 0, track.z(beat - ahead)], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [3.4, 3, 0.5], "center": [0, 1.5, 0]},
            {"type": kind, "gameController": {"ref": "gc"}, field: {"ref": prompt}}]})
        canvas["children"].append({"prefab": prefab, "id": prompt})
    for button, kind, method, volume in (("LeftButton", "LeftArrow", "ClickedLeft", "leftTutor"),
                                         ("RightButton", "RightTutor", "ClickedRight", "rightTutor")):
        component(find(objs, button), "Button")["onClick"].append(
            {"target": {"ref": volume}, "component": kind, "method": method})


def finish_end(o, n):
    collider = o["components"][0]
    congrats = o["components"][-1]
    if 2 <= n <= 4:
        kind = {2: "LevelEndSecond", 3: "LevelEndThird", 4: "LevelEndForth"}[n]
        o["components"] = [collider,
                           {"type": "SceneTransition", "scene": f"WinScene {n - 1}", "duration": 0.6,
                            "color": [0.05, 0.06, 0.1, 1]},
                           {"type": kind, "sceneTransition": {"ref": "finish"},
                            "playerController": {"ref": "hero"}, "gameController": {"ref": "gc"}},
                           congrats]
    else:
        for c in o["components"]:
            if c["type"] == "AnalyticsTracker":
                c["parameters"] = {"level": n}


def lose_route(objs, n):
    """Levels 1 to 4 leave a lost run through their results scene; the others go to the menu."""
    transition = find(objs, "LoseTransition")
    menu = find(objs, "MenuButton")
    if n <= 4:
        component(transition, "SceneTransition")["scene"] = "LoseScene" if n == 1 else f"LoseScene {n - 1}"
        return
    objs.remove(transition)
    component(menu, "Button")["onClick"] = [{"target": {"ref": "gc"}, "component": "GameController",
                                             "method": "MainMenu"}]
    component(menu["children"][0], "Text")["text"] = "Main menu"


def fit_panels(canvas):
    """The panels fit a landscape screen below the banner (1080 reference units high, the top
    150 the banner's) as well as a portrait one."""
    def place(name, pos=None, size=None):
        rt = component(find(canvas["children"], name), "RectTransform")
        if pos is not None:
            rt["anchoredPosition"] = pos
        if size is not None:
            rt["sizeDelta"] = size
    lose_card(canvas)
    place("EnergyPanel", [0, -60])
    # The headphone hint between the count and the runner, clear of both in either shape.
    place("HeadphoneHint", [0, -230], [860, 120])
    for name, y in (("PausedTitle", 280), ("PausedCoins", 110), ("ResumeButton", -80), ("PauseMenuButton", -260)):
        place(name, [0, y])


# The crashed runner lies in the bottom part of a landscape screen (below 620 of the 1080
# reference units, the dizzy ring over it included) and of a portrait one (below 1100 of 1920).
# The lose card hangs from a point 36.3% down the screen, 217 units above it: its top is 175
# units down in landscape (just below the banner) and 480 in portrait (below the coin count),
# so at 496 units tall at most it ends above the runner in both shapes.
LOSE_ANCHOR_Y, LOSE_TOP = 1 - 0.363, 217
LOSE_W = 880


def card_header(prefix, title, coins, pos):
    """A card's top row, LOSE_W wide: its title on the left, the run's coins on the right in a
    pill with the coin's picture, read as one phrase: the coin, "12" ending just right of the
    pill's middle, "coins"."""
    component(title, "RectTransform").update({"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                              "anchoredPosition": [44, 0], "sizeDelta": [420, 100]})
    component(title, "Text").update({"fontSize": 80, "alignment": "MiddleLeft"})
    component(coins, "RectTransform").update({"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                              "anchoredPosition": [24, 0], "pivot": [1, 0.5],
                                              "sizeDelta": [150, 90]})
    component(coins, "Text").update({"fontSize": 72, "alignment": "MiddleRight"})
    pill = obj(f"{prefix}CoinRow", [rect((-36, 0), (320, 88), (1, 0.5), (1, 0.5)),
                                    image([0.06, 0.08, 0.15, 0.7], radius=44)], [
        obj(f"{prefix}CoinIcon", [rect((-118, 0), (68, 68)),
                                  image([1, 0.8, 0.18, 1], texture="circle", gradient=0.15, border=6,
                                        borderColor=[0.9, 0.55, 0.05, 1], ray=False)]),
        coins,
        label(f"{prefix}CoinsWord", "coins", (36, 0), (130, 64), 40, [1, 1, 1, 0.85], False,
              pivot=(0, 0.5), align="MiddleLeft")])
    return obj(f"{prefix}Header", [rect(pos, (LOSE_W, 100))], [title, pill])


def lose_card(canvas):
    """The lose panel as a compact card in the upper part of the screen, clear of the runner in
    portrait and landscape: "Crashed!" beside the run's coins, then the choices. It stacks what it
    shows, so without a checkpoint passed it is shorter, with no gap where Continue was."""
    kids = canvas["children"]
    panel = find(kids, "LosePanel")
    component(panel, "RectTransform").update({"anchorMin": [0.5, LOSE_ANCHOR_Y], "anchorMax": [0.5, LOSE_ANCHOR_Y],
                                              "pivot": [0.5, 1], "anchoredPosition": [0, LOSE_TOP],
                                              "sizeDelta": [LOSE_W, 496]})
    panel["components"].append({"type": "VerticalLayout", "spacing": 12, "padding": 24})
    # The glow behind the card, centred on it and little bigger, so it does not tint the runner.
    component(find(kids, "LoseParticle"), "RectTransform").update(
        {"anchorMin": [0.5, LOSE_ANCHOR_Y], "anchorMax": [0.5, LOSE_ANCHOR_Y], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, LOSE_TOP - 230], "sizeDelta": [LOSE_W + 220, 640]})
    parts = panel["children"]
    title = find(parts, "LoseTitle")
    parts.remove(title)
    # "Coins" and the count become a pill with the coin's picture, as on the pause panel.
    parts.remove(find(parts, "LoseCoinsTitle"))
    coins = find(parts, "LoseCoins")
    parts.remove(coins)
    parts.insert(0, card_header("Lose", title, coins, (0, 0)))
    for name in ("ContinueButton", "PlayAgainButton", "MenuButton"):
        button_ = find(parts, name)
        component(button_, "RectTransform")["sizeDelta"] = [580, 104]
        component(button_["children"][0], "Text")["fontSize"] = 56


def controls(canvas):
    """The on-screen controls in one group, hidden and shown as one: left and slide at the
    left edge, jump and right at the right edge, so that in landscape none covers the runner."""
    kids = canvas["children"]
    left, jump, right = (find(kids, n) for n in ("LeftButton", "JumpButton", "RightButton"))
    slide = copy.deepcopy(jump)
    slide["name"] = "SlideButton"
    component(slide, "Button")["onClick"] = [{"target": {"ref": "hero"}, "component": "PlayerController",
                                              "method": "Slide"}]
    slide["children"][0]["name"] = "SlideButtonLabel"
    component(slide["children"][0], "Text")["text"] = "v"
    for o, x, side in ((left, 30, 0), (slide, 290, 0), (jump, -290, 1), (right, -30, 1)):
        rt = component(o, "RectTransform")
        rt.update({"anchorMin": [side, 0], "anchorMax": [side, 0], "pivot": [side, 0],
                   "anchoredPosition": [x, 40], "sizeDelta": [230, 220]})
    i = kids.index(left)
    for o in (left, jump, right):
        kids.remove(o)
    # The pause and the controller show and hide the group; inside it, the pad of buttons is
    # there only while the runner runs, so no countdown has them in front of its numbers.
    whole = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    kids.insert(i, {"id": "controls", "name": "Controls", "components": [
        whole, {"type": "OnScreenControls", "playerController": {"ref": "hero"}, "pad": {"ref": "controlsPad"}}],
        "children": [{"id": "controlsPad", "name": "ControlsPad", "components": [dict(whole)],
                      "children": [left, jump, slide, right]}]})
    menu = component(canvas, "PauseButtonMenu")
    menu["leftButtonUI"] = menu["rightButtonUI"] = {"ref": "controls"}


def keyboard(canvas):
    """Escape pauses a run and resumes a paused one; the panels' buttons take the arrows, Tab and
    Return. Space stays the game's pause key on every panel of a level."""
    pause = [{"target": {"ref": "canvas"}, "component": "PauseButtonMenu", "method": "Paused"}]
    canvas["components"].append(focus(navigation=False, cancel=pause))
    lose = find(canvas["children"], "LosePanel")
    lose["components"].append(focus(space=False))
    energy = find(canvas["children"], "EnergyPanel")
    energy["components"].append(focus(space=False, cancel=[hide("energyPanel")]))


def pause_panel(canvas):
    """The run's coins with their picture and word, resume first, then the settings and the menu."""
    menu = find(canvas["children"], "PauseMenu")
    resume = find(menu["children"], "ResumeButton")
    resume["id"] = "resumeButton"
    menu["components"].append(focus("resumeButton", [{"target": {"ref": "canvas"},
                                                      "component": "PauseButtonMenu", "method": "Resumed"}],
                                    space=False))
    kids = menu["children"]
    # The lose card's shape and place, so that the paused runner stays in sight; the card is
    # also under the words, so what the pause caught on screen (a "GO") does not show through.
    def at(name_or_obj, y, size):
        o = find(kids, name_or_obj) if isinstance(name_or_obj, str) else name_or_obj
        component(o, "RectTransform").update({"anchorMin": [0.5, LOSE_ANCHOR_Y], "anchorMax": [0.5, LOSE_ANCHOR_Y],
                                              "pivot": [0.5, 0.5], "anchoredPosition": [0, y], "sizeDelta": size})
    kids.insert(0, obj("PauseCard", [rect(), image([0.1, 0.13, 0.24, 0.92], radius=52, shadow=30, ray=False)]))
    at("PauseCard", LOSE_TOP - 248, [LOSE_W, 496])
    title, coins = find(kids, "PausedTitle"), find(kids, "PausedCoins")
    i = kids.index(title)
    kids.remove(title)
    kids.remove(coins)
    header = card_header("Paused", title, coins, (0, 0))
    at(header, LOSE_TOP - 24 - 50, [LOSE_W, 100])
    kids.insert(i, header)
    settings = button("PauseSettingsButton", "Settings", (0, 0), (580, 104), [0.3, 0.36, 0.55, 1],
                      [call("settings", "SettingsPanel", "Open")], 56, radius=36)
    kids.insert(kids.index(find(kids, "PauseMenuButton")), settings)
    for k, name in enumerate(("ResumeButton", "PauseSettingsButton", "PauseMenuButton")):
        at(name, LOSE_TOP - 24 - 100 - 12 - 52 - 116 * k, [580, 104])
        component(find(kids, name)["children"][0], "Text")["fontSize"] = 56


# Block letters for the best-distance banner, on a 3 x 5 grid: (column, row, width, height) bars.
LETTERS = {
    "B": [(0, 0, 1, 5), (0, 0, 2.6, 1), (0, 2, 2.6, 1), (0, 4, 2.6, 1), (2.2, 0.6, 0.8, 1.8), (2.2, 2.6, 0.8, 1.8)],
    "E": [(0, 0, 1, 5), (0, 0, 3, 1), (0, 2, 2.4, 1), (0, 4, 3, 1)],
    "S": [(0, 0, 3, 1), (0, 0, 1, 3), (0, 2, 3, 1), (2, 2, 1, 3), (0, 4, 3, 1)],
    "T": [(0, 0, 3, 1), (1, 0, 1, 5)],
}


def best_label(marker):
    """"Best" in dark block letters on the banner's face toward the runner."""
    banner = find(marker["children"], "Banner")
    cx, cy = banner["position"][0], banner["position"][1]
    cell = 0.058                       # one grid square, world units
    width = 4 * 3 * cell + 3 * cell    # four letters a square apart
    bars = []
    for k, ch in enumerate("BEST"):
        left = cx - width / 2 + k * 4 * cell
        for col, row, w, h in LETTERS[ch]:
            x = left + (col + w / 2) * cell
            y = cy + 2.5 * cell - (row + h / 2) * cell
            bars.append(mesh("Stroke", "box", [round(x, 4), round(y, 4), -0.035],
                             [round(w * cell, 4), round(h * cell, 4), 0.02], [0.12, 0.1, 0.2, 1], shadows=False))
    marker["children"].append({"name": "BestLabel", "children": bars})


def coin_pill(canvas):
    """The run's coin count in a pill with the coin's picture, readable over any sky."""
    kids = canvas["children"]
    i = next(k for k, c in enumerate(kids) if c["name"] == "CoinScore")
    score = kids[i]
    score["components"][0] = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                              "anchoredPosition": [120, -14], "sizeDelta": [-140, -28]}
    rich = score["components"][1]
    rich.update({"fontSize": 72, "alignment": "MiddleLeft", "color": [1, 0.9, 0.3, 1]})
    kids[i] = {"name": "CoinPill", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [40, -40], "sizeDelta": [330, 130]},
        {"type": "Image", "color": [0.06, 0.08, 0.2, 0.7], "cornerRadius": 65, "shadowSize": 10,
         "shadowColor": [0, 0, 0, 0.3], "raycastTarget": False}], "children": [
        {"name": "CoinIcon", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [65, 0],
             "sizeDelta": [88, 88]},
            {"type": "Image", "texture": "circle", "color": [1, 0.8, 0.18, 1], "borderWidth": 7,
             "borderColor": [0.9, 0.55, 0.05, 1], "gradient": 0.15, "raycastTarget": False}]},
        {"name": "CoinCaption", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1],
             "anchoredPosition": [122, -10], "sizeDelta": [-140, 40]},
            {"type": "Text", "text": "COINS", "fontSize": 30, "bold": True, "color": [1, 1, 1, 0.8],
             "alignment": "MiddleLeft", "raycastTarget": False}]},
        score]}


def main():
    for n in LEVELS:
        scene = build(n)
        (SCENES / f"Level{n}.json").write_text(json.dumps(scene, indent=1) + "\n")
        print(f"Level{n}: {len(scene['objects'])} objects")


if __name__ == "__main__":
    main()
