/*
 * Builds the haul line colour dialog: two fixed rows for the colour inside and outside blocks, and
 * a table with one row per distance class. Colours are never kept in the dialog; each change goes
 * through Pick, which uses the injected picker when one is set and QColorDialog otherwise, writes
 * the result straight into the project, and then Refill redraws every swatch and row from the
 * project. Until SetInputData gives it a project, Refill and both change methods return at once.
 */
#include "ui/display/LengthColorUnit.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "ui/display/QPainterCanvas.h"

namespace kavelto::ui {

namespace {

// The Window colour shows only because each swatch is given setAutoFillBackground(true) when it is
// made.
void Paint(QLabel* swatch, TColor color) {
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    swatch->setPalette(palette);
}

} // namespace

TLineColorChangeForm::TLineColorChangeForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LineColorChangeForm"));
    setWindowTitle(QStringLiteral("運土線色変更"));
    auto* layout = new QVBoxLayout(this);

    auto* carry = new QGroupBox(QStringLiteral("運土図"), this);
    auto* grid = new QGridLayout(carry);
    const char* const rows[] = {"ブロック内", "ブロック外"};
    QLabel* swatches[2] = {};
    // Row 0 is the inside colour and row 1 the outside one; ChangeCarryColor maps these two rows
    // to VC_BlockInCarryColor and VC_BlockOutCarryColor.
    for (int r = 0; r < 2; ++r) {
        grid->addWidget(new QLabel(QString::fromUtf8(rows[r]), carry), r, 0);
        swatches[r] = new QLabel(carry);
        swatches[r]->setFixedSize(60, 18);
        swatches[r]->setFrameStyle(QFrame::Box);
        swatches[r]->setAutoFillBackground(true);
        grid->addWidget(swatches[r], r, 1);
        auto* b = new QPushButton(QStringLiteral("色変更"), carry);
        b->setObjectName(QStringLiteral("CarryColorBtn%1").arg(r));
        // The row is captured by value, so each button passes its own index when clicked.
        connect(b, &QPushButton::clicked, this, [this, r] { ChangeCarryColor(r); });
        grid->addWidget(b, r, 2);
    }
    FInSwatch = swatches[0];
    FOutSwatch = swatches[1];
    layout->addWidget(carry);

    auto* classes = new QGroupBox(QStringLiteral("距離別運土図"), this);
    auto* classLayout = new QVBoxLayout(classes);
    // The columns are the class name, a colour sample and a cell drawn like a button; Refill sets
    // the real row count.
    FClasses = new QTableWidget(1, 3, classes);
    FClasses->horizontalHeader()->hide();
    FClasses->verticalHeader()->hide();
    FClasses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FClasses->setSelectionMode(QAbstractItemView::NoSelection);
    FClasses->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FClasses->setColumnWidth(1, 60);
    FClasses->setColumnWidth(2, 70);
    // The third column holds a plain item, not a widget, so a click on that cell starts the
    // change; clicks in the name or sample columns do nothing.
    connect(FClasses, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == 2) {
            ChangeClassColor(r);
        }
    });
    classLayout->addWidget(FClasses);
    layout->addWidget(classes, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* help = new QPushButton(QStringLiteral("ヘルプ"), this);
    connect(help, &QPushButton::clicked, this, [this] {
        // Without a help callback the button does nothing.
        if (FHelp) {
            FHelp(QStringLiteral("HelpFunction"), QStringLiteral("ColorView"));
        }
    });
    buttons->addWidget(ok);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    resize(360, 360);
}

void TLineColorChangeForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    Refill();
}

void TLineColorChangeForm::Refill() {
    if (FInputData == nullptr) {
        return;
    }
    TInputData& doc = *FInputData;
    Paint(FInSwatch, doc.BlockInCarryColor());
    Paint(FOutSwatch, doc.BlockOutCarryColor());
    // At least one row is shown: with no classes, row 0 gets a blank name and no colour, and a
    // click on it finds no group and returns.
    const int count = std::max(1, int(doc.LengthGroupCount()));
    FClasses->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const TLengthGroup* group = doc.GetLengthGroup(r);
        // Each call puts new items into cells that already hold some, so repeated refills keep the
        // table at exactly the current rows.
        FClasses->setItem(r, 0,
                          new QTableWidgetItem(group != nullptr
                                                   ? QString::fromStdString(SjisToUtf8(group->Name))
                                                   : QString()));
        auto* colour = new QTableWidgetItem;
        if (group != nullptr) {
            colour->setBackground(ToQColor(group->Color));
        }
        FClasses->setItem(r, 1, colour);
        auto* button = new QTableWidgetItem(QStringLiteral("色変更"));
        button->setTextAlignment(Qt::AlignCenter);
        // The button cell takes the dialog's button colour so it looks like the buttons above it.
        button->setBackground(palette().color(QPalette::Button));
        FClasses->setItem(r, 2, button);
    }
}

// color is both input and output: it starts as the current colour and is changed only when a
// colour is chosen; an invalid colour from the dialog means it was cancelled.
bool TLineColorChangeForm::Pick(QColor& color) {
    if (FPick) {
        return FPick(color);
    }
    const QColor chosen = QColorDialog::getColor(color, this);
    if (!chosen.isValid()) {
        return false;
    }
    color = chosen;
    return true;
}

void TLineColorChangeForm::ChangeCarryColor(int row) {
    if (FInputData == nullptr) {
        return;
    }
    // Any row other than 0 is taken as the outside colour.
    const int index = row == 0 ? VC_BlockInCarryColor : VC_BlockOutCarryColor;
    QColor color = ToQColor(FInputData->GetViewColor(index));
    if (Pick(color)) {
        FInputData->SetViewColor(index, FromQColor(color));
    }
    // The refill runs even after a cancel, redrawing the unchanged colours.
    Refill();
}

void TLineColorChangeForm::ChangeClassColor(int index) {
    if (FInputData == nullptr) {
        return;
    }
    const TLengthGroup* group = FInputData->GetLengthGroup(index);
    // An index beyond the class list, such as the blank row of an empty list, gives no group and
    // no picker.
    if (group == nullptr) {
        return;
    }
    QColor color = ToQColor(group->Color);
    if (Pick(color)) {
        FInputData->SetLengthGroupColor(index, FromQColor(color));
    }
    Refill();
}

} // namespace kavelto::ui
