/*
 * Each test drives TSvgCanvas through its Pen, Brush and Font state and its drawing calls, then
 * inspects the string returned by Document(). The first test checks the exact attribute text
 * produced by one of each primitive. The second cycles through every brush style with varied pen,
 * font and image calls, then parses every tag with regexes. The third checks that a failed save
 * throws EKaveltoError with a message naming the path.
 */
#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/display/SvgCanvas.h"

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace kavelto {
namespace {

TEST(SvgCanvas, WritesTheStateOfEachPrimitive) {
    TSvgCanvas svg(200, 100);
    svg.Pen() = {clRed, 2, TPenStyle::Dot, TPenMode::Copy};
    svg.MoveTo(0, 0);
    svg.LineTo(10, 20);
    svg.Brush() = {0x00FF00, TBrushStyle::DiagCross};
    const TCanvasPoint triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    svg.Polygon(triangle);
    svg.Brush().Style = TBrushStyle::Clear;
    svg.Font().Name = "ＭＳ ゴシック";
    svg.Font().Height = 20;
    svg.Font().Orientation = 300; // 30° counter-clockwise: SVG turns clockwise for positive angles
    svg.Font().Color = 0xFF0000;
    svg.TextOut(40, 50, "搬出先 <No.1> & \"x\"");
    const std::string doc = svg.Document();

    EXPECT_NE(doc.find("width=\"200\" height=\"100\""), std::string::npos);
    // The expected coordinates are the pen points plus 0.5 each, and clRed is expected as #ff0000.
    EXPECT_NE(
        doc.find("<line x1=\"0.5\" y1=\"0.5\" x2=\"10.5\" y2=\"20.5\" stroke=\"#ff0000\" stroke-width=\"2\""),
        std::string::npos);
    EXPECT_NE(doc.find("stroke-dasharray=\"1 1\""), std::string::npos);
    EXPECT_NE(doc.find("<pattern id=\"hatch7-00ff00\""), std::string::npos);
    EXPECT_NE(doc.find("fill=\"url(#hatch7-00ff00)\""), std::string::npos);
    // Font colour 0xFF0000 is expected as fill #0000ff, so colour values carry red in the low
    // byte; Orientation 300 becomes rotate(-30 40 50) about the text origin.
    EXPECT_NE(doc.find("fill=\"#0000ff\" transform=\"rotate(-30 40 50)\""), std::string::npos);
    EXPECT_NE(doc.find(">搬出先 &lt;No.1&gt; &amp; &quot;x&quot;</text>"), std::string::npos);
    EXPECT_EQ(doc.find("<rect x="), std::string::npos) << "a clear brush gives the text no box";
}

// Every element is well formed: tags close, and no attribute appears twice in a tag (which
// SVG readers refuse outright, losing the whole plan).
TEST(SvgCanvas, EveryPrimitiveInEveryStyleGivesWellFormedElements) {
    TSvgCanvas svg(50, 50);
    const TCanvasPoint pts[] = {{1, 1}, {20, 3}, {9, 30}};
    std::vector<std::uint8_t> bmp(54, 0); // a 2 × 2 BMP header
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    bmp[18] = 2;
    bmp[22] = 2;
    // Each pass takes the next brush style up to DiagCross, while pen style cycles through six
    // values, pen width through 0, 1 and 2, and orientation grows by 100, so many combinations are
    // exercised.
    for (int style = 0; style <= int(TBrushStyle::DiagCross); ++style) {
        svg.Brush().Style = TBrushStyle(style);
        svg.Pen().Style = TPenStyle(style % 6);
        svg.Pen().Width = style % 3;
        svg.Font().Orientation = style * 100;
        svg.Font().Bold = style % 2 == 1;
        svg.MoveTo(0, 0);
        svg.LineTo(5, 5);
        svg.Polyline(pts);
        svg.Polygon(pts);
        svg.Ellipse(1, 1, 12, 9);
        svg.TextOut(3, 4, "No.1");
        svg.StretchDraw({0, 0, 10, 10}, bmp, {0, 0, 2, 2});
    }
    const std::string doc = svg.Document();
    // The tag pattern captures everything between < and >, including closing tags and the
    // ?-declaration; the attribute pattern captures each name="value" pair's name.
    const std::regex tag("<([A-Za-z?/][^>]*)>");
    const std::regex attribute("\\s([A-Za-z:-]+)=\"[^\"]*\"");
    int opened = 0;
    for (auto t = std::sregex_iterator(doc.begin(), doc.end(), tag); t != std::sregex_iterator(); ++t) {
        const std::string body = (*t)[1];
        std::set<std::string> names;
        for (auto a = std::sregex_iterator(body.begin(), body.end(), attribute); a != std::sregex_iterator();
             ++a)
            EXPECT_TRUE(names.insert((*a)[1]).second) << "twice in <" << body << ">";
        // A closing tag lowers the count; a declaration or self-closing tag leaves it; any other
        // tag raises it, so zero means the opens and closes balance (nesting order is not
        // checked).
        if (body[0] == '/')
            --opened;
        else if (body[0] != '?' && body.back() != '/')
            ++opened;
    }
    EXPECT_EQ(opened, 0);
    EXPECT_NE(doc.find("data:image/bmp;base64,Qk0A"), std::string::npos);
}

// FAIL() is reached only if SaveToFile returns without throwing.
TEST(SvgCanvas, AFileThatCannotBeWrittenIsTheProgramsWriteError) {
    TSvgCanvas svg(10, 10);
    try {
        svg.SaveToFile("/nonexistent-dir/plan.svg");
        FAIL();
    } catch (const EKaveltoError& e) {
        // rfind with position 0 returns 0 only when the message begins with the given text.
        EXPECT_EQ(std::string(e.what()).rfind("ファイル「/nonexistent-dir/plan.svg」を書き込めません。", 0),
                  0u);
    }
}

} // namespace
} // namespace kavelto
