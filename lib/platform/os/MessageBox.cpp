/*
 * Sends message boxes and debug text to replaceable sinks. Without a sink, boxes go to standard
 * error and debug text is dropped. The sinks are shared by the whole process and nothing here
 * locks them.
 */
#include "platform/os/MessageBox.h"

#include "platform/FileLocal.h"

#include <cstdio>

namespace platform::os {

namespace {
namespace FILE_LOCAL {
// A function-local static is built on first use, so a sink can be set even during static
// initialisation.
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}
std::function<void(const char*)>& DebugSink() {
    static std::function<void(const char*)> sink;
    return sink;
}
}  // namespace FILE_LOCAL
}  // namespace

void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    if (FILE_LOCAL::Sink()) {
        // The sink gets no icon; only the standard error form shows the severity.
        FILE_LOCAL::Sink()(title, text);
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
    FILE_LOCAL::Sink() = std::move(sink);
}

void OutputDebugText(const char* text) {
    if (FILE_LOCAL::DebugSink() && text != nullptr) {
        FILE_LOCAL::DebugSink()(text);
    }
}

void SetDebugOutputSink(std::function<void(const char*)> sink) {
    FILE_LOCAL::DebugSink() = std::move(sink);
}

}  // namespace platform::os
