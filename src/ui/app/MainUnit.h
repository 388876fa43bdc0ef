#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "core/common/Prompter.h"
#include "core/document/FileStamp.h"

class QAction;
class QMdiArea;
class QMimeData;

namespace kavelto {
class TInputData;
}

namespace kavelto::ui {

class IFileDialogs;
class IHelpViewer;
class THelpKey;
class TMessageProgressForm;
class TProgressForm;
class TQtPrompter;

// The commands of the main window, named after their actions.
enum class TCommand : int {
    NewDataAction,
    OpenAction,
    RasterLoadItem,
    SaveAction,
    FileSaveAs1,
    PrintDataItem,
    PrintMeshCalcItem,
    DXFOutItem,
    FileExit1,
    InputBaseItem,
    InputMeshItem,
    CalcPhase1Item,
    CalcPhase2Item,
    Action1,
    CarryColorItem,
    CalcOutSumDataItem,
    CalcOutDetailItem,
    RootViewItem,
    CarryViewItem,
};
inline constexpr int kCommandCount = 19;

// What the main window asks of a plan view among its MDI children.
class IPlanView {
public:
    virtual ~IPlanView() = default;
    // Redraws the plan from the document.
    virtual void ReView() = 0;
};

// The main window: an MDI frame holding the plan view, with the menus of every command. It
// owns the one project document for the life of the program, remembers its file name, runs
// the file workflow with its questions, runs the volume calculation and enables the commands
// by the document's calculation phases.
//
// Windows of their own (dialogs, result tables, the plan view) plug in through
// SetCommandHandler, SetRasterLoader, SetPlanViewFactory and AddPhaseListener; a command
// whose window has not been plugged in stays disabled whatever its phase says.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TInputData& InputData() const { return *FInputData; }
    // Full path of the project file; empty for a project never saved or opened.
    const QString& FileName() const { return FFileName; }

    QMdiArea* MdiArea() const { return FMdiArea; }
    QAction* Action(TCommand command) const { return FActions[std::size_t(command)]; }
    TProgressForm* ProgressForm() const { return FProgressForm; }
    TMessageProgressForm* MessageProgressForm() const { return FMessageProgressForm; }
    // F1: the help of the window in front.
    THelpKey& HelpKey() const { return *FHelpKey; }

    // --- what the window talks to; tests put scripted ones in -------------------------
    // Questions, notices and error boxes, for the window and the document. nullptr: message
    // boxes.
    void SetPrompter(IPrompter* prompter);
    IPrompter& Prompter() const;
    void SetFileDialogs(IFileDialogs* dialogs); // nullptr: Qt's file dialogs
    void SetHelpViewer(IHelpViewer* viewer);    // nullptr: the program's help window
    // The folders where the help pages may be, tried in order; at start the help beside the
    // program and in the installed share folder (HelpFolderCandidates).
    void SetHelpFolders(const QStringList& folders) { FHelpFolders = folders; }
    const QStringList& HelpFolders() const { return FHelpFolders; }

    // --- where the program's other windows plug in ----------------------------------------
    // Gives a command its window: `open` shows it on the document. Setting a handler enables
    // the command as far as its phase allows; an empty one disables it again.
    void SetCommandHandler(TCommand command, std::function<void()> open);
    // Loads a picked image as the background (背景画像を開く); enables that command.
    void SetRasterLoader(std::function<void(const QString& path)> load);
    // Makes the plan view when the window is first shown; it becomes the one MDI child.
    // Without a factory the child is an empty placeholder.
    void SetPlanViewFactory(std::function<QWidget*()> make);
    // Windows that follow the calculation phases (the haul calculation dialog, the route
    // selector) hear every phase notification after the commands have been set.
    void AddPhaseListener(std::function<void(int phase, bool value)> listener);

    // --- start-up --------------------------------------------------------------------------------
    // The command-line arguments, loaded when the window is first shown.
    void SetStartupFiles(const QStringList& arguments) { FStartupFiles = arguments; }
    // The first showing: plan view, start-up enabling, command-line files, caption. Runs once.
    void FirstShow();
    // Loads each argument that names an existing file, in order; a refused file is reported
    // and ends the loading.
    void LoadStartupFiles(const QStringList& arguments);

    // --- operations, also used by the other windows -----------------------------------------
    // Computes the volumes; on success shows the summary and redraws the plan.
    void CalcPhase1();
    void ViewPhase1();
    void CarryLineColorChange();
    // Opens the help page of topic helpTxt (its contents when empty), at `anchor` when not
    // empty.
    void OpenHelp(const QString& helpTxt, const QString& anchor);
    void OpenHelpContents();
    void NewFile();
    void OpenFile();
    // The Open flow for a file chosen elsewhere (dropped on the window).
    void OpenFileNamed(const QString& path);
    void RasterOpen();
    // Saves under the file name, or asks for one. True when saved.
    bool SaveFile();
    // Asks for a file name (starting at the current one) and saves there. True when saved.
    bool SaveAs();
    // Every plan view among the MDI children redraws.
    void RedrawPlanViews();
    // A program error in an error box titled with the application title.
    void ShowError(const std::string& message);

    // --- the commands as the menus run them ---------------------------------------------------
    void SaveCommand();
    void SaveAsCommand();
    void CalcPhase1Command();
    void ShowVersion();
    // Runs `body`; a program error it raises ends it in the error box, so no exception
    // reaches the event loop.
    void Guard(const std::function<void()>& body);

    // Asks whether to save a changed project before it is replaced or closed. True: go on.
    bool SaveBeforeContinue();

    // "Kavelto [name]".
    QString Caption() const;

signals:
    // The document holds another project: after 新規作成 and after every load (開く, a
    // dropped or a command-line file), a refused one too, which leaves a new project.
    // Windows bound to the document rebind; the plan shows the whole site.
    void DocumentReplaced();
    // The mesh points were replaced wholesale (a CSV import): the plan shows the whole site.
    void MeshReplaced();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    // The plan's undo and redo in a menu 編集, acting wherever the main window has the focus.
    void AddEditMenu(QWidget* view);
    void PhaseChange(int phase, bool value);
    void UpdateCommand(TCommand command);
    void RunHandler(TCommand command);
    // Loads a project file; on refusal reports it and forgets the file name. True when loaded.
    bool LoadProject(const QString& path);
    bool SaveTo(const QString& path);
    void SetCaption();
    IFileDialogs& FileDialogs();
    IHelpViewer& HelpViewer();

    std::unique_ptr<TInputData> FInputData;
    QString FFileName;
    // FFileName as it was when opened or last saved here; 上書き保存 asks before writing
    // over a file that another program changed since.
    TFileStamp FFileStamp;
    QStringList FHelpFolders;
    QStringList FStartupFiles;
    bool FStartQueued = false;
    bool FStarted = false;

    QMdiArea* FMdiArea;
    std::array<QAction*, kCommandCount> FActions{};
    std::array<std::function<void()>, kCommandCount> FHandlers;
    // What the phase notifications received so far say for each command.
    std::array<bool, kCommandCount> FPhaseEnabled{};
    std::function<void(const QString&)> FRasterLoader;
    std::function<QWidget*()> FPlanViewFactory;
    std::vector<std::function<void(int, bool)>> FPhaseListeners;

    std::unique_ptr<TQtPrompter> FQtPrompter;
    IPrompter* FPrompter = nullptr;
    std::unique_ptr<IFileDialogs> FQtFileDialogs;
    IFileDialogs* FFileDialogs = nullptr;
    std::unique_ptr<IHelpViewer> FOwnHelpViewer;
    IHelpViewer* FHelpViewer = nullptr;

    TProgressForm* FProgressForm;
    TMessageProgressForm* FMessageProgressForm;
    THelpKey* FHelpKey;
};

// Dropped data that names a project file: the first local .msh file, or empty.
QString DroppedProjectFile(const QMimeData* data);

// A window title showing `text` exactly: Qt reads "[*]" in a title as the place of the
// modified mark.
QString LiteralWindowTitle(const QString& text);

} // namespace kavelto::ui
