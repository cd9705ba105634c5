#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWords.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/hud/social/HUDMailPane.h"
#include "knclient/hud/status/HUDAwardPopup.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/hud/views/TerminalErrorTexts.h"
#include "knclient/hud/windows/TimedHelper.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/social/Outfit.h"

// The notices that end in another window (the object views, the mail pane,
// the award popup) or in a user option.

namespace {
namespace FILE_LOCAL {

constexpr const char* kSuccessSound = "interface_item_select.wav";
constexpr const char* kErrorSound = "interface_feedback_error.wav";
// Seconds the award popup shows a Black Ops change and an award.
constexpr int32_t kBlackOpsSeconds = 4;
constexpr int32_t kAwardSeconds = 10;
// The option that enables the exclamation-help dialogs.
constexpr const char* kExclamationHelpOption = "game exclamationhelp";
// The outfit benefit notice's two options and its sound.
constexpr const char* kBenefitTextOption = "game outfit benefit text";
constexpr const char* kBenefitPingOption = "game outfit benefit ping";
constexpr const char* kBenefitPingSound = "ping.wav";

void PlayInterfaceSound(const char* name) {
    (void)SoundSystem::GetInstance().PlaySound(InternName(name), 0);
}

}  // namespace FILE_LOCAL
}  // namespace

void HUDNotices::ShowTerminalTransactionResult(GameObject& terminal,
                                               const ItemTransactionResultMessage& result) {
    if (terminal.IsKindOf(ObjectClassId::DispenserTerminal)) {
        if (result.mSuccess != 0) {
            FILE_LOCAL::PlayInterfaceSound(FILE_LOCAL::kSuccessSound);
            mHud.ShowLocalizedMessage("@TerminalSuccessDispenser", false, false);
            return;
        }
        FILE_LOCAL::PlayInterfaceSound(FILE_LOCAL::kErrorSound);
        std::u16string text;
        if (GetTerminalErrorText(static_cast<int32_t>(result.mErrorCode), text)) {
            mHud.DisplayMessage(text, hudwords::kNormalFade, 0);
        }
        return;
    }
    // A view may close others while it takes the result: the open views of
    // the terminal are listed first and asked again before each call.
    const std::vector<HUDView*> views = mHud.ObjectViews().GetOpenViewsOf(&terminal);
    for (HUDView* view : views) {
        if (mHud.IsViewOpen(view)) {
            view->OnTransactionResult(result);
        }
    }
}

bool HUDNotices::ShowMailReceived(const std::u16string& sender, const std::u16string& subject,
                                  const std::u16string& text) {
    auto* pane = mHud.GetWindowAs<HUDMailPane>(HUDRole::kMailPane);
    if (pane == nullptr) {
        return false;
    }
    mHud.DisplayMessage(hudwords::Lookup("@MailReceived_HUD"), hudwords::kLongFade, 0);
    // The argument names the key bound to the mail pane's toggle.
    std::u16string line;
    (void)mHud.Context().strings.ExpandInto(u"@MailReceived_Status^$GA_ToggleMailPane/hud~", line);
    mHud.GetChatManager().DisplaySystemText(line);
    // The pane raises the item strip's indicator itself when it is closed.
    pane->AddMail(sender, subject, text);
    return true;
}

void HUDNotices::ShowOutfitBenefit(const std::u16string& building, const char* zoneKey,
                                   uint32_t outfitId, uint32_t first, uint32_t second,
                                   uint32_t third) {
    if (mHud.GetPlayerAvatar() == nullptr || mHud.GetPlayerAvatar()->GetOutfitId() != outfitId ||
        outfitId == 0) {
        return;
    }
    Settings* settings = Settings::PeekInstance();
    if (settings == nullptr) {
        return;
    }
    if (settings->GetBool(FILE_LOCAL::kBenefitTextOption)) {
        const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
        const Outfit* outfit =
            outfits != nullptr ? outfits->FindOutfit(static_cast<int32_t>(outfitId)) : nullptr;
        const std::u16string name = outfit != nullptr ? outfit->GetName() : std::u16string();
        const auto number = [](uint32_t value) { return ToWideString(std::to_string(value)); };
        StringTable& strings = mHud.Context().strings;
        const std::u16string zone =
            zoneKey != nullptr && zoneKey[0] != '\0' ? strings.Lookup(zoneKey) : u"";
        // The outfit's and building's names are arguments, never read as
        // keys or formats.
        std::u16string line;
        FormatText(line, strings.Lookup("@OutfitBenefitMessage"), name.c_str(),
                   number(first).c_str(), number(second).c_str(), zone.c_str(),
                   number(third).c_str(), building.c_str());
        mHud.GetChatManager().DisplaySystemText(line);
    }
    if (settings->GetBool(FILE_LOCAL::kBenefitPingOption)) {
        FILE_LOCAL::PlayInterfaceSound(FILE_LOCAL::kBenefitPingSound);
    }
}

void HUD::ClearMail() {
    if (auto* pane = GetWindowAs<HUDMailPane>(HUDRole::kMailPane)) {
        pane->Clear();
    }
}

void HUDNotices::ShowBlackOpsChange(bool on) {
    if (auto* popup = mHud.GetWindowAs<HUDAwardPopup>(HUDRole::kAwardPopup)) {
        popup->QueueAward(hudwords::Lookup(on ? "@BlackOpsOn" : "@BlackOpsOff"), on,
                          FILE_LOCAL::kBlackOpsSeconds);
    }
}

void HUDNotices::ShowAwardPopup(const std::u16string& text, bool completed) {
    if (auto* popup = mHud.GetWindowAs<HUDAwardPopup>(HUDRole::kAwardPopup)) {
        popup->QueueAward(text, completed, FILE_LOCAL::kAwardSeconds);
    }
}

void HUD::ToggleExclamationHelpDialog() {
    Settings& settings = Settings::GetInstance();
    const bool was = settings.GetBool(FILE_LOCAL::kExclamationHelpOption);
    settings.SetExclamationHelp(!was);
    // The first-time watcher lives while the option is on.
    if (was) {
        TimedHelper::Stop();
    } else if (SessionFace* game = Session()) {
        TimedHelper::Start(game->GetObjectManager(), game->GetPlayerAvatar());
    }
    PrintChatFormat(was ? "@ExclamationHelpDialogDisabled" : "@ExclamationHelpDialogEnabled");
}
