#!/usr/bin/env python3
"""Writes the character, effect, item and match templates under assets/templates/.

The game's art is built from primitives; this script is the one place their shapes, colours and
the child objects the match code looks up ("Model", "Scan", "Cylinder", "GuideArrow", "weapon",
"Cylinder021/sp_gunShotStar", "sp_target") are laid out. Run it from the repository root after
editing; the JSON it writes is what the game loads.
"""
import copy
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "templates")


def part(name, mesh, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, outline=True, children=None,
         active=True, extra=None):
    r = {"type": "MeshRenderer", "mesh": mesh}
    if not (extra and "material" in extra):
        r["color"] = color
    if outline:
        r["outline"] = True
    if extra:
        r.update(extra)
    o = {"name": name, "position": list(pos), "scale": list(scale), "components": [r]}
    if rot:
        o["rotation"] = list(rot)
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def node(name, pos=(0, 0, 0), rot=None, scale=None, children=None, components=None, active=True):
    o = {"name": name, "position": list(pos)}
    if rot:
        o["rotation"] = list(rot)
    if scale:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def particles(**kw):
    p = {"type": "ParticleSystem"}
    p.update(kw)
    return p


SURVIVOR_STATES = [
    ("Idle", 1.6, True, None), ("Run", 0.6, True, None), ("GetDamage", 0.4, False, None),
    ("Die", 0.8, False, None), ("CureLoop", 1.0, True, None), ("Win", 1.2, True, None),
    ("Climb", 1.1, False, None), ("SlideDown", 1.5, False, None), ("GetUp", 1.5, False, None),
    ("shoot", 0.6, False, None), ("ShakeHand", 1.2, False, "Idle"),
]
HITMAN_STATES = [
    ("Idle", 1.6, True, None), ("Run", 0.7, True, None), ("Change", 1.5, False, None),
    ("Attack", 1.1, False, None), ("ShowOff", 2.0, True, None), ("FailAngry", 1.5, True, None),
    ("SlideDown", 1.5, False, None), ("GetUp", 1.5, False, None),
    ("GetDizziness", 1.0, True, None), ("ShakeHand", 1.2, False, "Idle"),
]


def animator(states):
    out = []
    for name, length, loop, nxt in states:
        s = {"name": name, "length": length, "loop": loop}
        if nxt:
            s["next"] = nxt
        out.append(s)
    return {"type": "Animator", "states": out, "default": "Idle"}


def debug_disc():
    # The bots' view radius in debug builds; scaled to (r, 0.02, r) by the character.
    return part("Cylinder", "Cylinder", "#FFFFFF30", pos=(0, 0.02, 0), outline=False,
                active=False, extra={"material": {"shader": "Unlit", "blend": "Alpha",
                                                   "_Color": "#FFFFFF30"}})


def guide_arrow(height):
    return node("GuideArrow", pos=(0, height, 0), active=False, children=[
        part("Tip", "Cone", "#FFD21F", pos=(0, 0, 0), rot=(180, 0, 0), scale=(0.35, 0.4, 0.35),
             extra={"material": {"shader": "Unlit", "_Color": "#FFD21F"}}),
        part("Shaft", "Cube", "#FFD21F", pos=(0, 0.3, 0), scale=(0.12, 0.35, 0.12),
             extra={"material": {"shader": "Unlit", "_Color": "#FFD21F"}}),
    ])


def character(name, radius, height, speed, states, model_children, extra_children=()):
    return {
        "name": name,
        "components": [
            {"type": "Rigidbody", "mass": 1, "freezeRotation": True, "drag": 2},
            {"type": "CapsuleCollider", "radius": radius, "height": height,
             "center": [0, height / 2, 0]},
            {"type": "NavMeshAgent", "speed": speed, "radius": radius, "height": height,
             "angularSpeed": 720, "stoppingDistance": 0.1},
        ],
        "children": [
            node("Model", components=[animator(states)], children=model_children),
            debug_disc(),
            guide_arrow(height + 0.7),
            *extra_children,
        ],
    }


SKIN = "#F2C9A0"
DARK = "#2B2B33"


def head(y, size=0.5, color=SKIN, eyes=True):
    kids = []
    if eyes:
        e = size * 0.12
        for x in (-0.1, 0.1):
            kids.append(part("Eye", "Sphere", DARK, pos=(x * size / 0.5, 0.05, 0.45),
                             scale=(e / size * 2, e / size * 2, e / size), outline=False))
    return part("Head", "Sphere", color, pos=(0, y, 0), scale=(size, size, size), children=kids)


def survivors():
    out = {}
    # 1 Orange: the courier with a cap and a parcel on his back.
    out["Survivor1"] = character("Survivor1", 0.35, 1.6, 3.0, SURVIVOR_STATES, [
        part("Body", "Capsule", "#FF8A2A", pos=(0, 0.65, 0), scale=(0.6, 0.45, 0.6)),
        head(1.35),
        part("Cap", "Cylinder", "#2F6FD6", pos=(0, 1.57, 0), scale=(0.52, 0.05, 0.52)),
        part("Brim", "Cube", "#2F6FD6", pos=(0, 1.54, 0.25), scale=(0.32, 0.04, 0.22)),
        part("Parcel", "Cube", "#A8743F", pos=(0, 0.8, -0.38), scale=(0.42, 0.36, 0.24)),
    ])
    # 2 Sprout: the small kid with a big head and a sprout on top.
    out["Survivor2"] = character("Survivor2", 0.3, 1.3, 3.0, SURVIVOR_STATES, [
        part("Body", "Capsule", "#7BD35B", pos=(0, 0.5, 0), scale=(0.5, 0.33, 0.5)),
        head(1.08, 0.6),
        part("Stem", "Cylinder", "#3F9B2F", pos=(0, 1.45, 0), scale=(0.05, 0.1, 0.05)),
        part("LeafL", "Sphere", "#4CC23A", pos=(-0.1, 1.56, 0), scale=(0.22, 0.05, 0.12),
             rot=(0, 0, 20)),
        part("LeafR", "Sphere", "#4CC23A", pos=(0.1, 1.56, 0), scale=(0.22, 0.05, 0.12),
             rot=(0, 0, -20)),
    ])
    # 3 Ranger: ranger hat and the stun gun in the right hand.
    out["Survivor3"] = character("Survivor3", 0.35, 1.65, 3.0, SURVIVOR_STATES, [
        part("Body", "Capsule", "#B58B4C", pos=(0, 0.68, 0), scale=(0.6, 0.47, 0.6)),
        head(1.4),
        part("Brim", "Cylinder", "#6B4A22", pos=(0, 1.6, 0), scale=(0.85, 0.02, 0.85)),
        part("Crown", "Cylinder", "#6B4A22", pos=(0, 1.7, 0), scale=(0.45, 0.1, 0.45)),
        node("Cylinder021", pos=(0.38, 0.85, 0.2), rot=(0, 90, 0), children=[
            part("Barrel", "Cylinder", "#3A3F47", pos=(-0.1, 0, 0), rot=(0, 0, 90),
                 scale=(0.09, 0.2, 0.09)),
            part("Grip", "Cube", "#3A3F47", pos=(0.05, -0.1, 0), scale=(0.08, 0.18, 0.08)),
            node("sp_gunShotStar", pos=(-0.25, 0, 0.12), rot=(0, -90, 0), active=False,
                 components=[particles(shape="Star", burst=8, duration=0.3, lifetime=[0.2, 0.35],
                                       speed=[1.5, 3], size=[0.15, 0.25], endSize=0.5,
                                       spread=35, color="#FFF3A0", color2="#FFB020",
                                       additive=True, playOnAwake=False)]),
        ]),
    ])
    # 4 Shield: stocky, with the round shield ("weapon") that takes the first hit.
    out["Survivor4"] = character("Survivor4", 0.42, 1.7, 3.0, SURVIVOR_STATES, [
        part("Body", "Cube", "#5D7896", pos=(0, 0.75, 0), scale=(0.8, 0.9, 0.55)),
        head(1.48, 0.5),
        part("weapon", "Cylinder", "#C9D2DC", pos=(0, 0.85, 0.36), rot=(90, 0, 0),
             scale=(0.7, 0.04, 0.7), children=[
                 part("Boss", "Sphere", "#E8B931", pos=(0, 0.8, 0), scale=(0.3, 2.0, 0.3))]),
    ])
    # 5 Medic: white coat, nurse cap with a red cross and a kit at the hip.
    out["Survivor5"] = character("Survivor5", 0.35, 1.6, 3.0, SURVIVOR_STATES, [
        part("Body", "Capsule", "#F4F7F6", pos=(0, 0.65, 0), scale=(0.58, 0.45, 0.58)),
        part("Sash", "Cube", "#33B5A5", pos=(0, 0.8, 0), scale=(0.62, 0.12, 0.62)),
        head(1.35),
        part("NurseCap", "Cube", "#FFFFFF", pos=(0, 1.6, 0.05), scale=(0.34, 0.12, 0.22),
             children=[part("CrossV", "Cube", "#E23B3B", pos=(0, 0, 0.52),
                            scale=(0.15, 0.7, 0.05), outline=False),
                       part("CrossH", "Cube", "#E23B3B", pos=(0, 0, 0.52),
                            scale=(0.4, 0.25, 0.05), outline=False)]),
        part("Kit", "Cube", "#E23B3B", pos=(-0.36, 0.55, 0), scale=(0.14, 0.22, 0.3)),
    ])
    # 6 Scout: slim and tall, goggles and an antenna.
    out["Survivor6"] = character("Survivor6", 0.32, 1.8, 3.0, SURVIVOR_STATES, [
        part("Body", "Capsule", "#8E5BD6", pos=(0, 0.75, 0), scale=(0.5, 0.55, 0.5)),
        head(1.5, 0.46),
        part("Goggles", "Cube", "#38E1FF", pos=(0, 1.55, 0.2), scale=(0.4, 0.1, 0.08)),
        part("Antenna", "Cylinder", "#444444", pos=(0.12, 1.85, 0), scale=(0.03, 0.15, 0.03)),
        part("Tip", "Sphere", "#FF4FA3", pos=(0.12, 2.02, 0), scale=(0.1, 0.1, 0.1)),
    ])
    return out


def scan():
    # The view cone: its mesh is made by the hitman; the material glows with "_Emission".
    return node("Scan", pos=(0, 0.05, 0), components=[
        {"type": "MeshRenderer", "material": {"shader": "Unlit", "blend": "Alpha",
                                              "_Color": "#00000080", "_Emission": "#40FF4980",
                                              "sortingOrder": -1}}])


def hitmen():
    out = {}
    scan_kids = [scan()]
    # 1 Butcher: barrel chest, apron and cleaver.
    out["Hitman1"] = character("Hitman1", 0.5, 2.1, 3.4, HITMAN_STATES, [
        part("Body", "Cube", "#8E3B2E", pos=(0, 0.95, 0), scale=(1.0, 1.1, 0.7)),
        part("Apron", "Cube", "#EDEDED", pos=(0, 0.8, 0.36), scale=(0.8, 0.9, 0.04)),
        head(1.85, 0.62),
        part("Cleaver", "Cube", "#B8C0C8", pos=(0.6, 1.0, 0.3), scale=(0.06, 0.4, 0.32)),
    ], scan_kids)
    # 2 Phantom: a hooded cone of a cloak with glowing eyes, and the blink marker.
    target = node("sp_target", pos=(0, 0, 5), active=False, children=[
        part("Mark", "Disc", "#B86CFF", pos=(0, 0.05, 0), scale=(1.2, 1, 1.2), outline=False,
             extra={"material": {"shader": "Unlit", "blend": "Additive", "_Color": "#B86CFFC0"}}),
        part("Pin", "Cone", "#B86CFF", pos=(0, 1.2, 0), rot=(180, 0, 0), scale=(0.3, 0.5, 0.3),
             outline=False, extra={"material": {"shader": "Unlit", "_Color": "#B86CFF"}}),
    ])
    out["Hitman2"] = character("Hitman2", 0.5, 2.2, 3.4, HITMAN_STATES, [
        part("Cloak", "Cone", "#2D2240", pos=(0, 0, 0), scale=(1.1, 1.9, 1.1)),
        part("Hood", "Sphere", "#2D2240", pos=(0, 1.85, 0), scale=(0.6, 0.6, 0.6), children=[
            part("EyeL", "Sphere", "#D8A6FF", pos=(-0.18, 0.05, 0.45), scale=(0.15, 0.1, 0.05),
                 outline=False, extra={"material": {"shader": "Unlit", "_Color": "#D8A6FF"}}),
            part("EyeR", "Sphere", "#D8A6FF", pos=(0.18, 0.05, 0.45), scale=(0.15, 0.1, 0.05),
                 outline=False, extra={"material": {"shader": "Unlit", "_Color": "#D8A6FF"}}),
        ]),
    ], scan_kids + [target])
    # 3 Joker: jester hat with two bells, white face and a red nose.
    out["Hitman3"] = character("Hitman3", 0.5, 2.1, 3.4, HITMAN_STATES, [
        part("Body", "Capsule", "#6A2C91", pos=(0, 0.9, 0), scale=(0.85, 0.65, 0.85)),
        part("Collar", "Cylinder", "#2FB36B", pos=(0, 1.4, 0), scale=(0.9, 0.06, 0.9)),
        head(1.75, 0.6, color="#FAFAFA"),
        part("Nose", "Sphere", "#E0302C", pos=(0, 1.75, 0.3), scale=(0.14, 0.14, 0.14)),
        part("HatL", "Cone", "#2FB36B", pos=(-0.15, 1.98, 0), rot=(0, 0, 40), scale=(0.3, 0.55, 0.3)),
        part("HatR", "Cone", "#6A2C91", pos=(0.15, 1.98, 0), rot=(0, 0, -40), scale=(0.3, 0.55, 0.3)),
        part("BellL", "Sphere", "#FFD21F", pos=(-0.5, 2.3, 0), scale=(0.12, 0.12, 0.12)),
        part("BellR", "Sphere", "#FFD21F", pos=(0.5, 2.3, 0), scale=(0.12, 0.12, 0.12)),
    ], scan_kids)
    # 4 Shade: a slender dark figure with a long scarf.
    out["Hitman4"] = character("Hitman4", 0.45, 2.3, 3.4, HITMAN_STATES, [
        part("Body", "Capsule", "#3B3F4A", pos=(0, 1.0, 0), scale=(0.65, 0.75, 0.65)),
        head(2.0, 0.52, color="#5A5F6B"),
        part("Scarf", "Cube", "#9C1F3A", pos=(0, 1.55, -0.2), rot=(-20, 0, 0),
             scale=(0.3, 0.08, 0.9)),
    ], scan_kids)
    # 5 Gale: leaning forward, with swept-back fins.
    out["Hitman5"] = character("Hitman5", 0.5, 2.0, 3.4, HITMAN_STATES, [
        part("Body", "Capsule", "#1FB7C9", pos=(0, 0.9, 0), rot=(15, 0, 0),
             scale=(0.8, 0.6, 0.8)),
        head(1.75, 0.58),
        part("FinL", "Cone", "#F2F2F2", pos=(-0.45, 1.2, -0.3), rot=(-70, 0, 30),
             scale=(0.25, 0.7, 0.15)),
        part("FinR", "Cone", "#F2F2F2", pos=(0.45, 1.2, -0.3), rot=(-70, 0, -30),
             scale=(0.25, 0.7, 0.15)),
        part("Band", "Cube", "#F2F2F2", pos=(0, 1.85, 0), scale=(0.62, 0.1, 0.62)),
    ], scan_kids)
    # 6 Hawk: brown plumage, orange beak and folded wings.
    out["Hitman6"] = character("Hitman6", 0.5, 2.1, 3.4, HITMAN_STATES, [
        part("Body", "Capsule", "#7A4E2D", pos=(0, 0.9, 0), scale=(0.9, 0.65, 0.9)),
        head(1.8, 0.6, color="#EDE3D1"),
        part("Beak", "Cone", "#F39A1E", pos=(0, 1.75, 0.3), rot=(90, 0, 0), scale=(0.2, 0.35, 0.2)),
        part("WingL", "Cube", "#5C3A20", pos=(-0.55, 1.0, -0.05), rot=(0, 0, 12),
             scale=(0.12, 0.9, 0.6)),
        part("WingR", "Cube", "#5C3A20", pos=(0.55, 1.0, -0.05), rot=(0, 0, -12),
             scale=(0.12, 0.9, 0.6)),
    ], scan_kids)
    return out


def effect(name, *systems, pos=(0, 0, 0), children=None):
    return {"name": name, "position": list(pos), "components": list(systems),
            "children": children or []}


def effects():
    return {
        "sp_cure": effect("sp_cure", particles(
            shape="Star", burst=4, rate=10, loop=True, lifetime=[0.6, 1.0], speed=[0.4, 0.9],
            size=[0.15, 0.25], endSize=0.6, spread=25, color="#6CFF8A", color2="#C8FFB0",
            additive=True)),
        "sp_die": effect("sp_die", particles(
            shape="Puff", burst=18, duration=0.5, lifetime=[0.6, 1.1], speed=[0.8, 2.0],
            size=[0.4, 0.7], endSize=1.8, drag=1.5, color="#9A9AA5", color2="#D6D6DE")),
        "sp_dizziness": effect("sp_dizziness", particles(
            shape="Star", burst=5, rate=3, loop=True, lifetime=[1.2, 1.6], speed=[0, 0],
            size=[0.18, 0.24], endSize=1.0, radius=0.4, orbit=240, color="#FFE45C",
            color2="#FFF7B0", endAlpha=0.6)),
        "sp_damage": effect("sp_damage", particles(
            shape="Star", burst=10, duration=0.3, lifetime=[0.3, 0.5], speed=[2, 4],
            size=[0.2, 0.35], endSize=0.4, color="#FF3B30", color2="#FFB199", additive=True)),
        "sp_speedUp": effect("sp_speedUp", particles(
            shape="Puff", burst=6, duration=0.6, align="Ground", lifetime=[0.4, 0.8],
            speed=[0.2, 0.6], size=[0.25, 0.4], endSize=1.4, color="#6FE7FF", color2="#FFFFFF",
            additive=True)),
        "sp_triggerBox": effect("sp_triggerBox", particles(
            shape="Star", burst=14, rate=6, loop=True, lifetime=[0.6, 1.0], speed=[1, 2],
            size=[0.15, 0.3], endSize=0.5, spread=40, gravity=2, color="#FFD84A",
            color2="#FFFFFF", additive=True)),
        "sp_change": effect("sp_change", particles(
            shape="Puff", burst=30, duration=1.2, rate=10, lifetime=[0.8, 1.4], speed=[1, 2.5],
            size=[0.6, 1.0], endSize=2.4, drag=1.2, color="#7B3FD9", color2="#2A1140"),
            particles(shape="Ring", align="Ground", burst=2, duration=1.0, lifetime=[0.8, 1.0],
                      speed=[0, 0], size=[1.0, 1.2], endSize=5, color="#C08CFF",
                      additive=True)),
        "sp_flash": effect("sp_flash", particles(
            shape="Ring", align="Ground", burst=1, duration=0.2, lifetime=[0.4, 0.5],
            speed=[0, 0], size=[0.8, 0.8], endSize=4, color="#E9D6FF", additive=True),
            particles(shape="Star", burst=12, duration=0.2, lifetime=[0.3, 0.5], speed=[2, 4],
                      size=[0.2, 0.3], endSize=0.3, color="#FFFFFF", color2="#B86CFF",
                      additive=True)),
        "sp_xiaochou": effect("sp_xiaochou", particles(
            shape="Puff", burst=24, duration=0.5, lifetime=[0.6, 1.2], speed=[1.5, 3],
            size=[0.4, 0.7], endSize=1.6, drag=1.5, color="#FF4FA3", color2="#FFE45C"),
            particles(shape="Star", burst=16, duration=0.5, lifetime=[0.8, 1.2], speed=[2, 4],
                      size=[0.15, 0.25], endSize=0.5, gravity=3, color="#2FB36B",
                      color2="#38E1FF")),
    }


def items():
    trigger = [{"type": "CircleCollider", "isTrigger": True, "radius": 0.5}]
    return {
        "Banana": {"name": "banana", "components": trigger, "children": [
            node("Spin", pos=(0, 0.35, 0), children=[
                part("Half1", "Capsule", "#FFE03D", pos=(-0.08, 0, 0), rot=(0, 0, 35),
                     scale=(0.14, 0.2, 0.14)),
                part("Half2", "Capsule", "#FFE03D", pos=(0.08, 0, 0), rot=(0, 0, -35),
                     scale=(0.14, 0.2, 0.14)),
                part("Stalk", "Cylinder", "#6B4A22", pos=(0, 0.2, 0), scale=(0.04, 0.04, 0.04)),
            ]),
            part("Shadow", "Disc", "#00000040", pos=(0, 0.02, 0), scale=(0.6, 1, 0.6),
                 outline=False, extra={"material": {"shader": "Unlit", "blend": "Alpha",
                                                    "_Color": "#00000040"}}),
        ]},
        "Shoes": {"name": "shoes", "components": trigger, "children": [
            node("Pair", pos=(0, 0.2, 0), children=[
                part("ShoeL", "Cube", "#E8413C", pos=(-0.13, 0, 0), scale=(0.16, 0.12, 0.34),
                     children=[part("SoleL", "Cube", "#FFFFFF", pos=(0, -0.5, 0),
                                    scale=(1.05, 0.35, 1.05), outline=False)]),
                part("ShoeR", "Cube", "#E8413C", pos=(0.13, 0, 0.05), scale=(0.16, 0.12, 0.34),
                     children=[part("SoleR", "Cube", "#FFFFFF", pos=(0, -0.5, 0),
                                    scale=(1.05, 0.35, 1.05), outline=False)]),
                part("Wing", "Cone", "#FFFFFF", pos=(0, 0.15, -0.1), rot=(-60, 0, 0),
                     scale=(0.12, 0.25, 0.06)),
            ]),
            part("Shadow", "Disc", "#00000040", pos=(0, 0.02, 0), scale=(0.6, 1, 0.6),
                 outline=False, extra={"material": {"shader": "Unlit", "blend": "Alpha",
                                                    "_Color": "#00000040"}}),
        ]},
    }


def ring(name, base_color, dash_color=None, spinning=False):
    kids = [part("Base", "Disc", base_color, scale=(0.6, 1, 0.6), outline=False,
                 extra={"material": {"shader": "Unlit", "blend": "Alpha", "_Color": base_color}})]
    comps = []
    if spinning:
        dashes = []
        for k in range(10):
            a = 2 * math.pi * k / 10
            dashes.append(part("Dash", "Cube", dash_color,
                               pos=(round(0.36 * math.cos(a), 4), round(0.36 * math.sin(a), 4), 0),
                               rot=(0, 0, round(math.degrees(a), 2)), scale=(0.05, 0.12, 0.01),
                               outline=False,
                               extra={"material": {"shader": "Unlit", "blend": "Additive",
                                                   "_Color": dash_color}}))
        # Lying flat: its local z axis points up, so spinning about z turns it on the ground.
        kids.append(node("CircleS", pos=(0, 0.01, 0), rot=(90, 0, 0), children=dashes))
        comps.append({"type": "HitmanCircleComp", "circleS": "CircleS"})
    o = {"name": name, "children": kids}
    if comps:
        o["components"] = comps
    return o


def match():
    bars = []
    for k in range(12):
        a = 2 * math.pi * k / 12
        bars.append(part("Bar", "Cylinder", "#4A4E57", pos=(round(0.9 * math.sin(a), 4), 1.2,
                                                            round(0.9 * math.cos(a), 4)),
                         scale=(0.07, 1.2, 0.07)))
    bars.append(part("Top", "Cylinder", "#3A3D44", pos=(0, 2.45, 0), scale=(2.0, 0.06, 2.0)))
    bars.append(part("Bottom", "Cylinder", "#3A3D44", pos=(0, 0.03, 0), scale=(2.0, 0.03, 2.0)))
    bars.append(part("Hook", "Cylinder", "#3A3D44", pos=(0, 2.7, 0), rot=(90, 0, 0),
                     scale=(0.25, 0.03, 0.25)))
    # A shoe print: sole and heel. The match lays it with rotation (90, yaw, roll), so the parts
    # are turned to lie flat under that.
    print_mat = {"shader": "Unlit", "blend": "Alpha", "_Color": "#FFFFFFFF"}
    foot = {"name": "Foot", "components": [{"type": "FootComp"}], "children": [
        node("Print", rot=(-90, 0, 0), children=[
            part("Sole", "Disc", "#FFFFFF", pos=(0, 0, 0.06), scale=(0.17, 1, 0.26),
                 outline=False, extra={"material": print_mat}),
            part("Heel", "Disc", "#FFFFFF", pos=(0, 0, -0.15), scale=(0.13, 1, 0.13),
                 outline=False, extra={"material": print_mat}),
        ])]}
    camera = {"name": "GameCamera", "position": [0, 10, -8], "rotation": [55, 0, 0],
              "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.3,
                              "farClipPlane": 200}, {"type": "CameraTopDown"}]}
    return {
        "Foot": foot,
        "CameraRig": camera,
        "Cage": {"name": "Cage", "children": bars},
        "HitmanCircle": ring("HitmanCircle", "#FF3B3050", "#FF6A5E", spinning=True),
        "SurvivorCircle1": ring("SurvivorCircle1", "#3FA9FF50"),
        "SurvivorCircle2": ring("SurvivorCircle2", "#4CFF7A70"),
    }


def speed_up_effect(e):
    e["components"].append({"type": "SpeedUpComp"})
    return e


def showcase(character, survivor):
    """The model alone, as the menus show it inside a model view ("UI/UIMod/<name>")."""
    model = copy.deepcopy(next(c for c in character["children"] if c["name"] == "Model"))
    model["name"] = character["name"]
    model["position"] = [0, 0, 0]
    model["components"].append({"type": "ProceduralMotion"})
    if survivor:
        model["components"].append({"type": "SurvivorMod"})
    return model


def write(folder, name, obj):
    d = os.path.join(ROOT, folder)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for n, o in survivors().items():
        write("Characters", n, o)
        write(os.path.join("..", "UI", "UIMod"), n, showcase(o, True))
    for n, o in hitmen().items():
        write("Characters", n, o)
        write(os.path.join("..", "UI", "UIMod"), n, showcase(o, False))
    for n, o in effects().items():
        if n == "sp_speedUp":
            o = speed_up_effect(o)
        write("Effects", n, o)
    for n, o in items().items():
        write("Items", n, o)
    for n, o in match().items():
        write("Match", n, o)
    return 0


if __name__ == "__main__":
    sys.exit(main())
