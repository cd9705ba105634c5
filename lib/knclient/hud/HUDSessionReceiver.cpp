/*
 * Receives the calls of the world session and the social router and turns them into calls on the
 * HUD, its chat, its notices and its windows. Most methods forward directly; the others first
 * reshape the data, such as building the parties of a kill line, clamping a ping or widening mail
 * text. The only state kept here is the HUD reference, so the HUD must outlive this object.
 */
#include "knclient/hud/HUDSessionReceiver.h"

#include <algorithm>
#include <cstdint>

#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/status/HUDPerformance.h"
#include "knclient/hud/views/TradeViewUI.h"
#include "knclient/hud/windows/TimedHelpManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/session/PlayObjectInterface.h"
#include "knobjects/shared/registry/GameObjectManager.h"

void HUDSessionReceiver::SetActionProgressLabel(const std::u16string& label) {
    mHud.SetActionProgressLabel(label);
}

void HUDSessionReceiver::ShowActionProgressBar(bool on, int type) {
    mHud.ShowActionProgressBar(on, type);
}

void HUDSessionReceiver::SetActionProgress(int type, uint32_t value) {
    // The conversion to float is exact up to 16777216; larger values may be rounded.
    mHud.SetActionProgress(type, static_cast<float>(value));
}

TradeViewInterface* HUDSessionReceiver::GetTradeView() {
    return mHud.GetTradeView();
}

void HUDSessionReceiver::OpenTradeView(PlayObjectInterface& avatar) {
    GameObjectManager* objects = HUDView::SessionObjects();
    // The trade partner is found by the avatar's guid among the session's objects. Without an
    // object manager, StartTrade is still called, with a null partner.
    GameObject* other = objects != nullptr ? objects->GetObject(avatar.GetGuid()) : nullptr;
    (void)mHud.StartTrade(other, false);
}

void HUDSessionReceiver::DisplayIncomingChat(const ChatMsg& message) {
    mHud.DisplayIncomingChat(message);
}

void HUDSessionReceiver::DisplayEmptyChat(uint32_t chatType) {
    // An empty line takes the same path as a real one: a message with just its type and an empty
    // wide text set.
    ChatMsg message;
    message.mChatType = chatType;
    message.SetWideText(std::u16string());
    mHud.DisplayIncomingChat(message);
}

void HUDSessionReceiver::ShowTrainingWarning() {
    mHud.GetGameHudHost().Notices().ShowTrainingWarning();
}

void HUDSessionReceiver::ReportGMLogin(bool on) {
    mHud.Chat().ReportGMLogin(on);
}

void HUDSessionReceiver::ShowDestroyDisplay(const DestroyDisplayMessage& message) {
    // KillLineParty is filled by position, so the order here must follow its fields: name,
    // character id, class id, empire, marked.
    const KillLineParty killer{message.mKillerName, message.mKillerCharacterId,
                               message.mKillerClassId, message.mKillerEmpire,
                               message.mKillerMarked != 0};
    // The weapon is described by its class id alone; its other fields keep their defaults.
    KillLineParty weapon;
    weapon.objectTypeId = message.mWeaponClassId;
    // The 0 stands in the class id's place, as no class is passed on for the victim.
    const KillLineParty victim{message.mVictimName, message.mVictimCharacterId, 0,
                               message.mVictimEmpire, message.mVictimMarked != 0};
    mHud.ShowDeathMessage(killer, weapon, victim);
}

void HUDSessionReceiver::ShowNetworkStatistics(int32_t bytesUp, int32_t bytesDown, uint32_t ping,
                                               float packetLoss) {
    auto* pane = mHud.GetWindowAs<HUDPerformance>(HUDRole::kPerformance);
    // Without the pane the figures are dropped; nothing is kept for a pane that appears later.
    if (pane == nullptr) {
        return;
    }
    pane->SetUpstream(bytesUp);
    pane->SetDownstream(bytesDown);
    // A ping beyond the int range is as bad as any above the bound.
    pane->SetPing(static_cast<int32_t>(std::min<uint32_t>(ping, INT32_MAX)));
    pane->SetLoss(packetLoss);
}

void HUDSessionReceiver::DisplayIncomingChat(const SnoopMsg& message) {
    mHud.DisplayIncomingChat(message, &message.GetExtraText());
}

void HUDSessionReceiver::PrintChatFormat(const char* key, uint32_t value) {
    // A null key is dropped here and never reaches the HUD.
    if (key == nullptr) {
        return;
    }
    mHud.PrintChatFormat(key, value);
}

void HUDSessionReceiver::SetChatFilter(const SetChatFilterMessage& message) {
    mHud.Chat().ApplyChatFilterSettings(message);
}

void HUDSessionReceiver::OnMail(const MailMessage& message) {
    // The mail's texts come from other players: arguments, never formats.
    (void)mHud.ShowMailReceived(ToWideString(message.GetFrom()), ToWideString(message.GetSubject()),
                                ToWideString(message.GetText()));
}

void HUDSessionReceiver::PlayHelp(const char* name, int context) {
    // Any context other than 0 counts as true, not just 1.
    if (name != nullptr) {
        (void)TimedHelpManager::Instance().PlayHelp(InternName(name), context != 0);
    }
}
