// The chat commands that report or set the player's own state on the
// client: the location line, the zone and empire incentives, first-time
// events and the game masters' hidden spectating.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "core/text/WideText.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/EventManager.h"
#include "knshare/zones/EmpireIncentives.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// Returned by HandleFirstTimeEventsCommand, along with the words after the command in the text.
constexpr int32_t kTypeFirstTimeEvents = 93;
constexpr int32_t kTypeEmpireIncentives = 193;
// The game session's state bit of a game master who spectates unseen
// (flag 0x8000000).
constexpr size_t kBitHiddenSpectator = 27;

// Formats one whole number; the format must hold exactly one int conversion. With "%+2d" the value
// 5 becomes "+5" and 0 becomes "+0"; with "%2d" the value 5 is padded to " 5". No percent sign is
// added here, and snprintf cuts off what does not fit the 32 bytes.
std::u16string Percent(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return ToWideString(text);
}

// The number of the player's zone, or 0 without a session. The test for a positive number comes
// before the cast, since a negative one such as -1 would otherwise turn into 4294967295.
uint32_t CurrentZoneNumber() {
    const SessionFace* game = HUDSession();
    return game != nullptr && game->GetZone() > 0 ? static_cast<uint32_t>(game->GetZone()) : 0;
}

}  // namespace FILE_LOCAL
}  // namespace

// Shows one localized line for each of the three empires, whatever words were typed. Text and
// recipient stay as they came in, and kHandled is the result even without a session, when zone 0
// is asked for.
int32_t ClientChatManager::HandleIncentivesCommand(int32_t type, const Words& words,
                                                   std::u16string& text,
                                                   std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)words, (void)text, (void)recipient;
    const uint32_t zone = CurrentZoneNumber();
    StringTable& strings = StringTable::GetInstance();
    for (int32_t empire = 0; empire < 3; ++empire) {
        // Zeroed for each empire, so an entry that the lookup leaves alone shows as zero and not
        // as the value of the empire before.
        int32_t p[EmpireIncentives::kValueCount] = {};
        GetEmpireIncentives().GetZoneIncentives(zone, empire, p);
        // Entry 6 is the progress and carries no plus sign; entries 0 to 5 are signed modifiers
        // and are formatted in the loop below.
        const std::u16string progress = Percent("%2d", p[6]);
        std::u16string values[6];
        for (int i = 0; i < 6; ++i) {
            values[i] = Percent("%+2d", p[i]);
        }
        char16_t info[kLocalizedCapacity];
        // The first two values change places: with p[0] = 3 and p[1] = 5 the first argument is
        // "+5" and the second "+3". The other four keep their order. The placeholders of the
        // localized string count on this sequence.
        const WideArg infoArgs[] = {values[1], values[0], values[2],
                                    values[3], values[4], values[5]};
        (void)strings.FormatArgs(info, kLocalizedCapacity, "@ZoneIncentivesInfo", infoArgs);
        const std::u16string abbreviation = strings.Lookup(EmpireAbbreviationKey(empire));
        // The line is built in two stages: the six modifiers are already formatted into info,
        // which goes in whole as the third argument beside the empire's abbreviation and the
        // progress.
        DisplayLocalizedText("@ZoneIncentivesMessage", abbreviation, progress,
                             std::u16string(info));
    }
    return kHandled;
}

// With arguments the command is handed on as its own type with those arguments in text. Without
// any it becomes a local report: text is emptied, each empire's two modifiers are displayed and
// kChatTypeLocal is returned.
int32_t ClientChatManager::HandleEmpireIncentivesCommand(int32_t type, const Words& words,
                                                         std::u16string& text,
                                                         std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    if (words.size() > 1) {
        JoinArguments(text, words, 1);
        return kTypeEmpireIncentives;
    }
    text.clear();
    const uint32_t zone = CurrentZoneNumber();
    for (int32_t empire = 0; empire < 3; ++empire) {
        // A fresh stream for each empire keeps the reports apart. The string is a format key
        // followed by five arguments, each opened by ^ and closed by ~: the empire's name, then a
        // label and a value twice. A modifier of 2 is written as "^2~".
        std::ostringstream report;
        report << "@EmpireIncentiveReportFormat^" << EmpireNameKey(empire)
               << "~^@ExperienceIncentiveModifier~^"
               << GetEmpireIncentives().GetExperienceModifier(zone, empire)
               << "~^@MaxHitPointIncentiveModifier~^"
               << GetEmpireIncentives().GetMaxHealthModifier(zone, empire) << "~";
        DisplayLocalizedText(report.str().c_str());
    }
    return kChatTypeLocal;
}

// Sets the hidden state only if this is a game master's client and the avatar already carries the
// spectator flag. In every other case the command ends as kHandled without a message.
int32_t ClientChatManager::HandleHideSpectatorCommand(int32_t type, const Words& words,
                                                      std::u16string& text,
                                                      std::u16string& recipient) {
    (void)type, (void)words, (void)text, (void)recipient;
    SessionFace* game = HUDSession();
    const Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    // A non-null avatar also proves that the session is there, so game needs no second test before
    // its state bit is set.
    if (GetGMClient() && avatar != nullptr && avatar->TestAvatarFlag(Avatar::kSpectator)) {
        // Never cleared here: leaving spectator mode ends it.
        game->SetStateBit(FILE_LOCAL::kBitHiddenSpectator);
    }
    return kHandled;
}

// Applies "clear" and "add" to the local avatar, then hands the words on under the command's own
// type. Only a missing verb ends as kChatTypeLocal; an unknown verb or event name does not stop
// the words from being returned.
int32_t ClientChatManager::HandleFirstTimeEventsCommand(int32_t type, const Words& words,
                                                        std::u16string& text,
                                                        std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    if (words.size() < 2) {
        DisplayLocalizedText("@CMT_FIRST_TIME_EVENTS_usage");
        return kChatTypeLocal;
    }
    // Decides who answers the player: the success messages and the list appear only when no world
    // is connected. The avatar's own events change in both cases.
    const bool offline = !IsWorldConnected();
    SessionFace* game = HUDSession();
    Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    EventManager* events = EventManager::Get();
    const std::u16string& verb = words[1];
    // Verbs are compared as typed, so "Clear" does not match. The word "all" further down is
    // lower-cased first, so "ALL" does.
    if (verb == u"clear") {
        if (avatar != nullptr) {
            avatar->ClearFirstTimeEvents();
        }
        if (offline) {
            DisplayLocalizedText("@ChatAckFirstTimeEventClear");
        }
    } else if (verb == u"add" && words.size() == 3) {
        const StringRef name = InternName(NarrowWord(words[2]).c_str());
        // Tested before the event lookup, so "all" is never taken for the name of a single event.
        if (ToLowerWide(words[2]) == u"all") {
            if (avatar != nullptr && events != nullptr) {
                // Adds every event the manager knows, by name. Without an avatar or a manager the
                // loop is skipped, yet offline the acknowledgement still follows.
                for (const auto& [eventName, event] : events->GetEvents()) {
                    (void)event;
                    avatar->AddFirstTimeEvent(eventName);
                }
            }
            if (offline) {
                DisplayLocalizedText("@ChatAckFirstTimeEventAddedAll");
            }
        } else if (events != nullptr && events->FindEvent(name) != nullptr) {
            if (avatar != nullptr) {
                avatar->AddFirstTimeEvent(name);
            }
            if (offline) {
                DisplayLocalizedText("@ChatAckFirstTimeEventAdded");
            }
        } else {
            DisplayLocalizedText("@ChatAckFirstTimeEventAddInvalidEvent");
        }
    } else if (verb == u"list" && words.size() == 2 && avatar != nullptr && offline) {
        DisplaySystemText(u"First time event list:");
        for (const StringRef& event : avatar->GetFirstTimeEvents()) {
            // An event name without characters has a null pointer, which is replaced by an empty
            // string before the conversion.
            DisplaySystemText(ToWideString(event.c_str() != nullptr ? event.c_str() : ""));
        }
        DisplaySystemText(u"**************************");
    }
    // Reached by every verb. The command word at index 0 is left out, so "add" with "all" travels
    // as these two arguments only.
    JoinArguments(text, words, 1);
    return kTypeFirstTimeEvents;
}
