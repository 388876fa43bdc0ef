#include "cli/ProjectJson.h"

#include "core/common/Error.h"
#include "core/common/Text.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kavelto::cli {

namespace {

using json = nlohmann::ordered_json;

nlohmann::ordered_json Point(TDoublePoint p) {
    return {{"X", p.X}, {"Y", p.Y}};
}

nlohmann::ordered_json Points(const std::vector<TDoublePoint>& points) {
    json list = json::array();
    for (const TDoublePoint& p : points)
        list.push_back(Point(p));
    return list;
}

nlohmann::ordered_json Settings(const TInputData& doc) {
    return {
        {"MeshSpan", doc.MeshSpan()},
        {"Layer", doc.Layer()},
        {"RoundType", doc.RoundType()},
        {"CalcType", doc.CalcType()},
        {"SolidType", doc.SolidType()},
        {"RateType", doc.RateType()},
        {"GridDirect", doc.GridDirect()},
        {"ArrowStyle", doc.ArrowStyle()},
        {"BlockXSize", doc.BlockXSize()},
        {"BlockYSize", doc.BlockYSize()},
        {"BlockXPoint", doc.BlockXPoint()},
        {"BlockYPoint", doc.BlockYPoint()},
        {"Hyoudo", doc.Hyoudo()},
        {"Fumikomi", doc.Fumikomi()},
        {"Atumitu", doc.Atumitu()},
        {"RasterRotate", doc.RasterRotate()},
        {"RasterScale", doc.RasterScale()},
        {"RasterPos", {{"X", doc.RasterPos().X}, {"Y", doc.RasterPos().Y}}},
        {"BlockControlPosX", doc.BlockControlPosX()},
        {"BlockControlPosY", doc.BlockControlPosY()},
        {"BlockManualEdit", doc.BlockManualEdit()},
        {"BlockAutoEdit", doc.BlockAutoEdit()},
        {"BlockInNotCarry", doc.BlockInNotCarry()},
    };
}

nlohmann::ordered_json MeshPoints(const TInputData& doc) {
    json list = json::array();
    for (std::int32_t i = 0; i < doc.MeshCount(); ++i) {
        const TGridData g = doc.GetIndexToData(i);
        if (g.Index == 0)
            continue; // deleted
        list.push_back({{"Index", g.Index},
                        {"X", g.X},
                        {"Y", g.Y},
                        {"GH", g.GH},
                        {"FH", g.FH},
                        {"LAYER", g.LAYER},
                        {"CSink", g.CSink},
                        {"BSink", g.BSink}});
    }
    return list;
}

nlohmann::ordered_json MeshViewLists(const TInputData& doc) {
    json lists = json::array();
    for (int no = 0; no < 3; ++no) {
        json list = json::array();
        for (int i = 0; const TMeshViewList* item = doc.GetMeshViewList(no, i); ++i)
            list.push_back({{"Num", item->Num},
                            {"Name", SjisToUtf8(item->Name)},
                            {"Del", item->Del},
                            {"Enabled", item->Enabled}});
        lists.push_back(std::move(list));
    }
    return lists;
}

nlohmann::ordered_json Volumes(const TGridCalcData& g) {
    return {{"HV", g.HV}, {"BV", g.BV}, {"CV", g.CV}};
}

} // namespace

nlohmann::ordered_json PhasesJson(const TInputData& doc) {
    json phases = json::array();
    for (int i = 0; i < 10; ++i)
        phases.push_back(doc.GetPhase(i));
    return phases;
}

nlohmann::ordered_json DocumentJson(const TInputData& doc) {
    json out;
    out["Title"] = doc.Title();
    out["Settings"] = Settings(doc);

    json soils = json::array();
    for (int i = 0; i <= 5; ++i)
        soils.push_back({{"Name", doc.GetLayerName(i)}, {"Rate", doc.GetLayerRate(i, 0)}});
    out["SolidData"] = soils;
    json standards = json::array();
    for (int i = 0; i <= 6; ++i)
        standards.push_back(doc.GetLayerRate(i, 1));
    out["SolidDefault"] = standards;

    out["GridList"] = MeshPoints(doc);

    json areas = json::array();
    for (std::int32_t a = 0; a < doc.NotPassageAreaCount(); ++a) {
        std::vector<TDoublePoint> points;
        for (std::int32_t i = 0; i < doc.GetNotPassagePointCount(a); ++i)
            points.push_back(doc.GetNotPassagePoint(a, i));
        areas.push_back({{"Points", Points(points)}});
    }
    out["NotPassageList"] = areas;

    json edits = json::array();
    for (std::int32_t i = 0; i < doc.BlockEditDataCount(); ++i) {
        const TBlockEditData e = doc.BlockEditData(i);
        edits.push_back({{"Num", e.Num}, {"BV", e.BV}, {"CV", e.CV}});
    }
    out["BlockEditList"] = edits;

    out["MeshViewList"] = MeshViewLists(doc);
    json ints = json::array(), colors = json::array(), bools = json::array();
    for (int i = 0; i < 32; ++i) {
        ints.push_back(doc.GetViewInt(i));
        colors.push_back(doc.GetViewColor(i));
        bools.push_back(doc.GetViewBool(i));
    }
    out["ViewIntValue"] = ints;
    out["ViewColor"] = colors;
    out["ViewBoolean"] = bools;

    out["Phase"] = PhasesJson(doc);

    json groups = json::array();
    for (std::int32_t i = 0; const TLengthGroup* g = doc.GetLengthGroup(i); ++i)
        groups.push_back({{"Length", g->Length}, {"Name", SjisToUtf8(g->Name)}, {"Color", g->Color}});
    out["LengthGroupList"] = groups;

    out["Raster"] = {{"Width", doc.Raster().Width()}, {"Height", doc.Raster().Height()}};
    return out;
}

nlohmann::ordered_json ResultsJson(TInputData& doc) {
    json out;
    json meshes = json::array();
    for (std::int32_t i = 0; i < doc.CalcMeshCount(); ++i) {
        const TGridCalcData g = doc.GetIndextoCalcMesh(i);
        json m = {{"Num", g.Num}, {"X", g.X}, {"Y", g.Y}};
        m.update(Volumes(g));
        m.update({{"CXj", g.CXj}, {"CYj", g.CYj}, {"BXj", g.BXj}, {"BYj", g.BYj}});
        meshes.push_back(std::move(m));
    }
    out["GridCalcList"] = meshes;
    out["SumVolume"] = Volumes(doc.GetCalcSumVolume());

    json blocks = json::array();
    for (std::int32_t i = 0; i < doc.CalcBlocCount(); ++i) {
        const TBlockCalcData b = doc.GetIndexToBlockData(i);
        blocks.push_back({{"Num", b.Num},
                          {"X", b.X},
                          {"Y", b.Y},
                          {"BV", b.BV},
                          {"CV", b.CV},
                          {"CXj", b.CXj},
                          {"CYj", b.CYj},
                          {"BXj", b.BXj},
                          {"BYj", b.BYj},
                          {"Meshs", b.Meshs}});
    }
    out["BlockCalcList"] = blocks;

    const TIntRect area = doc.GetMeshArea();
    out["MeshArea"] = {
        {"Left", area.Left}, {"Top", area.Top}, {"Right", area.Right}, {"Bottom", area.Bottom}};
    out["BlockCount"] = {{"X", doc.BlockCount().X}, {"Y", doc.BlockCount().Y}};
    out["BlockMinNo"] = {{"X", doc.BlockMinNo().X}, {"Y", doc.BlockMinNo().Y}};
    out["Phase"] = PhasesJson(doc);
    return out;
}

void WriteJsonFile(const std::string& path, const json& j) {
    // Texts typed into a project may hold anything; the JSON stays valid.
    const std::string text = j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(text.data(), std::streamsize(text.size()));
    if (out)
        out.close();
    if (!out)
        RaiseWriteError(path, std::strerror(errno));
}

} // namespace kavelto::cli
