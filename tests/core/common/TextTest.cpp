#include <string>

#include <gtest/gtest.h>

#include "core/common/Text.h"

namespace kavelto {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Text, Cp932RoundTripsOfSoilNames) {
    // Characters that plain Shift_JIS lacks but soil names use, half-width kana, ASCII.
    for (const char* text :
         {"軟岩Ⅰ", "軟岩Ⅱ", "①②⑳", "－", "～", "砂質土（粘性）", "ｿﾌﾄ", "Rock-1 (a)", ""}) {
        const std::string sjis = Utf8ToSjis(text);
        EXPECT_EQ(SjisToUtf8(sjis), text);
        EXPECT_EQ(sjis.find('?'), std::string::npos) << text;
    }
}

TEST(Text, KnownCp932Bytes) {
    EXPECT_EQ(Utf8ToSjis("軟岩Ⅰ"), Bytes({0x93, 0xEE, 0x8A, 0xE2, 0x87, 0x54}));
    EXPECT_EQ(Utf8ToSjis("①"), Bytes({0x87, 0x40}));
    EXPECT_EQ(Utf8ToSjis("ｱ"), Bytes({0xB1}));
    // The wave dash has one code in CP932, read back as the full-width tilde.
    EXPECT_EQ(Utf8ToSjis("〜"), Bytes({0x81, 0x60}));
    EXPECT_EQ(SjisToUtf8(Utf8ToSjis("〜")), "～");
}

TEST(Text, CharactersWithoutCp932FormBecomeQuestionMarks) {
    const struct {
        std::string utf8, sjis;
    } cases[] = {
        {"a€b", "a?b"},
        {"\xF0\x9F\x98\x80", "?"}, // an emoji: one character, one "?"
        {"é", "?"},
        {"x\xFFy", "x?y"},       // not UTF-8 at all
        {"\xE3\x81", "??"},      // a cut-off sequence: one "?" per byte
        {"\xC0\xAF", "??"},      // overlong "/"
        {"\xED\xA0\x80", "???"}, // an encoded surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
    }
}

TEST(Text, UndecodableBytesBecomeReplacementCharacters) {
    const struct {
        std::string sjis, utf8;
    } cases[] = {
        {Bytes({0x80}), kReplacement},
        {Bytes({0xFF, 0xFE}) + "a", kReplacement + kReplacement + "a"},
        {"A" + Bytes({0x81}), "A" + kReplacement},                  // lead byte at the end
        {Bytes({0x81, 0x20}) + "B", kReplacement + " B"},           // lead byte before a blank
        {Bytes({0x85, 0x40}) + "C", kReplacement + "C"},            // a pair without a character
        {Bytes({0x81, 0x40, 0xFD}), "\xE3\x80\x80" + kReplacement}, // ideographic space, then junk
    };
    for (const auto& c : cases) {
        const std::string utf8 = SjisToUtf8(c.sjis);
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_TRUE(IsValidUtf8(utf8));
    }
}

TEST(Text, TruncationNeverSplitsADoubleByteCharacter) {
    const std::string kanji32 = [] {
        std::string s;
        for (int i = 0; i < 32; ++i) {
            s += "岩";
        }
        return s;
    }();
    const std::string sjis64 = Utf8ToSjis(kanji32); // 64 bytes
    ASSERT_EQ(sjis64.size(), 64u);
    const std::string odd = Utf8ToSjis("a" + kanji32); // 65 bytes, pairs start at odd offsets

    const struct {
        std::string input;
        std::size_t max, expectedBytes;
    } cases[] = {
        {sjis64, 64, 64},
        {sjis64, 63, 62},
        {odd, 64, 63},
        {odd, 63, 63},
        {sjis64, 1, 0},
        {sjis64, 0, 0},
        {"abc", 64, 3},
        {std::string(70, '\xB1'), 64, 64}, // half-width kana are single bytes
        {"ab" + Bytes({0x93}), 64, 2},     // a dangling lead byte is dropped
    };
    for (const auto& c : cases) {
        const std::string cut = TruncateSjis(c.input, c.max);
        EXPECT_EQ(cut.size(), c.expectedBytes) << c.max;
        EXPECT_EQ(cut, c.input.substr(0, cut.size()));
        EXPECT_EQ(SjisToUtf8(cut).find(kReplacement), std::string::npos) << c.max;
    }
}

TEST(Text, RecordTextIsCutAtItsByteLimit) {
    const std::string name = "軟岩Ⅰ（風化部）と砂質土の互層、地下水位以下の部分を含む区間";
    const std::string stored = MakeRecordText(name);
    EXPECT_LE(stored.size(), kRecordTextBytes);
    EXPECT_EQ(RecordTextToUtf8(stored), name.substr(0, RecordTextToUtf8(stored).size()));
    EXPECT_LE(MakeRecordText(name, kFileRecordTextBytes).size(), kFileRecordTextBytes);
    EXPECT_EQ(MakeRecordText("粘性土"), Utf8ToSjis("粘性土"));
}

TEST(Text, Utf8Validity) {
    const struct {
        std::string text;
        bool valid;
        std::string repaired;
    } cases[] = {
        {"", true, ""},
        {"abc 土量 😀", true, "abc 土量 😀"},
        {"a\x80z", false, "a" + kReplacement + "z"},
        {"\xC0\xAF", false, kReplacement + kReplacement},
        {"\xED\xA0\x80", false, kReplacement + kReplacement + kReplacement},
        {"\xF4\x90\x80\x80", false, kReplacement + kReplacement + kReplacement + kReplacement},
        {"\xE5\x9C", false, kReplacement + kReplacement},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(ToValidUtf8(c.text), c.repaired) << c.text;
    }
}

} // namespace
} // namespace kavelto
