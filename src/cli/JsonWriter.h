#pragma once

// JSON output of the batch tool, written as it is produced. A project of a
// million mesh points gives half a gigabyte of JSON; built as one document in
// memory first it took many times the project's own memory. The writer holds
// only a small buffer and the nesting, and its text is exactly that of
// nlohmann::ordered_json::dump(2) of the same values (two-space indent, the
// same number text, invalid UTF-8 in texts replaced by U+FFFD), so that
// scripts see no difference.
//
//   WriteJsonFile(path, [&](TJsonWriter& w) {
//       w.Object([&] {
//           w.Member("Title", doc.Title());
//           w.MemberArray("GridList", [&] {
//               for (...) w.Object([&] { w.Member("X", g.X); w.Member("LAYER", g.LAYER); });
//           });
//       });
//   });

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kavelto::cli {

class TJsonWriter {
public:
    explicit TJsonWriter(std::ostream& out);
    TJsonWriter(const TJsonWriter&) = delete;
    TJsonWriter& operator=(const TJsonWriter&) = delete;

    // Containers. Inside an object every value follows a Key; misuse throws std::logic_error.
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);

    // Scalars. Reals that are not finite are written as null.
    void Value(bool value);
    void Value(double value);
    void Value(std::string_view utf8);
    void Value(const char* utf8) { Value(std::string_view(utf8)); }
    void Value(const std::string& utf8) { Value(std::string_view(utf8)); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) void Value(T value) {
        if constexpr (std::is_signed_v<T>)
            WriteInteger(std::int64_t(value));
        else
            WriteUnsigned(std::uint64_t(value));
    }
    void Null();

    // Sequences as arrays, element by element.
    template <class T, std::size_t N>
    void Value(const std::array<T, N>& values) {
        BeginArray();
        for (const T& v : values)
            Value(v);
        EndArray();
    }
    template <class T>
    void Value(const std::vector<T>& values) {
        BeginArray();
        for (const T& v : values)
            Value(v);
        EndArray();
    }

    // Shorthands: a member of the current object, and containers whose content `body` writes.
    template <class T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }
    template <class F>
    void Object(F&& body) {
        BeginObject();
        body();
        EndObject();
    }
    template <class F>
    void Array(F&& body) {
        BeginArray();
        body();
        EndArray();
    }
    template <class F>
    void MemberObject(std::string_view key, F&& body) {
        Key(key);
        Object(body);
    }
    template <class F>
    void MemberArray(std::string_view key, F&& body) {
        Key(key);
        Array(body);
    }

    // Ends the text with a newline (as the files always did) and hands everything to the
    // stream. The top value must be complete.
    void Finish();

private:
    struct TLevel {
        bool IsObject = false;
        bool HasItems = false;
    };

    // Separator, line break and indent before a value or key in the current container.
    void BeforeItem(bool isKey);
    void Close(bool object);
    void WriteInteger(std::int64_t value);
    void WriteUnsigned(std::uint64_t value);
    void WriteText(std::string_view utf8);
    void Raw(std::string_view text);
    void Flush();

    std::ostream& FOut;
    std::string FBuffer;
    std::vector<TLevel> FLevels;
    bool FAfterKey = false;
    bool FTopWritten = false;
};

// Writes a file through a TJsonWriter that `write` fills with one top value, by the safe
// replace of project files: a file that cannot be written raises the program's write error,
// and the previous file stays whole.
void WriteJsonFile(const std::string& path, const std::function<void(TJsonWriter&)>& write);

} // namespace kavelto::cli
