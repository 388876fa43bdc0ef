#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace kavelto {
class TInputData;
} // namespace kavelto

namespace kavelto::ui {

class TViewForm;

// "ルート表示": which cut blocks' routes the plan shows, and the switch between looking at
// routes and editing them. The selection lives only while the window is shown: hiding it
// takes the routes off the plan and gives the plan view its mouse back.
class TAllRootSelectForm : public QWidget {
    Q_OBJECT

public:
    explicit TAllRootSelectForm(QWidget* parent = nullptr);
    ~TAllRootSelectForm() override;

    // Also fills the list.
    void SetInputData(TInputData* doc);
    TInputData* InputData() const { return FInputData; }
    // The plan view that shows the routes and is switched between route search and editing.
    void SetPlanView(std::function<TViewForm*()> find) { FFindView = std::move(find); }
    void SetHelp(std::function<void(const QString&, const QString&)> help) { FHelp = std::move(help); }

    // Fills the list and shows the window.
    void Execute();
    // One unchecked item per cut block of the route calculation, sorted by text; no route
    // shown, route editing off.
    void RootBoxSetData();
    // The checked blocks go to the plan.
    void CheckListBox1ClickCheck();
    // "全ルート表示": every item takes the box's state.
    void CheckBox1Click();
    // "運搬ルート編集" pressed: the plan's routes can be edited; released: only looked at.
    void RootEditBtnClick();
    // The cut block numbers of the checked items, in list order.
    std::vector<std::int32_t> CheckedBlocks() const;

    QCheckBox* CheckBox1() const { return FCheckBox1; }
    QListWidget* CheckListBox1() const { return FCheckListBox1; }
    QPushButton* RootEditBtn() const { return FRootEditBtn; }
    QPushButton* SpeedButton23() const { return FSpeedButton23; }

protected:
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormHide();
    TViewForm* View() const;
    void Guard(const std::function<void()>& body);

    TInputData* FInputData = nullptr;
    std::function<TViewForm*()> FFindView;
    std::function<void(const QString&, const QString&)> FHelp;
    bool FNotEvent = false;
    QCheckBox* FCheckBox1;
    QListWidget* FCheckListBox1;
    QPushButton* FRootEditBtn;
    QPushButton* FSpeedButton23;
};

} // namespace kavelto::ui
