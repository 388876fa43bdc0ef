/*
 * Sets up the three display-item lists and the view integers, booleans and colours of a project,
 * and lets callers read and change them. Every setter checks its indexes, does nothing when the
 * value is already there, and otherwise calls Changed(CDT_ViewStyle) once. Reordering, flag edits
 * and counts all work on the lists that ResetDisplaySettings builds. The Rename functions rebuild
 * layer item names from the FSolidData names, so they must run after those names change.
 */
#include "core/document/DataUnit.h"

#include "core/common/Text.h"

#include <utility>

namespace kavelto {

namespace {

// One table row, turned into a TMeshViewList entry by BuildList.
struct TItemDefault {
    std::int32_t Num;
    const char* Name;
    bool Del;
};

// The three display-item lists of a new project, in list order. The spaces
// inside the three-character names are part of the names.
constexpr TItemDefault kMeshItems[] = {
    {1, "計 画 高", false},  {20, "表 土 厚", true},   {2, "地 盤 高", false},
    {10, "普通土厚", false}, {11, "軟岩Ⅰ厚", false},   {12, "軟岩Ⅱ厚", false},
    {13, "中硬岩厚", false}, {21, "踏込沈下量", true}, {22, "圧密沈下量", true},
};
constexpr TItemDefault kMeshVolumeItems[] = {
    {50, "盛 土 量", false}, {51, "切 土 量", false}, {60, "普通土量", false}, {61, "軟岩Ⅰ量", false},
    {62, "軟岩Ⅱ量", false},  {63, "中硬岩量", false}, {64, "硬 岩 量", false}, {52, "表 土 量", true},
};
constexpr TItemDefault kBlockVolumeItems[] = {
    {50, "盛 土 量", false}, {51, "切 土 量", false}, {60, "普通土量", false}, {61, "軟岩Ⅰ量", false},
    {62, "軟岩Ⅱ量", false},  {63, "中硬岩量", false}, {64, "硬 岩 量", false},
};

constexpr std::int32_t kViewIntDefaults[15] = {10, 15, 0, 15, 10, 15, 1, 0, 30, 15, 30, 10, 15, 1, 0};

constexpr const char* kThicknessSuffix = "厚";
constexpr const char* kElevationSuffix = "高";
constexpr const char* kVolumeSuffix = "量";

// Converts each name with MakeRecordText, keeping table order and the Del flag from the table.
template <std::size_t N>
std::vector<TMeshViewList> BuildList(const TItemDefault (&items)[N]) {
    std::vector<TMeshViewList> list;
    list.reserve(N);
    for (const TItemDefault& it : items)
        list.push_back(TMeshViewList{it.Num, MakeRecordText(it.Name), it.Del, true});
    return list;
}

// Returns the first item with that Num, or nullptr. The pointer is only valid while the list is
// not resized.
TMeshViewList* FindItem(std::vector<TMeshViewList>& list, std::int32_t num) {
    for (TMeshViewList& item : list)
        if (item.Num == num)
            return &item;
    return nullptr;
}

} // namespace

// Replaces all three lists outright and does not call Changed.
void TInputData::ResetDisplaySettings() {
    FMeshViewList[0] = BuildList(kMeshItems);
    FMeshViewList[1] = BuildList(kMeshVolumeItems);
    FMeshViewList[2] = BuildList(kBlockVolumeItems);
    // Slots beyond these keep their values: the haul-view sizes and colours
    // of an opened project survive "New".
    for (std::size_t i = 0; i < 15; ++i)
        FViewIntValue[i] = kViewIntDefaults[i];
    // Only the first three booleans and the first four colours are reset; later slots also keep
    // their values.
    for (std::size_t i = 0; i < 3; ++i)
        FViewBoolean[i] = true;
    for (std::size_t i = 0; i < 4; ++i)
        FViewColor[i] = 0;
}

// An index outside 0..31 reads as 0 instead of failing; the other getters and setters use the same
// range.
std::int32_t TInputData::GetViewInt(int index) const {
    return index >= 0 && index < 32 ? FViewIntValue[std::size_t(index)] : 0;
}

// Returning early on an equal value keeps redundant view-style notifications from being sent.
void TInputData::SetViewInt(int index, std::int32_t value) {
    if (index < 0 || index >= 32 || FViewIntValue[std::size_t(index)] == value)
        return;
    FViewIntValue[std::size_t(index)] = value;
    Changed(CDT_ViewStyle);
}

bool TInputData::GetViewBool(int index) const {
    return index >= 0 && index < 32 ? FViewBoolean[std::size_t(index)] : false;
}

void TInputData::SetViewBool(int index, bool value) {
    if (index < 0 || index >= 32 || FViewBoolean[std::size_t(index)] == value)
        return;
    FViewBoolean[std::size_t(index)] = value;
    Changed(CDT_ViewStyle);
}

TColor TInputData::GetViewColor(int index) const {
    return index >= 0 && index < 32 ? FViewColor[std::size_t(index)] : 0;
}

void TInputData::SetViewColor(int index, TColor value) {
    if (index < 0 || index >= 32 || FViewColor[std::size_t(index)] == value)
        return;
    FViewColor[std::size_t(index)] = value;
    Changed(CDT_ViewStyle);
}

const TMeshViewList* TInputData::GetMeshViewList(int no, int index) const {
    if (no < 0 || no > 2 || index < 0 || std::size_t(index) >= FMeshViewList[std::size_t(no)].size())
        return nullptr;
    return &FMeshViewList[std::size_t(no)][std::size_t(index)];
}

// The first argument is the item position and the second is the list number, the reverse of
// GetMeshViewList.
bool TInputData::GetMeshViewListOnOff(int i, int index) const {
    const TMeshViewList* item = GetMeshViewList(index, i);
    return item && item->Enabled;
}

void TInputData::SetMeshViewListOnOff(int i, int index, bool value) {
    const TMeshViewList* item = GetMeshViewList(index, i);
    if (!item || item->Enabled == value)
        return;
    // GetMeshViewList has already checked both indexes; its pointer is const, so the write goes
    // through the list itself.
    FMeshViewList[std::size_t(index)][std::size_t(i)].Enabled = value;
    Changed(CDT_ViewStyle);
}

// newPos is clamped to 0..size-1 and returned even when nothing moves. With 9 items, oldPos 1 and
// newPos 12 become 1 and 8: the item walks to position 8 and items 2..8 move up to 1..7. A bad
// list number gives size 0, so -1 is returned.
int TInputData::MeshViewOrderChange(int no, int oldPos, int newPos) {
    const int size = no >= 0 && no <= 2 ? int(FMeshViewList[std::size_t(no)].size()) : 0;
    if (newPos < 0)
        newPos = 0;
    if (newPos >= size)
        newPos = size - 1;
    if (oldPos < 0 || oldPos >= size || oldPos == newPos)
        return newPos;
    auto& list = FMeshViewList[std::size_t(no)];
    // One neighbour at a time, so the items in between shift by one place.
    const int step = newPos > oldPos ? 1 : -1;
    for (int p = oldPos; p != newPos; p += step)
        std::swap(list[std::size_t(p)], list[std::size_t(p + step)]);
    Changed(CDT_ViewStyle);
    return newPos;
}

// which 0 sets Del and any other value sets Enabled. Every item with the Num is updated, with one
// notification at most.
void TInputData::SetMeshViewItemFlag(int no, std::int32_t num, int which, bool value) {
    if (no < 0 || no > 2)
        return;
    bool changed = false;
    for (TMeshViewList& item : FMeshViewList[std::size_t(no)]) {
        if (item.Num != num)
            continue;
        bool& flag = which == 0 ? item.Del : item.Enabled;
        if (flag != value) {
            flag = value;
            changed = true;
        }
    }
    if (changed)
        Changed(CDT_ViewStyle);
}

int TInputData::DrawableViewItemCount(int no) const {
    if (no < 0 || no > 2)
        return 0;
    int n = 0;
    for (const TMeshViewList& item : FMeshViewList[std::size_t(no)])
        if (item.Enabled && !item.Del)
            ++n;
    return n;
}

// num is 9+i for mode 0 (10..14) and 8+i otherwise (9..13). A num of 9 has no list-0 item to
// rename. Example: mode 0, i 2 renames item 11 to the soil name plus 厚.
void TInputData::RenameLayerItems(int i) {
    if (i < 1 || i > 5)
        return;
    const std::string& soil = FSolidData[std::size_t(i)].Name;
    const std::int32_t num = FSolidType == 0 ? 9 + i : 8 + i;
    if (num >= 10) {
        const char* suffix = FSolidType == 0 ? kThicknessSuffix : kElevationSuffix;
        if (TMeshViewList* item = FindItem(FMeshViewList[0], num))
            item->Name = TruncateSjis(soil + Utf8ToSjis(suffix), 64);
    }
    // The volume items 60..64 are renamed in both volume lists.
    for (int list = 1; list <= 2; ++list)
        if (TMeshViewList* item = FindItem(FMeshViewList[std::size_t(list)], 59 + i))
            item->Name = TruncateSjis(soil + Utf8ToSjis(kVolumeSuffix), 64);
}

// Item 10 takes entry 1 in mode 0 and entry 2 in mode 1. Entries beyond FSolidData are skipped.
void TInputData::RenameLayerItemsForSolidType() {
    // Only modes 0 and 1 exist; a mode from a damaged file names nothing.
    if (FSolidType != 0 && FSolidType != 1)
        return;
    const char* suffix = FSolidType == 0 ? kThicknessSuffix : kElevationSuffix;
    for (TMeshViewList& item : FMeshViewList[0]) {
        if (item.Num < 10 || item.Num > 13)
            continue;
        const std::size_t entry = std::size_t(item.Num - 9 + FSolidType);
        if (entry >= FSolidData.size())
            continue;
        item.Name = TruncateSjis(FSolidData[entry].Name + Utf8ToSjis(suffix), 64);
    }
}

} // namespace kavelto
