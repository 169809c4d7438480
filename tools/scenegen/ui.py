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
