/*
 * Tests the drawing and PDF output of reports. BrightenedImage is checked pixel by pixel, and
 * TReportText::DrawLine through a paint device that records each text run. WriteReportPdf is
 * checked by reading its file back with pdftotext and by making it fail: a missing folder, a job
 * without pages, and a file size limit that cuts the write short. The last test builds figure
 * pages from a small mesh project. It then checks that a plan painted at print time matches the
 * same figure recorded beforehand, both rendered through TReportPainter into images of equal size.
 */
#include "ui/report/ReportPainter.h"

#include "core/common/Error.h"
#include "core/common/FileSizeLimit.h"
#include "core/document/DataUnit.h"
#include "core/output/FigurePages.h"
#include "core/output/ReportDocument.h"
#include "core/volumes/VolumeTestSupport.h"
#include "ui/report/ReportPdf.h"
#include "ui/report/ReportTestSupport.h"
#include "ui/report/ReportText.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

using kavelto::test::TFileSizeLimit;
using test::PdfText;
using test::TTextCapture;

// Returns an empty array when the file cannot be opened, so a missing file never equals earlier
// contents that were not empty.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(BrightenedImage, StrengthZeroIsWhiteAndFiftyHalvesTheDarkness) {
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(100, 200, 255));
    image.setPixel(2, 0, qRgb(55, 1, 254));

    // Strength 100 leaves every pixel as it was but converts the image to RGB888.
    const QImage full = BrightenedImage(image, 100);
    EXPECT_EQ(full.format(), QImage::Format_RGB888);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(full.pixel(x, 0), image.pixel(x, 0)) << x;

    // Strength 0 turns every pixel white, black included.
    const QImage white = BrightenedImage(image, 0);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(QColor(white.pixel(x, 0)), QColor(Qt::white)) << x;

    // Darkness 255 - v halved, rounded half to even: 255 → 128 (127.5), 155 → 78 (77.5),
    // 55 → 28 (27.5), 200 → 100, 254 → 127, 1 → 0 (0.5).
    const QImage half = BrightenedImage(image, 50);
    // Each channel is 255 minus its halved darkness: 255 − 128 = 127 for black, then 255 − 78 =
    // 177, 255 − 28 = 227 and 255 − 0 = 255, then 155, 128 and 255.
    EXPECT_EQ(QColor(half.pixel(0, 0)), QColor(127, 127, 127));
    EXPECT_EQ(QColor(half.pixel(1, 0)), QColor(177, 227, 255));
    EXPECT_EQ(QColor(half.pixel(2, 0)), QColor(155, 128, 255));
}

TEST(ReportText, MarkersPrintAsRaisedAndLoweredTextAndNotThemselves) {
    const TReportText text;
    TTextCapture device;
    {
        QPainter painter(&device);
        // %u starts raised text, %d lowered text, and %b returns to the line, which splits this
        // line into four runs drawn at font 40.
        text.DrawLine(painter, "Ｖ(m%u3%b) Ｌ%dAVG%b", 40, false, 100, 100, 1.0);
    }
    ASSERT_EQ(device.Texts.size(), 4u);
    for (const auto& t : device.Texts)
        EXPECT_FALSE(t.Text.contains(QLatin1Char('%'))) << t.Text.toStdString();
    const auto& normal = device.Texts[0];
    const auto& super = device.Texts[1];
    const auto& sub = device.Texts[3];
    EXPECT_EQ(normal.Text, QStringLiteral("Ｖ(m"));
    EXPECT_EQ(super.Text, QStringLiteral("3"));
    EXPECT_EQ(device.Texts[2].Text, QStringLiteral(") Ｌ"));
    EXPECT_EQ(sub.Text, QStringLiteral("AVG"));
    EXPECT_EQ(normal.PixelSize, 40);
    // The raised and lowered runs are drawn at 24 pixels, 0.6 of the line's 40.
    EXPECT_EQ(super.PixelSize, 24);
    EXPECT_EQ(sub.PixelSize, 24);
    // Raised above the line and lowered below it, and written on after the text before.
    EXPECT_LT(super.Baseline.y(), normal.Baseline.y());
    EXPECT_GT(sub.Baseline.y(), normal.Baseline.y());
    EXPECT_EQ(device.Texts[2].Baseline.y(), normal.Baseline.y());
    EXPECT_GT(super.Baseline.x(), normal.Baseline.x());
    EXPECT_GT(sub.Baseline.x(), device.Texts[2].Baseline.x());
}

TEST(ReportPdf, ThePagesReadBackWithHeadersRepeatedAndNumbered) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto list = std::make_shared<TListDocument>();
    // There are two header rows, then 120 body rows of 60, more than one page holds.
    TReportTable& t = list->AddTable(3, 122);
    t.Title = "試験表";
    t.FixedRow = 2;
    t.SetText(0, 0, "番号");
    // The second line of this header cell carries a marker. It must read back as plain Ｖ(m3) on
    // every page.
    t.SetText(1, 0, "土量\r\nＶ(m%u3%b)");
    t.SetText(0, 1, "上段");
    for (std::int32_t r = 2; r < 122; ++r) {
        t.SetText(0, r, "行" + std::to_string(r - 1));
        t.SetRowHeight(r, -60);
    }
    TReportJob job;
    job.ProjectTitle = "試験工事";
    job.FileName = "test.msh";
    job.Add(list);

    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const int pages = WriteReportPdf(job, path, DefaultReportPageLayout());
    ASSERT_GT(pages, 1);
    const QString text = PdfText(path);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the file";
    // The project title and the file name appear once on each page, and the table title only once.
    EXPECT_EQ(text.count(QStringLiteral("試験工事")), pages);
    EXPECT_EQ(text.count(QStringLiteral("test.msh")), pages);
    EXPECT_EQ(text.count(QStringLiteral("試験表")), 1);
    // The header rows on every page, the markers nowhere.
    EXPECT_EQ(text.count(QStringLiteral("番号")), pages);
    EXPECT_EQ(text.count(QStringLiteral("Ｖ(m3)")), pages);
    EXPECT_FALSE(text.contains(QStringLiteral("%u")));
    // Row 1 must be followed by a newline or blank, so that 行10 through 行19 cannot satisfy this
    // check.
    EXPECT_TRUE(text.contains(QStringLiteral("行1\n")) || text.contains(QStringLiteral("行1 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("行120")));
    // Page numbers appear as "- n / total -", checked on the first page and the last.
    EXPECT_TRUE(text.contains(QStringLiteral("- 1 / %1 -").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("- %1 / %1 -").arg(pages)));
}

TEST(ReportPdf, RefusesAFileItCannotWriteAndAJobWithoutPages) {
    QTemporaryDir dir;
    TReportJob job;
    job.Add(std::make_shared<TListDocument>());
    try {
        // The folder does not exist, so the write fails with EKaveltoError and the message holds
        // the phrase checked below.
        WriteReportPdf(job, dir.filePath(QStringLiteral("no-such-folder/x.pdf")), DefaultReportPageLayout());
        FAIL() << "no error";
    } catch (const EKaveltoError& e) {
        EXPECT_NE(std::string(e.what()).find("を書き込めません。"), std::string::npos) << e.what();
    }
    TReportJob empty;
    // A job whose only document has no pages is refused before any file is created, so the path
    // must not exist afterwards.
    empty.Add(std::make_shared<TPageDocument>());
    const QString path = dir.filePath(QStringLiteral("empty.pdf"));
    try {
        WriteReportPdf(empty, path, DefaultReportPageLayout());
        FAIL() << "no error";
    } catch (const EKaveltoError& e) {
        EXPECT_STREQ(e.what(), "印刷するページがありません。");
    }
    EXPECT_FALSE(QFile::exists(path));
}

// A PDF that cannot be written in full is an error naming the file, and the report written
// there before stays as it was: a truncated PDF never takes its place.
TEST(ReportPdf, AWriteThatFailsKeepsThePreviousFileAndSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto list = std::make_shared<TListDocument>();
    TReportTable& t = list->AddTable(1, 40);
    for (std::int32_t r = 0; r < 40; ++r)
        t.SetText(0, r, "行" + std::to_string(r + 1));
    TReportJob job;
    job.ProjectTitle = "試験工事";
    job.Add(list);
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_GT(WriteReportPdf(job, path, DefaultReportPageLayout()), 0);
    const QByteArray before = FileBytes(path);
    // The earlier file is over 4096 bytes, so a 4096-byte limit cannot hold a full copy of it.
    ASSERT_GT(before.size(), 4096);

    try {
        // The limit is kept in scope for this write only, which must then fail with the file's
        // name in the message.
        const TFileSizeLimit full(4096);
        WriteReportPdf(job, path, DefaultReportPageLayout());
        FAIL() << "a truncated PDF was reported as written";
    } catch (const EKaveltoError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with("ファイル「" + path.toStdString() + "」を書き込めません。"))
            << message;
    }
    // The earlier bytes are unchanged, and the folder lists only report.pdf, hidden and system
    // files included, so no partial or temporary file is left behind.
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("report.pdf")});
}

// The plan of a figure page is drawn straight onto the page when it is printed; it must print
// exactly as the same plan recorded beforehand does.
TEST(ReportPainter, APlanDrawnWhenPrintedLooksAsRecorded) {
    TInputData doc;
    doc.SetMeshSpan(10);
    doc.SetLayer(1);
    for (std::int32_t x = 0; x <= 11; ++x)
        for (std::int32_t y = 0; y <= 7; ++y)
            kavelto::test::AddPoint(doc, {.X = x, .Y = y, .GH = 10.0 + y, .FH = 12.0 - x * 0.5});
    ASSERT_TRUE(doc.Calcrate());
    TPageDocument pages;
    pages.SetGeometry({2100, 2970, 150, 150, 150, 150});
    const TPrintoutId figures[] = {TPrintoutId::MeshInputFigure, TPrintoutId::BlockCentroidFigure};
    BuildFigurePages(pages, doc, figures, {});
    ASSERT_EQ(pages.Pages().size(), 2u);

    const TReportText text;
    TReportPainter painter(text);
    const TReportJob job;
    const auto render = [&](const TReportImage& image, const TCanvasRect& r) {
        TLaidPage page;
        page.Blocks.emplace_back(TLaidImage{&image, double(r.Left), double(r.Top), double(r.Right - r.Left),
                                            double(r.Bottom - r.Top)});
        // A 700 × 990 image for paper of 2100 × 2970 gives a scale of 700 / 2100, one third on
        // both sides.
        QImage out(700, 990, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        // Page 1 of 1 is painted with an empty job, so both renders share the same page furniture.
        painter.PaintPage(p, page, pages.Geometry(), job, 1, 1, 700.0 / 2100);
        return out;
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const TPlacedImage& placed = pages.Pages()[i].Images[0];
        ASSERT_TRUE(placed.Image->Paint);
        const TCanvasRect& r = placed.Rect;
        // The same figure is recorded at the width and height of the placed rectangle, so both
        // images are placed identically.
        const auto recorded = MakeFigure(doc, figures[i], -1, {}, r.Right - r.Left, r.Bottom - r.Top);
        EXPECT_FALSE(recorded->Drawing.Records.empty());
        // QImage equality compares every pixel, so any drawing difference fails the check.
        EXPECT_EQ(render(*placed.Image, r), render(*recorded, r)) << i;
    }
}

} // namespace
} // namespace kavelto::ui
