// The compact store of route records keeps every record as it was given: ends, volumes, length
// and polyline, in any order and with repeated pairs, and finds the record that counts.

#include <gtest/gtest.h>

#include <bit>

#include "core/haul/RouteRecords.h"

namespace kavelto {
namespace {

TCarrySoilData Record(std::int32_t cut, TDoublePoint cutPos, std::int32_t fill, TDoublePoint fillPos,
                      double lng, std::vector<TDoublePoint> points, std::array<std::int32_t, 6> vol = {}) {
    TCarrySoilData r = NewCarrySoilData(fill, cut, fillPos, cutPos);
    r.Lng = lng;
    r.LineList = std::move(points);
    r.Vol = vol;
    return r;
}

// Field by field and to the bit, as the project file writes them.
void ExpectSame(const TCarrySoilData& a, const TCarrySoilData& b, const std::string& what) {
    EXPECT_EQ(a.CNo, b.CNo) << what;
    EXPECT_EQ(a.BNo, b.BNo) << what;
    EXPECT_EQ(a.Vol, b.Vol) << what;
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    EXPECT_EQ(bits(a.Lng), bits(b.Lng)) << what;
    EXPECT_EQ(bits(a.Bx), bits(b.Bx)) << what;
    EXPECT_EQ(bits(a.By), bits(b.By)) << what;
    EXPECT_EQ(bits(a.Cx), bits(b.Cx)) << what;
    EXPECT_EQ(bits(a.Cy), bits(b.Cy)) << what;
    ASSERT_EQ(a.LineList.size(), b.LineList.size()) << what;
    for (std::size_t i = 0; i < a.LineList.size(); ++i) {
        EXPECT_EQ(bits(a.LineList[i].X), bits(b.LineList[i].X)) << what << " point " << i;
        EXPECT_EQ(bits(a.LineList[i].Y), bits(b.LineList[i].Y)) << what << " point " << i;
    }
}

// The route calculation's lists: every cut against every fill, cut by cut.
std::vector<TCarrySoilData> Calculated() {
    std::vector<TCarrySoilData> list;
    for (std::int32_t c = 1; c <= 3; ++c)
        for (std::int32_t f = 4; f <= 5; ++f) {
            const TDoublePoint cp{double(c), 0};
            const TDoublePoint fp{double(f), 10};
            std::vector<TDoublePoint> line = {cp, fp};
            if (c == 2 && f == 5)
                line = {cp, {3, 5}, {4, 6}, fp}; // round an area
            list.push_back(Record(c, cp, f, fp, c * 10.0 + f, line));
        }
    return list;
}

TEST(RouteRecords, KeepEveryRecordAsGiven) {
    struct TCase {
        const char* what;
        std::vector<TCarrySoilData> list;
        std::vector<std::pair<std::pair<std::int32_t, std::int32_t>, std::int32_t>> finds; // pair → record
    };
    std::vector<TCase> cases;
    cases.push_back({"as calculated", Calculated(), {{{2, 5}, 3}, {{3, 4}, 4}, {{4, 2}, -1}, {{1, 6}, -1}}});
    {
        std::vector<TCarrySoilData> shuffled = Calculated();
        std::swap(shuffled[0], shuffled[4]);
        cases.push_back({"shuffled", shuffled, {{{1, 4}, 4}, {{3, 4}, 0}}});
    }
    {
        std::vector<TCarrySoilData> twice = Calculated();
        twice.push_back(twice[1]);
        twice.back().Lng = 1;
        cases.push_back({"a pair twice", twice, {{{1, 5}, 6}, {{1, 4}, 0}}});
    }
    {
        // As a damaged or hand-made file may hold them: a polyline that does not run between the
        // record's own ends, one point, none, a −0 where the end has 0, volumes, an end that
        // moved, only one cut.
        std::vector<TCarrySoilData> odd;
        odd.push_back(Record(1, {0, 0}, 4, {4, 10}, 5, {{9, 9}, {4, 10}}));
        odd.push_back(Record(1, {0, 0}, 5, {5, 10}, 5, {{0, 0}}));
        odd.push_back(Record(1, {0, 0}, 6, {6, 10}, 0, {}));
        odd.push_back(Record(1, {0, 0}, 7, {7, 10}, 7, {{-0.0, 0}, {7, 10}}, {7, 3, 4, 0, 0, 0}));
        odd.push_back(Record(1, {0, 1}, 8, {8, 10}, 8, {{0, 1}, {8, 10}}));
        cases.push_back({"odd records", odd, {{{1, 6}, 2}, {{1, 8}, 4}}});
    }
    for (const TCase& c : cases) {
        TRouteRecords records;
        for (const TCarrySoilData& r : c.list)
            records.push_back(r);
        ASSERT_EQ(records.size(), c.list.size()) << c.what;
        for (std::size_t k = 0; k < c.list.size(); ++k) {
            ExpectSame(records[k], c.list[k], std::string(c.what) + " record " + std::to_string(k));
            EXPECT_EQ(records.PointCount(k), c.list[k].LineList.size()) << c.what;
            EXPECT_EQ(records.Lng(k), c.list[k].Lng) << c.what;
        }
        for (const auto& [pair, record] : c.finds)
            EXPECT_EQ(records.Find(pair.first, pair.second), record)
                << c.what << " " << pair.first << "/" << pair.second;
        // A copy is the same list.
        const TRouteRecords copy = records;
        for (std::size_t k = 0; k < c.list.size(); ++k)
            ExpectSame(copy[k], c.list[k], std::string(c.what) + " copy");
    }
}

// Edits change one record only: its polyline may grow, shrink or leave its ends, a whole record
// may be replaced by one of another pair, and the lookup follows.
TEST(RouteRecords, EditsChangeOneRecord) {
    std::vector<TCarrySoilData> list = Calculated();
    TRouteRecords records;
    for (const TCarrySoilData& r : list)
        records.push_back(r);

    list[3].LineList.insert(list[3].LineList.begin() + 1, TDoublePoint{7, 7});
    records.SetPoints(3, list[3].LineList);
    list[1].LineList = {{1, 0}, {2, 2}, {3, 3}, {5, 10}};
    records.SetPoints(1, list[1].LineList);
    list[3].LineList = {{8, 8}, {9, 9}};
    records.SetPoints(3, list[3].LineList);
    list[0].Lng = 99;
    records.SetLng(0, 99);
    list[2] = Record(3, {3, 0}, 5, {5, 10}, 2, {{3, 0}, {5, 10}}, {1, 1, 0, 0, 0, 0});
    records.Set(2, list[2]);
    for (std::size_t k = 0; k < list.size(); ++k)
        ExpectSame(records[k], list[k], "record " + std::to_string(k));
    EXPECT_EQ(records.Find(3, 5), 5); // the last of the two records of the pair
    EXPECT_EQ(records.Find(2, 4), -1);
    records.clear();
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(records.Find(3, 5), -1);
}

} // namespace
} // namespace kavelto
