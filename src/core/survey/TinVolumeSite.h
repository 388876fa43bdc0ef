#pragma once
// Where the TIN volume check puts the mesh cells on the site: the project's georeference as the
// affine map the calculator takes.

#include "core/survey/SurfaceReader.h"
#include "core/survey/TinVolume.h"

namespace kavelto::survey {

// The project's georeference (mesh metres to east and north), as the survey import uses it.
TMeshToSite MeshToSiteOf(const TInputData& doc);

// The part of the site the mesh covers, with one mesh span around it: what a raster need be
// read of. All zero for a project without points.
TSiteExtent MeshSiteExtent(const TInputData& doc);

} // namespace kavelto::survey
