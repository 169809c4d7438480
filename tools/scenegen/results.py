import sys, copy
from parts import *

PALETTE = [[1, 0.3, 0.35, 1], [1, 0.8, 0.2, 1], [0.3, 0.8, 1, 1], [0.5, 1, 0.45, 1],
           [0.95, 0.45, 1, 1], [1, 1, 1, 1], [1, 0.55, 0.15, 1]]


def confetti(count=40, width=1500, top_hi=1000, top_lo=-250, bottom=-1000):
    template = obj("ConfettiPiece", [rect((0, 0), (30, 18)), image([1, 1, 1, 1], radius=4, ray=False)],
                   id="confettiPiece", active=False)
    emitters = []
    for i in range(count):
        top = top_hi - (top_hi - top_lo) * ((i * 7) % count) / count
        emitters.append(obj(f"Confetti{i + 1}", [
            rect((0, (top + bottom) / 2), (width, top - bottom)),
            {"type": "Window_Confetti", "pfConfetti": {"ref": "confettiPiece"}, "colorArray": PALETTE}]))
    return obj("Confetti", [rect((0, 0), (10, 10))], [template] + emitters)


def coin_row(score_id, y, score_text="0"):
    return obj("CoinRow", [rect((0, y), (520, 130)), image([0.06, 0.08, 0.15, 0.7], radius=65)], [
        obj("CoinIcon", [rect((70, 0), (96, 96), (0, 0.5)), image(GOLD, texture="circle", gradient=0.3, border=6,
                                                                   borderColor=[0.85, 0.55, 0.1, 1], ray=False)],
            [label("CoinMark", "\u2605", (0, 0), (90, 90), 50, [0.85, 0.55, 0.1, 1])]),
        label("Score", score_text, (20, 0), (200, 110), 84, GOLD, id=score_id),
        label("CoinsWord", "coins", (-40, 0), (160, 80), 46, [1, 1, 1, 0.85], False, anchor=(1, 0.5),
              pivot=(1, 0.5), align="MiddleRight"),
    ])


def win_card(title_id, score_id, stars_prefix, buttons, title_text="Level 1", height=960):
    top = height / 2
    return [
        obj("Ribbon", [rect((0, top - 80), (700, 150)), image(GOLD, radius=40, shadow=16, gradient=0.3)],
            [label("LevelTitle", title_text, (0, 0), (660, 140), 96, WHITE, id=title_id)]),
        label("CompleteText", "Complete!", (0, top - 225), (800, 110), 86, WHITE),
        star_row(stars_prefix, top - 390, 170, 210),
        coin_row(score_id, top - 550),
    ] + buttons


WIN_BUTTONS = [((0, -215), (620, 150), 64), ((-160, -385), (290, 120), 50), ((160, -385), (290, 120), 50)]


def win_popup():
    h = 960
    buttons = [
        button("NextButton", "Next level", *WIN_BUTTONS[0][:2], [0.2, 0.75, 0.35, 1],
               [call("popup", "WinPopUpManager", "NextLevel")], WIN_BUTTONS[0][2], id="popupNext"),
        button("ReplayButton", "Replay", *WIN_BUTTONS[1][:2], [0.2, 0.6, 1, 1],
               [call("popup", "WinPopUpManager", "RestartLevel")], WIN_BUTTONS[1][2]),
        button("WinMenuButton", "Menu", *WIN_BUTTONS[2][:2], [0.42, 0.45, 0.55, 1],
               [call("popup", "WinPopUpManager", "MainMenu")], WIN_BUTTONS[2][2]),
    ]
    manager = {"type": "WinPopUpManager", "LevelStars": [{"ref": f"winStars{k}"} for k in range(3)],
               "levelText": {"ref": "winTitle"}, "slider": {"ref": "loadingBar"},
               "loadingScreen": {"ref": "loadingScreen"}, "scoreAmountText": {"ref": "winScore"}}
    return obj("WinPopup", [rect((0, 0), (900, h)), image(PANEL, radius=56, shadow=34, border=4,
                                                            borderColor=[1, 1, 1, 0.14]), manager,
                            {"type": "LevelComplete"}, focus("popupNext")],
               win_card("winTitle", "winScore", "winStars", buttons, height=h)
               + [confetti(), loading_screen("loading")], id="popup")


def backdrop(song=True):
    w = copy.deepcopy(world)
    if not song:
        w = [o for o in w if o.get("name") != "MenuSong"]
    return w


def energy_bar():
    bar = top_bar()
    bar["children"] = [c for c in bar["children"] if c["name"] == "EnergyPill"]
    return bar


def win_scene(k):
    level = k + 1
    name = "WinScene" if k == 0 else f"WinScene {k}"
    aligner = {"type": "StarAlligner", "score": {"ref": "winScore"}}
    for n in range(1, 5):
        aligner[f"Level{n}Stars"] = [{"ref": f"winStars{j}"} for j in range(3)] if n == level else []
    nxt = f"Level{level + 1}"
    buttons = [
        button("NextButton", "Next level", *WIN_BUTTONS[0][:2], [0.2, 0.75, 0.35, 1],
               [call("levelLoad", "LevelLoad", "LoadLevelOnly", nxt)], WIN_BUTTONS[0][2], id="nextButton"),
        button("ReplayButton", "Replay", *WIN_BUTTONS[1][:2], [0.2, 0.6, 1, 1],
               [call("levelLoad", "LevelLoad", "LoadLevelOnly", f"Level{level}")], WIN_BUTTONS[1][2]),
        button("WinMenuButton", "Menu", *WIN_BUTTONS[2][:2], [0.42, 0.45, 0.55, 1],
               [call("levelLoader", "LevelLoader", "LoadLevel", "Main Menu")], WIN_BUTTONS[2][2]),
    ]
    card_obj = obj("WinCard", [rect((0, -40), (900, 960)), image(PANEL, radius=56, shadow=34, border=4,
                                                                   borderColor=[1, 1, 1, 0.14]),
                               {"type": "PanelAnimator", **slide((0, -40), (0, -2000), 0.6)},
                               focus("nextButton")],
                   win_card("winTitle", "winScore", "winStars", buttons, f"Level {level}"))
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}],
                 [obj("Dim", [stretch(), image([0.02, 0.03, 0.08, 0.45])]), card_obj,
                  confetti(), loading_screen("loading")])
    objects = backdrop() + [
        obj("LevelLoad", [{"type": "LevelLoad", "loadingScreen": {"ref": "loadingScreen"},
                           "slider": {"ref": "loadingBar"}}], id="levelLoad"),
        obj("LevelLoader", [{"type": "LevelLoader"}], id="levelLoader"),
        obj("Results", [aligner, {"type": "restart"}]),
        canvas]
    write(ROOT + name + ".json", {"settings": base["settings"], "objects": objects})


def lose_scene(k):
    level = k + 1
    name = "LoseScene" if k == 0 else f"LoseScene {k}"
    costs = level != 1  # the first level is free to leave and to replay
    spend = [call("energyManager", "EnergyManager", "UseEnergy")] if costs else []
    buttons = [
        button("TryAgainButton", "Try again", (0, -190), (620, 160), [0.2, 0.75, 0.35, 1],
               spend + [call("levelLoad", "LevelLoad", "LoadLevel", f"Level{level}")], 66),
        button("LoseMenuButton", "Main menu", (0, -380), (620, 140), [0.42, 0.45, 0.55, 1],
               spend + [call("levelLoader", "LevelLoader", "LoadLevel", "Main Menu")], 56),
    ]
    card_obj = obj("LoseCard", [rect((0, -40), (900, 1000)), image(PANEL, radius=56, shadow=34, border=4,
                                                                    borderColor=[1, 1, 1, 0.14]),
                                {"type": "DeathMenu"},
                                {"type": "PanelAnimator", **slide((0, -40), (0, -2000), 0.6)},
                                focus()], [
        obj("Ribbon", [rect((0, 480), (700, 170)), image([0.95, 0.4, 0.35, 1], radius=40, shadow=16, gradient=0.3)],
            [label("LevelTitle", f"Level {level}", (0, 0), (660, 150), 100)]),
        label("LoseText", "Run over", (0, 300), (800, 120), 90),
        label("BestText", "Best run", (0, 170), (600, 80), 52, [1, 1, 1, 0.8], False),
        coin_row("loseScore", 60),
        label("CostHint", "Trying again or leaving costs \u26a11" if costs else "Level 1 is free to replay",
              (0, -60), (820, 70), 42, [1, 1, 1, 0.7], False),
    ] + buttons)
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}],
                 [obj("Dim", [stretch(), image([0.02, 0.03, 0.08, 0.45])]), energy_bar(), card_obj,
                  energy_panel, locked_popup, loading_screen("loading")])
    score = {"type": "LoseSceneScore", "score": {"ref": "loseScore"}}
    objects = [obj("EnergyManager", [{"type": "EnergyManager", "maxEnergy": 10}], id="energyManager")] + backdrop() + [
        obj("UnlockPopupOpener", [{"type": "PopupOpener", "popup": {"ref": "lockedPopup"}}], id="unlockOpener"),
        obj("LevelLoad", [{"type": "LevelLoad", "LevelUnlockPopup": {"ref": "unlockOpener"},
                           "loadingScreen": {"ref": "loadingScreen"}, "slider": {"ref": "loadingBar"},
                           "energyPanel": {"ref": "energyPanel"}}], id="levelLoad"),
        obj("LevelLoader", [{"type": "LevelLoader"}], id="levelLoader"),
        obj("Results", [score]),
        canvas]
    write(ROOT + name + ".json", {"settings": base["settings"], "objects": objects})


def new_scene():
    canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}], [
        obj("Dim", [stretch(), image([0.02, 0.03, 0.08, 0.35])]),
        obj("SoonCard", [rect((0, 0), (900, 820)), image(PANEL, radius=56, shadow=34),
                         {"type": "PanelAnimator", **slide((0, 0), (0, -2000), 0.6)},
                         focus(cancel=[call("levelLoader", "LevelLoader", "LoadLevel", "Main Menu")])], [
            label("SoonTitle", "More levels soon", (0, 260), (840, 140), 86, GOLD),
            obj("SoonText", [rect((0, 60), (780, 220)), {**text(
                "New tracks and songs are on their way. Until then, chase three stars on every level.",
                50, [1, 1, 1, 0.9], False), "wrap": True}]),
            button("BackButton", "Back to the map", (0, -240), (620, 150), [0.2, 0.6, 1, 1],
                   [call("levelLoader", "LevelLoader", "LoadLevel", "Main Menu")], 58),
        ])])
    objects = backdrop() + [obj("LevelLoader", [{"type": "LevelLoader"}, {"type": "restart"}], id="levelLoader"),
                            canvas]
    write(ROOT + "New Scene.json", {"settings": base["settings"], "objects": objects})


write(PREFABS + "WinPopup.json", win_popup())
for k in range(4):
    win_scene(k)
    lose_scene(k)
new_scene()
