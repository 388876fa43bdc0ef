#include "ui/display/RasterFile.h"
#include "core/common/Error.h"
#include "ui/display/WmfPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <uemf.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kavelto::ui {
namespace {

// A metafile written record by record, as a drawing program would: 16-bit little-endian
// words, each record its size in words, its function and its parameters.
class TWmfWriter {
public:
    void Record(std::uint16_t function, std::initializer_list<std::uint16_t> params) {
        Record(function, std::vector<std::uint16_t>(params));
    }
    void Record(std::uint16_t function, const std::vector<std::uint16_t>& params) {
        const std::uint32_t words = 3 + std::uint32_t(params.size());
        Word(std::uint16_t(words & 0xFFFF));
        Word(std::uint16_t(words >> 16));
        Word(function);
        for (std::uint16_t p : params) {
            Word(p);
        }
        FMaxRecord = std::max(FMaxRecord, words);
    }
    QByteArray Bytes(std::uint16_t objects) const {
        QByteArray out;
        const auto put = [&out](std::uint16_t w) {
            out.append(char(w & 0xFF));
            out.append(char(w >> 8));
        };
        const std::uint32_t total = 9 + std::uint32_t(FBody.size() / 2);
        put(1);      // in memory
        put(9);      // header words
        put(0x0300); // version
        put(std::uint16_t(total & 0xFFFF));
        put(std::uint16_t(total >> 16));
        put(objects);
        put(std::uint16_t(FMaxRecord & 0xFFFF));
        put(std::uint16_t(FMaxRecord >> 16));
        put(0);
        return out + FBody;
    }

private:
    void Word(std::uint16_t w) {
        FBody.append(char(w & 0xFF));
        FBody.append(char(w >> 8));
    }
    QByteArray FBody;
    std::uint32_t FMaxRecord = 3;
};

// Two bytes to a word, low byte first.
std::vector<std::uint16_t> Packed(const QByteArray& bytes) {
    std::vector<std::uint16_t> words;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const auto lo = std::uint8_t(bytes[i]);
        const auto hi = i + 1 < bytes.size() ? std::uint8_t(bytes[i + 1]) : 0;
        words.push_back(std::uint16_t(lo | (hi << 8)));
    }
    return words;
}

// A black square on the left, a red Japanese label (CP932) on the right.
QByteArray SamplePicture() {
    TWmfWriter w;
    w.Record(0x020B, {0, 0});                 // window origin (y, x)
    w.Record(0x020C, {200, 400});             // window extent (y, x)
    w.Record(0x02FC, {0, 0x0000, 0x0000, 0}); // solid black brush
    w.Record(0x012D, {0});
    w.Record(0x0324, {4, 20, 20, 180, 20, 180, 180, 20, 180}); // polygon
    QByteArray font;
    for (std::uint16_t v :
         {std::uint16_t(-80), std::uint16_t(0), std::uint16_t(0), std::uint16_t(0), std::uint16_t(400)}) {
        font.append(char(v & 0xFF));
        font.append(char(v >> 8));
    }
    font.append(QByteArray("\0\0\0\x80\0\0\0\0", 8)); // charset: Shift-JIS
    font.append(QByteArray("\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e\0", 14)); // ＭＳ ゴシック
    w.Record(0x02FB, Packed(font));
    w.Record(0x012D, {1});
    w.Record(0x0209, {0x00FF, 0x0000});            // text colour red
    const QByteArray label("\x8c\x76\x89\xe6", 4); // 計画
    std::vector<std::uint16_t> text{std::uint16_t(label.size())};
    for (std::uint16_t v : Packed(label)) {
        text.push_back(v);
    }
    text.push_back(60);  // y
    text.push_back(220); // x
    w.Record(0x0521, text);
    w.Record(0x0000, {});
    return w.Bytes(2);
}

TEST(WmfPicture, DrawsShapesAndCp932TextAtTheWindowSize) {
    const QImage image = RenderWmf(SamplePicture());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 200));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(300, 190), QColor(Qt::white));
    // The label as Qt writes 計画 in that font at that place: text decoded as anything but
    // CP932 would look different.
    QImage expected(400, 200, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(80);
    painter.setFont(font);
    painter.setPen(Qt::red);
    painter.drawText(QPoint(220, 60 + QFontMetrics(font).ascent()), QStringLiteral("計画"));
    painter.end();
    EXPECT_EQ(image.copy(200, 0, 200, 200), expected.copy(200, 0, 200, 200));
}

TEST(WmfPicture, RefusesWhatIsNotAMetafile) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("GIF89a...."), SamplePicture().left(20)}) {
        EXPECT_TRUE(RenderWmf(bytes).isNull()) << bytes.size();
    }
}

TEST(WmfPicture, LoadsAsABackgroundImage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.wmf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SamplePicture());
    file.close();
    const QImage image = ReadRasterImage(path);
    EXPECT_EQ(image.size(), QSize(400, 200));
}

// An enhanced metafile of 400 × 200 pixels with a black box in its left half, written to
// `path` with libuemf's record builders.
bool WriteSampleEnhancedPicture(const QString& path) {
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (emf_start(name.constData(), 100000, 100000, &et) != 0 || emf_htable_create(128, 128, &eht) != 0) {
        return false;
    }
    const U_RECTL bounds = rectl_set(U_POINTL{0, 0}, U_POINTL{399, 199});
    const U_RECTL frame = rectl_set(U_POINTL{0, 0}, U_POINTL{10583, 5292}); // 0.01 mm at 96 dpi
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRHEADER_set(
                   bounds, frame, nullptr, 0, nullptr, sizel_set(1024, 768), sizel_set(271, 203), 0)),
               et, 1);
    uint32_t brush = 0;
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(
                   createbrushindirect_set(&brush, eht, logbrush_set(U_BS_SOLID, colorref_set(0, 0, 0), 0))),
               et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(selectobject_set(brush, eht)), et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(
                   U_EMRRECTANGLE_set(rectl_set(U_POINTL{20, 20}, U_POINTL{180, 180}))),
               et, 1);
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMREOF_set(0, nullptr, et)), et, 1);
    const bool written = emf_finish(et, eht) == 0;
    emf_free(&et);
    emf_htable_free(&eht);
    return written;
}

TEST(EmfPicture, LoadsAsABackgroundImage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.emf"));
    ASSERT_TRUE(WriteSampleEnhancedPicture(path));
    const QImage image = ReadRasterImage(path);
    ASSERT_FALSE(image.isNull());
    // The box covers the middle of the left half and leaves the right half white.
    const int w = image.width();
    const int h = image.height();
    EXPECT_GT(w, h);
    EXPECT_EQ(image.pixelColor(w / 4, h / 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(3 * w / 4, h / 2), QColor(Qt::white));
}

// What the error box says under "ファイル「…」を読み込めません。" when a picture cannot be
// read: a reason in Japanese, as Qt's image reader gives it, whatever kind of file it was.
TEST(RasterFile, RefusalsGiveTheReasonInJapanese) {
    QTemporaryDir dir;
    const struct {
        const char* Name;
        bool Exists; // written with bytes that are no picture
    } cases[] = {
        {"missing.png", false}, {"missing.wmf", false}, {"missing.emf", false},
        {"broken.png", true},   {"broken.wmf", true},   {"broken.emf", true},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.Name));
        if (c.Exists) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        try {
            ReadRasterImage(path);
            ADD_FAILURE() << c.Name << " was read";
        } catch (const EKaveltoError& e) {
            const QStringList lines = QString::fromUtf8(e.what()).split(QLatin1Char('\n'));
            ASSERT_EQ(lines.size(), 2) << e.what();
            EXPECT_TRUE(lines[0].contains(QFileInfo(path).fileName())) << e.what();
            const bool japanese = !lines[1].isEmpty() &&
                                  std::none_of(lines[1].begin(), lines[1].end(),
                                               [](QChar ch) { return ch.unicode() < 128 && ch.isLetter(); });
            EXPECT_TRUE(japanese) << e.what();
        }
    }
}

} // namespace
} // namespace kavelto::ui
