#include "core/haul/ExactHaul.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <lemon/network_simplex.h>
#include <lemon/smart_graph.h>

#include "core/haul/HaulSolver.h"

namespace kavelto {

namespace {

// Below this every sum of the solver stays exact: the total work, and the artificial costs
// and node potentials of the network simplex, which reach a few times the costliest route
// times the number of blocks.
constexpr std::int64_t kExactLimit = kExactWorkLimit;
constexpr double kLongestMm = 1e15; // a million kilometres

} // namespace

std::optional<std::int64_t> LengthMm(double metres) {
    const double mm = metres * 1000.0;
    if (!(std::fabs(mm) <= kLongestMm)) {
        return std::nullopt;
    }
    return std::llround(mm);
}

std::optional<std::int64_t> AddWorkMm(std::optional<std::int64_t> work, std::int64_t volume, double metres) {
    const std::optional<std::int64_t> mm = LengthMm(metres);
    if (!work || !mm) {
        return std::nullopt;
    }
    const __int128 total = __int128{*work} + __int128{volume} * *mm;
    if (total > kExactLimit || total < -kExactLimit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(total);
}

std::optional<std::int64_t> PlanWorkMm(const THaulProblem& problem, const std::vector<std::int64_t>& plan) {
    std::optional<std::int64_t> total = 0;
    for (std::size_t k = 0; k < plan.size() && k < problem.Cost.size() && total; ++k) {
        if (plan[k] != 0) {
            total = AddWorkMm(total, plan[k], problem.Cost[k]);
        }
    }
    return total;
}

THaulExact SolveHaulExact(const THaulProblem& problem) {
    using TGraph = lemon::SmartDigraph;
    THaulExact result;
    const std::size_t nC = problem.Supply.size();
    const std::size_t nF = problem.Demand.size();
    std::int64_t costliest = 0;
    for (std::size_t k = 0; k < nC * nF; ++k) {
        const std::optional<std::int64_t> mm = LengthMm(problem.Cost[k]);
        if (!mm) {
            return result;
        }
        costliest = std::max(costliest, *mm < 0 ? -*mm : *mm);
    }
    std::int64_t supply = 0;
    std::int64_t demand = 0;
    for (const std::int32_t s : problem.Supply) {
        supply += std::max(s, 0);
    }
    for (const std::int32_t d : problem.Demand) {
        demand += std::max(d, 0);
    }
    const auto nodes = std::int64_t(nC + nF + 1);
    if (costliest > 0 &&
        (std::min(supply, demand) > kExactLimit / costliest || nodes > kExactLimit / 8 / costliest)) {
        return result;
    }
    result.Solved = true;
    if (nC == 0 || nF == 0 || supply == 0 || demand == 0) {
        result.Plan.assign(nC * nF, 0);
        return result;
    }

    TGraph graph;
    graph.reserveNode(int(nodes));
    graph.reserveArc(int(nC * nF + std::max(nC, nF)));
    TGraph::NodeMap<std::int64_t> supplies(graph);
    std::vector<TGraph::Node> cuts(nC), fills(nF);
    for (std::size_t i = 0; i < nC; ++i) {
        cuts[i] = graph.addNode();
        supplies[cuts[i]] = std::max<std::int64_t>(problem.Supply[i], 0);
    }
    for (std::size_t j = 0; j < nF; ++j) {
        fills[j] = graph.addNode();
        supplies[fills[j]] = -std::max<std::int64_t>(problem.Demand[j], 0);
    }
    // The arcs of the real pairs come first, cut-major, so that arc k is cell k.
    TGraph::ArcMap<std::int64_t> costs(graph);
    for (std::size_t i = 0; i < nC; ++i) {
        for (std::size_t j = 0; j < nF; ++j) {
            costs[graph.addArc(cuts[i], fills[j])] = *LengthMm(problem.Cost[i * nF + j]);
        }
    }
    if (supply != demand) {
        const TGraph::Node dummy = graph.addNode();
        if (supply > demand) {
            supplies[dummy] = demand - supply;
            for (std::size_t i = 0; i < nC; ++i) {
                costs[graph.addArc(cuts[i], dummy)] = 0;
            }
        } else {
            supplies[dummy] = demand - supply;
            for (std::size_t j = 0; j < nF; ++j) {
                costs[graph.addArc(dummy, fills[j])] = 0;
            }
        }
    }

    lemon::NetworkSimplex<TGraph, std::int64_t, std::int64_t> simplex(graph);
    simplex.costMap(costs).supplyMap(supplies);
    if (simplex.run() != decltype(simplex)::OPTIMAL) {
        // Cannot happen: every cut reaches every fill and the totals are made to balance.
        result.Solved = false;
        return result;
    }
    result.Plan.assign(nC * nF, 0);
    for (std::size_t k = 0; k < nC * nF; ++k) {
        const TGraph::Arc arc = TGraph::arcFromId(int(k));
        const std::int64_t x = simplex.flow(arc);
        result.Plan[k] = x;
        result.WorkMm += x * costs[arc];
    }
    return result;
}

} // namespace kavelto
