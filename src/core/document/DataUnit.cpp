#include "core/document/DataUnit.h"

#include "core/common/Error.h"
#include "core/common/Progress.h"
#include "core/common/Prompter.h"
#include "core/common/Text.h"

#include <iostream>

namespace kavelto {

namespace {

// Upper bound of the layer count: SetIntSetting rejects a larger value, and LayerRangeMessage
// quotes it.
constexpr int kMaxLayers = 5;

struct TSoilDefault {
    const char* Name;
    double Rate;
};

// The soil-type table of a new project: entry 0 is the fill.
constexpr TSoilDefault kSoilDefaults[6] = {
    {"盛土", 1.0}, {"普通土", 0.9}, {"軟岩Ⅰ", 1.05}, {"軟岩Ⅱ", 1.15}, {"中硬岩", 1.25}, {"硬岩", 1.3},
};

// Distance-class defaults, in ascending Length: Initialize copies them in this order into
// FLengthGroupList, each with colour 0.
struct TLengthGroupDefault {
    double Length;
    const char* Name;
};

constexpr TLengthGroupDefault kLengthGroupDefaults[4] = {
    {60, "ブルドーザ"},
    {250, "スクレープドーザ"},
    {1200, "自走式スクレーパ"},
    {9999, "ダンプトラック"},
};

// Answers questions when no window is there to ask: the most cautious button.
class TCautiousPrompter final : public IPrompter {
public:
    // The message text and icon are ignored. The result is the first of Cancel, No, Ok, Yes that
    // `buttons` offers, so Yes|No gives No and Ok|Cancel gives Cancel. With none offered, the
    // answer is Cancel.
    TMsgButton Ask(const std::string&, const std::string&, TMsgIcon, TMsgButtons buttons) override {
        for (TMsgButton b : {TMsgButton::Cancel, TMsgButton::No, TMsgButton::Ok, TMsgButton::Yes})
            if (buttons.Has(b))
                return b;
        return TMsgButton::Cancel;
    }
    // What the document tells when nobody listens (the batch tool) goes where its log is.
    void Notify(const std::string& text, const std::string&, TMsgIcon) override { std::cerr << text << '\n'; }
};

} // namespace

// Only the two block numbers and the two positions are set; every other field keeps the
// TCarrySoilData default.
TCarrySoilData NewCarrySoilData(std::int32_t BNo, std::int32_t CNo, TDoublePoint BPos, TDoublePoint CPos) {
    TCarrySoilData d;
    d.BNo = BNo;
    d.CNo = CNo;
    d.Bx = BPos.X;
    d.By = BPos.Y;
    d.Cx = CPos.X;
    d.Cy = CPos.Y;
    return d;
}

std::string LayerRangeMessage() {
    return "層の種類は 1～" + std::to_string(kMaxLayers) + " の間で指定してください。";
}

// At construction no subscriber is attached, so the CDT_AllData that Initialize raises goes
// nowhere.
TInputData::TInputData() {
    Initialize();
}

TInputData::~TInputData() {
    // A subscriber still attached hears the reset, as on "New".
    try {
        Initialize();
    } catch (...) {
        // Destruction must go on whatever a subscriber does.
    }
}

// Function-local statics, so the fallbacks live as long as the program and need no owner; an
// attached prompter is not owned either.
IPrompter& TInputData::Prompter() {
    static TCautiousPrompter cautious;
    return FPrompter ? *FPrompter : cautious;
}

IProgress& TInputData::Progress() {
    static TNullProgress silent;
    return FProgress ? *FProgress : silent;
}

void TInputData::Initialize() {
    FEditFlg = false;
    FTitle.clear();

    // Only slots 0..5 get names and rates; slot 6 of FSolidData keeps whatever a loaded project
    // put there.
    for (int i = 0; i < 6; ++i) {
        FSolidData[std::size_t(i)].Name = MakeRecordText(kSoilDefaults[i].Name);
        FSolidData[std::size_t(i)].Rate = kSoilDefaults[i].Rate;
    }

    FMeshSpan = 20;
    FLayer = 5;
    FArrowStle = 0;
    FGridDirect = 3;
    // Assigned directly, not through SetBoolSetting, so no display-item flag is touched and no
    // notification is raised mid-reset.
    FSolidFlg = {false, false, false};
    FSolidDefault.fill(0);
    FRoundType = 0;
    FCalcType = 0;
    FSolidType = 0;
    FRateType = 0;
    FBlockSize = {3, 3};
    FBlockPoint = {0, 0};

    ClearGridList();
    FNotPassageList.clear();
    FGridCalcList.clear();
    FSumVolume = TGridCalcData{};
    FBlockCalcList.clear();
    FBlockEditList.clear();
    ClearCarryData();

    FRaster = TRasterImage();
    FExtraSections.clear();

    FRasMeshVal[0] = 0;
    FRasMeshVal[1] = 1.0;
    FRasterPos = {0, 0};
    // Both coordinates of the adjustment point start as unset (kUnsetControlPos).
    FEtcDouble[0] = kUnsetControlPos;
    FEtcDouble[1] = kUnsetControlPos;
    FCheckData[0] = true;
    FCheckData[1] = true;
    FCheckData[2] = false;
    // Once spare, now the exact-plan and edited-route-length options: a new project, and a
    // file too old to hold them, start without them.
    FCheckData[3] = false;
    FCheckData[4] = false;

    // Descending, so that the main window hears of every phase that was set.
    for (int i = 9; i >= 0; --i)
        SetPhase(i, false);

    FLengthGroupList.clear();
    for (const auto& g : kLengthGroupDefaults)
        FLengthGroupList.push_back(TLengthGroup{g.Length, MakeRecordText(g.Name), 0});

    ResetDisplaySettings();

    FBaseRotate = {0, 90};

    // One notification after every field holds its default; NotifyDataChange rather than Changed,
    // so EditFlg stays false.
    NotifyDataChange(CDT_AllData);
}

void TInputData::ClearCarryData() {
    FCarryBankList.clear();
    FCarryCutList.clear();
    FCarryList.clear();
    FAllCarryList.clear();
    FLeastWork = {};
    FLeastWorkDone = false;
}

// Does nothing while no subscriber is attached, for instance while a TDataChangeHold has taken it.
void TInputData::NotifyDataChange(TChangeDataType kind) {
    if (OnDataChange)
        OnDataChange(*this, kind);
}

void TInputData::Changed(TChangeDataType kind) {
    FEditFlg = true;
    NotifyDataChange(kind);
}

// --- settings ----------------------------------------------------------------

void TInputData::SetTitle(std::string_view utf8) {
    // Equal input returns early, so re-entering the same title does not mark the project edited.
    if (FTitle == utf8)
        return;
    FTitle = std::string(utf8);
    Changed(CDT_BaseData);
}

void TInputData::SetMeshSpan(double value) {
    if (FMeshSpan == value)
        return;
    FMeshSpan = value;
    Changed(CDT_BaseData);
}

bool TInputData::GetBoolSetting(int index) const {
    if (index < 0 || index > 2)
        return false;
    return FSolidFlg[std::size_t(index)];
}

// Display item 20 + index of list 0 gets the opposite of the flag. For example, turning index 1 on
// sets item 21 to false.
void TInputData::SetBoolSetting(int index, bool value) {
    if (index < 0 || index > 2 || FSolidFlg[std::size_t(index)] == value)
        return;
    FSolidFlg[std::size_t(index)] = value;
    SetMeshViewItemFlag(0, 20 + index, 0, !value);
    Changed(CDT_BaseData);
}

std::int32_t TInputData::GetIntSetting(int index) const {
    switch (index) {
    case IS_Layer:
        return FLayer;
    case IS_RoundType:
        return FRoundType;
    case IS_CalcType:
        return FCalcType;
    case IS_SolidType:
        return FSolidType;
    case IS_RateType:
        return FRateType;
    case IS_GridDirect:
        return FGridDirect;
    case IS_ArrowStyle:
        return FArrowStle;
    case IS_BlockXSize:
        return FBlockSize.X;
    case IS_BlockYSize:
        return FBlockSize.Y;
    case IS_BlockXPoint:
        return FBlockPoint.X;
    case IS_BlockYPoint:
        return FBlockPoint.Y;
    default:
        return 0;
    }
}

void TInputData::SetIntSetting(int index, std::int32_t value) {
    // Rejects indices outside IS_Layer..IS_BlockYPoint and unchanged values without marking an
    // edit.
    if (index < IS_Layer || index > IS_BlockYPoint || GetIntSetting(index) == value)
        return;
    switch (index) {
    case IS_Layer:
        // Thrown before FLayer is stored, so a refused count leaves the document unchanged.
        if (value < 1 || value > kMaxLayers)
            throw EKaveltoError(LayerRangeMessage());
        FLayer = value;
        // n layers have n - 1 entered boundaries (the last layer has no
        // bottom) but n cut volumes: the volume of the deepest layer in use
        // stays shown, as it is in a new five-layer project.
        for (int i = 0; i <= 3; ++i)
            SetMeshViewItemFlag(0, 10 + i, 0, i >= FLayer - 1);
        for (int list = 1; list <= 2; ++list)
            for (int i = 0; i <= 4; ++i)
                SetMeshViewItemFlag(list, 60 + i, 0, i >= FLayer);
        break;
    case IS_SolidType:
        // The user may cancel the conversion and keep the old mode; the
        // document counts as edited either way.
        ChangeSolidType(value);
        break;
    case IS_RoundType:
        FRoundType = value;
        break;
    case IS_CalcType:
        FCalcType = value;
        break;
    case IS_RateType:
        FRateType = value;
        break;
    case IS_GridDirect:
        FGridDirect = value;
        break;
    case IS_ArrowStyle:
        FArrowStle = value;
        break;
    case IS_BlockXSize:
        FBlockSize.X = value;
        break;
    case IS_BlockYSize:
        FBlockSize.Y = value;
        break;
    case IS_BlockXPoint:
        FBlockPoint.X = value;
        break;
    case IS_BlockYPoint:
        FBlockPoint.Y = value;
        break;
    }
    // Reached for every accepted index, so a solid-type change marks the document edited even when
    // ChangeSolidType keeps the old mode.
    Changed(CDT_BaseData);
}

double TInputData::GetDoubleSetting(int index) const {
    // Indices 0..9 read the raster values, 10..19 the FEtcDouble slots, and anything else gives 0.
    if (index >= 0 && index <= 9)
        return FRasMeshVal[std::size_t(index)];
    if (index >= 10 && index <= 19)
        return FEtcDouble[std::size_t(index - 10)];
    return 0;
}

void TInputData::SetDoubleSetting(int index, double value) {
    if (index >= 0 && index <= 9) {
        if (FRasMeshVal[std::size_t(index)] == value)
            return;
        FRasMeshVal[std::size_t(index)] = value;
        Changed(CDT_Raster);
    } else if (index >= 10 && index <= 19) {
        if (FEtcDouble[std::size_t(index - 10)] == value)
            return;
        FEtcDouble[std::size_t(index - 10)] = value;
        // Routes were computed to the old adjustment point.
        ArraySetPhase(5, false);
        Changed(CDT_ViewStyle);
    }
}

bool TInputData::GetCheckSetting(int index) const {
    if (index < 0 || index > 9)
        return false;
    return FCheckData[std::size_t(index)];
}

void TInputData::SetCheckSetting(int index, bool value) {
    if (index < 0 || index > 9 || FCheckData[std::size_t(index)] == value)
        return;
    // Storing this flag and raising the change are left to SetEditedRouteLength, so nothing is
    // written here.
    if (index == CK_EditedRouteLength) {
        SetEditedRouteLength(value);
        return;
    }
    FCheckData[std::size_t(index)] = value;
    Changed(CDT_CarryData);
}

void TInputData::SetRasterPos(TIntPoint value) {
    if (FRasterPos == value)
        return;
    FRasterPos = value;
    Changed(CDT_Raster);
}

// --- soil types ------------------------------------------------------------------

std::string TInputData::GetLayerName(int i) const {
    // Names reach slots 0..5 only, although SetLayerRate's default family reaches slot 6.
    if (i < 0 || i > 5)
        return {};
    return SjisToUtf8(FSolidData[std::size_t(i)].Name);
}

void TInputData::SetLayerName(int i, std::string_view utf8) {
    if (i < 0 || i > 5)
        return;
    // Converted before the comparison, so the check is made in the stored record form, the form
    // GetLayerName turns back into UTF-8.
    std::string name = MakeRecordText(utf8);
    if (FSolidData[std::size_t(i)].Name == name)
        return;
    FSolidData[std::size_t(i)].Name = std::move(name);
    RenameLayerItems(i);
    Changed(CDT_BaseData);
}

double TInputData::GetLayerRate(int i, int index) const {
    if (index == 0 && i >= 0 && i <= 5)
        return FSolidData[std::size_t(i)].Rate;
    if (index == 1 && i >= 0 && i <= 6)
        return FSolidDefault[std::size_t(i)];
    return 0;
}

void TInputData::SetLayerRate(int i, int index, double value) {
    // Index 0 addresses a soil type's rate (slots 0..5), index 1 a default value (slots 0..6); any
    // other combination leaves slot null and returns.
    double* slot = nullptr;
    if (index == 0 && i >= 0 && i <= 5)
        slot = &FSolidData[std::size_t(i)].Rate;
    else if (index == 1 && i >= 0 && i <= 6)
        slot = &FSolidDefault[std::size_t(i)];
    if (!slot || *slot == value)
        return;
    *slot = value;
    Changed(CDT_BaseData);
}

// --- counts ------------------------------------------------------------------------

std::int32_t TInputData::GetCount(int index) const {
    auto n = [](const auto& list) { return std::int32_t(list.size()); };
    switch (index) {
    case CNT_MeshCount:
        return n(FGridList);
    case CNT_CalcMeshCount:
        return n(FGridCalcList);
    case CNT_CalcBlocCount:
        return n(FBlockCalcList);
    case CNT_NotPassageAreaCount:
        return n(FNotPassageList);
    case CNT_BlockEditDataCount:
        return n(FBlockEditList);
    case CNT_MeshViewListCount:
        return n(FMeshViewList[0]);
    case CNT_MeshViewCOListCount:
        return n(FMeshViewList[1]);
    case CNT_BlockViewCOListCount:
        return n(FMeshViewList[2]);
    case CNT_BankBlockCount:
        // Haul lists count only while their phase is set: bank and cut blocks need phase 5, hauls
        // need phase 4 or 6. Otherwise the count is 0 even when the list still holds records.
        return FPhase[5] ? n(FCarryBankList) : 0;
    case CNT_CutBlockCount:
        return FPhase[5] ? n(FCarryCutList) : 0;
    case CNT_CarryCount:
        return (FPhase[4] || FPhase[6]) ? n(FCarryList) : 0;
    case CNT_LengthGroupCount:
        return n(FLengthGroupList);
    default:
        return 0;
    }
}

// --- phases ----------------------------------------------------------------------------

bool TInputData::GetPhase(int i) const {
    if (i < 0 || i > 9)
        return false;
    return FPhase[std::size_t(i)];
}

void TInputData::SetPhase(int i, bool value) {
    // Returns on an unchanged value, so listeners never hear a repeat of the same state.
    if (i < 0 || i > 9 || FPhase[std::size_t(i)] == value)
        return;
    FPhase[std::size_t(i)] = value;
    // Phases 7..9 are only carried through files; nobody listens to them.
    if (i <= 6 && OnPhaseChange)
        OnPhaseChange(*this, i, value);
}

void TInputData::ArraySetPhase(int num, bool value) {
    // Sets phase num and every later one through 9, starting at 0 for a negative num. For num = 5,
    // phases 5..9 change, but only 5 and 6 are announced.
    for (int i = num < 0 ? 0 : num; i <= 9; ++i)
        SetPhase(i, value);
}

} // namespace kavelto
