import json, sys
from ui import *

from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = str(HERE.parents[1] / "content" / "scenes") + "/"
PREFABS = str(HERE.parents[1] / "content" / "prefabs") + "/"
# The menu's 3D backdrop: camera, light, road, the runner standing by, the menu song.
CAMERA = [[0.6, 2.2, -3.4], [4, -8, 0]]
RUNNER = [[0.2, 0.5, 0.4], [0, 200, 0]]
base = json.loads((HERE / "backdrop.json").read_text())
world = base["objects"]
for o in world:
    if o.get("name") == "Main Camera":
        o["position"], o["rotation"] = CAMERA
    if o.get("name") == "MenuRunner":
        o["position"], o["rotation"] = RUNNER
    if o.get("name") == "MenuSong":
        o["components"][0]["mixGroup"] = "music"  # the settings' music level

# Level colours: the unlocked look of each card.
LEVEL_COLORS = [
    [0.2, 0.62, 0.95, 1], [0.25, 0.75, 0.4, 1], [0.95, 0.55, 0.2, 1],
    [0.75, 0.35, 0.85, 1], [0.95, 0.35, 0.45, 1], [0.2, 0.7, 0.7, 1],
    [0.9, 0.75, 0.2, 1], [0.45, 0.45, 0.95, 1], [0.85, 0.25, 0.3, 1],
]
CARD_W, CARD_H, SPACING = 460, 600, 540


def lock_overlay(n):
    return obj("Lock", [stretch(), image([0.05, 0.06, 0.1, 0.72], radius=44)], [
        obj("Shackle", [rect((0, 70), (150, 150)), image([0.85, 0.87, 0.92, 1], texture="ring", ray=False)]),
        obj("Body", [rect((0, -20), (190, 150)), image([0.85, 0.87, 0.92, 1], radius=26, shadow=8, gradient=0.2, ray=False)],
            [obj("Keyhole", [rect((0, 10), (40, 40)), image([0.2, 0.22, 0.3, 1], texture="circle", ray=False)])]),
        label("LockText", f"Finish level {n - 1}", (0, -175), (420, 70), 40, [1, 1, 1, 0.9]),
    ], id=f"lock{n}")


def card(n):
    unlocked_look = obj("Background", [stretch(), image(LEVEL_COLORS[n - 1], radius=44, gradient=0.35,
                                                        border=6, borderColor=[1, 1, 1, 0.5])],
                        [obj("Glow", [rect((0, 90), (360, 360)), image([1, 1, 1, 0.25], texture="glow", ray=False)])],
                        id=f"bg{n}", active=(n == 1))
    kids = [unlocked_look,
            label("Caption", "LEVEL", (0, 225), (400, 70), 44, [1, 1, 1, 0.85]),
            label("Number", str(n), (0, 70), (400, 240), 210),
            star_row(f"s{n}_", -170, 104, 120)]
    if n >= 2:
        kids.append(lock_overlay(n))
    return obj(f"Level{n}Card", [rect(((n - 1) * SPACING, 0), (CARD_W, CARD_H)),
                                 image([0.32, 0.35, 0.45, 1], radius=44, shadow=18, gradient=0.2),
                                 {"type": "Button", "onClick": [call("levelLoad", "LevelLoad", "LoadLevel", f"Level{n}")]}],
               kids, id=f"card{n}")


def soon_card():
    return obj("ComingSoonCard", [rect((9 * SPACING, 0), (CARD_W, CARD_H)),
                                  image([0.2, 0.22, 0.32, 0.9], radius=44, shadow=18, border=6, borderColor=[1, 1, 1, 0.3]),
                                  {"type": "Button", "onClick": [call("cardSoon", "ButtonScript", "OnClick")]},
                                  {"type": "ButtonScript", "onInteract": [call("levelLoad", "LevelLoad", "LoadNewScene")]}],
               [label("SoonTitle", "More", (0, 90), (400, 130), 100),
                label("SoonText", "levels soon", (0, -10), (420, 80), 52, [1, 1, 1, 0.85], bold=False),
                label("SoonPeek", "Take a peek", (0, -180), (400, 70), 42, GOLD)], id="cardSoon")


def top_bar(y=-110):
    energy = obj("EnergyPill", [rect((36, 0), (470, 130), (0, 0.5), (0, 0.5)),
                                image([0.08, 0.1, 0.18, 0.82], radius=65, shadow=10),
                                {"type": "EnergyCanvas"}], [
        obj("EnergyIcon", [rect((65, 0), (104, 104), (0, 0.5)), image([0.3, 0.85, 0.45, 1], texture="circle", gradient=0.3, ray=False)],
            [label("Bolt", "\u26a1", (0, 2), (100, 100), 70, WHITE)]),
        label("EnergyLabel", "10", (135, 18), (150, 80), 66, WHITE, anchor=(0, 0.5), pivot=(0, 0.5),
              align="MiddleLeft", tag="textEnergy", extra=[{"type": "textEnergyObject"}]),
        label("TimerLabel", "Full", (135, -34), (220, 50), 38, [0.7, 0.95, 0.75, 1], anchor=(0, 0.5), pivot=(0, 0.5),
              align="MiddleLeft", tag="textTimer", extra=[{"type": "textTimerObject"}]),
        button("EnergyPlusButton", "+", (-14, 0), (100, 100), [0.95, 0.6, 0.1, 1],
               [call("energyManager", "EnergyManager", "AddEnergy")], 80, anchor=(1, 0.5), pivot=(1, 0.5), radius=50),
    ], id="energyPill")
    coins = obj("CoinPill", [rect((-36, 0), (380, 130), (1, 0.5), (1, 0.5)),
                             image([0.08, 0.1, 0.18, 0.82], radius=65, shadow=10)], [
        obj("CoinIcon", [rect((65, 0), (100, 100), (0, 0.5)), image(GOLD, texture="circle", gradient=0.3,
                                                                    border=6, borderColor=[0.85, 0.55, 0.1, 1], ray=False)],
            [label("CoinMark", "\u2605", (0, 0), (90, 90), 54, [0.85, 0.55, 0.1, 1], bold=True)]),
        label("CoinTotalLabel", "0", (-40, 0), (220, 100), 70, GOLD, anchor=(1, 0.5), pivot=(1, 0.5),
              align="MiddleRight", id="coinTotal"),
    ])
    return obj("TopBar", [rect((0, y), (0, 170), (0, 1), (0.5, 0.5), (1, 1)),
                          {"type": "PanelAnimator", **slide((0, y), (0, 150), 0.5)}],
               [energy, coins])


def curve_in():
    return [[0, 0], [0.7, 1.06], [1, 1]]


def curve_out():
    return "easeInOut"


def slide(inpos, outpos, duration):
    return {"inAnim": curve_in(), "inAnimDuration": duration, "inAnimEndPosition": [inpos[0], inpos[1], 0],
            "outAnim": curve_out(), "outAnimDuration": duration, "outAnimEndPosition": [outpos[0], outpos[1], 0],
            "AnimateInOnStart": True}


def loading_screen(id_prefix):
    screen = obj("LoadingScreen", [rect((0, 0), (8000, 8000)), image([0.05, 0.07, 0.14, 1], gradient=0.25)], [
        label("LoadingTitle", "Loading", (0, 90), (900, 160), 110, WHITE),
        obj("LoadingBar", [rect((0, -60), (820, 56)),
                           {"type": "Slider", "interactable": False, "backgroundColor": [1, 1, 1, 0.15],
                            "fillColor": [0.35, 0.85, 0.5, 1]}], id=f"{id_prefix}Bar"),
        label("LoadingHint", "Get ready to run to the beat", (0, -170), (900, 70), 44, [1, 1, 1, 0.7], bold=False),
    ], id=f"{id_prefix}Screen", active=False)
    # While it loads, the keys reach nothing below.
    screen["components"].append(focus(navigation=False))
    return screen


def dialog(name, id, title, body, buttons, height=820, active=False, animate=True, first=None):
    kids = [label(name + "Title", title, (0, height / 2 - 130), (820, 150), 92, WHITE),
            obj(name + "Text", [rect((0, height / 2 - 290), (780, 170)),
                                {**text(body, 48, [1, 1, 1, 0.9], False), "wrap": True}])] + buttons
    card = obj(name + "Card", [rect((0, 0), (900, height)), image(PANEL, radius=52, shadow=30, border=4,
                                                                   borderColor=[1, 1, 1, 0.12])]
               + ([{"type": "PanelAnimator", **slide((0, 0), (0, -1500), 0.45)}] if animate else []), kids)
    return obj(name, [stretch(), image([0, 0, 0, 0.55]), focus(first, [hide(id)])], [card], id=id, active=active)


energy_panel = dialog("EnergyPanel", "energyPanel", "Out of energy",
                      "A unit of energy comes back every 3 minutes. Watch a short video to fill up to 10 now.",
                      [button("RefillButton", "Refill  \u26a110", (0, -150), (600, 150), [0.95, 0.6, 0.1, 1],
                              [call("energyManager", "EnergyManager", "AddEnergy")]),
                       button("EnergyCloseButton", "Not now", (0, -320), (600, 130), [0.4, 0.43, 0.52, 1],
                              [call("energyPanel", "Object", "SetActive", False)], 54, id="energyClose")],
                      first="energyClose")
locked_popup = obj("LockedPopup", [rect((0, 0), (880, 720)), image(PANEL, radius=52, shadow=30, border=4,
                                                                    borderColor=[1, 1, 1, 0.12])], [
    obj("LockedIcon", [rect((0, 235), (150, 150))], [
        obj("Shackle", [rect((0, 30), (110, 110)), image([0.85, 0.87, 0.92, 1], texture="ring", ray=False)]),
        obj("Body", [rect((0, -25), (140, 105)), image([0.85, 0.87, 0.92, 1], radius=20, gradient=0.2, ray=False)],
            [obj("Keyhole", [rect((0, 5), (30, 30)), image([0.2, 0.22, 0.3, 1], texture="circle", ray=False)])])]),
    label("LockedTitle", "Level locked", (0, 90), (800, 130), 86),
    obj("LockedText", [rect((0, -40), (760, 130)), {**text("Finish the level before it to open this one.", 48,
                                                           [1, 1, 1, 0.9], False), "wrap": True}]),
    button("LockedOkButton", "OK", (0, -220), (420, 130), [0.2, 0.6, 1, 1],
           [call("unlockOpener", "PopupOpener", "ClosePopup")]),
], id="lockedPopup", active=False)
locked_popup["components"].append(focus(cancel=[call("unlockOpener", "PopupOpener", "ClosePopup")]))

