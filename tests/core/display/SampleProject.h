#pragma once

// The sample project as a new user works with it: loaded, its volumes and its
// haul plan computed (the file may hold neither).

#include "core/document/DataUnit.h"

namespace kavelto {

#ifdef KAVELTO_SAMPLE_MSH
inline const char* const kSampleProject = KAVELTO_SAMPLE_MSH;
#else
inline const char* const kSampleProject = KAVELTO_TEST_DATA_DIR "/../../examples/sample.msh";
#endif

inline void LoadSampleWithHauls(TInputData& doc) {
    doc.FileLoad(kSampleProject);
    if (!doc.GetPhase(3))
        doc.Calcrate();
    if (!doc.GetPhase(6) && doc.CalcCarry())
        doc.CalcEfficiency(THaulPlanChoice::Exact);
}

} // namespace kavelto
