#include "ui/survey/TinVolumeLayer.h"

namespace kavelto::ui {

namespace {

struct TShown {
    const TInputData* Doc = nullptr;
    std::shared_ptr<const TTinVolumeMap> Map;
    std::function<void()> Changed;
};

TShown& Shown() {
    static TShown shown;
    return shown;
}

} // namespace

const TTinVolumeMap* ShownTinVolumeMap(const TInputData* doc) {
    const TShown& s = Shown();
    return doc != nullptr && s.Doc == doc ? s.Map.get() : nullptr;
}

void ShowTinVolumeMap(const TInputData* doc, std::shared_ptr<const TTinVolumeMap> map) {
    TShown& s = Shown();
    s.Doc = map ? doc : nullptr;
    s.Map = std::move(map);
    if (s.Changed)
        s.Changed();
}

void SetTinVolumeMapListener(std::function<void()> changed) {
    Shown().Changed = std::move(changed);
}

void TinVolumeMapDataChanged(TChangeDataType kind) {
    TShown& s = Shown();
    if (s.Map && (kind == CDT_AllData || kind == CDT_BaseData || kind == CDT_MeshData)) {
        s.Map.reset();
        s.Doc = nullptr;
    }
}

void DrawTinVolumeFills(TCanvas& canvas, TInputData& doc, double scale, TDoublePoint base, TColor brighten) {
    if (const TTinVolumeMap* map = ShownTinVolumeMap(&doc))
        DrawTinVolumeMap(canvas, doc, *map, scale, base, brighten);
}

// How much of the plan view's lower right corner the scale bar and the north arrow take.
constexpr std::int32_t kScaleAndNorthHeight = 100;

void DrawTinVolumeLegendBox(TCanvas& canvas, const TInputData& doc, TCanvasSize size) {
    if (const TTinVolumeMap* map = ShownTinVolumeMap(&doc))
        // Above the scale bar and the north arrow, which hold the lower right corner.
        DrawTinVolumeLegend(canvas, *map, {size.Width - 8, size.Height - 8 - kScaleAndNorthHeight}, 12, 0);
}

} // namespace kavelto::ui
