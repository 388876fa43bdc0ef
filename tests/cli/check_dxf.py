#!/usr/bin/python3
"""Reads a DXF plan of kavelto-cli with Debian's ezdxf, a reader nobody here wrote.

check_dxf.py FILE.dxf PATTERN SPAN SCALE [--areas]

Checks that ezdxf reads the file by the code page its header declares (no encoding given), that
its auditor finds no error and has nothing to fix, that the layers and their colours are those of
the plan type, that the Japanese texts come back from CP932 as the sample project holds them, and
that neighbouring grid lines lie span x 1000 / scale millimetres apart on paper. The cut/fill map
(pattern 9) also has its class layers in order, a SOLID fill on each and its legend.
"""

import sys

import ezdxf

STANDARD = [("0", 7), ("メッシュ", 9), ("ブロック", 8), ("番号", 8), ("メッシュ文字", 3),
            ("ブロック文字", 3), ("その他文字", 7), ("切土重心", 4), ("盛土重心", 6), ("情報", 5)]
CLASSES = ["ブルドーザ", "スクレープドーザ", "自走式スクレーパ", "ダンプトラック"]
# Texts of examples/sample.msh that each plan must show (CP932-only characters included: Ⅰ).
TEXTS = {
    0: ["計 画 高", "地 盤 高", "軟岩Ⅰ厚"],
    1: ["盛 土 量", "軟岩Ⅱ量"],
    2: [],
    3: ["盛 土 量", "軟岩Ⅰ量"],
}
PREFIXES = {
    2: ["CV=", "BV="],
    4: ["CV=", "BV="],
    5: ["ブロック内 L="],
    6: ["搬出先 No.", "搬入元 No."],
    7: ["ブロック内 L=", "搬出先 No.", "搬入元 No."],
    8: ["ブロック内 L=", "搬出先 No.", "搬入元 No."],
}


def fail(message):
    print("check_dxf: " + message)
    sys.exit(1)


# The cut/fill map: a layer per class before the standard ones, from the deepest cut to the
# highest fill, named by its range in metres, coloured from a red and a blue ramp.
CUT_PENS = [21, 11, 10, 12, 14, 16, 18]
FILL_PENS = [141, 151, 150, 152, 154, 156, 158]


def check_depth_layers(doc):
    names = []
    for layer in doc.layers:
        if layer.dxf.name == "0":
            break
        names.append((layer.dxf.name, layer.dxf.color))
    n = (len(names) - 1) // 2
    if len(names) != 2 * n + 1 or not 1 <= n <= 7 or names[n] != ("切盛図 ±0", 9):
        fail(f"class layers {names}")
    ranges = []
    for i, (name, color) in enumerate(names):
        if i == n:
            continue
        word, bounds = name.split(" ")
        low, high = (float(v) for v in bounds.split("～"))
        cut = i < n
        if word != ("切土" if cut else "盛土") or color not in (CUT_PENS if cut else FILL_PENS):
            fail(f"class layer {name} in colour {color}")
        ranges.append((-high, -low) if cut else (low, high))
    steps = {round(b - a, 6) for a, b in ranges}
    if len(steps) != 1 or ranges != sorted(ranges) or ranges[n - 1][1] != 0 or ranges[n][0] != 0:
        fail(f"class ranges {ranges}")
    msp = doc.modelspace()
    class_names = {name for name, _ in names}
    for name in class_names:
        if not msp.query(f'SOLID[layer=="{name}"]'):
            fail(f"no fill on {name}")
    if any(s.dxf.layer not in class_names for s in msp.query("SOLID")):
        fail("a fill off the class layers")
    legend = [t.dxf.text for t in msp.query('TEXT[layer=="その他文字"]')]
    if legend[0] != "切盛図 (m)" or legend[-2:] != ["盛土", "切土"] or len(legend) != 2 * n + 4:
        fail(f"legend {legend}")
    return names


def main():
    path, pattern, span, scale = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    areas = "--areas" in sys.argv[5:]

    doc = ezdxf.readfile(path)
    if doc.dxfversion != "AC1009" or doc.encoding != "cp932":
        fail(f"read as {doc.dxfversion} in {doc.encoding}, expected AC1009 in cp932")
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        fail("auditor: " + "; ".join(e.message for e in auditor.errors + auditor.fixes))

    expected = list(STANDARD)
    if pattern == 9:
        expected = check_depth_layers(doc) + expected
    if areas:
        expected.append(("通行不能領域", 2))
    if 4 <= pattern <= 7:
        expected.append(("運土線", 1))
    if pattern == 8:
        expected += [(name, 10 + i) for i, name in enumerate(CLASSES)]
    # ezdxf adds the layer "Defpoints" of its own.
    layers = [(layer.dxf.name, layer.dxf.color) for layer in doc.layers if layer.dxf.name != "Defpoints"]
    if layers != expected:
        fail(f"layers {layers}, expected {expected}")

    msp = doc.modelspace()
    texts = [t.dxf.text for t in msp.query("TEXT")]
    for text in TEXTS.get(pattern, []):
        if text not in texts:
            fail(f"no text {text!r}")
    for prefix in PREFIXES.get(pattern, []):
        if not any(t.startswith(prefix) for t in texts):
            fail(f"no text starting {prefix!r}")
    if any("\ufffd" in t for t in texts):
        fail("a text does not decode from CP932")
    for entity in msp:
        if entity.dxf.color != 256:
            fail(f"{entity.dxftype()} on {entity.dxf.layer} has colour {entity.dxf.color}, not by layer")

    xs = sorted({round(line.dxf.start.x, 6) for line in msp.query('LINE[layer=="メッシュ"]')
                 if line.dxf.start.x == line.dxf.end.x})
    step = span * 1000 / scale
    gaps = {round(b - a, 6) for a, b in zip(xs, xs[1:])}
    if len(xs) < 2 or gaps != {round(step, 6)}:
        fail(f"grid lines {gaps} mm apart, expected {step}")
    print(f"{path}: {len(layers)} layers, {len(msp)} entities, grid {step} mm")


main()
