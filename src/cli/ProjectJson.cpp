/*
 * Writes the project document, the volume results and the haul lists as JSON. It walks the
 * document's getters and hands each value to the streaming writer inside nested Object and Array
 * bodies, so the key order in the output is the order of the calls here. Counted lists loop from 0
 * to the document's count; the others ask for index after index until the getter returns null.
 * Small helpers for points, volume members and haul records give these records the same shape
 * wherever they appear.
 */
#include "cli/ProjectJson.h"

#include "core/common/Text.h"

#include <vector>

namespace kavelto::cli {

namespace {

// A point as {"X", "Y"}, in metres or whole numbers as the point holds them.
template <typename TPoint>
void WritePoint(TJsonWriter& w, const TPoint& p) {
    // The member types of the point decide whether X and Y come out as reals or integers, so one
    // helper serves both kinds of point.
    w.Object([&] {
        w.Member("X", p.X);
        w.Member("Y", p.Y);
    });
}

void WritePoints(TJsonWriter& w, const std::vector<TDoublePoint>& points) {
    w.Array([&] {
        for (const TDoublePoint& p : points)
            WritePoint(w, p);
    });
}

void WriteSettings(TJsonWriter& w, const TInputData& doc) {
    w.Object([&] {
        w.Member("MeshSpan", doc.MeshSpan());
        w.Member("Layer", doc.Layer());
        w.Member("RoundType", doc.RoundType());
        w.Member("CalcType", doc.CalcType());
        w.Member("SolidType", doc.SolidType());
        w.Member("RateType", doc.RateType());
        w.Member("GridDirect", doc.GridDirect());
        w.Member("ArrowStyle", doc.ArrowStyle());
        w.Member("BlockXSize", doc.BlockXSize());
        w.Member("BlockYSize", doc.BlockYSize());
        w.Member("BlockXPoint", doc.BlockXPoint());
        w.Member("BlockYPoint", doc.BlockYPoint());
        w.Member("Hyoudo", doc.Hyoudo());
        w.Member("Fumikomi", doc.Fumikomi());
        w.Member("Atumitu", doc.Atumitu());
        w.Member("RasterRotate", doc.RasterRotate());
        w.Member("RasterScale", doc.RasterScale());
        w.Key("RasterPos");
        WritePoint(w, doc.RasterPos());
        w.Member("BlockControlPosX", doc.BlockControlPosX());
        w.Member("BlockControlPosY", doc.BlockControlPosY());
        w.Member("BlockManualEdit", doc.BlockManualEdit());
        w.Member("BlockAutoEdit", doc.BlockAutoEdit());
        w.Member("BlockInNotCarry", doc.BlockInNotCarry());
    });
}

void WriteMeshPoints(TJsonWriter& w, const TInputData& doc) {
    w.Array([&] {
        for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
            const TGridData g = doc.GetIndexToData(i);
            // Points with Index 0 are skipped, so the array can hold fewer entries than MeshCount.
            if (g.Index == 0)
                continue; // deleted
            w.Object([&] {
                w.Member("Index", g.Index);
                w.Member("X", g.X);
                w.Member("Y", g.Y);
                w.Member("GH", g.GH);
                w.Member("FH", g.FH);
                w.Member("LAYER", g.LAYER);
                w.Member("CSink", g.CSink);
                w.Member("BSink", g.BSink);
            });
        }
    });
}

void WriteMeshViewLists(TJsonWriter& w, const TInputData& doc) {
    w.Array([&] {
        // Three lists, numbered 0 to 2, each read until GetMeshViewList returns null; names pass
        // through SjisToUtf8 because the writer takes UTF-8 text.
        for (int no = 0; no < 3; ++no) {
            w.Array([&] {
                for (int i = 0; const TMeshViewList* item = doc.GetMeshViewList(no, i); ++i)
                    w.Object([&] {
                        w.Member("Num", item->Num);
                        w.Member("Name", SjisToUtf8(item->Name));
                        w.Member("Del", item->Del);
                        w.Member("Enabled", item->Enabled);
                    });
            });
        }
    });
}

// The members of a mesh's or the total's volumes, inside an object being written.
void WriteVolumeMembers(TJsonWriter& w, const TGridCalcData& g) {
    // Writes bare members with no braces, so the caller's object can add its own keys around them;
    // per-mesh records and SumVolume share these three keys.
    w.Member("HV", g.HV);
    w.Member("BV", g.BV);
    w.Member("CV", g.CV);
}

void WriteHaul(TJsonWriter& w, const TCarrySoilData& h) {
    w.Object([&] {
        w.Member("BNo", h.BNo);
        w.Member("CNo", h.CNo);
        w.Member("Vol", h.Vol);
        w.Member("Lng", h.Lng);
        w.Member("Bx", h.Bx);
        w.Member("By", h.By);
        w.Member("Cx", h.Cx);
        w.Member("Cy", h.Cy);
        w.Key("LineList");
        WritePoints(w, h.LineList);
    });
}

} // namespace

void WritePhasesJson(TJsonWriter& w, const TInputData& doc) {
    w.Array([&] {
        // Always ten entries, phases 0 to 9, whatever the document holds.
        for (int i = 0; i < 10; ++i)
            w.Value(doc.GetPhase(i));
    });
}

void WriteDocumentJson(TJsonWriter& w, const TInputData& doc) {
    w.Object([&] {
        w.Member("Title", doc.Title());
        w.Key("Settings");
        WriteSettings(w, doc);

        w.MemberArray("SolidData", [&] {
            // SolidData has six entries (layers 0 to 5) from rate column 0, while SolidDefault has
            // seven (0 to 6) from column 1.
            for (int i = 0; i <= 5; ++i)
                w.Object([&] {
                    w.Member("Name", doc.GetLayerName(i));
                    w.Member("Rate", doc.GetLayerRate(i, 0));
                });
        });
        w.MemberArray("SolidDefault", [&] {
            for (int i = 0; i <= 6; ++i)
                w.Value(doc.GetLayerRate(i, 1));
        });

        w.Key("GridList");
        WriteMeshPoints(w, doc);

        w.MemberArray("NotPassageList", [&] {
            for (std::int32_t a = 0; a < doc.NotPassageAreaCount(); ++a) {
                // The area's points are collected first so that WritePoints can write them as one
                // array.
                std::vector<TDoublePoint> points;
                for (std::int32_t i = 0; i < doc.GetNotPassagePointCount(a); ++i)
                    points.push_back(doc.GetNotPassagePoint(a, i));
                w.Object([&] {
                    w.Key("Points");
                    WritePoints(w, points);
                });
            }
        });

        w.MemberArray("BlockEditList", [&] {
            for (std::int32_t i = 0; i < doc.BlockEditDataCount(); ++i) {
                const TBlockEditData e = doc.BlockEditData(i);
                w.Object([&] {
                    w.Member("Num", e.Num);
                    w.Member("BV", e.BV);
                    w.Member("CV", e.CV);
                });
            }
        });

        w.Key("MeshViewList");
        WriteMeshViewLists(w, doc);
        w.MemberArray("ViewIntValue", [&] {
            // Each of the three view tables is written as 32 entries, indices 0 to 31.
            for (int i = 0; i < 32; ++i)
                w.Value(doc.GetViewInt(i));
        });
        w.MemberArray("ViewColor", [&] {
            for (int i = 0; i < 32; ++i)
                w.Value(doc.GetViewColor(i));
        });
        w.MemberArray("ViewBoolean", [&] {
            for (int i = 0; i < 32; ++i)
                w.Value(doc.GetViewBool(i));
        });

        w.Key("Phase");
        WritePhasesJson(w, doc);

        w.MemberArray("LengthGroupList", [&] {
            // Read until GetLengthGroup returns null; names are converted as in the view lists.
            for (std::int32_t i = 0; const TLengthGroup* g = doc.GetLengthGroup(i); ++i)
                w.Object([&] {
                    w.Member("Length", g->Length);
                    w.Member("Name", SjisToUtf8(g->Name));
                    w.Member("Color", g->Color);
                });
        });

        w.MemberObject("Raster", [&] {
            // Only the image's size is written, not its pixels.
            w.Member("Width", doc.Raster().Width());
            w.Member("Height", doc.Raster().Height());
        });
    });
}

void WriteResultsJson(TJsonWriter& w, TInputData& doc) {
    w.Object([&] {
        w.MemberArray("GridCalcList", [&] {
            for (std::int32_t i = 0; i < doc.CalcMeshCount(); ++i) {
                const TGridCalcData g = doc.GetIndextoCalcMesh(i);
                w.Object([&] {
                    w.Member("Num", g.Num);
                    w.Member("X", g.X);
                    w.Member("Y", g.Y);
                    WriteVolumeMembers(w, g);
                    w.Member("CXj", g.CXj);
                    w.Member("CYj", g.CYj);
                    w.Member("BXj", g.BXj);
                    w.Member("BYj", g.BYj);
                });
            }
        });
        w.MemberObject("SumVolume", [&] { WriteVolumeMembers(w, doc.GetCalcSumVolume()); });

        w.MemberArray("BlockCalcList", [&] {
            for (std::int32_t i = 0; i < doc.CalcBlocCount(); ++i) {
                const TBlockCalcData b = doc.GetIndexToBlockData(i);
                w.Object([&] {
                    w.Member("Num", b.Num);
                    w.Member("X", b.X);
                    w.Member("Y", b.Y);
                    w.Member("BV", b.BV);
                    w.Member("CV", b.CV);
                    w.Member("CXj", b.CXj);
                    w.Member("CYj", b.CYj);
                    w.Member("BXj", b.BXj);
                    w.Member("BYj", b.BYj);
                    w.Member("Meshs", b.Meshs);
                });
            }
        });

        // The mesh area is fetched once before the object opens, then written as its four edges.
        const TIntRect area = doc.GetMeshArea();
        w.MemberObject("MeshArea", [&] {
            w.Member("Left", area.Left);
            w.Member("Top", area.Top);
            w.Member("Right", area.Right);
            w.Member("Bottom", area.Bottom);
        });
        w.Key("BlockCount");
        // The block grid size and the lowest block number take the same X, Y object shape as the
        // other points.
        WritePoint(w, doc.BlockCount());
        w.Key("BlockMinNo");
        WritePoint(w, doc.BlockMinNo());
        w.Key("Phase");
        // The phases close the results object as well, so a results file carries them next to the
        // volumes.
        WritePhasesJson(w, doc);
    });
}

void WriteHaulListsJson(TJsonWriter& w, const TInputData& doc) {

    w.Object([&] {
        w.Key("Phases");
        WritePhasesJson(w, doc);
        w.MemberArray("CarryBankList", [&] {
            // The fill and cut lists are each read until their getter returns null.
            for (std::int32_t i = 0; const TCarryBankData* f = doc.GetCarryBankData(i); ++i)
                w.Object([&] {
                    w.Member("Num", f->Num);
                    w.Member("BV", f->BV);
                    w.Member("Bx", f->Bx);
                    w.Member("By", f->By);
                });
        });
        w.MemberArray("CarryCutList", [&] {
            for (std::int32_t i = 0; const TCarryCutData* c = doc.GetCarryCutData(i); ++i)
                w.Object([&] {
                    w.Member("Num", c->Num);
                    w.Member("CV", c->CV);
                    w.Member("Cx", c->Cx);
                    w.Member("Cy", c->Cy);
                });
        });
        // The route of every cut and fill entry, each made whole as it is written.
        w.Key("AllCarryList");
        w.Array([&] {
            // Each cut index, passed to GetBlockNumber with 1, is paired with each fill index,
            // passed with 0, cut first: with 2 cut and 3 fill blocks the pairs run (c0,f0),
            // (c0,f1), (c0,f2), (c1,f0) and so on, up to 6 entries, and a pair with no route is
            // left out.
            for (std::int32_t c = 0; c < doc.CutBlockCount(); ++c)
                for (std::int32_t f = 0; f < doc.BankBlockCount(); ++f)
                    if (const auto r = doc.GetRouteData(doc.GetBlockNumber(c, 1), doc.GetBlockNumber(f, 0)))
                        WriteHaul(w, *r);
        });
        w.Key("CarryList");
        w.Array([&] {
            // Entries for which GetCarryData returns null are skipped, so the array can be shorter
            // than CarryCount.
            for (std::int32_t i = 0; i < doc.CarryCount(); ++i)
                if (const TCarrySoilData* h = doc.GetCarryData(i, -99))
                    WriteHaul(w, *h);
        });
        // The least possible work and the plan's gap to it; null when it is not known.
        w.Key("LeastWork");
        // The key is already written, so it needs exactly one value: the object when least.Known
        // is set, otherwise null.
        if (const THaulLeastWork& least = doc.HaulLeastWork(); least.Known) {
            w.Object([&] {
                w.Member("LeastWork", least.LeastWork());
                w.Member("PlanWork", least.PlanWork());
                w.Member("GapPercent", least.GapPercent());
                w.Member("Optimal", least.Optimal());
                w.Member("Text", LeastWorkText(least));
            });
        } else {
            w.Null();
        }
    });
}

} // namespace kavelto::cli
