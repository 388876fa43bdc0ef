/*
 * Runs the mesh data editor: an input row grid, two trees grouping the points by X and by Y, and a
 * list of points backed by TMeshListModel. SetInputData hands over a document and Rebuild refills
 * everything from it. Clicking a tree node filters the document's points into the list, choosing a
 * list row fills the input row, and Register or Delete writes that row back before the trees and
 * list are patched in place. FInputIndex holds the point the input row shows (0 for none), and the
 * filter fields hold the last node clicked. SetInputData must come first, since only Rebuild
 * creates the tree roots that Register patches.
 */
#include "ui/entry/GridDataInputUnit.h"

#include "core/common/Error.h"
#include "core/common/MergeSort.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/document/DataUnit.h"
#include "ui/app/BusyCursor.h"
#include "ui/app/Guard.h"
#include "ui/entry/CSVInputUnit.h"
#include "ui/entry/EntryGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kavelto::ui {

namespace {

// Description and pattern pairs separated by '|'; EntryNameFilters turns them into the Qt name
// filters of the CSV output dialog.
constexpr const char* kSaveFilter =
    "各種テキストファイル|*.csv;*.txt;*.doc|CSV形式(.csv)|*.csv|テキスト形式(.txt)|*."
    "txt|ドキュメント形式(.doc)|*.doc|全てのファイル|*.*";
constexpr const char* kRootText = "全表示";
constexpr const char* kRebuildTitle = "メッシュ構成展開中";
constexpr const char* kErrorCaption = "Kavelto";

// MakeNode stores a tree node's X, Y and kind under these roles, and TreeClick reads them back as
// the list filter.
constexpr int kRoleX = Qt::UserRole + 1;
constexpr int kRoleY = Qt::UserRole + 2;
constexpr int kRoleKind = Qt::UserRole + 3;

// How often the rebuild shows its progress and lets the window repaint: per
// point would cost more than the rebuild itself on a large site.
constexpr std::int32_t kProgressStride = 1024;

// Input columns 0 and 1 take the key width and the rest the value width; the window's minimum
// width is built from these, 2*40 + 9*60 + 30 = 650 pixels.
constexpr int kKeyColumnWidth = 40;
constexpr int kValueColumnWidth = 60;

// Shows the busy cursor and a window for as long as it lives, also when the
// operation ends in an error.
class TBusyWindow {
public:
    // A null window is skipped; the QPointer lets the destructor skip hiding a window that was
    // destroyed meanwhile.
    explicit TBusyWindow(QWidget* window) : FWindow(window) {
        if (FWindow)
            FWindow->show();
    }
    ~TBusyWindow() {
        if (FWindow)
            FWindow->hide();
    }
    // Not copyable, so the window is hidden and the cursor restored exactly once.
    TBusyWindow(const TBusyWindow&) = delete;
    TBusyWindow& operator=(const TBusyWindow&) = delete;

private:
    TBusyCursor FCursor; // set before the window shows, restored after it hides
    QPointer<QWidget> FWindow;
};

// Closed folder for the normal state and open folder for the selected one; a new icon is built for
// each node.
QIcon NodeIcon() {
    QIcon icon;
    QStyle* st = QApplication::style();
    icon.addPixmap(st->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16), QIcon::Normal);
    icon.addPixmap(st->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16, 16), QIcon::Selected);
    return icon;
}

// The item has no owner until it is added to a tree; x and y are the coordinates of the group's
// first point, and kind is NodeRoot, NodeX or NodeY.
QTreeWidgetItem* MakeNode(const QString& text, std::int32_t x, std::int32_t y, int kind) {
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kRoleX, x);
    node->setData(0, kRoleY, y);
    node->setData(0, kRoleKind, kind);
    node->setIcon(0, NodeIcon());
    return node;
}

} // namespace

// --- the list -------------------------------------------------------------------------

void TMeshListModel::SetColumns(std::vector<TMeshListColumn> columns) {
    // A reset makes attached views ask again for the column count and the header texts.
    beginResetModel();
    FColumns = std::move(columns);
    endResetModel();
}

void TMeshListModel::SetRows(std::vector<TGridData> rows) {
    beginResetModel();
    FRows = std::move(rows);
    // The index map must be current before endResetModel, because views query rows as soon as the
    // reset ends.
    Reindex();
    endResetModel();
}

// Maps each row's TGridData::Index to its position; it has to be rebuilt after anything that moves
// rows, such as an erase or a sort.
void TMeshListModel::Reindex() {
    FRowOfIndex.clear();
    FRowOfIndex.reserve(FRows.size());
    // Several rows for one Index cannot arise here, but the last would win.
    for (std::size_t r = 0; r < FRows.size(); ++r)
        FRowOfIndex[FRows[r].Index] = int(r);
}

// Returns -1 when the point is not in the list.
int TMeshListModel::RowOfIndex(std::int32_t index) const {
    const auto it = FRowOfIndex.find(index);
    return it == FRowOfIndex.end() ? -1 : it->second;
}

// A listed point is replaced in place and its whole row repainted. An unlisted one is appended at
// the end, unsorted until the next sort, and only its own map entry is added because no other row
// moves.
void TMeshListModel::UpdateRow(const TGridData& data) {
    const int row = RowOfIndex(data.Index);
    if (row >= 0) {
        FRows[std::size_t(row)] = data;
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    const int n = int(FRows.size());
    beginInsertRows({}, n, n);
    FRows.push_back(data);
    FRowOfIndex[data.Index] = n;
    endInsertRows();
}

// Erasing shifts every later row up by one, so the whole map is rebuilt; returns false when the
// point is not listed.
bool TMeshListModel::RemoveIndex(std::int32_t idx) {
    const int row = RowOfIndex(idx);
    if (row < 0)
        return false;
    beginRemoveRows({}, row, row);
    FRows.erase(FRows.begin() + row);
    Reindex();
    endRemoveRows();
    return true;
}

// An out-of-range column is ignored. Rows are ordered by CompareMeshRows on that column's value;
// each click sorts the same way and never toggles the direction.
void TMeshListModel::SortByColumn(int column) {
    if (column < 0 || std::size_t(column) >= FColumns.size())
        return;
    const TMeshValue by = FColumns[std::size_t(column)].Value;
    beginResetModel();
    MergeSort(FRows, [by](const TGridData& a, const TGridData& b) { return CompareMeshRows(a, b, by); });
    Reindex();
    endResetModel();
}

// A flat list: any valid parent has no children.
int TMeshListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FRows.size());
}

int TMeshListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(FColumns.size());
}

// Each cell's text comes from MeshListText for its column's value, and every cell is
// right-aligned.
QVariant TMeshListModel::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || std::size_t(idx.row()) >= FRows.size() ||
        std::size_t(idx.column()) >= FColumns.size())
        return {};
    if (role == Qt::DisplayRole)
        return Q(MeshListText(FRows[std::size_t(idx.row())], FColumns[std::size_t(idx.column())].Value));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Only horizontal headers have text; the vertical header gets nothing.
QVariant TMeshListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || std::size_t(section) >= FColumns.size())
        return {};
    if (role == Qt::DisplayRole)
        return Q(FColumns[std::size_t(section)].Title);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// --- the window -----------------------------------------------------------------------

TMeshInputForm::TMeshInputForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    // Closing frees the window, and the installer's QPointer then reads null so a new editor is
    // made next time.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("メッシュデータ編集"));
    FMinWidth = 2 * kKeyColumnWidth + 9 * kValueColumnWidth + 30;
    setMinimumSize(FMinWidth, 240);
    resize(FMinWidth, 480);

    auto* root = new QVBoxLayout(this);
    // Two rows with one fixed row: row 0 holds the column headings and row 1 is the only input
    // row.
    FStringGrid1 = new TEntryGrid(2, kMeshInputColumns, 1, 0, this);
    FStringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    FStringGrid1->setAccessibleName(QStringLiteral("入力行"));
    root->addWidget(FStringGrid1);

    auto* bar = new QHBoxLayout;
    FRegisterButton = new QPushButton(QStringLiteral("登 録"), this);
    FDeleteButton = new QPushButton(QStringLiteral("削　除"), this);
    FCsvInputButton = new QPushButton(QStringLiteral("CSV入力"), this);
    FPrintButton = new QPushButton(QStringLiteral("印刷"), this);
    FCsvOutputButton = new QPushButton(QStringLiteral("CSV出力"), this);
    FHelpButton = new QPushButton(QStringLiteral("ヘルプ"), this);
    for (QPushButton* b :
         {FRegisterButton, FDeleteButton, FCsvInputButton, FPrintButton, FCsvOutputButton, FHelpButton}) {
        // Enter presses the focused button, as Space does: the input row's
        // Enter ends on 登 録.
        b->setAutoDefault(true);
        bar->addWidget(b);
    }
    // The stretch goes before the sixth button, so 'help' sits alone at the right end.
    bar->insertStretch(5, 1);
    // These stay disabled until SetPrintOut or SetCsvInput supplies what they need.
    FPrintButton->setEnabled(false);
    FCsvInputButton->setEnabled(false);
    root->addLayout(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    auto* pageBar = new QHBoxLayout;
    FXPageButton = new QPushButton(QStringLiteral("Ｘ座標"), left);
    FYPageButton = new QPushButton(QStringLiteral("Ｙ座標"), left);
    // A button group is exclusive by default, so checking one page button unchecks the other.
    auto* pageGroup = new QButtonGroup(left);
    for (QPushButton* b : {FXPageButton, FYPageButton}) {
        b->setCheckable(true);
        b->setAutoDefault(true);
        pageGroup->addButton(b);
        pageBar->addWidget(b);
    }
    leftLay->addLayout(pageBar);
    FPages = new QStackedWidget(left);
    FTreeViewX = new QTreeWidget(FPages);
    FTreeViewY = new QTreeWidget(FPages);
    for (QTreeWidget* t : {FTreeViewX, FTreeViewY}) {
        t->setHeaderHidden(true);
        t->setUniformRowHeights(true);
        FPages->addWidget(t);
        // A mouse click and keyboard activation both apply the node as the list filter.
        connect(t, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeClick(node); });
        connect(t, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* node) { TreeClick(node); });
    }
    FTreeViewX->setObjectName(QStringLiteral("TreeViewX"));
    FTreeViewY->setObjectName(QStringLiteral("TreeViewY"));
    FTreeViewX->setAccessibleName(QStringLiteral("Ｘ座標"));
    FTreeViewY->setAccessibleName(QStringLiteral("Ｙ座標"));
    leftLay->addWidget(FPages, 1);

    FListModel = new TMeshListModel(this);
    FListView1 = new QTreeView(splitter);
    FListView1->setObjectName(QStringLiteral("ListView1"));
    FListView1->setAccessibleName(QStringLiteral("メッシュデータ一覧"));
    FListView1->setModel(FListModel);
    FListView1->setRootIsDecorated(false);
    FListView1->setUniformRowHeights(true);
    FListView1->setItemsExpandable(false);
    FListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    FListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListView1->header()->setSectionsClickable(true);
    FListView1->header()->setStretchLastSection(false);
    FListView1->header()->setMinimumSectionSize(16);
    splitter->addWidget(left);
    splitter->addWidget(FListView1);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The tree side starts 150 pixels wide and the list takes the rest.
    splitter->setSizes({150, FMinWidth - 150});
    root->addWidget(splitter, 1);

    // Clicking a heading sorts by that column.
    connect(FListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { FListModel->SortByColumn(section); });
    // Keeps each column between the width limits its TMeshListColumn gives.
    connect(FListView1->header(), &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) { ClampSection(section, newSize); });
    // Clearing the selection reports an invalid index, which must not touch the input row.
    connect(FListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    SelectListRow(current.row());
            });
    // Toggled, not clicked: a screen reader or a test script toggles a checkable button through
    // its accessibility action, which changes its state without a click.
    connect(FXPageButton, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            ShowPage(true);
    });
    connect(FYPageButton, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            ShowPage(false);
    });
    connect(FRegisterButton, &QPushButton::clicked, this, [this] { Register(); });
    connect(FDeleteButton, &QPushButton::clicked, this, [this] { Delete(); });
    connect(FCsvInputButton, &QPushButton::clicked, this, [this] { CsvInput(); });
    connect(FCsvOutputButton, &QPushButton::clicked, this, [this] { CsvOutput(); });
    connect(FPrintButton, &QPushButton::clicked, this, [this] { InputPrintOut(); });
    connect(FHelpButton, &QPushButton::clicked, this, [this] {
        if (FHelp)
            FHelp(QStringLiteral("DataMenu"), QStringLiteral("MeshInput"));
    });
    connect(FStringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int pr, int pc) { InputCellChanged(r, c, pr, pc); });

    // Starts on the Y page, which also sorts the still empty list.
    SetupInputGrid();
    ShowPage(false);
}

TMeshInputForm::~TMeshInputForm() = default;

// The grid reports its editors' keys, and its own, to eventFilter so Enter moves through the row.
// The header row is two text lines plus 4 pixels and the input row one line plus 8. FitToCells
// comes last because it measures the sizes set before it.
void TMeshInputForm::SetupInputGrid() {
    TEntryGrid* g = FStringGrid1;
    g->SetTextInset(4, 2);
    g->SetSunkenCells(true);
    g->SetWrapFixedText(true);
    g->SetEditorEventFilter(this);
    g->installEventFilter(this);
    for (int c = 0; c < kMeshInputColumns; ++c) {
        g->setColumnWidth(c, c <= 1 ? kKeyColumnWidth : kValueColumnWidth);
        g->SetCellAlignment(0, c, Qt::AlignCenter);
        g->SetCellAlignment(1, c, Qt::AlignRight | Qt::AlignVCenter);
    }
    const int line = g->fontMetrics().height();
    g->setRowHeight(0, 2 * line + 4);
    g->setRowHeight(1, line + 8);
    g->FitToCells();
}

// A null form disables CSV入力 again.
void TMeshInputForm::SetCsvInput(TCSVInputForm* form) {
    FCsvInput = form;
    FCsvInputButton->setEnabled(form != nullptr);
}

// The prompter belongs to the document, so without one the error is not shown.
void TMeshInputForm::ShowError(const std::string& message) {
    if (FInputData)
        FInputData->Prompter().Notify(message, kErrorCaption, TMsgIcon::Error);
}

// Each new document discards the old rows, trees, filter and input row through Rebuild.
void TMeshInputForm::SetInputData(TInputData* doc) {
    FInputData = doc;
    Rebuild();
}

void TMeshInputForm::Rebuild() {
    if (!FInputData)
        return;
    const TInputData& doc = *FInputData;
    // Headings depend on the document's SolidType and arrive with CR LF line breaks, which LfText
    // turns into LF.
    const TMeshInputRow headers = MeshInputHeaders(doc.SolidType());
    for (int c = 0; c < kMeshInputColumns; ++c) {
        FStringGrid1->SetCellText(0, c, LfText(headers[std::size_t(c)]));
        // Which input cells are editable depends on the document, so a closed cell follows each
        // change of document.
        FStringGrid1->SetCellKind(1, c,
                                  IsMeshInputColumnOpen(doc, c) ? TCellKind::Editable : TCellKind::Closed);
    }

    // The list is emptied and not refilled; it stays empty until a tree node is clicked.
    FListModel->Clear();
    const std::vector<TMeshListColumn> cols = MeshListColumns(doc);
    FListModel->SetColumns(cols);
    for (std::size_t i = 0; i < cols.size(); ++i)
        FListView1->header()->resizeSection(int(i), cols[i].Width);
    // The filter returns to the root, so a later Register lists every point.
    ClearTrees();
    FFilterX = FFilterY = 0;
    FFilterC = NodeRoot;

    {
        // The cursor and progress window last until both trees are filled, even if reading throws.
        TBusyWindow busy(FProgressWindow);
        IProgress* progress = FProgress;
        const std::int32_t count = doc.MeshCount();
        if (progress) {
            progress->Init();
            progress->Title(kRebuildTitle);
            progress->SetMin(0);
            // Positions run over the loop counter, 0 to count-1.
            progress->SetMax(count - 1);
            progress->SetPosition(0);
        }
        // Groups are collected first and put into the trees in one go, in order.
        std::map<std::int32_t, TGridData> xs;
        std::map<std::int32_t, TGridData> ys;
        for (std::int32_t i = 0; i < count; ++i) {
            // Example with 3000 points: progress is shown at 0, 1024 and 2048, then at 2999 so the
            // bar ends full.
            if (progress && (i % kProgressStride == 0 || i == count - 1)) {
                progress->SetPosition(i);
                progress->ProcessEvents();
            }
            // The slot number is zero-based; a record whose Index is 0 holds no point and gets no
            // group.
            const TGridData d = doc.GetIndexToData(i);
            if (d.Index == 0)
                continue;
            // try_emplace keeps the first point met for each X and Y. The maps are ordered, so the
            // nodes are added in ascending key order.
            xs.try_emplace(d.X, d);
            ys.try_emplace(d.Y, d);
        }
        QList<QTreeWidgetItem*> xNodes;
        for (const auto& [x, d] : xs) {
            QTreeWidgetItem* node = MakeNode(QString::number(x), d.X, d.Y, NodeX);
            FXGroups.emplace(x, node);
            xNodes.append(node);
        }
        QList<QTreeWidgetItem*> yNodes;
        for (const auto& [y, d] : ys) {
            QTreeWidgetItem* node = MakeNode(QString::number(y), d.X, d.Y, NodeY);
            FYGroups.emplace(y, node);
            yNodes.append(node);
        }
        // Each tree gets all its children in one call instead of one insertion per group.
        FXTopNode->addChildren(xNodes);
        FYTopNode->addChildren(yNodes);
    }
    // Expanded only after filling, so the groups are visible at once.
    FXTopNode->setExpanded(true);
    FYTopNode->setExpanded(true);
    ClearInputRow();
}

// The group maps are cleared before the trees, whose clear deletes the items those maps point to;
// each tree then gets a new root of kind NodeRoot.
void TMeshInputForm::ClearTrees() {
    FXGroups.clear();
    FYGroups.clear();
    FTreeViewX->clear();
    FTreeViewY->clear();
    FXTopNode = MakeNode(QString::fromUtf8(kRootText), 0, 0, NodeRoot);
    FYTopNode = MakeNode(QString::fromUtf8(kRootText), 0, 0, NodeRoot);
    FTreeViewX->addTopLevelItem(FXTopNode);
    FTreeViewY->addTopLevelItem(FYTopNode);
}

// A key that already has a node is left alone. upper_bound finds the first group with a larger
// key, and the new node is inserted before that node's position: with keys 10 and 30, key 20 goes
// in at 30's place.
void TMeshInputForm::AddGroup(bool xTree, std::int32_t key, const TGridData& data) {
    auto& groups = xTree ? FXGroups : FYGroups;
    if (groups.count(key))
        return;
    QTreeWidgetItem* root = xTree ? FXTopNode : FYTopNode;
    QTreeWidgetItem* node = MakeNode(QString::number(key), data.X, data.Y, xTree ? NodeX : NodeY);
    // Kept in order of the key, as the tree is sorted after every insertion.
    const auto next = groups.upper_bound(key);
    if (next == groups.end())
        root->addChild(node);
    else
        root->insertChild(root->indexOfChild(next->second), node);
    groups.emplace(key, node);
}

void TMeshInputForm::InsertGroups(const TGridData& data) {
    AddGroup(true, data.X, data);
    AddGroup(false, data.Y, data);
}

// Empty records never pass. An X node keeps points with its X, a Y node those with its Y, and the
// root keeps every point.
bool TMeshInputForm::PassesFilter(const TGridData& d) const {
    if (d.Index == 0)
        return false;
    switch (FFilterC) {
    case NodeX:
        return d.X == FFilterX;
    case NodeY:
        return d.Y == FFilterY;
    default:
        return true;
    }
}

// Every click scans every point of the document, replaces the list's rows and sorts them for the
// current page.
void TMeshInputForm::TreeClick(QTreeWidgetItem* node) {
    if (!node || !FInputData)
        return;
    FFilterX = node->data(0, kRoleX).toInt();
    FFilterY = node->data(0, kRoleY).toInt();
    FFilterC = node->data(0, kRoleKind).toInt();
    std::vector<TGridData> rows;
    for (std::int32_t i = 0; i < FInputData->MeshCount(); ++i) {
        TGridData d = FInputData->GetIndexToData(i);
        if (PassesFilter(d))
            rows.push_back(d);
    }
    FListModel->SetRows(std::move(rows));
    SortListByPage();
}

// Sorts by list column 1 on the X page and column 2 on the Y page.
void TMeshInputForm::SortListByPage() {
    FListModel->SortByColumn(FXPage ? 1 : 2);
}

// The blocker stops setChecked from emitting toggled and calling ShowPage a second time; the other
// button's toggled(false) is ignored by its handler.
void TMeshInputForm::ShowPage(bool xPage) {
    FXPage = xPage;
    FPages->setCurrentWidget(xPage ? FTreeViewX : FTreeViewY);
    {
        const QSignalBlocker quiet(xPage ? FXPageButton : FYPageButton);
        (xPage ? FXPageButton : FYPageButton)->setChecked(true);
    }
    SortListByPage();
}

// resizeSection emits sectionResized again, with the clamped size this time, and that call passes
// unchanged and stops.
void TMeshInputForm::ClampSection(int section, int newSize) {
    const auto& cols = FListModel->Columns();
    if (section < 0 || std::size_t(section) >= cols.size())
        return;
    const TMeshListColumn& c = cols[std::size_t(section)];
    const int clamped = std::clamp(newSize, c.MinWidth, c.MaxWidth);
    if (clamped != newSize)
        FListView1->header()->resizeSection(section, clamped);
}

// List rows carry the one-based Index and GetIndexToData takes a zero-based slot, hence the -1;
// the point is read fresh from the document.
void TMeshInputForm::SelectListRow(int row) {
    if (!FInputData || row < 0 || row >= FListModel->rowCount())
        return;
    FillInputRow(FInputData->GetIndexToData(FListModel->Row(row).Index - 1));
}

QString TMeshInputForm::InputText(int col) const {
    return FStringGrid1->CellText(1, col);
}

void TMeshInputForm::SetInputText(int col, const QString& text) {
    FStringGrid1->SetCellText(1, col, text);
}

// Texts of input row 1 as UTF-8, one per column.
TMeshInputRow TMeshInputForm::InputRow() const {
    TMeshInputRow row;
    for (int c = 0; c < kMeshInputColumns; ++c)
        row[std::size_t(c)] = S(InputText(c));
    return row;
}

// FillMeshInputRow starts from the texts now in the row, so any column it leaves untouched keeps
// what was typed. FInputIndex becomes the record's Index, which is 0 for an empty record.
void TMeshInputForm::FillInputRow(const TGridData& data) {
    TMeshInputRow row = InputRow();
    FillMeshInputRow(row, data);
    for (int c = 0; c < kMeshInputColumns; ++c)
        SetInputText(c, Q(row[std::size_t(c)]));
    FInputIndex = data.Index;
}

void TMeshInputForm::ClearInputRow() {
    for (int c = 0; c < kMeshInputColumns; ++c)
        SetInputText(c, QString());
    FInputIndex = 0;
}

// Reads the coordinates typed into the row and looks that point up. A found point, or any record
// when SolidType is 0, fills the row and sets FInputIndex through FillInputRow.
void TMeshInputForm::LookupTypedPoint() {
    if (!FInputData)
        return;
    const TMeshInputRow row = InputRow();
    const TGridData typed = ReadMeshInputRow(row, 0);
    const TGridData found = FInputData->GetXYToData(typed.X, typed.Y);
    if (found.Index > 0 || FInputData->SolidType() == 0)
        FillInputRow(found);
    else
        // The row now names a point that does not exist: registering it must
        // add that point, not overwrite the one shown before.
        FInputIndex = 0;
}

// Looks up the point only when the cursor leaves column 1 for another editable cell of the input
// row, that is, after both key columns have been passed.
void TMeshInputForm::InputCellChanged(int row, int col, int /*prevRow*/, int prevCol) {
    if (row == 1 && prevCol == 1 && col != 1 && col >= 0 &&
        FStringGrid1->CellKind(1, col) == TCellKind::Editable)
        LookupTypedPoint();
}

// The commit must come first so the cell's text is in its item. With no current column the search
// starts before column 0. When no open column follows, the focus leaves the grid.
void TMeshInputForm::InputEnter() {
    FStringGrid1->CommitEditor();
    const int col = FStringGrid1->currentColumn();
    const int next = FInputData ? NextOpenMeshInputColumn(*FInputData, col < 0 ? -1 : col) : -1;
    if (next >= 0)
        FStringGrid1->setCurrentCell(1, next);
    else
        focusNextChild();
}

// Returns at once without a document; the commit makes text still in the editor count.
void TMeshInputForm::Register() {
    if (!FInputData)
        return;
    FStringGrid1->CommitEditor();
    TGridData d = ReadMeshInputRow(InputRow(), 0);
    // The X and Y in the row at this moment name the point, whatever was
    // selected before they were typed over.
    d.Index = MeshRegisterIndex(*FInputData, FInputIndex, d.X, d.Y);
    // On failure the input row keeps its texts so the entry can be corrected.
    try {
        FInputData->SetMeshData(d);
    } catch (const std::exception& e) {
        ShowError(UserMessage(e));
        return;
    }
    // An existing point keeps its indices, whatever was typed.
    const TGridData stored = FInputData->GetIndexToData(d.Index - 1);
    if (stored.Index > 0) {
        InsertGroups(stored);
        // The point is listed or updated only if it belongs under the tree node that was last
        // clicked.
        if (PassesFilter(stored))
            FListModel->UpdateRow(stored);
    }
    FXTopNode->setExpanded(true);
    FYTopNode->setExpanded(true);
    // The row is emptied and the cursor put on column 0 for the next entry.
    ForgetListChoice();
    ClearInputRow();
    FStringGrid1->setFocus();
    FStringGrid1->setCurrentCell(1, 0);
}

void TMeshInputForm::Delete() {
    // Nothing happens unless the input row shows an existing point.
    if (!FInputData || FInputIndex <= 0)
        return;
    // Copied before ClearInputRow sets FInputIndex to 0.
    const std::int32_t index = FInputIndex;
    const TGridData d = FInputData->GetIndexToData(index - 1);
    ClearInputRow();
    FStringGrid1->setCurrentCell(1, 0);
    FStringGrid1->setFocus();
    // A point deleted meanwhile has no indices any more; deleting by the
    // default record's (0, 0) would remove an unrelated point.
    if (d.Index > 0) {
        try {
            // The list row goes only if the document reports that the point was deleted.
            if (FInputData->DeleteMeshData(d.X, d.Y))
                FListModel->RemoveIndex(index);
        } catch (const std::exception& e) {
            ShowError(UserMessage(e));
        }
    }
    // Removing the row makes the next one current, which would show that
    // point in the row without it being the one a second 削　除 deletes. The
    // row stays empty and no list row is chosen until the user chooses one.
    ForgetListChoice();
    // Clears again because removing the row can make another row current, which fills the input
    // row through SelectListRow.
    ClearInputRow();
}

void TMeshInputForm::ForgetListChoice() {
    // No current row: choosing any row, the next one too, fills the input row.
    FListView1->selectionModel()->clear();
}

// The window is rebuilt only after an accepted import. MeshImported is emitted after raising the
// window, so it is sent only after the editor has its own data again.
void TMeshInputForm::CsvInput() {
    if (!FInputData || !FCsvInput)
        return;
    bool imported = false;
    try {
        FCsvInput->SetInputData(FInputData);
        if (FCsvInput->Execute()) {
            Rebuild();
            imported = true;
        }
    } catch (const std::exception& e) {
        ShowError(UserMessage(e));
    }
    // The file and preview dialogs hand the focus back to the main window
    // when they close; the user goes on working here.
    raise();
    activateWindow();
    if (imported)
        emit MeshImported();
}

void TMeshInputForm::CsvOutput() {
    if (!FInputData)
        return;
    QString path;
    // FPickSave, when set, takes the place of the dialog; an empty path means cancel and writes
    // nothing.
    if (FPickSave) {
        path = FPickSave();
    } else {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(EntryNameFilters(QString::fromUtf8(kSaveFilter)));
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().front();
    }
    if (path.isEmpty())
        return;
    try {
        WriteMeshDataCsv(*FInputData, path.toStdString());
    } catch (const std::exception& e) {
        ShowError(UserMessage(e));
    }
}

// An empty function disables the print button.
void TMeshInputForm::SetPrintOut(std::function<void(TInputData&)> print) {
    FPrintOut = std::move(print);
    FPrintButton->setEnabled(bool(FPrintOut));
}

void TMeshInputForm::InputPrintOut() {
    if (FInputData == nullptr || !FPrintOut)
        return;
    // Worded by the guard as every command's error is; never the library's bare text.
    RunGuarded(&FInputData->Prompter(), [this] { FPrintOut(*FInputData); });
}

// Watches the grid and, through SetEditorEventFilter, its cell editors. A Return or Enter from
// either is consumed and runs InputEnter, so the editor never sees it; every other event goes on
// as usual.
bool TMeshInputForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        const bool inGrid = w && (w == FStringGrid1 || FStringGrid1->isAncestorOf(w));
        if (inGrid && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            InputEnter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kavelto::ui
