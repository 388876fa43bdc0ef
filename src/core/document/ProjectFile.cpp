// The .msh project file: the layout of every section, the writer (always the
// current version) and the reader of every version engineers still have.

#include "core/document/ProjectFile.h"

#include "core/common/Checked.h"
#include "core/common/Error.h"
#include "core/common/PlanBounds.h"
#include "core/common/Prompter.h"
#include "core/common/Text.h"
#include "core/document/DataUnit.h"
#include "core/document/ProjectFileStream.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace kavelto {

namespace {

constexpr char kMagic[20] = {'Q', 'u', 'o', 'r', 'm', 'V', 'i', 'r', 'e', 'r',
                             '.', '.', '.', '.', '.', '.', '.', '.', '.', '.'};
constexpr std::int32_t kFileVersion = 4;
constexpr std::int32_t kDataVersion = 5;
constexpr std::size_t kTitleField = 256;
constexpr std::size_t kNameField = 64;

constexpr const char* kNotProjectMessage =
    "選択されたファイルは、このプログラム用のファイルでないかもしくはファイルが壊れています。";
constexpr const char* kNewerFileMessage = "選択されたファイルは、このバージョンで開くことが出来ません。";
constexpr const char* kNewerDataMessage = "選択されたデータは、このバージョンでは処理することが出来ません。ア"
                                          "プリケーションの最新バージョンをご用意下さい。";

// Smallest stored size of one entry of each list; the reader checks a count
// against the bytes left before it reserves anything.
// Our own sections after the image: this marker, an Int32 count, then per section a four-byte
// tag, an Int32 length and that many bytes.
constexpr char kExtraMagic[8] = {'K', 'V', 'E', 'X', 'T', 'R', 'A', '1'};
constexpr std::uint64_t kExtraEntry = 8;
constexpr std::uint64_t kGridEntry = 80;
constexpr std::uint64_t kAreaEntry = 8;
constexpr std::uint64_t kPointEntry = 16;
constexpr std::uint64_t kBlockEditEntry = 12;
constexpr std::uint64_t kViewItemEntry = 8;
constexpr std::uint64_t kGridCalcEntry = 104;
constexpr std::uint64_t kBlockEntry = 76;
constexpr std::uint64_t kMeshNumEntry = 4;
constexpr std::uint64_t kBankEntry = 24;
constexpr std::uint64_t kCutEntry = 44;
constexpr std::uint64_t kCarryEntry = 76;
constexpr std::uint64_t kLengthGroupEntry = 76;

// How many meshes of calculation area a mesh point may stand for when an old
// project is computed on loading: a road 10 meshes wide along the diagonal of
// its box needs about 100; a small project gets a million meshes whatever it holds.
constexpr std::int64_t kAreaPerPoint = 1024;
constexpr std::int64_t kAreaForAnySite = std::int64_t(1) << 20;

template <std::size_t N>
std::int32_t PackBits(const std::array<bool, N>& flags) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (flags[i])
            bits |= std::uint32_t(1) << i;
    return std::int32_t(bits);
}

template <std::size_t N>
void UnpackBits(std::int32_t stored, std::array<bool, N>& flags) {
    for (std::size_t i = 0; i < N; ++i)
        flags[i] = ((std::uint32_t(stored) >> i) & 1u) != 0;
}

std::int32_t StoredCount(std::size_t n) {
    return CheckedInt32(n);
}

// --- writing ---------------------------------------------------------------------

// A name field: length byte, at most 63 bytes of text, zeros after it.
void WriteName(TByteWriter& w, const std::string& sjis) {
    const std::string text = TruncateSjis(sjis, kFileRecordTextBytes);
    w.Byte(std::uint8_t(text.size()));
    w.Bytes(text.data(), text.size());
    w.Zeros(kNameField - 1 - text.size());
}

void WritePoints(TByteWriter& w, const std::vector<TDoublePoint>& points) {
    w.Int32(StoredCount(points.size()));
    for (const TDoublePoint& p : points) {
        w.Double(p.X);
        w.Double(p.Y);
    }
}

void WriteCarryRecord(TByteWriter& w, const TCarrySoilData& c) {
    w.Int32(c.BNo);
    w.Int32(c.CNo);
    for (std::int32_t v : c.Vol)
        w.Int32(v);
    w.Double(c.Lng);
    w.Double(c.Bx);
    w.Double(c.By);
    w.Double(c.Cx);
    w.Double(c.Cy);
    WritePoints(w, c.LineList);
}

void WriteCarryList(TByteWriter& w, const std::vector<TCarrySoilData>& list) {
    w.Int32(StoredCount(list.size()));
    for (const TCarrySoilData& c : list)
        WriteCarryRecord(w, c);
}

void WriteCarryList(TByteWriter& w, const TRouteRecords& list) {
    w.Int32(StoredCount(list.size()));
    for (std::size_t k = 0; k < list.size(); ++k)
        WriteCarryRecord(w, list[k]);
}

// --- reading ---------------------------------------------------------------------

// The text of a name field as Shift-JIS bytes. A length byte beyond the field
// is read as the longest text a field can hold, and a double-byte character
// cut by it is dropped rather than left half.
std::string ReadNameBytes(TByteReader& r) {
    char field[kNameField];
    r.Bytes(field, kNameField);
    std::size_t length = std::uint8_t(field[0]);
    if (length > kFileRecordTextBytes)
        length = kFileRecordTextBytes;
    return TruncateSjis(std::string_view(field + 1, length), kFileRecordTextBytes);
}

// A name as a record keeps it: bytes that are no Shift-JIS come back as "?"
// instead of travelling on into drawings and reports.
std::string ReadRecordName(TByteReader& r) {
    return MakeRecordText(SjisToUtf8(ReadNameBytes(r)));
}

std::vector<TDoublePoint> ReadPoints(TByteReader& r) {
    const std::int32_t n = r.Count(kPointEntry);
    std::vector<TDoublePoint> points(static_cast<std::size_t>(n));
    for (TDoublePoint& p : points) {
        p.X = r.Double();
        p.Y = r.Double();
    }
    return points;
}

template <typename TList>
void ReadCarryList(TByteReader& r, TList& list) {
    const std::int32_t n = r.Count(kCarryEntry);
    list.reserve(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        TCarrySoilData c;
        c.BNo = r.Int32();
        c.CNo = r.Int32();
        for (std::int32_t& v : c.Vol)
            v = r.Int32();
        c.Lng = r.Double();
        c.Bx = r.Double();
        c.By = r.Double();
        c.Cx = r.Double();
        c.Cy = r.Double();
        c.LineList = ReadPoints(r);
        list.push_back(std::move(c));
    }
}

void ReadVolumes(TByteReader& r, TGridCalcData& g) {
    g.BV[0] = r.Int32();
    for (std::int32_t& v : g.CV[0])
        v = r.Int32();
    g.BV[1] = r.Int32();
    for (std::int32_t& v : g.CV[1])
        v = r.Int32();
}

void WriteVolumes(TByteWriter& w, const TGridCalcData& g) {
    w.Int32(g.BV[0]);
    for (std::int32_t v : g.CV[0])
        w.Int32(v);
    w.Int32(g.BV[1]);
    for (std::int32_t v : g.CV[1])
        w.Int32(v);
}

// The j-th stored entry of a display-item list brings the item with its number
// to position j and restores its switch. An entry whose number the list does
// not know, or whose position lies beyond the list, is passed over.
void ApplyStoredViewItem(std::vector<TMeshViewList>& list, std::size_t j, std::int32_t num, bool enabled) {
    if (j >= list.size())
        return;
    if (list[j].Num != num) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [num](const TMeshViewList& item) { return item.Num == num; });
        if (it == list.end())
            return;
        std::swap(list[j], *it);
    }
    list[j].Enabled = enabled;
}

// The recalculation of an old project works over the whole block-aligned
// area that its points span. Real sites are dense, or at worst long and thin;
// a handful of points thousands of meshes apart is no site but a damaged (or
// hostile) file, and computing it would take memory the file cannot justify.
void CheckRecalculationArea(TInputData& d) {
    const TIntRect area = d.GetMeshArea();
    const std::int64_t slots =
        (std::int64_t(area.Right) - area.Left + 1) * (std::int64_t(area.Bottom) - area.Top + 1);
    const std::int64_t allowed = kAreaPerPoint * std::int64_t(d.GetInputMeshCount()) + kAreaForAnySite;
    if (slots > allowed)
        RaiseDamagedProjectFile();
}

// A block as messages name it; −1 is the adjustment point.
std::string BlockText(std::int32_t num) {
    return num == -1 ? std::string("調整点") : FormatMessage("ブロック %d", int(num));
}

// A corner of an impassable area or a point of a route that is no number, or lies
// beyond any site, makes every later drawing and route search fail with a message
// that names something else: the file is refused here, naming the point.
void CheckStoredPoints(const std::vector<TDoublePoint>& points, const std::string& what) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TDoublePoint& p = points[i];
        if (IsPlanCoordinate(p.X) && IsPlanCoordinate(p.Y))
            continue;
        std::string detail =
            FormatMessage(what + "の点 %d の座標 %s は平面図の範囲（%s）の外にあります。", int(i + 1));
        detail = FormatMessage(FormatMessage(detail, PlanPointText(p.X, p.Y)), kMaxPlanCoordinateText);
        throw EKaveltoError(std::string(kNotProjectMessage) + "\n" + detail);
    }
}

std::int32_t BlockSizeOrDefault(std::int32_t stored) {
    return stored >= 1 ? stored : 3;
}

} // namespace

void RaiseDamagedProjectFile() {
    throw EKaveltoError(kNotProjectMessage);
}

// --- TProjectFile ----------------------------------------------------------------

void TProjectFile::Write(const TInputData& d, TByteWriter& w) {
    // 1. header
    w.Bytes(kMagic, sizeof kMagic);
    w.Int32(kFileVersion);
    w.Byte(1);
    w.Int32(kDataVersion);
    const std::string title = TruncateSjis(Utf8ToSjis(d.FTitle), kTitleBytes);
    w.Bytes(title.data(), title.size());
    w.Zeros(kTitleField - title.size());
    w.Int32(d.FCalcType);
    w.Int32(d.FRoundType);
    w.Int32(d.FSolidType);
    w.Int32(d.FRateType);
    w.Int32(d.FLayer);
    w.Double(d.FMeshSpan);

    // 2. further settings
    w.Int32(d.FGridDirect);
    w.Int32(d.FArrowStle);
    w.Int32(d.FBlockSize.X);
    w.Int32(d.FBlockSize.Y);
    w.Int32(d.FBlockPoint.X);
    w.Int32(d.FBlockPoint.Y);
    for (double v : d.FEtcDouble)
        w.Double(v);
    w.Int32(PackBits(d.FCheckData));
    for (double v : d.FRasMeshVal)
        w.Double(v);
    w.Int32(d.FRasterPos.X);
    w.Int32(d.FRasterPos.Y);
    w.Int32(PackBits(d.FSolidFlg));

    // 3. soil-type table: data version + 2 entries
    for (std::size_t i = 0; i < d.FSolidData.size(); ++i) {
        WriteName(w, d.FSolidData[i].Name);
        w.Double(d.FSolidData[i].Rate);
        w.Double(d.FSolidDefault[i]);
    }

    // 4. live mesh points; the settlements come before the layers
    w.Int32(d.GetInputMeshCount());
    for (const TGridData& g : d.FGridList) {
        if (g.DelFlg)
            continue;
        w.Int32(g.X);
        w.Int32(g.Y);
        w.Double(g.GH);
        w.Double(g.FH);
        w.Double(g.CSink);
        w.Double(g.BSink);
        for (double v : g.LAYER)
            w.Double(v);
    }

    // 5. impassable areas, block corrections, display settings
    w.Int32(StoredCount(d.FNotPassageList.size()));
    for (const TNotPassageArea& a : d.FNotPassageList) {
        w.Int32(a.Reserved);
        WritePoints(w, a.Points);
    }
    w.Int32(StoredCount(d.FBlockEditList.size()));
    for (const TBlockEditData& e : d.FBlockEditList) {
        w.Int32(e.Num);
        w.Int32(e.BV);
        w.Int32(e.CV);
    }
    for (const auto& list : d.FMeshViewList) {
        w.Int32(StoredCount(list.size()));
        for (const TMeshViewList& item : list) {
            w.Int32(item.Num);
            w.Int32(item.Enabled ? 1 : 0);
        }
    }
    for (std::int32_t v : d.FViewIntValue)
        w.Int32(v);
    for (TColor c : d.FViewColor)
        w.Int32(std::int32_t(c));
    w.Int32(PackBits(d.FViewBoolean));

    // 6. phases
    for (bool p : d.FPhase)
        w.Byte(p ? 1 : 0);

    // 7. results and haul data; HV comes before the volumes
    w.Int32(d.FMinX);
    w.Int32(d.FMinY);
    w.Int32(d.FMaxX);
    w.Int32(d.FMaxY);
    w.Int32(StoredCount(d.FGridCalcList.size()));
    for (const TGridCalcData& g : d.FGridCalcList) {
        w.Int32(g.Num);
        w.Int32(g.X);
        w.Int32(g.Y);
        w.Int32(g.HV);
        WriteVolumes(w, g);
        w.Double(g.CXj);
        w.Double(g.CYj);
        w.Double(g.BXj);
        w.Double(g.BYj);
    }
    w.Int32(d.FSumVolume.HV);
    WriteVolumes(w, d.FSumVolume);

    w.Int32(StoredCount(d.FBlockCalcList.size()));
    for (const TBlockCalcData& b : d.FBlockCalcList) {
        w.Int32(b.Num);
        w.Int32(b.X);
        w.Int32(b.Y);
        w.Int32(b.BV);
        for (std::int32_t v : b.CV)
            w.Int32(v);
        w.Double(b.CXj);
        w.Double(b.CYj);
        w.Double(b.BXj);
        w.Double(b.BYj);
        // The number of meshes minus one: -1 for a block without meshes.
        w.Int32(CheckedSub(StoredCount(b.Meshs.size()), 1));
        for (std::int32_t m : b.Meshs)
            w.Int32(m);
    }

    w.Int32(StoredCount(d.FCarryBankList.size()));
    for (const TCarryBankData& b : d.FCarryBankList) {
        w.Int32(b.Num);
        w.Int32(b.BV);
        w.Double(b.Bx);
        w.Double(b.By);
    }
    w.Int32(StoredCount(d.FCarryCutList.size()));
    for (const TCarryCutData& c : d.FCarryCutList) {
        w.Int32(c.Num);
        for (std::int32_t v : c.CV)
            w.Int32(v);
        w.Double(c.Cx);
        w.Double(c.Cy);
    }
    WriteCarryList(w, d.FAllCarryList);
    WriteCarryList(w, d.FCarryList);

    // The colour comes before the name.
    w.Int32(StoredCount(d.FLengthGroupList.size()));
    for (const TLengthGroup& g : d.FLengthGroupList) {
        w.Double(g.Length);
        w.Int32(std::int32_t(g.Color));
        WriteName(w, g.Name);
    }

    const std::vector<std::uint8_t>& image = d.FRaster.Bytes();
    w.Int32(StoredCount(image.size()));
    w.Bytes(image.data(), image.size());

    if (!d.FExtraSections.empty()) {
        w.Bytes(kExtraMagic, sizeof kExtraMagic);
        w.Int32(StoredCount(d.FExtraSections.size()));
        for (const auto& [tag, bytes] : d.FExtraSections) {
            w.Bytes(tag.data(), 4);
            w.Int32(StoredCount(bytes.size()));
            w.Bytes(bytes.data(), bytes.size());
        }
    }
    w.Finish();
}

void TProjectFile::Read(TInputData& d, TByteReader& r) {
    // 1. header
    char magic[sizeof kMagic];
    r.Bytes(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        RaiseDamagedProjectFile();
    const std::int32_t version = r.Int32();
    if (version >= 5)
        throw EKaveltoError(kNewerFileMessage);
    if (version >= 4)
        r.Skip(1);
    const std::int32_t dataVersion = r.Int32();
    if (dataVersion >= 6)
        throw EKaveltoError(kNewerDataMessage);

    char title[kTitleField];
    r.Bytes(title, sizeof title);
    d.FTitle = SjisToUtf8(std::string_view(title, strnlen(title, sizeof title)));

    d.FCalcType = r.Int32();
    d.FRoundType = r.Int32();
    d.FSolidType = r.Int32();
    d.FRateType = r.Int32();
    // Through the setter: it refuses a count outside 1-5 and hides the
    // display items of layers the project does not have.
    d.SetLayer(r.Int32());
    d.FMeshSpan = r.Double();

    // 2. further settings
    if (version < 2) {
        for (bool& flag : d.FSolidFlg)
            flag = r.Byte() != 0;
    } else {
        d.FGridDirect = r.Int32();
        d.FArrowStle = r.Int32();
        // A block is at least one mesh: a smaller size, which only a damaged or
        // hand-edited file holds, reads as the 3 the settings dialog would store.
        d.FBlockSize.X = BlockSizeOrDefault(r.Int32());
        d.FBlockSize.Y = BlockSizeOrDefault(r.Int32());
        d.FBlockPoint.X = r.Int32();
        d.FBlockPoint.Y = r.Int32();
        for (double& v : d.FEtcDouble)
            v = r.Double();
        UnpackBits(r.Int32(), d.FCheckData);
        for (double& v : d.FRasMeshVal)
            v = r.Double();
        d.FRasterPos.X = r.Int32();
        d.FRasterPos.Y = r.Int32();
        UnpackBits(r.Int32(), d.FSolidFlg);
    }
    for (int i = 0; i < 3; ++i)
        d.SetMeshViewItemFlag(0, 20 + i, 0, !d.FSolidFlg[std::size_t(i)]);

    // 3. soil-type table; the name goes through the setter so that the
    // display items named after the soil follow it
    const std::int32_t soilEntries = std::max(0, dataVersion + 2);
    for (std::int32_t i = 0; i < soilEntries; ++i) {
        d.SetLayerName(i, SjisToUtf8(ReadNameBytes(r)));
        const double rate = r.Double();
        const double standard = r.Double();
        d.FSolidData[std::size_t(i)].Rate = rate;
        d.FSolidDefault[std::size_t(i)] = standard;
    }
    // Default names rename nothing above, yet the layer items must read as
    // elevations in an elevation project.
    d.RenameLayerItemsForSolidType();

    // 4. mesh points
    const std::int32_t points = r.Count(kGridEntry);
    d.FGridList.reserve(std::size_t(points));
    for (std::int32_t i = 0; i < points; ++i) {
        TGridData g;
        g.X = r.Int32();
        g.Y = r.Int32();
        g.GH = r.Double();
        g.FH = r.Double();
        g.CSink = r.Double();
        g.BSink = r.Double();
        for (double& v : g.LAYER)
            v = r.Double();
        d.AppendGridRecord(g);
    }

    // 5. impassable areas, block corrections, display settings
    if (version >= 2) {
        const std::int32_t areas = r.Count(kAreaEntry);
        d.FNotPassageList.reserve(std::size_t(areas));
        for (std::int32_t i = 0; i < areas; ++i) {
            TNotPassageArea a;
            a.Reserved = r.Int32();
            a.Points = ReadPoints(r);
            CheckStoredPoints(a.Points, FormatMessage("通行不可能エリア %d ", int(i + 1)));
            d.FNotPassageList.push_back(std::move(a));
        }
        const std::int32_t edits = r.Count(kBlockEditEntry);
        d.FBlockEditList.reserve(std::size_t(edits));
        for (std::int32_t i = 0; i < edits; ++i) {
            TBlockEditData e;
            e.Num = r.Int32();
            e.BV = r.Int32();
            e.CV = r.Int32();
            d.FBlockEditList.push_back(e);
        }
        for (auto& list : d.FMeshViewList) {
            const std::int32_t stored = r.Count(kViewItemEntry);
            for (std::int32_t j = 0; j < stored; ++j) {
                const std::int32_t num = r.Int32();
                const bool enabled = r.Int32() != 0;
                ApplyStoredViewItem(list, std::size_t(j), num, enabled);
            }
        }
        for (std::int32_t& v : d.FViewIntValue)
            v = r.Int32();
        for (TColor& c : d.FViewColor)
            c = TColor(std::uint32_t(r.Int32()));
        UnpackBits(r.Int32(), d.FViewBoolean);
    }

    // 6. phases: applied only once everything else is in place
    std::array<bool, 10> phases{};
    for (bool& p : phases)
        p = r.Byte() != 0;

    // 7. results and haul data
    if (version >= 3) {
        d.FMinX = r.Int32();
        d.FMinY = r.Int32();
        d.FMaxX = r.Int32();
        d.FMaxY = r.Int32();

        const std::int32_t meshes = r.Count(kGridCalcEntry);
        d.FGridCalcList.reserve(std::size_t(meshes));
        for (std::int32_t i = 0; i < meshes; ++i) {
            TGridCalcData g;
            g.Num = r.Int32();
            g.X = r.Int32();
            g.Y = r.Int32();
            g.HV = r.Int32();
            ReadVolumes(r, g);
            g.CXj = r.Double();
            g.CYj = r.Double();
            g.BXj = r.Double();
            g.BYj = r.Double();
            d.FGridCalcList.push_back(g);
        }
        d.FSumVolume.HV = r.Int32();
        ReadVolumes(r, d.FSumVolume);

        const std::int32_t blocks = r.Count(kBlockEntry);
        d.FBlockCalcList.reserve(std::size_t(blocks));
        for (std::int32_t i = 0; i < blocks; ++i) {
            TBlockCalcData b;
            b.Num = r.Int32();
            b.X = r.Int32();
            b.Y = r.Int32();
            b.BV = r.Int32();
            for (std::int32_t& v : b.CV)
                v = r.Int32();
            b.CXj = r.Double();
            b.CYj = r.Double();
            b.BXj = r.Double();
            b.BYj = r.Double();
            // Stored as the count minus one; in 64 bits so that a hostile
            // INT32_MAX cannot wrap.
            const std::int64_t meshCount = std::int64_t(r.Int32()) + 1;
            if (meshCount > 0) {
                r.Need(std::uint64_t(meshCount) * kMeshNumEntry);
                b.Meshs.resize(std::size_t(meshCount));
                for (std::int32_t& m : b.Meshs)
                    m = r.Int32();
            }
            d.FBlockCalcList.push_back(std::move(b));
        }

        const std::int32_t banks = r.Count(kBankEntry);
        d.FCarryBankList.reserve(std::size_t(banks));
        for (std::int32_t i = 0; i < banks; ++i) {
            TCarryBankData b;
            b.Num = r.Int32();
            b.BV = r.Int32();
            b.Bx = r.Double();
            b.By = r.Double();
            d.FCarryBankList.push_back(b);
        }
        const std::int32_t cuts = r.Count(kCutEntry);
        d.FCarryCutList.reserve(std::size_t(cuts));
        for (std::int32_t i = 0; i < cuts; ++i) {
            TCarryCutData c;
            c.Num = r.Int32();
            for (std::int32_t& v : c.CV)
                v = r.Int32();
            c.Cx = r.Double();
            c.Cy = r.Double();
            d.FCarryCutList.push_back(c);
        }
        ReadCarryList(r, d.FAllCarryList);
        ReadCarryList(r, d.FCarryList);
        const auto checkRoute = [](const TCarrySoilData& c) {
            CheckStoredPoints(c.LineList,
                              "運土ルート（" + BlockText(c.CNo) + " → " + BlockText(c.BNo) + "）");
        };
        for (std::size_t k = 0; k < d.FAllCarryList.size(); ++k)
            checkRoute(d.FAllCarryList[k]);
        for (const TCarrySoilData& c : d.FCarryList)
            checkRoute(c);

        // The project's own distance classes replace those of a new project.
        const std::int32_t groups = r.Count(kLengthGroupEntry);
        d.FLengthGroupList.clear();
        d.FLengthGroupList.reserve(std::size_t(groups));
        for (std::int32_t i = 0; i < groups; ++i) {
            TLengthGroup g;
            g.Length = r.Double();
            g.Color = TColor(std::uint32_t(r.Int32()));
            g.Name = ReadRecordName(r);
            d.FLengthGroupList.push_back(std::move(g));
        }

        const std::int32_t imageBytes = r.Count(1);
        std::vector<std::uint8_t> image(static_cast<std::size_t>(imageBytes));
        r.Bytes(image.data(), image.size());
        // Bytes that are no readable BMP are kept as they are: the plan shows
        // no image, and saving gives them back unchanged.
        d.FRaster = TRasterImage(std::move(image));

        // Anything else after the image is no section of ours and is ignored, as the classic
        // reader does; a marked but broken section list is damage.
        if (r.Remaining() >= sizeof kExtraMagic) {
            char marker[sizeof kExtraMagic];
            r.Bytes(marker, sizeof marker);
            if (std::memcmp(marker, kExtraMagic, sizeof kExtraMagic) == 0) {
                const std::int32_t sections = r.Count(kExtraEntry);
                for (std::int32_t i = 0; i < sections; ++i) {
                    std::string tag(4, '\0');
                    r.Bytes(tag.data(), 4);
                    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(r.Count(1)));
                    r.Bytes(bytes.data(), bytes.size());
                    if (!bytes.empty())
                        d.FExtraSections[tag] = std::move(bytes);
                }
            }
        }
    }

    // The setters used above mark the project changed, yet it is what its
    // file holds: only results computed again below make it differ.
    d.FEditFlg = false;

    // Phases last. Files without stored results had valid volumes when
    // phase 2 was set: compute them again rather than show nothing.
    if (version >= 3) {
        // Results that contradict their phases are not shown as results: those phases go,
        // and the engineer is told which calculation to run again.
        const TResultsFault fault = CheckStoredResults(d, phases);
        if (fault.Phase >= 0)
            std::fill(phases.begin() + fault.Phase, phases.end(), false);
        for (int i = 0; i < 10; ++i)
            d.SetPhase(i, phases[std::size_t(i)]);
        // Nothing the engineer entered changed: the project counts as unchanged, and its file
        // says the same again at the next opening until the results are computed and saved.
        if (fault.Phase >= 0)
            d.Prompter().Notify(ResultsFaultMessage(fault), "Kavelto", TMsgIcon::Warning);
    } else {
        // Refused before any phase is set, like every other refusal.
        if (phases[2])
            CheckRecalculationArea(d);
        for (int i = 0; i < 4; ++i)
            d.SetPhase(i, phases[std::size_t(i)]);
        for (int i = 4; i < 10; ++i)
            d.SetPhase(i, false);
        if (d.GetPhase(2)) {
            d.Calcrate();
            d.FEditFlg = true;
        }
    }
}

// --- TInputData ------------------------------------------------------------------

const std::vector<std::uint8_t>* TInputData::ExtraSection(const std::string& tag) const {
    const auto it = FExtraSections.find(tag);
    return it == FExtraSections.end() ? nullptr : &it->second;
}

void TInputData::SetExtraSection(const std::string& tag, std::vector<std::uint8_t> bytes) {
    if (tag.size() != 4)
        RaiseRange();
    const std::vector<std::uint8_t>* old = ExtraSection(tag);
    if (old != nullptr ? *old == bytes : bytes.empty())
        return;
    if (bytes.empty())
        FExtraSections.erase(tag);
    else
        FExtraSections[tag] = std::move(bytes);
    FEditFlg = true;
}

void TInputData::SaveToBytes(std::vector<std::uint8_t>& out) const {
    out.clear();
    TByteWriter w(
        [&out](std::span<const std::uint8_t> chunk) { out.insert(out.end(), chunk.begin(), chunk.end()); },
        std::size_t(1) << 16);
    TProjectFile::Write(*this, w);
}

void TProjectFile::Load(TInputData& d, const std::function<void()>& read) {
    d.Initialize();
    try {
        read();
    } catch (const std::exception& e) {
        std::string message;
        if (dynamic_cast<const EKaveltoError*>(&e) != nullptr)
            message = e.what();
        else if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr)
            message = kOutOfMemoryText;
        else
            message = kNotProjectMessage;
        // Nothing half-read stays on the screen: the views rebuild from a new
        // project.
        d.Initialize();
        d.NotifyDataChange(CDT_AllData);
        throw EKaveltoError(message);
    }
    d.NotifyDataChange(CDT_AllData);
}

void TInputData::LoadFromBytes(std::span<const std::uint8_t> bytes) {
    TProjectFile::Load(*this, [this, bytes] {
        TByteReader r(bytes);
        TProjectFile::Read(*this, r);
    });
}

} // namespace kavelto
