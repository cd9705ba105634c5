/*
 * Turns game events into localized centre messages and chat lines. A method starts from a string
 * key, fills in names, numbers, times or a bound key, and hands the finished text to the HUD as a
 * displayed message, a transient text or a chat line. Two kinds of format exist and must not be
 * mixed: Fill and ShowFormattedMessage use FormatText, while PrintfText takes printf-style
 * strings. Prompts that name a key use the first one bound, and most fall back to a text saying
 * the action is unmapped. The receptacle's module type is the one value kept between calls, and
 * showing it uses it up.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWords.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/widgets/UIText.h"

// The catalogue's one-key messages, the use prompts that name a bound key,
// and the status messages that carry names, numbers and times.

namespace {
namespace FILE_LOCAL {

using hudwords::kLongFade;
using hudwords::kReplaceOpacity;
using hudwords::Lookup;
constexpr float kPromptFade = hudwords::kShortFade;
constexpr float kNoticeFade = hudwords::kNormalFade;
constexpr float kScorpionFade = 0.25f;
// Buffers of the printf-style texts (units, terminator included).
constexpr size_t kObjectMessageSize = 1024;
// Also the limit for the landing speed and orbital strike texts, which carry no type name.
constexpr size_t kTypeNameMessageSize = 128;
constexpr size_t kDurationSize = 32;
// The empire whose capture-terminal texts read "@BlackOps".
constexpr int32_t kBlackOpsEmpire = 3;
// The empire's modules are counted no further than this.
constexpr uint32_t kModuleCountStop = 255;

// The localized name of an object type ("@" + the type name).
std::u16string TypeText(const char* typeName) {
    // A null name becomes the bare key "@", because a std::string must not be built from a null
    // pointer.
    return Lookup(std::string("@") + (typeName != nullptr ? typeName : ""));
}

// Arguments left out go to FormatText as null. The result is a new string, so the pointers passed
// in need to last only for the call.
std::u16string Fill(const char* key, const char16_t* a1 = nullptr, const char16_t* a2 = nullptr,
                    const char16_t* a3 = nullptr) {
    const std::u16string format = Lookup(key);
    std::u16string out;
    FormatText(out, format.c_str(), a1, a2, a3);
    return out;
}

// The key's text as a checked printf format with one wide argument, cut to
// the buffer.
std::u16string PrintfText(StringTable& strings, const char* key, size_t capacity,
                          const WideArg& argument) {
    // The capacity counts the terminator, so a limit of 128 leaves room for 127 characters.
    std::u16string out(capacity, u'\0');
    const int written = strings.FormatArgs(out.data(), out.size(), key, {&argument, 1});
    // A negative result gives no length, so the text is measured up to its first terminator. The
    // buffer was filled with zeros beforehand, which keeps that scan within bounds and lets
    // whatever was written still be shown.
    out.resize(written < 0 ? std::u16string_view(out.c_str()).size()
                           : static_cast<size_t>(written));
    return out;
}

// The first key bound to the action, empty when none.
std::u16string FirstKey(KeyMapManager& keyMaps, int32_t action) {
    std::vector<std::u16string> keys;
    // A failed lookup and an empty list both mean unbound; callers only need to test for an empty
    // string.
    if (!keyMaps.GetKeysForAction(action, keys) || keys.empty()) {
        return std::u16string();
    }
    return keys.front();
}

// The action's name is itself a string key, so it is localized first and then placed in the
// "@ActionUnmapped" text.
std::u16string UnmappedText(int32_t action) {
    std::string name;
    KeyMapManager::GetActionName(action, name);
    const std::u16string actionText = Lookup(name);
    return Fill("@ActionUnmapped", actionText.c_str());
}

// Takes whole seconds; callers holding milliseconds round them up first.
std::u16string DurationText(uint32_t seconds) {
    char16_t buffer[kDurationSize] = {};
    FormatDuration(buffer, seconds, true);
    return buffer;
}

// The flag matters for empire 3 alone. The capture terminal texts pass true to get "@BlackOps";
// the others pass false and get the ordinary empire name.
std::u16string EmpireText(int32_t empire, bool blackOps) {
    return Lookup(blackOps && empire == kBlackOpsEmpire ? "@BlackOps" : EmpireNameKey(empire));
}

// The format must take exactly one double, as nothing here checks it. The callers pass floats with
// at most two decimals, and the largest of those needs 42 characters, or 43 with a minus sign, so
// 64 are enough.
std::u16string Decimal(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return ToWideString(text);
}

}  // namespace FILE_LOCAL
}  // namespace

// The catalogue row decides how a message is shown, so changing the row is enough to reroute it.
// The type name is used by the object shape alone.
void HUDPrompts::ShowCatalogueMessage(HUDMessageId id, const char* typeName) {
    const HUDMessageRow& row = GetHUDMessage(id);
    switch (row.shape) {
        case HUDMessageShape::kCentre:
            mHud.ShowLocalizedMessage(row.key, row.echo, false);
            break;
        case HUDMessageShape::kKeyPrompt:
            // Catalogue prompts are not forced, so an open view suppresses them.
            ShowKeyPrompt(row.key, row.action, row.fade, row.echo, false);
            break;
        case HUDMessageShape::kFixed:
            // Fixed messages take both fade and hold from their row, while the prompts in this
            // group of methods pass a hold of 0.
            mHud.DisplayMessage(FILE_LOCAL::Lookup(row.key), row.fade, row.hold);
            break;
        case HUDMessageShape::kObject:
            ShowObjectMessage(row.key, typeName);
            break;
    }
}

// Forcing overrides both the open-view check and the rule about replacing a visible message, but
// not a missing info text. When the first check returns, the chat echo is skipped too.
void HUDPrompts::ShowKeyPrompt(const char* key, int32_t action, float fade, bool echo, bool force) {
    if ((mHud.GetOpenViewCount() > 0 && !force) || mHud.mInfo == nullptr) {
        return;
    }
    const std::u16string keyName = FILE_LOCAL::FirstKey(mHud.mContext.keyMaps, action);
    const std::u16string text =
        keyName.empty() ? FILE_LOCAL::UnmappedText(action) : FILE_LOCAL::Fill(key, keyName.c_str());
    // The same text may be shown again to renew it, and a different one may take over once the old
    // has faded below the replace opacity. Otherwise the message on screen stays, so a repeating
    // prompt does not wipe out something still being read.
    if (force || text == mHud.mInfo->GetLocalText() ||
        mHud.mInfo->GetOpacity() < FILE_LOCAL::kReplaceOpacity) {
        mHud.DisplayMessage(text, fade, 0);
    }
    // The echo does not depend on the test above: the line reaches the chat even when the centre
    // text was left alone.
    if (echo) {
        mHud.PrintChatLineWide(text);
    }
}

// The string receives the key name first and the type's localized name second. If the use action
// is unbound, the type is dropped and the unmapped text is shown.
void HUDPrompts::ShowObjectUsePrompt(const char* key, const char* typeName) {
    if (mHud.GetOpenViewCount() > 0 || mHud.mInfo == nullptr) {
        return;
    }
    const std::u16string keyName = FILE_LOCAL::FirstKey(mHud.mContext.keyMaps, HUD::kUseAction);
    const std::u16string type = FILE_LOCAL::TypeText(typeName);
    mHud.ShowTransientText(keyName.empty() ? FILE_LOCAL::UnmappedText(HUD::kUseAction)
                                           : FILE_LOCAL::Fill(key, keyName.c_str(), type.c_str()),
                           FILE_LOCAL::kPromptFade, 0);
}

void HUDPrompts::ShowTrunkPrompt(const char* vehicleTypeName) {
    if (mHud.GetOpenViewCount() > 0 || mHud.mInfo == nullptr) {
        return;
    }
    // A null type name is the caller's way of saying the trunk may not be used, and it selects the
    // permission text.
    if (vehicleTypeName == nullptr) {
        mHud.ShowTransientText(FILE_LOCAL::Lookup("@NoTrunk_Permission"), FILE_LOCAL::kPromptFade,
                               0);
        return;
    }
    ShowObjectUsePrompt("@UseTrunk", vehicleTypeName);
}

void HUDPrompts::ShowDispenserTerminalPrompt(const char* typeName) {
    ShowObjectUsePrompt("@DispenserTerminalUseInfo", typeName);
}

// Rounding up means the wait is not announced as shorter than it is: 1 millisecond reads as 1
// second, 1000 as 1 and 1001 as 2.
void HUDPrompts::ShowMainTerminalReclaimPrompt(uint32_t milliseconds) {
    const std::u16string keyName = FILE_LOCAL::FirstKey(mHud.mContext.keyMaps, HUD::kUseAction);
    if (keyName.empty()) {
        mHud.DisplayMessage(FILE_LOCAL::UnmappedText(HUD::kUseAction), FILE_LOCAL::kPromptFade, 0);
        return;
    }
    // Rounded up to whole seconds; computed wide so the sum cannot wrap.
    const auto seconds = static_cast<uint32_t>((uint64_t{milliseconds} + 999) / 1000);
    const std::u16string time = FILE_LOCAL::DurationText(seconds);
    mHud.DisplayMessage(
        FILE_LOCAL::Fill("@MainTerminalReclaimUseInfo", keyName.c_str(), time.c_str()),
        FILE_LOCAL::kPromptFade, 0);
}

void HUDPrompts::ShowCaptureFlagPrompt(const std::u16string& first, const std::u16string& second) {
    const std::u16string keyName = FILE_LOCAL::FirstKey(mHud.mContext.keyMaps, HUD::kUseAction);
    // Starts as the fallback and is replaced only when a key is bound.
    std::u16string text = FILE_LOCAL::UnmappedText(HUD::kUseAction);
    if (!keyName.empty()) {
        const std::u16string format = FILE_LOCAL::Lookup("@CaptureFlag");
        // Emptied before formatting so that none of the fallback can remain in the result. The
        // arguments are the key name, then the two names in the order given.
        text.clear();
        FormatText(text, format.c_str(), keyName.c_str(), first.c_str(), second.c_str());
    }
    mHud.DisplayMessage(text, FILE_LOCAL::kPromptFade, 0);
}

// A lock shows the seconds with one decimal, so 3.14 reads as 3.1. Without a lock the seconds are
// ignored and the text names the fire mode key.
void HUDPrompts::ShowScorpionLockStatus(bool locked, float seconds) {
    if (mHud.GetOpenViewCount() > 0 || mHud.mInfo == nullptr) {
        return;
    }
    std::u16string text;
    if (locked) {
        const std::u16string number = FILE_LOCAL::Decimal("%.1f", seconds);
        text = FILE_LOCAL::Fill("@ScorpionLock", number.c_str());
    } else {
        const std::u16string keyName =
            FILE_LOCAL::FirstKey(mHud.mContext.keyMaps, HUD::kFireModeAction);
        // With no key bound there is nothing useful to tell, so this prompt stays silent and does
        // not use the unmapped text.
        if (keyName.empty()) {
            return;
        }
        text = FILE_LOCAL::Fill("@ScorpionSeek", keyName.c_str());
    }
    mHud.ShowTransientText(text, FILE_LOCAL::kScorpionFade, 0);
}

// The string behind the key must be a printf format that takes one wide string, unlike the ones
// passed to Fill.
void HUDPrompts::ShowObjectMessage(const char* key, const char* typeName) {
    if (mHud.mInfo == nullptr) {
        return;
    }
    const std::u16string type = FILE_LOCAL::TypeText(typeName);
    mHud.ShowTransientText(
        FILE_LOCAL::PrintfText(mHud.mContext.strings, key, FILE_LOCAL::kObjectMessageSize, type),
        FILE_LOCAL::kPromptFade, 0);
}

// The general route for FormatText strings with up to six arguments. It displays with the notice
// fade; methods wanting the prompt fade call Fill and DisplayMessage themselves.
void HUDPrompts::ShowFormattedMessage(const char* key, const char16_t* a1, const char16_t* a2,
                                      const char16_t* a3, const char16_t* a4, const char16_t* a5,
                                      const char16_t* a6) {
    const std::u16string format = FILE_LOCAL::Lookup(key);
    std::u16string text;
    FormatText(text, format.c_str(), a1, a2, a3, a4, a5, a6);
    mHud.DisplayMessage(text, FILE_LOCAL::kNoticeFade, 0);
}

void HUDPrompts::ShowMainTerminalCannotUseWrongOutfit(const std::u16string& name) {
    ShowFormattedMessage("@MainTerminalCannotUseWrongOutfit", name.c_str());
}

void HUDPrompts::ShowTimeUntilNextUse(uint32_t seconds) {
    // The temporary string lives until the whole call has finished, and the message is built
    // within it, so its c_str stays valid.
    ShowFormattedMessage("@TimeUntilNextUse", FILE_LOCAL::DurationText(seconds).c_str());
}

void HUDPrompts::ShowHackSwitchTimeNotReached(uint32_t seconds) {
    const std::u16string time = FILE_LOCAL::DurationText(seconds);
    mHud.DisplayMessage(FILE_LOCAL::Fill("@HackSwitchTimeNotReached", time.c_str()),
                        FILE_LOCAL::kPromptFade, 0);
}

// Goes to the chat only; nothing is put in the centre.
void HUDPrompts::ShowVoiceSpam(uint32_t first, uint32_t second) {
    const std::u16string a = ToWideString(std::to_string(first));
    const std::u16string b = ToWideString(std::to_string(second));
    mHud.PrintChatLineWide(FILE_LOCAL::Fill("@VoiceSpam", a.c_str(), b.c_str()));
}

// Shared by the vehicle and building messages that name a single type. A null name does not stop
// it: TypeText looks up the bare "@", so callers that want silence for null test for it first.
void HUDPrompts::ShowTypeNameMessage(const char* key, const char* typeName) {
    const std::u16string type = FILE_LOCAL::TypeText(typeName);
    mHud.DisplayMessage(
        FILE_LOCAL::PrintfText(mHud.mContext.strings, key, FILE_LOCAL::kTypeNameMessageSize, type),
        FILE_LOCAL::kNoticeFade, 0);
}

void HUDPrompts::ShowDifferingVehicleEmpire(const char* typeName) {
    // Here no type means no message at all.
    if (typeName != nullptr) {
        ShowTypeNameMessage("@DifferingVehicleEmpire", typeName);
    }
}

bool HUDPrompts::ShowCannotBailFromObject(const char* typeName) {
    if (typeName != nullptr) {
        ShowTypeNameMessage("@CannotBailFromObject", typeName);
    }
    // False is returned whether or not a message was shown, so the result tells nothing about the
    // display.
    return false;
}

// Like the three methods after it, this passes the name on unchecked, so a null still produces a
// message.
void HUDPrompts::ShowBuildingHacked(const char* typeName) {
    ShowTypeNameMessage("@BuildingHackedMessage", typeName);
}

void HUDPrompts::ShowDriverParentBackInControl(const char* typeName) {
    ShowTypeNameMessage("@DriverParentBackInControl", typeName);
}

void HUDPrompts::ShowVehicleIsNowLanding(const char* typeName) {
    ShowTypeNameMessage("@VehicleIsNowLanding", typeName);
}

void HUDPrompts::ShowVehicleBadPositionBailingOccupants(const char* typeName) {
    ShowTypeNameMessage("@VehicleBadPositionBailingOccupants", typeName);
}

// The aircraft flag counts only once the driver is known to be link dead; the uncertain case has
// one text for every vehicle.
void HUDPrompts::ShowDriverLinkDead(bool linkDead, const char* typeName, bool aircraft) {
    const char* key = !linkDead  ? "@DriverMayBeLinkDead"
                      : aircraft ? "@DriverIsLinkDead_Aircraft"
                                 : "@DriverIsLinkDead";
    ShowTypeNameMessage(key, typeName);
}

// Has no separate aircraft text, unlike ShowDriverLinkDead.
void HUDPrompts::ShowDriverLinkDeadHasParent(bool linkDead, const char* typeName) {
    ShowTypeNameMessage(linkDead ? "@DriverIsLinkDead_HasParent" : "@DriverMayBeLinkDead_HasParent",
                        typeName);
}

void HUDPrompts::ShowDriverParentLinkDead(bool linkDead, const char* typeName) {
    ShowTypeNameMessage(linkDead ? "@DriverParentIsLinkDead" : "@DriverParentMayBeLinkDead",
                        typeName);
}

// The speed is turned into text with one decimal first, so the string must take a string argument
// and not a number. The value is shown as given, with no unit conversion.
void HUDPrompts::ShowFlyingTooFastToLand(float speed) {
    const std::u16string number = FILE_LOCAL::Decimal("%.1f", speed);
    mHud.DisplayMessage(FILE_LOCAL::PrintfText(mHud.mContext.strings, "@FlyingTooFastToLand",
                                               FILE_LOCAL::kTypeNameMessageSize, number),
                        FILE_LOCAL::kNoticeFade, 0);
}

// The ceiling is the first argument and the altitude the second, both with two decimals: 500 and
// 512.345 appear as 500.00 and about 512.35. The three ceiling methods below differ only in their
// key.
void HUDPrompts::ShowCeilingMessage(const char* key, float ceiling, float altitude) {
    const std::u16string a = FILE_LOCAL::Decimal("%.2f", ceiling);
    const std::u16string b = FILE_LOCAL::Decimal("%.2f", altitude);
    mHud.DisplayMessage(FILE_LOCAL::Fill(key, a.c_str(), b.c_str()), FILE_LOCAL::kNoticeFade, 0);
}

void HUDPrompts::ShowFlyingAboveFlightCeiling(float ceiling, float altitude) {
    ShowCeilingMessage("@FlyingAboveFlightCeiling", ceiling, altitude);
}

void HUDPrompts::ShowFlyingNowBelowFlightCeiling(float ceiling, float altitude) {
    ShowCeilingMessage("@FlyingNowBelowFlightCeiling", ceiling, altitude);
}

void HUDPrompts::ShowFlyingApproachingFlightCeiling(float ceiling, float altitude) {
    ShowCeilingMessage("@FlyingApproachingFlightCeiling", ceiling, altitude);
}

// Builds two texts, one for the centre and one for the chat, each from its own key. With both
// names given they follow the empire as second and third arguments; otherwise the keys ending in
// "2" are used, which take a single name.
void HUDPrompts::ShowCaptureTerminalChange(bool hacked, const char16_t* first,
                                           const char16_t* second, int32_t empire) {
    const std::u16string empireText = FILE_LOCAL::EmpireText(empire, true);
    const bool both = first != nullptr && second != nullptr;
    std::string hud = hacked ? "@CaptureTerminalHackedHUD" : "@CaptureTerminalUnhackedHUD";
    std::string chat = hacked ? "@CaptureTerminalHacked" : "@CaptureTerminalUnhacked";
    std::u16string centre;
    std::u16string line;
    if (both) {
        centre = FILE_LOCAL::Fill(hud.c_str(), empireText.c_str(), first, second);
        line = FILE_LOCAL::Fill(chat.c_str(), empireText.c_str(), first, second);
    } else {
        // A hacked terminal with one name thus uses "@CaptureTerminalHackedHUD2" in the centre and
        // "@CaptureTerminalHacked2" in the chat.
        hud += "2";
        chat += "2";
        // The second name is preferred; the first is used when the second is null.
        const char16_t* name = second != nullptr ? second : first;
        centre = FILE_LOCAL::Fill(hud.c_str(), empireText.c_str(), name);
        line = FILE_LOCAL::Fill(chat.c_str(), empireText.c_str(), name);
    }
    mHud.DisplayMessage(centre, FILE_LOCAL::kLongFade, 0);
    mHud.PrintChatLineWide(line);
}

void HUDPrompts::ShowCaptureTerminalHacked(const char16_t* first, const char16_t* second,
                                           int32_t empire) {
    ShowCaptureTerminalChange(true, first, second, empire);
}

void HUDPrompts::ShowCaptureTerminalUnhacked(const char16_t* first, const char16_t* second,
                                             int32_t empire) {
    ShowCaptureTerminalChange(false, first, second, empire);
}

void HUDPrompts::ShowCaptureTerminalTimeRemaining(int32_t empire, int32_t milliseconds) {
    // Signed, so a time already past gives nothing; computed wide so the
    // sum cannot overflow.
    const int64_t seconds = (int64_t{milliseconds} + 999) / 1000;
    // Division drops the fraction toward zero, so 1 millisecond gives 1 second while 0 and -500
    // both give 0 and end here. What passes is positive, which makes the later cast to unsigned
    // keep its value.
    if (seconds <= 0) {
        return;
    }
    const std::u16string empireText = FILE_LOCAL::EmpireText(empire, true);
    const std::u16string time = FILE_LOCAL::DurationText(static_cast<uint32_t>(seconds));
    mHud.DisplayMessage(
        FILE_LOCAL::Fill("@CaptureTerminalTimeRemaining", empireText.c_str(), time.c_str()),
        FILE_LOCAL::kPromptFade, 0);
}

// Empire 3 counts as nobody owning the building, so its text takes the building's name alone. The
// other empires are named as the second argument.
void HUDPrompts::ShowBuildingEmpireChange(const std::u16string& building, int32_t empire) {
    std::u16string text;
    if (empire == FILE_LOCAL::kBlackOpsEmpire) {
        text = FILE_LOCAL::Fill("@BuildingNeutralizedHUD", building.c_str());
    } else {
        const std::u16string empireText = FILE_LOCAL::EmpireText(empire, false);
        text = FILE_LOCAL::Fill("@BuildingEmpireChangeHUD", building.c_str(), empireText.c_str());
    }
    mHud.DisplayMessage(text, FILE_LOCAL::kLongFade, 0);
}

// The seconds are passed as an integer, so the string needs an integer conversion in its format.
// The value is printed without a range check.
void HUDPrompts::ShowUplinkOrbitalStrikeCountdown(int32_t seconds) {
    mHud.DisplayMessage(
        FILE_LOCAL::PrintfText(mHud.mContext.strings, "@UplinkOrbitalStrikeCountdown",
                               FILE_LOCAL::kTypeNameMessageSize, seconds),
        FILE_LOCAL::kPromptFade, 0);
}

void HUDPrompts::ShowCaptureFlag_WrongFacility(const std::u16string& facility) {
    mHud.DisplayMessage(FILE_LOCAL::Fill("@CaptureFlag_WrongFacility", facility.c_str()),
                        FILE_LOCAL::kPromptFade, 0);
}

// Works as the wrong-facility message above with another key; both place the facility's name as
// the only argument.
void HUDPrompts::ShowCaptureFlag_NoResources(const std::u16string& facility) {
    mHud.DisplayMessage(FILE_LOCAL::Fill("@CaptureFlag_NoResources", facility.c_str()),
                        FILE_LOCAL::kPromptFade, 0);
}

void HUDPrompts::ShowCaptureFlag_Pending(int32_t empire) {
    if (mHud.mInfo == nullptr) {
        return;
    }
    // Empire 3 is shown as an empty name, so the string has to read well with nothing in that
    // place.
    const std::u16string empireText = empire == FILE_LOCAL::kBlackOpsEmpire
                                          ? std::u16string()
                                          : FILE_LOCAL::EmpireText(empire, false);
    mHud.ShowTransientText(FILE_LOCAL::Fill("@CaptureFlag_Pending", empireText.c_str()),
                           FILE_LOCAL::kPromptFade, 0);
}

// The choice of text follows the tool in hand: an applicator heals, and anything else, an empty
// hand included, gives the repair text. A tool that is being removed counts as an empty hand,
// because GetHeldWeapon returns null for it.
void HUDPrompts::ShowNoHealOrRepairRequired() {
    if (mHud.mPlayerObject == nullptr) {
        return;
    }
    const GameObject* tool = mHud.GetHeldWeapon();
    // By its kind: the record's type number is no class id.
    const bool applicator = tool != nullptr && tool->IsKindOf(ObjectClassId::Applicator);
    mHud.ShowLocalizedMessage(applicator ? "@NoHealRequired" : "@NoRepairRequired", false, false);
}

void HUDPrompts::ShowReceptacleInfo() {
    const int32_t type = mReceptacleModule;
    // Taken and cleared before anything is shown, so the type serves one message. A second call
    // without a new type reports an empty receptacle.
    mReceptacleModule = 0;
    // Types 0 and 1 both read as empty; other values are looked up as a module name.
    if (type == 0 || type == 1) {
        mHud.ShowLocalizedMessage("@ReceptacleInfoEmpty", false, false);
        return;
    }
    const std::u16string module =
        FILE_LOCAL::Lookup(ZureModuleTypeTextKey(static_cast<uint32_t>(type), true));
    ShowFormattedMessage("@ReceptacleInfo", module.c_str());
}

void HUDPrompts::ShowReceptacleTooManyInWorld() {
    static constexpr const char* kKey = "@ReceptacleTooManyInWorld";
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    // Unlike the transit message below, this one also tests that its string exists, so a table
    // without the key shows nothing.
    if (mHud.mPlayerAvatar == nullptr || zones == nullptr ||
        mHud.mContext.strings.FindString(kKey) == nullptr) {
        return;
    }
    const int32_t empire = mHud.mPlayerAvatar->GetEmpire();
    // Starts at 0 and is filled through the pointer. The call's own answer is dropped because only
    // the count is displayed, and the stop value bounds the counting.
    uint32_t count = 0;
    (void)zones->HasEmpireModuleCount(empire, FILE_LOCAL::kModuleCountStop, &count);
    const uint32_t limit = zones->moduleLimits[ZoneDataManager::kEmpireModuleLimit];
    // The player's own empire is named, again as an empty text for empire 3, followed by the count
    // and the limit.
    const std::u16string empireText = empire == FILE_LOCAL::kBlackOpsEmpire
                                          ? std::u16string()
                                          : FILE_LOCAL::EmpireText(empire, false);
    const std::u16string countText = ToWideString(std::to_string(count));
    const std::u16string limitText = ToWideString(std::to_string(limit));
    mHud.DisplayMessage(
        FILE_LOCAL::Fill(kKey, empireText.c_str(), countText.c_str(), limitText.c_str()),
        FILE_LOCAL::kPromptFade, 0);
}

void HUDPrompts::ShowReceptacleTooManyInTransit() {
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    // The avatar is only required to be present here; its empire is not read, as the text carries
    // the limit alone.
    if (mHud.mPlayerAvatar == nullptr || zones == nullptr) {
        return;
    }
    // Uses the limit for a zone, where the message above uses the limit for an empire. Both come
    // from the same table, so the index is what keeps them apart.
    const std::u16string limitText =
        ToWideString(std::to_string(zones->moduleLimits[ZoneDataManager::kZoneModuleLimit]));
    mHud.DisplayMessage(FILE_LOCAL::Fill("@ReceptacleTooManyInTransit", limitText.c_str()),
                        FILE_LOCAL::kPromptFade, 0);
}
