// Stored results against the phases that vouch for them. A project whose file
// says "volumes computed" or "haul plan computed" while its lists say otherwise
// (no results, totals that are not the sum of the meshes, a block or haul that
// names a block that does not exist) would show an empty plan as the least
// work, or export volumes nobody computed. Such phases are cleared on loading
// and the engineer is told, so that the results are computed again.

#include "core/common/Error.h"
#include "core/document/DataUnit.h"
#include "core/document/ProjectFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kavelto {

namespace {

using TFault = TProjectFile::TResultsFault;

TFault Fault(int phase, std::string reason) {
    return TFault{phase, std::move(reason)};
}

std::string BlockText(std::int32_t num) {
    return num == -1 ? std::string("調整点") : FormatMessage("ブロック %d", int(num));
}

bool SortedUnique(const std::vector<std::int32_t>& nums) {
    return std::adjacent_find(nums.begin(), nums.end(),
                              [](std::int32_t a, std::int32_t b) { return a >= b; }) == nums.end();
}

bool Contains(const std::vector<std::int32_t>& sorted, std::int32_t num) {
    return std::binary_search(sorted.begin(), sorted.end(), num);
}

// Phase 2: mesh volumes, and the totals as their sums.
TFault CheckMeshVolumes(const std::vector<TGridCalcData>& meshes, const TGridCalcData& sum,
                        std::vector<std::int32_t>& meshNums) {
    if (meshes.empty())
        return Fault(2, "メッシュの土量がありません");
    std::int64_t hv = 0;
    std::array<std::int64_t, 2> bv{};
    std::array<std::array<std::int64_t, 6>, 2> cv{};
    for (const TGridCalcData& m : meshes) {
        meshNums.push_back(m.Num);
        hv += m.HV;
        for (std::size_t p = 0; p < 2; ++p) {
            bv[p] += m.BV[p];
            for (std::size_t j = 0; j < 6; ++j)
                cv[p][j] += m.CV[p][j];
        }
    }
    if (!SortedUnique(meshNums))
        return Fault(2, "メッシュ番号が重複しています");
    bool same = hv == sum.HV;
    for (std::size_t p = 0; p < 2; ++p) {
        same = same && bv[p] == sum.BV[p];
        for (std::size_t j = 0; j < 6; ++j)
            same = same && cv[p][j] == sum.CV[p][j];
    }
    if (!same)
        return Fault(2, "土量の合計がメッシュの土量の和と合いません");
    return {};
}

// Phase 3: every mesh in exactly one block, each block's volumes the sum of its meshes'.
TFault CheckBlocks(const std::vector<TBlockCalcData>& blocks, const std::vector<TGridCalcData>& meshes,
                   const std::vector<std::int32_t>& meshNums, std::vector<std::int32_t>& blockNums) {
    if (blocks.empty())
        return Fault(3, "ブロックがありません");
    std::vector<bool> used(meshes.size(), false);
    for (const TBlockCalcData& b : blocks) {
        blockNums.push_back(b.Num);
        if (b.Num < 1)
            return Fault(3, FormatMessage("ブロック番号 %d は正しくありません", int(b.Num)));
        std::int64_t bv = 0;
        std::array<std::int64_t, 6> cv{};
        for (std::int32_t num : b.Meshs) {
            const auto it = std::lower_bound(meshNums.begin(), meshNums.end(), num);
            const std::size_t k = std::size_t(it - meshNums.begin());
            if (it == meshNums.end() || *it != num || used[k])
                return Fault(3,
                             FormatMessage(FormatMessage("%s のメッシュ %d がありません", BlockText(b.Num)),
                                           int(num)));
            used[k] = true;
            bv += meshes[k].BV[1];
            for (std::size_t j = 0; j < 6; ++j)
                cv[j] += meshes[k].CV[1][j];
        }
        bool same = bv == b.BV;
        for (std::size_t j = 0; j < 6; ++j)
            same = same && cv[j] == b.CV[j];
        if (!same)
            return Fault(3, FormatMessage("%s の土量がメッシュの土量の和と合いません", BlockText(b.Num)));
    }
    if (!SortedUnique(blockNums))
        return Fault(3, "ブロック番号が重複しています");
    if (std::find(used.begin(), used.end(), false) != used.end())
        return Fault(3, "どのブロックにも属さないメッシュがあります");
    return {};
}

bool KnownBlock(const std::vector<std::int32_t>& blockNums, std::int32_t num) {
    return num == -1 || Contains(blockNums, num);
}

std::string MissingBlock(std::int32_t num) {
    return FormatMessage("存在しないブロック %d があります", int(num));
}

} // namespace

TProjectFile::TResultsFault TProjectFile::CheckStoredResults(const TInputData& d,
                                                             const std::array<bool, 10>& phases) {
    if (!phases[2])
        return {};
    std::vector<std::int32_t> meshNums;
    if (TFault f = CheckMeshVolumes(d.FGridCalcList, d.FSumVolume, meshNums); f.Phase >= 0)
        return f;
    if (!phases[3])
        return {};
    std::vector<std::int32_t> blockNums;
    if (TFault f = CheckBlocks(d.FBlockCalcList, d.FGridCalcList, meshNums, blockNums); f.Phase >= 0)
        return f;
    std::sort(blockNums.begin(), blockNums.end());

    if (!phases[4] && !phases[5] && !phases[6])
        return {};
    // The haul lists: fill and cut entries and every haul name blocks that exist.
    const int haulPhase = phases[4] ? 4 : phases[5] ? 5 : 6;
    std::vector<std::int32_t> fills;
    std::vector<std::int32_t> cuts;
    std::int64_t fillSum = 0;
    std::int64_t cutSum = 0;
    for (const TCarryBankData& b : d.FCarryBankList) {
        if (!KnownBlock(blockNums, b.Num))
            return Fault(haulPhase, MissingBlock(b.Num));
        if (b.BV <= 0)
            return Fault(haulPhase, FormatMessage("%s の運ぶ盛土量が正しくありません", BlockText(b.Num)));
        fills.push_back(b.Num);
        fillSum += b.BV;
    }
    for (const TCarryCutData& c : d.FCarryCutList) {
        if (!KnownBlock(blockNums, c.Num))
            return Fault(haulPhase, MissingBlock(c.Num));
        if (c.CV[0] <= 0)
            return Fault(haulPhase, FormatMessage("%s の運ぶ切土量が正しくありません", BlockText(c.Num)));
        cuts.push_back(c.Num);
        cutSum += c.CV[0];
    }
    for (const TCarrySoilData& h : d.FCarryList) {
        for (std::int32_t num : {h.BNo, h.CNo})
            if (!KnownBlock(blockNums, num))
                return Fault(haulPhase, MissingBlock(num));
        if (h.Vol[0] < 0)
            return Fault(haulPhase, "運土量が負の運搬があります");
    }
    std::sort(fills.begin(), fills.end());
    std::sort(cuts.begin(), cuts.end());
    // Blocks with fill or cut always leave something in the haul lists, unless manual
    // corrections took it all away.
    if (d.FCarryList.empty() && fills.empty() && cuts.empty() && d.FBlockEditList.empty() &&
        std::any_of(d.FBlockCalcList.begin(), d.FBlockCalcList.end(),
                    [](const TBlockCalcData& b) { return b.BV > 0 || b.CV[0] > 0; }))
        return Fault(haulPhase, "運土計算のデータがありません");

    if (!phases[5])
        return {};
    // One route per cut and fill entry, each a polyline with its length.
    if (d.FAllCarryList.size() != fills.size() * cuts.size())
        return Fault(5, "ルートの数が切土と盛土の組の数と合いません");
    const TRouteRecords& routes = d.FAllCarryList;
    for (std::size_t k = 0; k < routes.size(); ++k) {
        const std::int32_t cut = routes.CNo(k);
        const std::int32_t fill = routes.BNo(k);
        if (!Contains(cuts, cut) || !Contains(fills, fill))
            return Fault(5, "ルート（" + BlockText(cut) + " → " + BlockText(fill) +
                                "）の運搬元か運搬先がありません");
        const double lng = routes.Lng(k);
        if (routes.PointCount(k) < 2 || !std::isfinite(lng) || lng < 0)
            return Fault(5, "ルート（" + BlockText(cut) + " → " + BlockText(fill) + "）が正しくありません");
    }

    if (!phases[6])
        return {};
    // The plan moves what is left after the hauls inside blocks: with entries left there is
    // at least one haul between blocks, and no plan moves more than the entries hold.
    std::int64_t shipped = 0;
    bool between = false;
    for (const TCarrySoilData& h : d.FCarryList) {
        if (h.BNo == h.CNo)
            continue;
        if (h.Vol[0] <= 0)
            return Fault(6, "運搬（" + BlockText(h.CNo) + " → " + BlockText(h.BNo) +
                                "）の運土量が正しくありません");
        between = true;
        shipped += h.Vol[0];
    }
    if (!between && (!cuts.empty() || !fills.empty()))
        return Fault(6, "運土計画に運搬がありません");
    if (shipped > std::max(cutSum, fillSum))
        return Fault(6, "運土計画の運土量が切土量・盛土量を超えています");
    return {};
}

std::string TProjectFile::ResultsFaultMessage(const TResultsFault& fault) {
    const char* from = fault.Phase <= 3 ? "土量計算" : fault.Phase <= 5 ? "ルート計算" : "運土計算";
    std::string text = "ファイルに保存された計算結果が壊れているため（%s）、%s以降の結果を消しました。"
                       "もう一度計算してください。";
    text = FormatMessage(text, fault.Reason);
    return FormatMessage(text, from);
}

} // namespace kavelto
