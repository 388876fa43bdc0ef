/*
 * Turns a stream of Begin, Key, Value and End calls into indented JSON text. It keeps only the
 * open containers and a text buffer, and hands that buffer to the stream in chunks of about a
 * megabyte. Every key and value passes through BeforeItem first, which checks the call against the
 * nesting and writes the comma, line break and indent. Close writes the closing bracket.
 * WriteJsonFile connects the writer to the safe replace through a stream buffer that holds back
 * any failure of the sink until Finish has flushed the last chunk.
 */
#include "cli/JsonWriter.h"

#include "core/common/Error.h"
#include "core/document/ReplaceFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <span>
#include <stdexcept>
#include <streambuf>

namespace kavelto::cli {

namespace {

// The buffer goes out once it reaches this size. The check runs only before a key or an array
// item, so one long text can push the buffer past the limit.
constexpr std::size_t kFlushSize = std::size_t(1) << 20;
constexpr int kIndent = 2;

// Hands what the writer streams to the file's sink. A stream swallows what its buffer
// throws; the failure is kept and thrown again once the text is done.
class TSinkBuffer final : public std::streambuf {
public:
    // Keeps only a reference to the sink, which must outlive this buffer; in WriteJsonFile both
    // live inside the same ReplaceFile callback.
    explicit TSinkBuffer(const TByteWriter::TFlush& sink) : FSink(sink) {}
    void RethrowFailure() const {
        if (FFailure)
            std::rethrow_exception(FFailure);
    }

protected:
    // After the first failure every later write is refused with 0, which puts the ostream into a
    // bad state; the failure itself waits in FFailure for RethrowFailure.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (FFailure)
            return 0;
        try {
            FSink(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s), std::size_t(n)));
        } catch (...) {
            FFailure = std::current_exception();
            return 0;
        }
        return n;
    }
    // A single character goes through xsputn so that it shares its failure handling; an eof
    // character writes nothing and is reported as success.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

private:
    const TByteWriter::TFlush& FSink;
    std::exception_ptr FFailure;
};

} // namespace

TJsonWriter::TJsonWriter(std::ostream& out) : FOut(out) {
    FBuffer.reserve(kFlushSize + 4096);
}

void TJsonWriter::BeforeItem(bool isKey) {
    if (FLevels.empty()) {
        if (FTopWritten || isKey)
            throw std::logic_error("TJsonWriter: one top value only, and no key outside an object");
        FTopWritten = true;
        return;
    }
    TLevel& level = FLevels.back();
    // After a key the value stays on the key's line, with no separator and no indent, and
    // FAfterKey is spent.
    if (level.IsObject && !isKey) {
        if (!FAfterKey)
            throw std::logic_error("TJsonWriter: a value in an object needs a key");
        FAfterKey = false;
        return;
    }
    if (!level.IsObject && isKey)
        throw std::logic_error("TJsonWriter: a key inside an array");
    if (FAfterKey)
        throw std::logic_error("TJsonWriter: two keys in a row");
    if (FBuffer.size() >= kFlushSize)
        Flush();
    // A key or array item starts a new line, after a comma unless it is the first in its
    // container; the indent is two spaces per open container, so an item in an object inside an
    // array gets four.
    Raw(level.HasItems ? ",\n" : "\n");
    level.HasItems = true;
    FBuffer.append(FLevels.size() * kIndent, ' ');
}

void TJsonWriter::BeginObject() {
    BeforeItem(false);
    Raw("{");
    FLevels.push_back({true, false});
}

void TJsonWriter::BeginArray() {
    BeforeItem(false);
    Raw("[");
    FLevels.push_back({false, false});
}

void TJsonWriter::Close(bool object) {
    if (FLevels.empty() || FLevels.back().IsObject != object || FAfterKey)
        throw std::logic_error("TJsonWriter: closing what is not open");
    // An empty container closes on the same line as {} or [], as dump(2) writes it; otherwise the
    // bracket goes on a new line indented to the parent's depth, which is taken after pop_back.
    const bool hadItems = FLevels.back().HasItems;
    FLevels.pop_back();
    if (hadItems) {
        Raw("\n");
        FBuffer.append(FLevels.size() * kIndent, ' ');
    }
    Raw(object ? "}" : "]");
}

void TJsonWriter::EndObject() {
    Close(true);
}

void TJsonWriter::EndArray() {
    Close(false);
}

void TJsonWriter::Key(std::string_view key) {
    BeforeItem(true);
    WriteText(key);
    Raw(": ");
    FAfterKey = true;
}

void TJsonWriter::Value(bool value) {
    BeforeItem(false);
    Raw(value ? "true" : "false");
}

void TJsonWriter::Null() {
    BeforeItem(false);
    Raw("null");
}

void TJsonWriter::Value(double value) {
    BeforeItem(false);
    if (!std::isfinite(value)) {
        Raw("null");
        return;
    }
    // nlohmann's own shortest round-trip text (Grisu2, ".0" on whole numbers, exponent outside
    // 1e-5..1e15), which std::to_chars does not reproduce digit for digit.
    char text[64];
    char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
    FBuffer.append(text, std::size_t(end - text));
}

void TJsonWriter::Value(std::string_view utf8) {
    BeforeItem(false);
    WriteText(utf8);
}

// dump(-1) gives the quoted, escaped text with no indent, keeps non-ASCII bytes as UTF-8 and
// replaces invalid sequences instead of throwing.
void TJsonWriter::WriteText(std::string_view utf8) {
    // Texts are few (keys, titles, names), so nlohmann's escaping serves them as it always did.
    FBuffer +=
        nlohmann::ordered_json(utf8).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void TJsonWriter::WriteInteger(std::int64_t value) {
    BeforeItem(false);
    // 24 bytes hold any 64-bit integer: the longest, the lowest signed value, has 20 characters
    // with its sign.
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, value);
    FBuffer.append(text, std::size_t(r.ptr - text));
}

void TJsonWriter::WriteUnsigned(std::uint64_t value) {
    BeforeItem(false);
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, value);
    FBuffer.append(text, std::size_t(r.ptr - text));
}

void TJsonWriter::Raw(std::string_view text) {
    FBuffer.append(text);
}

void TJsonWriter::Flush() {
    // Stream errors are not checked here; with WriteJsonFile they surface through the stream
    // buffer's RethrowFailure.
    FOut.write(FBuffer.data(), std::streamsize(FBuffer.size()));
    FBuffer.clear();
}

void TJsonWriter::Finish() {
    if (!FLevels.empty() || !FTopWritten)
        throw std::logic_error("TJsonWriter: the document is not complete");
    Raw("\n");
    Flush();
    FOut.flush();
}

void WriteJsonFile(const std::string& path, const std::function<void(TJsonWriter&)>& write) {
    // Through the safe replace: a full disk, a failed write or a killed tool leaves the
    // previous file as it was, and no half file that a script could take for a result.
    ReplaceFile(path, [&write](const TByteWriter::TFlush& sink) {
        TSinkBuffer buffer(sink);
        std::ostream out(&buffer);
        TJsonWriter writer(out);
        write(writer);
        // Finish flushes the last chunk, so the sink's failure is rethrown only after it; a
        // document that `write` left incomplete throws logic_error from Finish instead.
        writer.Finish();
        buffer.RethrowFailure();
    });
}

} // namespace kavelto::cli
