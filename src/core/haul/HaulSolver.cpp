#include "core/haul/HaulSolver.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "core/common/Checked.h"
#include "core/common/MergeSort.h"
#include "core/common/NumberFormat.h"
#include "core/common/Progress.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"

namespace kavelto {

namespace {

// A shipment, or a cell considered for one. Lists of them are ordered by cost with a tolerance
// of half a millimetre, then by cut, then by fill.
struct TItem {
    double Cost = 0;
    std::int32_t Cut = 0;
    std::int32_t Fill = 0;
};

int CompareItems(const TItem& a, const TItem& b) {
    if (const int c = CompareMilli(a.Cost, b.Cost); c != 0) {
        return c;
    }
    if (a.Cut != b.Cut) {
        return a.Cut < b.Cut ? -1 : 1;
    }
    if (a.Fill != b.Fill) {
        return a.Fill < b.Fill ? -1 : 1;
    }
    return 0;
}

int ProgressValue(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

class TSolver {
public:
    TSolver(const THaulProblem& p, IProgress& progress)
        : p_(p), progress_(progress), nC_(p.Supply.size()), nF_(p.Demand.size()), x_(nC_ * nF_, 0),
          rowNz_(nC_), colNz_(nF_), rowOrder_(nC_), rowPos_(nC_), added_(nF_, 0) {
        // With no negative volume and no negative or endless cost every term of the total is
        // nonnegative, and the rounding error of the sum is bounded by far less than a
        // tenth of a billionth of it (for fewer than a million cells).
        quickReject_ = nC_ * nF_ < 1000000 &&
                       std::all_of(p.Supply.begin(), p.Supply.end(), [](std::int32_t v) { return v >= 0; }) &&
                       std::all_of(p.Demand.begin(), p.Demand.end(), [](std::int32_t v) { return v >= 0; }) &&
                       std::all_of(p.Cost.begin(), p.Cost.end(), [](double c) { return c >= 0 && c < 1e30; });
    }

    THaulSolution Run() {
        InitialPlan();
        Improve();
        sol_.Plan = std::move(x_);
        return std::move(sol_);
    }

private:
    std::size_t Cell(std::size_t i, std::size_t j) const { return i * nF_ + j; }
    double Cost(std::size_t i, std::size_t j) const { return p_.Cost[Cell(i, j)]; }

    // Every change of the plan goes through here, so that a rejected move can be undone and
    // the shipments of each cut stay listed in fill order.
    void Set(std::size_t i, std::size_t j, std::int64_t value) {
        if (x_[Cell(i, j)] != value) {
            const double change = Cost(i, j) * double(value - x_[Cell(i, j)]);
            delta_ += change;
            deltaSize_ += std::fabs(change);
            undo_.push_back({Cell(i, j), x_[Cell(i, j)]});
            Store(i, j, value);
        }
    }

    // The move since the saved plan, undone or kept: the plan is the saved one again.
    void Settle() {
        undo_.clear();
        delta_ = 0;
        deltaSize_ = 0;
    }

    void Store(std::size_t i, std::size_t j, std::int64_t value) {
        std::int64_t& cell = x_[Cell(i, j)];
        if (cell == value) {
            return;
        }
        auto& row = rowNz_[i];
        auto& col = colNz_[j];
        const auto fill = static_cast<std::int32_t>(j);
        const auto cut = static_cast<std::int32_t>(i);
        if (cell == 0) {
            row.insert(std::lower_bound(row.begin(), row.end(), fill), fill);
            col.insert(std::lower_bound(col.begin(), col.end(), cut), cut);
        } else if (value == 0) {
            row.erase(std::lower_bound(row.begin(), row.end(), fill));
            col.erase(std::lower_bound(col.begin(), col.end(), cut));
        }
        cell = value;
    }

    void Undo() {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
            const std::size_t i = it->first / nF_;
            const std::size_t j = it->first % nF_;
            Store(i, j, it->second);
        }
        Settle();
    }

    // Houthakker's rule: the cheapest cell whose cut still has soil and whose fill still needs
    // some, the first in cut-then-fill order on equal costs. A cut or fill once served stays
    // served, so the cells can be sorted once and walked.
    void InitialPlan() {
        progress_.Title("ハウサッカ・ルールによる初期値算出");
        progress_.SetMax(0);
        progress_.SetPosition(0);
        std::vector<std::int64_t> s(p_.Supply.begin(), p_.Supply.end());
        std::vector<std::int64_t> d(p_.Demand.begin(), p_.Demand.end());
        std::vector<std::uint32_t> cells(nC_ * nF_);
        std::iota(cells.begin(), cells.end(), 0u);
        std::stable_sort(cells.begin(), cells.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return p_.Cost[a] < p_.Cost[b]; });
        std::int64_t rest = std::accumulate(s.begin(), s.end(), std::int64_t{0});
        std::size_t next = 0;
        do {
            while (next < cells.size() && (s[cells[next] / nF_] == 0 || d[cells[next] % nF_] == 0)) {
                ++next;
            }
            // Costs from 1e90 up count as beyond reach, like the empty search.
            if (next == cells.size() || !(p_.Cost[cells[next]] < 1e90)) {
                rest = 0;
            } else {
                const std::size_t r = cells[next] / nF_;
                const std::size_t c = cells[next] % nF_;
                std::int64_t t;
                if (s[r] > d[c]) {
                    t = d[c];
                    s[r] -= t;
                    d[c] = 0;
                } else {
                    t = s[r];
                    d[c] -= t;
                    s[r] = 0;
                }
                Set(r, c, t);
                rest -= t;
            }
            if (progress_.Max() == 0) {
                progress_.SetMax(ProgressValue(rest));
            } else {
                progress_.SetPosition(progress_.Max() - ProgressValue(rest));
            }
        } while (rest != 0);
        Settle();
    }

    double Evaluate() const {
        double total = 0;
        for (std::size_t i = 0; i < nC_; ++i) {
            for (const std::int32_t j : rowNz_[i]) {
                total += Cost(i, std::size_t(j)) * double(x_[Cell(i, std::size_t(j))]);
            }
        }
        return total;
    }

    std::vector<TItem> Shipments() const {
        std::vector<TItem> list;
        for (std::size_t i = 0; i < nC_; ++i) {
            for (const std::int32_t j : rowNz_[i]) {
                list.push_back({Cost(i, std::size_t(j)), static_cast<std::int32_t>(i), j});
            }
        }
        MergeSort(list, CompareItems);
        return list;
    }

    // The fills of cut r from the cheapest, as the refill visits them.
    const std::vector<TItem>& RowOrder(std::size_t r) {
        auto& order = rowOrder_[r];
        if (order.empty() && nF_ > 0) {
            order.reserve(nF_);
            for (std::size_t j = 0; j < nF_; ++j) {
                order.push_back({Cost(r, j), static_cast<std::int32_t>(r), static_cast<std::int32_t>(j)});
            }
            MergeSort(order, CompareItems);
            rowPos_[r].resize(nF_);
            for (std::size_t q = 0; q < nF_; ++q) {
                rowPos_[r][std::size_t(order[q].Fill)] = q;
            }
        }
        return order;
    }

    void Improve() {
        progress_.Title("最小仕事量計算");
        progress_.SetPosition(0);
        std::int64_t k = 0;
        double best = 1e90;
        std::int64_t ptr = 0;
        std::size_t offset = 0;
        std::vector<TItem> saved;
        bool moved = true; // the plan in x_ is a complete move (not one given up)
        for (;;) {
            // A move whose change of work is clearly positive cannot bring the summed total
            // below the best: the full sum, in its fixed order, is needed only for the others.
            const bool worse = k > 0 && moved && quickReject_ && delta_ > 1e-9 * (best + deltaSize_);
            const double total = (moved && !worse) ? Evaluate() : 0;
            if (k == 0 || (moved && !worse && total < best)) {
                best = total;
                if (k == 0) {
                    sol_.InitialWork = total;
                } else {
                    ++sol_.Improvements;
                }
                progress_.Message(FormatNumber("総仕事量 ＝ %.0n", best));
                Settle();
                saved = Shipments();
                ptr = static_cast<std::int64_t>(saved.size()) - 1;
                offset = 0;
                progress_.SetMax(ProgressValue(ptr));
                progress_.SetPosition(0);
            } else {
                Undo();
                offset = (offset + 1) % nF_;
                if (offset == 0) {
                    --ptr;
                }
                progress_.SetPosition(progress_.Max() - ProgressValue(ptr));
            }
            progress_.ProcessEvents();
            if (progress_.Cancel()) {
                sol_.Cancelled = true;
                break;
            }
            if (ptr < 0) {
                break;
            }
            moved = TryMove(saved[std::size_t(ptr)], offset);
            if (!moved) {
                ++sol_.Discarded;
            }
            ++k;
        }
        sol_.Work = best;
        sol_.Moves = k;
    }

    // Takes shipment e off its cut, spreads it over the cut's fills from the cheapest (starting
    // at offset), and has other cuts give way where a fill got more. False when the other cuts
    // cannot make room: the move is then given up rather than overfill a fill.
    bool TryMove(const TItem& e, std::size_t offset) {
        const auto r = std::size_t(e.Cut);
        const auto c = std::size_t(e.Fill);
        std::int64_t amount = x_[Cell(r, c)];
        Set(r, c, 0);
        const std::vector<TItem>& R = RowOrder(r);
        // added_ is all zero between moves; only the places touched here are cleared after.
        for (const std::size_t z : touched_) {
            added_[z] = 0;
        }
        touched_.clear();
        added_[rowPos_[r][c]] = -amount;
        touched_.push_back(rowPos_[r][c]);

        std::size_t q = offset;
        std::size_t idle = 0; // fills visited in a row that took nothing
        while (amount > 0) {
            const auto j = std::size_t(R[q].Fill);
            const std::int64_t free = std::int64_t(p_.Demand[j]) - x_[Cell(r, j)];
            if (free > 0) {
                const std::int64_t t = std::min(amount, free);
                Set(r, j, x_[Cell(r, j)] + t);
                if (added_[q] == 0) {
                    touched_.push_back(q);
                }
                added_[q] += t;
                amount -= t;
                idle = 0;
            } else if (++idle > nF_) {
                return false;
            }
            q = (q + 1) % nF_;
        }

        // The fills that got more, in the row's cost order.
        order_.assign(touched_.begin(), touched_.end());
        std::sort(order_.begin(), order_.end());
        for (const std::size_t z : order_) {
            if (added_[z] <= 0) {
                continue;
            }
            const auto j = std::size_t(R[z].Fill);
            candidates_.clear();
            for (const std::int32_t cut : colNz_[j]) {
                const auto i = std::size_t(cut);
                if (i != r) {
                    candidates_.push_back({Cost(i, c) - Cost(i, j), cut, static_cast<std::int32_t>(j)});
                }
            }
            MergeSort(candidates_, CompareItems);
            std::size_t w = 0;
            do {
                if (w == candidates_.size()) {
                    return false;
                }
                const auto i = std::size_t(candidates_[w].Cut);
                const std::int64_t t = std::min(x_[Cell(i, j)], added_[z]);
                Set(i, j, x_[Cell(i, j)] - t);
                added_[z] -= t;
                Set(i, c, x_[Cell(i, c)] + t);
                ++w;
            } while (added_[z] != 0);
        }
        return true;
    }

    const THaulProblem& p_;
    IProgress& progress_;
    std::size_t nC_;
    std::size_t nF_;
    std::vector<std::int64_t> x_;
    // The fills each cut ships to, and the cuts each fill receives from, ascending.
    std::vector<std::vector<std::int32_t>> rowNz_;
    std::vector<std::vector<std::int32_t>> colNz_;
    std::vector<std::vector<TItem>> rowOrder_;
    std::vector<std::vector<std::size_t>> rowPos_; // place of each fill in rowOrder_
    std::vector<std::size_t> touched_;
    std::vector<std::size_t> order_;
    std::vector<std::pair<std::size_t, std::int64_t>> undo_;
    double delta_ = 0;     // change of work since the saved plan
    double deltaSize_ = 0; // sum of the sizes of its terms
    bool quickReject_ = false;
    std::vector<std::int64_t> added_;
    std::vector<TItem> candidates_;
    THaulSolution sol_;
};

} // namespace

THaulSolution SolveHaulPlan(const THaulProblem& problem, IProgress& progress) {
    TSolver solver(problem, progress);
    return solver.Run();
}

bool TInputData::CalcEfficiency() {
    ArraySetPhase(6, false);
    IProgress& progress = Progress();
    progress.Init();
    const int layers = std::clamp(FLayer, 1, 5);

    // Hauls between blocks from an earlier run go; those inside blocks stay.
    progress.Title("初期化");
    progress.SetMax(static_cast<int>(FCarryList.size()));
    std::erase_if(FCarryList, [](const TCarrySoilData& h) { return h.CNo != h.BNo; });
    progress.SetPosition(progress.Max());

    const std::size_t nC = FCarryCutList.size();
    const std::size_t nF = FCarryBankList.size();
    // The first route record of each pair of blocks.
    std::unordered_map<std::uint64_t, std::size_t> routeOf;
    routeOf.reserve(FAllCarryList.size());
    for (std::size_t k = 0; k < FAllCarryList.size(); ++k) {
        const auto& r = FAllCarryList[k];
        routeOf.emplace((std::uint64_t(std::uint32_t(r.CNo)) << 32) | std::uint32_t(r.BNo), k);
    }
    auto route = [&](std::size_t i, std::size_t j) -> const TCarrySoilData* {
        const auto it = routeOf.find((std::uint64_t(std::uint32_t(FCarryCutList[i].Num)) << 32) |
                                     std::uint32_t(FCarryBankList[j].Num));
        return it == routeOf.end() ? nullptr : &FAllCarryList[it->second];
    };

    THaulProblem problem;
    // Tens of thousands of blocks each way (only a damaged file holds them)
    // would ask for gigabytes that the system may promise and then not give,
    // ending the program instead of refusing.
    if (std::int64_t(CheckedMul(CheckedInt32(nC), CheckedInt32(nF))) > kMaxHaulPairs)
        throw EKaveltoError(std::string(kOutOfMemoryText));
    problem.Supply.reserve(nC);
    for (const TCarryCutData& cut : FCarryCutList) {
        problem.Supply.push_back(cut.CV[0]);
    }
    for (const TCarryBankData& fill : FCarryBankList) {
        problem.Demand.push_back(fill.BV);
    }
    problem.Cost.assign(nC * nF, 0.0);
    for (std::size_t i = 0; i < nC; ++i) {
        for (std::size_t j = 0; j < nF; ++j) {
            if (const TCarrySoilData* r = route(i, j)) {
                problem.Cost[i * nF + j] = r->Lng;
            }
        }
    }

    const THaulSolution plan = SolveHaulPlan(problem, progress);

    progress.Title("後処理");
    progress.SetMax(static_cast<int>(nC));
    for (std::size_t i = 0; i < nC; ++i) {
        progress.SetPosition(static_cast<int>(i));
        const TCarryCutData& cut = FCarryCutList[i];
        // What is left of the cut's layers; each shipment takes its share of the remainder.
        std::array<std::int32_t, 6> left = cut.CV;
        for (std::size_t j = 0; j < nF; ++j) {
            const std::int64_t x = plan.Plan[i * nF + j];
            if (x == 0) {
                continue;
            }
            const TCarryBankData& fill = FCarryBankList[j];
            TCarrySoilData h = NewCarrySoilData(fill.Num, cut.Num, fill.BPos(), cut.CPos());
            if (const TCarrySoilData* r = route(i, j)) {
                h.Lng = r->Lng;
                h.LineList = r->LineList;
            }
            std::array<std::int32_t, 6> share{};
            CvControl(CheckedInt32(x), left, share);
            for (int k = 0; k <= 5; ++k) {
                h.Vol[std::size_t(k)] = k <= layers ? share[std::size_t(k)] : 0;
            }
            for (int k = 0; k <= layers; ++k) {
                left[std::size_t(k)] = CheckedSub(left[std::size_t(k)], share[std::size_t(k)]);
            }
            FCarryList.push_back(std::move(h));
        }
    }
    progress.SetPosition(static_cast<int>(nC));
    SortCarryList();
    SetPhase(4, true);
    SetPhase(6, true);
    return true;
}

} // namespace kavelto
