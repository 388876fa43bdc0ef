/*
 * Runs the windowless PDF export from the command line. RunReportExport parses the options and
 * loads the project file. Chosen turns the --reports and --figures lists into printout ids, which
 * are gathered into a TReportJob of one list document (reports) and one page document (figures)
 * for WriteReportPdf. Parse and usage errors return 2 directly; errors thrown inside the batch
 * lambda (margins, paper, strength, unknown or unready printouts) are left to RunBatchMode. The
 * figure document holds a pointer to the loaded data, so that data must outlive the job.
 */
#include "ui/report/ReportExport.h"

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "ui/app/AppSetup.h"
#include "ui/report/ReportPdf.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QPageSize>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

namespace kavelto::ui {

namespace {

// The papers accepted by --paper and --figure-paper; B4 and B5 are the JIS sizes, not the ISO
// ones.
struct TPaperName {
    const char* Name;
    QPageSize::PageSizeId Id;
};
constexpr TPaperName kPaperNames[] = {{"A3", QPageSize::A3},    {"A4", QPageSize::A4},
                                      {"A5", QPageSize::A5},    {"B4", QPageSize::JisB4},
                                      {"B5", QPageSize::JisB5}, {"Letter", QPageSize::Letter}};

// The names of one kind of printout, in the order of the printout list.
QString NamesOf(bool figures) {
    QStringList names;
    for (const TPrintout& p : Printouts())
        if (IsFigure(p) == figures)
            names << QString::fromUtf8(p.Name.data(), qsizetype(p.Name.size()));
    return names.join(QStringLiteral(", "));
}

QString HelpText() {
    QString text = QStringLiteral(
        "Usage: kavelto --export-pdf OUT.pdf [options] FILE.msh\n"
        "Writes the calculation reports and plan figures of a project to a PDF file without a window.\n"
        "Without --reports every report the project's calculations allow is written.\n"
        "Without --figures the figures the print dialog checks at first are added: every figure the\n"
        "project's calculations allow (mesh-input and depth-map once there are mesh points,\n"
        "mesh-volumes once the volumes are computed, block-volumes and centroids once there are\n"
        "blocks, in-block-hauls once the hauls inside blocks are made, out-block-hauls, hauls and\n"
        "class-hauls once the haul plan is computed), with the background image and the\n"
        "impassable areas. Each figure is a plan sheet with a title block (project, plan, scale,\n"
        "date), on A3 landscape unless --figure-paper says otherwise.\n"
        "The number of pages is printed before they are written.\n\n"
        "Options:\n"
        "  --export-pdf OUT.pdf   the PDF file to write\n"
        "  --reports LIST         reports, comma separated, all, or none\n"
        "  --figures LIST         figures, comma separated, all, or none\n"
        "  --paper NAME           paper of the reports: A3, A4 (default), A5, B4, B5, Letter\n"
        "  --landscape            landscape paper for the reports (default portrait)\n"
        "  --figure-paper NAME    paper of the plan sheets: A3 (default), A4, A5, B4, B5, Letter\n"
        "  --figure-portrait      portrait plan sheets (default landscape)\n"
        "  --margins MM           margins on every side in millimetres (default 15)\n"
        "  --strength N           background image strength 0..100 (default 100)\n"
        "  --no-background        leave the background image out of the figures\n"
        "  --no-areas             leave the impassable areas out of the centroid and haul figures\n"
        "  --help                 this text\n\n");
    // The name lists come from the printout table, so the help names every printout it holds.
    text += QStringLiteral("Reports: ") + NamesOf(false) + QStringLiteral("\n");
    text += QStringLiteral("Figures: ") + NamesOf(true) + QStringLiteral("\n");
    return text;
}

// The printouts named in a list ("all": every one of the kind the phases allow, as the print
// dialog checks them at first; "none": nothing).
std::vector<TPrintoutId> Chosen(const QString& list, bool figures, const TInputData& doc) {
    std::vector<TPrintoutId> ids;
    // "none" and "all" count only as the whole list, after trimming. "all" silently skips
    // printouts whose calculations are not done, whereas a name given explicitly that is not ready
    // throws.
    if (list.trimmed() == QStringLiteral("none"))
        return ids;
    if (list.trimmed() == QStringLiteral("all")) {
        for (const TPrintout& p : Printouts())
            if (IsFigure(p) == figures && PrintoutReady(p, doc))
                ids.push_back(p.Id);
        return ids;
    }
    // Empty entries such as the one in "a,,b" are skipped, and names are trimmed before lookup. A
    // name of the other kind counts as unknown.
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::string name = item.trimmed().toStdString();
        const TPrintout* p = FindPrintout(name);
        if (p == nullptr || IsFigure(*p) != figures)
            throw std::invalid_argument("unknown " + std::string(figures ? "figure" : "report") + " '" +
                                        name + "'; see --help");
        // Unknown names raise std::invalid_argument; a known printout whose calculation is missing
        // raises EKaveltoError naming its caption.
        if (!PrintoutReady(*p, doc))
            throw EKaveltoError("「" + std::string(p->Caption) + "」を出力するための計算が済んでいません。");
        ids.push_back(p->Id);
    }
    return ids;
}

} // namespace

std::shared_ptr<TListDocument> MakeReportDocument(const TInputData& doc,
                                                  const std::vector<TPrintoutId>& reports) {
    auto list = std::make_shared<TListDocument>();
    bool first = true;
    // Walking the printout list rather than `reports` puts the reports in printout order, whatever
    // the order or repeats in `reports`. A page break goes before every report but the first.
    for (const TPrintout& p : Printouts()) {
        if (IsFigure(p) || std::find(reports.begin(), reports.end(), p.Id) == reports.end())
            continue;
        if (!first)
            list->AddNewPage();
        first = false;
        AddReport(*list, doc, p.Id);
    }
    return list;
}

std::shared_ptr<TPageDocument> MakeFigureDocument(TInputData& doc, const std::vector<TPrintoutId>& figures,
                                                  const TFigureOptions& options, const std::string& name) {
    auto pages = std::make_shared<TPageDocument>();
    pages->DocumentName = name;
    TInputData* d = &doc;
    // The document is captured by pointer, the ids and options by value. The callback builds the
    // pages from `doc` each time it runs, so `doc` must outlive the returned document.
    pages->OnPaperChange = [d, figures, options](TPageDocument& p) {
        BuildFigurePages(p, *d, figures, options);
    };
    return pages;
}

TReportJob MakeReportJob(const TInputData& doc, const std::string& fileName) {
    TReportJob job;
    job.ProjectTitle = doc.Title();
    const QFileInfo info(QString::fromStdString(fileName));
    job.FileName = info.fileName().toStdString();
    // For "/site/a.b.msh", FileName is "a.b.msh" and DocumentName "a.b". An empty name gives the
    // document name "Kavelto".
    job.DocumentName = fileName.empty() ? std::string("Kavelto") : info.completeBaseName().toStdString();
    return job;
}

bool WantsReportExport(int argc, char** argv) {
    return HasLongOption(argc, argv, "--export-pdf");
}

int RunReportExport(int argc, char** argv) {
    // No window is opened: the offscreen platform needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetupApplication(app);

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.msh"), QStringLiteral("the project"));
    const QCommandLineOption out(QStringLiteral("export-pdf"), QString(), QStringLiteral("OUT.pdf"));
    const QCommandLineOption reports(QStringLiteral("reports"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption figures(QStringLiteral("figures"), QString(), QStringLiteral("LIST"));
    // These defaults (A4, A3, 15, 100) are what value() returns when an option is absent.
    const QCommandLineOption paper(QStringLiteral("paper"), QString(), QStringLiteral("NAME"),
                                   QStringLiteral("A4"));
    const QCommandLineOption landscape(QStringLiteral("landscape"));
    const QCommandLineOption figurePaper(QStringLiteral("figure-paper"), QString(), QStringLiteral("NAME"),
                                         QStringLiteral("A3"));
    const QCommandLineOption figurePortrait(QStringLiteral("figure-portrait"));
    const QCommandLineOption margins(QStringLiteral("margins"), QString(), QStringLiteral("MM"),
                                     QStringLiteral("15"));
    const QCommandLineOption strength(QStringLiteral("strength"), QString(), QStringLiteral("N"),
                                      QStringLiteral("100"));
    const QCommandLineOption noBackground(QStringLiteral("no-background"));
    const QCommandLineOption noAreas(QStringLiteral("no-areas"));
    const QCommandLineOption help(QStringLiteral("help"));
    parser.addOptions({out, reports, figures, paper, landscape, figurePaper, figurePortrait, margins,
                       strength, noBackground, noAreas, help});
    // parse() is used rather than process(), so errors end here with status 2. --help is handled
    // by hand below, because no help option is registered with the parser.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::cerr << "kavelto: " << parser.errorText().toStdString() << "\n";
        return 2;
    }
    if (parser.isSet(help)) {
        std::cout << HelpText().toStdString();
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    // Exactly one project file is needed, and --export-pdf must have a non-empty value.
    if (files.size() != 1 || parser.value(out).isEmpty()) {
        std::cerr << "kavelto: --export-pdf needs OUT.pdf and one project file; see --help\n";
        return 2;
    }

    return RunBatchMode([&]() -> int {
        bool ok = false;
        const double mm = parser.value(margins).toDouble(&ok);
        // Checked before the file is loaded, so bad options fail without reading it. One value is
        // used for all four sides.
        if (!ok || mm < 0 || mm > 60)
            throw std::invalid_argument("--margins: expected millimetres from 0 to 60");
        // The name is matched case-insensitively ("a4" works). Both layouts get the same margins.
        const auto paperLayout = [&](const QString& name, bool landscapePaper) {
            const auto found =
                std::find_if(std::begin(kPaperNames), std::end(kPaperNames), [&](const TPaperName& p) {
                    return name.compare(QLatin1String(p.Name), Qt::CaseInsensitive) == 0;
                });
            if (found == std::end(kPaperNames))
                throw std::invalid_argument("unknown paper '" + name.toStdString() + "'; see --help");
            QPageLayout l = DefaultReportPageLayout();
            l.setPageSize(QPageSize(found->Id));
            l.setOrientation(landscapePaper ? QPageLayout::Landscape : QPageLayout::Portrait);
            l.setMargins(QMarginsF(mm, mm, mm, mm));
            return l;
        };
        const QPageLayout layout = paperLayout(parser.value(paper), parser.isSet(landscape));
        // Plan sheets are landscape by default, so the flag is inverted here.
        const QPageLayout planLayout = paperLayout(parser.value(figurePaper), !parser.isSet(figurePortrait));
        const int n = parser.value(strength).toInt(&ok);
        if (!ok || n < 0 || n > 100)
            throw std::invalid_argument("--strength: expected 0 to 100");

        TInputData doc;
        const std::string file = files.front().toStdString();
        doc.FileLoad(file);

        // A missing --reports or --figures means "all". Chosen runs after FileLoad because
        // readiness depends on the loaded data.
        const std::vector<TPrintoutId> reportIds =
            Chosen(parser.isSet(reports) ? parser.value(reports) : QStringLiteral("all"), false, doc);
        const std::vector<TPrintoutId> figureIds =
            Chosen(parser.isSet(figures) ? parser.value(figures) : QStringLiteral("all"), true, doc);

        TReportJob job = MakeReportJob(doc, file);
        // An empty selection adds no part to the job.
        if (!reportIds.empty())
            job.Add(MakeReportDocument(doc, reportIds));
        if (!figureIds.empty()) {
            TFigureOptions options;
            options.Background = !parser.isSet(noBackground);
            options.Strength = n;
            options.NPArea = !parser.isSet(noAreas);
            job.Add(MakeFigureDocument(doc, figureIds, options, job.DocumentName));
            // The figure paper is set only when there are figures; otherwise every page uses
            // `layout`.
            job.FigurePaper = planLayout;
        }
        // Said before the pages are written: a large site's reports take a while.
        const int pages = WriteReportPdf(job, parser.value(out), layout, [&](int count) {
            std::cout << parser.value(out).toStdString() << ": " << count << " pages to write" << std::endl;
        });
        // The callback prints the count before writing; this line prints the count WriteReportPdf
        // returns once it is done.
        std::cout << parser.value(out).toStdString() << ": " << pages << " pages\n";
        return 0;
    });
}

} // namespace kavelto::ui
