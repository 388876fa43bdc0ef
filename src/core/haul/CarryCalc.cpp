/*
 * Prepares the soil-haul calculation from the blocks' fill (BV) and cut (CV: total in CV[0],
 * layers after it). CalcCarry builds the fill and cut lists and applies the corrections in
 * FBlockEditList when FCheckData[0] is set. It checks that fill and cut balance and moves soil
 * inside blocks that both cut and fill unless FCheckData[2] is set. It balances any rest at the
 * adjustment point in FEtcDouble[0..1] when FCheckData[1] is set, then hands over to CalcRoot.
 * CvControl splits a volume over the layers in proportion to a block's layer volumes.
 */
#include <algorithm>
#include <cmath>

#include "core/common/Checked.h"
#include "core/common/Error.h"
#include "core/common/Prompter.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"
#include "core/haul/RouteGeometry.h"

namespace kavelto {

namespace {

constexpr const char* kStopText = "土量バランスがとれていないため計算を停止しました。\r\n"
                                  "調整量によってブロック内の土量がマイナスになっている可能性があります。\r\n"
                                  "調整量を確認してください。";

// A negative block number is the adjustment point; its hauls go after all the blocks'.
bool HaulBefore(const TCarrySoilData& a, const TCarrySoilData& b) {
    // With the stable sort, ordinary hauls ascend by CNo, then BNo, and the adjustment point's
    // hauls follow them all.
    const bool aPoint = a.CNo < 0;
    const bool bPoint = b.CNo < 0;
    if (aPoint != bPoint) {
        return bPoint;
    }
    if (a.CNo != b.CNo) {
        return a.CNo < b.CNo;
    }
    return a.BNo < b.BNo;
}

} // namespace

// --- block corrections -------------------------------------------------------------------------

void TInputData::BlockEditDataAdd(std::int32_t No, std::int32_t BV, std::int32_t CV) {
    // Unlike BlockEditDataAllSet this leaves FEditFlg alone; duplicate block numbers are kept, and
    // CalcCarry applies each of them.
    FBlockEditList.push_back({No, BV, CV});
}

void TInputData::BlockEditDataClear() {
    FBlockEditList.clear();
}

void TInputData::BlockEditDataAllSet(const std::vector<TBlockEditData>& List) {
    // An identical list leaves FEditFlg as it was, so only a real change marks the document
    // edited.
    if (List == FBlockEditList) {
        return;
    }
    FBlockEditList = List;
    FEditFlg = true;
}

TBlockEditData TInputData::BlockEditData(std::int32_t Num) const {
    if (Num < 0 || std::size_t(Num) >= FBlockEditList.size()) {
        return {-1, 0, 0};
    }
    return FBlockEditList[std::size_t(Num)];
}

// --- haul lists ------------------------------------------------------------------------------------

const TCarryBankData* TInputData::GetCarryBankData(std::int32_t Index) const {
    if (Index < 0 || std::size_t(Index) >= FCarryBankList.size()) {
        return nullptr;
    }
    return &FCarryBankList[std::size_t(Index)];
}

const TCarryCutData* TInputData::GetCarryCutData(std::int32_t Index) const {
    if (Index < 0 || std::size_t(Index) >= FCarryCutList.size()) {
        return nullptr;
    }
    return &FCarryCutList[std::size_t(Index)];
}

std::int32_t TInputData::GetBlockNumber(std::int32_t No, std::int32_t Index) const {
    if (Index != 0 && Index != 1) {
        RaiseRange();
    }
    // Before phase 5 is set, or for a negative position, there is no block, which reads as -1.
    if (!FPhase[5] || No < 0) {
        return -1;
    }
    if (Index == 0) {
        return std::size_t(No) < FCarryBankList.size() ? FCarryBankList[std::size_t(No)].Num : -1;
    }
    return std::size_t(No) < FCarryCutList.size() ? FCarryCutList[std::size_t(No)].Num : -1;
}

void TInputData::SortCarryList() {
    std::stable_sort(FCarryList.begin(), FCarryList.end(), HaulBefore);
}

// --- layer split ---------------------------------------------------------------------------------------

void TInputData::CvControl(std::int32_t Vol, const std::array<std::int32_t, 6>& OrgCV,
                           std::array<std::int32_t, 6>& ControlV) const {
    const int layers = std::clamp(FLayer, 1, 5);
    // A block without cut (OrgCV[0] 0) gets factor 0, so every share and ControlV[0] end 0
    // whatever Vol is.
    const double f = OrgCV[0] == 0 ? 0.0 : double(Vol) / double(OrgCV[0]);
    ControlV[0] = 0;
    for (int i = 1; i <= layers; ++i) {
        ControlV[std::size_t(i)] = RndInt32(double(OrgCV[std::size_t(i)]) * f);
        CheckedAddTo(ControlV[0], ControlV[std::size_t(i)]);
    }
    // Example: OrgCV {10, 3, 3, 4} over 3 layers with Vol 5 gives f 0.5 and shares 2, 2, 2 (1.5
    // rounds to 2). R = 6 - 5 = 1, so layer 1 gives one back and ControlV ends {5, 1, 2, 2}.
    std::int32_t R = CheckedSub(ControlV[0], Vol);
    // Halves rounded to even leave a few m³ too many or too few: they are given to the layers
    // one at a time from the top, never taking a layer below nothing. A shrinking volume
    // (negative factor) keeps its rounded shares.
    if (f > 0) {
        int layer = 1;
        int unchangedInRow = 0;
        // How often layer L can still give one away.
        const auto room = [&](int L) { return std::int64_t(OrgCV[std::size_t(L)]) + ControlV[std::size_t(L)]; };
        // unchangedInRow counts consecutive layers that could not give; once every layer in turn
        // has failed, the remainder stays and the loop ends.
        while (R != 0 && unchangedInRow < layers) {
            const std::int32_t s = R < 0 ? 1 : -1;
            // Rounding leaves a few m³; a damaged file's cut whose layers do not add up to its
            // volume can leave millions. Whole rounds over the layers are then given at once,
            // exactly as one at a time would give them.
            const std::int64_t rest = R < 0 ? -std::int64_t(R) : std::int64_t(R);
            // Example: R = 10 over 3 layers that can all give: rounds = min(10, 10 / 3) = 3, each
            // layer gives 3 and R drops to 1, which the single steps below settle.
            if (rest >= 2 * std::int64_t(layers)) {
                int giving = 0;
                std::int64_t rounds = rest;
                for (int i = 1; i <= layers; ++i) {
                    if (s == 1 || room(i) >= 1) {
                        ++giving;
                        if (s == -1) {
                            // When taking, a round is capped by the smallest room, so no giving
                            // layer drops below nothing.
                            rounds = std::min(rounds, room(i));
                        }
                    }
                }
                if (giving > 0) {
                    rounds = std::min(rounds, rest / giving);
                }
                if (giving > 0 && rounds > 0) {
                    // A round ends where it began, after the layers that could not give.
                    unchangedInRow = 0;
                    // at starts at the layer before `layer`, cyclically (3 layers, layer 1: at 3),
                    // and walks back over the layers that cannot give.
                    for (int i = 1, at = (layer + layers - 2) % layers + 1; i <= layers; ++i) {
                        if (s == 1 || room(at) >= 1) {
                            break;
                        }
                        ++unchangedInRow;
                        at = (at + layers - 2) % layers + 1;
                    }
                    for (int i = 1; i <= layers; ++i) {
                        if (s == 1 || room(i) >= 1) {
                            ControlV[std::size_t(i)] = CheckedInt32(ControlV[std::size_t(i)] + s * rounds);
                        }
                    }
                    R = CheckedInt32(R + s * rounds * giving);
                    continue;
                }
            }
            const std::size_t L = std::size_t(layer);
            if (s == -1 && std::int64_t(OrgCV[L]) + ControlV[L] - 1 < 0) {
                ++unchangedInRow;
            } else {
                ControlV[L] = CheckedAdd(ControlV[L], s);
                R = CheckedAdd(R, s);
                unchangedInRow = 0;
            }
            layer = layer % layers + 1;
        }
    }
    // Summed again so that ControlV[0] equals the layer shares even when the correction stopped
    // with R left over.
    ControlV[0] = 0;
    for (int i = 1; i <= layers; ++i) {
        CheckedAddTo(ControlV[0], ControlV[std::size_t(i)]);
    }
}

// --- the haul driver
// ----------------------------------------------------------------------------------------

bool TInputData::CalcCarry() {
    ClearCarryData();
    ArraySetPhase(4, false);
    const int layers = std::clamp(FLayer, 1, 5);

    std::int32_t sumFill = 0;
    std::int32_t sumCut = 0;
    // The totals take every block, but only blocks with at least 1 m³ enter the lists.
    for (const TBlockCalcData& b : FBlockCalcList) {
        CheckedAddTo(sumFill, b.BV);
        CheckedAddTo(sumCut, b.CV[0]);
        if (b.BV >= 1) {
            FCarryBankList.push_back({b.Num, b.BV, b.BXj, b.BYj});
        }
        if (b.CV[0] >= 1) {
            FCarryCutList.push_back({b.Num, b.CV, b.CXj, b.CYj});
        }
    }

    if (FCheckData[0]) {
        // The stored list itself is sorted by block number; the stable sort keeps the order of
        // several edits of one block.
        std::stable_sort(FBlockEditList.begin(), FBlockEditList.end(),
                         [](const TBlockEditData& a, const TBlockEditData& b) { return a.Num < b.Num; });
        for (TBlockEditData& edit : FBlockEditList) {
            if (edit.BV != 0) {
                auto it = std::find_if(FCarryBankList.begin(), FCarryBankList.end(),
                                       [&](const TCarryBankData& e) { return e.Num == edit.Num; });
                if (it == FCarryBankList.end()) {
                    // An edit of a block not in the fill list is zeroed in the stored list, so it
                    // adds nothing to the totals below.
                    edit.BV = 0;
                } else {
                    // A reduction beyond the block's fill is clamped to it: fill 100 with edit
                    // -150 becomes -100, and the block leaves the list.
                    if (std::int64_t(it->BV) + edit.BV < 0) {
                        edit.BV = CheckedNeg(it->BV);
                    }
                    CheckedAddTo(it->BV, edit.BV);
                    if (it->BV == 0) {
                        FCarryBankList.erase(it);
                    }
                }
            }
            if (edit.CV != 0) {
                auto it = std::find_if(FCarryCutList.begin(), FCarryCutList.end(),
                                       [&](const TCarryCutData& e) { return e.Num == edit.Num; });
                if (it == FCarryCutList.end()) {
                    edit.CV = 0;
                } else {
                    if (std::int64_t(it->CV[0]) + edit.CV < 0) {
                        edit.CV = CheckedNeg(it->CV[0]);
                    }
                    std::array<std::int32_t, 6> share = it->CV;
                    // share starts as a copy of CV, but CvControl overwrites entries 0 to the
                    // layer count, and only those are added.
                    CvControl(edit.CV, it->CV, share);
                    for (int k = 0; k <= layers; ++k) {
                        CheckedAddTo(it->CV[std::size_t(k)], share[std::size_t(k)]);
                    }
                    // The rounded layer shares of a reduction can take a little more than
                    // asked; a block left with no cut, or less than none, has nothing to haul.
                    if (it->CV[0] <= 0) {
                        FCarryCutList.erase(it);
                    }
                }
            }
            CheckedAddTo(sumFill, edit.BV);
            CheckedAddTo(sumCut, edit.CV);
        }
    }

    // With no adjustment point to absorb it, any imbalance stops the calculation here.
    if (sumFill != sumCut && !FCheckData[1]) {
        Prompter().Notify(kStopText, "計算停止", TMsgIcon::Error);
        return false;
    }

    if (!FCheckData[2]) {
        // Soil that a block both cuts and needs is moved inside the block first.
        for (std::size_t c = FCarryBankList.size(); c-- > 0;) {
            TCarryBankData& fill = FCarryBankList[c];
            auto cut = std::find_if(FCarryCutList.begin(), FCarryCutList.end(),
                                    [&](const TCarryCutData& e) { return e.Num == fill.Num; });
            if (cut == FCarryCutList.end()) {
                continue;
            }
            // The haul takes the cut's position before the cut may be erased below.
            TCarrySoilData h = NewCarrySoilData(fill.Num, cut->Num, fill.BPos(), cut->CPos());
            bool removeFill = false;
            // Example: cut 500 and fill 200 haul 200 split over the layers; the cut keeps 300 and
            // the fill is done. Cut 150 and fill 200 haul all 150; the cut leaves and the fill
            // keeps 50.
            if (cut->CV[0] > fill.BV) {
                std::array<std::int32_t, 6> share{};
                CvControl(fill.BV, cut->CV, share);
                for (int k = 0; k <= 5; ++k) {
                    h.Vol[std::size_t(k)] = k <= layers ? share[std::size_t(k)] : 0;
                }
                for (int k = 0; k <= layers; ++k) {
                    cut->CV[std::size_t(k)] = CheckedSub(cut->CV[std::size_t(k)], share[std::size_t(k)]);
                }
                removeFill = true;
            } else {
                h.Vol = cut->CV;
                if (cut->CV[0] == fill.BV) {
                    removeFill = true;
                } else {
                    fill.BV = CheckedSub(fill.BV, cut->CV[0]);
                }
                FCarryCutList.erase(cut);
            }
            h.LineList = {h.CPos(), h.BPos()};
            h.Lng = Distance(h.CPos(), h.BPos());
            FCarryList.push_back(std::move(h));
            if (removeFill) {
                FCarryBankList.erase(FCarryBankList.begin() + std::ptrdiff_t(c));
            }
        }
        SortCarryList();
        SetPhase(4, true);
    }

    const double px = FEtcDouble[0];
    const double py = FEtcDouble[1];
    // The point is used only when both coordinates are below 1e90; otherwise an imbalance falls
    // through to the stop message.
    if (FCheckData[1] && sumFill != sumCut && px < 1e90 && py < 1e90) {
        const std::int32_t d = CheckedSub(sumFill, sumCut);
        if (d > 0) {
            // Missing fill is brought in from the adjustment point as ordinary soil.
            TCarryCutData point;
            point.Num = -1;
            point.CV[0] = d;
            point.CV[1] = d;
            point.Cx = px;
            point.Cy = py;
            FCarryCutList.push_back(point);
            sumFill = sumCut;
        } else {
            // Surplus cut goes to a fill of -d at the point, also with block number -1.
            FCarryBankList.push_back({-1, CheckedNeg(d), px, py});
            sumCut = sumFill;
        }
    }

    if (sumFill == sumCut) {
        // Only balanced totals reach the route search; its false result is reported as cancelled
        // and passed on.
        const bool r = CalcRoot();
        if (!r) {
            Prompter().Notify("ルート計算を中止しました。", "キャンセル", TMsgIcon::Error);
        }
        return r;
    }
    Prompter().Notify(kStopText, "計算停止", TMsgIcon::Error);
    return false;
}

} // namespace kavelto
