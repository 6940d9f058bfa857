#!/usr/bin/env python3
"""Draws the smaller pictures as SVG: the football, the gallery's MP figures,
the tiled parliament background of the gallery and the author page banner.

Run it from anywhere; it rewrites football.svg, mps.svg, parl.svg and
banner.svg beside itself. Python 3 standard library only; the build renders
the SVG files and never runs this script.
"""

import math
import os
import random

OUT = "#1a1620"


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg_open(w, h, title):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n<title>{title}</title>')


# ------------------------------------------------------------------ football

def football():
    """A leather football, black patches on white, on the pet window's yellow.
    Red is the ball's transparent colour, so the picture keeps clear of it."""
    cx, cy, r = 18.5, 18.5, 16.5
    p = [svg_open(38, 37, "Football"),
         """<defs>
<radialGradient id="leather" cx="0.36" cy="0.3" r="0.75">
  <stop offset="0" stop-color="#ffffff"/><stop offset="0.55" stop-color="#eeeef2"/><stop offset="1" stop-color="#9a9aa8"/></radialGradient>
<radialGradient id="patch" cx="0.35" cy="0.3" r="0.8">
  <stop offset="0" stop-color="#4a4a58"/><stop offset="1" stop-color="#0c0c12"/></radialGradient>
</defs>""",
         '<rect x="0" y="0" width="38" height="37" fill="#ffff00"/>',
         f'<ellipse cx="{f(cx + 1.5)}" cy="{f(cy + r - 0.6)}" rx="12" ry="1.6" fill="#b8b800" opacity="0.6"/>',
         f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#leather)" stroke="#202028" stroke-width="1.2"/>']

    def pentagon(x, y, size, rot):
        pts = []
        for k in range(5):
            a = math.radians(rot + k * 72 - 90)
            pts.append((x + size * math.cos(a), y + size * math.sin(a)))
        return pts

    centre = pentagon(cx, cy, 5.6, 0)
    p.append(f'<path d="M{" L".join(f"{f(a)},{f(b)}" for a, b in centre)} Z" fill="url(#patch)"/>')
    # seams from the centre patch to the outer patches, which the rim cuts off
    for k in range(5):
        a = math.radians(k * 72 - 90)
        vx, vy = centre[k]
        ox, oy = cx + 13.2 * math.cos(a), cy + 13.2 * math.sin(a)
        p.append(f'<path d="M{f(vx)},{f(vy)} L{f(cx + 10 * math.cos(a))},{f(cy + 10 * math.sin(a))}" '
                 f'stroke="#505060" stroke-width="0.9"/>')
        outer = pentagon(ox + 2.2 * math.cos(a), oy + 2.2 * math.sin(a), 4.6, k * 72 + 36)
        # keep only the part inside the ball: a patch squashed toward the rim
        pts = []
        for (px, py) in outer:
            dx, dy = px - cx, py - cy
            d = math.hypot(dx, dy)
            if d > r - 0.8:
                px, py = cx + dx * (r - 0.8) / d, cy + dy * (r - 0.8) / d
            pts.append((px, py))
        p.append(f'<path d="M{" L".join(f"{f(a2)},{f(b2)}" for a2, b2 in pts)} Z" fill="url(#patch)"/>')
    p.append(f'<ellipse cx="{f(cx - 6)}" cy="{f(cy - 7.5)}" rx="4.2" ry="2.6" fill="#ffffff" opacity="0.75" '
             f'transform="rotate(-35 {f(cx - 6)} {f(cy - 7.5)})"/>')
    p.append("</svg>")
    return "\n".join(p) + "\n"


# ----------------------------------------------------------------- MP figures

def mp_standing(x0, suit, suit_dark, tie):
    """A little member walking to the right, about 15 pixels wide from x0."""
    skin, hair = "#f3c09a", "#4a3020"
    x = x0
    return "\n".join([
        # legs, mid-stride
        f'<path d="M{f(x + 6)},20 L{f(x + 3.5)},29.5" stroke="{suit_dark}" stroke-width="3.2" stroke-linecap="round"/>',
        f'<path d="M{f(x + 8.5)},20 L{f(x + 11)},29.5" stroke="{suit_dark}" stroke-width="3.2" stroke-linecap="round"/>',
        f'<path d="M{f(x + 1.8)},30 L{f(x + 5.8)},30" stroke="#262030" stroke-width="2" stroke-linecap="round"/>',
        f'<path d="M{f(x + 10)},30 L{f(x + 14)},30" stroke="#262030" stroke-width="2" stroke-linecap="round"/>',
        # back arm
        f'<path d="M{f(x + 5)},12.5 L{f(x + 2)},19.5" stroke="{suit_dark}" stroke-width="2.6" stroke-linecap="round"/>',
        # body: jacket with shirt and tie
        f'<path d="M{f(x + 3.2)},11.5 Q{f(x + 7.3)},9.6 {f(x + 11.4)},11.5 L{f(x + 11.8)},21.5 L{f(x + 2.8)},21.5 Z" '
        f'fill="{suit}" stroke="#1a1620" stroke-width="0.9" stroke-linejoin="round"/>',
        f'<path d="M{f(x + 6)},11 L{f(x + 9)},11 L{f(x + 7.5)},15.5 Z" fill="#e8e8f0"/>',
        f'<path d="M{f(x + 7.5)},11.6 L{f(x + 7.5)},16" stroke="{tie}" stroke-width="1.3"/>',
        # front arm swinging forward with a hand
        f'<path d="M{f(x + 10)},12.5 L{f(x + 13)},19" stroke="{suit}" stroke-width="2.8" stroke-linecap="round"/>',
        f'<circle cx="{f(x + 13.4)}" cy="{f(20)}" r="1.4" fill="{skin}"/>',
        # head
        f'<circle cx="{f(x + 7.8)}" cy="6" r="4.6" fill="{skin}" stroke="#6a4030" stroke-width="0.8"/>',
        f'<path d="M{f(x + 3.2)},5.6 Q{f(x + 3.6)},0.6 {f(x + 8.4)},1.1 Q{f(x + 12.4)},1.6 {f(x + 12)},4.4 '
        f'Q{f(x + 8.5)},3 {f(x + 5)},5 Z" fill="{hair}"/>',
        f'<circle cx="{f(x + 10.2)}" cy="5.6" r="0.8" fill="#1a1620"/>',
        f'<path d="M{f(x + 9)},8.2 Q{f(x + 10.6)},9.2 {f(x + 12)},8" stroke="#8a2020" stroke-width="0.8" fill="none"/>',
    ])


def mp_dead(x0):
    """The sprawled black figure of a member who has been shot, in a pool."""
    c = "#141418"
    x = x0
    return "\n".join([
        f'<ellipse cx="{f(x + 12.5)}" cy="28" rx="12" ry="3.2" fill="#9a1018"/>',
        # splayed limbs, then the body and the head on top
        f'<path d="M{f(x + 9)},24 L{f(x + 12.5)},18.5" stroke="{c}" stroke-width="2.4" stroke-linecap="round"/>',
        f'<path d="M{f(x + 9.5)},26 L{f(x + 12)},29.5" stroke="{c}" stroke-width="2.4" stroke-linecap="round"/>',
        f'<path d="M{f(x + 17)},25 L{f(x + 22.5)},20.5" stroke="{c}" stroke-width="2.8" stroke-linecap="round"/>',
        f'<path d="M{f(x + 17)},26 L{f(x + 23)},29" stroke="{c}" stroke-width="2.8" stroke-linecap="round"/>',
        f'<path d="M{f(x + 7)},25 L{f(x + 17.5)},25.5" stroke="{c}" stroke-width="5.2" stroke-linecap="round"/>',
        f'<circle cx="{f(x + 4)}" cy="24.6" r="3.7" fill="{c}"/>',
        f'<path d="M{f(x + 2.2)},22.8 L{f(x + 3.8)},24.4 M{f(x + 3.8)},22.8 L{f(x + 2.2)},24.4" stroke="#9a9aa6" stroke-width="0.7"/>',
    ])


def mps():
    p = [svg_open(128, 32, "Gallery MPs: Conservative, Labour, other party, dead")]
    p.append(mp_standing(7, "#2f5fd8", "#1c3a8c", "#e8e8f0"))      # blue, drawn from x 8
    p.append(mp_standing(32 + 4, "#d8262c", "#8c141a", "#ffe040"))  # red, drawn from x 5
    p.append(mp_standing(64 + 7, "#f0d020", "#a88c10", "#d8262c"))  # yellow, drawn from x 8
    p.append(mp_dead(96 + 5))
    p.append("</svg>")
    return "\n".join(p) + "\n"


# ------------------------------------------------------- parliament benches

def parl():
    """One tile of the chamber: a tier of green leather benches with buttoned
    backs, a wooden step and a strip of carpet. It repeats seamlessly both ways."""
    w, h = 160, 80
    rng = random.Random(7)
    p = [svg_open(w, h, "Parliament benches, a tile"),
         """<defs>
<linearGradient id="back" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#3f8a50"/><stop offset="0.6" stop-color="#2c6a3a"/><stop offset="1" stop-color="#1d4c28"/></linearGradient>
<linearGradient id="seat" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#5aa868"/><stop offset="0.5" stop-color="#36804a"/><stop offset="1" stop-color="#1e5a2c"/></linearGradient>
<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#9a6838"/><stop offset="0.5" stop-color="#7a4c24"/><stop offset="1" stop-color="#4e2e12"/></linearGradient>
<linearGradient id="carpet" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#2a5232"/><stop offset="1" stop-color="#1c3c22"/></linearGradient>
</defs>"""]
    # wooden panelling behind the tier
    p.append(f'<rect x="0" y="0" width="{w}" height="14" fill="url(#wood)"/>')
    for x in range(0, w, 20):
        p.append(f'<rect x="{x + 3}" y="2" width="14" height="10" fill="none" stroke="#c08a50" stroke-width="0.8" opacity="0.6"/>')
    p.append(f'<rect x="0" y="13" width="{w}" height="2" fill="#3a220c"/>')
    # bench back with button tufting (tiles across 160 pixels)
    p.append(f'<rect x="0" y="15" width="{w}" height="26" fill="url(#back)"/>')
    for row, y in enumerate((21, 28, 35)):
        off = 0 if row % 2 == 0 else 5
        for x in range(off, w + 10, 10):
            p.append(f'<path d="M{x - 5},{y - 3.5} L{x},{y} L{x - 5},{y + 3.5} M{x + 5},{y - 3.5} L{x},{y} L{x + 5},{y + 3.5}" '
                     f'stroke="#1a4424" stroke-width="0.7" fill="none" opacity="0.8"/>')
            p.append(f'<circle cx="{x}" cy="{y}" r="1" fill="#143a1e"/>')
            p.append(f'<circle cx="{x - 0.4}" cy="{y - 0.4}" r="0.4" fill="#7ac88a"/>')
    # the seat's rounded front edge
    p.append(f'<rect x="0" y="41" width="{w}" height="12" fill="url(#seat)"/>')
    p.append(f'<rect x="0" y="42" width="{w}" height="1.4" fill="#8ad098" opacity="0.7"/>')
    # gilded divisions between seats
    for x in (0, 80):
        p.append(f'<rect x="{x}" y="15" width="2" height="38" fill="#b88a30"/>')
        p.append(f'<rect x="{x}" y="15" width="0.8" height="38" fill="#f0d070"/>')
    # oak step and the chamber's green carpet
    p.append(f'<rect x="0" y="53" width="{w}" height="6" fill="url(#wood)"/>')
    p.append(f'<rect x="0" y="59" width="{w}" height="21" fill="url(#carpet)"/>')
    for _ in range(40):
        x, y = rng.uniform(2, w - 2), rng.uniform(61, h - 2)
        p.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="0.5" fill="#3e7048" opacity="0.8"/>')
    # order papers left on the benches
    for x, y, rot in ((34, 45, -8), (118, 46, 6)):
        p.append(f'<rect x="{x}" y="{y}" width="9" height="5" fill="#f2efe0" stroke="#8a8a7a" stroke-width="0.4" '
                 f'transform="rotate({rot} {x + 4.5} {y + 2.5})"/>')
    p.append("</svg>")
    return "\n".join(p) + "\n"


# ------------------------------------------------------------------- banner

def banner():
    """The author page's red banner with light flares."""
    w, h = 473, 73
    rng = random.Random(11)
    p = [svg_open(w, h, "Author page banner"),
         """<defs>
<linearGradient id="red" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#f23a3a"/><stop offset="0.45" stop-color="#c8101e"/><stop offset="1" stop-color="#6a0410"/></linearGradient>
<radialGradient id="flare" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#ffffff" stop-opacity="1"/><stop offset="0.18" stop-color="#fff4c8" stop-opacity="0.9"/>
  <stop offset="0.5" stop-color="#ffb070" stop-opacity="0.3"/><stop offset="1" stop-color="#ff6040" stop-opacity="0"/></radialGradient>
<radialGradient id="halo" cx="0.5" cy="0.5" r="0.5">
  <stop offset="0" stop-color="#ffd0a0" stop-opacity="0"/><stop offset="0.75" stop-color="#ffd0a0" stop-opacity="0"/>
  <stop offset="0.88" stop-color="#ffe0c0" stop-opacity="0.35"/><stop offset="1" stop-color="#ffd0a0" stop-opacity="0"/></radialGradient>
<linearGradient id="streak" x1="0" y1="0" x2="1" y2="0">
  <stop offset="0" stop-color="#ffffff" stop-opacity="0"/><stop offset="0.5" stop-color="#ffffff" stop-opacity="0.85"/>
  <stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>
</defs>""",
         f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#red)"/>']
    # soft diagonal light bands
    for x in (40, 150, 300, 420):
        p.append(f'<path d="M{x},0 L{x + 26},0 L{x - 10},{h} L{x - 36},{h} Z" fill="#ffffff" opacity="0.06"/>')
    # the main flare at the upper left, with its streak and a chain of ghosts
    fx, fy = 70, 20
    p.append(f'<ellipse cx="{fx}" cy="{fy}" rx="150" ry="2.2" fill="url(#streak)"/>')
    p.append(f'<ellipse cx="{fx}" cy="{fy}" rx="2" ry="30" fill="url(#streak)" opacity="0.5" transform="rotate(90 {fx} {fy}) rotate(-90 {fx} {fy})"/>')
    p.append(f'<circle cx="{fx}" cy="{fy}" r="34" fill="url(#flare)"/>')
    p.append(f'<circle cx="{fx}" cy="{fy}" r="46" fill="url(#halo)"/>')
    for t, r, op in ((0.35, 9, 0.35), (0.5, 5, 0.45), (0.7, 14, 0.2), (0.9, 7, 0.35)):
        gx, gy = fx + (w * 0.85 - fx) * t, fy + (h * 0.8 - fy) * t
        p.append(f'<circle cx="{f(gx)}" cy="{f(gy)}" r="{r}" fill="#ffd8b0" opacity="{op}"/>')
    # a second, smaller flare at the right
    p.append(f'<ellipse cx="405" cy="52" rx="80" ry="1.5" fill="url(#streak)" opacity="0.8"/>')
    p.append('<circle cx="405" cy="52" r="20" fill="url(#flare)"/>')
    # sparkles
    for _ in range(26):
        x, y = rng.uniform(4, w - 4), rng.uniform(4, h - 4)
        r = rng.uniform(0.6, 1.6)
        p.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="#fff0d8" opacity="{f(rng.uniform(0.4, 0.9))}"/>')
    p.append(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="#ffb0b0" stroke-opacity="0.5"/>')
    p.append("</svg>")
    return "\n".join(p) + "\n"


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, make in (("football.svg", football), ("mps.svg", mps), ("parl.svg", parl), ("banner.svg", banner)):
        with open(os.path.join(here, name), "w", encoding="utf-8") as fh:
            fh.write(make())
