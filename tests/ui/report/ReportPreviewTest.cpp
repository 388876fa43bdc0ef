#include "ui/report/ReportPreview.h"

#include "core/common/Prompter.h"
#include "core/output/ReportDocument.h"
#include "ui/report/ReportTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QPageSize>
#include <QPrintPreviewWidget>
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

} // namespace
} // namespace kavelto::ui
