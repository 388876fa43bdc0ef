#pragma once

// The least possible work of a haul assignment, found exactly.
//
// The assignment is a transportation problem: cut blocks supply soil, fill blocks take it, and
// a cubic metre from cut i to fill j costs its route length. A network simplex solves it in
// integer arithmetic: route lengths enter as whole millimetres and volumes as whole cubic
// metres, so that every cost the solver adds and compares is an exact integer of m³·mm. The
// plan it returns has the least work for the route lengths taken to the millimetre; no plan's
// work, reckoned with the same lengths, is below it.
//
// When cut and fill do not balance, as much is shipped as the smaller side holds, as the
// improvement search does: the surplus of cut stays at a dummy fill (or the fill missing comes
// from a dummy cut) at no cost, so no cut ships more than it has and no fill receives more
// than it asked for. A negative volume ships nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavelto {

struct THaulProblem;

// Works up to this many m³·mm are exact in every sum the solver and the document make.
inline constexpr std::int64_t kExactWorkLimit = std::int64_t{1} << 60;

struct THaulExact {
    // False when a length is not a number or so long that the work could leave the exact
    // integer range; the plan is then empty.
    bool Solved = false;
    std::vector<std::int64_t> Plan; // m³, cut-major like the costs
    std::int64_t WorkMm = 0;        // Σ volume × length in millimetres (m³·mm)
};

// A route length in whole millimetres (nearest, halves away from zero); nothing when it is
// not a number or beyond a million kilometres.
std::optional<std::int64_t> LengthMm(double metres);

// work + volume × length in whole millimetres, in m³·mm; nothing when work is nothing, the
// length has no such value or the sum leaves the exact range.
std::optional<std::int64_t> AddWorkMm(std::optional<std::int64_t> work, std::int64_t volume, double metres);

// The work of a plan in m³·mm with its lengths in whole millimetres; nothing when a length
// has no such value or the sum leaves the exact integer range.
std::optional<std::int64_t> PlanWorkMm(const THaulProblem& problem, const std::vector<std::int64_t>& plan);

THaulExact SolveHaulExact(const THaulProblem& problem);

// Up to this many cut × fill pairs the simplex works over all of them at once. A larger site
// is solved over some of the pairs, priced against every pair until none would lower the work:
// the least work is the same, but where two plans take it, either may be returned.
inline constexpr std::size_t kExactAllPairsLimit = std::size_t{1} << 20;
THaulExact SolveHaulExact(const THaulProblem& problem, std::size_t allPairsLimit);

} // namespace kavelto
