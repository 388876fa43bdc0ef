#!/usr/bin/python3
"""Reads a DXF plan of kavelto-cli with Debian's ezdxf, a reader nobody here wrote.

check_dxf.py FILE.dxf PATTERN SPAN SCALE [--areas]

Checks that ezdxf reads the file by the code page its header declares (no encoding given), that
its auditor finds no error and has nothing to fix, that the layers and their colours are those of
the plan type, that the Japanese texts come back from CP932 as the sample project holds them, and
that neighbouring grid lines lie span x 1000 / scale millimetres apart on paper.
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
