/*
 * Holds the fixed list of printouts and the lookups the dialog, export and report code share: by
 * id, by command-line name, whether a printout is a figure, and whether a project is ready for it.
 * Readiness needs the entry's calculation phase to be set in the document; the TIN comparison also
 * needs a stored TIN volume. AddReport maps a report id to its table builder and appends that
 * table to a list document. Figure ids add nothing there.
 */
#include "core/output/Printouts.h"

#include "core/document/DataUnit.h"
#include "core/output/HaulReports.h"
#include "core/output/VolumeReports.h"
#include "core/survey/TinVolumeStore.h"

namespace kavelto {

namespace {

using enum TPrintoutId;
// Short aliases so each row of the table below fits on one line.
constexpr TPrintoutTab kReports = TPrintoutTab::Reports;
constexpr TPrintoutTab kMesh = TPrintoutTab::MeshFigures;
constexpr TPrintoutTab kBlock = TPrintoutTab::BlockFigures;
constexpr TPrintoutTab kCentroid = TPrintoutTab::CentroidFigures;
constexpr TPrintoutTab kHaul = TPrintoutTab::HaulFigures;

// Fields per row are id, tab, caption, required phase and command-line name. This array's order,
// not the enum's, is the listing order: TinVolumeReport sits with the Reports rows although its
// enum value comes after every figure.
constexpr TPrintout kPrintouts[] = {
    {VolumeSummary, kReports, "土量集計表", 2, "summary"},
    {MeshVolumeList, kReports, "土量計算一覧表", 2, "mesh-list"},
    {BlockVolumes, kReports, "ブロック土量集計表", 3, "blocks"},
    {InBlockHaul, kReports, "ブロック内搬土計算書", 4, "in-block"},
    {OutBlockHaul, kReports, "ブロック外搬土計算書", 6, "out-block"},
    {DistanceClasses, kReports, "距離別集計表", 6, "classes"},
    {TinVolumeReport, kReports, "TIN法による土量比較", 1, "tin-volume"},
    {MeshInputFigure, kMesh, "入力データ", 1, "mesh-input"},
    {MeshVolumeFigure, kMesh, "土量計算", 2, "mesh-volumes"},
    {DepthMapFigure, kMesh, "切盛図", 1, "depth-map"},
    {BlockVolumeFigure, kBlock, "ブロック土量集計", 3, "block-volumes"},
    {BlockCentroidFigure, kCentroid, "ブロック重心図", 3, "centroids"},
    {InBlockHaulFigure, kHaul, "ブロック内搬土図", 4, "in-block-hauls"},
    {OutBlockHaulFigure, kHaul, "ブロック外搬土図", 6, "out-block-hauls"},
    {AllHaulFigure, kHaul, "搬土図", 6, "hauls"},
    {ClassHaulFigure, kHaul, "距離別搬土図", 6, "class-hauls"},
};

} // namespace

std::span<const TPrintout> Printouts() {
    return kPrintouts;
}

// Linear search over the static table. The pointer stays valid for the whole run, and an id
// missing from the table gives nullptr.
const TPrintout* FindPrintout(TPrintoutId id) {
    for (const TPrintout& p : kPrintouts)
        if (p.Id == id)
            return &p;
    return nullptr;
}

// Exact, case-sensitive match on Name. An unknown name gives nullptr.
const TPrintout* FindPrintout(std::string_view name) {
    for (const TPrintout& p : kPrintouts)
        if (p.Name == name)
            return &p;
    return nullptr;
}

// Every tab other than Reports holds figures.
bool IsFigure(const TPrintout& p) {
    return p.Tab != TPrintoutTab::Reports;
}

bool PrintoutReady(const TPrintout& p, const TInputData& doc) {
    if (!doc.GetPhase(p.Phase))
        return false;
    // With phase 1 set but no stored TIN volume, TinVolumeReport is not ready, while every other
    // entry needs only its phase.
    return p.Id != TinVolumeReport || survey::StoredTinVolume(doc).has_value();
}

void AddReport(TListDocument& list, const TInputData& doc, TPrintoutId id) {
    switch (id) {
    case VolumeSummary:
        AddVolumeSummaryReport(list, doc);
        break;
    case MeshVolumeList:
        AddMeshVolumeReport(list, doc);
        break;
    case BlockVolumes:
        AddBlockVolumeReport(list, doc);
        break;
    case InBlockHaul:
        AddInBlockHaulReport(list, doc);
        break;
    case OutBlockHaul:
        AddOutBlockHaulReport(list, doc);
        break;
    case DistanceClasses:
        AddDistanceClassReport(list, doc);
        break;
    case TinVolumeReport:
        survey::AddTinVolumeReport(list, doc);
        break;
    // Figure ids and any unlisted id leave the list unchanged.
    default:
        break;
    }
}

} // namespace kavelto
