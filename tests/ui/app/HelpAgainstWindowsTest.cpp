// The help pages against the windows themselves: every menu path a page names ("データ操作 ›
// 土量計算", 「ファイル」›「印刷」›「データ印刷」) is a path of the program's menus, and every text
// a page quotes in 「」 is something the program shows — a caption of its windows as they are
// built, or a message or heading written in its sources. So the help cannot drift from the
// program unnoticed.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/common/Prompter.h"
#include "ui/app/AppWindows.h"
#include "ui/app/HelpPageReader.h"
#include "ui/app/MainUnit.h"

namespace kavelto::ui {
namespace {

using test::HelpPagesDir;

// A menu of the program and what it holds.
struct TMenuNode {
    QString Text;
    std::vector<TMenuNode> Items;
};

TMenuNode MenuTree(const QMenu& menu, const QString& text) {
    TMenuNode node{text, {}};
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            continue;
        }
        node.Items.push_back(a->menu() != nullptr ? MenuTree(*a->menu(), a->text())
                                                  : TMenuNode{a->text(), {}});
    }
    return node;
}

void AllMenus(const TMenuNode& node, std::vector<const TMenuNode*>& out) {
    if (!node.Items.empty()) {
        out.push_back(&node);
    }
    for (const TMenuNode& item : node.Items) {
        AllMenus(item, out);
    }
}

// Follows a path from any menu (a path may start at a submenu, as a page on one menu writes
// "印刷 › データ印刷"). Empty when it holds; otherwise the element that was not found.
QString FollowPath(const std::vector<const TMenuNode*>& menus, const QStringList& path) {
    for (const TMenuNode* start : menus) {
        if (start->Text != path[0]) {
            continue;
        }
        const TMenuNode* node = start;
        int i = 1;
        for (; i < path.size(); ++i) {
            const TMenuNode* next = nullptr;
            for (const TMenuNode& item : node->Items) {
                if (item.Text == path[i]) {
                    next = &item;
                }
            }
            if (next == nullptr) {
                break;
            }
            node = next;
        }
        if (i == path.size()) {
            return {};
        }
    }
    return path.join(QStringLiteral(" › "));
}

// The plain text of a page as the help window shows it.
QString PageText(const QString& path) {
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(path));
    return browser.toPlainText();
}

QStringList HelpPages() {
    QStringList pages;
    QDirIterator it(HelpPagesDir(), {QStringLiteral("*.html")}, QDir::Files);
    while (it.hasNext()) {
        pages << it.next();
    }
    pages.sort();
    return pages;
}

const QRegularExpression& Quoted() {
    static const QRegularExpression re(QStringLiteral("「([^「」]*)」"));
    return re;
}

// The menu paths of one line: runs of elements joined by "›". An element at the start of a
// run is the menu title its text ends with (or the quoted text before the mark), one at the
// end the item its text starts with (or the quoted text after it).
std::vector<QStringList> PathsOf(const QString& line, const std::vector<const TMenuNode*>& menus) {
    std::vector<QStringList> paths;
    const QStringList parts = line.split(QChar(u'›'));
    if (parts.size() < 2 || line.trimmed().startsWith(QStringLiteral("目次"))) {
        return paths; // none, or the breadcrumb of a page
    }
    const auto quotedAtEnd = [](const QString& s) -> QString {
        const QString t = s.trimmed();
        if (!t.endsWith(u'」')) {
            return {};
        }
        const auto open = t.lastIndexOf(u'「');
        return open < 0 ? QString() : t.mid(open + 1, t.size() - open - 2);
    };
    const auto quotedAtStart = [](const QString& s) -> QString {
        const QString t = s.trimmed();
        if (!t.startsWith(u'「')) {
            return {};
        }
        const auto close = t.indexOf(u'」');
        return close < 0 ? QString() : t.mid(1, close - 1);
    };
    QStringList path;
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (i == 0) {
            QString first = quotedAtEnd(part);
            if (first.isEmpty()) {
                // The longest menu title the text ends with; else the text's last word.
                for (const TMenuNode* m : menus) {
                    if (part.endsWith(m->Text) && m->Text.size() > first.size()) {
                        first = m->Text;
                    }
                }
                if (first.isEmpty()) {
                    first = part.section(QRegularExpression(QStringLiteral("[\\s（(、。]")), -1);
                }
            }
            path << first;
            continue;
        }
        if (i + 1 < parts.size()) {
            const QString q = quotedAtStart(part);
            path << (q.isEmpty() ? part : q);
            continue;
        }
        QString last = quotedAtStart(part);
        if (last.isEmpty()) {
            // The longest item of any menu the text starts with; else its first word.
            for (const TMenuNode* m : menus) {
                for (const TMenuNode& item : m->Items) {
                    if (part.startsWith(item.Text) && item.Text.size() > last.size()) {
                        last = item.Text;
                    }
                }
            }
            if (last.isEmpty()) {
                last = part.section(QRegularExpression(QStringLiteral("[\\s（(、。]")), 0, 0);
            }
        }
        path << last;
    }
    paths.push_back(path);
    return paths;
}

// Everything the windows show as they are built: captions, titles, headings, list items and
// accessible names.
QStringList WindowTexts() {
    QStringList texts;
    for (QWidget* w : QApplication::allWidgets()) {
        texts << w->windowTitle() << w->accessibleName() << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            texts << b->text();
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            texts << l->text();
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            texts << g->title();
        }
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                texts << t->tabText(i);
            }
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) {
                texts << c->itemText(i);
            }
        }
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < l->count(); ++i) {
                texts << l->item(i)->text();
            }
        }
        if (auto* t = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < t->columnCount(); ++c) {
                if (const QTableWidgetItem* h = t->horizontalHeaderItem(c)) {
                    texts << h->text();
                }
                for (int r = 0; r < t->rowCount(); ++r) {
                    if (const QTableWidgetItem* item = t->item(r, c)) {
                        texts << item->text();
                    }
                }
            }
        }
        for (const QAction* a : w->actions()) {
            texts << a->text() << a->toolTip();
        }
    }
    texts.removeAll(QString());
    return texts;
}

// The string literals of the program's sources, with their line breaks taken out (a page
// quotes a message on one line).
QString SourceLiterals() {
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QString all;
    QDirIterator it(QStringLiteral(KAVELTO_SOURCE_DIR "/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            QString s = m.next().captured(1);
            s.remove(QStringLiteral("\\r")).remove(QStringLiteral("\\n"));
            s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            // Adjacent literals make one text ("…。\r\n" "保存しますか？").
            all += s;
        }
    }
    return all;
}

class HelpAgainstWindows : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TMainForm>();
        form->SetPrompter(&prompter);
        InstallWindows(*form);
        form->show();
        QApplication::processEvents(); // the plan view and its menu
        root.Text = QStringLiteral("(menu bar)");
        for (const QAction* a : form->menuBar()->actions()) {
            root.Items.push_back(MenuTree(*a->menu(), a->text()));
        }
        AllMenus(root, menus);
    }
    void TearDown() override { form.reset(); }

    TScriptedPrompter prompter;
    std::unique_ptr<TMainForm> form;
    TMenuNode root;
    std::vector<const TMenuNode*> menus;
};

TEST_F(HelpAgainstWindows, EveryMenuPathOfTheHelpIsAPathOfTheMenus) {
    int checked = 0;
    for (const QString& page : HelpPages()) {
        for (const QString& line : PageText(page).split(QChar(u'\n'))) {
            for (const QStringList& path : PathsOf(line, menus)) {
                ++checked;
                const QString missing = FollowPath(menus, path);
                EXPECT_TRUE(missing.isEmpty()) << QFileInfo(page).fileName().toStdString() << ": "
                                               << missing.toStdString() << "\n  in: " << line.toStdString();
            }
        }
    }
    // The getting-started page alone walks through a dozen menus.
    EXPECT_GT(checked, 10);
}

// The check above finds what it is meant to find.
TEST_F(HelpAgainstWindows, AMenuPathThatIsNotThereIsCaught) {
    struct Case {
        const char* line;
        bool holds;
    };
    const Case cases[] = {
        {"「データ操作」›「土量計算」を選ぶと", true},
        {"（ファイル › 印刷 › データ印刷と同じ）", true},
        {"「ファイル」›「印刷」›「土量計算印刷」を選ぶと", true},
        {"データ操作 › 運土線色変更、または", false},
        {"「ファイル」›「土量計算印刷」", false},
        {"目次 › 平面図 › 運土図(搬土図)", true}, // a breadcrumb, no menu path
    };
    for (const Case& c : cases) {
        bool holds = true;
        for (const QStringList& path : PathsOf(QString::fromUtf8(c.line), menus)) {
            holds = holds && FollowPath(menus, path).isEmpty();
        }
        EXPECT_EQ(holds, c.holds) << c.line;
    }
}

// The way a text reads: mnemonics ("印刷(&P)" reads 印刷(P)) and the kind of blank aside (the
// help window shows an ideographic space as a blank).
QString AsRead(QString s) {
    s.remove(QChar(u'&'));
    s.replace(QChar(0x3000), QChar(u' '));
    return s.simplified();
}

// Texts the program puts together from parts, which the help shows with the parts named:
// each of them was checked against its window by eye.
const char* const kComposed[] = {
    "層の種類は 1～5 の間で指定してください。", // the limit is a number in the source
    "土砂調整ポイント（X＝ ，Y＝ ）",           // labels around two edit boxes
    "Kavelto [ファイル名]",                     // the caption with a file's name
    "ブロック内 L=距離 V=土量",                 // plan labels with their values named
    "搬出先 No.番号 L=… V=…",
    "搬入元 No.番号 …",
    "120 点を読み込みました。", // the sample's count: GettingStarted runs the import and compares
};

TEST_F(HelpAgainstWindows, EveryQuotedTextIsSomethingTheProgramShows) {
    const QString shown = AsRead(WindowTexts().join(QChar(u'\n')));
    const QString literals = AsRead(SourceLiterals());
    for (const QString& page : HelpPages()) {
        const QString text = PageText(page);
        for (auto m = Quoted().globalMatch(text); m.hasNext();) {
            const QString quoted = m.next().captured(1);
            if (std::find_if(std::begin(kComposed), std::end(kComposed), [&](const char* c) {
                    return AsRead(QString::fromUtf8(c)) == AsRead(quoted);
                }) != std::end(kComposed)) {
                continue;
            }
            // "…" stands for what varies: each piece between must be shown.
            for (const QString& piece : quoted.split(QChar(u'…'), Qt::SkipEmptyParts)) {
                const QString p = AsRead(piece);
                if (p.size() < 2) {
                    continue;
                }
                EXPECT_TRUE(shown.contains(p) || literals.contains(p))
                    << QFileInfo(page).fileName().toStdString() << ": 「" << quoted.toStdString() << "」";
            }
        }
    }
}

} // namespace
} // namespace kavelto::ui
