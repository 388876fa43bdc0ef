#pragma once

// TInputData: the one project document. Settings, soil types, mesh points,
// every computed list, haul data, impassable areas, display settings, the
// background image, the calculation phases and the change notifications.
//
// Member functions are defined by the subsystem that owns them:
//   document/  DataUnit.cpp (settings, phases, lifecycle), MeshStore.cpp,
//              DisplaySettings.cpp, SolidType.cpp, ProjectFile*.cpp
//   volumes/   the volume calculation and block aggregation
//   haul/      impassable areas, routes, haul assignment, distance classes
//   display/   plan coordinates and plan drawing
//   output/    the DXF plans

#include "core/document/RasterImage.h"
#include "core/document/Records.h"
#include "core/document/XYIndex.h"
#include "core/haul/LeastWork.h"
#include "core/haul/RouteRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavelto {

class IPrompter;
class IProgress;
class TCanvas;
struct TPlanDetail;
struct THaulProblem;

// Index constants of the accessor families.
enum TBoolSettingIndex : int { BS_Hyoudo = 0, BS_Fumikomi = 1, BS_Atumitu = 2 };
enum TIntSettingIndex : int {
    IS_Layer = 0,
    IS_RoundType = 1,
    IS_CalcType = 2,
    IS_SolidType = 3,
    IS_RateType = 4,
    IS_GridDirect = 5,
    IS_ArrowStyle = 6,
    IS_BlockXSize = 7,
    IS_BlockYSize = 8,
    IS_BlockXPoint = 9,
    IS_BlockYPoint = 10,
};
enum TDoubleSettingIndex : int {
    DS_RasterRotate = 0,
    DS_RasterScale = 1,
    DS_BlockControlPosX = 10,
    DS_BlockControlPosY = 11,
};
enum TCheckSettingIndex : int {
    CK_BlockManualEdit = 0,
    CK_BlockAutoEdit = 1,
    CK_BlockInNotCarry = 2,
    CK_ExactHaulPlan = 3,
    CK_EditedRouteLength = 4,
};
enum TCountIndex : int {
    CNT_MeshCount = 0,
    CNT_CalcMeshCount = 1,
    CNT_CalcBlocCount = 2,
    CNT_NotPassageAreaCount = 3,
    CNT_BlockEditDataCount = 4,
    CNT_MeshViewListCount = 50,
    CNT_MeshViewCOListCount = 51,
    CNT_BlockViewCOListCount = 52,
    CNT_BankBlockCount = 60,
    CNT_CutBlockCount = 61,
    CNT_CarryCount = 70,
    CNT_LengthGroupCount = 80,
};
enum TViewIntIndex : int {
    VI_MeshPointSize = 0,
    VI_MeshValueSize = 1,
    VI_MeshValueBase = 2,
    VI_MeshCOValueSize = 3,
    VI_MeshBalancePointSize = 4,
    VI_MeshBalanceValueSize = 5,
    VI_MeshCutMarkNo = 6,
    VI_MeshBankMarkNo = 7,
    VI_BlockValueNoSize = 8,
    VI_BlockValueSize = 9,
    VI_BlockBalanceNoSize = 10,
    VI_BlockBalancePointSize = 11,
    VI_BlockBalanceValueSize = 12,
    VI_BlockCutMarkNo = 13,
    VI_BlockBankMarkNo = 14,
    VI_BlockCarryNoSize = 15,
    VI_BlockCarryValueSize = 16,
};
enum TViewBoolIndex : int { VB_MeshPointPloted = 0, VB_BlockNoPloted = 1, VB_BlockBalanceNoPloted = 2 };
enum TViewColorIndex : int {
    VC_MeshCutMarkColor = 0,
    VC_MeshBankMarkColor = 1,
    VC_BlockCutMarkColor = 2,
    VC_BlockBankMarkColor = 3,
    VC_BlockInCarryColor = 4,
    VC_BlockOutCarryColor = 5,
};

// "Not set" for the adjustment point; anything at or above 1e90 counts as unset.
inline constexpr double kUnsetControlPos = 1e99;

class TInputData {
public:
    using TPhaseChange = std::function<void(TInputData& sender, int phase, bool value)>;
    using TDataChange = std::function<void(TInputData& sender, TChangeDataType kind)>;

    // --- lifecycle -------------------------------------------------------
    TInputData();
    ~TInputData();
    TInputData(const TInputData&) = delete;
    TInputData& operator=(const TInputData&) = delete;

    // Back to a new project. Touches only the slots it names: the unnamed
    // array slots keep what a loaded project put there.
    void Initialize();

    // --- notifications: single-subscriber slots, called synchronously -----
    TPhaseChange OnPhaseChange;
    TDataChange OnDataChange;

    // --- user interaction (questions, notices, progress) ------------------
    // Not owned. Without a prompter, questions get the most cautious answer
    // (Cancel, else No, else the first button offered) and notices go nowhere.
    void SetPrompter(IPrompter* prompter) { FPrompter = prompter; }
    IPrompter& Prompter();
    void SetProgress(IProgress* progress) { FProgress = progress; }
    IProgress& Progress();

    bool EditFlg() const { return FEditFlg; }

    // --- settings ----------------------------------------------------------
    const std::string& Title() const { return FTitle; } // UTF-8
    void SetTitle(std::string_view utf8);
    double MeshSpan() const { return FMeshSpan; }
    void SetMeshSpan(double value);

    bool GetBoolSetting(int index) const;
    void SetBoolSetting(int index, bool value);
    bool Hyoudo() const { return GetBoolSetting(BS_Hyoudo); }
    bool Fumikomi() const { return GetBoolSetting(BS_Fumikomi); }
    bool Atumitu() const { return GetBoolSetting(BS_Atumitu); }
    void SetHyoudo(bool v) { SetBoolSetting(BS_Hyoudo, v); }
    void SetFumikomi(bool v) { SetBoolSetting(BS_Fumikomi, v); }
    void SetAtumitu(bool v) { SetBoolSetting(BS_Atumitu, v); }

    std::int32_t GetIntSetting(int index) const;
    void SetIntSetting(int index, std::int32_t value);
    std::int32_t Layer() const { return FLayer; }
    std::int32_t RoundType() const { return FRoundType; }
    std::int32_t CalcType() const { return FCalcType; }
    std::int32_t SolidType() const { return FSolidType; }
    std::int32_t RateType() const { return FRateType; }
    std::int32_t GridDirect() const { return FGridDirect; }
    std::int32_t ArrowStyle() const { return FArrowStle; }
    std::int32_t BlockXSize() const { return FBlockSize.X; }
    std::int32_t BlockYSize() const { return FBlockSize.Y; }
    std::int32_t BlockXPoint() const { return FBlockPoint.X; }
    std::int32_t BlockYPoint() const { return FBlockPoint.Y; }
    void SetLayer(std::int32_t v) { SetIntSetting(IS_Layer, v); }
    void SetRoundType(std::int32_t v) { SetIntSetting(IS_RoundType, v); }
    void SetCalcType(std::int32_t v) { SetIntSetting(IS_CalcType, v); }
    void SetSolidType(std::int32_t v) { SetIntSetting(IS_SolidType, v); }
    void SetRateType(std::int32_t v) { SetIntSetting(IS_RateType, v); }
    void SetGridDirect(std::int32_t v) { SetIntSetting(IS_GridDirect, v); }
    void SetArrowStyle(std::int32_t v) { SetIntSetting(IS_ArrowStyle, v); }
    void SetBlockXSize(std::int32_t v) { SetIntSetting(IS_BlockXSize, v); }
    void SetBlockYSize(std::int32_t v) { SetIntSetting(IS_BlockYSize, v); }
    void SetBlockXPoint(std::int32_t v) { SetIntSetting(IS_BlockXPoint, v); }
    void SetBlockYPoint(std::int32_t v) { SetIntSetting(IS_BlockYPoint, v); }

    double GetDoubleSetting(int index) const;
    void SetDoubleSetting(int index, double value);
    double RasterRotate() const { return FRasMeshVal[0]; }
    double RasterScale() const { return FRasMeshVal[1]; }
    double BlockControlPosX() const { return FEtcDouble[0]; }
    double BlockControlPosY() const { return FEtcDouble[1]; }
    void SetRasterRotate(double v) { SetDoubleSetting(DS_RasterRotate, v); }
    void SetRasterScale(double v) { SetDoubleSetting(DS_RasterScale, v); }
    void SetBlockControlPosX(double v) { SetDoubleSetting(DS_BlockControlPosX, v); }
    void SetBlockControlPosY(double v) { SetDoubleSetting(DS_BlockControlPosY, v); }

    bool GetCheckSetting(int index) const;
    void SetCheckSetting(int index, bool value);
    bool BlockManualEdit() const { return FCheckData[0]; }
    bool BlockAutoEdit() const { return FCheckData[1]; }
    bool BlockInNotCarry() const { return FCheckData[2]; }
    void SetBlockManualEdit(bool v) { SetCheckSetting(CK_BlockManualEdit, v); }
    void SetBlockAutoEdit(bool v) { SetCheckSetting(CK_BlockAutoEdit, v); }
    void SetBlockInNotCarry(bool v) { SetCheckSetting(CK_BlockInNotCarry, v); }
    // The haul assignment takes the exact least-work plan instead of the improvement search.
    bool ExactHaulPlan() const { return FCheckData[3]; }
    void SetExactHaulPlan(bool v) { SetCheckSetting(CK_ExactHaulPlan, v); }
    // A route edit sets the route's distance to the length of the edited polyline (off: the
    // distance stays the computed one). Switching it on takes the drawn length of every route
    // already bent (haul/RouteEdit.cpp).
    bool EditedRouteLength() const { return FCheckData[4]; }
    void SetEditedRouteLength(bool v);

    TIntPoint RasterPos() const { return FRasterPos; }
    void SetRasterPos(TIntPoint value);

    // The background image. Setting it copies the image and marks nothing:
    // callers that load a new image decide whether that is an edit.
    const TRasterImage& Raster() const { return FRaster; }
    void SetRaster(const TRasterImage& image) { FRaster = image; }
    // A background image the user opened: a change of the project that the save question
    // must see, announced as CDT_Raster.
    void OpenRaster(const TRasterImage& image) {
        FRaster = image;
        Changed(CDT_Raster);
    }

    // --- soil types ----------------------------------------------------------
    std::string GetLayerName(int i) const; // UTF-8
    void SetLayerName(int i, std::string_view utf8);
    double GetLayerRate(int i, int index) const;
    void SetLayerRate(int i, int index, double value);

    // --- counts ----------------------------------------------------------------
    std::int32_t GetCount(int index) const;
    std::int32_t MeshCount() const { return GetCount(CNT_MeshCount); }
    std::int32_t CalcMeshCount() const { return GetCount(CNT_CalcMeshCount); }
    std::int32_t CalcBlocCount() const { return GetCount(CNT_CalcBlocCount); }
    std::int32_t NotPassageAreaCount() const { return GetCount(CNT_NotPassageAreaCount); }
    std::int32_t BlockEditDataCount() const { return GetCount(CNT_BlockEditDataCount); }
    std::int32_t MeshViewListCount() const { return GetCount(CNT_MeshViewListCount); }
    std::int32_t MeshViewCOListCount() const { return GetCount(CNT_MeshViewCOListCount); }
    std::int32_t BlockViewCOListCount() const { return GetCount(CNT_BlockViewCOListCount); }
    std::int32_t BankBlockCount() const { return GetCount(CNT_BankBlockCount); }
    std::int32_t CutBlockCount() const { return GetCount(CNT_CutBlockCount); }
    std::int32_t CarryCount() const { return GetCount(CNT_CarryCount); }
    std::int32_t LengthGroupCount() const { return GetCount(CNT_LengthGroupCount); }

    // --- phases ----------------------------------------------------------------
    bool GetPhase(int i) const;
    void SetPhase(int i, bool value);
    void ArraySetPhase(int num, bool value);

    // --- mesh point store ------------------------------------------------------
    TGridData GetIndexToData(std::int32_t index) const; // 0-based list position
    TGridData GetXYToData(std::int32_t x, std::int32_t y) const;
    std::int32_t SetMeshData(TGridData& data);
    bool DeleteMeshData(std::int32_t x, std::int32_t y);
    std::int32_t GetInputMeshCount() const { return FLiveCount; }
    TIntRect GetMeshArea();
    TGridData DefaultGridData() const;
    TIntPoint BlockCount() const { return FBlockCount; }
    TIntPoint BlockMinNo() const { return FBlockMinNo; }

    // --- display settings ------------------------------------------------------
    std::int32_t GetViewInt(int index) const;
    void SetViewInt(int index, std::int32_t value);
    bool GetViewBool(int index) const;
    void SetViewBool(int index, bool value);
    TColor GetViewColor(int index) const;
    void SetViewColor(int index, TColor value);

    std::int32_t MeshPointSize() const { return GetViewInt(VI_MeshPointSize); }
    std::int32_t MeshValueSize() const { return GetViewInt(VI_MeshValueSize); }
    std::int32_t MeshValueBase() const { return GetViewInt(VI_MeshValueBase); }
    std::int32_t MeshCOValueSize() const { return GetViewInt(VI_MeshCOValueSize); }
    std::int32_t MeshBalancePointSize() const { return GetViewInt(VI_MeshBalancePointSize); }
    std::int32_t MeshBalanceValueSize() const { return GetViewInt(VI_MeshBalanceValueSize); }
    std::int32_t MeshCutMarkNo() const { return GetViewInt(VI_MeshCutMarkNo); }
    std::int32_t MeshBankMarkNo() const { return GetViewInt(VI_MeshBankMarkNo); }
    std::int32_t BlockValueNoSize() const { return GetViewInt(VI_BlockValueNoSize); }
    std::int32_t BlockValueSize() const { return GetViewInt(VI_BlockValueSize); }
    std::int32_t BlockBalanceNoSize() const { return GetViewInt(VI_BlockBalanceNoSize); }
    std::int32_t BlockBalancePointSize() const { return GetViewInt(VI_BlockBalancePointSize); }
    std::int32_t BlockBalanceValueSize() const { return GetViewInt(VI_BlockBalanceValueSize); }
    std::int32_t BlockCutMarkNo() const { return GetViewInt(VI_BlockCutMarkNo); }
    std::int32_t BlockBankMarkNo() const { return GetViewInt(VI_BlockBankMarkNo); }
    std::int32_t BlockCarryNoSize() const { return GetViewInt(VI_BlockCarryNoSize); }
    std::int32_t BlockCarryValueSize() const { return GetViewInt(VI_BlockCarryValueSize); }
    bool MeshPointPloted() const { return GetViewBool(VB_MeshPointPloted); }
    bool BlockNoPloted() const { return GetViewBool(VB_BlockNoPloted); }
    bool BlockBalanceNoPloted() const { return GetViewBool(VB_BlockBalanceNoPloted); }
    TColor MeshCutMarkColor() const { return GetViewColor(VC_MeshCutMarkColor); }
    TColor MeshBankMarkColor() const { return GetViewColor(VC_MeshBankMarkColor); }
    TColor BlockCutMarkColor() const { return GetViewColor(VC_BlockCutMarkColor); }
    TColor BlockBankMarkColor() const { return GetViewColor(VC_BlockBankMarkColor); }
    TColor BlockInCarryColor() const { return GetViewColor(VC_BlockInCarryColor); }
    TColor BlockOutCarryColor() const { return GetViewColor(VC_BlockOutCarryColor); }

    // The item at position `index` of display-item list `no` (0..2), or nullptr.
    const TMeshViewList* GetMeshViewList(int no, int index) const;
    // Note the argument order: position first, list second.
    bool GetMeshViewListOnOff(int i, int index) const;
    void SetMeshViewListOnOff(int i, int index, bool value);
    int MeshViewOrderChange(int no, int oldPos, int newPos);
    int DrawableViewItemCount(int no) const;

    // --- project file ------------------------------------------------------------
    // (defined in document/ProjectFile*.cpp)
    // Writes the whole project as a .msh file. The previous file is replaced
    // only once the new one is complete on disk; on failure it is untouched,
    // the error carries the system's reason and EditFlg keeps its value.
    bool FileSave(const std::string& fileName);
    // Sections of our own after the background image, each under a four-letter tag (the survey
    // georeference, haul options beyond the classic ones). A reader of the classic layout stops
    // at the image and never sees them; a project without any is saved byte for byte in the
    // classic layout. Sections of tags this version does not know are kept and written back.
    // Setting one is an edit of the project; an empty section removes the tag.
    const std::vector<std::uint8_t>* ExtraSection(const std::string& tag) const;
    void SetExtraSection(const std::string& tag, std::vector<std::uint8_t> bytes);
    const std::map<std::string, std::vector<std::uint8_t>>& ExtraSections() const { return FExtraSections; }
    // Replaces the document by the project in a .msh file of any version
    // engineers still have. Raises CDT_AllData at the end, on failure too.
    void FileLoad(const std::string& fileName);
    // The same on bytes in memory (tests, the fuzzer). Saving to bytes does
    // not count as saving the project: EditFlg is left alone.
    void SaveToBytes(std::vector<std::uint8_t>& out) const;
    void LoadFromBytes(std::span<const std::uint8_t> bytes);
    friend class TProjectFile;

    // --- volumes -------------------------------------------------------------------
    // (defined in volumes/)
    // Computes every mesh's volumes and the blocks; true when at least one
    // mesh produced a result.
    bool Calcrate();
    TGridCalcData GetCalcSumVolume() const;
    TGridCalcData GetIndextoCalcMesh(std::int32_t index) const;
    TBlockCalcData GetIndexToBlockData(std::int32_t index) const;
    TBlockCalcData GetNumberToBlockData(std::int32_t num) const;

private:
    // One volume calculation: the settings it reads, fixed at its start, and
    // the corner values of the rows it is working on.
    struct TVolumePass;
    // The live point in slot (x, y) of the index table, or nullptr.
    const TGridData* CalcPointAt(std::int32_t x, std::int32_t y) const;
    // One mesh by each method; false when the mesh yields no result.
    bool CalcMeshPoint(TVolumePass& c, std::int32_t x, std::int32_t y, TGridCalcData& mesh) const;
    bool CalcMeshColumn(TVolumePass& c, std::int32_t x, std::int32_t y, TGridCalcData& mesh) const;
    bool CalcMeshAverage(TVolumePass& c, std::int32_t x, std::int32_t y, TGridCalcData& mesh) const;
    // Makes the corner rows of pass c hold rows y and y + 1.
    void LoadCornerRows(TVolumePass& c, std::int32_t y) const;
    // Groups the mesh results into numbered blocks and sets phase 3.
    void CalcBlocks();

public:
    // --- haul planning ---------------------------------------------------------------
    // (defined in haul/)

    // Block corrections (haul/CarryCalc.cpp). No notification, no EditFlg.
    void BlockEditDataAdd(std::int32_t No, std::int32_t BV, std::int32_t CV);
    void BlockEditDataClear();
    TBlockEditData BlockEditData(std::int32_t Num) const; // position; {-1, 0, 0} outside
    // Replaces the corrections by List, as the balancing dialog stores them. A list that
    // differs from the stored one is an edit of the project (EditFlg), still without
    // notification: nothing drawn depends on it.
    void BlockEditDataAllSet(const std::vector<TBlockEditData>& List);

    // Impassable areas (haul/NotPassageArea.cpp).
    std::int32_t CreateNotPassageArea(double X, double Y);
    void AddNewNotPassagePoint(std::int32_t Area, std::int32_t Num, double NewX, double NewY);
    void EditNotPassagePoint(std::int32_t Area, std::int32_t Num, double NewX, double NewY);
    void DeleteNotPassageArea(std::int32_t Area);
    bool DeleteNotPassagePoint(std::int32_t Area, std::int32_t Num);
    TPickNpData SearchNotPassageData(double X, double Y, double Area) const;
    std::int32_t SearchNotPassageArea(double X, double Y) const;
    std::int32_t GetNotPassagePointCount(std::int32_t i) const;
    TDoublePoint GetNotPassagePoint(std::int32_t Area, std::int32_t Num) const;
    TDoubleLine GetNotPassageLine(std::int32_t Area, std::int32_t Num) const;
    // The whole list, and putting a former list back (undo of the plan view's mouse edits,
    // haul/RestoreGeometry.cpp) with the change handling of every area edit.
    const std::vector<TNotPassageArea>& NotPassageAreas() const { return FNotPassageList; }
    void SetNotPassageAreas(std::vector<TNotPassageArea> Areas);

    // Route polylines (haul/RouteEdit.cpp).
    void AddNewRootPoint(std::int32_t Line, std::int32_t Num, double NewX, double NewY);
    void EditRootPoint(std::int32_t Line, std::int32_t Num, double NewX, double NewY);
    bool DeleteRootPoint(std::int32_t Line, std::int32_t Num);
    TPickNpData SearchCarryRootData(double X, double Y, double Area) const;
    bool SearchAllCarryRoot(double X, double Y, double Area, std::int32_t& RootNum) const;
    TDoublePoint GetRootPoint(std::int32_t Line, std::int32_t Num) const;
    TDoubleLine GetRootLine(std::int32_t Line, std::int32_t Num) const;
    // Route record Line (none when there is none), and putting a former polyline of it back
    // (undo of the plan view's mouse edits) with the change handling of a route edit.
    std::optional<TCarrySoilData> RootData(std::int32_t Line) const;
    void SetRootPoints(std::int32_t Line, std::vector<TDoublePoint> Points);
    // The cut block numbers whose routes are shown and can be picked.
    void BlockOutCarryAllSet(const std::vector<std::int32_t>& Views);
    const std::vector<std::int32_t>& RootViewFlgs() const { return FRootViewFlgs; }

    // Shortest routes (haul/RouteSearch.cpp). False when the user cancelled.
    bool CalcRoot();
    // BNo == -99: haul CNo of the haul plan (phase 4 or 6); nullptr when there is none (route
    // records: GetRouteData).
    const TCarrySoilData* GetCarryData(std::int32_t CNo, std::int32_t BNo) const;
    // The last route record of these blocks (phase 5), and its length (0 without one).
    std::optional<TCarrySoilData> GetRouteData(std::int32_t CNo, std::int32_t BNo) const;
    double GetCarryLength(std::int32_t CNo, std::int32_t BNo) const;
    // Records that met the candidate limit of the route search in the last CalcRoot.
    std::int32_t RouteLimitHits() const { return FRouteLimitHits; }

    // Haul driver (haul/CarryCalc.cpp).
    bool CalcCarry();
    void CvControl(std::int32_t Vol, const std::array<std::int32_t, 6>& OrgCV,
                   std::array<std::int32_t, 6>& ControlV) const;
    const TCarryBankData* GetCarryBankData(std::int32_t Index) const;
    const TCarryCutData* GetCarryCutData(std::int32_t Index) const;
    std::int32_t GetBlockNumber(std::int32_t No, std::int32_t Index) const;

    // Haul assignment (haul/HaulSolver.cpp). Always true when it finishes. The plan is the
    // improvement search's or, with ExactHaulPlan or when the user chooses it, the exact
    // least-work plan (see THaulPlanChoice).
    bool CalcEfficiency(THaulPlanChoice choice = THaulPlanChoice::AskWhenLong);
    // The transportation problem of the assignment: the cut and fill entries left by the haul
    // driver and the first route length of each pair.
    THaulProblem HaulProblem() const;
    // Seconds the improvement search is expected to take on the present entries.
    double HaulSearchSeconds() const;
    // The least possible work of the haul plan and the plan's gap to it (haul/LeastWork.cpp):
    // kept by every assignment, worked out on first use for a plan loaded from a file.
    const THaulLeastWork& HaulLeastWork() const;
    // The line shown under the haul table; empty while the least work is not known.
    std::string HaulLeastWorkText() const;

    // Distance classes (haul/LengthGroup.cpp).
    struct TLengthGroupValue {
        double Length = 0;
        std::string Name; // UTF-8
        TColor Color = 0;
    };
    void LengthGroupAllSet(const std::vector<TLengthGroupValue>& Value);
    const TLengthGroup* GetLengthGroup(std::int32_t No) const;
    // The line colour of class No: a display change like the other line colours, so that the
    // plan shows it and the save question sees it. Nothing for a class that does not exist.
    void SetLengthGroupColor(std::int32_t No, TColor Color) {
        if (No >= 0 && std::size_t(No) < FLengthGroupList.size() &&
            FLengthGroupList[std::size_t(No)].Color != Color) {
            FLengthGroupList[std::size_t(No)].Color = Color;
            Changed(CDT_ViewStyle);
        }
    }
    std::int32_t LengthDataCount(std::int32_t Index) const;
    std::int32_t LengthGroupIndex(double L) const;

private:
    void AreaChanged();
    void RouteChanged(std::int32_t Line); // after the polyline of route Line changed
    void SortCarryList();
    std::int32_t FRouteLimitHits = 0;
    mutable THaulLeastWork FLeastWork;
    mutable bool FLeastWorkDone = false; // FLeastWork holds what can be known of this plan
    void SolveLeastWork() const;         // FLeastWork of a plan read from a file
    friend struct THaulTestAccess;       // tests: direct access to the block and haul lists

public:
    // --- plan display ------------------------------------------------------------------
    // (defined in display/PlanCoordinates.cpp and display/PlanDraw.cpp)

    // Orientation of the mesh on the plan, 0..7: 2 × GridDirect + ArrowStyle, with
    // a GridDirect outside 0..2 read as 3 and any ArrowStyle other than 0 as 1,
    // as the axis angles read them.
    std::int32_t OrientationCode() const;
    // Recomputes the direction angles of the mesh X and Y axes (degrees) from
    // GridDirect and ArrowStyle. Every plan drawing calls it first; the
    // transforms below use the angles it last computed.
    void UpdateAxisAngles();
    TDoublePoint BaseRotate() const { return FBaseRotate; }
    // Mesh metres to background-image pixels and back (exact inverses).
    TDoublePoint MeshToRasterPos(double X, double Y) const;
    TDoublePoint RasterPosToMesh(double X, double Y) const;
    // Mesh metres to view pixels for a base point (raster pixels shown at the
    // view's top-left) and a view scale (view pixels per raster pixel); halves
    // round to even. A position outside the 32-bit range is a range error.
    TIntPoint MeshToViewPos(double X, double Y, TDoublePoint Base, double Scale) const;
    // Mesh metres to paper units with y up; the image placement is not applied.
    TDoublePoint MeshToPaperPos(double X, double Y, TDoublePoint Base, double Factor) const;

    // Placement of the mesh on the background image, all points in mesh metres.
    // Moves the mesh so that From lands where To is now.
    void MoveRasterPlacement(TDoublePoint From, TDoublePoint To);
    // Turns the mesh about Centre so that the axis line Axis takes the direction
    // from Centre to Target; Centre stays on its image pixel.
    void RotateRasterPlacement(TDoublePoint Centre, TDoubleLine Axis, TDoublePoint Target);
    // Scales the mesh about Base so that Ref moves to Target's distance. Refused
    // (false, placement unchanged) when Ref lies on Base or the scale would
    // become zero or not a number.
    bool ScaleRasterPlacement(TDoublePoint Base, TDoublePoint Ref, TDoublePoint Target);
    // Rotation 0, and the mesh area (widened by a mesh) fitted into the image
    // with its top-left corner on image pixel (0, 0). The caller asks first.
    void ResetRasterPlacement(const TIntRect& MeshArea);

    // The plan pages. Pattern 0 input values, 1 values per mesh, 2 centroids
    // per mesh, 3 the grid alone (under a cut/fill map); the block pages 0
    // volumes, 1 centroids, 2 haul plan. LengthFlg
    // −1 colours hauls inside / between blocks, 0 or more is the bit set of the
    // distance classes drawn, coloured by class. The canvas font is restored;
    // pen and brush are left as the drawing set them. Detail: the screen's level
    // of detail (display/PlanDetail.h); nullptr draws every line, mark and text.
    void MeshInputDraw(TCanvas& Canvas, std::int32_t Pattern, double Scale, TDoublePoint BasePoint,
                       bool NPViewFlg, const TPlanDetail* Detail = nullptr);
    void BlockCalcOutDraw(TCanvas& Canvas, std::int32_t Pattern, double Scale, TDoublePoint BasePoint,
                          bool NPViewFlg, bool BlockInCarryLine, bool BlockOutCarryLine,
                          std::int32_t LengthFlg, const TPlanDetail* Detail = nullptr);
    // A centroid mark 0..4 of radius Size pixels around Pos, outlines in the
    // pen, fills in the brush (callers give both the mark's colour). The brush
    // is as before afterwards.
    void PlotDraw(TCanvas& Canvas, TIntPoint Pos, std::int32_t MarkNo, std::int32_t Size) const;
    void SetNotPassageAreaDrawStyle(TCanvas& Canvas) const;
    void NotPassageAreaDraw(TCanvas& Canvas, std::int32_t AreaNo, TDoublePoint Base, double Scale) const;
    void DrawNotPassageAreas(TCanvas& Canvas, TDoublePoint Base, double Scale) const;
    // One route polyline with the current pen; with PosFlg and route picking on,
    // its bend points get pick marks. The pen is as before afterwards.
    void CarryLineDraw(TCanvas& Canvas, const std::vector<TDoublePoint>& LineList, TDoublePoint Base,
                       double Scale, bool PosFlg) const;
    // Route LineNo of the route list, only when its cut block is selected.
    void CarryAllLineDraw(TCanvas& Canvas, std::int32_t LineNo, TDoublePoint Base, double Scale) const;

    // The value lines written at a mesh point, a computed mesh and a block: one
    // per drawable item of display list 0, 1 and 2, in list order.
    std::vector<std::string> MeshInputLines(const TGridData& Data) const;
    std::vector<std::string> MeshResultLines(const TGridCalcData& Data) const;
    std::vector<std::string> BlockResultLines(const TBlockCalcData& Data) const;
    // The block corner (metres) at which haul labels of block n start: the
    // corner shown top-left on the screen. Uses the block grid of the last
    // GetMeshArea.
    TDoublePoint BlockLabelCorner(std::int32_t n) const;

private:
    friend class TPlanPainter; // the drawing of one plan page (display/PlanDraw.cpp)
    friend class TPlanItems;   // what every drawing of the plan shows (display/PlanItems.cpp)

private:
    friend class TPlanVectorizer; // the plans for CAD (output/PlanVector.cpp)

private:
    // Sets EditFlg and raises `kind`: the tail of every effective change.
    void Changed(TChangeDataType kind);
    void NotifyDataChange(TChangeDataType kind);

    void ChangeSolidType(std::int32_t newType);
    void SetMeshViewItemFlag(int no, std::int32_t num, int which, bool value);
    void RenameLayerItems(int i);
    void RenameLayerItemsForSolidType();
    void ResetDisplaySettings();
    void ClearCarryData();

    // Appends a record as the file reader and the CSV import need it,
    // keeping the (X, Y) index and the live count in step.
    std::int32_t AppendGridRecord(const TGridData& data);
    void ClearGridList();
    void MakeXYIndex();
    std::int32_t XYToSlot(std::int32_t x, std::int32_t y) const {
        return (y - FMinY) * FXSpace + (x - FMinX);
    }
    TGridData LookupResult(std::int32_t pos) const;

    IPrompter* FPrompter = nullptr;
    IProgress* FProgress = nullptr;

    // settings
    std::string FTitle; // UTF-8
    double FMeshSpan = 0;
    std::int32_t FLayer = 0;
    std::array<bool, 3> FSolidFlg{};
    std::int32_t FRoundType = 0;
    std::int32_t FCalcType = 0;
    std::int32_t FSolidType = 0;
    std::int32_t FRateType = 0;
    std::int32_t FGridDirect = 0;
    std::int32_t FArrowStle = 0;
    TIntPoint FBlockSize;
    TIntPoint FBlockPoint;
    std::array<TSolidData, 7> FSolidData{};
    std::array<double, 7> FSolidDefault{};

    // mesh points and computed lists
    std::vector<TGridData> FGridList;
    TXYIndex FGridIndex;
    std::int32_t FLiveCount = 0;
    std::vector<std::int32_t> FXYtoIndex;
    std::int32_t FMinX = 0;
    std::int32_t FMinY = 0;
    std::int32_t FMaxX = 0;
    std::int32_t FMaxY = 0;
    std::int32_t FXSpace = 0;
    std::vector<TGridCalcData> FGridCalcList;
    TGridCalcData FSumVolume;
    std::vector<TBlockCalcData> FBlockCalcList;
    TIntPoint FBlockCount;
    TIntPoint FBlockMinNo;

    // haul data
    std::vector<TBlockEditData> FBlockEditList;
    std::vector<TCarryBankData> FCarryBankList; // FCarryBlockList[0]
    std::vector<TCarryCutData> FCarryCutList;   // FCarryBlockList[1]
    std::vector<TCarrySoilData> FCarryList;
    TRouteRecords FAllCarryList;
    std::vector<TNotPassageArea> FNotPassageList;
    std::vector<TLengthGroup> FLengthGroupList;
    std::array<bool, 10> FCheckData{};
    std::array<double, 10> FEtcDouble{};
    std::vector<std::int32_t> FRootViewFlgs;

public:
    // Set by the plan view: whether area points / route points may be picked.
    bool NpPickPosEnabled = false;
    bool RootPickPosEnabled = false;

private:
    // display and background image
    std::array<std::int32_t, 32> FViewIntValue{};
    std::array<bool, 32> FViewBoolean{};
    std::array<TColor, 32> FViewColor{};
    std::array<std::vector<TMeshViewList>, 3> FMeshViewList;
    TRasterImage FRaster;
    std::map<std::string, std::vector<std::uint8_t>> FExtraSections;
    std::array<double, 10> FRasMeshVal{};
    TIntPoint FRasterPos;
    TDoublePoint FBaseRotate;

    // state
    std::array<bool, 10> FPhase{};
    bool FEditFlg = false;
};

// Message of the Layer setter, with the highest allowed count filled in.
std::string LayerRangeMessage();

} // namespace kavelto
