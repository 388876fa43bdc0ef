#include "ui/report/ReportPreview.h"

#include "core/common/Prompter.h"
#include "core/output/ReportDocument.h"
#include "ui/report/ReportTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

class ReportPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        SetReportSettingsFile(FDir.filePath(QStringLiteral("PreView.ini")));
    }
    void TearDown() override { SetReportSettingsFile({}); }

    // A list of 150 rows and a page document that records the papers it was built for.
    TReportJob Job() {
        auto list = std::make_shared<TListDocument>();
        TReportTable& t = list->AddTable(2, 151);
        t.FixedRow = 1;
        t.SetText(0, 0, "番号");
        for (std::int32_t r = 1; r < 151; ++r)
            t.SetText(0, r, std::to_string(r));
        auto pages = std::make_shared<TPageDocument>();
        pages->OnPaperChange = [this](TPageDocument& doc) {
            Papers.push_back(doc.Geometry());
            doc.AllPageClear();
            auto image = std::make_shared<TReportImage>();
            image->Width = doc.DrawWidth();
            image->Height = doc.DrawHeight();
            doc.NewPage();
            doc.Draw(image, {0, 0, doc.DrawWidth(), doc.DrawHeight()});
            doc.ViewEnd();
        };
        TReportJob job;
        job.ProjectTitle = "試験工事";
        job.FileName = "test.msh";
        job.DocumentName = "test";
        job.Add(list);
        job.Add(pages);
        return job;
    }

    QTemporaryDir FDir;
    std::vector<TPageGeometry> Papers;
};

TEST_F(ReportPreview, PagesFollowThePaperAndThePageSetupIsKept) {
    TReportPreviewForm form;
    form.SetJob(Job());
    const int a4Pages = form.PageCount();
    ASSERT_GE(a4Pages, 3); // 150 rows of 6 mm, and the figure page
    ASSERT_FALSE(Papers.empty());
    EXPECT_EQ(Papers.back().PaperWidth, 2100);
    EXPECT_EQ(form.PaperBox()->currentText(), QStringLiteral("A4"));

    form.GoToPage(99);
    EXPECT_EQ(form.CurrentPage(), a4Pages);
    form.GoToPage(-3);
    EXPECT_EQ(form.CurrentPage(), 1);

    // A3 landscape: the figures are fitted to it again; the rows need as many pages (same height).
    QPageLayout layout = form.Printer().pageLayout();
    layout.setPageSize(QPageSize(QPageSize::A3));
    layout.setOrientation(QPageLayout::Landscape);
    form.SetPageLayout(layout);
    EXPECT_EQ(Papers.back().PaperWidth, 4200);
    EXPECT_EQ(Papers.back().PaperHeight, 2970);
    EXPECT_EQ(form.PageCount(), a4Pages);
    EXPECT_EQ(form.OrientationBox()->currentText(), QStringLiteral("横"));

    // The next preview starts on the paper last chosen.
    TReportPreviewForm again;
    EXPECT_EQ(again.Printer().pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_EQ(again.Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(ReportPreview, PdfOutputWritesThePagesShown) {
    TReportPreviewForm form;
    TScriptedPrompter prompter;
    form.SetPrompter(&prompter);
    form.SetJob(Job());
    const QString path = FDir.filePath(QStringLiteral("out.pdf"));
    form.SetPdfPicker([&] { return path; });
    form.ExportPdf();
    const QString text = test::PdfText(path);
    EXPECT_EQ(text.count(QStringLiteral("試験工事")), form.PageCount());
    EXPECT_TRUE(text.contains(QStringLiteral("150")));

    // Cancelled picker: nothing written.
    QFile::remove(path);
    form.SetPdfPicker([] { return QString(); });
    form.ExportPdf();
    EXPECT_FALSE(QFile::exists(path));

    // Printing goes to the printer the dialog gives back.
    const QString printed = FDir.filePath(QStringLiteral("printed.pdf"));
    form.SetPrintDialog([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    form.Print();
    EXPECT_EQ(test::PdfText(printed).count(QStringLiteral("試験工事")), form.PageCount());
}

// A printer that cannot be opened (here a PDF printer whose folder is missing) is told to
// the user; nothing is printed.
TEST_F(ReportPreview, APrinterThatCannotBeOpenedIsTold) {
    TReportPreviewForm form;
    TScriptedPrompter prompter;
    form.SetPrompter(&prompter);
    form.SetJob(Job());
    const QString printed = FDir.filePath(QStringLiteral("no-such-folder/printed.pdf"));
    form.SetPrintDialog([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    QAction* print = nullptr;
    for (QAction* a : form.findChildren<QAction*>())
        if (a->text() == QStringLiteral("印刷..."))
            print = a;
    ASSERT_NE(print, nullptr);
    print->trigger();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_EQ(prompter.Prompts()[0].text, "印刷を開始できません。");
    EXPECT_EQ(prompter.Prompts()[0].icon, TMsgIcon::Error);
    EXPECT_FALSE(QFile::exists(printed));
}

// A report of more pages than kLargePrintPages is printed or written only after the user has
// agreed to its page count; a smaller one is not asked about.
TEST_F(ReportPreview, ALargePrintAsksForItsPageCountFirst) {
    // Rows of 6 mm, about forty to an A4 page: well over the limit.
    const std::int32_t rows = 45 * (kLargePrintPages + 10);
    auto list = std::make_shared<TListDocument>();
    list->AddItem(TReportTable::Lazy(2, rows + 1, 1, [](TReportTable& t) {
        t.FixedRow = 1;
        t.SetText(0, 0, "番号");
        const auto [first, end] = t.HeldRows(1, t.RowCount());
        for (std::int32_t r = first; r < end; ++r)
            t.SetText(0, r, std::to_string(r));
    }));
    TReportJob job;
    job.ProjectTitle = "大規模造成";
    job.Add(list);

    TReportPreviewForm form;
    TScriptedPrompter prompter{TMsgButton::No, TMsgButton::Yes};
    form.SetPrompter(&prompter);
    form.SetJob(job);
    const int pages = form.PageCount();
    ASSERT_GT(pages, kLargePrintPages);
    const std::string question = std::to_string(pages) + " ページを印刷します。よろしいですか？";

    // No: no file is asked for, none written.
    bool picked = false;
    form.SetPdfPicker([&] {
        picked = true;
        return QString();
    });
    form.ExportPdf();
    ASSERT_EQ(prompter.Prompts().size(), 1u);
    EXPECT_TRUE(prompter.Prompts()[0].question);
    EXPECT_EQ(prompter.Prompts()[0].text, question);
    EXPECT_TRUE(prompter.Prompts()[0].buttons.Has(TMsgButton::No));
    EXPECT_FALSE(picked);

    // Yes: on to the print dialog (cancelled here).
    bool asked = false;
    form.SetPrintDialog([&](QPrinter&) {
        asked = true;
        return false;
    });
    form.Print();
    ASSERT_EQ(prompter.Prompts().size(), 2u);
    EXPECT_EQ(prompter.Prompts()[1].text, question);
    EXPECT_TRUE(asked);

    // The small job of the other tests is printed without a question.
    form.SetJob(Job());
    form.Print();
    EXPECT_EQ(prompter.Prompts().size(), 2u);
}

// The preview draws the page it shows, and only then: the rows of a lazy table are made for
// that page alone.
TEST_F(ReportPreview, PagesAreDrawnWhenShown) {
    int made = 0;
    auto list = std::make_shared<TListDocument>();
    list->AddItem(TReportTable::Lazy(2, 2001, 1, [&made](TReportTable& t) {
        t.FixedRow = 1;
        t.SetText(0, 0, "番号");
        const auto [first, end] = t.HeldRows(1, t.RowCount());
        made += end - first;
        for (std::int32_t r = first; r < end; ++r)
            t.SetText(0, r, std::to_string(r));
    }));
    TReportJob job;
    job.Add(list);
    TReportPreviewForm form;
    form.SetJob(job);
    ASSERT_GT(form.PageCount(), 20);
    // Laid out once (every row measured), then only the page shown.
    const int afterLayout = made;
    form.GoToPage(7);
    EXPECT_EQ(form.CurrentPage(), 7);
    EXPECT_LT(made - afterLayout, 200);
    EXPECT_GT(made - afterLayout, 0);
}

} // namespace
} // namespace kavelto::ui
