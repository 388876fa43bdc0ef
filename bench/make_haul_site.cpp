// Writes a generated site for timing the haul planning as a user would:
//   build/bench/make_haul_site 20 site20.msh [SEED]
//   build/src/cli/kavelto-cli haul site20.msh
// The site has 20 × 20 blocks; see HaulSite.h for what is on it.

#include <cstdlib>
#include <iostream>

#include "HaulSite.h"
#include "core/common/Error.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: make_haul_site BLOCKS OUT.msh [SEED]\n";
        return 2;
    }
    const int blocks = std::atoi(argv[1]);
    if (blocks < 1 || blocks > 200) {
        std::cerr << "make_haul_site: BLOCKS must be 1..200\n";
        return 2;
    }
    try {
        kavelto::TInputData doc;
        kavelto::bench::BuildHaulSite(doc, blocks, argc == 4 ? std::uint32_t(std::atoi(argv[3])) : 1u);
        doc.FileSave(argv[2]);
        const kavelto::TGridCalcData sum = doc.GetCalcSumVolume();
        std::cout << argv[2] << ": " << doc.CalcBlocCount() << " blocks, " << doc.NotPassageAreaCount()
                  << " impassable areas; fill " << sum.BV[1] << " m3, cut " << sum.CV[1][0] << " m3\n";
    } catch (const kavelto::EKaveltoError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
