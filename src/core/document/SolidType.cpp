#include "core/document/DataUnit.h"

#include "core/common/Prompter.h"

namespace kavelto {

namespace {

constexpr const char* kCaption = "メッセージ";
constexpr const char* kConvertQuestion =
    "層データの入力方法が変更されました。\r\n現在入力されているメッシュデータの値を変換しますか？";
// The third and fourth lines start with an ideographic space.
constexpr const char* kTopsoilQuestion =
    "表土厚を考慮していますが、１層目の厚さには表土厚を含んでいますか？\r\n"
    "ここでの返答によっては、２層目以降の標高値が変化します。\r\n"
    "\u3000「はい」２層標高 = 地盤高 - １層厚\r\n"
    "\u3000「いいえ」２層目標高 = 地盤高 - １層厚 - 表土厚\r\n"
    " それ以降の標高値は各層厚を上層の標高値より引いた値になります。";

} // namespace

void TInputData::ChangeSolidType(std::int32_t newType) {
    if (newType == FSolidType)
        return;
    const TMsgButton answer =
        Prompter().Ask(kConvertQuestion, kCaption, TMsgIcon::Question,
                       TMsgButtons{TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel});
    if (answer == TMsgButton::Cancel)
        return;
    FSolidType = newType;
    // The values stay as they are but are read in the new mode from now on,
    // so the layer items are named after it either way.
    if (answer != TMsgButton::Yes) {
        RenameLayerItemsForSolidType();
        return;
    }

    // Every record, deleted ones too, so that reviving a point later never
    // mixes the two modes; all four values whatever the layer count is.
    if (newType == 1) {
        bool topsoilIncluded = true;
        if (Hyoudo())
            topsoilIncluded = Prompter().Ask(kTopsoilQuestion, kCaption, TMsgIcon::Question,
                                             TMsgButtons{TMsgButton::Yes, TMsgButton::No}) == TMsgButton::Yes;
        for (TGridData& g : FGridList) {
            g.LAYER[1] = g.GH - g.LAYER[1];
            if (!topsoilIncluded)
                g.LAYER[1] = g.LAYER[1] - g.LAYER[0];
            for (std::size_t i = 2; i <= 4; ++i)
                g.LAYER[i] = g.LAYER[i - 1] - g.LAYER[i];
        }
    } else {
        // The topsoil is not given back in this direction.
        for (TGridData& g : FGridList) {
            for (std::size_t i = 4; i >= 2; --i)
                g.LAYER[i] = g.LAYER[i - 1] - g.LAYER[i];
            g.LAYER[1] = g.GH - g.LAYER[1];
        }
    }
    RenameLayerItemsForSolidType();
}

} // namespace kavelto
