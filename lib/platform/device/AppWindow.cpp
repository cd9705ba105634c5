/*
 * Plays a queued script back as window events, with polling and waiting both ending in Take.
 * Window calls only record their arguments, which the getters then report.
 */
#include "platform/device/AppWindow.h"

namespace platform::device {

bool ScriptedAppWindow::GetUsableBounds(Rect& out) {
    out = usable;
    return true;
}

bool ScriptedAppWindow::GetDisplayBounds(Rect& out) {
    out = display;
    return true;
}

bool ScriptedAppWindow::Create(const std::string& text, const Rect& client, bool full,
                               std::string& error) {
    // A refused creation returns before the title, rectangle and existence flag change.
    if (failCreate) {
        error = "the scripted window refuses creation";
        return false;
    }
    title = text;
    client_ = client;
    fullScreen = full;
    exists_ = true;
    return true;
}

void ScriptedAppWindow::Place(const Rect& client, bool full) {
    client_ = client;
    fullScreen = full;
}

bool ScriptedAppWindow::GetClientRect(Rect& out) {
    out = client_;
    return exists_;
}

bool ScriptedAppWindow::Take(WindowEvent& out) {
    if (events_.empty()) {
        // This close is made up, not queued, so each further call gets it again.
        out = {WindowEventKind::kClose, 0, 0};
        return true;
    }
    const Entry entry = events_.front();
    events_.pop_front();
    out = entry.event;
    // The rectangle moves before the caller sees the event, so GetClientRect already answers with
    // the new size.
    if (entry.resize) {
        client_ = entry.client;
    }
    return !entry.idle;
}

bool ScriptedAppWindow::PollEvent(WindowEvent& out) {
    ++polls;
    return Take(out);
}

bool ScriptedAppWindow::WaitEvent(WindowEvent& out) {
    ++waits;
    // With leading idle entries gone, Take finds a real event or an empty queue, so waiting
    // returns true.
    while (!events_.empty() && events_.front().idle) {
        events_.pop_front();
    }
    return Take(out);
}

}  // namespace platform::device
