/*
 * Shows the per-mesh detail results as a paged table. The grid holds only as many rows as fit, its
 * first row used as the heading, and the separate scroll bar's value is the index of the first
 * mesh on the page. SetInputData builds the columns and the totals row and resets the scroll bar;
 * FillPage then reads just the meshes of the current page from the document. Scroll bar changes,
 * wheel turns over the grid, paging keys and resizes all end in FillPage, while the CSV export
 * writes every mesh, not only the page shown.
 */
#include "ui/output/CalcOutDetailUnit.h"

#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/output/CsvExport.h"
#include "ui/app/AppSetup.h"
#include "ui/app/Guard.h"
#include "ui/output/TableLook.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace kavelto::ui {

TCalcAllForm::TCalcAllForm(QWidget* parent) : QDialog(parent), FSaveDialog(this) {
    setObjectName(QStringLiteral("CalcAllForm"));
    setWindowTitle(QStringLiteral("土量計算の詳細"));
    resize(640, 480);

    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setAccessibleName(QStringLiteral("土量計算の詳細"));
    SetUpResultGrid(*FGrid);
    // Fixed row heights let FillPage work out the rows that fit from the viewport height alone.
    FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The grid never scrolls itself: the scroll bar beside it pages.
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport's wheel and resize events come to eventFilter.
    FGrid->viewport()->installEventFilter(this);

    FScrollBar = new QScrollBar(Qt::Vertical, this);
    FScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    // PageDown moves ten meshes, an arrow one.
    FScrollBar->setPageStep(10);
    FScrollBar->setSingleStep(1);
    // The grid takes no keys: the scroll bar does, with the arrows, PageUp/PageDown and
    // Home/End (also with Ctrl).
    FScrollBar->setFocusPolicy(Qt::StrongFocus);
    FScrollBar->setAccessibleName(QStringLiteral("メッシュ結果のスクロール"));
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this] { Guard([this] { FillPage(); }); });

    FCsvButton = new QPushButton(QStringLiteral("CSV出力"), this);
    FCsvButton->setObjectName(QStringLiteral("CsvButton"));
    FCsvButton->setAutoDefault(false);
    connect(FCsvButton, &QPushButton::clicked, this, [this] { Guard([this] { ExportCsv(); }); });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] {
        if (FHelp)
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("CalcOutView2"));
    });

    // One row and no columns until SetInputData gives it the same columns as the grid.
    FTotalGrid = new QTableWidget(1, 0, this);
    FTotalGrid->setObjectName(QStringLiteral("TotalGrid"));
    FTotalGrid->setAccessibleName(QStringLiteral("合計"));
    SetUpResultGrid(*FTotalGrid);
    FTotalGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    FTotalGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTotalGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTotalGrid->setFixedHeight(kRowHeight + 2 * FTotalGrid->frameWidth());
    // The totals stay under their columns when the grid is scrolled sideways.
    connect(FGrid->horizontalScrollBar(), &QScrollBar::valueChanged, FTotalGrid->horizontalScrollBar(),
            &QScrollBar::setValue);

    // The totals share the grid's layout column, so they line up under it; the scroll bar stands
    // beside the grid only.
    auto* table = new QGridLayout;
    table->setSpacing(0);
    table->addWidget(FGrid, 0, 0);
    table->addWidget(FScrollBar, 0, 1);
    table->addWidget(FTotalGrid, 1, 0);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FCsvButton);
    bottom->addWidget(box, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(table, 1);
    layout->addLayout(bottom);
}

TCalcAllForm::~TCalcAllForm() = default;

void TCalcAllForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    // Without a document there are no columns, and the page comes out empty.
    FColumns = doc ? DetailColumns(*doc) : std::vector<TDetailColumn>{};
    // clear() drops every item, so no cell of an earlier project remains.
    FGrid->clear();
    FGrid->setColumnCount(int(FColumns.size()));
    FTotalGrid->clear();
    FTotalGrid->setColumnCount(int(FColumns.size()));
    int width = 0;
    for (std::size_t c = 0; c < FColumns.size(); ++c) {
        // Wide enough for the heading with its unit in the table's own font.
        const int heading = TableTextWidth(*FGrid, QString::fromStdString(DetailHeading(FColumns[c])));
        // A column is its own width or its heading text plus 6 pixels, whichever is larger; the
        // totals get the same widths so they stay aligned.
        const int w = std::max(FColumns[c].Width, heading + 6);
        FGrid->setColumnWidth(int(c), w);
        FTotalGrid->setColumnWidth(int(c), w);
        width += w;
    }
    if (doc != nullptr) {
        const std::vector<TTableCell> totals = DetailTotals(*doc, FColumns);
        for (std::size_t c = 0; c < totals.size(); ++c)
            SetCell(*FTotalGrid, 0, int(c), totals[c]);
    }
    // Wide enough for every column where the screen allows, so that the
    // volumes can be read without scrolling sideways.
    if (!isVisible())
        resize(std::clamp(width + 60, 480, 1000), height());
    // Signals are held while the range and value are reset, so FillPage runs once, below, rather
    // than on each change.
    const QSignalBlocker quiet(FScrollBar);
    // 1000 meshes give the range 0..999, and no meshes give 0..0.
    FScrollBar->setRange(0, doc ? std::max(doc->CalcMeshCount() - 1, 0) : 0);
    FScrollBar->setValue(0);
    // Focus on the scroll bar lets the arrows and paging keys move the page at once.
    FScrollBar->setFocus();
    FillPage();
}

int TCalcAllForm::Execute() {
    return exec();
}

void TCalcAllForm::FillPage() {
    // One row more than fit whole: a 400-pixel viewport gives 18 + 1 = 19 rows, the heading and 18
    // meshes, the last possibly cut off.
    const int rows = FGrid->viewport()->height() / kRowHeight + 1;
    FGrid->setRowCount(rows);
    const int columns = int(FColumns.size());
    // Row 0 holds the headings as ordinary cells, written on every fill since clear() in
    // SetInputData removes them.
    for (int c = 0; c < columns; ++c)
        SetCell(*FGrid, 0, c,
                {DetailHeading(FColumns[std::size_t(c)]), TCellAlign::Center, false, std::nullopt});
    const std::int32_t count = FInputData ? FInputData->CalcMeshCount() : 0;
    const std::int32_t calcType = FInputData ? FInputData->CalcType() : 0;
    const int first = FScrollBar->value();
    for (int r = 1; r < rows; ++r) {
        // Row r shows mesh first + r - 1, counted in 64 bits; rows past the last mesh are blanked,
        // so value 995 of 1000 meshes shows five meshes and then empty rows.
        const std::int64_t index = std::int64_t(first) + r - 1;
        if (index >= count) {
            for (int c = 0; c < columns; ++c)
                SetCell(*FGrid, r, c, {});
            continue;
        }
        const TGridCalcData m = FInputData->GetIndextoCalcMesh(std::int32_t(index));
        for (int c = 0; c < columns; ++c)
            SetCell(*FGrid, r, c, DetailCell(FColumns[std::size_t(c)], m, calcType));
    }
}

void TCalcAllForm::ExportCsv() {
    if (!FInputData)
        return;
    // An installed asker takes the place of the save dialog; an empty path means no file is
    // written.
    const QString path = FAskCsvPath ? FAskCsvPath() : FSaveDialog.Ask();
    if (path.isEmpty())
        return;
    // The path goes in QFile's local file-name encoding, and the lines cover every mesh.
    WriteCsvFile(QFile::encodeName(path).toStdString(), DetailCsvLines(*FInputData));
}

void TCalcAllForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A new height can change the rows per page, so the page is rebuilt.
    Guard([this] { FillPage(); });
}

// Paging keys pressed while a button has the focus page all the same (the arrows stay
// with the buttons, which move between themselves with them).
void TCalcAllForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        QCoreApplication::sendEvent(FScrollBar, event);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// The wheel over the grid moves the scroll bar, since the grid itself does not scroll.
bool TCalcAllForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FGrid->viewport()) {
        if (event->type() == QEvent::Wheel) {
            // One wheel notch is 120 units of angle delta and moves three meshes; a turn toward
            // the user moves on, so -120 gives steps -1 and value +3. setValue keeps the value
            // within the range.
            const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
            FScrollBar->setValue(FScrollBar->value() - 3 * steps);
            return true;
        }
        // A resize of the viewport alone, without a dialog resize, also refills the page.
        if (event->type() == QEvent::Resize)
            Guard([this] { FillPage(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TCalcAllForm::Guard(const std::function<void()>& body) {
    // Errors in the body are reported through the document's prompter, or with none while no
    // document is set.
    RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr, body);
}

} // namespace kavelto::ui
