#include "platform/os/MessageBox.h"

#include <cstdio>

namespace platform::os {

namespace message_box_detail {
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}
std::function<void(const char*)>& DebugSink() {
    static std::function<void(const char*)> sink;
    return sink;
}
}  // namespace message_box_detail

void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    if (message_box_detail::Sink()) {
        message_box_detail::Sink()(title, text);
        return;
    }
    const char* kind = icon == MessageBoxIcon::kError     ? "error"
                       : icon == MessageBoxIcon::kWarning ? "warning"
                                                          : "information";
    std::fflush(stdout);
    std::fprintf(stderr, "[%s] %s\n%s", kind, title.c_str(), text.c_str());
    if (text.empty() || text.back() != '\n') {
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

void SetMessageBoxSink(MessageBoxSink sink) {
    message_box_detail::Sink() = std::move(sink);
}

void OutputDebugText(const char* text) {
    if (message_box_detail::DebugSink() && text != nullptr) {
        message_box_detail::DebugSink()(text);
    }
}

void SetDebugOutputSink(std::function<void(const char*)> sink) {
    message_box_detail::DebugSink() = std::move(sink);
}

}  // namespace platform::os
