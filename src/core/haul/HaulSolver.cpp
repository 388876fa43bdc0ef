#include "core/haul/HaulSolver.h"
#include "core/haul/HaulPairs.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/common/Checked.h"
#include "core/common/MergeSort.h"
#include "core/common/NumberFormat.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/common/Rounding.h"
#include "core/document/DataUnit.h"
#include "core/haul/ExactHaul.h"

namespace kavelto {

namespace {

// A shipment, or a cell considered for one. Lists of them are ordered by cost with a tolerance
// of half a millimetre, then by cut, then by fill.
struct TItem {
    double Cost = 0;
    std::int32_t Cut = 0;
    std::int32_t Fill = 0;
};

// A function object rather than a function, so that the sorts in the search inline it.
constexpr auto CompareItems = [](const TItem& a, const TItem& b) {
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
};

int ProgressValue(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// The search makes millions of moves; letting the window repaint and look at Cancel after each
// one would cost more than the moves themselves. The clock is read every few hundred moves and
// the window gets its turn every few hundredths of a second, so that Cancel still answers at
// once.
class TPacer {
public:
    TPacer() : last_(std::chrono::steady_clock::now()) {}

    bool Due() {
        if (--countdown_ > 0) {
            return false;
        }
        countdown_ = kMovesPerLook;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < kInterval) {
            return false;
        }
        last_ = now;
        return true;
    }

private:
    static constexpr int kMovesPerLook = 256;
    static constexpr std::chrono::milliseconds kInterval{25};
    std::chrono::steady_clock::time_point last_;
    int countdown_ = kMovesPerLook;
};

// The improvement search keeps one plan, the best so far (the saved plan), and tries one move
// on it at a time. Most moves are undone, so a move touches only the cells it changes and
// remembers them; everything kept about the saved plan — its shipments, which cuts ship to
// each fill, the shipment list in cost order — is brought up to date only when a move is kept.
//
// Within a move, the cuts that can give way at a fill j are those shipping to j in the saved
// plan: the refill changes only the moved cut's row, and giving way at another fill changes
// only that fill's column and the column of the fill the shipment came off.
//
// A move reads and writes a few cells scattered over the plan; each cell keeps its cost and
// its volume side by side, so that one memory access brings both.
class TSolver {
public:
    TSolver(const THaulProblem& p, IProgress& progress, std::string searchTitle)
        : p_(p), progress_(progress), searchTitle_(std::move(searchTitle)), nC_(p.Supply.size()),
          nF_(p.Demand.size()), cells_(nC_ * nF_), rowFill_(nC_ * nF_), rowPos_(nC_ * nF_), rowReady_(nC_, 0),
          colStart_(nF_ + 1, 0), added_(nF_, 0), cellStamp_(nC_ * nF_, 0), fillStamp_(nC_ * nF_, 0),
          colStamp_(nF_, 0) {
        costByFill_.resize(nC_ * nF_);
        for (std::size_t k = 0; k < cells_.size(); ++k) {
            cells_[k].Cost = p.Cost[k];
            costByFill_[(k % nF_) * nC_ + k / nF_] = p.Cost[k];
        }
        // With no negative volume and no negative or endless cost every term of the total is
        // nonnegative, and the rounding error of the sum is bounded by far less than a
        // tenth of a billionth of it (for fewer than a million shipments).
        quickReject_ = std::all_of(p.Supply.begin(), p.Supply.end(), [](std::int32_t v) { return v >= 0; }) &&
                       std::all_of(p.Demand.begin(), p.Demand.end(), [](std::int32_t v) { return v >= 0; }) &&
                       std::all_of(p.Cost.begin(), p.Cost.end(), [](double c) { return c >= 0 && c < 1e30; });
        undo_.reserve(2 * nF_ + 16);
        touched_.reserve(nF_ + 1);
        order_.resize(nF_ + 1);
        candidates_.resize(nC_);
        sortBuffer_.resize(std::max(nC_, nF_));
        changed_.reserve(2 * nF_ + 16);
    }

    THaulSolution Run() {
        InitialPlan();
        Improve();
        sol_.Plan.resize(cells_.size());
        for (std::size_t k = 0; k < cells_.size(); ++k) {
            sol_.Plan[k] = cells_[k].X;
        }
        return std::move(sol_);
    }

private:
    struct TCell {
        double Cost = 0;    // m per m³
        std::int64_t X = 0; // m³ in the plan
    };
    struct TChange {
        std::size_t Cell;
        std::int64_t Old;
    };

    std::size_t Cell(std::size_t i, std::size_t j) const { return i * nF_ + j; }
    double Cost(std::size_t i, std::size_t j) const { return cells_[Cell(i, j)].Cost; }
    std::int64_t& X(std::size_t cell) { return cells_[cell].X; }
    std::int64_t& X(std::size_t i, std::size_t j) { return cells_[Cell(i, j)].X; }

    // Every change of the plan in a move goes through here, so that the move can be undone and
    // its change of work is known.
    [[gnu::always_inline]] void Set(std::size_t cell, std::int64_t value) {
        TCell& c = cells_[cell];
        if (c.X != value) {
            const double change = c.Cost * double(value - c.X);
            delta_ += change;
            deltaSize_ += std::fabs(change);
            undo_.push_back({cell, c.X});
            c.X = value;
        }
    }

    void Undo() {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
            cells_[it->Cell].X = it->Old;
        }
        ClearMove();
    }

    void ClearMove() {
        undo_.clear();
        delta_ = 0;
        deltaSize_ = 0;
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
        TPacer pacer;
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
                X(r, c) = t;
                rest -= t;
            }
            if (progress_.Max() == 0) {
                progress_.SetMax(ProgressValue(rest));
            } else {
                progress_.SetPosition(progress_.Max() - ProgressValue(rest));
            }
            // Cancel is not taken here, but the window must answer; the search then stops at
            // its first look with this plan.
            if (pacer.Due()) {
                progress_.ProcessEvents();
            }
        } while (rest != 0);
    }

    // The fills of cut r from the cheapest, as the refill visits them, and where each fill
    // stands in that order.
    const std::int32_t* RowOrder(std::size_t r) {
        std::int32_t* order = &rowFill_[r * nF_];
        if (!rowReady_[r]) {
            rowItems_.clear();
            for (std::size_t j = 0; j < nF_; ++j) {
                rowItems_.push_back({Cost(r, j), static_cast<std::int32_t>(r), static_cast<std::int32_t>(j)});
            }
            MergeSort(rowItems_, CompareItems, sortBuffer_);
            std::int32_t* pos = &rowPos_[r * nF_];
            for (std::size_t q = 0; q < nF_; ++q) {
                order[q] = rowItems_[q].Fill;
                pos[std::size_t(rowItems_[q].Fill)] = static_cast<std::int32_t>(q);
            }
            rowReady_[r] = 1;
        }
        return order;
    }

    // The plan in the cells becomes the saved plan: its shipments in cut-then-fill order are in
    // shipments (ascending cells), and it differs from the old saved plan at most in the
    // cells of the move.
    void SavePlan(std::vector<std::size_t>& shipments) {
        // The rows and columns the move changed: what moves tried before read there is stale.
        ++stamp_;
        for (const TChange& change : undo_) {
            cellStamp_[change.Cell] = stamp_;
            fillStamp_[(change.Cell % nF_) * nC_ + change.Cell / nF_] = stamp_;
            colStamp_[change.Cell % nF_] = stamp_;
        }
        ClearMove();
        savedCells_.swap(shipments);
        // The running total after each shipment, summed as Evaluate sums: a move's total
        // starts from the one before its first changed cell.
        prefix_.resize(savedCells_.size() + 1);
        prefix_[0] = 0;
        for (std::size_t a = 0; a < savedCells_.size(); ++a) {
            const TCell& cell = cells_[savedCells_[a]];
            prefix_[a + 1] = prefix_[a] + cell.Cost * double(cell.X);
        }
        // Which cuts ship to each fill, ascending, as one list per fill.
        std::fill(colStart_.begin(), colStart_.end(), 0u);
        for (const std::size_t cell : savedCells_) {
            ++colStart_[cell % nF_ + 1];
        }
        for (std::size_t j = 0; j < nF_; ++j) {
            colStart_[j + 1] += colStart_[j];
        }
        colCuts_.resize(savedCells_.size());
        colCosts_.resize(savedCells_.size());
        colFillPos_.assign(colStart_.begin(), colStart_.end() - 1);
        for (const std::size_t cell : savedCells_) {
            const std::uint32_t k = colFillPos_[cell % nF_]++;
            colCuts_[k] = static_cast<std::int32_t>(cell / nF_);
            colCosts_[k] = cells_[cell].Cost;
        }
        // The shipments in cost order: the search takes them from the costliest.
        saved_.clear();
        for (const std::size_t cell : savedCells_) {
            saved_.push_back({cells_[cell].Cost, static_cast<std::int32_t>(cell / nF_),
                              static_cast<std::int32_t>(cell % nF_)});
        }
        MergeSort(saved_, CompareItems, sortBuffer_);
    }

    // The cells of the move, ascending and each once.
    void ChangedCells() {
        changed_.clear();
        for (const TChange& change : undo_) {
            changed_.push_back(change.Cell);
        }
        std::sort(changed_.begin(), changed_.end());
        changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    }

    // Calls f(cell) in ascending order for every cell that may hold a shipment of the plan in
    // the cells: the saved shipments from place a on, merged with the cells of the move.
    template <typename F>
    void MergedCells(std::size_t a, F&& f) const {
        std::size_t b = 0;
        while (a < savedCells_.size() || b < changed_.size()) {
            std::size_t cell;
            if (b == changed_.size() || (a < savedCells_.size() && savedCells_[a] < changed_[b])) {
                cell = savedCells_[a++];
            } else {
                cell = changed_[b++];
                if (a < savedCells_.size() && savedCells_[a] == cell) {
                    ++a;
                }
            }
            f(cell);
        }
    }

    // The total work of the plan in the cells, summed over its shipments in cut-then-fill order
    // (so that the same plan always gives the same total to the last bit). Only the cells of
    // the move can differ from the saved plan, so the sum up to the first of them is the saved
    // plan's.
    double Evaluate() {
        ChangedCells();
        std::size_t a = 0;
        if (!changed_.empty()) {
            a = std::size_t(std::lower_bound(savedCells_.begin(), savedCells_.end(), changed_.front()) -
                            savedCells_.begin());
        }
        double total = prefix_[a];
        MergedCells(a, [&](std::size_t cell) {
            const std::int64_t v = cells_[cell].X;
            if (v != 0) {
                total += cells_[cell].Cost * double(v);
            }
        });
        return total;
    }

    // The shipments of the plan in the cells, ascending; changed_ holds the cells of the move.
    void Shipments(std::vector<std::size_t>& shipments) const {
        shipments.clear();
        MergedCells(0, [&](std::size_t cell) {
            if (cells_[cell].X != 0) {
                shipments.push_back(cell);
            }
        });
    }

    // Whether the move left every cell as the saved plan has it: then its total is the saved
    // total, to the bit.
    // A cell's first change holds its saved volume.
    bool Unchanged() const {
        for (std::size_t k = 0; k < undo_.size(); ++k) {
            const TChange& change = undo_[k];
            bool first = true;
            for (std::size_t e = 0; e < k && first; ++e) {
                first = undo_[e].Cell != change.Cell;
            }
            if (first && cells_[change.Cell].X != change.Old) {
                return false;
            }
        }
        return true;
    }

    void Improve() {
        progress_.Title(searchTitle_);
        progress_.SetPosition(0);
        // The first plan is the saved plan to start from.
        for (std::size_t cell = 0; cell < cells_.size(); ++cell) {
            if (cells_[cell].X != 0) {
                undo_.push_back({cell, 0});
            }
        }
        std::int64_t k = 0;
        double best = 1e90;
        std::int64_t ptr = 0;
        std::size_t offset = 0;
        int barMax = 0;
        bool bestShown = true;
        bool moved = true; // the plan in the cells is a complete move (not one given up)
        std::vector<std::size_t> shipments;
        shipments.reserve(nC_ + nF_ + 16);
        TPacer pacer;
        auto show = [&] {
            if (!bestShown) {
                progress_.Message(FormatNumber("総仕事量 ＝ %.0n", best));
                bestShown = true;
            }
            progress_.SetMax(barMax);
            progress_.SetPosition(barMax - ProgressValue(ptr));
        };
        bool known = false; // the move was not tried: it is known to bring nothing
        for (;;) {
            bool keep = false;
            bool notable = false; // rejected for reasons that hold while its reads hold
            double total = 0;
            if (k == 0) {
                total = Evaluate();
                keep = true;
            } else if (known) {
            } else if (moved) {
                // A move whose change of work is clearly positive cannot bring the summed
                // total below the best, nor can a move that changed nothing: the full sum, in
                // its fixed order, is needed only for the others.
                const bool worse = quickReject_ && savedCells_.size() + undo_.size() < 1000000 &&
                                   delta_ > 1e-9 * (best + deltaSize_);
                if (worse || Unchanged()) {
                    notable = true;
                } else {
                    total = Evaluate();
                    keep = total < best;
                }
            } else {
                notable = true;
            }
            if (keep) {
                best = total;
                if (k == 0) {
                    sol_.InitialWork = total;
                } else {
                    ++sol_.Improvements;
                }
                bestShown = false;
                Shipments(shipments);
                SavePlan(shipments);
                ptr = static_cast<std::int64_t>(saved_.size()) - 1;
                offset = 0;
                barMax = ProgressValue(ptr);
            } else {
                if (notable) {
                    Remember(!moved);
                }
                Undo();
                offset = offset + 1 == nF_ ? 0 : offset + 1;
                if (offset == 0) {
                    --ptr;
                }
            }
            if (k == 0 || pacer.Due()) {
                show();
                progress_.ProcessEvents();
            }
            if (progress_.Cancel()) {
                sol_.Cancelled = true;
                break;
            }
            if (ptr < 0) {
                break;
            }
            const TItem& e = saved_[std::size_t(ptr)];
            bool discarded = false;
            known = KnownToFail(e, offset, discarded);
            moved = known ? !discarded : TryMove(e, offset);
            if (!moved) {
                ++sol_.Discarded;
            }
            ++k;
        }
        show();
        sol_.Work = best;
        sol_.Moves = k;
    }

    // Takes shipment e off its cut, spreads it over the cut's fills from the cheapest (starting
    // at offset), and has other cuts give way where a fill got more. False when the other cuts
    // cannot make room: the move is then given up rather than overfill a fill.
    bool TryMove(const TItem& e, std::size_t offset) {
        const auto r = std::size_t(e.Cut);
        const auto c = std::size_t(e.Fill);
        std::int64_t amount = X(r, c);
        readCount_ = 0;
        readCutCount_ = 0;
        Set(Cell(r, c), 0);
        const std::int32_t* R = RowOrder(r);
        const std::int32_t* pos = &rowPos_[r * nF_];
        // added_ is all zero between moves; only the places touched here are cleared after.
        for (const std::size_t z : touched_) {
            added_[z] = 0;
        }
        touched_.clear();
        added_[std::size_t(pos[c])] = -amount;
        touched_.push_back(std::size_t(pos[c]));

        std::size_t q = offset;
        std::size_t idle = 0; // fills visited in a row that took nothing
        readLen_ = 0;
        while (amount > 0) {
            readLen_ += readLen_ < nF_ ? 1 : 0;
            const auto j = std::size_t(R[q]);
            const std::int64_t free = std::int64_t(p_.Demand[j]) - X(r, j);
            if (free > 0) {
                const std::int64_t t = std::min(amount, free);
                Set(Cell(r, j), X(r, j) + t);
                if (added_[q] == 0) {
                    touched_.push_back(q);
                }
                added_[q] += t;
                amount -= t;
                idle = 0;
            } else if (++idle > nF_) {
                return false;
            }
            q = q + 1 == nF_ ? 0 : q + 1;
        }

        // The fills that got more, in the row's cost order: a handful, sorted by insertion.
        // Their columns are what the rest of the move reads besides the moved shipment's.
        readCount_ = 0;
        for (const std::size_t z : touched_) {
            if (added_[z] > 0) {
                if (readCount_ < kNoteColumns) {
                    readCols_[readCount_] = R[z];
                }
                ++readCount_;
            }
        }
        std::size_t* order = order_.data();
        for (std::size_t n = 0; n < touched_.size(); ++n) {
            std::size_t m = n;
            for (; m > 0 && order[m - 1] > touched_[n]; --m) {
                order[m] = order[m - 1];
            }
            order[m] = touched_[n];
        }
        for (std::size_t n = 0; n < touched_.size(); ++n) {
            const std::size_t z = order[n];
            if (added_[z] <= 0) {
                continue;
            }
            const auto j = std::size_t(R[z]);
            TItem* candidates = candidates_.data();
            std::size_t count = 0;
            const double* toC = &costByFill_[c * nC_];
            for (std::uint32_t k = colStart_[j]; k < colStart_[j + 1]; ++k) {
                const auto i = std::size_t(colCuts_[k]);
                if (i != r) {
                    candidates[count++] = {toC[i] - colCosts_[k], colCuts_[k], static_cast<std::int32_t>(j)};
                }
            }
            // Mostly one or two candidates: the sort's own first step, without its call.
            if (count == 2) {
                if (CompareItems(candidates[1], candidates[0]) < 0) {
                    std::swap(candidates[0], candidates[1]);
                }
            } else if (count > 2) {
                MergeSort(candidates, count, CompareItems, sortBuffer_.data());
            }
            std::size_t w = 0;
            do {
                if (w == count) {
                    return false;
                }
                const auto i = std::size_t(candidates[w].Cut);
                const std::int64_t t = std::min(X(i, j), added_[z]);
                Set(Cell(i, j), X(i, j) - t);
                added_[z] -= t;
                Set(Cell(i, c), X(i, c) + t);
                if (readCutCount_ < kNoteColumns) {
                    readCuts_[readCutCount_] = candidates[w].Cut;
                }
                ++readCutCount_;
                ++w;
            } while (added_[z] != 0);
        }
        return true;
    }

    // What the search knows of the moves it tried. A move that brought nothing on one saved
    // plan brings the same nothing on a later one as long as nothing it read has changed: the
    // shipment it took off, the cells of that cut the refill looked at, the columns where other
    // cuts gave way and those cuts' cells at the shipment's fill. Its change of work is then
    // the same to the bit, and the best total only fell. Such a move is counted but not tried
    // again. Moves rejected by the full sum are not noted: that sum runs over every shipment.
    bool KnownToFail(const TItem& e, std::size_t offset, bool& givenUp) {
        const auto r = std::size_t(e.Cut);
        const auto c = std::size_t(e.Fill);
        moveCell_ = Cell(r, c);
        moveOffset_ = offset;
        if (moveCell_ != noteCell_) {
            noteCell_ = moveCell_;
            const auto it = noteBlock_.find(moveCell_);
            noteStart_ = it == noteBlock_.end() ? kNoNotes : it->second;
        }
        if (noteStart_ == kNoNotes || !NotesHold()) {
            return false;
        }
        const TMoveNote& note = notes_[noteStart_ + offset];
        const std::uint32_t stamp = note.Stamp & ~kGivenUpBit;
        if (stamp == 0 || cellStamp_[moveCell_] > stamp) {
            return false;
        }
        // The refill read the cut's cells from the offset on, in its cost order.
        const std::int32_t* R = &rowFill_[r * nF_];
        const std::uint32_t* row = &cellStamp_[r * nF_];
        for (std::size_t n = 0, q = offset; n < std::size_t(note.Len); ++n) {
            if (row[std::size_t(R[q])] > stamp) {
                return false;
            }
            q = q + 1 == nF_ ? 0 : q + 1;
        }
        for (const std::int32_t j : note.Cols) {
            if (j >= 0 && colStamp_[std::size_t(j)] > stamp) {
                return false;
            }
        }
        // The cuts that gave way took soil to the shipment's fill: their cells there.
        if (note.Cuts[0] == kWholeColumn) {
            if (colStamp_[c] > stamp) {
                return false;
            }
        } else {
            const std::uint32_t* column = &fillStamp_[c * nC_];
            for (const std::int32_t i : note.Cuts) {
                if (i >= 0 && column[std::size_t(i)] > stamp) {
                    return false;
                }
            }
        }
        givenUp = (note.Stamp & kGivenUpBit) != 0;
        return true;
    }

    // Notes the move just tried (moveCell_, moveOffset_) as bringing nothing on the saved plan.
    void Remember(bool givenUp) {
        if (readCount_ > kNoteColumns || stamp_ >= kGivenUpBit || !NotesHold()) {
            return;
        }
        if (noteStart_ == kNoNotes) {
            // The notes are a help, not a need: past a limit, moves are simply tried again.
            if (notes_.size() + nF_ > kMaxNotes) {
                return;
            }
            noteStart_ = notes_.size();
            notes_.resize(notes_.size() + nF_);
            noteBlock_.emplace(moveCell_, noteStart_);
        }
        TMoveNote& note = notes_[noteStart_ + moveOffset_];
        note.Stamp = stamp_ | (givenUp ? kGivenUpBit : 0u);
        note.Len = static_cast<std::int32_t>(readLen_);
        for (std::size_t n = 0; n < kNoteColumns; ++n) {
            note.Cols[n] = n < readCount_ ? readCols_[n] : -1;
            note.Cuts[n] = n < readCutCount_ ? readCuts_[n] : -1;
        }
        if (readCutCount_ > kNoteColumns) {
            note.Cuts[0] = kWholeColumn;
        }
    }

    // The quick rejection by the change of work holds for fewer than a million shipments and
    // changed cells; a move changes at most its fill row and two cells per shipment it meets.
    bool NotesHold() const { return 3 * savedCells_.size() + nF_ + 16 < 1000000; }

    static constexpr std::size_t kNoteColumns = 3;
    static constexpr std::uint32_t kGivenUpBit = 0x80000000u;
    static constexpr std::size_t kNoNotes = SIZE_MAX;
    static constexpr std::size_t kMaxNotes = std::size_t(1) << 21; // 64 MB
    static constexpr std::int32_t kWholeColumn = -2;
    struct TMoveNote {
        std::uint32_t Stamp = 0; // the saved plan it was tried on (0: never); top bit: given up
        std::int32_t Len = 0;    // places of the cut's cost order the refill read
        std::int32_t Cols[kNoteColumns] = {-1, -1, -1}; // fills where other cuts gave way
        std::int32_t Cuts[kNoteColumns] = {-1, -1, -1}; // those cuts, or kWholeColumn
    };

    const THaulProblem& p_;
    IProgress& progress_;
    std::string searchTitle_;
    std::size_t nC_;
    std::size_t nF_;
    std::vector<TCell> cells_; // cut-major; the plan with the move being tried
    // Cost order of each cut's fills and the place of each fill in it, cut-major; made for a
    // cut when the search first moves one of its shipments.
    std::vector<std::int32_t> rowFill_;
    std::vector<std::int32_t> rowPos_;
    std::vector<char> rowReady_;
    std::vector<TItem> rowItems_;
    // The saved plan: its shipments as ascending cells, the cuts shipping to each fill
    // (ascending, colCuts_[colStart_[j]] up to colStart_[j + 1]) with the costs of these
    // shipments, its shipments in cost order.
    std::vector<std::size_t> savedCells_;
    std::vector<std::uint32_t> colStart_;
    std::vector<std::uint32_t> colFillPos_;
    std::vector<std::int32_t> colCuts_;
    std::vector<double> colCosts_;
    std::vector<TItem> saved_;
    // The move being tried.
    std::vector<TChange> undo_; // cells changed and their volumes before, in order
    double delta_ = 0;          // change of work since the saved plan
    double deltaSize_ = 0;      // sum of the sizes of its terms
    bool quickReject_ = false;
    std::vector<std::int64_t> added_;
    std::vector<std::size_t> touched_;
    std::vector<std::size_t> order_;
    std::vector<TItem> candidates_;
    std::vector<TItem> sortBuffer_;
    std::vector<std::size_t> changed_;
    std::vector<double> prefix_{0.0}; // running total of the saved plan's shipments
    // Notes on moves tried: per shipment one note per offset, found by the shipment's cell.
    std::uint32_t stamp_ = 0;              // saved plans so far
    std::vector<std::uint32_t> cellStamp_; // the saved plan that last changed each cell
    std::vector<std::uint32_t> fillStamp_; // ... fill-major, as a fill's cells are looked at
    std::vector<std::uint32_t> colStamp_;  // ... any cell of each fill
    std::unordered_map<std::size_t, std::size_t> noteBlock_;
    std::vector<TMoveNote> notes_;
    std::size_t noteCell_ = SIZE_MAX;
    std::size_t noteStart_ = kNoNotes;
    std::size_t moveCell_ = 0;
    std::size_t moveOffset_ = 0;
    std::int32_t readCols_[kNoteColumns] = {-1, -1, -1};
    std::size_t readCount_ = 0;
    std::int32_t readCuts_[kNoteColumns] = {-1, -1, -1};
    std::size_t readCutCount_ = 0;
    std::size_t readLen_ = 0;
    std::vector<double> costByFill_; // fill-major: the costs of one fill from every cut side by side
    THaulSolution sol_;
};

} // namespace

THaulSolution SolveHaulPlan(const THaulProblem& problem, IProgress& progress, int estimateMinutes) {
    TSolver solver(problem, progress,
                   estimateMinutes > 0
                       ? FormatNumber("最小仕事量計算（約%d分）", std::int64_t(estimateMinutes))
                       : std::string("最小仕事量計算"));
    return solver.Run();
}

double EstimateHaulSearchSeconds(std::size_t cuts, std::size_t fills) {
    constexpr double kMovesPerPairSquared = 0.009;
    constexpr double kSecondsPerMove = 45e-9;
    const double pairs = double(cuts) * double(fills);
    return kMovesPerPairSquared * pairs * pairs * kSecondsPerMove;
}

namespace {

// The route record that counts for each pair of blocks, as the assignment reads the routes. The
// route calculation leaves one record per pair, cut by cut and fill by fill in list order: then
// the record of cut i and fill j is found by its place. Any other list (a file that was edited
// or damaged) is looked up by the records' pairs, where the last of two records of a pair counts
// as everywhere else.
class TRouteLookup {
public:
    TRouteLookup(const TRouteRecords& routes, const std::vector<TCarryCutData>& cuts,
                 const std::vector<TCarryBankData>& fills)
        : routes_(routes), nF_(fills.size()) {
        inPlace_ = routes.size() == cuts.size() * fills.size() && Distinct(cuts) && Distinct(fills);
        for (std::size_t k = 0; k < routes.size() && inPlace_; ++k) {
            inPlace_ = routes.CNo(k) == cuts[k / nF_].Num && routes.BNo(k) == fills[k % nF_].Num;
        }
    }

    // The record of the route of cut i and fill j of the lists given, with their block numbers;
    // −1 without one.
    std::int32_t Find(std::size_t i, std::size_t j, std::int32_t cut, std::int32_t fill) const {
        return inPlace_ ? std::int32_t(i * nF_ + j) : routes_.Find(cut, fill);
    }

private:
    template <typename T>
    static bool Distinct(const std::vector<T>& list) {
        std::vector<std::int32_t> nums;
        nums.reserve(list.size());
        for (const T& e : list) {
            nums.push_back(e.Num);
        }
        std::sort(nums.begin(), nums.end());
        return std::adjacent_find(nums.begin(), nums.end()) == nums.end();
    }
    const TRouteRecords& routes_;
    std::size_t nF_;
    bool inPlace_ = false;
};

THaulProblem MakeHaulProblem(const std::vector<TCarryCutData>& cuts, const std::vector<TCarryBankData>& fills,
                             const TRouteRecords& records, const TRouteLookup& routes) {
    const std::size_t nC = cuts.size();
    const std::size_t nF = fills.size();
    // Tens of thousands of blocks each way (only a damaged file holds them) would ask for
    // gigabytes that the system may promise and then not give, ending the program instead of
    // refusing.
    if (std::int64_t(CheckedMul(CheckedInt32(nC), CheckedInt32(nF))) > kMaxHaulPairs)
        throw EKaveltoError(std::string(kOutOfMemoryText));
    THaulProblem problem;
    problem.Supply.reserve(nC);
    // The route calculation lists only cuts and fills of at least 1 m³; a volume below nothing
    // comes from a damaged file and ships or takes nothing, as in the exact plan.
    for (const TCarryCutData& cut : cuts) {
        problem.Supply.push_back(std::max(cut.CV[0], 0));
    }
    problem.Demand.reserve(nF);
    for (const TCarryBankData& fill : fills) {
        problem.Demand.push_back(std::max(fill.BV, 0));
    }
    // A pair without a route costs nothing (a complete route calculation leaves none).
    problem.Cost.assign(nC * nF, 0.0);
    for (std::size_t i = 0; i < nC; ++i) {
        for (std::size_t j = 0; j < nF; ++j) {
            if (const std::int32_t k = routes.Find(i, j, cuts[i].Num, fills[j].Num); k >= 0) {
                problem.Cost[i * nF + j] = records.Lng(std::size_t(k));
            }
        }
    }
    return problem;
}

// The total work of a plan summed as the improvement search sums it: cut by cut, fill by fill.
double SummedWork(const THaulProblem& problem, const std::vector<std::int64_t>& plan) {
    double total = 0;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        if (plan[k] != 0) {
            total += problem.Cost[k] * double(plan[k]);
        }
    }
    return total;
}

} // namespace

THaulProblem TInputData::HaulProblem() const {
    return MakeHaulProblem(FCarryCutList, FCarryBankList, FAllCarryList,
                           TRouteLookup(FAllCarryList, FCarryCutList, FCarryBankList));
}

double TInputData::HaulSearchSeconds() const {
    return EstimateHaulSearchSeconds(FCarryCutList.size(), FCarryBankList.size());
}

bool TInputData::CalcEfficiency(THaulPlanChoice choice) {
    ArraySetPhase(6, false);
    FLeastWork = {};
    FLeastWorkDone = true;
    IProgress& progress = Progress();
    progress.Init();
    const int layers = std::clamp(FLayer, 1, 5);

    // Hauls between blocks from an earlier run go; those inside blocks stay. A block that has
    // both a cut and a fill entry had no haul inside it (the in-block step would have removed
    // one of the two), so a haul from it to itself is an earlier run's too.
    progress.Title("初期化");
    progress.SetMax(static_cast<int>(FCarryList.size()));
    const TEntryPairs entryPairs(FCarryCutList, FCarryBankList);
    std::erase_if(FCarryList, [&](const TCarrySoilData& h) {
        return h.CNo != h.BNo || entryPairs.Contains(h.CNo, h.BNo);
    });
    progress.SetPosition(progress.Max());
    progress.ProcessEvents();

    const std::size_t nC = FCarryCutList.size();
    const std::size_t nF = FCarryBankList.size();
    const TRouteLookup routes(FAllCarryList, FCarryCutList, FCarryBankList);
    const THaulProblem problem = MakeHaulProblem(FCarryCutList, FCarryBankList, FAllCarryList, routes);

    // The hauls inside blocks are part of every plan's work.
    const std::optional<std::int64_t> fixedMm = FixedHaulWorkMm(FCarryList, FCarryCutList, FCarryBankList);

    // The exact plan when the project asks for it, or when the user would rather not wait for
    // the search.
    bool exact = choice == THaulPlanChoice::Exact || ExactHaulPlan();
    int estimateMinutes = 0;
    if (!exact && nC > 0 && nF > 0) {
        const double seconds = EstimateHaulSearchSeconds(nC, nF);
        if (seconds > kHaulSearchAskSeconds) {
            estimateMinutes = HaulSearchMinutes(seconds);
            exact = choice == THaulPlanChoice::AskWhenLong &&
                    Prompter().Ask(HaulSearchQuestion(seconds), "運土計算", TMsgIcon::Question,
                                   TMsgButton::Yes | TMsgButton::No) == TMsgButton::Yes;
        }
    }

    // The least work is found in any case: it is the measure of the search's plan.
    std::vector<std::int64_t> planCells;
    THaulExact least;
    if (exact) {
        progress.Title("最小仕事量計算");
        progress.ProcessEvents();
        least = SolveHaulExact(problem);
        if (least.Solved) {
            planCells = std::move(least.Plan);
            progress.Message(FormatNumber("総仕事量 ＝ %.0n", SummedWork(problem, planCells)));
        }
    }
    if (!least.Solved) {
        // Without the exact plan (lengths beyond exact arithmetic) the search makes it.
        planCells = SolveHaulPlan(problem, progress, estimateMinutes).Plan;
        if (!exact) {
            progress.ProcessEvents();
            least = SolveHaulExact(problem);
        }
    }

    const std::optional<std::int64_t> planMm = PlanWorkMm(problem, planCells);
    if (least.Solved && planMm && fixedMm && least.WorkMm <= *planMm) {
        FLeastWork = {true, *fixedMm + least.WorkMm, *fixedMm + *planMm};
    }

    progress.Title("後処理");
    progress.SetMax(static_cast<int>(nC));
    for (std::size_t i = 0; i < nC; ++i) {
        progress.SetPosition(static_cast<int>(i));
        const TCarryCutData& cut = FCarryCutList[i];
        // What is left of the cut's layers; each shipment takes its share of the remainder.
        std::array<std::int32_t, 6> left = cut.CV;
        for (std::size_t j = 0; j < nF; ++j) {
            const std::int64_t x = planCells[i * nF + j];
            if (x == 0) {
                continue;
            }
            const TCarryBankData& fill = FCarryBankList[j];
            TCarrySoilData h = NewCarrySoilData(fill.Num, cut.Num, fill.BPos(), cut.CPos());
            if (const std::int32_t k = routes.Find(i, j, cut.Num, fill.Num); k >= 0) {
                h.Lng = FAllCarryList.Lng(std::size_t(k));
                h.LineList = FAllCarryList.Points(std::size_t(k));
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
