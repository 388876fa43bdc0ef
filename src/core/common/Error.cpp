/*
 * Turns failures into the user's text: a fixed message gets its one %d or %s value, file errors
 * get the system's reason on a second line, each Raise function throws the result as
 * EKaveltoError, and UserMessage maps any caught exception to what the front ends show.
 */
#include "core/common/Error.h"

#include <charconv>
#include <new>

namespace kavelto {

namespace {

// Only the first occurrence is replaced; a text without the placeholder comes back unchanged.
std::string ReplaceFirst(std::string_view text, std::string_view placeholder, std::string_view value) {
    std::string result(text);
    const auto pos = result.find(placeholder);
    if (pos != std::string::npos) {
        result.replace(pos, placeholder.size(), value);
    }
    return result;
}

// The path fills the %s; an empty reason adds no newline, so the message stays one line.
std::string FileErrorText(std::string_view text, std::string_view path, std::string_view reason) {
    std::string message = FormatMessage(text, path);
    if (!reason.empty()) {
        message += '\n';
        message += reason;
    }
    return message;
}

} // namespace

std::string FormatMessage(std::string_view text, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec; // 16 characters always hold an int
    return ReplaceFirst(text, "%d", std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

std::string FormatMessage(std::string_view text, std::string_view value) {
    return ReplaceFirst(text, "%s", value);
}

std::string UserMessage(const std::exception& e) {
    // The program's own error is checked first, so its message passes through untouched.
    if (dynamic_cast<const EKaveltoError*>(&e) != nullptr)
        return e.what();
    // std::length_error is what a container says when asked for more than any
    // allocation can hold: for the engineer that is memory running out too.
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr ||
        dynamic_cast<const std::length_error*>(&e) != nullptr)
        return std::string(kOutOfMemoryText);
    // Any other exception gets the internal-error text, with what() on a second line only when it
    // is non-empty.
    std::string message(kInternalErrorText);
    const std::string_view detail = e.what();
    if (!detail.empty()) {
        message += '\n';
        message += detail;
    }
    return message;
}

void RaiseOverflow() {
    throw EKaveltoError(std::string(kOverflowText));
}

void RaiseListIndex(int index) {
    throw EKaveltoError(FormatMessage(kListIndexText, index));
}

void RaiseRange() {
    throw EKaveltoError(std::string(kRangeText));
}

void RaiseWriteError(std::string_view path, std::string_view reason) {
    throw EKaveltoError(FileErrorText(kWriteErrorText, path, reason));
}

void RaiseReadError(std::string_view path, std::string_view reason) {
    throw EKaveltoError(FileErrorText(kReadErrorText, path, reason));
}

} // namespace kavelto
