/*
 * Stores whether the map is shown in a process-wide cache. The value is read from QSettings on
 * first use and written back only when it changes. Tests can point QSettings at an INI file
 * instead of the user's settings. Each TDepthMapLayer builds its TDepthMap once, on the first call
 * to Map, and keeps it until Invalidate, so fills and legend share that single build.
 */
#include "ui/display/DepthMapUnit.h"

#include "core/display/PlanOverlays.h"

#include <memory>

#include <QSettings>

namespace kavelto::ui {

namespace {

// Meshes narrower than this many pixels are drawn a few together.
constexpr double kMinCellPixels = 2;
// The legend's distance from the corner of the view.
constexpr std::int32_t kLegendMargin = 8;

const QString kSettingKey = QStringLiteral("PlanView/DepthMap");

// Function-local statics are initialised on the first call, so they are ready whenever they are
// used.
QString& SettingsFile() {
    static QString path;
    return path;
}

std::optional<bool>& Shown() {
    static std::optional<bool> shown;
    return shown;
}

// A new QSettings is opened for each read or write. An empty path selects the user-scope settings.
std::unique_ptr<QSettings> OpenSettings() {
    if (SettingsFile().isEmpty())
        return std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Kavelto"),
                                           QStringLiteral("Kavelto"));
    return std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat);
}

} // namespace

bool DepthMapShown() {
    if (!Shown())
        Shown() = OpenSettings()->value(kSettingKey, false).toBool();
    return *Shown();
}

void SetDepthMapShown(bool shown) {
    // An unset optional never equals a bool, so the first call always stores and writes the
    // choice.
    if (Shown() == shown)
        return;
    Shown() = shown;
    OpenSettings()->setValue(kSettingKey, shown);
}

void SetPlanViewSettingsFile(const QString& path) {
    SettingsFile() = path;
    // Resetting the cache makes the next DepthMapShown read the choice from the new file.
    Shown().reset();
}

void TDepthMapLayer::DataChanged(TChangeDataType kind) {
    // Any other change kind keeps the cached map.
    if (kind == CDT_AllData || kind == CDT_BaseData || kind == CDT_MeshData)
        Invalidate();
}

const TDepthMap& TDepthMapLayer::Map(const TInputData& doc) {
    // FBuilds rises only here, once per rebuild.
    if (!FMap) {
        FMap.emplace(doc);
        ++FBuilds;
    }
    return *FMap;
}

void TDepthMapLayer::DrawFills(TCanvas& canvas, TInputData& doc, double scale, TDoublePoint base,
                               TColor brighten) {
    TDepthMapLook look;
    look.Brighten = brighten;
    look.MinCellPixels = kMinCellPixels;
    DrawDepthMap(canvas, doc, Map(doc), scale, base, look);
}

void TDepthMapLayer::DrawLegend(TCanvas& canvas, const TInputData& doc, const TCanvasRect& area,
                                const TCanvasRect& mesh, TColor brighten) {
    const TDepthMap& map = Map(doc);
    // An empty map draws no legend.
    if (map.Empty())
        return;
    TDepthLegendLook look;
    look.Brighten = brighten;
    // The legend's size is needed first, so that FreeCorner can pick a corner where the box fits.
    const TCanvasSize size = DepthLegendSize(map.Scale(), look);
    DrawDepthLegend(canvas, map.Scale(), FreeCorner(area, mesh, size, kLegendMargin), look);
}

} // namespace kavelto::ui
