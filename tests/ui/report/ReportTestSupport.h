#pragma once

// Tools of the report tests: a previewer that keeps the jobs instead of showing them, a paint
// device that records every text drawn on it, and pdftotext as the reader of written PDF.

#include "ui/report/ReportPreview.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextItem>

#include <vector>

namespace kavelto::ui::test {

class TRecordingPreviewer : public IReportPreviewer {
public:
    TRecordingPreviewer() { SetReportPreviewer(this); }
    ~TRecordingPreviewer() override { SetReportPreviewer(nullptr); }
    TRecordingPreviewer(const TRecordingPreviewer&) = delete;
    TRecordingPreviewer& operator=(const TRecordingPreviewer&) = delete;

    void Show(QWidget* parent, TReportJob job) override {
        Parents.push_back(parent);
        Jobs.push_back(std::move(job));
    }

    std::vector<QWidget*> Parents;
    std::vector<TReportJob> Jobs;
};

struct TDrawnText {
    QString Text;
    QPointF Baseline;
    int PixelSize = 0;
};

// A paint device of 1,000 × 1,000 dots at 254 dpi (one dot a tenth of a millimetre) that
// keeps the texts drawn on it.
class TTextCapture : public QPaintDevice {
public:
    TTextCapture() : FEngine(this) {}
    QPaintEngine* paintEngine() const override { return const_cast<TEngine*>(&FEngine); }
    std::vector<TDrawnText> Texts;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 254;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class TEngine : public QPaintEngine {
    public:
        explicit TEngine(TTextCapture* owner) : QPaintEngine(AllFeatures), Owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            Owner->Texts.push_back({item.text(), painter()->transform().map(p), item.font().pixelSize()});
        }
        Type type() const override { return User; }

    private:
        TTextCapture* Owner;
    };
    TEngine FEngine;
};

// The text of a PDF file as pdftotext -layout reads it (empty when it cannot).
inline QString PdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kavelto::ui::test
