#pragma once
// Where the mesh lies on the site. Survey files are in site coordinates (easting, northing);
// the project's mesh points are integer indices. A project that takes its heights from survey
// files keeps the origin (site position of mesh point (0, 0)) and the rotation here; the span
// and the orientation are the project's own settings, copied in when the georeference is read
// from a project.
//
// The rule: the mesh lies on the site as the plan shows it with north up. The project's
// orientation (2 × GridDirect + ArrowStyle) gives the directions of +X and +Y on the plan,
// and so on the site; the rotation then turns both axes counter-clockwise about mesh point
// (0, 0). With orientation 0 (+X right, +Y up) and no rotation, X grows east and Y north.
//
// The georeference and the names of the surface files last imported are kept in a section of
// the project file under the tag "GEOR" (little-endian, see Georeference.cpp). A project that
// never imported survey data has no such section and is saved byte for byte as before.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavelto {
class TInputData;
}

namespace kavelto::survey {

// A position in mesh index units (fractional between mesh points).
struct TMeshPos {
    double X = 0;
    double Y = 0;
};

// A position on the site, metres.
struct TSitePos {
    double E = 0; // easting
    double N = 0; // northing
};

// Directions of the mesh's +X and +Y on the plan (north up) for an orientation code 0..7,
// as unit vectors (east, north). Codes outside 0..7 read as 6, the new project's.
void OrientationAxes(int orientation, TSitePos& xAxis, TSitePos& yAxis);

struct TGeoreference {
    double OriginE = 0;   // easting of mesh point (0, 0)
    double OriginN = 0;   // northing of mesh point (0, 0)
    double MeshSpan = 20; // metres between neighbouring mesh points
    double AngleDeg = 0;  // rotation of the mesh's axes, counter-clockwise, degrees
    int Orientation = 6;  // 2 × GridDirect + ArrowStyle of the project

    TSitePos MeshToSite(double X, double Y) const;
    TMeshPos SiteToMesh(double E, double N) const;
};

// TGeoreference::SiteToMesh with the axes and the rotation worked out once, for mapping
// millions of points: the same numbers, bit for bit.
class TSiteToMesh {
public:
    explicit TSiteToMesh(const TGeoreference& geo);
    TMeshPos operator()(double E, double N) const;

private:
    double OriginE = 0;
    double OriginN = 0;
    double MeshSpan = 1;
    double Cos = 1;
    double Sin = 0;
    TSitePos XAxis;
    TSitePos YAxis;
};

// What a surface fills in: 地盤高, 計画高, or the elevation of the top of layer 2..5.
enum class TSurfaceTarget : std::int32_t {
    Ground = 0,
    Plan = 1,
    Layer2 = 2,
    Layer3 = 3,
    Layer4 = 4,
    Layer5 = 5
};

struct TSurfaceAssignment {
    TSurfaceTarget Target = TSurfaceTarget::Ground;
    std::string Source; // "PATH" or "PATH#NAME"
};

// What a project keeps of its survey data.
struct TSurveySettings {
    double OriginE = 0;
    double OriginN = 0;
    double AngleDeg = 0;
    std::vector<TSurfaceAssignment> Sources; // the files of the last import
};

inline constexpr const char* kGeoreferenceTag = "GEOR";

// The project's survey settings, or nothing when it never imported survey data. A section
// this version cannot read also gives nothing.
std::optional<TSurveySettings> LoadSurveySettings(const TInputData& doc);
// Stores them in the project (an edit of the project).
void StoreSurveySettings(TInputData& doc, const TSurveySettings& settings);

// The georeference of a project: the stored origin and rotation (zero when none is stored)
// with the project's mesh span and orientation.
TGeoreference GeoreferenceOf(const TInputData& doc);
TGeoreference GeoreferenceOf(const TInputData& doc, const TSurveySettings& settings);

// The section's bytes and back (exposed for tests and the fuzzer); Decode gives nothing for
// bytes it cannot read.
std::vector<std::uint8_t> EncodeSurveySettings(const TSurveySettings& settings);
std::optional<TSurveySettings> DecodeSurveySettings(const std::vector<std::uint8_t>& bytes);

} // namespace kavelto::survey
