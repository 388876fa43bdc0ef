#pragma once

// A project as JSON for the batch commands. Field names are those of the
// document's records, so that a script reading the output and a developer
// reading the code speak of the same things.

#include "core/document/DataUnit.h"

#include <nlohmann/json.hpp>

#include <string>

namespace kavelto::cli {

// Settings, soil table, live mesh points, impassable areas, block corrections,
// display settings and lists, phases, distance classes, background image size.
nlohmann::ordered_json DocumentJson(const TInputData& doc);

// The results of the volume calculation: meshes, totals, blocks, the mesh
// area and block grid, phases.
nlohmann::ordered_json ResultsJson(TInputData& doc);

nlohmann::ordered_json PhasesJson(const TInputData& doc);

// Writes the JSON text to a file; a failure raises the program's file error.
void WriteJsonFile(const std::string& path, const nlohmann::ordered_json& json);

} // namespace kavelto::cli
