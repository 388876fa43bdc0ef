#pragma once

// A small project for the haul windows, its blocks laid out by hand (no mesh points), in
// this list order:
//   block 3: fill 6,000, centroid (10, 60)
//   block 1: cut 5,000 (layers 3,000 + 2,000), centroid (10, 10)
//   block 4: cut 7,000 (layers 4,000 + 3,000), centroid (60, 60)
//   block 2: fill 4,000, centroid (60, 10)
// Fill 10,000 against cut 12,000; the adjustment point (50, 80) takes the surplus.
// And the main window around it: the plan view and the haul windows, shown offscreen, with
// every question scripted.

#include <memory>
#include <ostream>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "core/haul/HaulFixture.h"
#include "ui/app/MainUnit.h"
#include "ui/display/DisplayWindows.h"
#include "ui/display/ViewUnit.h"
#include "ui/haul/HaulWindows.h"

// Readable texts in the failure messages of the haul window tests.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace kavelto::ui::test {

inline void MakeHaulSite(TInputData& doc) {
    doc.SetLayer(2);
    THaulTestAccess::Blocks(doc) = {
        MakeBlock(3, 6000, {}, {}, {10, 60}),
        MakeBlock(1, 0, {3000, 2000}, {10, 10}),
        MakeBlock(4, 0, {4000, 3000}, {60, 60}),
        MakeBlock(2, 4000, {}, {}, {60, 10}),
    };
    doc.SetBlockControlPosX(50);
    doc.SetBlockControlPosY(80);
    doc.SetPhase(3, true);
}

// The document just saved: nothing changed since.
inline void Settle(TInputData& doc) {
    QTemporaryDir dir;
    doc.FileSave(dir.filePath(QStringLiteral("site.msh")).toStdString());
}

struct THaulWindowsSite {
    TScriptedPrompter Prompter;
    std::unique_ptr<TMainForm> Form = std::make_unique<TMainForm>();

    THaulWindowsSite() {
        Form->SetPrompter(&Prompter);
        InstallDisplayWindows(*Form);
        InstallHaulWindows(*Form);
        Form->resize(1000, 700);
        Form->show();
        Form->FirstShow();
        QApplication::processEvents();
    }
    ~THaulWindowsSite() { Form.reset(); }

    TInputData& Doc() { return Form->InputData(); }
    TViewForm* View() {
        for (QMdiSubWindow* child : Form->MdiArea()->subWindowList()) {
            if (auto* view = qobject_cast<TViewForm*>(child->widget())) {
                return view;
            }
        }
        return nullptr;
    }
    template <class T>
    T* Window() {
        return Form->findChild<T*>();
    }
    void Command(TCommand command) { Form->Action(command)->trigger(); }
};

} // namespace kavelto::ui::test
