#pragma once

// Drawing laid-out report pages with a QPainter. The same routine draws the
// preview, the printer's pages and PDF files: the painter's origin is the
// paper's top-left corner and `dotsPerUnit` device pixels make a tenth of a
// millimetre.

#include "core/output/ReportDocument.h"
#include "ui/report/ReportJob.h"
#include "ui/report/ReportLayout.h"
#include "ui/report/ReportText.h"

#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QPageLayout;
class QPainter;
class QPrinter;

namespace kavelto::ui {

// The background image as a figure prints it: a 24-bit copy in which every
// channel value v becomes 255 − rnd((255 − v) × strength / 100), so that 100
// keeps the image and 0 gives white.
QImage BrightenedImage(const QImage& source, int strength);

class TReportPainter {
public:
    explicit TReportPainter(const TReportText& text) : Text(text) {}

    // One page: the header line (project and file), the blocks, and the page
    // number "- number / total -" at the foot.
    void PaintPage(QPainter& painter, const TLaidPage& page, const TPageGeometry& geometry,
                   const TReportJob& job, int number, int total, double dotsPerUnit);
    // The page that stands in for a job without any page.
    void PaintNothingToPrint(QPainter& painter, const TPageGeometry& geometry, double dotsPerUnit);

private:
    void PaintTable(QPainter& painter, const TLaidTable& slice, double originX, double originY);
    void PaintText(QPainter& painter, const TLaidText& text, double originX, double originY);
    void PaintImage(QPainter& painter, const TLaidImage& image, double originX, double originY);
    const QImage& Background(const TReportBackground& background);

    const TReportText& Text;
    double Dpu = 1;
    // Brightened backgrounds by image bytes and strength: a figure is drawn again for
    // every page of the preview, the printer and the PDF.
    std::map<std::pair<std::shared_ptr<const std::vector<std::uint8_t>>, int>, QImage> FBackgrounds;
};

// What PrintReport returns when the printer cannot be opened (QPainter::begin
// fails: a PDF file that cannot be created, a printer that is gone); nothing is
// printed then.
inline constexpr int kPrinterNotOpened = -1;

// Lays out a job for the printer's paper and prints it on it (the preview's
// printer, a real printer or a PDF file) one page at a time: each page is made,
// drawn and handed to the printer before the next one is made. pageCount hears
// the number of pages once they are laid out, before the first is printed.
// Returns the page count, or kPrinterNotOpened.
int PrintReport(TReportJob& job, QPrinter& printer, const std::function<void(int)>& pageCount = {});

} // namespace kavelto::ui
