/*
 * Shows a watched player's chat lines in a text widget and copies each one, with a time stamp, to
 * an append-only log file. AppendLine is the way in: it updates the widget when there is one, then
 * passes the line to WriteLogLine, which opens the file on demand. The shared state is the
 * descriptor in mLogFile, with -1 for closed; hiding the window leaves it open. The server and
 * watched names must be set before the first line, because the file name is built from them at
 * opening.
 */
#include "knclient/hud/chat/SnoopOverlay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/text/Utf8.h"
#include "knclient/hud/chat/AppendFile.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

bool IsKept(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'-' || unit == u'_';
}

// A name from outside as one safe part of a file name: no separator, no
// dot, no control character can remain.
std::string SafePart(const std::u16string& name) {
    std::u16string kept;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        // A surrogate pair is one character.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] <= 0xDFFF) {
            ++i;
        }
        kept.push_back(IsKept(unit) ? unit : u'_');
    }
    std::string out = WideToUtf8(kept);
    // Only ASCII is left at this point, so a byte is a character and the cut cannot split a UTF-8
    // sequence.
    if (out.size() > SnoopOverlay::kMaxNamePart) {
        out.resize(SnoopOverlay::kMaxNamePart);
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

SnoopOverlay::~SnoopOverlay() {
    // The own detach saves the layout and drops its callback while the widget is still held; the
    // base detach follows only when a widget remains.
    SnoopOverlay::DetachWidget();
    CloseLog();
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

bool SnoopOverlay::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mCancelButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("CancelButton", UITypeId::Button));
    if (mCancelButton != nullptr) {
        mCancelButton->AddCallback(this);
    }
    mText = static_cast<UIText*>(widget->GetObjectFromPathTyped("Text", UITypeId::Text));
    if (mText != nullptr) {
        mText->SetLocalText(std::u16string());
    }
    if (auto* scroll = static_cast<UIScrollbar*>(
            widget->GetObjectFromPathTyped("TextScroll", UITypeId::Scrollbar));
        scroll != nullptr && mText != nullptr) {
        (void)scroll->SetTarget(mText);
    }
    mTitleText = static_cast<UIText*>(widget->GetObjectFromPathTyped("TitleText", UITypeId::Text));
    (void)LoadLayout();
    return true;
}

void SnoopOverlay::DetachWidget() {
    // Closed before the widget test, so the descriptor is released even when no window was
    // attached. A later line opens the file again and appends.
    CloseLog();
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    if (mCancelButton != nullptr) {
        mCancelButton->RemoveCallback(this);
    }
    mCancelButton = nullptr;
    mText = nullptr;
    mTitleText = nullptr;
}

void SnoopOverlay::OnButtonPressed(UIWidget* button) {
    // The log stays open; the next line shows the window again.
    if (button != nullptr && button == mCancelButton) {
        Hide();
    }
}

void SnoopOverlay::AppendLine(const std::u16string& text) {
    if (mText != nullptr) {
        const UIPoint extent = mText->GetScrollExtent();
        const UIPoint scroll = mText->GetScrollLocation();
        const UIPoint size = mText->GetSize();
        // Measured before the append, which changes the extent. With a height of 100, an extent of
        // 300 and a scroll of 200 the reader is at the end; if the text grows to 315, the view
        // moves to 215.
        const bool atEnd = scroll.x + size.x == extent.x && scroll.y + size.y == extent.y;
        mText->AppendLocalText(text + u"\n");
        if (atEnd) {
            const UIPoint grown = mText->GetScrollExtent();
            mText->ScrollToPoint(
                UIPoint(std::max(0, grown.x - size.x), std::max(0, grown.y - size.y)));
        }
    }
    WriteLogLine(text);
}

void SnoopOverlay::WriteLogLine(const std::u16string& text) {
    if (mLogFile < 0) {
        const std::string name = LogFileName(mServerName, mWatchedName);
        // Never through a link someone placed under that name, and readable
        // by the user alone: the lines are another player's chat.
        mLogFile =
            ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (mLogFile < 0) {
            // Each further line tries the open again, but only the first failure is logged.
            if (!mOpenFailureReported) {
                mOpenFailureReported = true;
                klog::Warning("SnoopOverlay", "WriteLogLine", "The log %s could not be opened: %s",
                              name.c_str(), std::strerror(errno));
            }
            return;
        }
    }
    const GameClock* clock = GameClock::Get();
    const std::string line =
        Stamp(clock != nullptr ? clock->wallSeconds : 0) + WideToUtf8(text) + "\n";
    if (!appendfile::WriteAll(mLogFile, line)) {
        klog::Warning("SnoopOverlay", "WriteLogLine", "A line of the snoop log was not written: %s",
                      std::strerror(errno));
    }
}

void SnoopOverlay::CloseLog() {
    if (mLogFile >= 0) {
        ::close(mLogFile);
        // The reset makes a second close a no-op and lets WriteLogLine open the file anew.
        mLogFile = -1;
    }
}

std::string SnoopOverlay::LogFileName(const std::u16string& server, const std::u16string& name) {
    // Server "Ko.r" and player "A b" give "Ko_r_A_b.log".
    return FILE_LOCAL::SafePart(server) + "_" + FILE_LOCAL::SafePart(name) + ".log";
}

std::string SnoopOverlay::Stamp(int64_t seconds) {
    const auto time = static_cast<time_t>(seconds);
    struct tm local {};
    char text[128] = {};
    // strftime returns 0 when the text does not fit; the line is then logged without a stamp.
    if (localtime_r(&time, &local) == nullptr ||
        std::strftime(text, sizeof text, "%m/%d/%Y %I:%M:%S  : ", &local) == 0) {
        return std::string();
    }
    return text;
}
