/*
 * Writes HUD text to two places: the centre text widget, mHud.mInfo, and the chat. The calls that
 * show centre text end in DisplayMessage, which swaps the text, stops what was running on the
 * widget and then fades it at once or leaves the fade to the hold object. The localized and
 * transient variants look the text up, pick a fade and, for transient text, decide whether the
 * shown message may be replaced. Chat calls build a wide string or a ChatMsg and pass it to the
 * chat manager. The weapon calls first derive a string table key from the weapon's class name or
 * ammunition.
 */
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/game/parts/KorvaneGameIncentives.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWords.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/chat/VoiceMacro.h"
#include "knclient/hud/status/HUDCentreMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIManager.h"
#include "ui/widgets/UIText.h"

// The centre message, the chat lines the HUD prints, and the voice macro
// line.

namespace {
namespace FILE_LOCAL {

using hudwords::kBriefFade;
using hudwords::kLongFade;
using hudwords::kNormalFade;
using hudwords::kReplaceOpacity;
using hudwords::Lookup;
constexpr float kTransientFade = hudwords::kShortFade;
// Chat types the HUD itself makes.
constexpr uint32_t kChatTypeNotice = 229;

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) {
        return false;
    }
    // The length check above keeps this subtraction from wrapping below zero. An empty `end` gives
    // an empty tail, which matches.
    const std::string_view tail = text.substr(text.size() - end.size());
    for (size_t i = 0; i < end.size(); ++i) {
        // std::tolower takes an int that must fit unsigned char; a plain char above 127 could
        // arrive negative, hence the casts.
        if (std::tolower(static_cast<unsigned char>(tail[i])) !=
            std::tolower(static_cast<unsigned char>(end[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDMessages::HUDMessages(HUD& hud) : mHud(hud) {}

// Defined here because the header only forward declares HUDCentreMessage, and the unique_ptr needs
// the complete type to delete it.
HUDMessages::~HUDMessages() = default;

ChatManagerLink& HUDMessages::GetChatManager() const {
    return mChatManager != nullptr ? *mChatManager : mHud.Chat();
}

void HUDMessages::DisplayMessage(const std::u16string& text, float fade, uint32_t hold) {
    if (mHud.mInfo == nullptr) {
        return;
    }
    if (mCentreMessage == nullptr) {
        mCentreMessage = std::make_unique<HUDCentreMessage>();
    }
    // A hold left by the previous message goes first; otherwise its timed fade could start on the
    // new text.
    mCentreMessage->Cancel();
    mCentreMessage->SetWidget(mHud.mInfo);
    mHud.mInfo->SetLocalText(text);
    // A fade still running would go on lowering the opacity, so it is stopped before the opacity
    // is set below.
    mHud.mContext.uiManager.CancelEffectorsForTarget(mHud.mInfo);
    // Empty text ends here with the widget transparent; `fade` and `hold` are then unused, and no
    // fade or hold is started.
    if (text.empty()) {
        mHud.mInfo->SetOpacity(0.0f);
        return;
    }
    mHud.mInfo->SetOpacity(1.0f);
    if (hold == 0) {
        HUDCentreMessage::StartFade(mHud.mInfo, fade);
        return;
    }
    mCentreMessage->Hold(fade, hold);
}

// The hold object is created by the first DisplayMessage that finds the widget, so before that the
// answer is false.
bool HUDMessages::IsCentreMessageHeld() const {
    return mCentreMessage != nullptr && mCentreMessage->IsPending();
}

void HUDMessages::ShowLocalizedMessage(const char* key, bool echo, bool isLong) {
    const std::u16string text = FILE_LOCAL::Lookup(key);
    DisplayMessage(text, isLong ? FILE_LOCAL::kLongFade : FILE_LOCAL::kNormalFade, 0);
    if (echo) {
        // The echo does not depend on the centre widget: DisplayMessage returns quietly without
        // one, and the chat line still goes out.
        mHud.PrintChatLineWide(text);
    }
}

void HUDMessages::ShowLocalizedMessageBrief(const char* key) {
    DisplayMessage(FILE_LOCAL::Lookup(key), FILE_LOCAL::kBriefFade, 0);
}

void HUDMessages::ShowTransientMessage(const char* key, uint32_t hold) {
    if (mHud.mInfo == nullptr || key == nullptr) {
        return;
    }
    ShowTransientText(FILE_LOCAL::Lookup(key), FILE_LOCAL::kTransientFade, hold);
}

// A refused text is dropped, not queued, so the caller has to repeat the call. During a hold the
// opacity stays at 1, so a different text is refused until the later fade has run low enough.
// Hidden text has opacity 0 and is replaced at once.
void HUDMessages::ShowTransientText(const std::u16string& text, float fade, uint32_t hold) {
    if (mHud.mInfo == nullptr) {
        return;
    }
    const bool faded = mHud.mInfo->GetOpacity() < FILE_LOCAL::kReplaceOpacity;
    // The same text shows again at once (its fade restarts); a different
    // one waits until the shown one has nearly gone.
    if (text == mHud.mInfo->GetLocalText() || faded) {
        DisplayMessage(text, fade, hold);
    }
}

void HUD::PrintChatLineWide(const std::u16string& text) {
    GetChatManager().DisplaySystemText(text);
}

void HUDMessages::PrintChatFormatArgs(size_t capacity, const char* key,
                                      std::span<const WideArg> args) {
    std::u16string out(capacity, u'\0');
    const int written = mHud.mContext.strings.FormatArgs(out.data(), out.size(), key, args);
    // The buffer starts as `capacity` zero units, so it is cut to the text before printing: a
    // result of 12 keeps 12 units. A negative result carries no length, and the text then ends at
    // the first zero unit.
    out.resize(written < 0 ? std::u16string_view(out.c_str()).size()
                           : static_cast<size_t>(written));
    mHud.PrintChatLineWide(out);
}

void HUDMessages::PrintChatLocalized(const char* key, const char16_t* a1, const char16_t* a2,
                                     const char16_t* a3, const char16_t* a4, const char16_t* a5,
                                     const char16_t* a6) {
    const std::u16string format = FILE_LOCAL::Lookup(key);
    std::u16string out;
    FormatText(out, format.c_str(), a1, a2, a3, a4, a5, a6);
    mHud.PrintChatLineWide(out);
}

// Builds a whole ChatMsg because the chat type travels in the message, which DisplaySystemText has
// no argument for.
void HUDMessages::PrintChatNotice(const std::u16string& text) {
    ChatMsg message;
    message.mChatType = FILE_LOCAL::kChatTypeNotice;
    message.SetWideText(text);
    GetChatManager().DisplayIncomingChat(message, nullptr);
}

void HUDMessages::DisplayIncomingChat(const ChatMsg& message, const std::u16string* extra) {
    GetChatManager().DisplayIncomingChat(message, extra);
}

void HUDMessages::ShowDeathMessage(const KillLineParty& killer, const KillLineParty& weapon,
                                   const KillLineParty& victim) {
    // Goes straight to the HUD's own chat, so a manager given to SetChatManager does not receive
    // kill lines.
    mHud.Chat().DisplayKillLine(killer, weapon, victim);
}

void HUDMessages::ShowMaxHealthAdjustment() {
    SessionFace* game = mHud.Session();
    if (game == nullptr) {
        return;
    }
    // Comparison is on the rounded value, halves going away from zero: 3.6 followed by 4.4 stays
    // at 4 and prints once, while 4.5 becomes 5 and prints again. The stored value starts at 0, so
    // a first reading that rounds to 0 prints nothing.
    const auto adjustment =
        static_cast<int32_t>(std::lround(game->Incentives().GetMaxHealthAdjustment()));
    if (adjustment == mLastMaxHealthAdjustment) {
        return;
    }
    mLastMaxHealthAdjustment = adjustment;
    PrintChatFormat("@Award_MaxHealthAdjustment", adjustment);
}

void HUDMessages::ShowWeaponFireMode(GameObject* weapon) {
    auto* gun = As<Weapon>(weapon);
    if (gun == nullptr) {
        return;
    }
    std::string name = gun->GetClassName().c_str();
    // Left and right versions of a weapon share one set of texts, so the suffix is cut in any
    // letter case: "gun_Left" has 8 characters and keeps 3, "gun".
    if (FILE_LOCAL::EndsWithNoCase(name, "_left")) {
        name.resize(name.size() - 5);
    } else if (FILE_LOCAL::EndsWithNoCase(name, "_right")) {
        name.resize(name.size() - 6);
    }
    // Modes count from 0 and the keys from 1, so "gun" in mode 0 looks up "@gun_firemode1".
    std::string key = "@" + name + "_firemode" + std::to_string(gun->GetFireMode() + 1);
    // This one mode has a text per empire, taken from the weapon's parent. With no parent the key
    // stays without a suffix.
    if (key == "@advanced_ace_firemode2" && gun->GetParent() != nullptr) {
        key += "_";
        key += gun->GetParent()->GetEmpireCode();
    }
    const std::u16string mode = FILE_LOCAL::Lookup(key.c_str());
    PrintChatLocalized("@WeaponFireMode", mode.c_str());
}

void HUDMessages::ShowWeaponAmmunitionType(GameObject* weapon) {
    auto* gun = As<Weapon>(weapon);
    if (gun == nullptr) {
        return;
    }
    std::string key;
    // A loaded box names the type by its class. Without one, an active deployable falls back to
    // its current ammunition type; with neither, nothing is printed.
    if (const Ammunition* box = gun->GetAmmoBox(-1); box != nullptr) {
        key = std::string("@") + box->GetClassName().c_str();
    } else if (gun->IsDeployableActive()) {
        key = std::string("@") + gun->GetCurrentAmmoType(-1).c_str();
    } else {
        return;
    }
    const std::u16string type = FILE_LOCAL::Lookup(key.c_str());
    PrintChatLocalized("@WeaponAmmunitionType", type.c_str());
}

void HUDMessages::ShowVoiceMacroMessage(const std::u16string& name, const std::string& code) {
    if (mHud.GetPage() == nullptr) {
        return;
    }
    // Needs both the HUD's page and the voice macro window; if either is absent the line is
    // dropped.
    if (auto* menu = mHud.GetWindowAs<VoiceMacro>(HUDRole::kVoiceMacro)) {
        (void)menu->ShowMessage(name, code.c_str());
    }
}

void HUDMessages::ClearCentreMessage() {
    // A waiting hold is cancelled even when the widget is gone, so this comes before the widget
    // check.
    if (mCentreMessage != nullptr) {
        mCentreMessage->Cancel();
    }
    if (mHud.mInfo == nullptr) {
        return;
    }
    mHud.mInfo->SetLocalText(std::u16string());
    // Effectors stop before the opacity is set, or a running fade could write over the 0. At 0 the
    // next transient text is accepted at once.
    mHud.mContext.uiManager.CancelEffectorsForTarget(mHud.mInfo);
    mHud.mInfo->SetOpacity(0.0f);
}
