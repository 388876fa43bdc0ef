// Photographs the program's windows for the help pages.
//
//   help_shots OUT_DIR HELP_DIR SAMPLE.msh START.msh [CSV]
//
// HELP_DIR holds the pages the help window shows (its own picture is taken last, so that the
// pages can show the pictures just taken when OUT_DIR is HELP_DIR/images). SAMPLE.msh is the sample project
// with its haul plan computed, START.msh the project of the getting-started page (made from CSV with the
// page's settings, volumes and haul plan computed). The windows are the program's own, made by InstallWindows
// and opened through their commands; each is taken with QWidget::grab, so no window manager is needed.
// scripts/help-screenshots.sh makes both projects, runs this on a virtual display and makes the pictures
// small.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/AppSetup.h"
#include "ui/app/AppWindows.h"
#include "ui/app/HelpUnit.h"
#include "ui/app/MainUnit.h"
#include "ui/display/DisplayWindows.h"
#include "ui/display/ViewUnit.h"
#include "ui/entry/CSVInputUnit.h"
#include "ui/entry/GridDataInputUnit.h"
#include "ui/haul/AllRootSelectUnit.h"
#include "ui/haul/CalcOutRootUnit.h"
#include "ui/haul/CalcTransportUnit.h"
#include "ui/output/CalcOutView.h"
#include "ui/output/PrintOutUnit.h"

using namespace kavelto;
using namespace kavelto::ui;

namespace {

QString gOut;
int gFailures = 0;

// Lets the windows lay themselves out and paint.
void Settle(int ms = 200) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void SavePixmap(const QPixmap& picture, const QString& name) {
    const QString path = QDir(gOut).filePath(name + QStringLiteral(".png"));
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "help_shots: could not take %s\n", qPrintable(name));
        ++gFailures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// The window, or the part `crop` of it.
void Save(QWidget* w, const QString& name, const QRect& crop = {}) {
    SavePixmap(w != nullptr ? w->grab(crop.isNull() ? QRect(QPoint(0, 0), QSize(-1, -1)) : crop) : QPixmap(),
               name);
}

// The plan view's tool bar in three rows, so that it reads at the width of a help page: the
// rows start with the view commands, the impassable-area commands and the placement reset.
void SaveToolBar(TViewForm* view, const QString& name) {
    auto* bar = view->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    const QPixmap whole = bar->grab();
    std::vector<int> cuts{0};
    for (QAction* a : {view->CommandButton(4), view->findChild<QAction*>(QStringLiteral("ResetBtn"))}) {
        const QWidget* w = a != nullptr ? bar->widgetForAction(a) : nullptr;
        if (w != nullptr) {
            cuts.push_back(w->x());
        }
    }
    int end = 0; // the bar is wider than its buttons
    for (QAction* a : bar->actions()) {
        if (const QWidget* w = bar->widgetForAction(a); w != nullptr && w->isVisible()) {
            end = std::max(end, w->geometry().right() + 4);
        }
    }
    cuts.push_back(std::min(end, whole.width()));
    int width = 0;
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        width = std::max(width, cuts[i] - cuts[i - 1]);
    }
    const int rows = int(cuts.size()) - 1;
    QPixmap picture(width, whole.height() * rows);
    picture.fill(bar->palette().color(QPalette::Window));
    QPainter painter(&picture);
    for (int i = 0; i < rows; ++i) {
        painter.drawPixmap(0, whole.height() * i, whole, cuts[std::size_t(i)], 0,
                           cuts[std::size_t(i) + 1] - cuts[std::size_t(i)], whole.height());
    }
    painter.end();
    SavePixmap(picture, name);
}

// `modeless` returns afterwards) goes to `take`, which saves what it wants, and is closed.
void Shoot(const std::function<void()>& open, const std::function<void(QWidget*)>& take,
           const std::function<QWidget*()>& modeless = {}) {
    QWidget* before = QApplication::activeModalWidget();
    bool taken = false;
    QTimer watch;
    watch.setInterval(40);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr || w == before) {
            return;
        }
        watch.stop();
        taken = true;
        Settle();
        take(w);
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            dialog->reject();
        } else {
            w->close();
        }
    });
    watch.start();
    open();
    watch.stop();
    if (!taken && modeless) {
        QWidget* w = modeless();
        Settle();
        take(w);
        if (w != nullptr) {
            w->hide();
        }
    }
}

void Command(TMainForm& form, TCommand command) {
    form.Action(command)->trigger();
}

// Shows a plan page fitted and then enlarged `zoom` times about the middle.
void ShowPlanPage(TViewForm* view, int page, double zoom) {
    view->SetDrawPage(page);
    view->FitAll();
    if (zoom != 1.0) {
        const QWidget* area = view->DrawArea();
        view->ZoomAt(view->Scale() * zoom, QPoint(area->width() / 2, area->height() / 2));
    }
    Settle(400);
}

void Load(TMainForm& form, const QString& path) {
    form.OpenFileNamed(path);
    Settle(400);
}

// The windows of the getting-started project: what the reader sees at each step.
void ShootStart(TMainForm& form, const QString& csvPath) {
    Shoot([&] { Command(form, TCommand::InputBaseItem); },
          [](QWidget* w) {
              auto* tabs = w->findChild<QTabWidget*>();
              Save(w, QStringLiteral("base-input-1"));
              tabs->setCurrentIndex(1);
              Settle();
              Save(w, QStringLiteral("base-input-2"));
          });
    if (!csvPath.isEmpty()) {
        auto* csv = form.findChild<TCSVInputForm*>();
        csv->SetInputData(&form.InputData());
        csv->LoadCSVFile(csvPath);
        csv->resize(640, 420);
        csv->show();
        Settle();
        Save(csv, QStringLiteral("csv-input"));
        csv->hide();
    }
    Shoot([&] { Command(form, TCommand::CalcOutSumDataItem); },
          [](QWidget* w) { Save(w, QStringLiteral("calc-out")); });
    Shoot([&] { Command(form, TCommand::CalcPhase2Item); },
          [](QWidget* w) { Save(w, QStringLiteral("calc-carry")); },
          [&] { return static_cast<QWidget*>(form.findChild<TCalcPhase2Form*>()); });
    Shoot([&] { Command(form, TCommand::CarryViewItem); },
          [](QWidget* w) { Save(w, QStringLiteral("carry-table")); });
    // The plan pages, enlarged so that their numbers can be read.
    TViewForm* view = PlanView(form);
    const char* pages[] = {"main", "plan-mesh2", "plan-block1", "plan-block2", "plan-carry"};
    const double zoom[] = {2.2, 2.2, 1.6, 1.6, 1.3};
    for (int page = 0; page < 5; ++page) {
        ShowPlanPage(view, page, zoom[page]);
        // The page's panel and a part of the plan: what the page help is about, at a width
        // that reads without scaling.
        Save(&form, QString::fromLatin1(pages[page]), page == 0 ? QRect() : QRect(0, 0, 740, form.height()));
    }
    // The whole tool bar needs the screen's width.
    QWidget* main = view->window();
    const QRect place = main->geometry();
    main->resize(1280, place.height());
    Settle(300);
    SaveToolBar(view, QStringLiteral("toolbar"));
    main->setGeometry(place);
    Settle(300);

    // The route selector comes from the haul page's 運土線表示切替.
    ShowPlanPage(view, 4, 1.0);
    auto* selectorCommand = form.findChild<QAction*>(QLatin1String(TViewForm::kRouteSelectorCommand));
    selectorCommand->trigger();
    auto* selector = form.findChild<TAllRootSelectForm*>();
    Settle();
    Save(selector, QStringLiteral("route-select"));
    view->SetDrawPage(0);
    Settle();
}

void ShootSample(TMainForm& form) {
    Shoot([&] { Command(form, TCommand::InputMeshItem); },
          [](QWidget* w) {
              auto* editor = static_cast<TMeshInputForm*>(w);
              editor->ShowPage(false);
              QTreeWidget* tree = editor->TreeViewY();
              QTreeWidgetItem* root = tree->topLevelItem(0);
              editor->TreeClick(root->childCount() > 3 ? root->child(3) : root);
              editor->SelectListRow(2);
              Settle();
              Save(w, QStringLiteral("mesh-input"));
          },
          [&] { return static_cast<QWidget*>(form.findChild<TMeshInputForm*>()); });

    Shoot([&] { Command(form, TCommand::CalcOutSumDataItem); },
          [](QWidget* w) {
              auto* summary = static_cast<TCalcOutForm*>(w);
              Shoot([summary] { summary->RateButton()->click(); },
                    [](QWidget* rate) { Save(rate, QStringLiteral("rate-calc")); });
          });
    Shoot([&] { Command(form, TCommand::CalcOutDetailItem); },
          [](QWidget* w) { Save(w, QStringLiteral("calc-detail")); });
    Shoot([&] { Command(form, TCommand::Action1); },
          [](QWidget* w) { Save(w, QStringLiteral("length-group")); });
    Shoot([&] { Command(form, TCommand::RootViewItem); },
          [](QWidget* w) { Save(w, QStringLiteral("root-table")); },
          [&] { return static_cast<QWidget*>(form.findChild<TCalcOutRootForm*>()); });
    Shoot([&] { Command(form, TCommand::CarryColorItem); },
          [](QWidget* w) { Save(w, QStringLiteral("line-color")); });
    Shoot([&] { Command(form, TCommand::DXFOutItem); },
          [](QWidget* w) { Save(w, QStringLiteral("dxf-out")); });
    Shoot([&] { Command(form, TCommand::PrintMeshCalcItem); },
          [](QWidget* w) {
              auto* printout = static_cast<TPrintoutForm*>(w);
              Save(w, QStringLiteral("printout"));
              Shoot([printout] { printout->PrintButton()->click(); },
                    [](QWidget* preview) {
                        preview->resize(980, 640);
                        Settle(600);
                        Save(preview, QStringLiteral("preview"));
                    });
          });

    // The help window beside the balancing dialog, as its ? button opens it.
    Shoot([&] { Command(form, TCommand::CalcPhase2Item); },
          [&](QWidget* w) {
              auto* balance = static_cast<TCalcPhase2Form*>(w);
              balance->SpeedButton2()->click();
              Settle(400);
              auto* help = form.findChild<THelpForm*>();
              if (help != nullptr) {
                  help->resize(760, 440);
                  Settle(300);
              }
              Save(help, QStringLiteral("help-window"));
              if (help != nullptr) {
                  help->close();
              }
          },
          [&] { return static_cast<QWidget*>(form.findChild<TCalcPhase2Form*>()); });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetupApplication(app);
    if (argc < 5) {
        std::fprintf(stderr, "usage: help_shots OUT_DIR HELP_DIR SAMPLE.msh START.msh [CSV]\n");
        return 2;
    }
    gOut = QString::fromLocal8Bit(argv[1]);
    const QString helpDir = QString::fromLocal8Bit(argv[2]);
    const QString sample = QString::fromLocal8Bit(argv[3]);
    const QString start = QString::fromLocal8Bit(argv[4]);
    const QString csv = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    QDir().mkpath(gOut);

    // Questions (there should be none) are answered No, so nothing is saved or recomputed.
    TFixedPrompter prompter(TMsgButton::No);
    TMainForm form;
    form.SetPrompter(&prompter);
    InstallWindows(form);
    form.SetHelpFolders({helpDir});
    form.setGeometry(0, 0, 1100, 720);
    form.show();
    Settle(600);

    Load(form, start);
    ShootStart(form, csv);
    Load(form, sample);
    ShootSample(form);
    return gFailures == 0 ? 0 : 1;
}
