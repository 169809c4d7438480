"""Helpers that write interface objects for scene files."""
import json

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.86, 0.28, 1]
SHADE = [0, 0, 0, 0.6]
PANEL = [0.1, 0.13, 0.24, 0.96]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), amax=None):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(amax if amax else anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1))


def image(color, radius=0, shadow=0, gradient=0, texture=None, border=0, borderColor=None, ray=True):
    c = {"type": "Image", "color": color}
    if texture: c["texture"] = texture
    if radius: c["cornerRadius"] = radius
    if shadow: c.update({"shadowSize": shadow, "shadowColor": [0, 0, 0, 0.4]})
    if gradient: c["gradient"] = gradient
    if border: c.update({"borderWidth": border, "borderColor": borderColor or [1, 1, 1, 0.6]})
    if not ray: c["raycastTarget"] = False
    return c


def text(t, size=60, color=WHITE, bold=True, align="MiddleCenter", outline=3):
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold: c["bold"] = True
    if outline: c.update({"outlineWidth": outline, "outlineColor": SHADE})
    return c


def obj(name, components, children=None, id=None, active=True, tag=None):
    o = {"name": name}
    if id: o["id"] = id
    if tag: o["tag"] = tag
    if not active: o["active"] = False
    o["components"] = components
    if children: o["children"] = children
    return o


def label(name, t, pos, size, fontsize=60, color=WHITE, bold=True, anchor=(0.5, 0.5),
          pivot=(0.5, 0.5), align="MiddleCenter", id=None, tag=None, extra=None):
    return obj(name, [rect(pos, size, anchor, pivot), text(t, fontsize, color, bold, align)]
               + (extra or []), id=id, tag=tag)


def call(target, component, method, argument=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if argument is not None: c["argument"] = argument
    return c


def button(name, caption, pos, size, color, calls, fontsize=60, anchor=(0.5, 0.5),
           pivot=(0.5, 0.5), id=None, active=True, radius=40, children=None):
    kids = [obj(name + "Label", [stretch(), text(caption, fontsize)])] + (children or [])
    return obj(name, [rect(pos, size, anchor, pivot),
                      image(color, radius=radius, shadow=12, gradient=0.18),
                      {"type": "Button", "onClick": calls}], kids, id=id, active=active)


def focus(first=None, cancel=None, navigation=True, space=True):
    """The keyboard reaches this panel's buttons: arrows and Tab move, Return presses, Escape
    makes the `cancel` calls."""
    c = {"type": "FocusGroup"}
    if not navigation: c["navigation"] = False
    if not space: c["spacePresses"] = False
    if first: c["firstSelected"] = {"ref": first}
    if cancel: c["onCancel"] = cancel
    return c


def hide(target):
    return call(target, "Object", "SetActive", False)


def show(target):
    return call(target, "Object", "SetActive", True)


def settings_panel(holder="settings", width=900, y=0):
    """The settings card: music and effects levels with -/+ steps and a slider each, the
    drawing quality, and Done. `holder` is the shown object that carries SettingsPanel."""
    def level_rows(name, title, top):
        step = lambda sign, x, method: button(f"{method}Button", sign, (x, top - 95), (110, 110),
                                             [0.3, 0.36, 0.55, 1], [call(holder, "SettingsPanel", method)],
                                             70, radius=55, id=f"{name.lower()}{method}")
        return [
            label(f"{name}Title", title, (-170, top), (440, 80), 56, WHITE, align="MiddleLeft"),
            label(f"{name}Value", "100%", (270, top), (200, 80), 52, GOLD, align="MiddleRight",
                  id=f"{name.lower()}Value"),
            step("\u2212", -330, name + "Down"),
            obj(f"{name}Slider", [rect((0, top - 95), (470, 44)),
                                  {"type": "Slider", "value": 1, "backgroundColor": [1, 1, 1, 0.15],
                                   "fillColor": [0.35, 0.85, 0.5, 1]}], id=f"{name.lower()}Slider"),
            step("+", 330, name + "Up"),
        ]
    kids = ([label("SettingsTitle", "Settings", (0, 340), (820, 130), 92, WHITE)]
            + level_rows("Music", "Music", 200) + level_rows("Effects", "Effects", -10)
            + [label("QualityTitle", "Quality", (-170, -225), (440, 80), 56, WHITE, align="MiddleLeft"),
               button("QualityButton", "", (240, -225), (300, 110), [0.3, 0.36, 0.55, 1],
                      [call(holder, "SettingsPanel", "NextQuality")], 52, radius=55, id="qualityButton"),
               button("SettingsDoneButton", "Done", (0, -365), (460, 120), [0.2, 0.6, 1, 1],
                      [call(holder, "SettingsPanel", "Close")], 56, id="settingsDone")])
    # The quality button's caption is the value the panel writes.
    kids[-2]["children"][0]["id"] = "qualityValue"
    # Opaque: it opens over the pause card, whose words would show through.
    card = obj("SettingsCard", [rect((0, y), (width, 900)),
                                image(PANEL[:3] + [1], radius=52, shadow=30, border=4, borderColor=[1, 1, 1, 0.12])],
               kids)
    panel = obj("SettingsPanel", [stretch(), image([0, 0, 0, 0.55]),
                                  focus("settingsDone", [call(holder, "SettingsPanel", "Close")])],
                [card], id="settingsPanel", active=False)
    component = {"type": "SettingsPanel", "panel": {"ref": "settingsPanel"},
                 "musicSlider": {"ref": "musicSlider"}, "effectsSlider": {"ref": "effectsSlider"},
                 "musicValue": {"ref": "musicValue"}, "effectsValue": {"ref": "effectsValue"},
                 "qualityValue": {"ref": "qualityValue"}}
    return panel, obj("Settings", [component], id=holder)


def star_row(prefix, y, size, gap, name="Stars"):
    """Three gold stars, each under a grey cover (the covers are the star group)."""
    kids = []
    for k in range(3):
        x = (k - 1) * gap
        lift = 18 if k == 1 else 0
        kids.append(obj(f"Star{k + 1}", [rect((x, lift), (size, size)),
                                         image(GOLD, texture="star", ray=False)]))
    for k in range(3):
        x = (k - 1) * gap
        lift = 18 if k == 1 else 0
        kids.append(obj(f"StarCover{k + 1}", [rect((x, lift), (size, size)),
                                              image([0.28, 0.31, 0.4, 1], texture="star", ray=False)],
                        id=f"{prefix}{k}"))
    return obj(name, [rect((0, y), (3 * gap, size + 40))], kids)


def write(path, scene):
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
