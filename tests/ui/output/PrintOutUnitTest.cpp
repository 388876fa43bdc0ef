/*
 * Tests the printout selection dialog. The form has one tab of reports and four tabs of figures,
 * each with checkboxes. A box is enabled, and checked, only when the project has reached the phase
 * its printout needs, and SetInputData recomputes this each time. The figure tabs share one
 * background checkbox and one strength slider, and the last two tabs also carry an impassable-area
 * option each. PrintOut builds a job from the current tab and hands it to the TRecordingPreviewer,
 * which keeps each job and parent so the tests can inspect the parts or lay out their pages.
 */
#include "ui/output/PrintOutUnit.h"

#include "core/document/DataUnit.h"
#include "core/document/RasterImage.h"
#include "ui/display/RasterFile.h"
#include "ui/output/ResultSite.h"
#include "ui/report/ReportLayout.h"
#include "ui/report/ReportTestSupport.h"
#include "ui/report/ReportText.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace kavelto::ui {
namespace {

using test::TRecordingPreviewer;

// Also asserts that each box is checked exactly when it is enabled. It returns the labels and
// enabled states in the tab's order.
std::vector<std::pair<QString, bool>> States(const TPrintoutForm& form, int tab) {
    std::vector<std::pair<QString, bool>> states;
    for (QCheckBox* c : form.Checks(tab)) {
        EXPECT_EQ(c->isChecked(), c->isEnabled()) << c->text().toStdString();
        states.emplace_back(c->text(), c->isEnabled());
    }
    return states;
}

using TStates = std::vector<std::pair<QString, bool>>;

class PrintoutForm : public ::testing::Test {
protected:
    // The sample site has reached phases 0 to 3 only, which is why the haul printouts stay off.
    PrintoutForm() { test::MakeResultSite(Doc); } // phases 0 to 3
    TInputData Doc;
    TPrintoutForm Form;
    TRecordingPreviewer Previewer;
};

TEST_F(PrintoutForm, PrintoutsAreOfferedByPhase) {
    Form.SetInputData(&Doc);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("計算書選択ダイアログ"));
    ASSERT_EQ(Form.PageControl()->count(), 5);
    EXPECT_EQ(Form.PageControl()->tabText(4), QStringLiteral("運土図"));
    EXPECT_EQ(Form.PageControl()->currentIndex(), 0);
    // Volumes but no haul plan: the haul reports and figures are neither offered nor chosen.
    EXPECT_EQ(States(Form, 0), (TStates{{"土量集計表", true},
                                        {"土量計算一覧表", true},
                                        {"ブロック土量集計表", true},
                                        {"ブロック内搬土計算書", false},
                                        {"ブロック外搬土計算書", false},
                                        {"距離別集計表", false},
                                        {"TIN法による土量比較", false}}));
    EXPECT_EQ(States(Form, 1), (TStates{{"入力データ", true}, {"土量計算", true}, {"切盛図", true}}));
    EXPECT_EQ(States(Form, 2), (TStates{{"ブロック土量集計", true}}));
    EXPECT_EQ(States(Form, 3), (TStates{{"ブロック重心図", true}}));
    EXPECT_EQ(States(Form, 4), (TStates{{"ブロック内搬土図", false},
                                        {"ブロック外搬土図", false},
                                        {"搬土図", false},
                                        {"距離別搬土図", false}}));

    // Phases 4 to 6 carry the haul plan. Once they are set and the project is handed over again,
    // every haul figure is offered and checked.
    for (int p = 4; p <= 6; ++p)
        Doc.SetPhase(p, true);
    Form.SetInputData(&Doc); // the main window assigns the project before every showing
    for (QCheckBox* c : Form.Checks(4))
        EXPECT_TRUE(c->isChecked() && c->isEnabled());
}

// The print button follows only the checked boxes of the current tab. It goes off when tab 0 is
// emptied and back on when one report is chosen. It is off on tab 4, where nothing is offered, and
// on again on tab 2, whose only figure is checked.
TEST_F(PrintoutForm, ThePrintButtonNeedsSomethingChosenOnTheActiveTab) {
    Form.SetInputData(&Doc);
    EXPECT_TRUE(Form.PrintButton()->isEnabled());
    for (QCheckBox* c : Form.Checks(0))
        if (c->isChecked())
            c->click();
    EXPECT_FALSE(Form.PrintButton()->isEnabled());
    Form.Check(TPrintoutId::BlockVolumes)->click();
    EXPECT_TRUE(Form.PrintButton()->isEnabled());
    Form.PageControl()->setCurrentIndex(4); // nothing offered on the haul tab yet
    EXPECT_FALSE(Form.PrintButton()->isEnabled());
    Form.PageControl()->setCurrentIndex(2);
    EXPECT_TRUE(Form.PrintButton()->isEnabled());
}

TEST_F(PrintoutForm, TheFigureTabsShareTheBackgroundOptions) {
    Form.SetInputData(&Doc);
    for (int tab = 1; tab <= 4; ++tab) {
        // Without a raster image the background option is disabled and unchecked, and the slider
        // is disabled at 100.
        EXPECT_FALSE(Form.BackgroundCheck(tab)->isEnabled()) << tab; // no image
        EXPECT_FALSE(Form.BackgroundCheck(tab)->isChecked()) << tab;
        EXPECT_FALSE(Form.StrengthSlider(tab)->isEnabled()) << tab;
        EXPECT_EQ(Form.StrengthSlider(tab)->value(), 100);
    }
    EXPECT_EQ(Form.AreaCheck(1), nullptr);
    EXPECT_EQ(Form.AreaCheck(2), nullptr);
    ASSERT_NE(Form.AreaCheck(3), nullptr);
    ASSERT_NE(Form.AreaCheck(4), nullptr);

    // A small grey image saved as BMP bytes becomes the project's raster. With it, every figure
    // tab offers the background and checks it.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::gray);
    Doc.SetRaster(TRasterImage(ToBmpBytes(image)));
    Form.SetInputData(&Doc);
    for (int tab = 1; tab <= 4; ++tab)
        EXPECT_TRUE(Form.BackgroundCheck(tab)->isChecked() && Form.BackgroundCheck(tab)->isEnabled()) << tab;

    // Changing the option on tab 2 or the slider on tab 3 shows on all four tabs.
    Form.BackgroundCheck(2)->click();
    Form.StrengthSlider(3)->setValue(40);
    for (int tab = 1; tab <= 4; ++tab) {
        EXPECT_FALSE(Form.BackgroundCheck(tab)->isChecked()) << tab;
        EXPECT_EQ(Form.StrengthSlider(tab)->value(), 40) << tab;
    }
}

TEST_F(PrintoutForm, TheReportTabPrintsEachReportOnANewPage) {
    Form.SetInputData(&Doc);
    // The job takes the file's base name, and the document name drops its suffix.
    Form.SetFileName(QStringLiteral("/home/site/第２工区.msh"));
    // The mesh list was checked, so the click clears it. The two remaining reports come out with a
    // page break between them.
    Form.Check(TPrintoutId::MeshVolumeList)->click();
    Form.PrintOut();
    ASSERT_EQ(Previewer.Jobs.size(), 1u);
    const TReportJob& job = Previewer.Jobs[0];
    EXPECT_EQ(Previewer.Parents[0], &Form);
    EXPECT_EQ(job.FileName, "第２工区.msh");
    EXPECT_EQ(job.DocumentName, "第２工区");
    ASSERT_EQ(job.Parts.size(), 1u);
    const auto& list = std::get<std::shared_ptr<TListDocument>>(job.Parts[0]);
    std::vector<std::string> kinds;
    for (const TReportItem& item : list->Items()) {
        if (const auto* t = std::get_if<TReportTable>(&item))
            kinds.push_back(t->Title);
        else if (std::holds_alternative<TReportNewPage>(item))
            kinds.push_back("page break");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"土量集計表", "page break", "ブロック土量集計表"}));
}

TEST_F(PrintoutForm, FigureTabsDrawTheirOwnImpassableAreaOption) {
    // The impassable area is created first because it clears the route phases; setting them
    // afterwards keeps the haul figures offered.
    Doc.CreateNotPassageArea(0, 0); // (a new area clears the route phases)
    for (int p = 4; p <= 6; ++p)
        Doc.SetPhase(p, true);
    Form.SetInputData(&Doc);
    Form.AreaCheck(3)->setChecked(true);
    Form.AreaCheck(4)->setChecked(false);

    // Each print takes the area option of the tab it is printed from: checked on tab 3, unchecked
    // on tab 4.
    Form.PageControl()->setCurrentIndex(3);
    Form.PrintOut();
    EXPECT_TRUE(Form.NPAreaEnabled());
    Form.PageControl()->setCurrentIndex(4);
    Form.PrintOut();
    EXPECT_FALSE(Form.NPAreaEnabled());
    ASSERT_EQ(Previewer.Jobs.size(), 2u);

    // The haul tab without any haul in a distance class: its class figure gives no page.
    const TReportText text;
    // Laying the haul job out on the default paper gives three pages and none for the
    // distance-class figure. The centroid tab's job gives its single figure page.
    TPageGeometry paper;
    const std::vector<TLaidPage> pages = LayoutJob(Previewer.Jobs[1], paper, text);
    EXPECT_EQ(pages.size(), 3u);
    for (const TLaidPage& page : pages)
        EXPECT_NE(std::get<TLaidImage>(page.Blocks[0]).Image->Title, "距離別搬土図");
    const std::vector<TLaidPage> centroid = LayoutJob(Previewer.Jobs[0], paper, text);
    ASSERT_EQ(centroid.size(), 1u);
    EXPECT_EQ(std::get<TLaidImage>(centroid[0].Blocks[0]).Image->Title, "ブロック重心図");
}

} // namespace
} // namespace kavelto::ui
