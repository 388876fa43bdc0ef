// Labels that do not cover one another: a bucket grid of the boxes taken, the
// legible height of screen texts and the places tried for a haul label.

#include "core/display/LabelLayout.h"

#include <algorithm>
#include <cmath>

namespace kavelto {

namespace {

// A box over more buckets than this is kept aside and checked against every
// label: a haul line's label never is, a far-fetched size could be.
constexpr double kMaxBucketsPerBox = 64;

// How many lines further down its own stack a label may go before it is
// moved to its haul line.
constexpr int kNearStackLines = 3;

// Shares of the haul line's length tried in turn: half way first, where the
// line is farthest from the crowded block corners.
constexpr double kAlongShares[] = {0.5, 0.35, 0.65, 0.2, 0.8, 0.42, 0.58, 0.27, 0.73, 0.12, 0.88};

std::uint64_t Key(std::int64_t i, std::int64_t j) {
    return (std::uint64_t(std::uint32_t(std::int32_t(i))) << 32) | std::uint32_t(std::int32_t(j));
}

TDoublePoint Nearest(const TLabelBox& b, TDoublePoint p) {
    return {std::clamp(p.X, b.Left, b.Right), std::clamp(p.Y, b.Low, b.High)};
}

} // namespace

TLabelSpace::TLabelSpace(double cell) : FCell(std::isfinite(cell) && cell > 0 ? cell : 1) {}

template <class F>
bool TLabelSpace::ForCells(const TLabelBox& box, F f) const {
    const double i0 = std::floor(box.Left / FCell);
    const double i1 = std::floor(box.Right / FCell);
    const double j0 = std::floor(box.Low / FCell);
    const double j1 = std::floor(box.High / FCell);
    if (!(std::isfinite(i0) && std::isfinite(i1) && std::isfinite(j0) && std::isfinite(j1)) ||
        (i1 - i0 + 1) * (j1 - j0 + 1) > kMaxBucketsPerBox || std::abs(i0) > 1e9 || std::abs(i1) > 1e9 ||
        std::abs(j0) > 1e9 || std::abs(j1) > 1e9)
        return false;
    for (auto i = std::int64_t(i0); i <= std::int64_t(i1); ++i)
        for (auto j = std::int64_t(j0); j <= std::int64_t(j1); ++j)
            if (!f(Key(i, j)))
                return true;
    return true;
}

bool TLabelSpace::Free(const TLabelBox& box) const {
    for (std::uint32_t k : FHuge)
        if (FBoxes[k].Overlaps(box))
            return false;
    bool free = true;
    const bool bucketed = ForCells(box, [&](std::uint64_t key) {
        const auto it = FBuckets.find(key);
        if (it == FBuckets.end())
            return true;
        for (std::uint32_t k : it->second)
            if (FBoxes[k].Overlaps(box)) {
                free = false;
                return false;
            }
        return true;
    });
    if (bucketed)
        return free;
    // Too large to look up by buckets: against every box.
    return std::none_of(FBoxes.begin(), FBoxes.end(), [&](const TLabelBox& b) { return b.Overlaps(box); });
}

void TLabelSpace::Take(const TLabelBox& box) {
    const auto k = static_cast<std::uint32_t>(FBoxes.size());
    FBoxes.push_back(box);
    const bool bucketed = ForCells(box, [&](std::uint64_t key) {
        FBuckets[key].push_back(k);
        return true;
    });
    if (!bucketed)
        FHuge.push_back(k);
}

std::int32_t LegibleHeight(std::int32_t nominal, std::int32_t legible, double columns, double lines,
                           double roomWidth, double roomHeight) {
    if (nominal >= legible)
        return nominal;
    const double h = legible;
    if (columns * h / 2 <= roomWidth && lines * h <= roomHeight)
        return legible;
    return 0;
}

TDoublePoint PointAlong(const std::vector<TDoublePoint>& line, double f) {
    if (line.empty())
        return {0, 0};
    double total = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        total += std::hypot(line[i].X - line[i - 1].X, line[i].Y - line[i - 1].Y);
    double left = std::clamp(f, 0.0, 1.0) * total;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double d = std::hypot(line[i].X - line[i - 1].X, line[i].Y - line[i - 1].Y);
        if (d > 0 && left <= d) {
            const double t = left / d;
            return {line[i - 1].X + (line[i].X - line[i - 1].X) * t,
                    line[i - 1].Y + (line[i].Y - line[i - 1].Y) * t};
        }
        left -= d;
    }
    return line.back();
}

std::vector<TLinePlace> PlaceLineLabels(const std::vector<TLineLabel>& labels, TLabelSpace& space,
                                        bool keepAll) {
    std::vector<TLinePlace> out(labels.size());
    for (std::size_t n = 0; n < labels.size(); ++n) {
        const TLineLabel& l = labels[n];
        TLinePlace& place = out[n];
        auto stacked = [&](int k) {
            return TDoublePoint{l.Corner.X + k * l.StackStep.X, l.Corner.Y + k * l.StackStep.Y};
        };
        auto tryAt = [&](TDoublePoint corner) {
            if (!space.TryTake(BoxAt(corner, l.Width, l.Height)))
                return false;
            place.Placed = true;
            place.Corner = corner;
            return true;
        };
        bool done = false;
        for (int k = 0; k <= kNearStackLines && !done; ++k)
            done = tryAt(stacked(k));
        if (!done && keepAll && l.Line != nullptr && l.Line->size() >= 2) {
            // Beside the line, a little off it, on whichever side is free.
            const double g = 0.25 * l.Height;
            for (double f : kAlongShares) {
                const TDoublePoint q = PointAlong(*l.Line, f);
                const TDoublePoint corners[] = {{q.X + g, q.Y + g},
                                                {q.X + g, q.Y - g - l.Height},
                                                {q.X - g - l.Width, q.Y + g},
                                                {q.X - g - l.Width, q.Y - g - l.Height}};
                for (const TDoublePoint& c : corners)
                    if (tryAt(c)) {
                        place.Leader = true;
                        place.LeaderTo = q;
                        place.LeaderFrom = Nearest(BoxAt(c, l.Width, l.Height), q);
                        done = true;
                        break;
                    }
                if (done)
                    break;
            }
        }
        if (!done && keepAll) {
            // Each box placed blocks at most a few lines of the stack: this ends.
            const bool steps = l.StackStep.X != 0 || l.StackStep.Y != 0;
            for (int k = kNearStackLines + 1; !done; ++k) {
                if (!steps || k > int(space.Boxes().size()) + kNearStackLines + 2) {
                    // A stack that does not move (a label of no height) stays where it stood.
                    place.Placed = true;
                    place.Corner = l.Corner;
                    space.Take(BoxAt(l.Corner, l.Width, l.Height));
                    break;
                }
                done = tryAt(stacked(k));
            }
        }
    }
    return out;
}

} // namespace kavelto
