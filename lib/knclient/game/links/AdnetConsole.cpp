/*
 * Keeps the console's lines in one process-wide state fetched from Services, and passes each new
 * line to the attached view. The history fills with or without a view; inspect text is not stored
 * and goes only to a visible one.
 */
#include "knclient/game/links/AdnetConsole.h"

#include "core/Services.h"

namespace {

AdnetConsoleState& State() {
    return Services::Require<AdnetConsoleState>();
}

}  // namespace

void AdnetConsole::Add(int32_t level, const std::string& text) {
    AdnetConsoleState& state = State();
    state.history.push_back(AdnetConsoleRecord{level, text});
    while (state.history.size() > kHistoryLimit) {
        state.history.pop_front();
    }
    if (state.view != nullptr) {
        state.view->AddMessage(state.history.back());
    }
}

void AdnetConsole::SetInspectText(const std::string& text) {
    AdnetConsoleView* view = State().view;
    if (view != nullptr && view->IsWidgetVisible()) {
        view->ShowInspectText(text);
    }
}

bool AdnetConsole::IsVisible() {
    const AdnetConsoleView* view = State().view;
    return view != nullptr && view->IsWidgetVisible();
}

const std::deque<AdnetConsoleRecord>& AdnetConsole::History() {
    return State().history;
}

void AdnetConsole::ClearHistory() {
    State().history.clear();
}

void AdnetConsole::SetView(AdnetConsoleView* view) {
    // The pointer is not owned, so the window must set null before it is destroyed; attaching does
    // not replay the history.
    State().view = view;
}

AdnetConsoleView* AdnetConsole::GetView() {
    return State().view;
}

const char* AdnetConsole::LevelColor(int32_t level) {
    switch (level) {
        case AdnetConsoleRecord::kWarning:
            return "#FFFF00";
        case AdnetConsoleRecord::kError:
            return "#FF0000";
        default:
            return "#FFFFFF";
    }
}
