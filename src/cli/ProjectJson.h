#pragma once

// A project as JSON for the batch commands. Field names are those of the
// document's records, so that a script reading the output and a developer
// reading the code speak of the same things. Every function writes one value
// through the streaming writer; none builds the document in memory.

#include "cli/JsonWriter.h"
#include "core/document/DataUnit.h"

namespace kavelto::cli {

// Settings, soil table, live mesh points, impassable areas, block corrections,
// display settings and lists, phases, distance classes, background image size.
void WriteDocumentJson(TJsonWriter& w, const TInputData& doc);

// The results of the volume calculation: meshes, totals, blocks, the mesh
// area and block grid, phases.
void WriteResultsJson(TJsonWriter& w, TInputData& doc);

// The haul calculation: phases, fill and cut lists, the route of every cut and
// fill block pair, and the haul plan.
void WriteHaulListsJson(TJsonWriter& w, const TInputData& doc);

// The ten phases as an array of booleans.
void WritePhasesJson(TJsonWriter& w, const TInputData& doc);

} // namespace kavelto::cli
