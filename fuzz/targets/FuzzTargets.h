#pragma once

// The bodies of the fuzz targets, apart from libFuzzer so that the normal
// build replays their corpora in CTest (tests/fuzz/). Each takes any bytes:
// it may refuse them with the program's message (EKaveltoError), but nothing
// else may happen — no crash, no other exception, no leak, no work or memory
// beyond what the bounded sizes allow.

#include <cstdint>
#include <span>
#include <string_view>

namespace kavelto::fuzz {

using TFuzzTarget = void (*)(std::span<const std::uint8_t> bytes);

// The project file reader; whatever was read saves and reads back.
void ProjectFileTarget(std::span<const std::uint8_t> bytes);
// Load, then the volume calculation and the blocks.
void CalcrateTarget(std::span<const std::uint8_t> bytes);
// Load, then the haul assignment on the stored haul lists, and the haul
// driver (routes included) followed by the assignment on freshly computed blocks.
void HaulTarget(std::span<const std::uint8_t> bytes);
// Load, then every plan page onto a recording canvas of a view's size.
void PlanTarget(std::span<const std::uint8_t> bytes);
// The CSV import: the first byte chooses the project's settings (and so the
// columns), the rest is the file.
void CsvImportTarget(std::span<const std::uint8_t> bytes);

// The survey readers (SurveyFuzzTargets.cpp): a LandXML file, a LAS file, points as text;
// what they accept is triangulated and laid onto a small mesh.
void LandXmlTarget(std::span<const std::uint8_t> bytes);
void LasTarget(std::span<const std::uint8_t> bytes);
void PointTextTarget(std::span<const std::uint8_t> bytes);

// The target of a name (projectfile, calcrate, haul, plan, csv, landxml, las, points), or
// nullptr.
TFuzzTarget FindFuzzTarget(std::string_view name);

} // namespace kavelto::fuzz
