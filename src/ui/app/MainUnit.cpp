/*
 * The main window builds one action per row of the command table. Each action runs, under Guard,
 * whatever handler is plugged in for its command when it is triggered. An action is enabled only
 * while its phase flag is set and it has a handler, so the document's phase notifications and the
 * plug-in setters together decide what the menus offer. The file workflow asks through
 * SaveBeforeContinue before replacing or closing a changed project, and records each loaded or
 * saved file's absolute path and stamp so that a later overwrite can detect changes made by other
 * programs. Start-up is deferred to the first showing, and help is looked up across the candidate
 * folders on each request.
 */
#include "ui/app/MainUnit.h"

#include "ui/app/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "ui/app/AboutUnit.h"
#include "ui/app/AppSetup.h"
#include "ui/app/FileDialogs.h"
#include "ui/app/HelpKey.h"
#include "ui/app/HelpUnit.h"
#include "ui/app/MessageProgressUnit.h"
#include "ui/app/QtPrompter.h"
#include "ui/app/VirerProgressUnit.h"

namespace kavelto::ui {
namespace {

// A phase number for table rows that no notification should touch: such commands keep their Start
// value, as long as no notification carries phase -1.
constexpr int kNoPhase = -1;

// One row of the command table: CreateActions builds the action from it, and PhaseChange uses
// Phase to decide which notifications switch it.
struct TCommandDef {
    TCommand Command;
    const char* Name;
    const char* Caption;
    const char* Category;
    const char* Shortcut; // in Qt's portable text, shown in the menu; nullptr for none
    bool Start;           // enabled before any phase notification
    int Phase;            // the phase whose notifications set the command
};

// Indexed by TCommand, so the row order must match the enum. For example, InputMeshItem starts
// disabled with phase 0, and the PhaseChange(0, false) in FirstShow keeps it off until the
// document reports phase 0 as true. Phase 2 switches three rows at once: the mesh calculation
// print and both result tables.
constexpr TCommandDef kCommands[kCommandCount] = {
    {TCommand::NewDataAction, "NewDataAction", "新規作成", "ファイル", "Ctrl+N", true, kNoPhase},
    {TCommand::OpenAction, "OpenAction", "開く(&O)...", "ファイル", "Ctrl+O", true, kNoPhase},
    {TCommand::RasterLoadItem, "RasterLoadItem", "背景画像を開く", "ファイル", nullptr, true, kNoPhase},
    {TCommand::SaveAction, "SaveAction", "上書き保存", "ファイル", "Ctrl+S", true, kNoPhase},
    {TCommand::FileSaveAs1, "FileSaveAs1", "名前を付けて保存", "ファイル", "Ctrl+Shift+S", true, kNoPhase},
    {TCommand::PrintDataItem, "PrintDataItem", "データ印刷", "ファイル", nullptr, true, 1},
    {TCommand::PrintMeshCalcItem, "PrintMeshCalcItem", "土量計算印刷", "ファイル", "Ctrl+P", true, 2},
    {TCommand::DXFOutItem, "DXFOutItem", "DXF出力", "データ操作", nullptr, true, kNoPhase},
    {TCommand::FileExit1, "FileExit1", "終了(&X)", "ファイル", "Ctrl+Q", true, kNoPhase},
    {TCommand::InputBaseItem, "InputBaseItem", "基本設定", "データ操作", nullptr, true, kNoPhase},
    {TCommand::InputMeshItem, "InputMeshItem", "メッシュデータ入力", "データ操作", nullptr, false, 0},
    {TCommand::CalcPhase1Item, "CalcPhase1Item", "土量計算", "データ操作", nullptr, true, 1},
    {TCommand::CalcPhase2Item, "CalcPhase2Item", "運土計算...", "データ操作", nullptr, true, 3},
    {TCommand::Action1, "Action1", "距離区分設定", "データ操作", nullptr, true, kNoPhase},
    {TCommand::CarryColorItem, "CarryColorItem", "運土線色変更", "データ操作", nullptr, true, kNoPhase},
    {TCommand::CalcOutSumDataItem, "CalcOutSumDataItem", "土量集計表", "データ操作", nullptr, true, 2},
    {TCommand::CalcOutDetailItem, "CalcOutDetailItem", "土量一覧表", "データ操作", nullptr, true, 2},
    {TCommand::RootViewItem, "RootViewItem", "距離一覧表", "データ操作", nullptr, false, 5},
    {TCommand::CarryViewItem, "CarryViewItem", "運土集計表", "データ操作", nullptr, false, 6},
};

// Checked at compile time: row i must hold command i. A new command therefore needs an enum value,
// a larger kCommandCount and a row at the matching position, or the build fails.
constexpr bool TableFollowsTheEnum() {
    for (int i = 0; i < kCommandCount; ++i) {
        if (int(kCommands[i].Command) != i) {
            return false;
        }
    }
    return true;
}
static_assert(TableFollowsTheEnum(), "one row per command, in the order of TCommand");

// Lines are broken with \r\n; SaveBeforeContinue asks this with Yes, No and Cancel.
constexpr const char* kSaveQuestion = "データが変更されています。\r\n"
                                      "保存しますか？\r\n"
                                      "\r\n"
                                      "「はい」：データを保存後、操作を継続します。\r\n"
                                      "「いいえ」：データの保存を行わず、操作を続行します。\r\n"
                                      "「キャンセル」：操作を中止します。";
constexpr const char* kSaveQuestionCaption = "データ変更のため確認";
// Asked by CalcPhase1Command only when phase 5 is already set.
constexpr const char* kRecalcQuestion = "既に、ルート算出以降の計算が終了しています。\r\n"
                                        "土量計算を行うとルート計算以降の結果が初期化されます。\r\n"
                                        "再計算を行ってもよろしいですか？\r\n"
                                        "\r\n"
                                        "「はい」：土量計算を行います。\r\n"
                                        "「いいえ」：計算を行わず結果のみを表示します。\r\n"
                                        "「キャンセル」：何もしません。";
constexpr const char* kRecalcQuestionCaption = "再計算の確認";
constexpr const char* kCalcCaption = "土量計算";
constexpr const char* kNoMeshData = "メッシュデータがありません。";
constexpr const char* kNoVolumeMesh = "土量を計算できるメッシュがありません。";
// FormatMessage fills %s with either the one page that could not be shown or the list of contents
// pages searched.
constexpr const char* kHelpMissing = "ヘルプファイル「%s」が見つかりません。";

// The path as the system spells it, for the document's file operations.
std::string NativePath(const QString& path) {
    // Converts to the local 8-bit file name encoding through QFile::encodeName, since the
    // document's file calls take std::string.
    return QFile::encodeName(path).toStdString();
}

// The project file as an absolute path, so that a later change of the working folder does
// not send a save elsewhere.
QString AbsolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Changes the mouse pointer to the busy one for as long as it lives.
class TBusyCursor {
public:
    // The destructor restores the cursor even when the guarded work throws, as FileLoad may.
    // Copying is deleted, so one object can never restore the cursor twice.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

// A null pointer or data without URLs gives an empty string. Remote URLs and other extensions are
// skipped, and the .msh test ignores case: dropping "a.txt" and "B.MSH" yields the path of
// "B.MSH".
QString DroppedProjectFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".msh"), Qt::CaseInsensitive)) {
            return url.toLocalFile();
        }
    }
    return {};
}

QString LiteralWindowTitle(const QString& text) {
    QString title = text;
    // Qt shows "[*][*]" as a literal "[*]": the text "a[*]b" becomes "a[*][*]b" and is displayed
    // as "a[*]b".
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return title;
}

// The initializer order follows the member declarations. FPrompter is read from FQtPrompter, which
// is declared before it and so already exists. The F1 key's callback opens the help contents under
// Guard.
TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), FInputData(std::make_unique<TInputData>()), FMdiArea(new QMdiArea(this)),
      FQtPrompter(std::make_unique<TQtPrompter>(this)), FPrompter(FQtPrompter.get()),
      FProgressForm(new TProgressForm(this)), FMessageProgressForm(new TMessageProgressForm(this)),
      FHelpKey(new THelpKey(this, [this] { Guard([this] { OpenHelpContents(); }); })) {
    setObjectName(QStringLiteral("MainForm"));
    setCentralWidget(FMdiArea);
    setAcceptDrops(true);
    resize(1024, 768);

    // Computed once from the program's folder; SetHelpFolders can replace the list later.
    FHelpFolders = HelpFolderCandidates(QCoreApplication::applicationDirPath());

    // The document's phase notifications all pass through PhaseChange, which updates the commands
    // and then the listeners.
    FInputData->OnPhaseChange = [this](TInputData&, int phase, bool value) { PhaseChange(phase, value); };
    FInputData->SetPrompter(FPrompter);
    FInputData->SetProgress(FMessageProgressForm);

    // Must run before CreateMenus, since the menus take their actions from FActions, which holds
    // only nulls until CreateActions fills it.
    CreateActions();
    CreateMenus();
    SetCaption();
    // Installed on the whole application, so F1 is seen in every window, dialogs included, not
    // just this one.
    qApp->installEventFilter(FHelpKey);
}

TMainForm::~TMainForm() {
    // Destroying the document resets it, and a reset notifies. Nobody may hear that one: the
    // windows that listen are on their way out with this one.
    FInputData->OnPhaseChange = nullptr;
    FInputData->OnDataChange = nullptr;
    FInputData->SetPrompter(nullptr);
    FInputData->SetProgress(nullptr);
    // Reset here while the prompter, the progress form and the rest of the window still exist.
    // Left to member destruction, the document, being declared first, would be destroyed last,
    // after FQtPrompter.
    FInputData.reset();
}

// Captions and categories are read as UTF-8, object names as Latin-1, and shortcuts in Qt's
// portable text.
void TMainForm::CreateActions() {
    for (const TCommandDef& def : kCommands) {
        auto* action = new QAction(QString::fromUtf8(def.Caption), this);
        action->setObjectName(QString::fromLatin1(def.Name));
        action->setProperty("category", QString::fromUtf8(def.Category));
        if (def.Shortcut != nullptr) {
            action->setShortcut(QKeySequence(QString::fromLatin1(def.Shortcut), QKeySequence::PortableText));
        }
        const TCommand command = def.Command;
        // The handler is looked up when the action is triggered, not when it is connected, so a
        // later SetCommandHandler takes effect without reconnecting.
        connect(action, &QAction::triggered, this,
                [this, command] { Guard([this, command] { RunHandler(command); }); });
        FActions[std::size_t(command)] = action;
        FPhaseEnabled[std::size_t(command)] = def.Start;
    }

    // Only these six commands have built-in handlers; the rest stay disabled until another window
    // plugs in, even when their Start value is true, as with PrintDataItem.
    FHandlers[std::size_t(TCommand::NewDataAction)] = [this] { NewFile(); };
    FHandlers[std::size_t(TCommand::OpenAction)] = [this] { OpenFile(); };
    FHandlers[std::size_t(TCommand::SaveAction)] = [this] { SaveCommand(); };
    FHandlers[std::size_t(TCommand::FileSaveAs1)] = [this] { SaveAsCommand(); };
    FHandlers[std::size_t(TCommand::FileExit1)] = [this] { close(); };
    FHandlers[std::size_t(TCommand::CalcPhase1Item)] = [this] { CalcPhase1Command(); };

    // Sets each action's first enabled state from Start and from whether a handler exists.
    for (int i = 0; i < kCommandCount; ++i) {
        UpdateCommand(TCommand(i));
    }
}

void TMainForm::CreateMenus() {
    // The object names set here let findChild locate the menus; AddEditMenu relies on "DataMenu".
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(Action(TCommand::NewDataAction));
    file->addAction(Action(TCommand::OpenAction));
    file->addAction(Action(TCommand::RasterLoadItem));
    file->addSeparator();
    file->addAction(Action(TCommand::SaveAction));
    file->addAction(Action(TCommand::FileSaveAs1));
    file->addSeparator();
    QMenu* print = file->addMenu(QStringLiteral("印刷"));
    print->addAction(Action(TCommand::PrintDataItem));
    print->addAction(Action(TCommand::PrintMeshCalcItem));
    file->addAction(Action(TCommand::DXFOutItem));
    file->addSeparator();
    file->addAction(Action(TCommand::FileExit1));

    QMenu* data = menuBar()->addMenu(QStringLiteral("データ操作"));
    data->setObjectName(QStringLiteral("DataMenu"));
    data->addAction(Action(TCommand::InputBaseItem));
    data->addAction(Action(TCommand::InputMeshItem));
    data->addSeparator();
    data->addAction(Action(TCommand::CalcPhase1Item));
    data->addAction(Action(TCommand::CalcPhase2Item));
    data->addAction(Action(TCommand::Action1));
    QMenu* results = data->addMenu(QStringLiteral("計算結果表示"));
    results->addAction(Action(TCommand::CalcOutSumDataItem));
    results->addAction(Action(TCommand::CalcOutDetailItem));
    results->addAction(Action(TCommand::RootViewItem));
    results->addAction(Action(TCommand::CarryViewItem));

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    QAction* contents = help->addAction(QStringLiteral("ヘルプ"));
    contents->setObjectName(QStringLiteral("HelpContentsItem"));
    // Shown in the menu; the key itself opens the help of the window in front (THelpKey).
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    // The action fires only while its own widget has the focus, so it does not claim F1 as a
    // window shortcut, and the key reaches THelpKey instead.
    contents->setShortcutContext(Qt::WidgetShortcut);
    connect(contents, &QAction::triggered, this, [this] { Guard([this] { OpenHelpContents(); }); });
    QAction* version = help->addAction(QStringLiteral("バージョン情報"));
    version->setObjectName(QStringLiteral("VersionItem"));
    connect(version, &QAction::triggered, this, [this] { Guard([this] { ShowVersion(); }); });
}

// --- collaborators ---------------------------------------------------------------------------

void TMainForm::SetPrompter(IPrompter* prompter) {
    // A null prompter falls back to the window's own message boxes. The document is given the same
    // prompter, so its questions and the window's go to one place.
    FPrompter = prompter != nullptr ? prompter : FQtPrompter.get();
    FInputData->SetPrompter(FPrompter);
}

IPrompter& TMainForm::Prompter() const {
    return *FPrompter;
}

void TMainForm::SetFileDialogs(IFileDialogs* dialogs) {
    FFileDialogs = dialogs;
}

// An injected dialog set wins and is not owned. Otherwise the Qt dialogs are created on first use
// and kept for the window's life.
IFileDialogs& TMainForm::FileDialogs() {
    if (FFileDialogs != nullptr) {
        return *FFileDialogs;
    }
    if (!FQtFileDialogs) {
        FQtFileDialogs = std::make_unique<TQtFileDialogs>(this);
    }
    return *FQtFileDialogs;
}

void TMainForm::SetHelpViewer(IHelpViewer* viewer) {
    FHelpViewer = viewer;
}

IHelpViewer& TMainForm::HelpViewer() {
    if (FHelpViewer != nullptr) {
        return *FHelpViewer;
    }
    if (!FOwnHelpViewer) {
        // The lambda reads FPrompter each time it is called, so a later SetPrompter also reaches
        // the help window.
        FOwnHelpViewer = std::make_unique<THelpBrowserViewer>(this, [this] { return FPrompter; });
    }
    return *FOwnHelpViewer;
}

// --- hooks for the other windows -------------------------------------------------------------

void TMainForm::SetCommandHandler(TCommand command, std::function<void()> open) {
    // Enabling is re-evaluated at once: an empty function disables the command whatever its phase
    // flag says.
    FHandlers[std::size_t(command)] = std::move(open);
    UpdateCommand(command);
}

void TMainForm::SetRasterLoader(std::function<void(const QString&)> load) {
    FRasterLoader = std::move(load);
    // The command gets a handler only when a loader exists; clearing the loader leaves
    // RasterLoadItem disabled.
    SetCommandHandler(TCommand::RasterLoadItem, FRasterLoader
                                                    ? std::function<void()>([this] { RasterOpen(); })
                                                    : std::function<void()>());
}

void TMainForm::SetPlanViewFactory(std::function<QWidget*()> make) {
    FPlanViewFactory = std::move(make);
}

// Listeners are called in the order added, and none are ever removed.
void TMainForm::AddPhaseListener(std::function<void(int, bool)> listener) {
    FPhaseListeners.push_back(std::move(listener));
}

// --- commands and phases ---------------------------------------------------------------------

void TMainForm::UpdateCommand(TCommand command) {
    // Example: CarryViewItem with a handler plugged in but phase 6 not yet reported as true stays
    // disabled.
    const std::size_t i = std::size_t(command);
    // A command without its window would do nothing: it is not offered.
    FActions[i]->setEnabled(FPhaseEnabled[i] && FHandlers[i] != nullptr);
}

void TMainForm::RunHandler(TCommand command) {
    // Copied: the handler may replace itself while it runs.
    const std::function<void()> handler = FHandlers[std::size_t(command)];
    if (handler) {
        handler();
    }
}

// Every row whose Phase equals the notified phase is set, so one notification may switch several
// commands. Rows with kNoPhase are left alone.
void TMainForm::PhaseChange(int phase, bool value) {
    for (const TCommandDef& def : kCommands) {
        if (def.Phase == phase) {
            FPhaseEnabled[std::size_t(def.Command)] = value;
            UpdateCommand(def.Command);
        }
    }
    // Phases 4 to 6 change what the plan draws, so every plan view redraws.
    if (phase >= 4 && phase <= 6) {
        RedrawPlanViews();
    }
    // Listeners run after the commands are updated, so they see the new enabled states.
    for (const auto& listener : FPhaseListeners) {
        listener(phase, value);
    }
}

void TMainForm::Guard(const std::function<void()>& body) {
    // Errors are reported through whichever prompter is current when the body runs.
    RunGuarded(&Prompter(), body);
}

void TMainForm::ShowError(const std::string& message) {
    Prompter().Notify(message, kAppTitle, TMsgIcon::Error);
}

void TMainForm::RedrawPlanViews() {
    for (QMdiSubWindow* child : FMdiArea->subWindowList()) {
        // Only children whose widget implements IPlanView redraw; the empty placeholder is
        // skipped.
        if (auto* view = dynamic_cast<IPlanView*>(child->widget())) {
            view->ReView();
        }
    }
}

// --- start-up and caption --------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show queues the start-up; showing the window again after hiding it does not.
    if (!FStartQueued) {
        FStartQueued = true;
        // After the window is on the screen, so that a refused file is reported over it.
        QTimer::singleShot(0, this, [this] { Guard([this] { FirstShow(); }); });
    }
}

void TMainForm::FirstShow() {
    // FirstShow is public, so a direct call and the queued call could both arrive; the flag makes
    // the second one return without doing anything.
    if (FStarted) {
        return;
    }
    FStarted = true;
    QWidget* view = FPlanViewFactory ? FPlanViewFactory() : nullptr;
    if (view == nullptr) {
        // The plan's place until the plan view exists: its white drawing area, empty.
        view = new QWidget;
        view->setObjectName(QStringLiteral("PlanViewPlaceholder"));
        view->setBackgroundRole(QPalette::Base);
        view->setAutoFillBackground(true);
    }
    // Added without a frame and maximized, so the plan fills the whole MDI area as its one child.
    QMdiSubWindow* child = FMdiArea->addSubWindow(view, Qt::FramelessWindowHint);
    child->showMaximized();
    AddEditMenu(view);

    // Applies the start-up enabling for phase-0 rows and tells the listeners. It runs before the
    // files load, so any notifications from a load come after it.
    PhaseChange(0, false);
    LoadStartupFiles(FStartupFiles);
    SetCaption();
}

void TMainForm::AddEditMenu(QWidget* view) {
    auto* undo = view->findChild<QAction*>(QStringLiteral("UndoBtn"));
    auto* redo = view->findChild<QAction*>(QStringLiteral("RedoBtn"));
    auto* data = findChild<QMenu*>(QStringLiteral("DataMenu"));
    // A view without actions named "UndoBtn" and "RedoBtn", such as the placeholder, gets no edit
    // menu.
    if (undo == nullptr || redo == nullptr || data == nullptr) {
        return;
    }
    auto* edit = new QMenu(QStringLiteral("編集"), this);
    edit->setObjectName(QStringLiteral("EditMenu"));
    // The same actions as the plan's tool bar: one history, one enabled state. A size box
    // being typed into still keeps Ctrl+Z for its own text.
    for (QAction* a : {undo, redo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        edit->addAction(a);
    }
    // Inserted before the data menu, so the menu order is file, edit, data, help.
    menuBar()->insertMenu(data->menuAction(), edit);
}

void TMainForm::LoadStartupFiles(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        // Missing paths and folders are skipped silently. No save question is asked here, since
        // nothing has been edited yet at start-up.
        if (!info.exists() || info.isDir()) {
            continue;
        }
        // LoadProject has already reported the refusal; the arguments after it are not tried.
        if (!LoadProject(argument)) {
            break;
        }
    }
    SetCaption();
}

QString TMainForm::Caption() const {
    // completeBaseName removes only the last suffix: "/p/site.v2.msh" gives "site.v2". A project
    // without a file name shows empty brackets.
    return QString::fromLatin1(kAppTitle) + QStringLiteral(" [") + QFileInfo(FFileName).completeBaseName() +
           QLatin1Char(']');
}

void TMainForm::SetCaption() {
    // Literal, so a "[*]" inside a file name is not taken as the modified mark.
    setWindowTitle(LiteralWindowTitle(Caption()));
}

// --- file workflow ---------------------------------------------------------------------------

bool TMainForm::SaveBeforeContinue() {
    // An unchanged project goes on without asking.
    if (!FInputData->EditFlg()) {
        return true;
    }
    switch (Prompter().Ask(kSaveQuestion, kSaveQuestionCaption, TMsgIcon::Information,
                           TMsgButton::Yes | TMsgButton::No | TMsgButton::Cancel)) {
    case TMsgButton::Yes:
        // Yes continues only if the save succeeds, so cancelling its file dialog or declining the
        // overwrite question stops the operation.
        return SaveFile();
    case TMsgButton::No:
        return true;
    default:
        // Cancel, or closing the box, stops the operation.
        return false;
    }
}

void TMainForm::NewFile() {
    if (!SaveBeforeContinue()) {
        Prompter().Notify("データの新規作成をキャンセルしました。", "新規データ", TMsgIcon::Error);
        return;
    }
    FInputData->Initialize();
    // Without a file name, the next save asks where to write.
    FFileName.clear();
    SetCaption();
    emit DocumentReplaced();
}

void TMainForm::OpenFile() {
    if (!SaveBeforeContinue()) {
        Prompter().Notify("ファイルを開く操作をキャンセルしました。", "ファイルを開く", TMsgIcon::Error);
        return;
    }
    const QString path = FileDialogs().OpenProject();
    // An empty path means the dialog was cancelled, and nothing is reported.
    if (!path.isEmpty()) {
        LoadProject(path);
    }
}

void TMainForm::OpenFileNamed(const QString& path) {
    if (!SaveBeforeContinue()) {
        Prompter().Notify("ファイルを開く操作をキャンセルしました。", "ファイルを開く", TMsgIcon::Error);
        return;
    }
    LoadProject(path);
}

bool TMainForm::LoadProject(const QString& path) {
    try {
        // Scoped inside the try, so the busy cursor is already restored when the error box
        // appears.
        TBusyCursor busy;
        FInputData->FileLoad(NativePath(path));
    } catch (const std::exception& e) {
        // The document keeps what the failed load left; without a file name a later save
        // asks where to go instead of writing over the refused file.
        FFileName.clear();
        SetCaption();
        emit DocumentReplaced();
        ShowError(e.what());
        return false;
    }
    // The absolute path and the stamp together let a later 上書き保存 detect changes made by other
    // programs.
    FFileName = AbsolutePath(path);
    FFileStamp = ReadFileStamp(NativePath(FFileName));
    SetCaption();
    emit DocumentReplaced();
    return true;
}

bool TMainForm::SaveTo(const QString& path) {
    // A failed save raises and leaves the file name as it was.
    const bool saved = FInputData->FileSave(NativePath(path));
    // A false result without an exception also leaves the file name and stamp as they were.
    if (saved) {
        FFileName = AbsolutePath(path);
        FFileStamp = ReadFileStamp(NativePath(FFileName));
        SetCaption();
    }
    return saved;
}

bool TMainForm::SaveFile() {
    // A project that was never saved or opened goes to SaveAs, which asks for a name.
    if (FFileName.isEmpty()) {
        return SaveAs();
    }
    const std::string file = NativePath(FFileName);
    // Another program replaced the file since it was opened or saved here: writing over it
    // unasked would lose that version.
    if (ChangedOnDisk(file, FFileStamp) &&
        Prompter().Ask(
            FormatMessage(kChangedOnDiskQuestion, QDir::toNativeSeparators(FFileName).toStdString()), "確認",
            TMsgIcon::Warning, TMsgButton::Yes | TMsgButton::No) != TMsgButton::Yes) {
        return false;
    }
    // Reached after the file was found unchanged, or after the user agreed to write over it.
    const bool saved = FInputData->FileSave(file);
    if (saved) {
        // The stamp is refreshed so that the next save does not ask about its own write.
        FFileStamp = ReadFileStamp(file);
    }
    return saved;
}

bool TMainForm::SaveAs() {
    // The dialog starts at the current file name, unlike SaveAsCommand, which starts with none.
    const QString path = FileDialogs().SaveProject(FFileName);
    if (path.isEmpty()) {
        return false;
    }
    return SaveTo(path);
}

void TMainForm::SaveCommand() {
    // False covers both a cancelled save and a save that returned false; exceptions go to Guard's
    // error box instead.
    if (SaveFile()) {
        Prompter().Notify("ファイルに保存しました。", "確認", TMsgIcon::Information);
    } else {
        Prompter().Notify("保存をキャンセルしました。", "確認", TMsgIcon::Error);
    }
}

void TMainForm::SaveAsCommand() {
    const QString path = FileDialogs().SaveProject(std::nullopt);
    // A cancelled dialog returns silently, unlike 上書き保存, which reports the cancellation.
    if (path.isEmpty()) {
        return;
    }
    if (SaveTo(path)) {
        Prompter().Notify("ファイルに保存しました。", "確認", TMsgIcon::Information);
    } else {
        Prompter().Notify("保存をキャンセルしました。", "確認", TMsgIcon::Error);
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool close = false;
    // If the body raises, Guard reports it and close stays false, so the window stays open rather
    // than losing the changes.
    Guard([&] { close = SaveBeforeContinue(); });
    if (close) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Not accepted unless a local .msh file is present, so no drop is offered for other data.
    if (!DroppedProjectFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QString path = DroppedProjectFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The file manager waits for the drop to end: ask the questions after it has.
    QTimer::singleShot(0, this, [this, path] { Guard([this, path] { OpenFileNamed(path); }); });
}

// --- the calculation and the other windows ---------------------------------------------------

void TMainForm::CalcPhase1Command() {
    // Phase 5 means later results exist. Yes recalculates, No shows the existing summary without
    // calculating, and Cancel does nothing. Without phase 5 the calculation runs directly.
    if (FInputData->GetPhase(5)) {
        switch (Prompter().Ask(kRecalcQuestion, kRecalcQuestionCaption, TMsgIcon::Question,
                               TMsgButton::Yes | TMsgButton::No | TMsgButton::Cancel)) {
        case TMsgButton::Yes:
            break;
        case TMsgButton::No:
            ViewPhase1();
            return;
        default:
            return;
        }
    }
    CalcPhase1();
}

void TMainForm::CalcPhase1() {
    bool computed = false;
    {
        // The inner scope restores the cursor before the summary window or the notice appears.
        TBusyCursor busy;
        computed = FInputData->Calcrate();
    }
    if (computed) {
        ViewPhase1();
        RedrawPlanViews();
        return;
    }
    // Nothing to show: say why rather than leave the command without an answer.
    Prompter().Notify(FInputData->GetInputMeshCount() == 0 ? kNoMeshData : kNoVolumeMesh, kCalcCaption,
                      TMsgIcon::Warning);
}

void TMainForm::ViewPhase1() {
    // Runs the handler whatever the command's enabled state is; without a handler plugged in, it
    // does nothing.
    RunHandler(TCommand::CalcOutSumDataItem);
}

void TMainForm::CarryLineColorChange() {
    RunHandler(TCommand::CarryColorItem);
}

void TMainForm::RasterOpen() {
    if (!FRasterLoader) {
        return;
    }
    const QString path = FileDialogs().OpenPicture();
    // An empty path means the picture dialog was cancelled.
    if (!path.isEmpty()) {
        FRasterLoader(path);
    }
}

void TMainForm::OpenHelp(const QString& helpTxt, const QString& anchor) {
    // The folders are searched on every request, so help installed while the program runs is still
    // found.
    const QString folder = FindHelpFolder(FHelpFolders);
    if (folder.isEmpty()) {
        // The contents page in every folder searched, so that a broken installation can be
        // mended.
        QStringList searched;
        for (const QString& candidate : FHelpFolders) {
            searched << QDir(candidate).filePath(QLatin1String(kHelpContentsPage));
        }
        // With two candidates, the message names both contents pages, each inside its own 「」
        // brackets.
        Prompter().Notify(FormatMessage(kHelpMissing, searched.join(QStringLiteral("」「")).toStdString()),
                          kAppTitle, TMsgIcon::Warning);
        return;
    }
    const QString page = HelpPageName(helpTxt);
    // HelpPageName maps a topic such as "DataMenu" to "DataMenu.html", and an empty topic to the
    // contents page.
    if (!HelpViewer().Show(folder, page, anchor)) {
        const QString path = QDir(folder).filePath(page);
        Prompter().Notify(FormatMessage(kHelpMissing, path.toStdString()), kAppTitle, TMsgIcon::Warning);
    }
}

void TMainForm::OpenHelpContents() {
    // The empty topic selects the contents page, and the empty anchor its top.
    OpenHelp(QString(), QString());
}

void TMainForm::ShowVersion() {
    // Shown modally on the stack, so it is destroyed when the box closes.
    TAboutBox box(this);
    box.exec();
}

} // namespace kavelto::ui
