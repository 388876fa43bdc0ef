#include "fuzz/targets/FuzzTargets.h"

#include "core/common/Canvas.h"
#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/display/PlanView.h"
#include "core/display/RecordingCanvas.h"
#include "core/document/DataUnit.h"
#include "core/entry/CsvImport.h"

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace kavelto::fuzz {

namespace {

// The calculation works over the block-aligned area the points span. A few
// points millions of meshes apart are a valid project whose calculation is
// slow by its nature; beyond this many meshes of area the targets do not
// calculate, so that a slow calculation inside the bound is a finding.
constexpr std::int64_t kMaxAreaMeshes = std::int64_t(1) << 20;

// The size of the view the plan is drawn into.
constexpr std::int32_t kViewWidth = 320;
constexpr std::int32_t kViewHeight = 240;

// Runs one operation; the program's refusal with a message is an answer.
template <class TBody>
bool Try(TBody body) {
    try {
        body();
        return true;
    } catch (const EKaveltoError&) {
        return false;
    }
}

bool Load(TInputData& doc, std::span<const std::uint8_t> bytes) {
    return Try([&] { doc.LoadFromBytes(bytes); });
}

// Whether the calculation area of the points stays within the bound.
bool AreaIsBounded(TInputData& doc) {
    TIntRect area{};
    if (!Try([&] { area = doc.GetMeshArea(); }))
        return false;
    const std::int64_t meshes =
        (std::int64_t(area.Right) - area.Left + 1) * (std::int64_t(area.Bottom) - area.Top + 1);
    return meshes <= kMaxAreaMeshes;
}

// Reads every result as the tables do, so that a result the calculation
// left inconsistent is touched.
void ReadResults(const TInputData& doc) {
    volatile std::int64_t sum = 0;
    for (std::int32_t i = 0; i < doc.CalcMeshCount(); ++i)
        sum = sum + doc.GetIndextoCalcMesh(i).BV[1];
    for (std::int32_t i = 0; i < doc.CalcBlocCount(); ++i) {
        const TBlockCalcData b = doc.GetIndexToBlockData(i);
        sum = sum + b.CV[0] + std::int64_t(b.Meshs.size());
    }
    sum = sum + doc.GetCalcSumVolume().HV;
}

// Questions of the haul driver and the layer conversion get No, silently.
class TDiscard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

void DrawEveryPage(TInputData& doc, double scale, TDoublePoint base) {
    for (std::int32_t pattern = 0; pattern < 3; ++pattern) {
        TRecordingCanvas canvas;
        canvas.SetClipRect({0, 0, kViewWidth, kViewHeight});
        Try([&] { doc.MeshInputDraw(canvas, pattern, scale, base, true); });
    }
    const std::int32_t lengthFlags[] = {-1, 0, 1, 0x3FFFFFFF};
    for (std::int32_t pattern = 0; pattern < 3; ++pattern) {
        for (std::int32_t flags : lengthFlags) {
            TRecordingCanvas canvas;
            canvas.SetClipRect({0, 0, kViewWidth, kViewHeight});
            Try([&] { doc.BlockCalcOutDraw(canvas, pattern, scale, base, true, true, true, flags); });
            if (pattern != 2)
                break;
        }
    }
}

void DrawViews(TInputData& doc) {
    TPlanViewState fitted;
    if (Try([&] {
            fitted.SetMeshArea(doc.GetMeshArea());
            fitted.FitAll(doc, kViewWidth, kViewHeight);
        }))
        DrawEveryPage(doc, fitted.Scale(), fitted.BasePoint());
    DrawEveryPage(doc, 1, {0, 0});
    DrawEveryPage(doc, 100, {-1, -1});
}

} // namespace

void ProjectFileTarget(std::span<const std::uint8_t> bytes) {
    TInputData doc;
    Load(doc, bytes);
    // Whatever was read must save and read back.
    std::vector<std::uint8_t> saved;
    doc.SaveToBytes(saved);
    TInputData again;
    again.LoadFromBytes(saved);
}

void CalcrateTarget(std::span<const std::uint8_t> bytes) {
    TInputData doc;
    if (!Load(doc, bytes) || !AreaIsBounded(doc))
        return;
    for (std::int32_t calcType : {doc.CalcType(), 0, 1, 2}) {
        doc.SetCalcType(calcType);
        if (!AreaIsBounded(doc))
            return;
        Try([&] { doc.Calcrate(); });
        ReadResults(doc);
    }
}

void HaulTarget(std::span<const std::uint8_t> bytes) {
    TDiscard discard;
    std::ostream log(&discard);
    TFixedPrompter no(TMsgButton::No, log);
    TInputData doc;
    doc.SetPrompter(&no);
    if (!Load(doc, bytes))
        return;
    // The haul lists as the file holds them.
    Try([&] { doc.CalcEfficiency(); });
    // The whole road from the mesh points on.
    if (!Load(doc, bytes) || !AreaIsBounded(doc))
        return;
    if (!Try([&] { doc.Calcrate(); }))
        return;
    bool routed = false;
    if (!Try([&] { routed = doc.CalcCarry(); }) || !routed)
        return;
    Try([&] { doc.CalcEfficiency(); });
}

void PlanTarget(std::span<const std::uint8_t> bytes) {
    TInputData doc;
    if (!Load(doc, bytes))
        return;
    DrawViews(doc);
    if (AreaIsBounded(doc) && Try([&] { doc.Calcrate(); }))
        DrawViews(doc);
}

void CsvImportTarget(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return;
    TDiscard discard;
    std::ostream log(&discard);
    TFixedPrompter no(TMsgButton::No, log);
    TInputData doc;
    doc.SetPrompter(&no);
    const std::uint8_t settings = bytes[0];
    doc.SetLayer(1 + settings % 5);
    doc.SetSolidType((settings >> 3) & 1);
    doc.SetHyoudo(((settings >> 4) & 1) != 0);
    doc.SetFumikomi(((settings >> 5) & 1) != 0);
    doc.SetAtumitu(((settings >> 6) & 1) != 0);
    const std::span<const std::uint8_t> file = bytes.subspan(1);
    const std::string text =
        DecodeCsvText(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    const TCsvLayout layout = MakeCsvLayout(doc);
    const std::vector<TCsvFields> rows = ReadCsvRows(text, std::size_t(layout.ColCount));
    if (!Try([&] { ImportGridData(doc, layout, rows); }))
        return;
    if (AreaIsBounded(doc)) {
        Try([&] { doc.Calcrate(); });
        ReadResults(doc);
    }
}

TFuzzTarget FindFuzzTarget(std::string_view name) {
    if (name == "projectfile")
        return ProjectFileTarget;
    if (name == "calcrate")
        return CalcrateTarget;
    if (name == "haul")
        return HaulTarget;
    if (name == "plan")
        return PlanTarget;
    if (name == "csv")
        return CsvImportTarget;
    if (name == "landxml")
        return LandXmlTarget;
    if (name == "las")
        return LasTarget;
    if (name == "points")
        return PointTextTarget;
    return nullptr;
}

} // namespace kavelto::fuzz
