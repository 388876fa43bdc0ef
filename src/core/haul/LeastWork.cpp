#include "core/haul/LeastWork.h"

#include <cmath>
#include <unordered_set>

#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/haul/ExactHaul.h"
#include "core/haul/HaulSolver.h"

namespace kavelto {

double THaulLeastWork::GapPercent() const {
    if (LeastMm > 0) {
        return double(PlanMm - LeastMm) / double(LeastMm) * 100.0;
    }
    return PlanMm > LeastMm ? 100.0 : 0.0;
}

std::string LeastWorkText(const THaulLeastWork& least) {
    if (!least.Known) {
        return {};
    }
    if (least.Optimal()) {
        return "この計画は最小仕事量です。";
    }
    return FormatNumber("最小仕事量 %.0n m⁴", least.LeastWork()) +
           FormatNumber("（この計画との差 %.3f %%）", least.GapPercent());
}

int HaulSearchMinutes(double seconds) {
    return std::max(1, int(std::min(std::ceil(seconds / 60.0), 1e6)));
}

std::string HaulSearchQuestion(double seconds) {
    return FormatNumber("運土計算に時間がかかります（約%d分）。最小仕事量の厳密解で計算しますか？",
                        std::int64_t(HaulSearchMinutes(seconds)));
}

namespace {

std::uint64_t PairKey(std::int32_t cut, std::int32_t fill) {
    return (std::uint64_t(std::uint32_t(cut)) << 32) | std::uint32_t(fill);
}

} // namespace

// For a plan read from a file: its hauls are the document's, the least work is solved again
// from the entries and routes that the file keeps with them.
const THaulLeastWork& TInputData::HaulLeastWork() const {
    if (FLeastWorkDone || !GetPhase(6)) {
        return FLeastWork;
    }
    FLeastWorkDone = true;
    FLeastWork = {};
    const THaulExact exact = SolveHaulExact(HaulProblem());
    if (!exact.Solved) {
        return FLeastWork;
    }
    // Hauls between a cut entry and a fill entry are the assignment's; the others (inside
    // blocks) are the same in every plan.
    std::unordered_set<std::uint64_t> pairs;
    for (const TCarryCutData& cut : FCarryCutList) {
        for (const TCarryBankData& fill : FCarryBankList) {
            pairs.insert(PairKey(cut.Num, fill.Num));
        }
    }
    std::optional<std::int64_t> plan = 0;
    std::optional<std::int64_t> fixed = 0;
    for (const TCarrySoilData& h : FCarryList) {
        plan = AddWorkMm(plan, h.Vol[0], h.Lng);
        if (!pairs.contains(PairKey(h.CNo, h.BNo))) {
            fixed = AddWorkMm(fixed, h.Vol[0], h.Lng);
        }
    }
    // A plan below the least possible does not belong to these entries (a damaged file).
    if (!plan || !fixed || *plan < *fixed + exact.WorkMm) {
        return FLeastWork;
    }
    FLeastWork = {true, *fixed + exact.WorkMm, *plan};
    return FLeastWork;
}

std::string TInputData::HaulLeastWorkText() const {
    return LeastWorkText(HaulLeastWork());
}

} // namespace kavelto
