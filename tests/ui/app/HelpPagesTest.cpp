// The help pages against the program: every help topic a window opens has its page and its
// section, every link and picture on the pages leads somewhere, and the contents page, the
// README and the version box tell the same name, version and setup commands.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/app/AboutUnit.h"
#include "ui/app/AppSetup.h"
#include "ui/app/HelpPageReader.h"
#include "ui/app/HelpUnit.h"

namespace kavelto::ui {
namespace {

using test::HelpPagesDir;
using test::ReadHelpPage;
using test::THelpPage;

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// A help request written in the sources: which topic and anchor, and where.
struct THelpCall {
    QString Topic;
    QString Anchor;
    QString Place; // file:line
};

// Every help request in the windows' sources. The windows ask for help in three ways: their
// own help callback FHelp, the main window's OpenHelp and the plan view's MakeHelpButton,
// always with the topic and anchor written out. A call that passes on what it was given
// (`topic, anchor`), a declaration, and the contents (two empty strings) name no topic of
// their own. Any other way of writing a help call is reported, so that a new help button
// cannot escape this test by being written differently.
std::vector<THelpCall> HelpCallsInSources(QStringList& unreadable) {
    static const QRegularExpression call(QStringLiteral(R"re(\b(?:OpenHelp|FHelp|MakeHelpButton)\()re"));
    static const QRegularExpression literal(QStringLiteral(
        R"re(^\s*QStringLiteral\("([^"]*)"\)\s*,\s*(?:QStringLiteral\("([^"]*)"\)|QString\(\))\s*\))re"));
    static const QRegularExpression passedOn(QStringLiteral(
        R"re(^\s*(?:topic\s*,\s*anchor|helpTxt\s*,\s*anchor|QString\(\)\s*,\s*QString\(\))\s*\))re"));
    std::vector<THelpCall> calls;
    QDirIterator files(QStringLiteral(KAVELTO_SOURCE_DIR "/src/ui"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString text = ReadText(path);
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString rest = text.mid(m.capturedEnd());
            const QString place = QFileInfo(path).fileName() + QLatin1Char(':') +
                                  QString::number(text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1);
            const QString args = rest.left(rest.indexOf(QLatin1Char(')')) + 1);
            if (const QRegularExpressionMatch lit = literal.match(rest); lit.hasMatch()) {
                calls.push_back({lit.captured(1), lit.captured(2), place});
            } else if (args.contains(QLatin1String("const QString&")) || passedOn.match(rest).hasMatch()) {
                continue;
            } else {
                unreadable << place + QStringLiteral(": ") + args;
            }
        }
    }
    return calls;
}

TEST(HelpPages, EveryHelpTopicOfTheWindowsHasItsPageAndSection) {
    QStringList unreadable;
    const std::vector<THelpCall> calls = HelpCallsInSources(unreadable);
    EXPECT_TRUE(unreadable.isEmpty()) << "help calls whose topic this test cannot read:\n"
                                      << unreadable.join(QLatin1Char('\n')).toStdString();
    // The scan itself works: the balancing dialog's help is among what it found.
    const auto balancing = std::find_if(calls.begin(), calls.end(), [](const THelpCall& c) {
        return c.Topic == QLatin1String("DataMenu") && c.Anchor == QLatin1String("CalcCarry");
    });
    ASSERT_NE(balancing, calls.end());
    EXPECT_GE(calls.size(), 16u);

    std::map<QString, THelpPage> pages;
    for (const THelpCall& c : calls) {
        SCOPED_TRACE(c.Place.toStdString() + " " + c.Topic.toStdString() + " #" + c.Anchor.toStdString());
        const QString path = QDir(HelpPagesDir()).filePath(HelpPageName(c.Topic));
        ASSERT_TRUE(QFileInfo(path).isFile()) << "no page " << path.toStdString();
        if (!pages.count(path)) {
            pages[path] = ReadHelpPage(path);
        }
        if (!c.Anchor.isEmpty()) {
            EXPECT_TRUE(pages[path].Anchors.contains(c.Anchor)) << "no section " << c.Anchor.toStdString();
        }
    }
}

TEST(HelpPages, EveryLinkAndPictureLeadsSomewhereAndEveryPageIsReachable) {
    const QDir dir(HelpPagesDir());
    std::map<QString, THelpPage> pages;
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        pages[name] = ReadHelpPage(dir.filePath(name));
    }
    ASSERT_TRUE(pages.count(QString::fromLatin1(kHelpContentsPage)));

    QSet<QString> picturesUsed;
    for (const auto& [name, page] : pages) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(page.Title.isEmpty()) << "a page needs a title for the help window's caption";
        for (const QString& href : page.Links) {
            SCOPED_TRACE(href.toStdString());
            const QUrl url(href);
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
                continue; // opens in the web browser
            }
            ASSERT_TRUE(url.scheme().isEmpty()) << "a link the help window cannot follow";
            const QString target = url.path().isEmpty() ? name : QDir::cleanPath(url.path());
            ASSERT_TRUE(pages.count(target)) << "no page " << target.toStdString();
            if (url.hasFragment()) {
                EXPECT_TRUE(pages[target].Anchors.contains(url.fragment())) << "no section there";
            }
        }
        for (const QString& src : page.Pictures) {
            SCOPED_TRACE(src.toStdString());
            EXPECT_FALSE(QImage(dir.filePath(src)).isNull()) << "no picture";
            picturesUsed.insert(QDir::cleanPath(src));
        }
    }

    // Every page can be reached from the contents, and no picture lies there unused (the
    // pictures are part of what is installed).
    std::set<QString> reached;
    std::vector<QString> todo{QString::fromLatin1(kHelpContentsPage)};
    while (!todo.empty()) {
        const QString name = todo.back();
        todo.pop_back();
        if (!reached.insert(name).second || !pages.count(name)) {
            continue;
        }
        for (const QString& href : pages[name].Links) {
            const QUrl url(href);
            if (url.scheme().isEmpty() && !url.path().isEmpty()) {
                todo.push_back(QDir::cleanPath(url.path()));
            }
        }
    }
    for (const auto& [name, page] : pages) {
        EXPECT_TRUE(reached.count(name)) << name.toStdString() << " cannot be reached from the contents";
    }
    for (const QString& picture : QDir(dir.filePath(QStringLiteral("images"))).entryList(QDir::Files)) {
        EXPECT_TRUE(picturesUsed.contains(QStringLiteral("images/") + picture))
            << picture.toStdString() << " is on no page";
    }
}

// The commands in the README's "Two commands" block, or in the contents page's setup block:
// the lines that start with "./", up to the first blank.
QStringList SetupCommands(const QString& block) {
    QStringList commands;
    for (const QString& line : block.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("./"))) {
            commands << t.section(QLatin1Char(' '), 0, 0);
        }
    }
    return commands;
}

TEST(HelpPages, ContentsReadmeAndVersionBoxAgree) {
    const QString version = QString::fromLatin1(ProgramVersion());
    const QString named = QString::fromLatin1(kAppTitle) + QLatin1Char(' ') + version;

    TAboutBox about;
    EXPECT_EQ(about.ProductName()->text(), QString::fromLatin1(kAppTitle));
    EXPECT_TRUE(about.Version()->text().startsWith(version));

    const QString readme = ReadText(QStringLiteral(KAVELTO_SOURCE_DIR "/README.md"));
    ASSERT_FALSE(readme.isEmpty());
    EXPECT_TRUE(readme.contains(named)) << "the README names " << named.toStdString();
    const QRegularExpression readmeBlock(QStringLiteral(R"(## Two commands.*?```sh\n(.*?)```)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QStringList readmeCommands = SetupCommands(readmeBlock.match(readme).captured(1));

    const QString contents = ReadText(QDir(HelpPagesDir()).filePath(QString::fromLatin1(kHelpContentsPage)));
    const QRegularExpression contentsVersion(QStringLiteral(R"(id="version">([^<]*)<)"));
    EXPECT_EQ(contentsVersion.match(contents).captured(1), named);
    const QRegularExpression contentsBlock(QStringLiteral(R"(id="setup".*?<pre>(.*?)</pre>)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QStringList contentsCommands = SetupCommands(contentsBlock.match(contents).captured(1));

    EXPECT_EQ(readmeCommands, (QStringList{QStringLiteral("./run.sh"), QStringLiteral("./test.sh")}));
    EXPECT_EQ(contentsCommands, readmeCommands);
}

} // namespace
} // namespace kavelto::ui
