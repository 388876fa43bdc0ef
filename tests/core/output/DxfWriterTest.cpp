#include <gtest/gtest.h>

#include "core/common/Error.h"
#include "core/common/Text.h"
#include "core/document/ProjectFileTestSupport.h"
#include "core/output/DxfWriter.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kavelto {
namespace {

using test::TFileSizeLimit;
using test::TTempFolder;

std::string Write(const TCadDrawing& d) {
    std::string out;
    WriteDxf(d, [&](std::span<const std::uint8_t> chunk) { out.append(chunk.begin(), chunk.end()); });
    return out;
}

// Items "code|value" as the file's lines: the code right-aligned in three characters.
std::string Lines(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        const std::size_t bar = item.find('|');
        const std::string code = item.substr(0, bar);
        out += std::string(3 - code.size(), ' ') + code + "\r\n" + item.substr(bar + 1) + "\r\n";
    }
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The ENTITIES section's content, between its header and its ENDSEC.
std::string Entities(const std::string& file) {
    const std::string head = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    const std::size_t from = file.find(head);
    const std::size_t to = file.rfind("  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    if (from == std::string::npos || to == std::string::npos)
        return "(no entities section)";
    return file.substr(from + head.size(), to - from - head.size());
}

// The LAYER table's content.
std::string LayerTable(const std::string& file) {
    const std::string head = "  0\r\nTABLE\r\n  2\r\nLAYER\r\n";
    const std::size_t from = file.find(head);
    const std::size_t to = file.find("  0\r\nENDTAB\r\n", from);
    return file.substr(from + head.size(), to - from - head.size());
}

// The template lines around the drawing, written in tests/data/dxf/empty-drawing.txt from the
// file layout CAD programs read, not from our writer.
TEST(DxfWriter, AnEmptyDrawingIsTheWholeTemplateLineForLine) {
    std::ifstream in(KAVELTO_TEST_DATA_DIR "/dxf/empty-drawing.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::vector<std::string> items;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            items.push_back(line);

    TCadDrawing d;
    d.BasePos = {1.5, -2.25, 0};
    d.ExtMin = {-0.125, 3, 0};
    d.ExtMax = {420, 297.5, 0};
    d.SetPaperSize(pptA1);
    d.LineScale = 1;
    const std::string expected = Lines(items);
    const std::string actual = Write(d);
    ASSERT_EQ(actual.size(), expected.size());
    // Line by line, so that a difference names its place.
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int n = 1; std::getline(e, le); ++n) {
        std::getline(a, la);
        ASSERT_EQ(la, le) << "line " << n;
    }
}

TEST(DxfWriter, LineTypesScaleWithTheDrawingAndTheLineScale) {
    TCadDrawing d;
    d.LineScale = 0.3;
    const std::string file = Write(d);
    EXPECT_NE(
        file.find(
            "  2\r\nDASHED\r\n 70\r\n     0\r\n  3\r\nDashed __ __ __ __ __ __ __ __ __ __ __ __ __ _\r\n"
            " 72\r\n    65\r\n 73\r\n     2\r\n 40\r\n5.715000000000000\r\n 49\r\n3.810000000000000\r\n"
            " 49\r\n-1.905000000000000\r\n"),
        std::string::npos);
    d.BaseScale = 2;
    EXPECT_NE(Write(d).find(" 40\r\n11.430000000000000\r\n"), std::string::npos);
}

// One part of each kind the plans use, with every optional group, written byte for byte.
TEST(DxfWriter, PartsAreWrittenWithTheirLayerLineTypeColourAndGeometry) {
    TCadDrawing d;
    const std::int32_t a = d.CreateLayer("A", 3);
    const std::int32_t b = d.CreateLayer("運土線", 1);
    d.SetLayerVisible(b, false);

    auto line = std::make_unique<TLineParts>();
    line->FrPos = {1, 2, 0};
    line->ToPos = {-3.25, 0.1, 0};
    line->SetPenNum(3); // the layer's own colour: by layer
    d.AddParts(a, std::move(line));

    auto circle = std::make_unique<TCircleParts>();
    circle->CenterPos = {10, 20, 0};
    circle->Radius = 2.5;
    circle->SetPenNum(5);
    circle->Pen.Style = TPenStyle::Dash;
    d.AddParts(a, std::move(circle));

    auto poly = std::make_unique<TPolyLine>();
    poly->Add({0, 0, 0, 0});
    poly->Add({10, 0, 0, 1}); // a half circle to the next vertex
    poly->Add({10, 10, 0, 0});
    poly->Closed = true;
    poly->Pen.Style = TPenStyle::Dot;
    d.AddParts(b, std::move(poly));

    auto text = std::make_unique<TStringParts>();
    text->FrPos = {5, 6, 0};
    text->ToPos = {7, 8, 0};
    text->Height = 2;
    text->Text = Utf8ToSjis("搬出先 No.2");
    text->Rotate = 30;
    text->Width = 0.8;
    text->Angle = 15;
    text->HorPoz = 1;
    text->VertPoz = 2;
    d.AddParts("運土線", std::move(text));

    auto plain = std::make_unique<TStringParts>();
    plain->FrPos = {0, 0, 0};
    plain->Text = "12";
    d.AddParts(a, std::move(plain));

    // A square round its outline: the SOLID takes its last two corners crossed.
    auto solid = std::make_unique<TSolidParts>();
    solid->Corners = {TVDoublePoint{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    d.AddParts(a, std::move(solid));

    const std::string file = Write(d);
    const std::string layer = Utf8ToSjis("運土線");
    const std::string expected = Lines({
        // clang-format off
        "0|LINE", "8|A", "6|CONTINUOUS", "62|256",
        "10|1.000000000000000", "20|2.000000000000000", "30|0.000000000000000",
        "11|-3.250000000000000", "21|0.100000000000000", "31|0.000000000000000",
        "0|CIRCLE", "8|A", "6|DASHED", "62|5",
        "10|10.000000000000000", "20|20.000000000000000", "30|0.000000000000000", "40|2.500000000000000",
        "0|TEXT", "8|A", "6|CONTINUOUS", "62|256",
        "10|0.000000000000000", "20|0.000000000000000", "30|0.000000000000000", "40|1.000000000000000", "1|12",
        "0|SOLID", "8|A", "6|CONTINUOUS", "62|256",
        "10|0.000000000000000", "20|0.000000000000000", "30|0.000000000000000",
        "11|4.000000000000000", "21|0.000000000000000", "31|0.000000000000000",
        "12|0.000000000000000", "22|3.000000000000000", "32|0.000000000000000",
        "13|4.000000000000000", "23|3.000000000000000", "33|0.000000000000000",
        "0|POLYLINE", "8|" + layer, "6|DOT", "62|256", "66|      1", "10|0", "20|0", "30|0", "70|     1",
        "0|VERTEX", "8|" + layer, "10|0.000000000000000", "20|0.000000000000000", "30|0.000000000000000",
        "0|VERTEX", "8|" + layer, "10|10.000000000000000", "20|0.000000000000000", "30|0.000000000000000",
        "42|1.000000000000000",
        "0|VERTEX", "8|" + layer, "10|10.000000000000000", "20|10.000000000000000", "30|0.000000000000000",
        "0|SEQEND",
        "0|TEXT", "8|" + layer, "6|CONTINUOUS", "62|256",
        "10|5.000000000000000", "20|6.000000000000000", "30|0.000000000000000", "40|2.000000000000000",
        "1|" + Utf8ToSjis("搬出先 No.2"),
        "50|30.000000000000000", "41|0.800000000000000", "51|15.000000000000000", "72|1", "73|2",
        "11|7.000000000000000", "21|8.000000000000000", "31|0.000000000000000",
        // clang-format on
    });
    EXPECT_EQ(Entities(file), expected);
    // Layers in creation order, the hidden one with its colour negated.
    EXPECT_EQ(LayerTable(file),
              Lines({"70|     2", "0|LAYER", "2|A", "70|     0", "62|     3", "6|CONTINUOUS", "0|LAYER",
                     "2|" + layer, "70|     0", "62|    -1", "6|CONTINUOUS"}));
}

// Reals are fixed-point with fifteen decimals whatever the locale; a value that is no number
// would make the file unreadable and is refused.
TEST(DxfWriter, RealsAreFixedPointWithoutNegativeZeroAndNeverNotANumber) {
    struct TCase {
        double Value;
        const char* Text;
    };
    const TCase cases[] = {
        {0.1, "0.100000000000000"},     {-0.0, "0.000000000000000"},
        {-1e-20, "0.000000000000000"},  {1e20, "100000000000000000000.000000000000000"},
        {2.0 / 3, "0.666666666666667"},
    };
    for (const TCase& c : cases) {
        TCadDrawing d;
        auto p = std::make_unique<TPointParts>();
        p->Pos = {c.Value, 0, 0};
        d.AddParts(d.CreateLayer("0", 7), std::move(p));
        EXPECT_NE(Entities(Write(d)).find(" 10\r\n" + std::string(c.Text) + "\r\n"), std::string::npos)
            << c.Text;
    }
    for (double bad : {std::nan(""), double(INFINITY)}) {
        TCadDrawing d;
        auto p = std::make_unique<TPointParts>();
        p->Pos = {1, bad, 0};
        d.AddParts(d.CreateLayer("0", 7), std::move(p));
        try {
            Write(d);
            ADD_FAILURE() << "written: " << bad;
        } catch (const EDxfScaleError& e) {
            // Only a scale too small to draw makes such a number.
            EXPECT_STREQ(e.what(), "作図スケールを正しく入力してください。");
        }
    }
}

// A line break inside a text would end the value early and break every line after it.
TEST(DxfWriter, ControlCharactersInTextsBecomeBlanks) {
    TCadDrawing d;
    const std::int32_t layer = d.CreateLayer("0", 7);
    auto t = std::make_unique<TStringParts>();
    t->Text = "a\r\nb\tc";
    d.AddParts(layer, std::move(t));
    EXPECT_NE(Entities(Write(d)).find("  1\r\na  b c\r\n"), std::string::npos);
}

TEST(DxfWriter, SavingReplacesTheFileOnlyWhenTheNewOneIsComplete) {
    TTempFolder folder;
    const std::string path = (folder.Path() / "plan.dxf").string();
    {
        std::ofstream old(path, std::ios::binary);
        old << "the previous plan";
    }
    TCadDrawing d;
    const std::int32_t layer = d.CreateLayer("0", 7);

    // A full disk: the write fails, the old file stays, the system's reason is told.
    for (int i = 0; i < 2000; ++i) {
        auto p = std::make_unique<TPointParts>();
        p->Pos = {double(i), 0, 0};
        d.AddParts(layer, std::move(p));
    }
    try {
        TFileSizeLimit limit(4096);
        SaveDxf(d, path);
        FAIL() << "a full disk went unnoticed";
    } catch (const EKaveltoError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with("ファイル「" + path + "」を書き込めません。\n")) << message;
        EXPECT_GT(message.size(), message.find('\n') + 1) << "the reason follows";
    }
    EXPECT_EQ(ReadFile(path), "the previous plan");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"plan.dxf"})) << "no half-written file is left";

    // A drawing that cannot be written at all leaves the old file as well.
    TCadDrawing bad;
    auto p = std::make_unique<TPointParts>();
    p->Pos = {std::nan(""), 0, 0};
    bad.AddParts(bad.CreateLayer("0", 7), std::move(p));
    EXPECT_THROW(SaveDxf(bad, path), EKaveltoError);
    EXPECT_EQ(ReadFile(path), "the previous plan");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"plan.dxf"}));

    SaveDxf(d, path);
    EXPECT_EQ(ReadFile(path), Write(d));

    EXPECT_THROW(SaveDxf(d, (folder.Path() / "no-such-folder" / "plan.dxf").string()), EKaveltoError);
}

} // namespace
} // namespace kavelto
