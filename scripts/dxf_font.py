#!/usr/bin/python3
"""Makes a LibreCAD stroke font (.lff) with the characters the given DXF files use.

dxf_font.py OUT.lff FILE.dxf...

LibreCAD 2.2 draws DXF texts only in its own stroke fonts, and none of those has kanji: every
Japanese character would come out as a diamond. On a site's CAD workstation the plans' text
style finds a Japanese font; here the outlines of IPAGothic stand in for it, traced as strokes.
Only the characters the plans contain are traced, read from the files by ezdxf.
"""

import sys

import ezdxf
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
# LibreCAD's fonts are 9 units high to the top of a capital; a full-width character fills the
# em square, drawn here 11 units high.
EM_UNITS = 11.0
CURVE_STEPS = 4


class StrokePen(BasePen):
    """Collects a glyph's outline as polylines in font units."""

    def __init__(self, glyph_set, scale):
        super().__init__(glyph_set)
        self.scale = scale
        self.lines = []
        self.current = []

    def _point(self, p):
        return (p[0] * self.scale, p[1] * self.scale)

    def _moveTo(self, p):
        self.current = [self._point(p)]

    def _lineTo(self, p):
        self.current.append(self._point(p))

    def _qCurveToOne(self, p1, p2):
        x0, y0 = self._getCurrentPoint()
        for i in range(1, CURVE_STEPS + 1):
            t = i / CURVE_STEPS
            x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
            self.current.append(self._point((x, y)))

    def _curveToOne(self, p1, p2, p3):
        x0, y0 = self._getCurrentPoint()
        for i in range(1, CURVE_STEPS + 1):
            t = i / CURVE_STEPS
            a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
            self.current.append(self._point((a * x0 + b * p1[0] + c * p2[0] + d * p3[0],
                                             a * y0 + b * p1[1] + c * p2[1] + d * p3[1])))

    def _closePath(self):
        if self.current:
            self.current.append(self.current[0])
            self.lines.append(self.current)
        self.current = []

    def _endPath(self):
        if len(self.current) > 1:
            self.lines.append(self.current)
        self.current = []


def used_characters(files):
    chars = set()
    for name in files:
        doc = ezdxf.readfile(name)
        for text in doc.modelspace().query("TEXT"):
            chars.update(text.dxf.text)
    chars.discard(" ")
    return sorted(chars)


def main():
    out, files = sys.argv[1], sys.argv[2:]
    font = TTFont(FONT)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    scale = EM_UNITS / font["head"].unitsPerEm
    lines = ["# Format:            LibreCAD Font 1",
             "# Creator:           Kavelto scripts/dxf_font.py",
             "# Name:              IPAGothic strokes",
             "# Encoding:          UTF-8",
             "# LetterSpacing:     1",
             "# WordSpacing:       5",
             "# LineSpacingFactor: 1",
             "# Author:            traced from IPAGothic (IPA Font License)",
             ""]
    for ch in used_characters(files):
        name = cmap.get(ord(ch))
        if name is None:
            continue
        pen = StrokePen(glyphs, scale)
        glyphs[name].draw(pen)
        lines.append(f"[{ord(ch):04X}] {ch}")
        for stroke in pen.lines:
            lines.append(";".join(f"{x:.3f},{y:.3f}" for x, y in stroke))
        lines.append("")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


main()
