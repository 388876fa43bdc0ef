/*
 * Runs the "ルート表示" tool window: a checkable list of the cut blocks, a box that checks or unchecks
 * them all, and a toggle between looking at routes and editing them. Each change of the checked
 * items sends the checked block numbers to the document through BlockOutCarryAllSet and redraws
 * the plan view. The edit toggle sets the document's RootPickPosEnabled and switches the view's
 * mouse command. FNotEvent silences the list and check-all handlers while the code sets check
 * states itself, so a bulk change sends one update. A hide that is not spontaneous undoes all of
 * it through FormHide.
 */
#include "ui/haul/AllRootSelectUnit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "ui/app/Guard.h"
#include "ui/app/ToolWindow.h"
#include "ui/display/ViewUnit.h"

namespace kavelto::ui {

TAllRootSelectForm::TAllRootSelectForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("AllRootSelectForm"));
    setWindowTitle(QStringLiteral("ルート表示"));
    MarkWindowRole(this, QAccessible::Dialog);

    FCheckBox1 = new QCheckBox(QStringLiteral("全ルート表示"), this);
    FCheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    FSpeedButton23 = new QPushButton(QStringLiteral("?"), this);
    FSpeedButton23->setObjectName(QStringLiteral("SpeedButton23"));
    FSpeedButton23->setAccessibleName(QStringLiteral("ヘルプ"));
    FSpeedButton23->setFixedWidth(28);
    FSpeedButton23->setAutoDefault(false);
    FCheckListBox1 = new QListWidget(this);
    FCheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    FCheckListBox1->setAccessibleName(windowTitle());
    FRootEditBtn = new QPushButton(QStringLiteral("運搬ルート編集"), this);
    FRootEditBtn->setObjectName(QStringLiteral("RootEditBtn"));
    FRootEditBtn->setCheckable(true);
    FRootEditBtn->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(FCheckBox1, 1);
    top->addWidget(FSpeedButton23);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FCheckListBox1, 1);
    layout->addWidget(FRootEditBtn);
    setFixedWidth(200);
    resize(200, 420);

    // Toggled, not clicked: a screen reader or a test script toggles a check box through its
    // accessibility action, which changes its state without a click.
    connect(FCheckBox1, &QCheckBox::toggled, this, [this] {
        // FNotEvent is set while RootBoxSetData and CheckBox1Click set check states themselves;
        // without this test each of those changes would run the handler.
        if (!FNotEvent) {
            Guard([this] { CheckBox1Click(); });
        }
    });
    connect(FCheckListBox1, &QListWidget::itemChanged, this, [this] {
        if (!FNotEvent) {
            Guard([this] { CheckListBox1ClickCheck(); });
        }
    });
    // No FNotEvent test here: the setChecked(false) in RootBoxSetData comes after FNotEvent is
    // cleared, so an edit left switched on is also switched off in the document and the view.
    connect(FRootEditBtn, &QPushButton::toggled, this, [this] { Guard([this] { RootEditBtnClick(); }); });
    connect(FSpeedButton23, &QPushButton::clicked, this, [this] {
        if (FHelp) {
            FHelp(QStringLiteral("HelpFunction"), QStringLiteral("RootView"));
        }
    });
}

TAllRootSelectForm::~TAllRootSelectForm() {
    // The main window frees the document before its windows; hiding on the way out must not
    // reach it.
    FInputData = nullptr;
    FFindView = nullptr;
}

void TAllRootSelectForm::Guard(const std::function<void()>& body) {
    // Without a bound document the body runs with no prompter.
    RunGuarded(FInputData != nullptr ? &FInputData->Prompter() : nullptr, body);
}

TViewForm* TAllRootSelectForm::View() const {
    // nullptr when no finder was set; every caller skips the view then.
    return FFindView ? FFindView() : nullptr;
}

void TAllRootSelectForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    RootBoxSetData();
}

void TAllRootSelectForm::Execute() {
    RootBoxSetData();
    PlaceToolWindow(this);
    show();
    raise();
}

void TAllRootSelectForm::RootBoxSetData() {
    FNotEvent = true;
    FCheckListBox1->clear();
    FCheckBox1->setChecked(false);
    // With no document the count is zero and the list stays empty.
    const std::int32_t cuts = FInputData != nullptr ? FInputData->CutBlockCount() : 0;
    for (std::int32_t i = 0; i < cuts; ++i) {
        const std::int32_t b = FInputData->GetBlockNumber(i, 1);
        // Every negative block number becomes the one "調整点" item and is stored as -1.
        auto* item = new QListWidgetItem(b < 0 ? QStringLiteral("調整点")
                                               : QString::fromStdString(FormatNumber("Cut No.%3d", b)));
        // The number is kept in UserRole so CheckedBlocks reads it without parsing the label.
        item->setData(Qt::UserRole, b < 0 ? -1 : b);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        FCheckListBox1->addItem(item);
    }
    // Sorts by label text, not by number, so CheckedBlocks returns blocks in this text order.
    FCheckListBox1->sortItems();
    FNotEvent = false;
    // A new list starts with nothing shown and route editing off; a route edit left switched
    // on would keep the plan picking routes that are no longer shown.
    FRootEditBtn->setChecked(false);
    // Every item is unchecked here, so both branches hand the document an empty selection; only a
    // shown window also redraws the view.
    if (isVisible()) {
        CheckListBox1ClickCheck();
    } else if (FInputData != nullptr) {
        FInputData->BlockOutCarryAllSet({});
    }
}

std::vector<std::int32_t> TAllRootSelectForm::CheckedBlocks() const {
    std::vector<std::int32_t> blocks;
    for (int i = 0; i < FCheckListBox1->count(); ++i) {
        const QListWidgetItem* item = FCheckListBox1->item(i);
        // Items have no tristate flag, so Checked and Unchecked are the only states met.
        if (item->checkState() == Qt::Checked) {
            blocks.push_back(item->data(Qt::UserRole).toInt());
        }
    }
    return blocks;
}

void TAllRootSelectForm::CheckListBox1ClickCheck() {
    if (FInputData == nullptr) {
        return;
    }
    FInputData->BlockOutCarryAllSet(CheckedBlocks());
    if (TViewForm* view = View()) {
        view->ReView();
    }
}

void TAllRootSelectForm::CheckBox1Click() {
    // Events stay off while every item is set, so the document gets one update at the end instead
    // of one per item.
    FNotEvent = true;
    const Qt::CheckState state = FCheckBox1->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < FCheckListBox1->count(); ++i) {
        FCheckListBox1->item(i)->setCheckState(state);
    }
    FNotEvent = false;
    CheckListBox1ClickCheck();
}

void TAllRootSelectForm::RootEditBtnClick() {
    if (FInputData == nullptr) {
        return;
    }
    const bool editing = FRootEditBtn->isChecked();
    FInputData->RootPickPosEnabled = editing;
    if (TViewForm* view = View()) {
        // The view's mouse follows the button: route editing when pressed, route search when
        // released.
        view->SetMouseCommand(editing ? CS_EDIT_ROOT : CS_SEARCH_ROOT);
        view->ReView();
    }
}

void TAllRootSelectForm::FormHide() {
    if (FInputData == nullptr) {
        return;
    }
    // Undoes everything the window set: no picking, no routes shown, the view's own mouse command
    // back.
    FInputData->RootPickPosEnabled = false;
    FInputData->BlockOutCarryAllSet({});
    if (TViewForm* view = View()) {
        view->ReleaseMouseCommand();
    }
}

void TAllRootSelectForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising with the main window is no closing.
    if (!event->spontaneous()) {
        Guard([this] { FormHide(); });
    }
}

void TAllRootSelectForm::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes; close() hides the window, and the hide runs FormHide.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kavelto::ui
