#pragma once

// The plans for CAD as a layered vector drawing in paper millimetres: named
// layers in creation order, each with parts (points, lines, circles, arcs,
// polylines, ellipses, texts, solid fills) that carry a pen and a DXF colour
// number. The plan is drawn on a TCadCanvas; what becomes of the parts is the
// back end's affair: TCadDrawing keeps them (to be looked at, or written
// whole), TDxfStream (DxfWriter.h) writes each to its file as it comes.
// Nothing here knows the project or any graphics platform.
//
// Pen numbers are DXF colour numbers: 1 red … 7 black … 255, with 0 and 256
// meaning "the layer's colour". The palette follows the DXF numbering, so a
// part's number goes to the file unchanged.

#include "core/common/Canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavelto {

enum TPartsType : std::uint8_t {
    ptNone,
    ptPoint,
    ptLine,
    ptCircle,
    ptArc,
    ptPolyLine,
    ptEllipse,
    ptText,
    ptSolid
};

enum TPaperType : std::uint8_t { pptA0, pptA1, pptA2, pptA3, pptA4 };

// A point of the drawing. In a polyline vertex Vo is the bulge of the segment
// that starts there: the tangent of a quarter of its arc's included angle
// (positive counter-clockwise), 0 for a straight segment.
struct TVDoublePoint {
    double x = 0;
    double y = 0;
    double z = 0;
    double Vo = 0;
    friend bool operator==(const TVDoublePoint&, const TVDoublePoint&) = default;
};

struct TVectorPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::Solid;
    std::int32_t Width = 1;
};

// What every part has.
class TBaseParts {
public:
    TBaseParts() = default;
    virtual ~TBaseParts() = default;
    TBaseParts(const TBaseParts&) = delete;
    TBaseParts& operator=(const TBaseParts&) = delete;

    TPartsType PartsType() const { return FPartsType; }
    std::int32_t LayerNum() const { return FLayerNum; }

    std::int32_t ID = 0; // free for the creator's use
    TVectorPen Pen;      // its style selects the DXF line type
    bool Monochrome = false;

    std::int32_t PenNum() const { return FPenNum; }
    // A number 1..255 also takes the pen colour from the DXF palette.
    void SetPenNum(std::int32_t Value);

    // The part's extent in x and y (z is left as it comes).
    virtual void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const = 0;

protected:
    TPartsType FPartsType = ptNone;

private:
    friend class TCadCanvas;
    std::int32_t FLayerNum = 0;
    std::int32_t FPenNum = 0;
};

class TPointParts : public TBaseParts {
public:
    TPointParts() { FPartsType = ptPoint; }
    void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const override;

    TVDoublePoint Pos;
};

class TLineParts : public TBaseParts {
public:
    TLineParts() { FPartsType = ptLine; }
    void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const override;

    TVDoublePoint FrPos;
    TVDoublePoint ToPos;
};

class TCircleParts : public TBaseParts {
public:
    TCircleParts() { FPartsType = ptCircle; }
    void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const override;

    TVDoublePoint CenterPos;
    double Radius = 0;
};

// An arc counter-clockwise from SpArc to EpArc (degrees).
class TArcParts : public TCircleParts {
public:
    TArcParts() { FPartsType = ptArc; }
    void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const override;

    double SpArc = 0;
    double EpArc = 360;
};

// An ellipse: RotAxis is the end of the major axis relative to the centre,
// Radius the ratio of minor to major axis, SpArc and EpArc the start and end
// parameters in radians (0 and 2π for the whole curve).
class TEllipseParts : public TArcParts {
public:
    TEllipseParts();
    void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const override;

    TVDoublePoint RotAxis;
};

class TPolyLine : public TBaseParts {
public:
    TPolyLine() { FPartsType = ptPolyLine; }
    void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const override;

    void Add(const TVDoublePoint& Pos) { FPosList.push_back(Pos); }
    // Removes vertex i; an index outside the list is a list error.
    void Delete(std::int32_t i);
    std::int32_t PointCount() const { return static_cast<std::int32_t>(FPosList.size()); }
    const TVDoublePoint& Point(std::int32_t i) const;
    TVDoublePoint& Point(std::int32_t i);
    const std::vector<TVDoublePoint>& Points() const { return FPosList; }
    void Reserve(std::size_t n) { FPosList.reserve(n); }

    bool Closed = false;

private:
    std::vector<TVDoublePoint> FPosList;
};

// A text. FrPos is the insertion point, ToPos the second alignment point (used
// when a justification is set). Text is held in the DXF's code page (CP932).
// HorPoz and VertPoz are DXF justification codes: 0 left / baseline.
class TStringParts : public TLineParts {
public:
    TStringParts() { FPartsType = ptText; }
    // The box of the text as CAD will draw it, estimated from the character
    // count: a character cell 1.28 × height high, 0.86 of it above the
    // baseline, each byte 0.65 × height × width factor wide (a double-byte
    // character is two bytes and twice as wide).
    void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const override;

    std::string Text; // CP932
    double Height = 1;
    double Width = 1;  // width factor
    double Rotate = 0; // degrees
    double Angle = 0;  // oblique angle, degrees
    std::int32_t HorPoz = 0;
    std::int32_t VertPoz = 0;
};

// A filled quadrilateral (a triangle when the last two corners coincide): CAD's
// solid fill. Corners go round the outline in order; the DXF writer puts them
// in the order a SOLID entity takes them (first, second, fourth, third).
class TSolidParts : public TBaseParts {
public:
    TSolidParts() { FPartsType = ptSolid; }
    void GetArea(TVDoublePoint& Min, TVDoublePoint& Max) const override;

    std::array<TVDoublePoint, 4> Corners{};
};

// The surface the plans for CAD are drawn on: the layers, the header values
// of the file and the parts handed on to the back end.
class TCadCanvas {
public:
    TCadCanvas() = default;
    virtual ~TCadCanvas() = default;
    TCadCanvas(const TCadCanvas&) = delete;
    TCadCanvas& operator=(const TCadCanvas&) = delete;

    // Appends a visible layer and returns its index. A name already taken
    // becomes "name-n" with the lowest free n = 1, 2, …. Names are UTF-8;
    // CAD programs compare them without regard to letter case and refuse a
    // few characters in them, so "Ab" and "AB" count as the same name and
    // < > / \ " : ; ? * | = ` and control characters become "_".
    std::int32_t CreateLayer(std::string_view LyName, std::int32_t DefPenNum);

    // Hands a finished part to the back end on a layer and sets its LayerNum.
    // A layer that does not exist raises
    // "存在しないレイヤーに図形を作成しようとしています。" (the part is freed).
    void Add(std::int32_t LayNum, std::unique_ptr<TBaseParts> Parts);

    // Forgets every part and layer; the insertion base, extents and limits go
    // back to 0. The scale, line scale and paper size stay.
    virtual void ClearAll();
    // The extents of everything drawn (x and y; z stays): (1e99, 1e99) and
    // (−1e99, −1e99) for an empty drawing.
    virtual void AreaAllReset() = 0;

    std::int32_t LayerCount() const { return static_cast<std::int32_t>(FLayerList.size()); }
    // Index of the layer of that exact (stored) name, or −1.
    std::int32_t FindLayer(std::string_view Name) const;
    const std::string& LayerName(std::int32_t i) const;
    // An index outside the layers raises "その番号のレイヤーは存在しません".
    bool LayerVisible(std::int32_t i) const;
    void SetLayerVisible(std::int32_t i, bool Value);
    std::int32_t LayerPenNum(std::int32_t i) const;

    // Screen colour of a pen number 0..255; any other raises
    // "指定された番号に色情報は設定されていません。".
    TColor PenColor(std::int32_t PenNum) const;

    TVDoublePoint BasePos;
    TVDoublePoint ExtMin;
    TVDoublePoint ExtMax;
    TVDoublePoint LimMin;
    TVDoublePoint LimMax;
    double PaperWidth() const { return LimMax.x; }
    double PaperHeight() const { return LimMax.y; }
    void SetPaperWidth(double v) { LimMax.x = v; }
    void SetPaperHeight(double v) { LimMax.y = v; }

    double BaseScale = 1;
    // Factor of the line types' dash lengths (times BaseScale).
    double LineScale = 1;
    TPaperType PaperSize() const { return FPaperSize; }
    // Sets the paper format and the limits to its size in millimetres
    // (landscape: A1 is 841 × 594).
    void SetPaperSize(TPaperType Value);

protected:
    // The part, its layer set, goes to the back end.
    virtual void Put(std::unique_ptr<TBaseParts> Parts) = 0;

private:
    struct TLayer {
        std::string Name;
        std::int32_t PenNum = 0;
        bool Visible = true;
    };
    const TLayer& Layer(std::int32_t i) const;

    std::vector<TLayer> FLayerList;
    TPaperType FPaperSize = pptA1;
};

// A drawing kept whole in memory, part by part: for a small drawing looked at
// or changed before it is written (WriteDxf in DxfWriter.h).
class TCadDrawing final : public TCadCanvas {
public:
    using TPartsList = std::vector<std::unique_ptr<TBaseParts>>;

    // Adds a part and returns it, to be changed further while the drawing
    // owns it.
    template <class T>
    T& AddParts(std::int32_t LayNum, std::unique_ptr<T> Parts) {
        T& part = *Parts;
        Add(LayNum, std::move(Parts));
        return part;
    }
    template <class T>
    T& AddParts(std::string_view LayName, std::unique_ptr<T> Parts) {
        return AddParts(FindLayer(LayName), std::move(Parts));
    }

    void ClearAll() override;
    void AreaAllReset() override;
    // The bounds of every part now, for the caller only.
    void GetMaxMin(TVDoublePoint& Pos1, TVDoublePoint& Pos2) const;

    const TPartsList& LayerParts(std::int32_t i) const;
    std::size_t PartsCount() const;

protected:
    void Put(std::unique_ptr<TBaseParts> Parts) override;

private:
    std::vector<TPartsList> FParts; // per layer
};

// The 256 colours of the DXF colour numbers as screen colours (0x00BBGGRR).
const std::array<TColor, 256>& DxfPalette();

} // namespace kavelto
