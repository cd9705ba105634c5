// The chat log ("chat.log" in the working folder) and the chat filter with
// its settings mirrored to the server.
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/text/Utf8.h"
#include "core/text/WideText.h"
#include "knclient/hud/chat/AppendFile.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/chat/SnoopOverlay.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/StringTable.h"

void ClientChatManager::WriteChatLog(const std::u16string& line) {
    if (mLogFile < 0) {
        // Never through a link someone placed under that name, and readable
        // by the user alone: the lines are other players' chat.
        mLogFile =
            ::open(kLogFileName, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (mLogFile < 0) {
            if (!mLogFailureReported) {
                mLogFailureReported = true;
                klog::Warning("ClientChatManager", "WriteChatLog", "%s could not be opened: %s",
                              kLogFileName, std::strerror(errno));
            }
            return;
        }
    }
    std::u16string text = line;
    // Drops the line's leading colour code and doubles other backslashes.
    SanitizeOutgoingText(text);
    const GameClock* clock = GameClock::Get();
    // Surrogate pairs are joined into one 4-byte sequence.
    const std::string bytes =
        SnoopOverlay::Stamp(clock != nullptr ? clock->wallSeconds : 0) + WideToUtf8(text) + "\n";
    if (!appendfile::WriteAll(mLogFile, bytes)) {
        klog::Warning("ClientChatManager", "WriteChatLog", "A chat line was not logged: %s",
                      std::strerror(errno));
    }
}

void ClientChatManager::CloseLogFile() {
    if (mLogFile >= 0) {
        ::close(mLogFile);
        mLogFile = -1;
    }
}

void ClientChatManager::HandleLoggingCommand(const Words& words) {
    mLogging = ToggleWord(words, mLogging);
    if (!mLogging) {
        CloseLogFile();
    }
    if (mPrimary != nullptr && !mPrimary->IsPersistent()) {
        // The main window keeps the flag as its "logging" option.
        mPrimary->SetPersistent(true);
        (void)mPrimary->SaveLayout();
    }
    DisplayLocalizedText(mLogging ? "@ToggleLoggingEnabled" : "@ToggleLoggingDisabled");
}

void ClientChatManager::SetLogging(bool on) {
    mLogging = on;
    DisplayLocalizedText(mLogging ? "@ToggleLoggingEnabled" : "@ToggleLoggingDisabled");
}

void ClientChatManager::HandleChatFilterCommand(const Words& words) {
    mFilterOn = ToggleWord(words, mFilterOn);
    DisplaySystemText(mFilterOn ? u"@chatfilter_on" : u"@chatfilter_off");
    SendChatFilterSettings();
    RefreshChatWindows();
}

void ClientChatManager::SendChatFilterSettings() {
    if (mPrimary == nullptr) {
        return;
    }
    SetChatFilterMessage message(static_cast<uint32_t>(mPrimary->GetChannel()), mFilterOn ? 1 : 0);
    for (int i = 0; i < SetChatFilterMessage::kFilterCount; ++i) {
        message.SetFilter(i, (mPrimary->GetFilterMask() & (1u << i)) != 0);
    }
    SendMessage(message);
}

void ClientChatManager::ApplyChatFilterSettings(const SetChatFilterMessage& message) {
    mFilterOn = message.GetFlag() != 0;
    if (mPrimary != nullptr) {
        mPrimary->SetChannel(message.GetChannel(), false);
        for (int i = 0; i < SetChatFilterMessage::kFilterCount; ++i) {
            mPrimary->SetFilterEntry(static_cast<uint32_t>(i), message.GetFilter(i));
        }
    }
    RefreshChatWindows();
}
