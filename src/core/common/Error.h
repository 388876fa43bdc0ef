#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavelto {

// The one error type of the program. Its message is the Japanese text shown to the user
// (UTF-8); the UI shows it in an error box titled "Kavelto", the CLI prints it and fails.
class EKaveltoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts of the errors that the program raises without a message of their own.
inline constexpr std::string_view kOverflowText = "整数オーバーフローが発生しました。";
inline constexpr std::string_view kListIndexText = "リストのインデックスが範囲外です (%d)。"; // %d: the index
inline constexpr std::string_view kRangeText = "範囲チェックエラーが発生しました。";
inline constexpr std::string_view kWriteErrorText = "ファイル「%s」を書き込めません。"; // %s: the path
inline constexpr std::string_view kReadErrorText = "ファイル「%s」を読み込めません。";  // %s: the path
// Failures that are not the program's own: memory ran out, or something the
// program does not expect (the library's own text follows on a second line).
inline constexpr std::string_view kOutOfMemoryText = "メモリが不足しています。";
inline constexpr std::string_view kInternalErrorText = "内部エラーが発生しました。";

// 32-bit integer arithmetic or a conversion to a 32-bit integer left the range.
[[noreturn]] void RaiseOverflow();
// A list was addressed outside its elements.
[[noreturn]] void RaiseListIndex(int index);
// A value lies outside the range the operation allows.
[[noreturn]] void RaiseRange();
// A file could not be written or read; reason is the system's explanation (may be empty,
// then the message has no second line).
[[noreturn]] void RaiseWriteError(std::string_view path, std::string_view reason);
[[noreturn]] void RaiseReadError(std::string_view path, std::string_view reason);

// The text the engineer reads for any exception: the program's own message as
// it is; for an allocation that failed (or a size no allocation can have) the
// out-of-memory message; for anything else the internal-error message with the
// library's detail on a second line. The front ends show nothing else.
std::string UserMessage(const std::exception& e);

// Replaces the first "%d" (or "%s") of text by the value; for messages with one argument.
std::string FormatMessage(std::string_view text, int value);
std::string FormatMessage(std::string_view text, std::string_view value);

} // namespace kavelto
