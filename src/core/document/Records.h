#pragma once

// Plain records of the project document. Field order follows the project
// file layout wherever a record is stored there.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kavelto {

// Colour value as stored in project files: 0x00BBGGRR.
using TColor = std::uint32_t;

struct TDoublePoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TDoublePoint&, const TDoublePoint&) = default;
};

struct TIntPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TIntPoint&, const TIntPoint&) = default;
};

struct TIntRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TIntRect&, const TIntRect&) = default;
};

struct TDoubleLine {
    TDoublePoint Pos1;
    TDoublePoint Pos2;
};

// One mesh point as entered by the engineer.
struct TGridData {
    std::int32_t Index = 0; // 1-based list position when returned by a lookup, 0 = not found
    std::int32_t X = 0;
    std::int32_t Y = 0;
    double GH = 0; // ground height
    double FH = 0; // formation height
    // [0] topsoil thickness; [1]..[4] layer thicknesses (thickness input) or
    // elevations of the tops of layers 2..5 (elevation input)
    std::array<double, 5> LAYER{};
    double CSink = 0; // trampling settlement
    double BSink = 0; // consolidation settlement
    bool DelFlg = false;
};

// Volumes of one mesh. Plane 0 is the geometric volume, plane 1 after the
// change-rate conversion; CV[p][0] is the total cut, CV[p][1..5] per layer.
struct TGridCalcData {
    std::int32_t Num = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::array<std::int32_t, 2> BV{};
    std::array<std::array<std::int32_t, 6>, 2> CV{};
    std::int32_t HV = 0;
    double CXj = 0;
    double CYj = 0;
    double BXj = 0;
    double BYj = 0;
};

struct TBlockCalcData {
    std::int32_t Num = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t BV = 0;
    std::array<std::int32_t, 6> CV{};
    double CXj = 0;
    double CYj = 0;
    double BXj = 0;
    double BYj = 0;
    std::vector<std::int32_t> Meshs; // Num of every mesh aggregated, in aggregation order
};

struct TBlockEditData {
    std::int32_t Num = 0;
    std::int32_t BV = 0;
    std::int32_t CV = 0;
    friend bool operator==(const TBlockEditData&, const TBlockEditData&) = default;
};

struct TCarryBankData {
    std::int32_t Num = 0;
    std::int32_t BV = 0;
    double Bx = 0;
    double By = 0;
    TDoublePoint BPos() const { return {Bx, By}; }
};

struct TCarryCutData {
    std::int32_t Num = 0;
    std::array<std::int32_t, 6> CV{};
    double Cx = 0;
    double Cy = 0;
    TDoublePoint CPos() const { return {Cx, Cy}; }
};

// One haul (or one candidate route) from a cut block to a fill block.
struct TCarrySoilData {
    std::int32_t BNo = 0;
    std::int32_t CNo = 0;
    std::array<std::int32_t, 6> Vol{};
    double Lng = 0;
    std::vector<TDoublePoint> LineList;
    double Bx = 0;
    double By = 0;
    double Cx = 0;
    double Cy = 0;
    TDoublePoint BPos() const { return {Bx, By}; }
    TDoublePoint CPos() const { return {Cx, Cy}; }
};

// Shared constructor of haul and route records: zero volumes, zero length,
// empty polyline.
TCarrySoilData NewCarrySoilData(std::int32_t BNo, std::int32_t CNo, TDoublePoint BPos, TDoublePoint CPos);

// Names inside records are Shift-JIS bytes, at most 64 of them.
struct TMeshViewList {
    std::int32_t Num = 0;
    std::string Name; // Shift-JIS
    bool Del = false;
    bool Enabled = false;
};

struct TPickNpData {
    std::int32_t Area = -1;
    std::int32_t Point = -1;
    std::int32_t Line = -1;
};

struct TLengthGroup {
    double Length = 0;
    std::string Name; // Shift-JIS
    TColor Color = 0;
};

struct TSolidData {
    std::string Name; // Shift-JIS
    double Rate = 0;
};

struct TNotPassageArea {
    std::int32_t Reserved = 0; // kept and saved unchanged
    std::vector<TDoublePoint> Points;
};

enum TChangeDataType : std::int32_t {
    CDT_AllData = 0,
    CDT_BaseData = 1,
    CDT_MeshData = 2,
    CDT_Raster = 3,
    CDT_NPTArea = 4,
    CDT_CarryData = 5,
    CDT_ViewStyle = 6,
};

} // namespace kavelto
