#pragma once
#include <string>

#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIText;

// The window that shows the chat of a player a game master watches, and
// keeps every shown line in a log file "<server>_<player>.log" in the
// working folder, appended to across runs.  The chat manager makes one per
// watched name on a copy of the page "Snoop" and hands it the lines.
class SnoopOverlay : public HUDWindow {
public:
    // Each part of the log file's name keeps at most this many bytes.
    static constexpr size_t kMaxNamePart = 64;

    SnoopOverlay() = default;
    ~SnoopOverlay() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* button) override;

    // Shows the line at the end of the text (following it when the reader
    // was at the end) and logs it, also without the text widget.
    void AppendLine(const std::u16string& text);
    void AddLine(const std::u16string& text) { AppendLine(text); }
    // Appends the stamped line to the log, opening it on first use; a file
    // that cannot be opened loses the line and is reported once.
    void WriteLogLine(const std::u16string& text);

    void SetWatchedName(const std::u16string& name) { mWatchedName = name; }
    const std::u16string& GetWatchedName() const { return mWatchedName; }
    void SetServerName(const std::u16string& name) { mServerName = name; }
    UIText* GetText() const { return mText; }
    UIText* GetTitle() const { return mTitleText; }

    // The log file's name: both names as UTF-8 with every character but
    // letters, digits, "-" and "_" made "_", each cut to 64 bytes.
    static std::string LogFileName(const std::u16string& server, const std::u16string& name);
    // "MM/DD/YYYY hh:mm:ss  : " of the local time (12-hour clock).
    static std::string Stamp(int64_t seconds);

private:
    void CloseLog();

    UIButton* mCancelButton = nullptr;
    UIText* mText = nullptr;
    UIText* mTitleText = nullptr;
    std::u16string mWatchedName;
    std::u16string mServerName;
    int mLogFile = -1;
    bool mOpenFailureReported = false;
};
