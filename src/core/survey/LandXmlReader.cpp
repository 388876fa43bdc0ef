// LandXML surfaces. A TIN surface holds its points as <P id="..">northing easting elevation</P>
// (note the order: northing first) and its faces as <F>id id id</F> naming points by id; a
// face with i="1" is invisible, a hole in the surface. Element names are compared without a
// namespace prefix, since some exporters write "lx:Surface".

#include "core/common/Error.h"
#include "core/common/Parse.h"
#include "core/survey/SurveyReaders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <string>

namespace kavelto::survey {

namespace {

// Compares element names by the part after the first colon, so "lx:Surface" and "Surface" both
// match "Surface"; a name with no colon is returned whole.
std::string_view LocalName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    if (const auto colon = name.find(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    return name;
}

// Finds the first element child with that local name. It gives a null node when there is none, and
// the caller's next Child or loop on that null node finds nothing.
pugi::xml_node Child(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && LocalName(c) == name)
            return c;
    return {};
}

// pugixml detects the encoding itself. A parse failure refuses the file, and the message gives the
// byte offset and pugixml's description.
pugi::xml_document ParseXml(std::string_view xml, const std::string& fileName) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        RefuseSurfaceFile(fileName, "XML として読めません（" + std::to_string(result.offset) +
                                        " バイト目: " + result.description() + "）。");
    return doc;
}

// Every <Surface> in <Surfaces>, in document order.
std::vector<pugi::xml_node> Surfaces(const pugi::xml_document& doc, const std::string& fileName) {
    // If the document has several top-level LandXML elements, the loop keeps the last one, because
    // it never breaks.
    pugi::xml_node root;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && LocalName(c) == "LandXML")
            root = c;
    if (!root)
        RefuseSurfaceFile(fileName, "LandXML ファイルではありません（LandXML 要素がありません）。");
    std::vector<pugi::xml_node> out;
    // A file may hold several <Surfaces> lists; the surfaces of all of them are gathered into one
    // list, in document order.
    for (pugi::xml_node list = root.first_child(); list; list = list.next_sibling()) {
        if (list.type() != pugi::node_element || LocalName(list) != "Surfaces")
            continue;
        for (pugi::xml_node s = list.first_child(); s; s = s.next_sibling())
            if (s.type() == pugi::node_element && LocalName(s) == "Surface")
                out.push_back(s);
    }
    if (out.empty())
        RefuseSurfaceFile(fileName, "面（Surface）がありません。");
    return out;
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;
    return p;
}

// The next blank-separated token of [p, end).
std::string_view Token(const char*& p, const char* end) {
    p = SkipBlanks(p, end);
    const char* start = p;
    while (p != end && !(*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;
    return {start, std::size_t(p - start)};
}

// Accepts only a whole unsigned decimal number. "12a", "-3", an empty string and a value beyond 64
// bits all fail, because from_chars must consume every byte and report no error.
bool ReadId(std::string_view text, std::uint64_t& id) {
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size();
}

// The text of an element, for messages: at most 40 bytes.
std::string Shown(std::string_view text) {
    return std::string(text.substr(0, 40));
}

} // namespace

// Each surface's name attribute is returned, in document order. A surface without one gives an
// empty string, and duplicate names are kept.
std::vector<std::string> LandXmlSurfaceNames(std::string_view xml, const std::string& fileName) {
    const pugi::xml_document doc = ParseXml(xml, fileName);
    std::vector<std::string> names;
    for (const pugi::xml_node& s : Surfaces(doc, fileName))
        names.emplace_back(s.attribute("name").value());
    return names;
}

TTinSurface ReadLandXmlSurface(std::string_view xml, const std::string& surfaceName,
                               const std::string& fileName) {
    const pugi::xml_document doc = ParseXml(xml, fileName);
    const std::vector<pugi::xml_node> surfaces = Surfaces(doc, fileName);
    pugi::xml_node surface;
    // An empty name takes the first surface. With several surfaces of the same name, the first of
    // them is chosen.
    if (surfaceName.empty()) {
        surface = surfaces.front();
    } else {
        for (const pugi::xml_node& s : surfaces)
            if (surfaceName == s.attribute("name").value()) {
                surface = s;
                break;
            }
        if (!surface)
            RefuseSurfaceFile(fileName, "面「" + surfaceName + "」がありません。");
    }
    TTinSurface tin;
    tin.Name = surface.attribute("name").value();
    tin.Source = fileName;
    const std::string shownName = "面「" + tin.Name + "」";

    const pugi::xml_node definition = Child(surface, "Definition");
    if (!definition)
        RefuseSurfaceFile(fileName, shownName + "に定義（Definition）がありません。");
    const std::string_view type = definition.attribute("surfType").value();
    // A Definition with no surfType attribute is read as a TIN. Only an explicit other type is
    // refused.
    if (!type.empty() && type != "TIN")
        RefuseSurfaceFile(fileName,
                          shownName + "は TIN ではありません（surfType=\"" + Shown(type) + "\"）。");

    // Points, with their ids kept beside them to resolve the faces.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> ids;
    // If Pnts is missing, the inner Child gives a null node and the loop body never runs. The
    // empty-points check below then refuses the surface.
    for (pugi::xml_node p = Child(Child(definition, "Pnts"), "P"); p; p = p.next_sibling()) {
        if (p.type() != pugi::node_element || LocalName(p) != "P")
            continue;
        const std::string_view idText = p.attribute("id").value();
        std::uint64_t id = 0;
        if (!ReadId(idText, id))
            RefuseSurfaceFile(fileName,
                              shownName + "の点番号「" + Shown(idText) + "」が整数ではありません。");
        const std::string_view text = p.child_value();
        const char* c = text.data();
        const char* end = c + text.size();
        double v[3] = {0, 0, 0};
        for (double& value : v) {
            const std::optional<double> parsed = ParseReal(Token(c, end));
            if (!parsed)
                RefuseSurfaceFile(fileName, shownName + "の点 " + std::string(idText) + " の座標「" +
                                                Shown(text) + "」が「北距 東距 標高」の数値ではありません。");
            value = *parsed;
        }
        if (!Token(c, end).empty())
            RefuseSurfaceFile(fileName, shownName + "の点 " + std::string(idText) + " の座標「" +
                                            Shown(text) + "」が「北距 東距 標高」の数値ではありません。");
        if (!PlausibleCoordinate(v[0]) || !PlausibleCoordinate(v[1]) || !PlausibleCoordinate(v[2]))
            RefuseSurfaceFile(fileName, shownName + "の点 " + std::string(idText) + " の座標「" +
                                            Shown(text) + "」が大きすぎます。");
        // This cap keeps every point index below 0xFFFFFFFF, which the face lookup reserves as
        // kNone for "no such point".
        if (tin.Points.size() >= 0xFFFFFFF0u)
            RefuseSurfaceFile(fileName, shownName + "の点が多すぎます。");
        ids.emplace_back(id, std::uint32_t(tin.Points.size()));
        // The file gives northing first, so v[1] (easting) becomes X and v[0] (northing) becomes
        // Y.
        tin.Points.push_back({v[1], v[0], v[2]});
    }
    if (tin.Points.empty())
        RefuseSurfaceFile(fileName, shownName + "に点（P）がありません。");

    // After sorting, equal ids sit next to each other, so one pass finds every duplicate.
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 1; i < ids.size(); ++i)
        if (ids[i].first == ids[i - 1].first)
            RefuseSurfaceFile(fileName,
                              shownName + "の点番号 " + std::to_string(ids[i].first) + " が重複しています。");
    // Ids are nearly always 1..n: a table then resolves a face's corners without a search.
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<std::uint32_t> dense;
    // ids is not empty here because Points is not empty. A table is used when the largest id is at
    // most 4n + 1024. For 1000 points numbered 1..1000, that gives a table of 1001 entries; for
    // ids near 10^12, the sorted vector is searched instead.
    if (ids.back().first <= 4 * ids.size() + 1024) {
        dense.assign(ids.back().first + 1, kNone);
        for (const auto& [id, index] : ids)
            dense[id] = index;
    }
    // With the table, an id past its end or a gap in the ids gives kNone. Without it, a binary
    // search over the sorted pairs finds the id, and (id, 0) orders before any (id, index).
    const auto lookup = [&](std::uint64_t id) -> std::uint32_t {
        if (!dense.empty())
            return id < dense.size() ? dense[id] : kNone;
        const auto it =
            std::lower_bound(ids.begin(), ids.end(), std::pair<std::uint64_t, std::uint32_t>(id, 0));
        return it != ids.end() && it->first == id ? it->second : kNone;
    };

    // faceNumber counts F elements from 1, holes included, so messages name a face by its place in
    // the file.
    std::size_t faceNumber = 0;
    for (pugi::xml_node f = Child(Child(definition, "Faces"), "F"); f; f = f.next_sibling()) {
        if (f.type() != pugi::node_element || LocalName(f) != "F")
            continue;
        ++faceNumber;
        const std::string_view text = f.child_value();
        const char* c = text.data();
        const char* end = c + text.size();
        std::uint32_t corner[3] = {0, 0, 0};
        for (std::uint32_t& k : corner) {
            const std::string_view token = Token(c, end);
            std::uint64_t id = 0;
            if (!ReadId(token, id))
                RefuseSurfaceFile(fileName, shownName + "の " + std::to_string(faceNumber) +
                                                " 番目の三角形「" + Shown(text) +
                                                "」が3つの点番号ではありません。");
            k = lookup(id);
            if (k == kNone)
                RefuseSurfaceFile(fileName, shownName + "の " + std::to_string(faceNumber) +
                                                " 番目の三角形が、ない点 " + std::string(token) +
                                                " を指しています。");
        }
        if (!Token(c, end).empty())
            RefuseSurfaceFile(fileName, shownName + "の " + std::to_string(faceNumber) + " 番目の三角形「" +
                                            Shown(text) + "」が3つの点番号ではありません。");
        // A hole is skipped only after its corners are parsed and resolved, so a hole face that
        // names a missing point still refuses the file.
        if (std::string_view(f.attribute("i").value()) == "1")
            continue; // a hole
        TTinFace face{corner[0], corner[1], corner[2]};
        const TSurfacePoint& a = tin.Points[face.A];
        const TSurfacePoint& b = tin.Points[face.B];
        const TSurfacePoint& cc = tin.Points[face.C];
        // A negative cross product means the corners turn clockwise in easting/northing. Swapping
        // B and C makes every kept face counter-clockwise; a degenerate face with zero cross
        // product is left as it is.
        if ((b.X - a.X) * (cc.Y - a.Y) - (b.Y - a.Y) * (cc.X - a.X) < 0)
            std::swap(face.B, face.C);
        tin.Faces.push_back(face);
    }
    if (tin.Faces.empty())
        RefuseSurfaceFile(fileName, shownName + "に三角形（F）がありません。");
    return tin;
}

} // namespace kavelto::survey
