#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

// One line of the advertising console: its level and text.
struct AdnetConsoleRecord {
    enum Level : int32_t { kInfo = 0, kWarning = 1, kError = 2 };
    int32_t level = kInfo;
    std::string text;
};

// The window that shows the console's lines (the HUD's console window);
// the history below feeds it while it is attached.
class AdnetConsoleView {
public:
    virtual ~AdnetConsoleView() = default;
    virtual void AddMessage(const AdnetConsoleRecord& record) = 0;
    virtual void ShowInspectText(const std::string& text) = 0;
    virtual bool IsWidgetVisible() const = 0;
};

// The advertising client's message history: every line since start-up, so
// a console opened late lists them all.  The advertising manager and the
// billboards write here; the HUD's console window attaches as the view.
// Server texts are stored as plain text, never used as formats.
class AdnetConsole {
public:
    // The newest lines kept: server chat feeds the history too, so it is
    // bounded rather than growing for the whole session.
    static constexpr size_t kHistoryLimit = 1000;

    static void Info(const std::string& text) { Add(AdnetConsoleRecord::kInfo, text); }
    static void Warning(const std::string& text) { Add(AdnetConsoleRecord::kWarning, text); }
    static void Error(const std::string& text) { Add(AdnetConsoleRecord::kError, text); }
    // Only while the window exists and shows.
    static void SetInspectText(const std::string& text);
    static bool IsVisible();

    static const std::deque<AdnetConsoleRecord>& History();
    static void ClearHistory();
    // The window attaches itself (null when it goes).
    static void SetView(AdnetConsoleView* view);
    static AdnetConsoleView* GetView();

    // "#FFFFFF", "#FFFF00", "#FF0000" for info, warning, error.
    static const char* LevelColor(int32_t level);

private:
    static void Add(int32_t level, const std::string& text);
};

// The process-wide state of the console (installed with the shell).
struct AdnetConsoleState {
    std::deque<AdnetConsoleRecord> history;
    AdnetConsoleView* view = nullptr;
};
