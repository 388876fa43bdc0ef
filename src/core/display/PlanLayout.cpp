#include "core/display/PlanLayout.h"

#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/common/Rounding.h"

#include <cmath>
#include <numbers>

namespace kavelto {

std::int32_t TextColumns(std::string_view utf8) {
    std::int32_t columns = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t len = 1;
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        if (len == 1) {
            columns += 1;
        } else if (len == 3 && i + 2 < utf8.size()) {
            // Half-width katakana U+FF61..U+FF9F: EF BD A1..EF BE 9F.
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
            const bool halfKana = b == 0xEF && ((b1 == 0xBD && b2 >= 0xA1) || b1 == 0xBE);
            columns += halfKana ? 1 : 2;
        } else {
            columns += 2;
        }
        i += len;
    }
    return columns;
}

namespace {

// The terms of a mesh text offset: A steps down the lines from the mark, B right-aligns in
// eight columns, C ends the text half a column before the point, D counts the lines from
// the far side so that the last one ends at the mark.
enum TTerm { tA, tB, tC, tD };

struct TTextOffset {
    TTerm X;
    int XSign;
    TTerm Y;
    int YSign;
};

// [base][orientation code]: the same corner on the screen for every orientation.
constexpr TTextOffset kMeshTextOffsets[4][8] = {
    // base 0: below-right
    {{tB, +1, tA, -1},
     {tA, -1, tB, +1},
     {tB, -1, tA, -1},
     {tA, -1, tB, -1},
     {tB, -1, tA, +1},
     {tA, +1, tB, -1},
     {tB, +1, tA, +1},
     {tA, +1, tB, +1}},
    // base 1: below-left
    {{tC, -1, tA, -1},
     {tA, -1, tC, -1},
     {tC, +1, tA, -1},
     {tA, -1, tC, +1},
     {tC, +1, tA, +1},
     {tA, +1, tC, +1},
     {tC, -1, tA, +1},
     {tA, +1, tC, -1}},
    // base 2: above-right
    {{tB, +1, tD, +1},
     {tD, +1, tB, +1},
     {tB, -1, tD, +1},
     {tD, +1, tB, -1},
     {tB, -1, tD, -1},
     {tD, -1, tB, -1},
     {tB, +1, tD, -1},
     {tD, -1, tB, +1}},
    // base 3: above-left
    {{tC, -1, tD, +1},
     {tD, +1, tC, -1},
     {tC, +1, tD, +1},
     {tD, +1, tC, +1},
     {tC, +1, tD, -1},
     {tD, -1, tC, +1},
     {tC, -1, tD, -1},
     {tD, -1, tC, -1}},
};

} // namespace

TDoublePoint MeshTextPos(std::int32_t Key, TDoublePoint Point, std::int32_t j, std::int32_t k, std::int32_t n,
                         double u, double l) {
    const std::int32_t base = Key / 10;
    const std::int32_t code = Key % 10;
    if (Key < 0 || base > 3 || code > 7)
        return Point;
    const double terms[4] = {
        u * j + l,       // A: line j's distance from the point
        (8 - n) * u / 2, // B
        (n + 1) * u / 2, // C: text width and half a column
        u * (k - j) + l, // D
    };
    const TTextOffset& o = kMeshTextOffsets[base][code];
    return {Point.X + o.XSign * terms[o.X], Point.Y + o.YSign * terms[o.Y]};
}

TDoublePoint BlockTextPos(std::int32_t Key, TDoublePoint Corner, std::int32_t j, std::int32_t k, double u,
                          std::int32_t n, double a, double bw, double bh) {
    const double X = Corner.X;
    const double Y = Corner.Y;
    const std::int32_t code = Key % 10;
    if (j == -1) {
        // The block's extent along the mesh axes: with ArrowStyle 1 the X axis
        // runs up or down the screen, so X spans the screen height bh. Taking bw
        // for X there would put the number of a non-square block beside its
        // corner instead of on it.
        const bool xAcross = code % 2 == 0;
        const double xExtent = xAcross ? bw : bh;
        const double yExtent = xAcross ? bh : bw;
        const double x = (code >= 1 && code <= 4) ? X + xExtent - a : X - a;
        const bool yDown = code == 1 || code == 4 || code == 6 || code == 7;
        const double y = yDown ? Y - a : Y + yExtent - a;
        return {x, y};
    }
    const double K1 = (bh - k * u) / 2 + u * j;
    const double K2 = (bw + 5 * u) / 2 - n * u / 2;
    const double K3 = (bh + k * u) / 2 - u * j;
    const double K4 = (bw - 5 * u) / 2 + n * u / 2;
    switch (Key) {
    case 0:
        return {X + K2 - a, Y + K3 - a};
    case 6:
        return {X + K2 - a, Y + K1 - a};
    case 1:
        return {X + K3 - a, Y + K2 - a};
    case 3:
        return {X + K3 - a, Y + K4 - a};
    case 2:
        return {X + K4 - a, Y + K3 - a};
    case 4:
        return {X + K4 - a, Y + K1 - a};
    case 5:
        return {X + K1 - a, Y + K4 - a};
    case 7:
        return {X + K1 - a, Y + K2 - a};
    case 10:
    case 12:
        return {X - a, Y - u * j - a};
    case 14:
    case 16:
        return {X - a, Y + u * j - a};
    case 11:
    case 13:
        return {X - u * j - a, Y - a};
    case 15:
    case 17:
        return {X + u * j - a, Y - a};
    default:
        return {X - a, Y - a};
    }
}

std::string BlockLabelName(std::int32_t n) {
    if (n < 0)
        return "調整点";
    return "No." + FormatNumber("%d", n);
}

std::int32_t TextEscapement(std::int32_t Code, double RasterRotate) {
    const bool counterClockwise = Code == 0 || Code == 3 || Code == 4 || Code == 7;
    const double rho = counterClockwise ? RasterRotate : -RasterRotate;
    // Whole turns change nothing on the screen; dropping them keeps any
    // rotation the placement can hold within the font's range.
    const double tenths = std::fmod(rnd(rho * 1800 / std::numbers::pi), 3600.0);
    if (std::isnan(tenths))
        RaiseRange();
    return static_cast<std::int32_t>(tenths);
}

} // namespace kavelto
