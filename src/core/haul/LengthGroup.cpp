#include "core/common/MergeSort.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"

namespace kavelto {

void TInputData::LengthGroupAllSet(const std::vector<TLengthGroupValue>& Value) {
    FLengthGroupList.clear();
    FLengthGroupList.reserve(Value.size());
    for (const TLengthGroupValue& v : Value) {
        FLengthGroupList.push_back({v.Length, MakeRecordText(v.Name), v.Color});
    }
    // Limits within half a millimetre count as equal and keep the order they came in.
    MergeSort(FLengthGroupList,
              [](const TLengthGroup& a, const TLengthGroup& b) { return CompareMilli(a.Length, b.Length); });
    Changed(CDT_ViewStyle);
}

const TLengthGroup* TInputData::GetLengthGroup(std::int32_t No) const {
    if (No < 0 || std::size_t(No) >= FLengthGroupList.size()) {
        return nullptr;
    }
    return &FLengthGroupList[std::size_t(No)];
}

std::int32_t TInputData::LengthDataCount(std::int32_t Index) const {
    // No haul is shorter than nothing: a class below the first has none.
    if (Index < 0) {
        return 0;
    }
    const auto count = static_cast<std::int32_t>(FLengthGroupList.size());
    if (Index > count) {
        // Past the open class above the last limit nothing can lie.
        return 0;
    }
    const double lower = Index == 0 ? 0.0 : FLengthGroupList[std::size_t(Index - 1)].Length;
    const double upper = Index < count ? FLengthGroupList[std::size_t(Index)].Length : 1e90;
    // A haul of no length (a block whose cut and fill centroids coincide) belongs to the first
    // class, as LengthGroupIndex has it: the class tables then add up to the haul table.
    std::int32_t n = 0;
    for (const TCarrySoilData& h : FCarryList) {
        if ((Index == 0 || lower < h.Lng) && h.Lng <= upper) {
            ++n;
        }
    }
    return n;
}

std::int32_t TInputData::LengthGroupIndex(double L) const {
    if (FLengthGroupList.empty()) {
        return -1;
    }
    for (std::size_t k = 0; k < FLengthGroupList.size(); ++k) {
        if (L <= FLengthGroupList[k].Length) {
            return static_cast<std::int32_t>(k);
        }
    }
    return static_cast<std::int32_t>(FLengthGroupList.size());
}

} // namespace kavelto
