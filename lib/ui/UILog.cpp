/*
 * Writes UI messages as raw bytes to a file opened on the first one. The stream operators all end
 * in the string_view overload, the single place that writes.
 */
#include "ui/UILog.h"

#include <cstdio>

#include "core/Services.h"
#include "ui/UIUtils.h"

UILog::UILog() : UILog("ui.log") {}

UILog::UILog(std::string path) : mPath(std::move(path)) {}

UILog& UILog::Get() {
    return Services::Require<UILog>();
}

std::ofstream& UILog::Stream() {
    // Marked before the open is tried, so a failed open is not repeated for each message.
    if (!mOpened) {
        mOpened = true;
        mFile.open(mPath, std::ios::out | std::ios::trunc | std::ios::binary);
    }
    return mFile;
}

UILog& UILog::operator<<(const char* text) {
    return *this << std::string_view(text != nullptr ? text : "");
}

UILog& UILog::operator<<(std::string_view text) {
    std::ofstream& file = Stream();
    if (file.is_open()) {
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return *this;
}

UILog& UILog::operator<<(std::u16string_view text) {
    return *this << std::string_view(UIUtils::WideToNarrow(text));
}

UILog& UILog::operator<<(char c) {
    return *this << std::string_view(&c, 1);
}

UILog& UILog::operator<<(int value) {
    return *this << std::string_view(std::to_string(value));
}

void UILog::Flush() {
    if (mFile.is_open()) {
        mFile.flush();
    }
}

std::string UILog::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned value matters where char is signed: bytes from 0x80 up would compare below
        // 0x20 and be escaped. A tab becomes \x09, while UTF-8 text passes unchanged.
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    return out;
}
