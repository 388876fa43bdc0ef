// What the plan view lays over the plan: the faded plan and the banner of
// results out of date, the scale bar and the north arrow.

#include <gtest/gtest.h>

#include <QImage>

#include "core/display/PlanOverlays.h"
#include "core/display/ResultState.h"
#include "core/display/SampleProject.h"
#include "core/document/DataUnit.h"
#include "ui/display/ViewUnit.h"

namespace kavelto::ui {
namespace {

// Black pixels of the plan's part of the picture (above the lower-right overlay).
int BlackPixels(const QImage& image) {
    int n = 0;
    for (int y = 60; y < image.height() - 100; ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
    return n;
}

TEST(PlanOverlay, AHaulPlanUndoneByAnAreaIsFadedUnderItsBanner) {
    TInputData doc;
    LoadSampleWithHauls(doc);
    TViewForm form(nullptr);
    form.SetInputData(&doc);
    form.SetDrawPage(4);
    form.SetScale(1);
    form.SetBasePoint({-50, -100});
    const QSize size(800, 600);
    const QImage current = form.RenderPlan(size);
    EXPECT_EQ(current.pixelColor(400, 12), QColor(Qt::white)) << "no banner over a plan that holds";

    doc.CreateNotPassageArea(300, 300);
    ASSERT_EQ(OutOfDateBanner(doc, {4, 0}), kHaulOutOfDateBanner);
    const QImage stale = form.RenderPlan(size);
    EXPECT_EQ(stale.pixelColor(400, 12), QColor(255, 244, 214)) << "the banner's ground";
    EXPECT_LT(BlackPixels(stale) * 10, BlackPixels(current)) << "the old plan faded";

    // The other pages still hold.
    form.SetDrawPage(2);
    EXPECT_EQ(form.RenderPlan(size).pixelColor(400, 12), QColor(Qt::white));
}

TEST(PlanOverlay, ScaleBarFollowsTheZoom) {
    TInputData doc;
    LoadSampleWithHauls(doc);
    TViewForm form(nullptr);
    form.SetInputData(&doc);
    const QSize size(800, 600);
    // The bar's length on the screen, from its first to its last black pixel just above its
    // lower edge. The plan is panned out of sight: only the overlay draws black.
    auto barLength = [&](double scale) {
        form.SetScale(scale);
        form.SetBasePoint({-100000, -100000});
        const QImage image = form.RenderPlan(size);
        const int y = 600 - 10 - 2;
        int first = -1;
        int last = -1;
        for (int x = 0; x < 800; ++x)
            if (image.pixelColor(x, y) == QColor(Qt::black)) {
                first = first < 0 ? x : first;
                last = x;
            }
        return last - first;
    };
    for (double scale : {1.0, 2.5, 0.3}) {
        const auto bar = ChooseScaleBar(doc.RasterScale() * scale, 160);
        ASSERT_TRUE(bar.has_value());
        EXPECT_NEAR(barLength(scale), bar->Units, 2) << "as long as its metres at zoom " << scale;
    }
}

} // namespace
} // namespace kavelto::ui
