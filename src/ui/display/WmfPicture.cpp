/*
 * Draws a Windows metafile into a white image. RenderWmf reads the standard header through the
 * uwmf library, then picks the output size and the logical window, either from the placeable box
 * or from the window records in the body. It hands the records to TWmfWalker, which walks them in
 * order with one QPainter. The walker keeps the state that later records depend on: the object
 * table that create, select and delete records share, plus the selected font, text colour, text
 * alignment, fill mode and current position. A record that is too short or runs past the buffer
 * ends the walk.
 */
#include "ui/display/WmfPicture.h"

#include <cstring>
#include <variant>
#include <vector>

#include <QPainter>
#include <QPainterPath>
#include <QStringDecoder>

#include <uwmf.h>

namespace kavelto::ui {

namespace {

// Metafile objects held in the object table; std::monostate marks a free slot.
struct TWmfPen {
    QPen Pen;
};
struct TWmfBrush {
    QBrush Brush;
};
// Escapement is the text angle in tenths of a degree, as the metafile gives it.
struct TWmfFont {
    QFont Font;
    int Escapement = 0;
};
using TWmfObject = std::variant<std::monostate, TWmfPen, TWmfBrush, TWmfFont>;

QColor ColorOf(const U_COLORREF& c) {
    return QColor(c.Red, c.Green, c.Blue);
}

// The records keep their 16-bit values unaligned: copy them out.
std::vector<QPoint> Points(const char* data, int count) {
    std::vector<QPoint> points(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        U_POINT16 p;
        std::memcpy(&p, data + std::size_t(i) * sizeof(U_POINT16), sizeof(U_POINT16));
        points[std::size_t(i)] = QPoint(p.x, p.y);
    }
    return points;
}

// Falls back to Latin-1 when the platform has no CP932 decoder, so text still shows, though not as
// Japanese.
QString Cp932(const char* text, int length) {
    QStringDecoder decoder("windows-31j");
    if (!decoder.isValid()) {
        return QString::fromLatin1(text, length);
    }
    QString s = decoder(QByteArray(text, length));
    // Texts are often padded to an even length with a NUL.
    while (!s.isEmpty() && s.back() == QChar(0)) {
        s.chop(1);
    }
    return s;
}

// Walks the records that follow the header of size headerSize. The object table starts with
// nObjects empty slots and grows only if more objects are created than the header announced.
class TWmfWalker {
public:
    TWmfWalker(const char* begin, const char* end, std::size_t headerSize, int objects)
        : FBegin(begin), FEnd(end), FHeader(headerSize), FObjects(std::size_t(std::max(objects, 0))) {}

    // The window the drawing was made in, when the file says so before drawing anything.
    QRect Window() const {
        QPoint org;
        QPoint ext;
        ForEach([&](int type, const char* rec) {
            U_POINT16 p;
            if (type == U_WMR_SETWINDOWORG && U_WMRSETWINDOWORG_get(rec, &p)) {
                org = QPoint(p.x, p.y);
            } else if (type == U_WMR_SETWINDOWEXT && U_WMRSETWINDOWEXT_get(rec, &p)) {
                ext = QPoint(p.x, p.y);
            }
        });
        return QRect(org, QSize(ext.x(), ext.y()));
    }

    // These are the pen and brush in effect until the file selects its own. A width of 0 makes the
    // pen cosmetic, one pixel at any scale.
    void Draw(QPainter& painter) {
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::white);
        ForEach([&](int type, const char* rec) { Record(painter, type, rec); });
    }

private:
    template <typename F>
    void ForEach(F&& f) const {
        const char* p = FBegin + FHeader;
        while (p + 6 <= FEnd) {
            const auto* rec = reinterpret_cast<const U_METARECORD*>(p);
            const std::uint32_t size = U_wmr_size(rec);
            if (size < 6 || p + size > FEnd) {
                return;
            }
            const int type = static_cast<unsigned char>(p[4]);
            if (type == U_WMR_EOF) {
                return;
            }
            f(type, p);
            p += size;
        }
    }

    // Object numbers follow the metafile rule that a new object takes the lowest free slot. After
    // a delete empties slot 2, the next pen or brush created becomes object 2 again, which is what
    // later SELECTOBJECT records count on.
    void Store(TWmfObject object) {
        for (TWmfObject& slot : FObjects) {
            if (std::holds_alternative<std::monostate>(slot)) {
                slot = std::move(object);
                return;
            }
        }
        FObjects.push_back(std::move(object));
    }

    void Record(QPainter& painter, int type, const char* rec) {
        U_POINT16 p;
        U_RECT16 r;
        uint16_t count = 0;
        const char* data = nullptr;
        switch (type) {
        case U_WMR_CREATEPENINDIRECT: {
            U_PEN pen;
            if (U_WMRCREATEPENINDIRECT_get(rec, &pen)) {
                QPen qpen(ColorOf(pen.Color));
                qpen.setWidth(pen.Widthw[0]);
                // The low four bits hold the basic line style. Styles other than null, dash and
                // dot, such as dash-dot, are drawn solid.
                const int style = pen.Style & 0x0F;
                qpen.setStyle(style == U_PS_NULL   ? Qt::NoPen
                              : style == U_PS_DASH ? Qt::DashLine
                              : style == U_PS_DOT  ? Qt::DotLine
                                                   : Qt::SolidLine);
                Store(TWmfPen{qpen});
            }
            break;
        }
        case U_WMR_CREATEBRUSHINDIRECT: {
            const char* brush = nullptr;
            if (U_WMRCREATEBRUSHINDIRECT_get(rec, &brush) && brush != nullptr) {
                U_WLOGBRUSH b;
                std::memcpy(&b, brush, sizeof(b));
                QBrush qbrush(ColorOf(b.Color));
                if (b.Style == U_BS_NULL) {
                    qbrush = Qt::NoBrush;
                } else if (b.Style == U_BS_HATCHED) {
                    // Hatch numbers 0 to 5 are taken in this order. Any other number fills solid.
                    const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
                    qbrush.setStyle(b.Hatch < 6 ? hatches[b.Hatch] : Qt::SolidPattern);
                }
                Store(TWmfBrush{qbrush});
            }
            break;
        }
        case U_WMR_CREATEFONTINDIRECT: {
            const char* font = nullptr;
            if (U_WMRCREATEFONTINDIRECT_get(rec, &font) && font != nullptr) {
                U_FONT f;
                // Only the fixed part before the face name is copied. The name is read in place,
                // up to its NUL, 32 bytes or the end of the buffer, whichever comes first.
                std::memcpy(&f, font, offsetof(U_FONT, FaceName));
                const char* face = font + offsetof(U_FONT, FaceName);
                const std::size_t faceMax = std::size_t(FEnd - face);
                const QString family = Cp932(face, int(strnlen(face, std::min<std::size_t>(faceMax, 32))));
                QFont qfont(family);
                // A negative height selects by character height in the metafile. Either sign is
                // used as a pixel size in logical units, and never less than 1.
                qfont.setPixelSize(std::max(1, std::abs(int(f.Height))));
                qfont.setBold(f.Weight >= 600);
                qfont.setItalic(f.Italic != 0);
                Store(TWmfFont{qfont, f.Escapement});
            }
            break;
        }
        case U_WMR_SELECTOBJECT: {
            uint16_t index = 0;
            // An index beyond the table is ignored. So is a free slot, because none of the three
            // alternatives matches monostate.
            if (U_WMRSELECTOBJECT_get(rec, &index) && index < FObjects.size()) {
                const TWmfObject& o = FObjects[index];
                if (const auto* pen = std::get_if<TWmfPen>(&o)) {
                    painter.setPen(pen->Pen);
                } else if (const auto* brush = std::get_if<TWmfBrush>(&o)) {
                    painter.setBrush(brush->Brush);
                } else if (const auto* font = std::get_if<TWmfFont>(&o)) {
                    FFont = *font;
                }
            }
            break;
        }
        case U_WMR_DELETEOBJECT: {
            uint16_t index = 0;
            if (U_WMRDELETEOBJECT_get(rec, &index) && index < FObjects.size()) {
                // Emptying the slot lets Store reuse this number. A pen or brush already set on
                // the painter stays in effect.
                FObjects[index] = std::monostate{};
            }
            break;
        }
        case U_WMR_SETTEXTCOLOR: {
            U_COLORREF c;
            if (U_WMRSETTEXTCOLOR_get(rec, &c)) {
                FTextColor = ColorOf(c);
            }
            break;
        }
        case U_WMR_SETTEXTALIGN: {
            uint16_t mode = 0;
            if (U_WMRSETTEXTALIGN_get(rec, &mode)) {
                FTextAlign = mode;
            }
            break;
        }
        case U_WMR_SETPOLYFILLMODE: {
            uint16_t mode = 0;
            if (U_WMRSETPOLYFILLMODE_get(rec, &mode)) {
                FFill = mode == U_WINDING ? Qt::WindingFill : Qt::OddEvenFill;
            }
            break;
        }
        case U_WMR_MOVETO:
            if (U_WMRMOVETO_get(rec, &p)) {
                FPos = QPoint(p.x, p.y);
            }
            break;
        case U_WMR_LINETO:
            if (U_WMRLINETO_get(rec, &p)) {
                // The current position starts at (0,0) when no MOVETO came first. Each LINETO
                // moves it to its end point.
                painter.drawLine(FPos, QPoint(p.x, p.y));
                FPos = QPoint(p.x, p.y);
            }
            break;
        case U_WMR_POLYLINE:
            if (U_WMRPOLYLINE_get(rec, &count, &data) && data + count * sizeof(U_POINT16) <= FEnd) {
                const std::vector<QPoint> pts = Points(data, count);
                painter.drawPolyline(pts.data(), int(pts.size()));
            }
            break;
        case U_WMR_POLYGON:
            if (U_WMRPOLYGON_get(rec, &count, &data) && data + count * sizeof(U_POINT16) <= FEnd) {
                const std::vector<QPoint> pts = Points(data, count);
                painter.drawPolygon(pts.data(), int(pts.size()), FFill);
            }
            break;
        case U_WMR_POLYPOLYGON: {
            uint16_t polys = 0;
            const uint16_t* counts = nullptr;
            if (U_WMRPOLYPOLYGON_get(rec, &polys, &counts, &data)) {
                // All the polygons go into one path, so the fill rule applies across them and an
                // inner ring can cut a hole in an outer one. If a polygon's points would overrun
                // the buffer, the loop stops and only the polygons read so far are drawn.
                QPainterPath path;
                path.setFillRule(FFill);
                const char* q = data;
                for (uint16_t i = 0; i < polys; ++i) {
                    uint16_t n = 0;
                    // The count array is unaligned in the record, so each 16-bit count is copied
                    // out rather than dereferenced.
                    std::memcpy(&n, reinterpret_cast<const char*>(counts) + i * 2, 2);
                    if (q + n * sizeof(U_POINT16) > FEnd) {
                        break;
                    }
                    const std::vector<QPoint> pts = Points(q, n);
                    QPolygonF polygon;
                    for (const QPoint& pt : pts) {
                        polygon << pt;
                    }
                    path.addPolygon(polygon);
                    path.closeSubpath();
                    q += n * sizeof(U_POINT16);
                }
                painter.drawPath(path);
            }
            break;
        }
        case U_WMR_RECTANGLE:
            if (U_WMRRECTANGLE_get(rec, &r)) {
                painter.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
            }
            break;
        case U_WMR_ELLIPSE:
            if (U_WMRELLIPSE_get(rec, &r)) {
                painter.drawEllipse(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
            }
            break;
        case U_WMR_TEXTOUT: {
            int16_t length = 0;
            const char* text = nullptr;
            if (U_WMRTEXTOUT_get(rec, &p, &length, &text) && text != nullptr && length > 0 &&
                text + length <= FEnd) {
                Text(painter, QPoint(p.x, p.y), Cp932(text, length));
            }
            break;
        }
        case U_WMR_EXTTEXTOUT: {
            int16_t length = 0;
            uint16_t opts = 0;
            const char* text = nullptr;
            const int16_t* dx = nullptr;
            if (U_WMREXTTEXTOUT_get(rec, &p, &length, &opts, &text, &dx, &r) && text != nullptr &&
                length > 0 && text + length <= FEnd) {
                Text(painter, QPoint(p.x, p.y), Cp932(text, length));
            }
            break;
        }
        default:
            break;
        }
    }

    // drawText positions text by its baseline, so the metafile's reference point is shifted by the
    // alignment flags. With TA_TOP (no vertical bits) the baseline sits one ascent below the
    // point. Rotation by the escapement happens around the reference point, before the alignment
    // offset.
    void Text(QPainter& painter, QPoint at, const QString& text) {
        painter.save();
        painter.setFont(FFont.Font);
        painter.setPen(FTextColor);
        painter.translate(at);
        if (FFont.Escapement != 0) {
            // Qt turns clockwise for positive angles with y pointing down, while the escapement
            // turns counterclockwise. An escapement of 900 therefore becomes rotate(-90).
            painter.rotate(-FFont.Escapement / 10.0);
        }
        const QFontMetrics metrics(FFont.Font);
        int y = metrics.ascent(); // TA_TOP
        // TA_BASELINE contains the TA_BOTTOM bit, so it has to be tested first. The same holds
        // horizontally: TA_CENTER contains the TA_RIGHT bit.
        if ((FTextAlign & U_TA_BASELINE) == U_TA_BASELINE) {
            y = 0;
        } else if ((FTextAlign & U_TA_BOTTOM) == U_TA_BOTTOM) {
            y = -metrics.descent();
        }
        int x = 0;
        const int width = metrics.horizontalAdvance(text);
        if ((FTextAlign & U_TA_CENTER) == U_TA_CENTER) {
            x = -width / 2;
        } else if ((FTextAlign & U_TA_RIGHT) == U_TA_RIGHT) {
            x = -width;
        }
        painter.drawText(QPoint(x, y), text);
        painter.restore();
    }

    const char* FBegin;
    const char* FEnd;
    std::size_t FHeader;
    std::vector<TWmfObject> FObjects;
    TWmfFont FFont;
    QColor FTextColor = Qt::black;
    uint16_t FTextAlign = 0;
    Qt::FillRule FFill = Qt::OddEvenFill;
    QPoint FPos;
};

} // namespace

// Returns a null image for fewer than 18 bytes (shorter than the standard header), for a header
// the library rejects, or when no window or no size can be found.
QImage RenderWmf(const QByteArray& bytes) {
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    U_WMRPLACEABLE placeable{};
    U_WMRHEADER header{};
    if (bytes.size() < 18) {
        return {};
    }
    const int headerSize = wmfheader_get(begin, end, &placeable, &header);
    if (headerSize <= 0) {
        return {};
    }
    TWmfWalker walker(begin, end, std::size_t(headerSize), header.nObjects);
    // The placeable header gives the picture's box and its units per inch; otherwise the
    // window the drawing sets up.
    QRect window;
    QSize size;
    // With a placeable record carrying this key and a non-empty box, the box gives the window and
    // its size in pixels at 96 dpi. For example, a box 2880 units wide with Inch 1440 becomes
    // 2880*96/1440 = 192 pixels. An Inch of 0 or less is taken as 1440.
    if (placeable.Key == 0x9AC6CDD7 && placeable.Dst.right != placeable.Dst.left &&
        placeable.Dst.bottom != placeable.Dst.top) {
        window = QRect(QPoint(placeable.Dst.left, placeable.Dst.top),
                       QPoint(placeable.Dst.right, placeable.Dst.bottom));
        const int inch = placeable.Inch > 0 ? placeable.Inch : 1440;
        size = QSize(std::abs(window.width()) * 96 / inch, std::abs(window.height()) * 96 / inch);
    }
    const QRect declared = walker.Window();
    // isEmpty is also true for negative extents, so the second test keeps a window such as width
    // -100, height 50. A declared window always replaces the placeable box as the painter window,
    // but it only sets the size when the placeable record gave none.
    if (!declared.isEmpty() || (declared.width() != 0 && declared.height() != 0)) {
        if (size.isEmpty()) {
            size = QSize(std::abs(declared.width()), std::abs(declared.height()));
        }
        window = declared;
    }
    if (window.width() == 0 || window.height() == 0 || size.isEmpty()) {
        return {};
    }
    // Each side is clamped to between 2 and 8000 pixels. Mapping the whole window onto the image
    // scales the drawing to fit, and a negative extent flips it.
    size = size.boundedTo(QSize(8000, 8000)).expandedTo(QSize(2, 2));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setWindow(window);
    painter.setViewport(QRect(QPoint(0, 0), size));
    walker.Draw(painter);
    painter.end();
    return image;
}

} // namespace kavelto::ui
