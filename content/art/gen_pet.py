#!/usr/bin/env python3
"""Draws the pet's sprite sheet as SVG: Pimbo Ploxby, a grinning politician in
a dark suit and red tie, in twelve poses of three frames each.

The figure is a puppet of body parts (legs, jacket, head, arms, hands) hung on
a few joints; each frame of the sheet is one set of joint angles plus a face.
Run it from anywhere; it rewrites pet.svg beside itself. Python 3 standard
library only. The build renders pet.svg and never runs this script.

Layout of the sheet: 3 frames of 233 x 175 across, 12 strips down, on the
pet window's own yellow (255, 255, 0), so that no band or box of another
yellow shows around him. In every cell the figure keeps inside x 74..172
(the pet window is 173 wide and shows the cell from petX) and below row 16
(the black bar covers the cell's top rows).
"""

import math
import os

CELL_W, CELL_H = 233, 175
SHEET_W, SHEET_H = 700, 2100
BACKGROUND = "#ffff00"

# Palette. Nothing is pure black: black is the sheet's transparent colour.
OUT = "#1a1620"          # outlines
SUIT = "#2a3042"
SUIT_HI = "#56627f"
SUIT_DK = "#161a26"
TROUSER = "#232838"
SHIRT = "#f6f4ee"
SHIRT_SH = "#c8c8d8"
TIE = "#d81f2c"
TIE_HI = "#ff6b6b"
TIE_DK = "#8a0c16"
SKIN = "#f7c8a0"
SKIN_SH = "#d8936c"
SKIN_HI = "#ffe6d0"
CHEEK = "#f0707a"
HAIR = "#2c190c"
HAIR_MID = "#4e301a"
HAIR_HI = "#fff2dc"
SHOE = "#1c1b22"
SHOE_HI = "#9a9cb0"
MOUTH = "#7c1224"
TONGUE = "#e4606c"
TEETH = "#fffdf4"
EYE_WHITE = "#fbfbf6"
IRIS = "#3b6ea8"

UPPER_ARM, FOREARM = 21.0, 20.0
THIGH, SHIN = 21.0, 21.0
SLEEVE_W, LEG_W = 11.0, 12.5


def f(v):
    """Short number text for the SVG."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def polar(p, angle, length):
    """Point at `length` from p; angle 0 points down, 90 to the right."""
    a = math.radians(angle)
    return (p[0] + length * math.sin(a), p[1] + length * math.cos(a))


def rotate(p, deg, about=(0.0, 0.0)):
    a = math.radians(deg)
    x, y = p[0] - about[0], p[1] - about[1]
    return (about[0] + x * math.cos(a) - y * math.sin(a),
            about[1] + x * math.sin(a) + y * math.cos(a))


def angle_of(p, q):
    """Direction from p to q in the angle convention of polar()."""
    return math.degrees(math.atan2(q[0] - p[0], q[1] - p[1]))


def reach(root, target, len_a, len_b, bend):
    """Two-bone reach from root to target; bend +1 or -1 picks the side the
    joint bows to. Rubber limbs: a target out of reach stretches both bones."""
    d = math.dist(root, target)
    if d > (len_a + len_b) * 0.999:
        k = d / ((len_a + len_b) * 0.999)
        len_a, len_b = len_a * k, len_b * k
    d = max(d, abs(len_a - len_b) + 0.01)
    cos_a = (len_a * len_a + d * d - len_b * len_b) / (2 * len_a * d)
    alpha = math.degrees(math.acos(max(-1.0, min(1.0, cos_a))))
    base = angle_of(root, target)
    joint = polar(root, base + bend * alpha, len_a)
    return base + bend * alpha, angle_of(joint, target), len_a, math.dist(joint, target)


def path_d(points):
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points)


def limb(points, width, colour, highlight=None, outline=OUT):
    """A jointed limb: outline stroke, body stroke, and a sheen on the lit side."""
    d = path_d(points)
    common = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    out = [f'<path d="{d}" stroke="{outline}" stroke-width="{f(width + 3)}" {common}/>',
           f'<path d="{d}" stroke="{colour}" stroke-width="{f(width)}" {common}/>']
    if highlight:
        off = width * 0.2
        out.append(f'<path d="{d}" transform="translate({f(-off)},{f(-off)})" stroke="{highlight}" '
                   f'stroke-width="{f(width * 0.28)}" stroke-opacity="0.55" {common}/>')
    return "\n".join(out)


class Defs:
    """Gradients shared by the whole sheet."""

    @staticmethod
    def svg():
        return f"""<defs>
<linearGradient id="jacket" x1="0" y1="0" x2="1" y2="0.3">
  <stop offset="0" stop-color="{SUIT_HI}"/><stop offset="0.35" stop-color="{SUIT}"/>
  <stop offset="1" stop-color="{SUIT_DK}"/></linearGradient>
<linearGradient id="tie" x1="0" y1="0" x2="1" y2="0">
  <stop offset="0" stop-color="{TIE_HI}"/><stop offset="0.45" stop-color="{TIE}"/>
  <stop offset="1" stop-color="{TIE_DK}"/></linearGradient>
<radialGradient id="face" cx="0.38" cy="0.34" r="0.72">
  <stop offset="0" stop-color="{SKIN_HI}"/><stop offset="0.45" stop-color="{SKIN}"/>
  <stop offset="1" stop-color="{SKIN_SH}"/></radialGradient>
<radialGradient id="hand" cx="0.35" cy="0.3" r="0.8">
  <stop offset="0" stop-color="{SKIN_HI}"/><stop offset="0.5" stop-color="{SKIN}"/>
  <stop offset="1" stop-color="{SKIN_SH}"/></radialGradient>
<linearGradient id="hair" x1="0" y1="0" x2="0.6" y2="1">
  <stop offset="0" stop-color="{HAIR_MID}"/><stop offset="0.6" stop-color="{HAIR}"/>
  <stop offset="1" stop-color="#24150b"/></linearGradient>
<linearGradient id="shirt" x1="0" y1="0" x2="1" y2="1">
  <stop offset="0" stop-color="{SHIRT}"/><stop offset="1" stop-color="{SHIRT_SH}"/></linearGradient>
<radialGradient id="blast" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#fffbe0"/><stop offset="0.3" stop-color="#ffe45a"/>
  <stop offset="0.65" stop-color="#ff8a1c"/><stop offset="1" stop-color="#d8321a"/></radialGradient>
<radialGradient id="dung" cx="0.35" cy="0.3" r="0.8">
  <stop offset="0" stop-color="#a8743e"/><stop offset="0.5" stop-color="#7a4f24"/>
  <stop offset="1" stop-color="#4a2c12"/></radialGradient>
<radialGradient id="smoke" cx="0.4" cy="0.35" r="0.7">
  <stop offset="0" stop-color="#d8d8dc"/><stop offset="1" stop-color="#7c7c88"/></radialGradient>
<linearGradient id="book" x1="0" y1="0" x2="1" y2="0">
  <stop offset="0" stop-color="#c0283a"/><stop offset="1" stop-color="#7a101e"/></linearGradient>
</defs>"""


# ----------------------------------------------------------------- the parts

def hand(wrist, angle, kind, flip=False, item=None):
    """A hand at the wrist, pointing along `angle`. Drawn pointing down, then turned."""
    if kind == "none":
        return ""
    mirror = " scale(-1,1)" if flip else ""
    g = [f'<g transform="translate({f(wrist[0])},{f(wrist[1])}) rotate({f(-angle)}){mirror}">']
    # shirt cuff
    g.append(f'<rect x="-5.6" y="-3.2" width="11.2" height="3.6" rx="1.2" fill="{SHIRT}" stroke="{OUT}" stroke-width="1.2"/>')
    if kind == "open":
        g.append(f'<path d="M-5,0 Q-6.5,7 -4.6,11.5 Q-3.4,13.4 -1.6,12 Q-0.2,14 1.5,12.2 Q3.2,13.6 4.6,11.4 '
                 f'Q6.4,7 5,0 Z" fill="url(#hand)" stroke="{OUT}" stroke-width="1.3" stroke-linejoin="round"/>')
        g.append(f'<path d="M4.6,2.5 Q9.5,3.5 8.6,8.2 Q7.2,9 5.6,6.5" fill="{SKIN}" stroke="{OUT}" '
                 f'stroke-width="1.2" stroke-linejoin="round"/>')
        g.append(f'<path d="M-1.8,8.5 L-1.6,11 M1.4,8.6 L1.5,11" stroke="{SKIN_SH}" stroke-width="0.9" fill="none"/>')
    elif kind in ("fist", "point", "hold"):
        g.append(f'<ellipse cx="0" cy="5" rx="5.6" ry="5.8" fill="url(#hand)" stroke="{OUT}" stroke-width="1.3"/>')
        g.append(f'<path d="M-3.5,8 Q0,9.6 3.5,8" stroke="{SKIN_SH}" stroke-width="1" fill="none"/>')
        if kind == "point":
            g.append(f'<path d="M1.2,8 L1.6,17" stroke="{OUT}" stroke-width="4.6" stroke-linecap="round"/>')
            g.append(f'<path d="M1.2,8 L1.6,17" stroke="{SKIN}" stroke-width="2.4" stroke-linecap="round"/>')
    g.append("</g>")
    return "\n".join(g)


def burger(c, scale=1.0, bitten=False):
    x, y = c
    s = scale * 1.2
    parts = [f'<g transform="translate({f(x)},{f(y)}) scale({f(s)})">',
             f'<path d="M-8,1 Q-8,-8 0,-8.5 Q8,-8 8,1 Z" fill="#e2a24c" stroke="{OUT}" stroke-width="1.2"/>',
             '<path d="M-4,-5 l1,0.6 M0,-6.4 l1,0.6 M3.5,-4.6 l1,0.6" stroke="#fff3c8" stroke-width="1"/>',
             f'<path d="M-9,1.2 Q-5,4 -2,1.4 Q1,4 4,1.4 Q7,4 9,1.2 L9,2.4 L-9,2.4 Z" fill="#5fbf3a" stroke="{OUT}" stroke-width="0.9"/>',
             f'<rect x="-8.4" y="2.4" width="16.8" height="3.6" rx="1.8" fill="#7a3a1c" stroke="{OUT}" stroke-width="1"/>',
             f'<path d="M-7.6,6 L7.6,6 Q7.6,9.5 0,9.6 Q-7.6,9.5 -7.6,6 Z" fill="#d8923e" stroke="{OUT}" stroke-width="1.1"/>']
    if bitten:
        parts.append(f'<path d="M9.5,-6 Q5,-5 6,-1 Q4,2 6.5,5 Q5,8 9.5,9 Z" fill="{BACKGROUND}"/>')
    parts.append("</g>")
    return "\n".join(parts)


def small_book(c, angle=0.0, open_=False, scale=1.0):
    x, y = c
    g = [f'<g transform="translate({f(x)},{f(y)}) rotate({f(angle)}) scale({f(scale)})">']
    if open_:
        g.append(f'<path d="M0,-7 Q-6,-9 -12,-7 L-12,7 Q-6,5 0,7 Q6,5 12,7 L12,-7 Q6,-9 0,-7 Z" '
                 f'fill="url(#book)" stroke="{OUT}" stroke-width="1.2"/>')
        g.append(f'<path d="M0,-6 Q-5,-8 -10.5,-6.2 L-10.5,5.4 Q-5,4 0,5.8 Q5,4 10.5,5.4 L10.5,-6.2 Q5,-8 0,-6 Z" '
                 f'fill="#fbf6e4" stroke="{OUT}" stroke-width="0.8"/>')
        g.append('<path d="M0,-6 L0,5.8" stroke="#b8ae90" stroke-width="0.8"/>')
        for i in range(4):
            yy = -3.6 + i * 2.3
            g.append(f'<path d="M-8.5,{f(yy)} L-2,{f(yy + 0.3)} M2,{f(yy + 0.3)} L8.5,{f(yy)}" stroke="#7a7a8a" stroke-width="0.7"/>')
    else:
        g.append(f'<rect x="-5" y="-7" width="10" height="14" rx="1" fill="url(#book)" stroke="{OUT}" stroke-width="1.2"/>')
        g.append('<rect x="3" y="-6" width="1.4" height="12" fill="#fbf6e4"/>')
        g.append('<path d="M-3,-3 L1.5,-3" stroke="#f2d05a" stroke-width="1.2"/>')
    g.append("</g>")
    return "\n".join(g)


def shoe(ankle, angle, direction, front=False):
    """A polished shoe at the ankle; direction +1 points right, -1 left."""
    scale = 0.85 if front else 1.0
    g = [f'<g transform="translate({f(ankle[0])},{f(ankle[1])}) rotate({f(angle)}) scale({f(direction * scale)},1)">',
         f'<path d="M-5,-3 Q3,-5.5 9,-1.5 Q12.5,1.5 10,4.5 L-5.5,4.5 Q-7.5,0.5 -5,-3 Z" '
         f'fill="{SHOE}" stroke="{OUT}" stroke-width="1.2" stroke-linejoin="round"/>',
         f'<path d="M1,-2.6 Q6,-2.4 8.6,0" stroke="{SHOE_HI}" stroke-width="1.3" fill="none" stroke-linecap="round" opacity="0.8"/>',
         "</g>"]
    return "\n".join(g)


def leg(hip, thigh, shin, direction, front=False, thigh_len=THIGH, shin_len=SHIN, foot=None, colour=TROUSER):
    knee = polar(hip, thigh, thigh_len)
    ankle = polar(knee, shin, shin_len)
    parts = [limb([hip, knee, ankle], LEG_W, colour, SUIT_HI)]
    # the sole stays square to the shin unless the pose sets the foot's angle
    foot_angle = -shin if foot is None else foot
    parts.append(shoe(ankle, foot_angle, direction, front))
    return "\n".join(parts), ankle


def arm(shoulder, upper, lower, kind="fist", flip=False, colour=SUIT, fore=1.0, upper_len=1.0):
    """An arm from the shoulder; `fore` and `upper_len` below 1 foreshorten it
    (a limb reaching toward the viewer)."""
    elbow = polar(shoulder, upper, UPPER_ARM * upper_len)
    wrist = polar(elbow, lower, FOREARM * fore)
    parts = [limb([shoulder, elbow, wrist], SLEEVE_W, colour, SUIT_HI)]
    if kind == "pocket":
        # the hand is in the jacket pocket: the sleeve disappears under the flap
        x, y = wrist
        parts.append(f'<path d="M{f(x - 7)},{f(y - 1)} L{f(x + 7)},{f(y - 1)} L{f(x + 6.5)},{f(y + 4)} L{f(x - 6.5)},{f(y + 4)} Z" '
                     f'fill="{SUIT}" stroke="{OUT}" stroke-width="1.2" stroke-linejoin="round"/>')
        parts.append(f'<path d="M{f(x - 5.5)},{f(y + 0.4)} L{f(x + 5.5)},{f(y + 0.4)}" stroke="{SUIT_HI}" stroke-width="0.9"/>')
        return "\n".join(parts), wrist
    parts.append(hand(wrist, lower, kind, flip))
    return "\n".join(parts), wrist


def torso(sx=1.0, turn=0.0, burnt=False):
    """The jacket in its own frame: hip centre at (0,0), shoulders at y -44.
    sx narrows it for a turned body; turn (-1..1) slides the front toward the
    side the figure faces."""
    t = turn * 6.0

    def X(x):
        return x * sx

    p = []
    jacket = (f"M{f(X(-21))},-45 Q{f(X(-25))},-44 {f(X(-24))},-36 L{f(X(-19))},-12 "
              f"L{f(X(-20))},3 Q0,6 {f(X(20))},3 L{f(X(19))},-12 L{f(X(24))},-36 "
              f"Q{f(X(25))},-44 {f(X(21))},-45 Q0,-49 {f(X(-21))},-45 Z")
    p.append(f'<path d="{jacket}" fill="url(#jacket)" stroke="{OUT}" stroke-width="1.5" stroke-linejoin="round"/>')
    # shirt front and tie
    p.append(f'<path d="M{f(t - 8)},-47 L{f(t + 8)},-47 L{f(t + 1)},-22 L{f(t - 1)},-22 Z" fill="url(#shirt)" '
             f'stroke="{OUT}" stroke-width="1"/>')
    p.append(f'<path d="M{f(t - 3.4)},-46 L{f(t + 3.4)},-46 L{f(t + 2.4)},-41 L{f(t - 2.4)},-41 Z" fill="{TIE}" '
             f'stroke="{OUT}" stroke-width="1"/>')
    p.append(f'<path d="M{f(t - 2.4)},-41 L{f(t + 2.4)},-41 L{f(t + 4.6)},-21 L{f(t)},-16 L{f(t - 4.6)},-21 Z" '
             f'fill="url(#tie)" stroke="{OUT}" stroke-width="1"/>')
    p.append(f'<path d="M{f(t - 1.5)},-38 L{f(t - 2.6)},-23" stroke="{TIE_HI}" stroke-width="0.9" opacity="0.8"/>')
    # lapels
    p.append(f'<path d="M{f(t - 8.5)},-47.5 L{f(t - 1)},-22 L{f(t - 6)},-30 L{f(t - 13)},-36 L{f(t - 9.5)},-38 Z" '
             f'fill="{SUIT_HI}" stroke="{OUT}" stroke-width="1.1" stroke-linejoin="round"/>')
    p.append(f'<path d="M{f(t + 8.5)},-47.5 L{f(t + 1)},-22 L{f(t + 6)},-30 L{f(t + 13)},-36 L{f(t + 9.5)},-38 Z" '
             f'fill="{SUIT}" stroke="{OUT}" stroke-width="1.1" stroke-linejoin="round"/>')
    # breast pocket with a folded handkerchief
    p.append(f'<path d="M{f(X(9) + t * 0.6)},-31 L{f(X(17) + t * 0.6)},-31" stroke="{OUT}" stroke-width="1"/>')
    p.append(f'<path d="M{f(X(10) + t * 0.6)},-31 L{f(X(12) + t * 0.6)},-34.5 L{f(X(14) + t * 0.6)},-32.5 '
             f'L{f(X(16) + t * 0.6)},-35 L{f(X(16.5) + t * 0.6)},-31 Z" fill="{SHIRT}" stroke="{OUT}" stroke-width="0.7"/>')
    # rose in the buttonhole, buttons, pockets
    p.append(f'<circle cx="{f(t - 10.5)}" cy="-36.5" r="2.1" fill="{TIE}" stroke="{OUT}" stroke-width="0.7"/>')
    p.append(f'<path d="M{f(t - 11.4)},-36.7 Q{f(t - 10.5)},-35.2 {f(t - 9.6)},-36.7" stroke="{TIE_DK}" stroke-width="0.6" fill="none"/>')
    p.append(f'<path d="M{f(t)},-21 L{f(t + X(1) * 0)},3" stroke="{SUIT_DK}" stroke-width="1" opacity="0.8"/>')
    for by in (-15, -6):
        p.append(f'<circle cx="{f(t + 1.5)}" cy="{by}" r="1.3" fill="{SUIT_HI}" stroke="{OUT}" stroke-width="0.6"/>')
    p.append(f'<path d="M{f(X(-16))},-6 L{f(X(-7) + t * 0.5)},-6 M{f(X(7) + t * 0.5)},-6 L{f(X(16))},-6" '
             f'stroke="{OUT}" stroke-width="1.1"/>')
    p.append(f'<path d="M{f(X(-19))},-38 Q{f(X(-21))},-25 {f(X(-16))},-14" stroke="{SUIT_HI}" stroke-width="1.4" '
             f'fill="none" opacity="0.6"/>')
    if burnt:
        # soot over the shirt front and tie, scorched holes glowing at the edges
        p.append(f'<path d="M{f(t - 8)},-47 L{f(t + 8)},-47 L{f(t + 1)},-16 L{f(t - 1)},-16 Z" fill="#3a302c" opacity="0.55"/>')
        for (hx, hy, r) in ((-11, -20, 3.2), (10, -10, 2.6), (-6, -2, 2.2), (14, -33, 2.0)):
            p.append(f'<circle cx="{f(X(hx))}" cy="{hy}" r="{f(r + 1)}" fill="#ff8a1c" opacity="0.9"/>')
            p.append(f'<circle cx="{f(X(hx))}" cy="{hy}" r="{f(r)}" fill="#2a1e1a"/>')
        p.append(f'<path d="M{f(X(-20))},3 L{f(X(-15))},-1 L{f(X(-11))},4 L{f(X(-5))},0 L{f(X(1))},5 L{f(X(6))},0 '
                 f'L{f(X(11))},4 L{f(X(16))},-1 L{f(X(20))},3 L{f(X(20))},7 L{f(X(-20))},7 Z" fill="{BACKGROUND}"/>')
    return "\n".join(p)


def torso_profile():
    """The jacket seen from the side, facing right: hip centre at (0,0)."""
    p = []
    jacket = ("M-10,-46 Q-14,-43 -13,-34 L-11,-14 L-12,3 L13,3 L12,-12 Q16,-24 14,-36 Q12,-45 6,-47.5 "
              "Q-4,-49 -10,-46 Z")
    p.append(f'<path d="{jacket}" fill="url(#jacket)" stroke="{OUT}" stroke-width="1.5" stroke-linejoin="round"/>')
    p.append(f'<path d="M6,-47.5 Q11,-44 13.5,-36 L12.5,-33 Q10,-40 5,-44 Z" fill="url(#shirt)" stroke="{OUT}" stroke-width="1"/>')
    p.append(f'<path d="M10.5,-42 L13.6,-40.5 L15.5,-24 L12.8,-20 L11,-24 Z" fill="url(#tie)" stroke="{OUT}" '
             f'stroke-width="1" stroke-linejoin="round"/>')
    p.append(f'<path d="M5,-45.5 Q9,-36 11.5,-23" stroke="{SUIT_HI}" stroke-width="1.6" fill="none"/>')
    p.append(f'<path d="M5,-45.5 Q9,-36 11.5,-23" stroke="{OUT}" stroke-width="0.7" fill="none" transform="translate(-1.2,0.4)"/>')
    p.append(f'<circle cx="6.2" cy="-36" r="2.1" fill="{TIE}" stroke="{OUT}" stroke-width="0.7"/>')
    p.append(f'<circle cx="12.3" cy="-15" r="1.2" fill="{SUIT_HI}" stroke="{OUT}" stroke-width="0.6"/>')
    p.append(f'<circle cx="12.5" cy="-7" r="1.2" fill="{SUIT_HI}" stroke="{OUT}" stroke-width="0.6"/>')
    p.append(f'<path d="M-2,-6 L9,-6" stroke="{OUT}" stroke-width="1.1"/>')
    p.append(f'<path d="M-9,-40 Q-11,-26 -8,-14" stroke="{SUIT_HI}" stroke-width="1.4" fill="none" opacity="0.6"/>')
    return "\n".join(p)


def face(expr, fx):
    """Eyes, brows, nose and mouth around the head centre; fx slides them sideways."""
    p = []
    ex = 9.5
    eyes = [(-ex + fx, -4.0), (ex + fx, -4.0)]
    look = {"read": (0.4, 2.2), "up": (0, -2.0)}.get(expr, (fx * 0.35, 0.4))
    if expr in ("grin", "smile", "plead", "read", "chew", "bite", "open", "shock", "talk", "up", "wince1", "lick"):
        for (x, y) in eyes:
            p.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="5" ry="6.2" fill="{EYE_WHITE}" stroke="{OUT}" stroke-width="1.2"/>')
            if expr == "read":
                p.append(f'<path d="M{f(x - 5)},{f(y - 1)} Q{f(x)},{f(y - 2.5)} {f(x + 5)},{f(y - 1)} L{f(x + 5)},{f(y - 6.4)} '
                         f'L{f(x - 5)},{f(y - 6.4)} Z" fill="{SKIN}" stroke="{OUT}" stroke-width="1.1"/>')
            px, py = x + look[0], y + look[1]
            r = 2.1 if expr == "shock" else 3.0
            p.append(f'<circle cx="{f(px)}" cy="{f(py)}" r="{f(r)}" fill="{IRIS}"/>')
            p.append(f'<circle cx="{f(px)}" cy="{f(py)}" r="{f(r * 0.55)}" fill="#15131c"/>')
            p.append(f'<circle cx="{f(px - 1)}" cy="{f(py - 1.2)}" r="0.9" fill="#ffffff"/>')
    elif expr in ("closed", "sleep"):
        for (x, y) in eyes:
            p.append(f'<path d="M{f(x - 4.6)},{f(y + 0.5)} Q{f(x)},{f(y + 4)} {f(x + 4.6)},{f(y + 0.5)}" stroke="{OUT}" '
                     f'stroke-width="1.6" fill="none" stroke-linecap="round"/>')
    elif expr in ("ouch", "hurt"):
        for i, (x, y) in enumerate(eyes):
            s = -1 if i == 0 else 1
            p.append(f'<path d="M{f(x - 4 * s)},{f(y - 3.5)} L{f(x + 4 * s)},{f(y)} L{f(x - 4 * s)},{f(y + 3.5)}" '
                     f'stroke="{OUT}" stroke-width="1.8" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    elif expr == "dizzy":
        for (x, y) in eyes:
            p.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="5.4" fill="{EYE_WHITE}" stroke="{OUT}" stroke-width="1.1"/>')
            p.append(f'<path d="M{f(x)},{f(y)} m0.8,0 a0.8,0.8 0 1,1 -1.6,0 a1.8,1.8 0 1,1 3.6,0 a2.8,2.8 0 1,1 -5.6,0 '
                     f'a3.8,3.8 0 1,1 7.6,0" stroke="{OUT}" stroke-width="0.9" fill="none"/>')
    elif expr == "burnt":
        for (x, y) in eyes:
            p.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="4.6" ry="5.6" fill="{EYE_WHITE}" stroke="#2a2222" stroke-width="1"/>')
            p.append(f'<circle cx="{f(x)}" cy="{f(y + 0.6)}" r="1.4" fill="#2a2222"/>')
    # brows
    brow = {"plead": (3.5, -15.5), "shock": (0, -17.5), "ouch": (-2.5, -12), "hurt": (-2.5, -12),
            "dizzy": (2, -15), "burnt": (0, -15), "read": (0, -13), "closed": (0, -12.5),
            "sleep": (0, -12.5), "wince1": (-2, -13)}.get(expr, (-1.5, -14))
    tilt, by = brow
    for i, (x, _) in enumerate(eyes):
        s = -1 if i == 0 else 1
        colour = "#2a2222" if expr == "burnt" else HAIR
        p.append(f'<path d="M{f(x - 5.5 * s)},{f(by + tilt * 0.5)} Q{f(x)},{f(by - 2.6)} {f(x + 5 * s)},{f(by - tilt * 0.5)}" '
                 f'stroke="{colour}" stroke-width="2.8" fill="none" stroke-linecap="round"/>')
    # cheeks
    if expr not in ("burnt",):
        for (x, y) in eyes:
            p.append(f'<ellipse cx="{f(x * 1.12 + (1.5 if x > fx else -1.5))}" cy="{f(y + 11)}" rx="4.6" ry="3" fill="{CHEEK}" opacity="0.35"/>')
    # nose: a round caricature nose
    nx = fx * 1.35
    nose_fill = {"ouch": "#ff6a6a", "burnt": "#5a4a44"}.get(expr, "#f2ad86")
    p.append(f'<path d="M{f(nx - 2)},-3 Q{f(nx - 6.5)},6 {f(nx - 1)},7.2 Q{f(nx + 2)},8.5 {f(nx + 4.8)},6.6 '
             f'Q{f(nx + 6.5)},3.5 {f(nx + 2)},-1" fill="{nose_fill}" stroke="{OUT}" stroke-width="1.2" stroke-linejoin="round"/>')
    p.append(f'<ellipse cx="{f(nx - 1)}" cy="3.2" rx="1.5" ry="1" fill="#fff0e0" opacity="0.85"/>')
    # mouth
    mx = fx * 0.9
    if expr == "grin" or expr == "up":
        p.append(f'<path d="M{f(mx - 15)},9 Q{f(mx)},14.5 {f(mx + 15)},9 Q{f(mx + 13)},24.5 {f(mx)},25 '
                 f'Q{f(mx - 13)},24.5 {f(mx - 15)},9 Z" fill="{MOUTH}" stroke="{OUT}" stroke-width="1.4" stroke-linejoin="round"/>')
        p.append(f'<ellipse cx="{f(mx)}" cy="21.6" rx="6.5" ry="2.8" fill="{TONGUE}"/>')
        p.append(f'<path d="M{f(mx - 14)},9.6 Q{f(mx)},15 {f(mx + 14)},9.6 L{f(mx + 12.6)},13.6 Q{f(mx)},18 {f(mx - 12.6)},13.6 Z" '
                 f'fill="{TEETH}" stroke="{OUT}" stroke-width="0.8"/>')
        for tx in (-7, -2.4, 2.4, 7):
            p.append(f'<path d="M{f(mx + tx)},{f(12.2 + abs(tx) * -0.1)} L{f(mx + tx)},{f(16.3 - abs(tx) * 0.18)}" stroke="#c9c2b0" stroke-width="0.6"/>')
        p.append(f'<path d="M{f(mx - 17)},7.5 Q{f(mx - 16)},10 {f(mx - 14.5)},10.5 M{f(mx + 17)},7.5 Q{f(mx + 16)},10 {f(mx + 14.5)},10.5" '
                 f'stroke="{OUT}" stroke-width="1.1" fill="none"/>')
    elif expr in ("smile", "read", "closed"):
        w = 9 if expr != "smile" else 12
        p.append(f'<path d="M{f(mx - w)},11 Q{f(mx)},{f(19 if expr == "smile" else 16)} {f(mx + w)},11" stroke="{OUT}" stroke-width="1.8" '
                 f'fill="none" stroke-linecap="round"/>')
    elif expr == "lick":
        p.append(f'<path d="M{f(mx - 11)},11 Q{f(mx)},19 {f(mx + 11)},11" stroke="{OUT}" stroke-width="1.8" '
                 f'fill="none" stroke-linecap="round"/>')
        p.append(f'<path d="M{f(mx + 3)},15 Q{f(mx + 6)},22 {f(mx + 10)},19.5 Q{f(mx + 11)},16 {f(mx + 9)},13.5" '
                 f'fill="{TONGUE}" stroke="{OUT}" stroke-width="1.1"/>')
    elif expr == "chew":
        p.append(f'<path d="M{f(mx - 8)},14 Q{f(mx - 4)},11.5 {f(mx)},14 Q{f(mx + 4)},16.5 {f(mx + 8)},13.5" stroke="{OUT}" '
                 f'stroke-width="1.8" fill="none" stroke-linecap="round"/>')
        for s in (-1, 1):
            p.append(f'<ellipse cx="{f(mx + s * 14)}" cy="11" rx="5.4" ry="4.6" fill="{SKIN}" opacity="0.9"/>')
    elif expr in ("bite", "open", "plead", "shock", "talk", "dizzy"):
        rx, ry, cy = {"bite": (9, 7.5, 16), "open": (6.5, 7, 16.5), "plead": (6, 4.2, 15.5),
                      "shock": (5, 6.5, 17), "talk": (8, 4.5, 15), "dizzy": (7, 3.6, 16)}[expr]
        p.append(f'<ellipse cx="{f(mx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{MOUTH}" stroke="{OUT}" stroke-width="1.4"/>')
        p.append(f'<ellipse cx="{f(mx)}" cy="{f(cy + ry * 0.5)}" rx="{f(rx * 0.6)}" ry="{f(ry * 0.35)}" fill="{TONGUE}"/>')
        if expr in ("bite", "talk", "plead"):
            p.append(f'<path d="M{f(mx - rx * 0.75)},{f(cy - ry * 0.62)} Q{f(mx)},{f(cy - ry * 0.95)} {f(mx + rx * 0.75)},{f(cy - ry * 0.62)} '
                     f'L{f(mx + rx * 0.6)},{f(cy - ry * 0.25)} Q{f(mx)},{f(cy - ry * 0.5)} {f(mx - rx * 0.6)},{f(cy - ry * 0.25)} Z" fill="{TEETH}"/>')
    elif expr in ("ouch", "hurt", "wince1"):
        p.append(f'<path d="M{f(mx - 10)},15 L{f(mx - 6)},12 L{f(mx - 2)},16 L{f(mx + 2)},12 L{f(mx + 6)},16 L{f(mx + 10)},13" '
                 f'stroke="{OUT}" stroke-width="1.8" fill="none" stroke-linejoin="round" stroke-linecap="round"/>')
    elif expr == "sleep":
        p.append(f'<ellipse cx="{f(mx)}" cy="15" rx="3" ry="2.2" fill="{MOUTH}" stroke="{OUT}" stroke-width="1.1"/>')
    elif expr == "burnt":
        p.append(f'<ellipse cx="{f(mx)}" cy="16" rx="4" ry="3" fill="#3a1010" stroke="#2a2222" stroke-width="1"/>')
    return "\n".join(p)


def head(expr="grin", fx=0.0, hair="shiny", burnt=False):
    """The head around its centre. A big jaw, big ears, a shiny swept quiff."""
    p = []
    ear_l = -24 + max(fx, 0) * 1.0
    ear_r = 24 + min(fx, 0) * 1.0
    for ex, show in ((ear_l, fx < 4.5), (ear_r, fx > -4.5)):
        if show:
            p.append(f'<ellipse cx="{f(ex)}" cy="1" rx="5.6" ry="8.4" fill="{SKIN}" stroke="{OUT}" stroke-width="1.3"/>')
            inner = ex + (1.2 if ex < 0 else -1.2)
            p.append(f'<path d="M{f(inner)},-3 Q{f(inner + (-2.5 if ex < 0 else 2.5))},1 {f(inner)},5" stroke="{SKIN_SH}" '
                     f'stroke-width="1.4" fill="none"/>')
    skin = "#6a5a52" if burnt else "url(#face)"
    p.append(f'<path d="M-24,-4 Q-25.5,19 -9,26.5 Q0,30 9,26.5 Q25.5,19 24,-4 Q23,-28 0,-28.5 Q-23,-28 -24,-4 Z" '
             f'fill="{skin}" stroke="{OUT}" stroke-width="1.6"/>')
    # chin dimple
    p.append(f'<path d="M{f(fx - 2)},26.2 Q{f(fx)},24.6 {f(fx + 2)},26.2" stroke="{SKIN_SH}" stroke-width="1" fill="none"/>')
    if hair == "shiny":
        hx = fx * 0.5
        p.append(f'<path d="M-25,0 Q-28,-18 -20,-26 Q-10,-36 4,-34 Q20,-33 26,-20 Q28,-10 25.5,0 Q24,-12 20,-16 '
                 f'Q14,-21 {f(6 + hx)},-19 Q-6,-24 -14,-17 Q-20,-12 -21,-4 Z" fill="url(#hair)" stroke="{OUT}" '
                 f'stroke-width="1.5" stroke-linejoin="round"/>')
        # the quiff rolling over the forehead
        p.append(f'<path d="M{f(-20 + hx)},-17 Q{f(-12 + hx)},-31 {f(6 + hx)},-28 Q{f(16 + hx)},-26 {f(18 + hx)},-18 '
                 f'Q{f(8 + hx)},-23 {f(-2 + hx)},-19 Q{f(-10 + hx)},-16 {f(-20 + hx)},-17 Z" fill="{HAIR_MID}" stroke="{OUT}" '
                 f'stroke-width="1.1" stroke-linejoin="round"/>')
        # gloss: a bright crescent across the quiff and a glint over each temple
        p.append(f'<path d="M{f(-14 + hx)},-24.5 Q{f(-3 + hx)},-32 {f(11 + hx)},-28.6 Q{f(0 + hx)},-29 {f(-13 + hx)},-22.6 Z" '
                 f'fill="{HAIR_HI}" opacity="0.9"/>')
        p.append(f'<path d="M{f(-8 + hx)},-21.2 Q{f(0 + hx)},-24.6 {f(8 + hx)},-23.2" stroke="{HAIR_HI}" stroke-width="1.1" '
                 f'fill="none" stroke-linecap="round" opacity="0.55"/>')
        p.append(f'<path d="M-22.5,-15 Q-23.5,-9 -22.6,-4" stroke="{HAIR_HI}" stroke-width="1.3" fill="none" '
                 f'stroke-linecap="round" opacity="0.6"/>')
        p.append(f'<path d="M21.5,-17 Q23.2,-12 22.8,-6" stroke="{HAIR_HI}" stroke-width="1" fill="none" '
                 f'stroke-linecap="round" opacity="0.4"/>')
    elif hair == "frizz":
        spikes = []
        for i in range(11):
            a = -80 + i * 16
            r0, r1 = 22, 34 + (i % 2) * 5
            x0, y0 = r0 * math.sin(math.radians(a)), -r0 * math.cos(math.radians(a)) - 2
            x1, y1 = r1 * math.sin(math.radians(a + 8)), -r1 * math.cos(math.radians(a + 8)) - 2
            spikes.append(f"L{f(x0)},{f(y0)} L{f(x1)},{f(y1)}")
        p.append(f'<path d="M-25,2 {" ".join(spikes)} L25,2 Q20,-16 0,-18 Q-20,-16 -25,2 Z" fill="#2a2020" '
                 f'stroke="{OUT}" stroke-width="1.2" stroke-linejoin="round"/>')
    p.append(face(expr, fx))
    if burnt:
        p.append('<path d="M-18,-10 Q-12,-14 -6,-9 M10,14 Q15,10 19,15 M-16,16 Q-11,20 -7,16" stroke="#3b3030" '
                 'stroke-width="1.6" fill="none" opacity="0.7"/>')
    return "\n".join(p)


# ---------------------------------------------------------------- the figure

DEFAULT = dict(
    x=123.0, hip_y=124.0, lean=0.0, turn=0.0, sx=1.0,
    head_tilt=0.0, head_dx=0.0, head_dy=0.0, expr="grin", hair="shiny",
    arm_l=(-12, -6, "fist"), arm_r=(12, 6, "fist"),
    arm_l_behind=False, arm_r_behind=False,
    leg_l=(-4, -2), leg_r=(4, 2), legs_over=False,
    burnt=False, before="", after="", after_torso="", transform="",
    face_dir=None, items=(), items_over=(), profile=False, shadow=True, scale=0.9, head_scale=1.06, ground=171.0,
)


def figure(**kw):
    P = dict(DEFAULT)
    P.update(kw)
    hip = (P["x"], P["hip_y"])
    lean = P["lean"]
    sx = P["sx"]
    turn = P["turn"]
    fx = P["face_dir"] if P["face_dir"] is not None else turn * 6.0

    def world(local):
        r = rotate(local, lean)
        return (hip[0] + r[0], hip[1] + r[1])

    if P["profile"]:
        # side view facing right: both shoulders and hips line up
        sh_l, sh_r = world((1.5, -41.5)), world((-0.5, -40.5))
        neck = world((1.5, -46.0))
        fx = 7.5 if P["face_dir"] is None else P["face_dir"]
    else:
        sh_l = world((-19.5 * sx, -41.5))
        sh_r = world((19.5 * sx, -41.5))
        neck = world((0, -46.0))

    out = []
    if P["shadow"]:
        out.append(f'<ellipse cx="{f(hip[0])}" cy="{f(P["ground"] - 1.5)}" rx="26" ry="4.5" fill="#3a3000" opacity="0.18"/>')
    out.append(P["before"])
    back_arms, front_arms = [], []
    hands = {}
    for side, sh, joints, behind in (("l", sh_l, P["arm_l"], P["arm_l_behind"]),
                                   ("r", sh_r, P["arm_r"], P["arm_r_behind"])):
        if isinstance(joints, dict):
            target = (hip[0] + joints["to"][0], hip[1] + joints["to"][1])
            ua, fa = joints.get("len", (1.0, 1.0))
            if "bend" in joints:
                upper, lower, la, lb = reach(sh, target, UPPER_ARM * ua, FOREARM * fa, joints["bend"])
            else:
                # elbow out, away from the body
                options = [reach(sh, target, UPPER_ARM * ua, FOREARM * fa, b) for b in (1, -1)]
                out_x = [polar(sh, o[0], o[2])[0] for o in options]
                pick = out_x.index(min(out_x)) if side == "l" else out_x.index(max(out_x))
                upper, lower, la, lb = options[pick]
            kind, upper_len, fore = joints.get("kind", "fist"), la / UPPER_ARM, lb / FOREARM
        else:
            upper, lower, kind = joints[0], joints[1], joints[2]
            fore = joints[3] if len(joints) > 3 else 1.0
            upper_len = joints[4] if len(joints) > 4 else 1.0
        colour = SUIT_DK if behind else SUIT
        svg, wrist = arm(sh, upper, lower, kind, flip=(side == "l"), colour=colour, fore=fore,
                         upper_len=upper_len)
        hands[side] = polar(wrist, lower, 5.0)
        (back_arms if behind else front_arms).append(svg)
    out.extend(back_arms)

    # legs
    leg_svgs = []
    for side, joints in (("l", P["leg_l"]), ("r", P["leg_r"])):
        if P["profile"]:
            h = (hip[0] + (1.5 if side == "l" else -1.0), hip[1])
        else:
            h = (hip[0] + (-8.5 if side == "l" else 8.5) * (sx if sx < 1 else 1), hip[1])
        foot = None
        if isinstance(joints, dict):
            target = (h[0] + joints["to"][0], h[1] + joints["to"][1])
            direction = joints.get("dir", -1 if side == "l" else 1)
            bend = joints.get("bend", direction)
            thigh, shin, tl, sl = reach(h, target, THIGH, SHIN, bend)
            foot = joints.get("foot")
            if "angles" in joints:
                thigh, shin = joints["angles"]
                tl, sl = THIGH * joints.get("len", (1, 1))[0], SHIN * joints.get("len", (1, 1))[1]
        else:
            thigh, shin = joints[0], joints[1]
            direction = joints[2] if len(joints) > 2 else (-1 if side == "l" else 1)
            tl, sl = THIGH, SHIN
            foot = joints[3] if len(joints) > 3 else None
        far = P["profile"] and side == "l"
        svg, _ = leg(h, thigh, shin, direction, front=(turn == 0 and not P["profile"]), thigh_len=tl, shin_len=sl,
                     foot=foot, colour=SUIT_DK if far else TROUSER)
        leg_svgs.append(svg)
    if not P["legs_over"]:
        out.extend(leg_svgs)

    # neck and jacket
    out.append(f'<g transform="translate({f(hip[0])},{f(hip[1])}) rotate({f(lean)})">')
    out.append(f'<rect x="-6" y="-52" width="12" height="9" fill="{SKIN_SH}" stroke="{OUT}" stroke-width="1.2"/>')
    out.append(torso_profile() if P["profile"] else torso(sx, turn, P["burnt"]))
    out.append("</g>")
    if P["legs_over"]:
        out.extend(leg_svgs)
    out.append(P["after_torso"])

    hc = (neck[0] + P["head_dx"], neck[1] + P["head_dy"])
    tilt = lean * 0.6 + P["head_tilt"]
    out.append(f'<g transform="translate({f(hc[0])},{f(hc[1])}) rotate({f(tilt)}) scale({f(P["head_scale"])}) translate(0,-25)">')
    out.append(head(P["expr"], fx, P["hair"], P["burnt"]))
    out.append("</g>")
    hands["head"] = (hc[0], hc[1] - 25 * P["head_scale"])
    hands["neck"] = neck
    # held things sit under the fingers
    for item in P["items"]:
        out.append(item(hands))
    out.extend(front_arms)
    for item in P["items_over"]:
        out.append(item(hands))
    out.append(P["after"])
    body = "\n".join(x for x in out if x)
    # the whole puppet shrinks toward the point between its feet
    S, gx, gy = P["scale"], P["x"], P["ground"]
    if S != 1.0:
        body = f'<g transform="translate({f(gx)},{f(gy)}) scale({f(S)}) translate({f(-gx)},{f(-gy)})">\n{body}\n</g>'
    if P["transform"]:
        body = f'<g transform="{P["transform"]}">\n{body}\n</g>'
    return body


def mirrored(svg, cx=123.0):
    return f'<g transform="translate({f(2 * cx)},0) scale(-1,1)">\n{svg}\n</g>'


# ------------------------------------------------------------------ effects

def stars(cx, cy, n=4, r=20):
    out = []
    for i in range(n):
        a = math.radians(i * 360 / n + 20)
        x, y = cx + r * math.cos(a), cy + r * 0.45 * math.sin(a)
        pts = []
        for k in range(10):
            rr = 4.2 if k % 2 == 0 else 1.8
            aa = math.radians(k * 36 - 90)
            pts.append((x + rr * math.cos(aa), y + rr * math.sin(aa)))
        out.append(f'<path d="{path_d(pts)} Z" fill="#ffe830" stroke="{OUT}" stroke-width="0.9" stroke-linejoin="round"/>')
    return "\n".join(out)


def smoke_puff(x, y, r, opacity=0.85):
    return (f'<g opacity="{f(opacity)}"><circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="url(#smoke)"/>'
            f'<circle cx="{f(x + r * 0.7)}" cy="{f(y + r * 0.2)}" r="{f(r * 0.75)}" fill="url(#smoke)"/>'
            f'<circle cx="{f(x - r * 0.6)}" cy="{f(y + r * 0.3)}" r="{f(r * 0.7)}" fill="url(#smoke)"/></g>')


def zzz(x, y):
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="DejaVu Sans" font-weight="bold" font-size="11" '
            f'fill="#3a5ad8">z</text>')


def boxing_glove(x, y):
    """A red glove on a spring-loaded arm, knuckles pointing left."""
    return (f'<g transform="translate({f(x)},{f(y)})">'
            f'<path d="M10,-2 L24,-2 L24,2 L10,2 Z" fill="#b8b8c8" stroke="{OUT}" stroke-width="1"/>'
            f'<rect x="6" y="-6" width="6" height="12" rx="1.5" fill="#f4f0e8" stroke="{OUT}" stroke-width="1.1"/>'
            f'<path d="M7,-8 Q-6,-12 -10,-3 Q-12,4 -6,8 Q0,11 7,7 Z" fill="#e02030" stroke="{OUT}" stroke-width="1.3" stroke-linejoin="round"/>'
            f'<path d="M-2,-9 Q4,-4 0,1" stroke="{OUT}" stroke-width="1" fill="none"/>'
            f'<path d="M-5,-7 Q-1,-9 2,-8" stroke="#ff9a9a" stroke-width="1.4" fill="none" stroke-linecap="round"/></g>')


def impact(x, y, r=8.0):
    pts = []
    for k in range(16):
        rr = r if k % 2 == 0 else r * 0.45
        a = math.radians(k * 22.5)
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return f'<path d="{path_d(pts)} Z" fill="#fff27a" stroke="#e08a10" stroke-width="1" stroke-linejoin="round"/>'


def motion_lines(points):
    return "\n".join(f'<path d="M{f(a)},{f(b)} L{f(c)},{f(d)}" stroke="#6a6a7a" stroke-width="1.4" '
                     f'stroke-linecap="round" opacity="0.7"/>' for a, b, c, d in points)


def sweat(x, y):
    return (f'<path d="M{f(x)},{f(y)} Q{f(x + 3)},{f(y + 5)} {f(x)},{f(y + 6.5)} Q{f(x - 3)},{f(y + 5)} {f(x)},{f(y)} Z" '
            f'fill="#9ad8ff" stroke="#2a5a9a" stroke-width="0.8"/>')


# ------------------------------------------------------------------- poses

def held(item, side="r", dx=0.0, dy=0.0):
    """An item drawn at a hand (hand centres are known only once the arms are placed)."""
    return lambda hands: item((hands[side][0] + dx, hands[side][1] + dy))


def between_hands(item, dx=0.0, dy=0.0):
    return lambda hands: item(((hands["l"][0] + hands["r"][0]) / 2 + dx, (hands["l"][1] + hands["r"][1]) / 2 + dy))


ARMS_DOWN = dict(arm_l=(-10, -4, "fist"), arm_r=(10, 4, "fist"))


def strip_arms_wave():
    # begging: arms held out, arms thrown up, hands clutching the head
    f1 = figure(expr="plead", arm_l=dict(to=(-41, -26), kind="open", len=(0.8, 0.8)),
                arm_r=dict(to=(41, -26), kind="open", len=(0.8, 0.8)), head_tilt=-3,
)
    f2 = figure(expr="plead", arm_l=(-160, -172, "open"), arm_r=(160, 172, "open"), hip_y=122,
                leg_l=(-3, -1), leg_r=(3, 1))
    f3 = figure(expr="plead", arm_l=dict(to=(-24, -74), kind="open"), arm_r=dict(to=(24, -74), kind="open"),
                head_tilt=3, leg_l=(-6, -3), leg_r=(6, 3))
    return [f1, f2, f3]


def sparkle(x, y, r=5.0):
    q = r * 0.24
    return (f'<path d="M{f(x)},{f(y - r)} L{f(x + q)},{f(y - q)} L{f(x + r)},{f(y)} L{f(x + q)},{f(y + q)} '
            f'L{f(x)},{f(y + r)} L{f(x - q)},{f(y + q)} L{f(x - r)},{f(y)} L{f(x - q)},{f(y - q)} Z" '
            f'fill="#ffffff" stroke="#e0b020" stroke-width="0.8"/>')


def strip_pointing():
    # a pleased grin, the left hand in the pocket, the right pointing out: up, level, down
    frames = []
    for i, (upper, lower, fore) in enumerate(((128, 140, 0.85), (84, 92, 0.72), (50, 62, 0.85))):
        frames.append(figure(x=106, expr="grin", face_dir=3.0, lean=-3 + i * 3, head_tilt=-4 + i * 4,
                             arm_l=dict(to=(-13, -6), kind="pocket"),
                             arm_r=(upper, lower, "point", fore),
                             leg_l=(-6, -3), leg_r=(4, 2),
                             after=sparkle(122, 62, 5) if i == 1 else ""))
    return frames


def strip_hand_to_mouth():
    # the right hand brings a burger up to the mouth and he takes a bite
    f1 = figure(expr="grin", face_dir=1.5, arm_l=ARMS_DOWN["arm_l"],
                arm_r=dict(to=(23, -4), kind="hold", bend=1),
                items_over=[held(lambda c: burger(c, 0.95), dx=2, dy=4)])
    f2 = figure(expr="open", face_dir=1.5, arm_l=ARMS_DOWN["arm_l"],
                arm_r=dict(to=(18, -30), kind="hold", len=(0.8, 1.0), bend=-1),
                items_over=[held(lambda c: burger(c, 0.95), dx=-3, dy=-7)])
    f3 = figure(expr="bite", face_dir=1.5, head_tilt=4, arm_l=ARMS_DOWN["arm_l"],
                arm_r=dict(to=(9, -40), kind="hold", len=(0.55, 1.0), bend=-1),
                items_over=[held(lambda c: burger(c, 0.95, bitten=True), dx=-5, dy=-6)])
    return [f1, f2, f3]


def sandwich(c, bitten=False):
    x, y = c
    g = [f'<g transform="translate({f(x)},{f(y)})">',
         f'<path d="M-12,4 L12,4 L10,-4 L-10,-4 Z" fill="#f2d8a0" stroke="{OUT}" stroke-width="1.1" stroke-linejoin="round"/>',
         f'<path d="M-12.5,0 Q-9,-2.6 -6,0 Q-3,-2.6 0,0 Q3,-2.6 6,0 Q9,-2.6 12.5,0 L12,1.5 L-12,1.5 Z" fill="#5fbf3a"/>',
         f'<rect x="-11" y="-2.2" width="22" height="2.2" fill="#e07a6a"/>',
         f'<path d="M-10,-4 Q0,-8 10,-4" fill="#d8a860" stroke="{OUT}" stroke-width="1.1"/>']
    if bitten:
        g.append(f'<path d="M-4,-9 Q-2,-4 0,-6 Q2,-3 4,-6 Q6,-4 8,-9 Z" fill="{BACKGROUND}"/>')
    g.append("</g>")
    return "\n".join(g)


def strip_hands_to_mouth():
    # eager lean, hands clasped with glee, then both hands stuff a sandwich in
    f1 = figure(expr="lick", lean=-12, face_dir=-3, head_tilt=-4, x=128,
                arm_l=dict(to=(-8, -16), kind="open"), arm_r=dict(to=(8, -8), kind="open"),
                leg_l=(-10, -4), leg_r=(6, 2))
    f2 = figure(expr="grin", arm_l=dict(to=(-4, -30), kind="fist"), arm_r=dict(to=(4, -30), kind="fist"),
                after="")
    f3 = figure(expr="bite", arm_l=dict(to=(-10, -46), kind="hold", len=(0.7, 1.0)),
                arm_r=dict(to=(10, -46), kind="hold", len=(0.7, 1.0)),
                items_over=[between_hands(lambda c: sandwich(c, bitten=True), dy=-7)])
    return [f1, f2, f3]


def strip_reading():
    f1 = figure(expr="smile", face_dir=-1.5, arm_l=ARMS_DOWN["arm_l"], arm_r=dict(to=(12, -24), kind="open"))
    f2 = figure(expr="smile", face_dir=-2, head_tilt=4, arm_l=ARMS_DOWN["arm_l"],
                arm_r=dict(to=(-4, -32), kind="hold"),
                items_over=[held(lambda c: small_book(c, -25, scale=1.3), dx=-2, dy=-7)])
    f3 = figure(expr="read", head_tilt=5, arm_l=dict(to=(-15, -27), kind="hold"),
                arm_r=dict(to=(15, -27), kind="hold"),
                items=[between_hands(lambda c: small_book(c, 0, open_=True, scale=1.45), dy=-10)])
    return [f1, f2, f3]


def thought_bubble(x, y):
    return (f'<circle cx="{f(x - 6)}" cy="{f(y + 13)}" r="1.6" fill="#ffffff" stroke="{OUT}" stroke-width="0.8"/>'
            f'<circle cx="{f(x - 2)}" cy="{f(y + 7)}" r="2.6" fill="#ffffff" stroke="{OUT}" stroke-width="0.8"/>'
            f'<ellipse cx="{f(x + 3)}" cy="{f(y - 3)}" rx="8" ry="6" fill="#ffffff" stroke="{OUT}" stroke-width="0.9"/>'
            f'<text x="{f(x + 3)}" y="{f(y + 0.5)}" font-family="DejaVu Sans" font-weight="bold" font-size="9" '
            f'text-anchor="middle" fill="#d81f2c">?</text>')


def strip_sit_down():
    f1 = figure(expr="smile", face_dir=0, arm_l=dict(to=(-22, -2), kind="open"), arm_r=dict(to=(22, -2), kind="open"),
                head_tilt=6)
    f2 = figure(expr="open", hip_y=140, lean=6,
                leg_l=dict(to=(-14, 26), dir=-1), leg_r=dict(to=(14, 26), dir=1),
                arm_l=dict(to=(-32, -20), kind="open"), arm_r=dict(to=(32, -20), kind="open"))
    # seated cross-legged on the floor, a finger at the chin, thinking
    f3 = figure(expr="closed", hip_y=150, head_tilt=-5, ground=168, legs_over=True,
                leg_l=dict(to=(0, 0), angles=(-76, 100), len=(1.15, 1.7), dir=1, foot=-6),
                leg_r=dict(to=(0, 0), angles=(76, -100), len=(1.15, 1.7), dir=-1, foot=6),
                arm_l=dict(to=(-24, -4), kind="fist"), arm_r=dict(to=(6, -46), kind="fist", len=(0.7, 1)),
                after=thought_bubble(156, 42))
    return [f1, f2, f3]


def walking_right(phase, kick=False):
    """Profile walk to the right: 0 and 2 are the two strides, 1 the passing step.
    The near limbs are the right arm and leg (drawn in front)."""
    common = dict(profile=True, expr="grin", lean=4, arm_l_behind=True)
    if kick:
        return figure(**dict(common, lean=-10, expr="talk", hip_y=121, head_tilt=-4,
                             leg_r=(78, 96, 1, -70), leg_l=(-6, 4, 1, 0),
                             arm_r=(-55, -30, "fist"), arm_l=(70, 110, "open")))
    if phase == 1:
        return figure(**dict(common, hip_y=121,
                             leg_r=(2, 0, 1, 0), leg_l=(28, -30, 1, 10),
                             arm_r=(6, 18, "fist"), arm_l=(-6, 6, "fist")))
    near_fwd = phase == 0
    fwd, back = (30, 6, 1, -6), (-22, -34, 1, 22)
    arm_fwd, arm_back = (28, 60, "fist"), (-30, -16, "fist")
    return figure(**dict(common, hip_y=124,
                         leg_r=fwd if near_fwd else back, leg_l=back if near_fwd else fwd,
                         arm_r=arm_back if near_fwd else arm_fwd, arm_l=arm_fwd if near_fwd else arm_back))


def strip_walk_right():
    return [walking_right(0), walking_right(1), walking_right(2)]


def strip_walk_left():
    return [mirrored(walking_right(0)), mirrored(walking_right(1, kick=True)), mirrored(walking_right(2))]


def strip_header():
    out = []
    for lean, tilt, dx, expr in ((-10, -6, 6, "dizzy"), (0, 0, 0, "open"), (10, 6, -6, "dizzy")):
        out.append(figure(x=123 + dx, expr=expr, lean=lean, head_tilt=tilt,
                          arm_l=dict(to=(-28 + lean * 0.8, -80), kind="open"),
                          arm_r=dict(to=(28 + lean * 0.8, -80), kind="open"),
                          leg_l=(-6 + lean * 0.3, -3), leg_r=(6 + lean * 0.3, 3),
                          after=stars(123 + dx + lean * 1.6, 24, 4, 24) if lean != 0 else ""))
    return out


def strip_collapse():
    f1 = figure(expr="dizzy", lean=-10, head_tilt=-8, x=126, leg_l=(-14, 6), leg_r=(8, -10),
                arm_l=dict(to=(-30, -70), kind="open"), arm_r=dict(to=(36, -14), kind="open"),
                after=stars(112, 22, 4, 22))
    f2 = figure(expr="shock", lean=-36, head_tilt=-8, x=141, hip_y=136,
                leg_l=dict(to=(-20, 26), dir=-1), leg_r=dict(to=(8, 30), dir=1),
                arm_l=dict(to=(-62, -8), kind="open"), arm_r=dict(to=(22, -74), kind="open"))
    # lying flat on his back, seen from above, head to the left
    lying = figure(expr="sleep", x=0, hip_y=0, ground=0, scale=1.0, head_tilt=-8, shadow=False,
                   arm_l=(-8, -2, "open"), arm_r=(8, 2, "open"),
                   leg_l=(-5, -2), leg_r=(4, 1))
    f3 = ('<ellipse cx="124" cy="168" rx="46" ry="4" fill="#3a3000" opacity="0.18"/>\n'
          f'<g transform="translate(142,150) rotate(-90) scale(0.6)">\n{lying}\n</g>')
    return [f1, f2, f3]


def strip_hit_reel():
    # resting pose: hands in the trouser pockets and the famous grin
    f1 = figure(expr="grin", arm_l=dict(to=(-13, -6), kind="pocket"),
                arm_r=dict(to=(13, -6), kind="pocket"),
                leg_l=(-5, -2), leg_r=(5, 2), after=sparkle(140, 62, 5.5))
    f2 = figure(expr="ouch", lean=-12, head_tilt=-16, head_dx=-2, x=132,
                arm_l=dict(to=(-40, -50), kind="open"), arm_r=dict(to=(30, 0), kind="open"),
                leg_l=(-10, -4), leg_r=(10, 6),
                after=impact(146, 60, 9) + boxing_glove(153, 60) + stars(110, 24, 4, 18))
    f3 = figure(expr="hurt", profile=True, lean=36, head_tilt=16, x=100, hip_y=126,
                leg_l=dict(to=(-4, 40), dir=1), leg_r=dict(to=(6, 40), dir=1),
                arm_l=dict(to=(20, -10), kind="fist"), arm_r=dict(to=(22, -16), kind="fist"),
                arm_l_behind=True, after=sweat(160, 64))
    return [f1, f2, f3]


def strip_weapon_hit():
    return [laser_burnt(), explosion(), dung_heap()]


def laser_burnt():
    """Burnt to a crisp by the laser: sooty face, frizzled hair, smoking holes."""
    smoke = (smoke_puff(98, 40, 6, 0.75) + smoke_puff(150, 34, 7, 0.7) + smoke_puff(112, 104, 4, 0.6)
             + smoke_puff(140, 118, 4, 0.6))
    wisps = "\n".join(f'<path d="M{x},{y} Q{x - 4},{y - 6} {x},{y - 12} Q{x + 4},{y - 18} {x},{y - 24}" stroke="#5a5a64" '
                      f'stroke-width="1.6" fill="none" opacity="0.55" stroke-linecap="round"/>' for x, y in ((110, 50), (138, 46)))
    return figure(expr="burnt", burnt=True, hair="frizz", arm_l=(-16, -8, "fist"), arm_r=(16, 8, "fist"),
                  leg_l=(-5, -2), leg_r=(5, 2), after=smoke + wisps)


def flying_piece(svg, x, y, angle):
    return f'<g transform="translate({f(x)},{f(y)}) rotate({f(angle)})">{svg}</g>'


def explosion():
    """Blown apart: the pieces fly out of a fireball."""
    out = []
    cx, cy = 123, 108
    pts = []
    for k in range(26):
        r = 47 if k % 2 == 0 else 31
        a = math.radians(k * 360 / 26 + 4)
        pts.append((cx + r * math.cos(a), cy + r * 0.92 * math.sin(a)))
    out.append(f'<path d="{path_d(pts)} Z" fill="url(#blast)" stroke="#b82010" stroke-width="1.4" stroke-linejoin="round"/>')
    out.append(smoke_puff(98, 142, 8, 0.75))
    out.append(smoke_puff(150, 80, 7, 0.7))
    out.append(smoke_puff(146, 146, 6, 0.7))
    # the pieces, each on its own, none touching: arms, legs, jacket, tie, a shoe and the head
    arm_svg, _ = arm((0, 0), 0, 16, "open")
    leg_svg, _ = leg((0, 0), 0, -10, 1)
    for svg, phi, dist, spin in ((arm_svg, -124, 33, 25), (arm_svg, 120, 31, -30), (leg_svg, -50, 32, -20),
                                 (leg_svg, 46, 33, 25)):
        a = math.radians(phi)
        x, y = cx + dist * math.sin(a), cy + dist * math.cos(a)
        out.append(f'<g transform="translate({f(x)},{f(y)}) rotate({f(-phi + spin)}) scale(0.62) translate(0,-14)">{svg}</g>')
        # a streak of motion behind each flying piece
        x0, y0 = cx + (dist - 14) * math.sin(a), cy + (dist - 14) * math.cos(a)
        x1, y1 = cx + (dist - 4) * math.sin(a), cy + (dist - 4) * math.cos(a)
        out.append(f'<path d="M{f(x0)},{f(y0)} L{f(x1)},{f(y1)}" stroke="#fff6c0" stroke-width="2" stroke-linecap="round" opacity="0.9"/>')
    out.append(flying_piece(f'<g transform="scale(0.62)">{torso()}</g>', 127, 124, 28))
    out.append(flying_piece(f'<path d="M-2.4,-10 L2.4,-10 L4.6,8 L0,13 L-4.6,8 Z" fill="url(#tie)" stroke="{OUT}" '
                            f'stroke-width="1"/>', 152, 62, 50))
    out.append(flying_piece(f'<g transform="scale(0.86)">{head("shock")}</g>', 117, 54, -24))
    for (x, y, r) in ((84, 98, 1.6), (160, 116, 1.4), (112, 156, 1.8), (136, 160, 1.2), (88, 134, 1.2)):
        out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#3a2a20"/>')
    body = "\n".join(out)
    return f'<g transform="translate(123,108) scale(0.9) translate(-123,-108)">\n{body}\n</g>'


def dung_heap():
    """Buried up to the chin under a steaming heap, one hand waving for help."""
    out = [figure(expr="ouch", arm_l=dict(to=(-30, -82), kind="open"), arm_r=(14, 6, "fist"), shadow=False)]
    out.append('<ellipse cx="123" cy="168" rx="46" ry="4.5" fill="#3a3000" opacity="0.2"/>')
    coils = [(123, 155, 47, 14), (123, 137, 41, 13), (123, 120, 35, 12), (125, 105, 28, 10)]
    for (x, y, rx, ry) in coils:
        out.append(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="url(#dung)" stroke="#3a200c" stroke-width="1.3"/>')
        out.append(f'<path d="M{f(x - rx * 0.62)},{f(y - ry * 0.3)} Q{x - rx * 0.1},{f(y - ry * 0.95)} {f(x + rx * 0.5)},{f(y - ry * 0.45)}" '
                   f'stroke="#d0a468" stroke-width="1.8" fill="none" opacity="0.7" stroke-linecap="round"/>')
    # splats and flies
    for (x, y, r) in ((86, 166, 3), (164, 164, 2.5), (92, 98, 2), (160, 104, 1.8)):
        out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#6a4220" stroke="#3a200c" stroke-width="0.8"/>')
    for x in (98, 150):
        out.append(f'<path d="M{x},66 Q{x - 4},60 {x},54 Q{x + 4},48 {x},42" stroke="#5a9a2a" stroke-width="1.8" '
                   f'fill="none" opacity="0.85" stroke-linecap="round"/>')
    for (x, y) in ((104, 86), (152, 90), (146, 44)):
        out.append(f'<ellipse cx="{x - 2.2}" cy="{y - 2.2}" rx="2.4" ry="1.5" fill="#e8f2fa" stroke="#6a7a8a" stroke-width="0.4"/>'
                   f'<ellipse cx="{x + 2.2}" cy="{y - 2.2}" rx="2.4" ry="1.5" fill="#e8f2fa" stroke="#6a7a8a" stroke-width="0.4"/>'
                   f'<circle cx="{x}" cy="{y}" r="2" fill="#22222a"/>')
    return "\n".join(out)


STRIPS = [
    strip_arms_wave, strip_pointing, strip_hand_to_mouth, strip_hands_to_mouth, strip_reading,
    strip_sit_down, strip_walk_right, strip_walk_left, strip_header, strip_collapse, strip_hit_reel,
    strip_weapon_hit,
]


# How far each pose is moved left of the cell's middle. The figure stands as
# far left as its widest frame allows (its left edge stays right of x 73, so
# at petX 100 it is out of sight): more in the middle of the 173-pixel window,
# and close enough to the incoming football that the kick meets the ball.
# Frames of one motion move together; the resting, hit and weapon frames are
# single pictures and move each on its own.
STRIP_SHIFT = {1: 1, 2: 0, 3: 15, 4: 11, 5: 10, 6: 9, 7: 15, 8: 4, 9: 13, 10: 0}
FRAME_SHIFT = {(11, 1): 15, (11, 2): 7, (11, 3): 2, (12, 1): 15, (12, 2): 5, (12, 3): 0}


def shift_left(strip, frame):
    return FRAME_SHIFT.get((strip, frame), STRIP_SHIFT.get(strip, 0))


def sheet():
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
             f'width="{SHEET_W}" height="{SHEET_H}" viewBox="0 0 {SHEET_W} {SHEET_H}">',
             "<title>Pimbo Ploxby, twelve poses</title>", Defs.svg(),
             f'<rect x="0" y="0" width="{SHEET_W}" height="{SHEET_H}" fill="{BACKGROUND}"/>']
    for s, make in enumerate(STRIPS):
        for fr, body in enumerate(make()):
            x = fr * CELL_W - shift_left(s + 1, fr + 1)
            parts.append(f'<g id="s{s + 1}f{fr + 1}" transform="translate({x},{s * CELL_H})">\n{body}\n</g>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def icon():
    """The application icon: Pimbo's grinning head on a red rosette."""
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
             'width="256" height="256" viewBox="0 0 64 64">',
             "<title>Pocketmin</title>", Defs.svg(),
             """<radialGradient id="badge" cx="0.4" cy="0.35" r="0.7">
  <stop offset="0" stop-color="#ff5a5a"/><stop offset="0.6" stop-color="#d01a28"/><stop offset="1" stop-color="#7a0812"/>
</radialGradient>""",
             f'<circle cx="32" cy="32" r="30.5" fill="url(#badge)" stroke="{OUT}" stroke-width="1.5"/>',
             '<circle cx="32" cy="32" r="27" fill="none" stroke="#ffd0d0" stroke-width="0.8" stroke-opacity="0.6"/>',
             f'<g transform="translate(32,35.5) scale(0.84)">{head("grin")}</g>',
             "</svg>"]
    return "\n".join(parts) + "\n"


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "pet.svg"), "w", encoding="utf-8") as fh:
        fh.write(sheet())
    with open(os.path.join(here, "icon.svg"), "w", encoding="utf-8") as fh:
        fh.write(icon())
