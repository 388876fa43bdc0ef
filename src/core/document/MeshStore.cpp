#include "core/document/DataUnit.h"

#include "core/common/Checked.h"
#include "core/common/Error.h"

#include <climits>
#include <new>

namespace kavelto {

namespace {

// A block size of 0 is refused by the settings dialog but may come from a
// damaged project file; the engineer gets a message instead of a crash.
constexpr const char* kDivisionByZeroMessage = "0 による除算が発生しました。";

bool SameValues(const TGridData& a, const TGridData& b) {
    // Exact comparison on purpose: any edit, however small, is a change.
    // A NaN never equals anything, so it always counts as changed.
    if (!(a.FH == b.FH && a.GH == b.GH && a.CSink == b.CSink && a.BSink == b.BSink))
        return false;
    for (std::size_t i = 0; i < a.LAYER.size(); ++i)
        if (!(a.LAYER[i] == b.LAYER[i]))
            return false;
    return true;
}

void CopyValues(TGridData& to, const TGridData& from) {
    to.GH = from.GH;
    to.FH = from.FH;
    to.LAYER = from.LAYER;
    to.CSink = from.CSink;
    to.BSink = from.BSink;
}

// Truncating division as the block grid uses it; a zero block size is a
// setting no dialog allows, but a damaged project could still carry it.
std::int32_t Div(std::int32_t a, std::int32_t b) {
    if (b == 0)
        throw EKaveltoError(kDivisionByZeroMessage);
    if (a == INT32_MIN && b == -1)
        RaiseOverflow();
    return a / b;
}

std::int32_t Mod(std::int32_t a, std::int32_t b) {
    if (b == 0)
        throw EKaveltoError(kDivisionByZeroMessage);
    if (b == -1)
        return 0;
    return a % b;
}

} // namespace

TGridData TInputData::DefaultGridData() const {
    TGridData d;
    d.LAYER[0] = Hyoudo() ? FSolidDefault[0] : 0;
    for (std::size_t i = 1; i <= 4; ++i)
        d.LAYER[i] = FSolidType == 0 ? FSolidDefault[i] : 0;
    d.CSink = Fumikomi() ? FSolidDefault[5] : 0;
    d.BSink = Atumitu() ? FSolidDefault[6] : 0;
    return d;
}

TGridData TInputData::LookupResult(std::int32_t pos) const {
    TGridData d = FGridList[std::size_t(pos)];
    d.Index = pos + 1;
    return d;
}

TGridData TInputData::GetIndexToData(std::int32_t index) const {
    if (index < 0 || std::size_t(index) >= FGridList.size() || FGridList[std::size_t(index)].DelFlg)
        return DefaultGridData();
    return LookupResult(index);
}

TGridData TInputData::GetXYToData(std::int32_t x, std::int32_t y) const {
    const std::int32_t pos =
        FGridIndex.FindLast(x, y, [this](std::int32_t p) { return !FGridList[std::size_t(p)].DelFlg; });
    return pos < 0 ? DefaultGridData() : LookupResult(pos);
}

std::int32_t TInputData::AppendGridRecord(const TGridData& data) {
    if (FGridList.size() >= std::size_t(INT32_MAX))
        RaiseOverflow();
    const auto pos = std::int32_t(FGridList.size());
    FGridList.push_back(data);
    FGridList.back().Index = 0;
    FGridIndex.Append(data.X, data.Y, pos);
    if (!data.DelFlg)
        ++FLiveCount;
    return pos;
}

void TInputData::ClearGridList() {
    FGridList.clear();
    FGridList.shrink_to_fit();
    FGridIndex.Clear();
    FLiveCount = 0;
}

std::int32_t TInputData::SetMeshData(TGridData& data) {
    if (data.Index < 0 || std::size_t(data.Index) > FGridList.size())
        RaiseListIndex(data.Index - 1);
    if (data.Index == 0) {
        TGridData fresh;
        fresh.X = data.X;
        fresh.Y = data.Y;
        data.Index = AppendGridRecord(fresh) + 1;
    }
    TGridData& target = FGridList[std::size_t(data.Index - 1)];
    if (SameValues(target, data) && !target.DelFlg)
        return data.Index;

    CopyValues(target, data);
    if (target.DelFlg) {
        target.DelFlg = false;
        ++FLiveCount;
    }
    SetPhase(1, true);
    ArraySetPhase(2, false);
    Changed(CDT_MeshData);
    return data.Index;
}

bool TInputData::DeleteMeshData(std::int32_t x, std::int32_t y) {
    const std::int32_t pos =
        FGridIndex.FindLast(x, y, [this](std::int32_t p) { return !FGridList[std::size_t(p)].DelFlg; });
    if (pos < 0)
        return false;
    const std::int32_t liveBefore = FLiveCount;
    FGridList[std::size_t(pos)].DelFlg = true;
    --FLiveCount;
    SetPhase(1, liveBefore > 1);
    ArraySetPhase(2, false);
    Changed(CDT_MeshData);
    return true;
}

TIntRect TInputData::GetMeshArea() {
    std::int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    bool any = false;
    for (const TGridData& g : FGridList) {
        if (g.DelFlg)
            continue;
        any = true;
        left = std::min(left, g.X);
        top = std::min(top, g.Y);
        right = std::max(right, g.X);
        bottom = std::max(bottom, g.Y);
    }
    if (!any)
        return TIntRect{0, 0, 0, 0};

    left = CheckedSub(left, 1);
    top = CheckedSub(top, 1);
    right = CheckedAdd(right, 1);
    bottom = CheckedAdd(bottom, 1);

    const std::int32_t sx = FBlockSize.X;
    const std::int32_t sy = FBlockSize.Y;
    // A negative size would snap the area past its own points (the index
    // table would then be written outside); the file reader and the settings
    // dialog never let one through, so only a caller's mistake gets here.
    if (sx < 0 || sy < 0)
        RaiseRange();
    const std::int32_t ox = Mod(FBlockPoint.X, sx);
    const std::int32_t oy = Mod(FBlockPoint.Y, sy);
    // The one-point method takes one mesh less on the far side; the volume
    // calculation treats an unknown method as the one-point method, so must we.
    const std::int32_t k = (FCalcType == 1 || FCalcType == 2) ? 0 : 1;

    // Snap down to the block grid. A negative exact multiple also steps one
    // block further out: that is how block columns have always been laid.
    auto snapDown = [](std::int32_t v, std::int32_t o, std::int32_t s) {
        const std::int32_t d = CheckedSub(v, o);
        std::int32_t q = Div(d, s);
        if (d < 0)
            q = CheckedSub(q, 1);
        return CheckedAdd(o, CheckedMul(s, q));
    };
    auto snapUp = [k](std::int32_t v, std::int32_t o, std::int32_t s) {
        const std::int32_t q = CheckedAdd(Div(CheckedSub(v, o), s), 1);
        return CheckedSub(CheckedAdd(o, CheckedMul(s, q)), k);
    };
    left = snapDown(left, ox, sx);
    top = snapDown(top, oy, sy);
    right = snapUp(right, ox, sx);
    bottom = snapUp(bottom, oy, sy);

    FBlockCount.X = Div(CheckedAdd(CheckedSub(right, left), k), sx);
    FBlockCount.Y = Div(CheckedAdd(CheckedSub(bottom, top), k), sy);
    FBlockMinNo.X = Div(CheckedSub(left, ox), sx);
    FBlockMinNo.Y = Div(CheckedSub(top, oy), sy);
    return TIntRect{left, top, right, bottom};
}

void TInputData::MakeXYIndex() {
    const TIntRect area = GetMeshArea();
    FMinX = area.Left;
    FMinY = area.Top;
    FMaxX = area.Right;
    FMaxY = area.Bottom;
    FXSpace = CheckedAdd(CheckedSub(FMaxX, FMinX), 1);
    const std::int32_t rows = CheckedAdd(CheckedSub(FMaxY, FMinY), 1);
    const std::int32_t slots = CheckedMul(FXSpace, rows);
    try {
        FXYtoIndex.assign(std::size_t(slots), 0);
    } catch (const std::bad_alloc&) {
        FXYtoIndex.clear();
        FXYtoIndex.shrink_to_fit();
        throw EKaveltoError(std::string(kOutOfMemoryText));
    }
    for (std::size_t p = 0; p < FGridList.size(); ++p) {
        const TGridData& g = FGridList[p];
        if (g.DelFlg)
            continue;
        // Every point lies inside the area by construction; should that ever
        // fail, the calculation stops here rather than write outside the table.
        if (g.X < FMinX || g.X > FMaxX || g.Y < FMinY || g.Y > FMaxY)
            RaiseRange();
        FXYtoIndex[std::size_t(XYToSlot(g.X, g.Y))] = std::int32_t(p + 1);
    }
}

} // namespace kavelto
