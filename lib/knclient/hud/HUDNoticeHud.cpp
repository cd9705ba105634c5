/*
 * Passes the game session's notices on to the HUD, turning narrow strings into C strings or wide
 * text and signed times into unsigned ones. It keeps no state beyond the HUD reference, so timing
 * and replacement rules stay with the HUD's own methods. Most calls map to one HUD call;
 * ShowUsePrompt instead picks a display by key, then by catalogue row, then by prompt kind.
 * Notices whose window is absent are dropped, and QueueExclamationHelp reports that to its caller.
 */
#include "knclient/hud/HUDNoticeHud.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDTextArgs.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {

// Notices longer than this take the HUD's long fade.
constexpr float kUsualNoticeSeconds = 2.0f;

}  // namespace FILE_LOCAL
}  // namespace

// False means the help window does not exist and nothing was queued.
bool HUDNoticeHud::QueueExclamationHelp(const std::string& key, float value, int32_t count) {
    auto* help = mHud.GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
    if (help == nullptr) {
        return false;
    }
    // `count` serves as a flag here: any value but 0, negative ones included, passes true.
    help->QueueHelp(InternName(key.c_str()), nullptr, nullptr, value, count != 0);
    return true;
}

// An open interactive window, the escape menu or help already queued each block on their own. A
// missing help window does not block.
bool HUDNoticeHud::IsHelpBlocked() {
    auto* help = mHud.GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
    return mHud.IsInteractiveWindowOpen(false) || mHud.IsEscapeMenuOpen() ||
           (help != nullptr && help->HasQueuedHelp());
}

void HUDNoticeHud::ShowWelcomeDialog() {
    if (KorvaneUI* ui = mHud.Context().ui) {
        ui->ShowWelcomeDialog();
    }
}

void HUDNoticeHud::DisplayMessage(const std::string& key, float fade, uint32_t milliseconds) {
    mHud.DisplayMessage(mHud.Context().strings.Lookup(key.c_str()), fade, milliseconds);
}

void HUDNoticeHud::ShowCaptureTerminalChange(bool hacked, const std::string& buildingName,
                                             const std::string& displayName, int32_t empire) {
    const std::u16string first = ToWideString(buildingName);
    const std::u16string second = ToWideString(displayName);
    // Empty names are passed as null, so the HUD gets no name instead of a blank one. The pointers
    // borrow from `first` and `second`, which must live until the call returns.
    const char16_t* a = first.empty() ? nullptr : first.c_str();
    const char16_t* b = second.empty() ? nullptr : second.c_str();
    if (hacked) {
        mHud.ShowCaptureTerminalHacked(a, b, empire);
    } else {
        mHud.ShowCaptureTerminalUnhacked(a, b, empire);
    }
}

void HUDNoticeHud::ShowLocalizedMessage(const std::string& key, bool echo, float seconds) {
    // `seconds` picks between two fades and is not itself the duration: 2.0 still takes the normal
    // fade, 2.5 the long one.
    mHud.ShowLocalizedMessage(key.c_str(), echo, seconds > FILE_LOCAL::kUsualNoticeSeconds);
}

// The order of the tests matters: the special keys return first, so a catalogue row for one of
// them would not be reached, and `kind` counts only for keys found in neither.
void HUDNoticeHud::ShowUsePrompt(PromptKind kind, const std::string& key,
                                 const std::vector<std::string>& args) {
    const char* name = key.c_str();
    // Null means that no argument was given. An argument that is an empty string is still non-null
    // and takes the branches for a named object.
    const char* first = args.empty() ? nullptr : args[0].c_str();
    // The keys whose arguments the HUD turns into its own.
    if (key == "@HackSwitchTimeNotReached") {
        // The session gives the milliseconds left; shown in whole seconds,
        // rounded up.
        const int64_t ms = hudtext::Number(args, 0);
        // Adding 999 before the division rounds up: 1 ms gives 1, 1000 gives 1 and 1001 gives 2.
        // Zero and negative times give 0, which also keeps a negative number out of the unsigned
        // cast.
        mHud.ShowHackSwitchTimeNotReached(ms > 0 ? static_cast<uint32_t>((ms + 999) / 1000) : 0);
        return;
    }
    if (key == "@UplinkOrbitalStrikeCountdown") {
        mHud.ShowUplinkOrbitalStrikeCountdown(static_cast<int32_t>(hudtext::Number(args, 0)));
        return;
    }
    if (key == "@CaptureTerminalTimeRemaining") {
        mHud.ShowCaptureTerminalTimeRemaining(static_cast<int32_t>(hudtext::Number(args, 0)),
                                              static_cast<int32_t>(hudtext::Number(args, 1)));
        return;
    }
    if (key == "@ReceptacleInfo") {
        mHud.ShowReceptacleInfo();
        return;
    }
    // The trunk's prompt names the vehicle; its refusal is a transient line.
    if (key == "@UseTrunk" || key == "@NoTrunk_Permission") {
        // The null marks the refusal, so an argument sent with "@NoTrunk_Permission" is ignored.
        mHud.ShowTrunkPrompt(key == "@UseTrunk" ? first : nullptr);
        return;
    }
    if (key == "@BuildingHackedMessage") {
        mHud.ShowBuildingHacked(first);
        return;
    }
    if (key == "@CaptureFlag_Pending") {
        const GameObject* player = mHud.GetPlayerObject();
        // Without a player object there is no empire to read, and 3 is passed in its place.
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
    // The row decides how the text is shown, so `kind` is ignored here and arguments after the
    // first are not used.
    if (const HUDMessageRow* row = FindHUDMessage(key)) {
        mHud.ShowCatalogueMessage(row->id, first);
        return;
    }
    switch (kind) {
        case PromptKind::kInfo:
        case PromptKind::kUseAction:
            // With an argument the prompt names the object; without one it shows the key bound to
            // the use action.
            if (first != nullptr) {
                mHud.ShowObjectUsePrompt(name, first);
            } else {
                mHud.ShowKeyPrompt(name, HUD::kUseAction, 1.0f, false, false);
            }
            break;
        case PromptKind::kText:
            mHud.ShowLocalizedMessageBrief(name);
            break;
        // A hold of 0 lets the text fade at once. As a transient message it is refused while a
        // different text is still clearly visible.
        case PromptKind::kTransient:
            mHud.ShowTransientMessage(name, 0);
            break;
        // Differs from the use prompts when there is no argument: the text becomes a plain centre
        // message with the normal fade and no chat echo.
        case PromptKind::kHud:
            if (first != nullptr) {
                mHud.ShowObjectUsePrompt(name, first);
            } else {
                mHud.ShowLocalizedMessage(name, false, false);
            }
            break;
    }
}

// The inspect line is written to the HUD's target name, so ClearInspectLine works by setting that
// name to empty text.
void HUDNoticeHud::ShowInspectLine(const std::string& key, const std::vector<std::string>& args) {
    mHud.SetTargetName(hudtext::Fill(key, args));
}

void HUDNoticeHud::ClearInspectLine() {
    mHud.SetTargetName(std::u16string());
}

void HUDNoticeHud::ShowMaxHealthAdjustment() {
    mHud.ShowMaxHealthAdjustment();
}

void HUDNoticeHud::ShowBlackOpsChange(bool on) {
    mHud.ShowBlackOpsChange(on);
}

void HUDNoticeHud::ShowBuildingEmpireChange(const std::string& building, int32_t empire) {
    mHud.ShowBuildingEmpireChange(ToWideString(building), empire);
}

void HUDNoticeHud::ShowGeneratorNotice(bool overloaded) {
    if (overloaded) {
        mHud.ShowGeneratorOverload();
    } else {
        mHud.ShowGeneratorRestored();
    }
}

void HUDNoticeHud::ShowTrainingWarning() {
    // The window can exist before it has a widget, so both are checked before it is made visible.
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kTrainingWarning);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(true);
    }
}

void HUDNoticeHud::ShowUseRefusal(UseRefusal why) {
    // There is no default case, so a reason other than these two shows nothing.
    switch (why) {
        case UseRefusal::kTargetBusy:
            mHud.ShowBusy();
            break;
        case UseRefusal::kLowAmmunition:
            mHud.ShowNotEnoughAmmoToRevive();
            break;
    }
}

void HUDNoticeHud::ShowNoCertification() {
    mHud.ShowNoCertification();
}

void HUDNoticeHud::ShowTransientMessage(const std::string& key, int32_t milliseconds) {
    // Negative times become 0, which means no hold. Cast directly, -1 would turn into
    // 4,294,967,295 ms, a hold of about 49 days.
    mHud.ShowTransientMessage(key.c_str(),
                              milliseconds > 0 ? static_cast<uint32_t>(milliseconds) : 0);
}

void HUDNoticeHud::ClearTransientMessage() {
    // Calls DisplayMessage directly because the transient path would refuse the empty text while
    // another message is visible. It hides whatever centre message is up, transient or not, and
    // cancels its hold.
    mHud.DisplayMessage(std::u16string(), 0.0f, 0);
}
