// Builds examples/sample.msh, the sample project that ships with Kavelto:
//   build/tools/make_sample examples/sample.msh
// A hillside site of about three thousand points on a 10 m mesh, to be
// levelled into two terraces: three soil layers under 0.3 m of topsoil,
// volumes and blocks computed, and an adjustment point west of the site so
// that the haul calculation can balance cut and fill.
//
// The output is the same on every machine: heights are rounded to whole
// centimetres before they are stored, so the last bit of a sine never
// reaches the file. The test sample_is_reproducible checks it.

#include "core/common/Error.h"
#include "core/document/DataUnit.h"

#include <cmath>
#include <iostream>
#include <string>

namespace {

using kavelto::TGridData;
using kavelto::TInputData;

double Centimetres(double metres) {
    return std::nearbyint(metres * 100.0) / 100.0;
}

// The site: 75 x 50 meshes with its corners cut off along a rounded edge.
bool OnSite(int x, int y) {
    const double dx = (x - 37.0) / 40.0;
    const double dy = (y - 24.5) / 27.0;
    return dx * dx * dx * dx + dy * dy * dy * dy <= 1.0;
}

double Ground(int x, int y) {
    // Rising to the east with a ridge across the middle and a gully in the north.
    return 48.0 + 0.12 * x + 2.5 * std::sin(x / 9.0) + 1.8 * std::cos(y / 7.0) -
           3.0 * std::exp(-((y - 40) * (y - 40)) / 30.0);
}

double Formation(int x) {
    // Two terraces with a 1:2 slope between them.
    if (x < 34)
        return 50.0;
    if (x > 40)
        return 54.0;
    return 50.0 + (x - 34) * (4.0 / 6.0);
}

void Build(TInputData& doc) {
    doc.SetTitle("サンプル造成工事");
    doc.SetMeshSpan(10.0);
    doc.SetCalcType(1);
    doc.SetLayer(3);
    doc.SetHyoudo(true);
    doc.SetBlockXSize(5);
    doc.SetBlockYSize(5);
    doc.SetLayerRate(0, 1, 0.3); // standard topsoil thickness
    doc.SetPhase(0, true);

    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 75; ++x) {
            if (!OnSite(x, y))
                continue;
            TGridData p;
            p.X = x;
            p.Y = y;
            p.GH = Centimetres(Ground(x, y));
            p.FH = Centimetres(Formation(x));
            p.LAYER[0] = 0.3;
            p.LAYER[1] = Centimetres(1.5 + 0.6 * std::sin((x + 2 * y) / 11.0)); // 普通土
            p.LAYER[2] = Centimetres(2.5 + 0.8 * std::cos((x - y) / 13.0));     // 軟岩Ⅰ
            doc.SetMeshData(p);
        }
    }
    doc.Calcrate();

    // Surplus or missing soil goes to (or comes from) here, west of the site.
    doc.SetBlockControlPosX(-60.0);
    doc.SetBlockControlPosY(250.0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample OUT.msh\n";
        return 2;
    }
    try {
        TInputData doc;
        Build(doc);
        doc.FileSave(argv[1]);
        const kavelto::TGridCalcData sum = doc.GetCalcSumVolume();
        std::cout << argv[1] << ": " << doc.GetInputMeshCount() << " mesh points, " << doc.CalcMeshCount()
                  << " meshes, " << doc.CalcBlocCount() << " blocks; fill " << sum.BV[1] << " m3, cut "
                  << sum.CV[1][0] << " m3\n";
    } catch (const kavelto::EKaveltoError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
