#pragma once

// A canvas that writes SVG: the plan of the batch tool, to be looked at in a
// browser or converted to PNG. Each primitive becomes its element at once; a
// plan of a million points never exists as one string. Pixels become SVG user units one to one. Xor
// drawing is drawn as Copy (SVG has no such mode; the plan pages do not use
// it). Texts ask for "ＭＳ ゴシック" and fall back to IPAGothic and any
// monospace face, which keep the half-width-is-half-height layout.

#include "core/common/Canvas.h"
#include "core/document/SpillFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kavelto {

class TSvgCanvas : public TCanvas {
public:
    // A drawing of width × height pixels on a background colour.
    TSvgCanvas(std::int32_t width, std::int32_t height, TColor background = clWhite);

    // The drawing's own extent: nothing outside it is shown.
    TCanvasRect ClipRect() const override { return {0, 0, FWidth, FHeight}; }

    void Polyline(std::span<const TCanvasPoint> points) override;
    void Polygon(std::span<const TCanvasPoint> points) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    // Fixed-pitch estimate: Height / 2 per half-width column.
    TCanvasSize TextExtent(std::string_view text) override;
    // The BMP goes into the file as it is (a data: URI); browsers and librsvg
    // read BMP.
    void StretchDraw(const TCanvasRect& dest, const std::vector<std::uint8_t>& bmp,
                     const TCanvasRect& src) override;

    // The complete SVG document, for a small drawing.
    std::string Document() const;
    // The document to a sink in chunks.
    void WriteDocument(const TByteWriter::TFlush& sink) const;
    // Writes the document through the safe replace: a file already there stays
    // until the new one is complete; a file that cannot be written raises the
    // program's write error with the system's reason.
    void SaveToFile(const std::string& path) const;

protected:
    void DrawLine(TCanvasPoint from, TCanvasPoint to) override;

private:
    std::string StrokeAttributes() const;
    std::string FillAttributes();

    std::int32_t FWidth;
    std::int32_t FHeight;
    TColor FBackground;
    void Emit(const std::string& element);

    // The elements as they are drawn wait in a scratch file, not in memory:
    // the hatch patterns they use go before them in the document.
    std::unique_ptr<TSpill> FBody = std::make_unique<TSpill>();
    std::map<std::string, std::string> FPatterns; // id → <pattern> element
};

} // namespace kavelto
