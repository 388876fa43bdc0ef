#pragma once

// The drawn length of a haul route beside the distance the plan is costed with.
//
// The route search sets a route's distance to the length of the polyline it finds. A route the
// user bends afterwards keeps that distance unless the project takes edited lengths, so the
// drawing and the distance can part; wherever a distance is shown for such a route, the drawn
// length goes beside it, so that nobody reads the drawing as the distance.

#include <string>

#include "core/document/Records.h"

namespace kavelto {

// Length of the route's polyline (centroid to centroid), summed as the route search sums it.
double DrawnLength(const TCarrySoilData& route);

// The distance and the drawn length differ in the millimetres shown.
bool DrawnLengthDiffers(const TCarrySoilData& route);

// "（図上 162.560m）" for a route whose drawing differs from its distance, else empty.
std::string DrawnLengthNote(const TCarrySoilData& route);

// "L=140.902m", followed by the note above where it applies.
std::string RouteLengthText(const TCarrySoilData& route);

} // namespace kavelto
