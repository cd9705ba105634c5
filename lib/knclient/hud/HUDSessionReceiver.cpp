#include "knclient/hud/HUDSessionReceiver.h"

#include "core/TextConversion.h"
#include "knclient/hud/ClientChatManager.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"

void HUDSessionReceiver::SetActionProgressLabel(const std::u16string& label) {
    mHud.SetActionProgressLabel(label);
}

void HUDSessionReceiver::ShowActionProgressBar(bool on, int type) {
    mHud.ShowActionProgressBar(on, type);
}

void HUDSessionReceiver::SetActionProgress(int type, uint32_t value) {
    mHud.SetActionProgress(type, static_cast<float>(value));
}

void HUDSessionReceiver::DisplayIncomingChat(const ChatMsg& message) {
    mHud.DisplayIncomingChat(message);
}

void HUDSessionReceiver::DisplayEmptyChat(uint32_t chatType) {
    ChatMsg message;
    message.mChatType = chatType;
    message.SetWideText(std::u16string());
    mHud.DisplayIncomingChat(message);
}

void HUDSessionReceiver::ShowTrainingWarning() {
    mHud.GetGameHudHost().ShowTrainingWarning();
}

void HUDSessionReceiver::DisplayIncomingChat(const SnoopMsg& message) {
    mHud.DisplayIncomingChat(message, &message.GetExtraText());
}

void HUDSessionReceiver::PrintChatFormat(const char* key, uint32_t value) {
    if (key == nullptr) {
        return;
    }
    mHud.PrintChatFormat(key, value);
}

void HUDSessionReceiver::SetChatFilter(const SetChatFilterMessage& message) {
    ClientChatManager::Instance().ApplyChatFilterSettings(message);
}

void HUDSessionReceiver::OnMail(const MailMessage& message) {
    // The mail's texts come from other players: arguments, never formats.
    (void)mHud.ShowMailReceived(ToWideString(message.GetFrom()), ToWideString(message.GetSubject()),
                                ToWideString(message.GetText()));
}
