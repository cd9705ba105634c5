/*
 * Turns the session's string keys, names and codes into calls on the HUD, which does the drawing.
 * Some methods pass a key on for the HUD to resolve, while others look it up in the string table
 * or fill in its arguments first. ShowUsePrompt is the one real dispatcher: it tries special keys,
 * then the message catalogue, and only then the kind of prompt. The invitation methods find their
 * window by role, give up without a widget, and format the text before showing it. No state is
 * kept here between calls.
 */
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/TextConversion.h"
#include "knclient/hud/ClientChatManager.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDAcceptSquadInvitation.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDInvitation.h"
#include "knclient/hud/HUDTextArgs.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/registry/GameObject.h"

// The game session's words on the HUD: centre messages, use prompts,
// refusals, notices and system chat lines.

namespace {
namespace FILE_LOCAL {

// Notices longer than this take the HUD's long fade.
constexpr float kUsualNoticeSeconds = 2.0f;

}  // namespace FILE_LOCAL
}  // namespace

// The key is resolved here, so the HUD receives finished text; fade and time pass through
// unchanged.
void HUDGameHudHost::DisplayMessage(const std::string& key, float fade, uint32_t milliseconds) {
    mHud.DisplayMessage(StringTable::GetInstance().Lookup(key.c_str()), fade, milliseconds);
}

// An empty name is passed as a null pointer rather than as an empty string. Both pointers lead
// into the local strings, so those must live until the HUD call returns.
void HUDGameHudHost::ShowCaptureTerminalChange(bool hacked, const std::string& buildingName,
                                               const std::string& displayName, int32_t empire) {
    const std::u16string first = ToWideString(buildingName);
    const std::u16string second = ToWideString(displayName);
    const char16_t* a = first.empty() ? nullptr : first.c_str();
    const char16_t* b = second.empty() ? nullptr : second.c_str();
    if (hacked) {
        mHud.ShowCaptureTerminalHacked(a, b, empire);
    } else {
        mHud.ShowCaptureTerminalUnhacked(a, b, empire);
    }
}

// Only the length of the fade depends on the seconds, which aren't passed on themselves: 2.0 still
// takes the usual fade, 2.5 the long one.
void HUDGameHudHost::ShowLocalizedMessage(const std::string& key, bool echo, float seconds) {
    mHud.ShowLocalizedMessage(key.c_str(), echo, seconds > FILE_LOCAL::kUsualNoticeSeconds);
}

// The order of the tests matters: a special key wins over a catalogue row, and a row wins over the
// kind. The kind therefore has no effect for a key matched earlier. Both pointers taken below lead
// into the caller's strings and hold only for this call.
void HUDGameHudHost::ShowUsePrompt(PromptKind kind, const std::string& key,
                                   const std::vector<std::string>& args) {
    const char* name = key.c_str();
    // Null means there is no argument at all; an argument that is an empty string still counts as
    // one in the tests below.
    const char* first = args.empty() ? nullptr : args[0].c_str();
    // The keys whose arguments the HUD turns into its own.
    if (key == "@HackSwitchTimeNotReached") {
        // The session gives the milliseconds left; shown in whole seconds,
        // rounded up.
        const int64_t ms = hudtext::Number(args, 0);
        // Adding 999 before the division rounds up: 1500 ms gives 2499 / 1000 = 2 seconds, and 1
        // ms gives 1. Zero or a negative time gives 0, which also keeps a negative number out of
        // the unsigned cast.
        mHud.ShowHackSwitchTimeNotReached(ms > 0 ? static_cast<uint32_t>((ms + 999) / 1000) : 0);
        return;
    }
    if (key == "@UplinkOrbitalStrikeCountdown") {
        mHud.ShowUplinkOrbitalStrikeCountdown(static_cast<int32_t>(hudtext::Number(args, 0)));
        return;
    }
    if (key == "@BuildingHackedMessage") {
        mHud.ShowBuildingHacked(first);
        return;
    }
    // The session's arguments are ignored here: the empire is the player's own, or 3 while there
    // is no player object.
    if (key == "@CaptureFlag_Pending") {
        const GameObject* player = mHud.GetPlayerObject();
        mHud.ShowCaptureFlag_Pending(player != nullptr ? player->GetEmpire() : 3);
        return;
    }
    // The receptacle's limits come from the zone data, not the session.
    if (key == "@ReceptacleTooManyInWorld") {
        mHud.ShowReceptacleTooManyInWorld();
        return;
    }
    if (key == "@ReceptacleTooManyInTransit") {
        mHud.ShowReceptacleTooManyInTransit();
        return;
    }
    // A catalogue message is shown by its row's id and takes the first argument only, which may be
    // null.
    if (const HUDMessageRow* row = FindHUDMessage(key)) {
        mHud.ShowCatalogueMessage(row->id, first);
        return;
    }
    // Keys that nothing above has claimed. There is no default, so a kind not listed shows
    // nothing.
    switch (kind) {
        case PromptKind::kInfo:
        case PromptKind::kUseAction:
            // With an argument the prompt is about an object; without one it becomes a key prompt
            // for the use action.
            if (first != nullptr) {
                mHud.ShowObjectUsePrompt(name, first);
            } else {
                mHud.ShowKeyPrompt(name, HUD::kUseAction, 1.0f, false, false);
            }
            break;
        case PromptKind::kText:
            mHud.ShowLocalizedMessageBrief(name);
            break;
        case PromptKind::kTransient:
            mHud.ShowTransientMessage(name, 0);
            break;
        // Shares the object prompt with the kinds above, but without an argument it falls back to
        // a plain localized message instead of a key prompt.
        case PromptKind::kHud:
            if (first != nullptr) {
                mHud.ShowObjectUsePrompt(name, first);
            } else {
                mHud.ShowLocalizedMessage(name, false, false);
            }
            break;
    }
}

// The inspect line has no window of its own here: the filled text becomes the HUD's target name,
// replacing the one before.
void HUDGameHudHost::ShowInspectLine(const std::string& key, const std::vector<std::string>& args) {
    mHud.SetTargetName(hudtext::Fill(key, args));
}

// An empty target name is what clears the line, so this also removes a name set by other means.
void HUDGameHudHost::ClearInspectLine() {
    mHud.SetTargetName(std::u16string());
}

void HUDGameHudHost::ShowMaxHealthAdjustment() {
    mHud.ShowMaxHealthAdjustment();
}

void HUDGameHudHost::ShowBlackOpsChange(bool on) {
    mHud.ShowBlackOpsChange(on);
}

void HUDGameHudHost::ShowBuildingEmpireChange(const std::string& building, int32_t empire) {
    mHud.ShowBuildingEmpireChange(ToWideString(building), empire);
}

void HUDGameHudHost::ShowGeneratorNotice(bool overloaded) {
    if (overloaded) {
        mHud.ShowGeneratorOverload();
    } else {
        mHud.ShowGeneratorRestored();
    }
}

// A window can exist before or without its widget, so both are tested before it is shown.
void HUDGameHudHost::ShowTrainingWarning() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kTrainingWarning);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(true);
    }
}

void HUDGameHudHost::ShowVoiceInvitation(const std::u16string& hostName, const std::string& address,
                                         int32_t port) {
    // The cast gives null both for a missing window and for one of another type; either way the
    // invitation is dropped.
    auto* window = dynamic_cast<HUDInvitation*>(mHud.GetWindow(HUDRole::kVoiceInvitation));
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    // Fill takes narrow strings, so the host's name is converted first. Address and port are
    // joined by a colon into a single argument, which leaves the text with two parameters: the
    // name and that pair.
    std::string name;
    (void)ToNarrowString(hostName, name);
    // The name and address come from other players: only ever arguments.
    window->ShowInvitation(
        hudtext::Fill("@VoiceInvitation", {name, address + ":" + std::to_string(port)}));
}

void HUDGameHudHost::HideVoiceInvitation() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kVoiceInvitation);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(false);
    }
}

// Whether the role is empty decides three things that must agree: the window's layout, the text's
// key and the second argument. Change one and the others have to follow.
void HUDGameHudHost::ShowSquadInvitation(const std::u16string& name, const std::u16string& role) {
    auto* window =
        dynamic_cast<HUDAcceptSquadInvitation*>(mHud.GetWindow(HUDRole::kSquadInvitation));
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    window->SetRoleLayout(!role.empty());
    // The inviter's name and role are his words: only ever arguments.
    const std::u16string format = StringTable::GetInstance().Lookup(
        role.empty() ? "@SquadResponseMemberInvited" : "@SquadResponseMemberInvitedWithRole");
    std::u16string text;
    FormatText(text, format.c_str(), name.c_str(), role.empty() ? nullptr : role.c_str());
    window->ShowInvitation(text);
}

// Only visibility is changed, so the base window type is enough and no cast to the invitation's
// type is needed.
void HUDGameHudHost::HideSquadInvitation() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kSquadInvitation);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(false);
    }
}

void HUDGameHudHost::ShowPlatoonInvitation(const std::u16string& name) {
    auto* window = dynamic_cast<HUDInvitation*>(mHud.GetWindow(HUDRole::kPlatoonInvitation));
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    // The looked-up text is held in a local because FormatText reads it through a pointer.
    const std::u16string format =
        StringTable::GetInstance().Lookup("@PlatoonResponseMemberInvited");
    std::u16string text;
    FormatText(text, format.c_str(), name.c_str());
    window->ShowInvitation(text);
}

void HUDGameHudHost::ShowOutfitInvitation(const std::u16string& name,
                                          const std::u16string& outfit) {
    auto* window = dynamic_cast<HUDInvitation*>(mHud.GetWindow(HUDRole::kOutfitInvitation));
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    // The inviter's and the outfit's names are players' words: only ever
    // arguments.
    const std::u16string format = StringTable::GetInstance().Lookup("@OutfitResponseMemberInvited");
    std::u16string text;
    // The order of the arguments is part of the text's contract: first the inviter, then the
    // outfit.
    FormatText(text, format.c_str(), name.c_str(), outfit.c_str());
    window->ShowInvitation(text);
}

void HUDGameHudHost::HideOutfitInvitation() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kOutfitInvitation);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(false);
    }
}

void HUDGameHudHost::HidePlatoonInvitation() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kPlatoonInvitation);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(false);
    }
}

// One call serves both ways, unlike the invitations with their separate show and hide.
void HUDGameHudHost::ShowTrainingSelect(bool show) {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kTrainingSelect);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(show);
    }
}

// Each reason has a HUD call of its own; a value outside the two listed shows nothing.
void HUDGameHudHost::ShowUseRefusal(UseRefusal why) {
    switch (why) {
        case UseRefusal::kTargetBusy:
            mHud.ShowBusy();
            break;
        case UseRefusal::kLowAmmunition:
            mHud.ShowNotEnoughAmmoToRevive();
            break;
    }
}

void HUDGameHudHost::ShowNoCertification() {
    mHud.ShowNoCertification();
}

// A negative time becomes 0. Cast straight to unsigned, -1 would turn into 4294967295
// milliseconds.
void HUDGameHudHost::ShowTransientMessage(const std::string& key, int32_t milliseconds) {
    mHud.ShowTransientMessage(key.c_str(),
                              milliseconds > 0 ? static_cast<uint32_t>(milliseconds) : 0);
}

// There is no separate clearing call: an empty text with no fade and no time goes through the
// HUD's DisplayMessage.
void HUDGameHudHost::ClearTransientMessage() {
    mHud.DisplayMessage(std::u16string(), 0.0f, 0);
}

// Packs the outcome into the same message type the HUD takes for a terminal's answer. The message
// carries the terminal's GUID and the success as 1 or 0; fields not set here keep what its
// constructor gives them.
void HUDGameHudHost::ShowTransactionResult(GameObject& terminal, uint32_t type, bool success,
                                           uint32_t error) {
    ItemTransactionResultMessage result;
    result.mTerminalGuid = terminal.GetGuid();
    result.mTransactionType = type;
    result.mSuccess = success ? 1 : 0;
    result.mErrorCode = error;
    mHud.ShowTerminalTransactionResult(terminal, result);
}
