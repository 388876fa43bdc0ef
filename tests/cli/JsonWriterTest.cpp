// The streaming writer's text against nlohmann's dump(2) of the same values: scripts that read
// the batch tool's JSON must see the text they saw when the tool built the whole document first.

#include "cli/JsonWriter.h"

#include "core/common/Error.h"
#include "core/common/FileSizeLimit.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace kavelto::cli {
namespace {

using json = nlohmann::ordered_json;

std::string Dumped(const json& j) {
    return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

template <class F>
std::string Streamed(F&& write) {
    std::ostringstream out;
    TJsonWriter w(out);
    write(w);
    w.Finish();
    return out.str();
}

// Numbers where a shortest-text algorithm of our own would part from nlohmann's: whole reals,
// the switch to exponents at both ends, negative zero, sentinels, non-finite values, the
// extremes of the integer types the records use.
TEST(JsonWriter, NumbersAsNlohmannWritesThem) {
    const std::vector<double> reals = {0.0,
                                       -0.0,
                                       20.0,
                                       0.1,
                                       1.0 / 3.0,
                                       -12.345,
                                       1e15,
                                       1e16,
                                       123456789012345678.0,
                                       1e-4,
                                       1e-5,
                                       0.000123456,
                                       1e99,
                                       1e50,
                                       5e-324,
                                       std::numeric_limits<double>::max(),
                                       std::nan(""),
                                       std::numeric_limits<double>::infinity()};
    for (double v : reals) {
        EXPECT_EQ(Streamed([&](TJsonWriter& w) { w.Value(v); }), Dumped(json(v))) << v;
    }
    EXPECT_EQ(Streamed([](TJsonWriter& w) {
                  w.Array([&] {
                      w.Value(std::numeric_limits<std::int32_t>::min());
                      w.Value(std::numeric_limits<std::int32_t>::max());
                      w.Value(std::numeric_limits<std::uint32_t>::max());
                      w.Value(std::int64_t(-1));
                      w.Value(true);
                      w.Null();
                  });
              }),
              Dumped(json::array(
                  {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                   std::numeric_limits<std::uint32_t>::max(), std::int64_t(-1), true, nullptr})));
}

// Texts typed into a project may hold anything: quotes, control characters, Japanese, bytes that
// are no UTF-8 at all (replaced, so the JSON stays valid).
TEST(JsonWriter, TextsEscapedAsNlohmannEscapesThem) {
    const std::vector<std::string> texts = {
        "",         "造成工事　第２工区", "a\"b\\c",     "tab\there\r\n", std::string("nul\0x", 5),
        "\x7f\x01", "bad \xff\xfe utf8",  "cut \xe9\x80"};
    for (const std::string& t : texts) {
        EXPECT_EQ(Streamed([&](TJsonWriter& w) { w.Object([&] { w.Member(t, t); }); }),
                  Dumped(json::object({{t, t}})));
    }
}

// Nesting and layout: empty containers stay on one line, nested ones indent by two per level,
// arrays of records and of arrays as the result lists hold them.
TEST(JsonWriter, NestingAsNlohmannLaysItOut) {
    const std::array<std::array<std::int32_t, 6>, 2> cv{{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}};
    const std::vector<std::int32_t> none;
    const std::string streamed = Streamed([&](TJsonWriter& w) {
        w.Object([&] {
            w.MemberArray("Empty", [] {});
            w.MemberObject("EmptyObject", [] {});
            w.Member("None", none);
            w.Member("CV", cv);
            w.MemberArray("List", [&] {
                for (int i = 0; i < 2; ++i)
                    w.Object([&] {
                        w.Member("Num", i);
                        w.MemberArray("LineList", [&] {
                            w.Object([&] {
                                w.Member("X", 1.5);
                                w.Member("Y", -2.0);
                            });
                        });
                    });
            });
            w.MemberArray("Nested", [&] { w.Array([&] { w.Array([] {}); }); });
        });
    });
    json expected;
    expected["Empty"] = json::array();
    expected["EmptyObject"] = json::object();
    expected["None"] = none;
    expected["CV"] = cv;
    expected["List"] = json::array();
    for (int i = 0; i < 2; ++i)
        expected["List"].push_back({{"Num", i}, {"LineList", json::array({{{"X", 1.5}, {"Y", -2.0}}})}});
    expected["Nested"] = json::array({json::array({json::array()})});
    EXPECT_EQ(streamed, Dumped(expected));
}

// A long document goes out in pieces; what arrives is whole.
TEST(JsonWriter, LongOutputArrivesWhole) {
    std::vector<double> values(300000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = double(i) / 7.0;
    EXPECT_EQ(Streamed([&](TJsonWriter& w) { w.Value(values); }), Dumped(json(values)));
}

// Misuse is a programming error found at once, not a broken file found later by a script.
TEST(JsonWriter, MisuseThrows) {
    std::ostringstream out;
    {
        TJsonWriter w(out);
        w.BeginObject();
        EXPECT_THROW(w.Value(1), std::logic_error); // a value without a key
        EXPECT_THROW(w.EndArray(), std::logic_error);
        EXPECT_THROW(w.Finish(), std::logic_error); // the object is still open
    }
    {
        TJsonWriter w(out);
        w.BeginArray();
        EXPECT_THROW(w.Key("X"), std::logic_error);
    }
    {
        TJsonWriter w(out);
        w.Value(1);
        EXPECT_THROW(w.Value(2), std::logic_error); // one top value only
    }
}

// A failed write leaves no half file behind that a script could take for a result, and the
// previous result stays whole.
TEST(JsonWriter, AFailedWriteKeepsThePreviousFile) {
    const auto path = std::filesystem::temp_directory_path() / "kavelto_json_writer_test.json";
    std::ofstream(path) << "old";
    EXPECT_THROW(WriteJsonFile(path.string(),
                               [](TJsonWriter& w) {
                                   w.BeginArray();
                                   w.Value(1);
                                   throw std::runtime_error("stopped");
                               }),
                 std::runtime_error);
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "old");
    }
    WriteJsonFile(path.string(), [](TJsonWriter& w) { w.Value(std::vector<int>{1, 2}); });
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[\n  1,\n  2\n]\n");
    std::filesystem::remove(path);
}

// The disk fills up in the middle of a long result: the error names the file, the previous
// result is still there and nothing else is.
TEST(JsonWriter, AFullDiskKeepsThePreviousFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("kavelto_json_full_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "volumes.json";
    std::ofstream(path) << "[1]\n";
    std::string message;
    {
        test::TFileSizeLimit limit(4096);
        try {
            WriteJsonFile(path.string(), [](TJsonWriter& w) { w.Value(std::vector<int>(100000, 12345)); });
        } catch (const EKaveltoError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message.rfind("ファイル「" + path.string() + "」を書き込めません。", 0), 0u) << message;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[1]\n");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kavelto::cli
