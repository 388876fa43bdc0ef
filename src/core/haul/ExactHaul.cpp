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

// Pairs each cut and each fill starts with in the pairs considered, and pairs each cut may gain
// in one round of pricing (on 60 × 60 blocks: eight rounds, under half a million of the 3.2
// million pairs in the end).
constexpr std::size_t kStartPairs = 32;
constexpr std::size_t kPairsPerRound = 256;

// The problem as the network simplex takes it: volumes below nothing ship or take nothing, and
// a dummy cut or fill takes the difference of the totals at no cost.
struct TNetwork {
    const THaulProblem& Problem;
    std::size_t NC = 0;
    std::size_t NF = 0;
    std::int64_t Supply = 0;
    std::int64_t Demand = 0;

    std::int64_t Mm(std::size_t cell) const { return *LengthMm(Problem.Cost[cell]); }
    std::int64_t SupplyOf(std::size_t i) const { return std::max<std::int64_t>(Problem.Supply[i], 0); }
    std::int64_t DemandOf(std::size_t j) const { return std::max<std::int64_t>(Problem.Demand[j], 0); }
};

// The least-work plan over some of the pairs (cut-major cells, ascending; all when cells is
// null) and the dummy's pairs: the shipments into plan (dense, cut-major) and, when asked, the
// node potentials of cuts then fills. False only when the pairs cannot carry the volumes.
bool SolveOver(const TNetwork& net, const std::vector<std::uint32_t>* cells, std::vector<std::int64_t>& plan,
               std::vector<std::int64_t>* potentials) {
    using TGraph = lemon::SmartDigraph;
    const std::size_t nC = net.NC;
    const std::size_t nF = net.NF;
    const std::size_t real = cells != nullptr ? cells->size() : nC * nF;
    TGraph graph;
    graph.reserveNode(int(nC + nF + 1));
    graph.reserveArc(int(real + std::max(nC, nF)));
    TGraph::NodeMap<std::int64_t> supplies(graph);
    std::vector<TGraph::Node> cuts(nC), fills(nF);
    for (std::size_t i = 0; i < nC; ++i) {
        cuts[i] = graph.addNode();
        supplies[cuts[i]] = net.SupplyOf(i);
    }
    for (std::size_t j = 0; j < nF; ++j) {
        fills[j] = graph.addNode();
        supplies[fills[j]] = -net.DemandOf(j);
    }
    // The arcs of the real pairs come first, cut-major, so that arc a is the a-th pair.
    TGraph::ArcMap<std::int64_t> costs(graph);
    for (std::size_t a = 0; a < real; ++a) {
        const std::size_t cell = cells != nullptr ? (*cells)[a] : a;
        costs[graph.addArc(cuts[cell / nF], fills[cell % nF])] = net.Mm(cell);
    }
    if (net.Supply != net.Demand) {
        const TGraph::Node dummy = graph.addNode();
        supplies[dummy] = net.Demand - net.Supply;
        if (net.Supply > net.Demand) {
            for (std::size_t i = 0; i < nC; ++i) {
                costs[graph.addArc(cuts[i], dummy)] = 0;
            }
        } else {
            for (std::size_t j = 0; j < nF; ++j) {
                costs[graph.addArc(dummy, fills[j])] = 0;
            }
        }
    }

    lemon::NetworkSimplex<TGraph, std::int64_t, std::int64_t> simplex(graph);
    simplex.costMap(costs).supplyMap(supplies);
    if (simplex.run() != decltype(simplex)::OPTIMAL) {
        return false;
    }
    plan.assign(nC * nF, 0);
    for (std::size_t a = 0; a < real; ++a) {
        plan[cells != nullptr ? (*cells)[a] : a] = simplex.flow(TGraph::arcFromId(int(a)));
    }
    if (potentials != nullptr) {
        potentials->resize(nC + nF);
        for (std::size_t i = 0; i < nC; ++i) {
            (*potentials)[i] = simplex.potential(cuts[i]);
        }
        for (std::size_t j = 0; j < nF; ++j) {
            (*potentials)[nC + j] = simplex.potential(fills[j]);
        }
    }
    return true;
}

// The pairs to start from: each cut's nearest fills, each fill's nearest cuts, and the pairs of
// a plan that ships everything (filled cut by cut, fill by fill, the dummy last), so that the
// volumes can be carried over them.
std::vector<std::uint32_t> StartingPairs(const TNetwork& net) {
    const std::size_t nC = net.NC;
    const std::size_t nF = net.NF;
    std::vector<std::uint32_t> cells;
    std::vector<std::pair<std::int64_t, std::uint32_t>> line;
    const auto nearest = [&](std::size_t count) {
        const std::size_t keep = std::min(kStartPairs, count);
        std::nth_element(line.begin(), line.begin() + std::ptrdiff_t(keep - 1), line.end());
        for (std::size_t m = 0; m < keep; ++m) {
            cells.push_back(line[m].second);
        }
    };
    for (std::size_t i = 0; i < nC; ++i) {
        line.clear();
        for (std::size_t j = 0; j < nF; ++j) {
            line.emplace_back(net.Mm(i * nF + j), std::uint32_t(i * nF + j));
        }
        nearest(nF);
    }
    for (std::size_t j = 0; j < nF; ++j) {
        line.clear();
        for (std::size_t i = 0; i < nC; ++i) {
            line.emplace_back(net.Mm(i * nF + j), std::uint32_t(i * nF + j));
        }
        nearest(nC);
    }
    // The dummy fill takes the last of the cut, the dummy cut gives the last fills theirs.
    std::size_t i = 0;
    std::size_t j = 0;
    std::int64_t leftCut = nC > 0 ? net.SupplyOf(0) : 0;
    std::int64_t leftFill = nF > 0 ? net.DemandOf(0) : 0;
    while (i < nC && j < nF) {
        cells.push_back(std::uint32_t(i * nF + j));
        const std::int64_t x = std::min(leftCut, leftFill);
        leftCut -= x;
        leftFill -= x;
        if (leftCut == 0 && ++i < nC) {
            leftCut = net.SupplyOf(i);
        } else if (leftFill == 0 && ++j < nF) {
            leftFill = net.DemandOf(j);
        } else if (leftCut != 0 && leftFill != 0) {
            break; // cannot happen: one of the two is used up
        }
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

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
    return SolveHaulExact(problem, kExactAllPairsLimit);
}

THaulExact SolveHaulExact(const THaulProblem& problem, std::size_t allPairsLimit) {
    THaulExact result;
    TNetwork net{problem, problem.Supply.size(), problem.Demand.size()};
    const std::size_t nC = net.NC;
    const std::size_t nF = net.NF;
    std::int64_t costliest = 0;
    for (std::size_t k = 0; k < nC * nF; ++k) {
        const std::optional<std::int64_t> mm = LengthMm(problem.Cost[k]);
        if (!mm) {
            return result;
        }
        costliest = std::max(costliest, *mm < 0 ? -*mm : *mm);
    }
    for (std::size_t i = 0; i < nC; ++i) {
        net.Supply += net.SupplyOf(i);
    }
    for (std::size_t j = 0; j < nF; ++j) {
        net.Demand += net.DemandOf(j);
    }
    const auto nodes = std::int64_t(nC + nF + 1);
    if (costliest > 0 &&
        (std::min(net.Supply, net.Demand) > kExactLimit / costliest || nodes > kExactLimit / 8 / costliest)) {
        return result;
    }
    result.Solved = true;
    if (nC == 0 || nF == 0 || net.Supply == 0 || net.Demand == 0) {
        result.Plan.assign(nC * nF, 0);
        return result;
    }

    if (nC * nF <= allPairsLimit) {
        // Cannot fail: every cut reaches every fill and the totals are made to balance.
        result.Solved = SolveOver(net, nullptr, result.Plan, nullptr);
    } else {
        // A large site: the simplex over every pair would hold tens of bytes for each of
        // millions of them. It works over some of the pairs instead, and every pair is priced
        // against the potentials of the plan found; pairs that would lower the work join, until
        // none would. No pair then can: the plan is the least over all pairs.
        std::vector<std::uint32_t> cells = StartingPairs(net);
        std::vector<std::int64_t> potentials;
        std::vector<std::pair<std::int64_t, std::uint32_t>> gains;
        std::vector<std::uint32_t> joining;
        for (;;) {
            if (!SolveOver(net, &cells, result.Plan, &potentials)) {
                result.Solved = false; // cannot happen: the starting pairs carry a whole plan
                break;
            }
            joining.clear();
            for (std::size_t i = 0; i < nC; ++i) {
                gains.clear();
                for (std::size_t j = 0; j < nF; ++j) {
                    const std::int64_t reduced = net.Mm(i * nF + j) + potentials[i] - potentials[nC + j];
                    if (reduced < 0) {
                        gains.emplace_back(reduced, std::uint32_t(i * nF + j));
                    }
                }
                const std::size_t keep = std::min(kPairsPerRound, gains.size());
                if (keep > 0 && keep < gains.size()) {
                    std::nth_element(gains.begin(), gains.begin() + std::ptrdiff_t(keep - 1), gains.end());
                }
                for (std::size_t m = 0; m < keep; ++m) {
                    joining.push_back(gains[m].second);
                }
            }
            if (joining.empty()) {
                break;
            }
            std::sort(joining.begin(), joining.end());
            std::vector<std::uint32_t> merged;
            merged.reserve(cells.size() + joining.size());
            std::merge(cells.begin(), cells.end(), joining.begin(), joining.end(),
                       std::back_inserter(merged));
            merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
            cells = std::move(merged);
        }
    }
    if (!result.Solved) {
        result.Plan.clear();
        return result;
    }
    for (std::size_t k = 0; k < nC * nF; ++k) {
        if (result.Plan[k] != 0) {
            result.WorkMm += result.Plan[k] * net.Mm(k);
        }
    }
    return result;
}

} // namespace kavelto
