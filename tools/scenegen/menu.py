from parts import *

def corner_button(name, id, anchor_x, pivot_x, x, color, title, calls, icon, extra=None):
    kids = [icon,
            label(name + "Title", title, (58, 32), (262, 56), 34, WHITE),
            label(name + "Timer", "Ready", (55, -28), (250, 52), 34, [1, 1, 1, 0.9], id=id + "Timer")]
    return obj(name, [rect((x, 190), (380, 160), (anchor_x, 0), (pivot_x, 0.5)),
                      image(color, radius=44, shadow=14, gradient=0.25, border=5, borderColor=[1, 1, 1, 0.35]),
                      {"type": "Button", "onClick": calls}] + (extra or []), kids, id=id)


def rewards_corner():
    gift = obj("GiftIcon", [rect((-125, 0), (110, 110))], [
        obj("Box", [rect((0, -12), (96, 74)), image([0.95, 0.3, 0.4, 1], radius=12, gradient=0.2, ray=False)]),
        obj("Lid", [rect((0, 28), (110, 28)), image([1.0, 0.42, 0.5, 1], radius=8, ray=False)]),
        obj("RibbonV", [rect((0, -2), (20, 100)), image([1, 0.9, 0.35, 1], ray=False)]),
        obj("Bow", [rect((0, 48), (46, 30)), image([1, 0.9, 0.35, 1], texture="circle", ray=False)])])
    daily = corner_button("DailyRewardButton", "daily", 0, 0, 40, [0.95, 0.55, 0.15, 1], "Daily reward",
                          [call("dailyReward", "DailyReward", "ClaimReward")], gift,
                          [{"type": "DailyReward", "rewardButton": {"ref": "daily"},
                            "rewardTimer": {"ref": "dailyTimer"}, "rewardAmount": {"ref": "dailyAmount"}}])
    daily["id"] = "dailyReward"
    daily["components"][-1]["rewardButton"] = {"ref": "dailyReward"}
    daily["children"].append(label("DailyAmount", "", (150, 95), (130, 56), 40, GOLD, id="dailyAmount"))
    daily["children"][2]["id"] = "dailyTimer"
    return daily


def chest_corner():
    chest_icon = obj("ChestIcon", [rect((-125, 0), (120, 110))], [
        obj("Body", [rect((0, -16), (110, 64)), image([0.62, 0.38, 0.18, 1], radius=10, gradient=0.25, ray=False)]),
        obj("LidTop", [rect((0, 28), (110, 36)), image([0.72, 0.45, 0.22, 1], radius=16, gradient=0.2, ray=False)]),
        obj("Band", [rect((0, 0), (114, 10)), image([1, 0.82, 0.3, 1], ray=False)]),
        obj("Clasp", [rect((0, 4), (24, 30)), image([1, 0.85, 0.35, 1], radius=6, ray=False)])])
    chest = corner_button("ChestButton", "chest", 1, 1, -40, [0.3, 0.45, 0.85, 1], "Chest",
                          [call("chest", "Chest", "ChestClick")], chest_icon,
                          [{"type": "Chest", "msToWait": 600000, "chestButon": {"ref": "chest"},
                            "chestTimer": {"ref": "chestTimer"}}])
    return chest


cards = [card(n) for n in range(1, 10)] + [soon_card()]
level_map = obj("LevelMap", [rect((0, -70), (0, 640), (0, 0.5), (0.5, 0.5), (1, 0.5)),
                             {"type": "ScrollView", "content": {"ref": "strip"}, "horizontal": True, "clip": True,
                              "onBeginDrag": [call("levelMap", "ScrollController", "StartDrag")],
                              "onEndDrag": [call("levelMap", "ScrollController", "EndDrag")]},
                             {"type": "ScrollController", "panel": {"ref": "strip"},
                              "btn": [{"ref": c["id"]} for c in cards], "center": {"ref": "mapCenter"}}],
                [obj("MapCenter", [rect((0, 0), (10, 10))], id="mapCenter"),
                 obj("LevelStrip", [rect((0, 0), (CARD_W, CARD_H))], cards, id="strip")], id="levelMap")

star_manager = {"type": "StarManager"}
for n in range(1, 10):
    star_manager[f"Level{n}Stars"] = [{"ref": f"s{n}_{k}"} for k in range(3)]
for n in range(2, 10):
    star_manager[f"Level{n}Lock"] = {"ref": f"lock{n}"}
    star_manager[f"Background{n}"] = {"ref": f"bg{n}"}

settings_card, settings_holder = settings_panel()
quit_panel = dialog("QuitPanel", "quitPanel", "Leave the game?", "Your progress is saved. Come back soon!",
                    [button("QuitButton", "Quit", (0, -150), (600, 150), [0.9, 0.35, 0.35, 1],
                            [call("gameQuit", "GameQuit", "Quit")]),
                     button("StayButton", "Keep playing", (0, -320), (600, 130), [0.2, 0.6, 1, 1],
                            [hide("quitPanel")], 54, id="stayButton")], first="stayButton")


def menu_bar():
    """The top bar with the settings gear in its right-hand corner, where players look for it;
    the coin total moves in beside it, clear of the energy pill on a narrow portrait screen."""
    bar = top_bar(-370)
    kids = bar["children"]
    energy = next(c for c in kids if c["name"] == "EnergyPill")
    coins = next(c for c in kids if c["name"] == "CoinPill")
    energy["components"][0]["sizeDelta"] = [450, 130]
    coins["components"][0].update({"anchoredPosition": [-200, 0], "sizeDelta": [320, 130]})
    gear = button("SettingsButton", "\u2699", (-36, 0), (140, 140), [0.3, 0.36, 0.55, 1],
                  [call("settings", "SettingsPanel", "Open")], 84, anchor=(1, 0.5), pivot=(1, 0.5), radius=70)
    kids.append(gear)
    return bar


# Return plays the first level; Escape asks before leaving the game.
canvas = obj("Canvas", [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1},
                        focus("card1", [show("quitPanel")])], [
    # The banner takes the top of the screen: the bar and the title stand below it.
    menu_bar(),
    label("Title", "Kestrel Run", (0, -540), (1040, 160), 136, GOLD, anchor=(0.5, 1)),
    label("Subtitle", "Run to the music", (0, -640), (900, 70), 50, WHITE, bold=False, anchor=(0.5, 1)),
    level_map,
    # On a pill, so it reads over the road and the runner standing by in every shape.
    obj("MapHintPill", [rect((0, 556), (780, 66), (0.5, 0)), image([0.08, 0.1, 0.18, 0.6], radius=33, ray=False)],
        [label("MapHint", "Drag to browse, tap a level to play", (0, 0), (760, 66), 40, [1, 1, 1, 0.92],
               bold=False)]),
    rewards_corner(),
    chest_corner(),
    button("ContinueButton", "Continue", (0, 400), (560, 150), [0.2, 0.75, 0.35, 1],
           [call("levelLoad", "LevelLoad", "LoadLevel", "Level1")], anchor=(0.5, 0), id="continueButton", active=False),
    energy_panel,
    locked_popup,
    settings_card,
    quit_panel,
    loading_screen("loading"),
])

# On the menu the runner stands a little nearer, so the map's hint stays clear of its cap.
for o in world:
    if o.get("name") == "MenuRunner":
        o["position"] = [RUNNER[0][0], RUNNER[0][1], 0.0]

objects = [
    obj("EnergyManager", [{"type": "EnergyManager", "maxEnergy": 10}], id="energyManager"),
    obj("DailyRewardTimer", [{"type": "EnergyTimer"}]),
    obj("AdBanner", [{"type": "AdBannerManager"}]),
    obj("ConnectionCheck", [{"type": "InternetConnection"}]),
    settings_holder,
    obj("GameQuit", [{"type": "GameQuit"}], id="gameQuit"),
] + world + [
    obj("UnlockPopupOpener", [{"type": "PopupOpener", "popup": {"ref": "lockedPopup"}}], id="unlockOpener"),
    obj("LevelLoad", [{"type": "LevelLoad", "LevelUnlockPopup": {"ref": "unlockOpener"},
                       "loadingScreen": {"ref": "loadingScreen"}, "slider": {"ref": "loadingBar"},
                       "energyPanel": {"ref": "energyPanel"}}], id="levelLoad"),
    obj("LevelLoader", [{"type": "LevelLoader"}]),
    obj("MenuController", [{"type": "MenuController", "continueButton": {"ref": "continueButton"}}]),
    obj("LevelMapStars", [star_manager]),
    obj("CoinTotalCounter", [{"type": "CoinShow", "coinText": {"ref": "coinTotal"}}]),
    canvas,
]
write(ROOT + "Main Menu.json", {"settings": base["settings"], "objects": objects})
