#include "core/haul/LeastWork.h"

#include <cmath>

#include "core/common/Error.h"
#include "core/common/NumberFormat.h"
#include "core/document/DataUnit.h"
#include "core/haul/ExactHaul.h"
#include "core/haul/HaulPairs.h"
#include "core/haul/HaulSolver.h"
#include "core/haul/HaulTables.h"

namespace kavelto {

double THaulLeastWork::GapPercent() const {
    if (LeastMm > 0) {
        return double(PlanMm - LeastMm) / double(LeastMm) * 100.0;
    }
    return PlanMm > LeastMm ? 100.0 : 0.0;
}

std::int64_t THaulLeastWork::LeastShown() const {
    // Halves away from zero, as the number text rounds.
    return LeastMm >= 0 ? (LeastMm + 500) / 1000 : -((-LeastMm + 500) / 1000);
}

bool THaulLeastWork::Optimal() const {
    if (!Known) {
        return false;
    }
    return PlanMm - LeastMm <= ToleranceMm || (TableWork >= 0 && LeastShown() >= TableWork);
}

std::string LeastWorkText(const THaulLeastWork& least) {
    if (!least.Known) {
        return {};
    }
    if (least.Optimal()) {
        return "この計画は最小仕事量です。";
    }
    return FormatNumber("最小仕事量 %.0n m⁴", least.LeastShown()) +
           FormatNumber("（この計画との差 %.3f %%）", least.GapPercent());
}

int HaulSearchMinutes(double seconds) {
    return std::max(1, int(std::min(std::ceil(seconds / 60.0), 1e6)));
}

std::string HaulSearchQuestion(double seconds) {
    return FormatNumber("運土計算に時間がかかります（約%d分）。最小仕事量の厳密解で計算しますか？",
                        std::int64_t(HaulSearchMinutes(seconds)));
}

// For a plan read from a file: its hauls are the document's, the least work is solved again
// from the entries and routes that the file keeps with them.
const THaulLeastWork& TInputData::HaulLeastWork() const {
    if (!FLeastWorkDone && GetPhase(6)) {
        FLeastWorkDone = true;
        SolveLeastWork();
    }
    if (FLeastWork.Known) {
        // How far the millimetres can be off depends on the plan the document holds now.
        FLeastWork.ToleranceMm = 0;
        const TEntryPairs pairs(FCarryCutList, FCarryBankList);
        for (const TCarrySoilData& h : FCarryList) {
            if (pairs.Contains(h.CNo, h.BNo) && h.Vol[0] > 0) {
                FLeastWork.ToleranceMm += h.Vol[0];
            }
        }
        try {
            FLeastWork.TableWork = HaulTable(*this).SumWork;
        } catch (const EKaveltoError&) {
            FLeastWork.TableWork = -1;
        }
    }
    return FLeastWork;
}

void TInputData::SolveLeastWork() const {
    FLeastWork = {};
    const THaulExact exact = SolveHaulExact(HaulProblem());
    if (!exact.Solved) {
        return;
    }
    // Hauls between a cut entry and a fill entry are the assignment's; the others (inside
    // blocks) are the same in every plan.
    std::optional<std::int64_t> plan = 0;
    for (const TCarrySoilData& h : FCarryList) {
        plan = AddWorkMm(plan, h.Vol[0], h.Lng);
    }
    const std::optional<std::int64_t> fixed = FixedHaulWorkMm(FCarryList, FCarryCutList, FCarryBankList);
    // A plan below the least possible does not belong to these entries (a damaged file).
    if (!plan || !fixed || *plan < *fixed + exact.WorkMm) {
        return;
    }
    FLeastWork = {true, *fixed + exact.WorkMm, *plan};
}

std::string TInputData::HaulLeastWorkText() const {
    return LeastWorkText(HaulLeastWork());
}

} // namespace kavelto
