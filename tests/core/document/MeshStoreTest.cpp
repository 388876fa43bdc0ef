/*
 * Tests the grid point store of TInputData. SetMeshData appends a record when Index is 0, or
 * updates record Index (1-based), and writes the index back into its argument. Real changes set
 * phase 1, clear the later result phases and raise data 2. DeleteMeshData only marks records
 * deleted, and lookups by (X, Y) resolve to the latest live record. GetMeshArea snaps the live
 * extent to the block grid and updates BlockCount and BlockMinNo, so it must run before those are
 * read.
 */
#include "core/document/DataUnit.h"

#include "DocumentTestSupport.h"
#include "core/common/Error.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace kavelto {
namespace {

using test::Point;
using test::TNotificationLog;
using Events = std::vector<std::string>;

// Values equal to the default record count as no change: the record is appended and numbered 1,
// but no phase, flag or event follows.
TEST(MeshStore, NewPointWithAllValuesZeroIsAppendedSilently) {
    TInputData doc;
    TNotificationLog log;
    log.Attach(doc);
    TGridData d = Point(3, 4, 0, 0);
    EXPECT_EQ(doc.SetMeshData(d), 1);
    EXPECT_EQ(d.Index, 1);
    EXPECT_EQ(doc.MeshCount(), 1);
    EXPECT_TRUE(log.Events.empty());
    EXPECT_FALSE(doc.GetPhase(1));
    EXPECT_FALSE(doc.EditFlg());
}

// Phases 2 and 3 are set beforehand to show that the first real change clears them after setting
// phase 1 and before data 2.
TEST(MeshStore, StoringChangedValuesSetsPhaseOneAndClearsTheResults) {
    TInputData doc;
    doc.SetPhase(2, true);
    doc.SetPhase(3, true);
    TNotificationLog log;
    log.Attach(doc);
    TGridData d = Point(3, 4);
    EXPECT_EQ(doc.SetMeshData(d), 1);
    EXPECT_EQ(log.Events, (Events{"phase 1 1", "phase 2 0", "phase 3 0", "data 2"}));
    EXPECT_TRUE(doc.EditFlg());

    // The same values again: nothing happens. X and Y of a stored point
    // never change, whatever the caller passes.
    log.Events.clear();
    // Record 1 is updated in place; its X stays 3 although 99 was passed, and unchanged values
    // raise nothing.
    TGridData again = doc.GetXYToData(3, 4);
    again.X = 99;
    EXPECT_EQ(doc.SetMeshData(again), 1);
    EXPECT_TRUE(log.Events.empty());
    again.FH = 8.5;
    // Phase 1 is already set, so only data 2 follows.
    doc.SetMeshData(again);
    EXPECT_EQ(log.Events, (Events{"data 2"}));
    EXPECT_EQ(doc.GetIndexToData(0).X, 3);
    EXPECT_EQ(doc.GetIndexToData(0).FH, 8.5);
}

// NaN compares unequal to itself, so storing the same record again still counts as a change.
TEST(MeshStore, NaNAlwaysCountsAsAChange) {
    TInputData doc;
    TGridData d = Point(0, 0);
    d.CSink = std::numeric_limits<double>::quiet_NaN();
    doc.SetMeshData(d);
    TNotificationLog log;
    log.Attach(doc);
    doc.SetMeshData(d);
    EXPECT_EQ(log.Events, (Events{"data 2"}));
}

// Deleting a while b is live keeps phase 1; deleting the last live point clears it before data 2.
// A second delete finds nothing and returns false, and MeshCount still counts the two deleted
// records.
TEST(MeshStore, DeletingTheLastLivePointClearsPhaseOne) {
    TInputData doc;
    TGridData a = Point(0, 0), b = Point(1, 0);
    doc.SetMeshData(a);
    doc.SetMeshData(b);
    EXPECT_TRUE(doc.DeleteMeshData(0, 0));
    EXPECT_TRUE(doc.GetPhase(1));
    EXPECT_EQ(doc.GetInputMeshCount(), 1);
    TNotificationLog log;
    log.Attach(doc);
    EXPECT_TRUE(doc.DeleteMeshData(1, 0));
    EXPECT_EQ(log.Events, (Events{"phase 1 0", "data 2"}));
    EXPECT_FALSE(doc.DeleteMeshData(1, 0));
    EXPECT_EQ(doc.GetInputMeshCount(), 0);
    EXPECT_EQ(doc.MeshCount(), 2);
}

// GetIndexToData of a deleted record returns the default record, whose Index is 0. Reviving it by
// Index counts as a change even with identical values, so phase 1 and data 2 follow.
TEST(MeshStore, ADeletedPointIsRevivedByItsIndexEvenWithUnchangedValues) {
    TInputData doc;
    TGridData a = Point(2, 2);
    doc.SetMeshData(a);
    doc.DeleteMeshData(2, 2);
    EXPECT_EQ(doc.GetIndexToData(0).Index, 0); // deleted: default record
    TNotificationLog log;
    log.Attach(doc);
    TGridData revive = Point(2, 2);
    revive.Index = 1;
    EXPECT_EQ(doc.SetMeshData(revive), 1);
    EXPECT_EQ(log.Events, (Events{"phase 1 1", "data 2"}));
    EXPECT_EQ(doc.GetXYToData(2, 2).Index, 1);
    EXPECT_EQ(doc.GetInputMeshCount(), 1);
}

// Index 0 appends, so both records sit at (5, 5) as records 1 and 2; the later live one answers.
// Deleting it lets record 1 answer, and reviving it hides record 1 again.
TEST(MeshStore, DuplicatePositionsResolveToTheLaterLiveRecord) {
    TInputData doc;
    TGridData first = Point(5, 5, 1), second = Point(5, 5, 2);
    first.Index = 0;
    doc.SetMeshData(first);
    second.Index = 0;
    doc.SetMeshData(second);
    EXPECT_EQ(doc.GetXYToData(5, 5).GH, 2);
    EXPECT_EQ(doc.GetXYToData(5, 5).Index, 2);
    EXPECT_TRUE(doc.DeleteMeshData(5, 5));
    EXPECT_EQ(doc.GetXYToData(5, 5).Index, 1); // the earlier one shows again
    // Reviving the later one hides the earlier one again.
    TGridData revive = Point(5, 5, 2);
    revive.Index = 2;
    doc.SetMeshData(revive);
    EXPECT_EQ(doc.GetXYToData(5, 5).Index, 2);
}

// GetIndexToData is 0-based, so with one record 1 is already past the end. Past-the-end, negative
// and huge positions all give the default record.
TEST(MeshStore, LookupsOutsideTheListGiveTheDefaultRecord) {
    TInputData doc;
    TGridData a = Point(0, 0);
    doc.SetMeshData(a);
    for (std::int32_t i : {-1, 1, INT32_MAX}) {
        const TGridData d = doc.GetIndexToData(i);
        EXPECT_EQ(d.Index, 0) << i;
        EXPECT_EQ(d.GH, 0) << i;
    }
    EXPECT_EQ(doc.GetXYToData(7, 7).Index, 0);
}

// The default record takes column 1 of rate entries 1..4 into LAYER[1..4], e.g. LAYER[1] = 0.1 * 2
// = 0.2. LAYER[0], CSink (entry 5) and BSink (entry 6) stay 0 until their switches are on. An
// empty position returns this record with Index 0.
TEST(MeshStore, DefaultRecordCarriesTheStandardValuesThatApply) {
    TInputData doc;
    for (int i = 0; i <= 6; ++i)
        doc.SetLayerRate(i, 1, 0.1 * (i + 1));
    TGridData d = doc.DefaultGridData();
    EXPECT_EQ(d.LAYER[0], 0); // topsoil not entered
    EXPECT_EQ(d.LAYER[1], 0.2);
    EXPECT_EQ(d.LAYER[4], 0.5);
    EXPECT_EQ(d.CSink, 0);
    EXPECT_EQ(d.BSink, 0);

    doc.SetHyoudo(true);
    doc.SetFumikomi(true);
    doc.SetAtumitu(true);
    d = doc.GetXYToData(1, 1);
    EXPECT_EQ(d.LAYER[0], 0.1);
    EXPECT_EQ(d.CSink, 0.6000000000000001); // 0.1 * 6 as stored
    EXPECT_EQ(d.BSink, 0.7000000000000001);
    EXPECT_EQ(d.Index, 0);
}

// With an empty list, Index 2 names no record, so the call throws and nothing is appended.
TEST(MeshStore, SetMeshDataWithAnIndexBeyondTheListIsAListIndexError) {
    TInputData doc;
    TGridData d = Point(0, 0);
    d.Index = 2;
    try {
        doc.SetMeshData(d);
        FAIL();
    } catch (const EKaveltoError& e) {
        EXPECT_STREQ(e.what(), "リストのインデックスが範囲外です (1)。");
    }
    EXPECT_EQ(doc.MeshCount(), 0);
}

// One block grid setting and the area and block numbering it must produce.
struct TAreaCase {
    const char* Name;
    // Two live points are placed at (MinX, MinY) and (MaxX, MaxY).
    std::int32_t MinX, MinY, MaxX, MaxY; // live points fill this rectangle's corners
    // The same size and origin are used for both axes; CalcType selects the one-point or
    // four-point method.
    std::int32_t BlockSize, BlockPoint, CalcType;
    TIntRect Area;
    // The expected BlockCount and BlockMinNo after GetMeshArea.
    TIntPoint Count, MinNo;
};

// For points 0..4 with blocks of 3, the four-point method gives -3..6 and the one-point method
// -3..5. Both give three blocks numbered from -1, and origin 1 shifts the grid by one.
TEST(MeshStore, MeshAreaSnapsToTheBlockGrid) {
    const std::vector<TAreaCase> cases = {
        {"four-point, origin 0", 0, 0, 4, 4, 3, 0, 1, {-3, -3, 6, 6}, {3, 3}, {-1, -1}},
        {"one-point, origin 0", 0, 0, 4, 4, 3, 0, 0, {-3, -3, 5, 5}, {3, 3}, {-1, -1}},
        // An unknown method (a damaged file) is calculated as the one-point method.
        {"unknown method", 0, 0, 4, 4, 3, 0, 3, {-3, -3, 5, 5}, {3, 3}, {-1, -1}},
        {"one-point, origin 1", 0, 0, 4, 4, 3, 1, 0, {-2, -2, 6, 6}, {3, 3}, {-1, -1}},
        {"four-point, origin 1", 0, 0, 4, 4, 3, 1, 1, {-2, -2, 7, 7}, {3, 3}, {-1, -1}},
        {"X 1..10, one-point", 1, 1, 10, 1, 3, 0, 0, {0, 0, 11, 2}, {4, 1}, {0, 0}},
        {"X 1..10, four-point", 1, 1, 10, 1, 3, 0, 1, {0, 0, 12, 3}, {4, 1}, {0, 0}},
        // A negative exact multiple steps one block further out.
        {"negative exact multiple", -2, 0, -2, 0, 3, 0, 1, {-6, -3, 3, 3}, {3, 2}, {-2, -1}},
        // Block origin negative: the remainder keeps the dividend's sign.
        {"negative origin", 0, 0, 1, 1, 2, -1, 1, {-1, -1, 3, 3}, {2, 2}, {0, 0}},
    };
    for (const TAreaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInputData doc;
        doc.SetBlockXSize(c.BlockSize);
        doc.SetBlockYSize(c.BlockSize);
        doc.SetBlockXPoint(c.BlockPoint);
        doc.SetBlockYPoint(c.BlockPoint);
        doc.SetCalcType(c.CalcType);
        TGridData a = Point(c.MinX, c.MinY), b = Point(c.MaxX, c.MaxY);
        doc.SetMeshData(a);
        doc.SetMeshData(b);
        // GetMeshArea comes first because it is the call that updates BlockCount and BlockMinNo.
        EXPECT_EQ(doc.GetMeshArea(), c.Area);
        EXPECT_EQ(doc.BlockCount(), c.Count);
        EXPECT_EQ(doc.BlockMinNo(), c.MinNo);
    }
}

// With no live point the area is the zero rectangle, and the block grid keeps the values from the
// previous call.
TEST(MeshStore, EmptyAreaKeepsTheLastBlockGrid) {
    TInputData doc;
    TGridData a = Point(0, 0);
    doc.SetMeshData(a);
    doc.GetMeshArea();
    const TIntPoint count = doc.BlockCount();
    doc.DeleteMeshData(0, 0);
    EXPECT_EQ(doc.GetMeshArea(), (TIntRect{0, 0, 0, 0}));
    EXPECT_EQ(doc.BlockCount(), count);
}

// A point at either 32-bit limit pushes the snapped edges out of range, which throws instead of
// wrapping.
TEST(MeshStore, AreaArithmeticLeavingThirtyTwoBitsIsAnOverflowError) {
    for (std::int32_t x : {INT32_MAX, INT32_MIN}) {
        TInputData doc;
        TGridData a = Point(x, 0);
        doc.SetMeshData(a);
        EXPECT_THROW(doc.GetMeshArea(), EKaveltoError) << x;
    }
}

// A block size of 0 makes GetMeshArea throw an EKaveltoError.
TEST(MeshStore, ZeroBlockSizeFromADamagedProjectIsAnErrorNotACrash) {
    TInputData doc;
    doc.SetBlockXSize(0);
    TGridData a = Point(0, 0);
    doc.SetMeshData(a);
    EXPECT_THROW(doc.GetMeshArea(), EKaveltoError);
}

// The (X, Y) index must answer exactly as a scan of the list from its end.
TEST(MeshStore, IndexedLookupMatchesAPlainScan) {
    std::mt19937 rng(12345);
    TInputData doc;
    struct TRef {
        std::int32_t X, Y;
        bool Del;
    };
    std::vector<TRef> ref;
    // Returns the 1-based index of the last live record at (x, y), or 0. Scanning from the end
    // mirrors the rule that the later record wins.
    auto scan = [&](std::int32_t x, std::int32_t y) {
        for (std::size_t i = ref.size(); i-- > 0;)
            if (!ref[i].Del && ref[i].X == x && ref[i].Y == y)
                return std::int32_t(i + 1);
        return 0;
    };
    std::uniform_int_distribution<int> coord(-3, 3), op(0, 9);
    for (int step = 0; step < 4000; ++step) {
        const std::int32_t x = coord(rng), y = coord(rng);
        const int what = op(rng);
        if (what < 4) { // append a new (possibly duplicate) point
            TGridData d = Point(x, y, step + 1.0);
            doc.SetMeshData(d);
            ref.push_back({x, y, false});
        } else if (what < 7) {
            const bool deleted = doc.DeleteMeshData(x, y);
            const std::int32_t hit = scan(x, y);
            EXPECT_EQ(deleted, hit != 0);
            if (hit)
                ref[std::size_t(hit - 1)].Del = true;
        } else if (!ref.empty()) { // revive or edit an arbitrary record
            const std::size_t pos = std::uniform_int_distribution<std::size_t>(0, ref.size() - 1)(rng);
            // A negative height never equals an appended one (always positive), so each edit is a
            // real change.
            TGridData d = Point(ref[pos].X, ref[pos].Y, -step - 1.0);
            d.Index = std::int32_t(pos + 1);
            doc.SetMeshData(d);
            ref[pos].Del = false;
        }
        // ASSERT stops at the first mismatch, so the step number points to the operation that
        // broke the index.
        ASSERT_EQ(doc.GetXYToData(x, y).Index, scan(x, y)) << "step " << step;
    }
    std::int32_t live = 0;
    for (const TRef& r : ref)
        live += r.Del ? 0 : 1;
    EXPECT_EQ(doc.GetInputMeshCount(), live);
    for (std::int32_t x = -3; x <= 3; ++x)
        for (std::int32_t y = -3; y <= 3; ++y)
            EXPECT_EQ(doc.GetXYToData(x, y).Index, scan(x, y));
}

} // namespace
} // namespace kavelto
