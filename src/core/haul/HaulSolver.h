#pragma once

// Which cut block sends how much soil to which fill block, for the least work (m³ × m).
//
// Three steps: a first plan that serves the cheapest open cell first (Houthakker's rule);
// an improvement search that takes one shipment at a time off its cut, spreads it over that
// cut's other fills from a rotating start, lets other cuts give way so that every fill keeps
// its volume, and keeps the move only when the total work falls; and, in the document, the
// split of every shipment over the soil layers.
//
// The total work is summed over the shipments only, cut by cut and fill by fill within a cut,
// always in that order, so that the same plan always gives the same total to the last bit and
// every "is it less?" comes out the same way on every run.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavelto {

class IProgress;

// The most pairs of cut and fill blocks the route search and the assignment
// take on (2^25): their tables of routes and costs are already gigabytes there.
// Sites have hundreds of blocks; more pairs than this are refused as memory
// the program will not ask for.
inline constexpr std::int64_t kMaxHaulPairs = std::int64_t(1) << 25;

struct THaulProblem {
    std::vector<std::int32_t> Supply; // m³ per cut block
    std::vector<std::int32_t> Demand; // m³ per fill block
    std::vector<double> Cost;         // m per m³, cut-major: Cost[i × fills + j]
};

struct THaulSolution {
    std::vector<std::int64_t> Plan; // m³, cut-major like Cost
    double InitialWork = 0;         // work of the first plan
    double Work = 0;                // work of the plan returned
    std::int64_t Moves = 0;         // tentative moves tried
    std::int64_t Improvements = 0;  // moves kept
    // Moves given up because the other cuts could not make room: only when cut and fill totals
    // differ. A fill then never receives more than it asked for.
    std::int64_t Discarded = 0;
    bool Cancelled = false;
};

// Runs the first plan and the improvement search with their progress titles; Cancel ends the
// search with the best plan so far. With estimateMinutes above 0 the search's title tells the
// user how long it is expected to take.
THaulSolution SolveHaulPlan(const THaulProblem& problem, IProgress& progress, int estimateMinutes = 0);

// How long the improvement search is expected to take, in seconds, before it starts. Its
// moves grow with the square of the number of cut × fill pairs (0.009 × pairs² to within a
// fifth on generated sites of 20 × 20 to 30 × 30 blocks), at about 45 ns each on the machines
// the program is built on, most of them counted from notes rather than tried (measured with
// bench_haul: 38–50 ns). Searches of a second and more come within a factor of 1.5 of it;
// shorter ones, which nobody is asked about, within a factor of 3.
double EstimateHaulSearchSeconds(std::size_t cuts, std::size_t fills);

} // namespace kavelto
