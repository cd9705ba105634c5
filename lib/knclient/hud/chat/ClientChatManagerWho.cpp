// The who and warp commands: both only build the text the server reads.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/text/TextConversion.h"
#include "core/text/WideText.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/MapSquadLink.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// HandleWhoCommand picks one of these by the first argument. Plain who is also the fallback for
// words it does not recognise.
constexpr int32_t kTypeWho = 55;
constexpr int32_t kTypeWhoCSR = 56;
constexpr int32_t kTypeWhoPlatoonLeaders = 57;
constexpr int32_t kTypeWhoSquadLeaders = 58;
constexpr int32_t kTypeWhoTeams = 59;
constexpr int32_t kTypeWhoCommandRank = 60;
constexpr int32_t kTypeWarp = 161;
// The squad handler's local waypoint slot of the home-base marker.
constexpr int32_t kHomeBaseWaypoint = 56;

// The position gives the rank: index 0 stands for rank 1 and index 4 for rank 5, so the order must
// not change.
constexpr const char* kRankWordKeys[] = {"@ChatWho_CRArg1", "@ChatWho_CRArg2", "@ChatWho_CRArg3",
                                         "@ChatWho_CRArg4", "@ChatWho_CRArg5"};

// Localized words are compared in lower case, and callers lower-case the typed word as well, so
// letter case does not matter. A failed lookup gives an empty string, not a null pointer.
std::u16string LowerKeyText(const char* key) {
    const char16_t* text = StringTable::GetInstance().Lookup(key);
    return text != nullptr ? ToLowerWide(std::u16string(text)) : std::u16string();
}

// Index 0..4 of the command-rank word, or -1.
int32_t RankWordIndex(const std::u16string& lower) {
    for (int32_t i = 0; i < 5; ++i) {
        if (lower == LowerKeyText(kRankWordKeys[i])) {
            return i;
        }
    }
    return -1;
}

// Returns 0 without a session, which is also the number the rank query uses for all zones.
int32_t CurrentZone() {
    const SessionFace* game = HUDSession();
    return game != nullptr ? game->GetZone() : 0;
}

}  // namespace FILE_LOCAL
}  // namespace

// Writes "rank zone" into text, so rank 3 in zone 7 becomes "3 7". It returns false only for an
// unknown zone name; the message has then been shown and text is left unchanged.
bool ClientChatManager::BuildWhoRankQuery(std::u16string& text, const Words& words) {
    using namespace FILE_LOCAL;
    // Holds -1 when the word is missing or unknown. The second rank word gives index 1 and so rank
    // 2.
    const int32_t index = words.size() > 1 ? RankWordIndex(ToLowerWide(words[1])) : -1;
    // The fifth word, and anything else, asks for rank 5.
    const int32_t rank = index >= 0 && index < 4 ? index + 1 : 5;
    // Without a zone word the query covers the zone the player is in.
    int32_t zone = CurrentZone();
    if (words.size() > 2) {
        const std::u16string word = ToLowerWide(words[2]);
        if (word == LowerKeyText("all")) {
            zone = 0;
        } else {
            std::string name;
            if (word == LowerKeyText("sanctuary")) {
                SessionFace* game = HUDSession();
                const Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
                static constexpr const char* kHomeKeys[] = {"@home2", "@home1", "@home3"};
                // The home keys are indexed by empire, and their numbers do not run in step:
                // empire 0 takes "@home2" and empire 1 "@home1". Without an avatar the value is
                // -1, which fails the range test and keeps the array from being read.
                const int32_t empire = avatar != nullptr ? avatar->GetEmpire() : -1;
                if (empire >= 0 && empire <= 2) {
                    name = NarrowWord(StringTable::GetInstance().Lookup(kHomeKeys[empire]));
                }
            } else {
                name = NarrowWord(words[2]);
            }
            zone = GetZoneNumberByName(name.c_str());
            // A 0 from the lookup means failure. It must not go on into the query, where 0 would
            // ask for all zones.
            if (zone == 0) {
                DisplayLocalizedText("@CMT_WHO_CR_Invalid_Zone_Name");
                return false;
            }
        }
    }
    // Two 32-bit numbers with signs, the blank and the closing zero need at most 24 characters.
    char query[32];
    std::snprintf(query, sizeof query, "%d %d", static_cast<int>(rank), static_cast<int>(zone));
    text = ToWideString(query);
    return true;
}

// Tries the first argument as a list word, then as a rank word, and otherwise hands all words on
// as a plain who. The order matters: a word in the lists is never read as a rank.
int32_t ClientChatManager::HandleWhoCommand(int32_t type, const Words& words, std::u16string& text,
                                            std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    if (words.size() < 2) {
        return kTypeWho;
    }
    const std::u16string word = ToLowerWide(words[1]);
    const struct {
        const char* key;
        int32_t type;
    } lists[] = {{"@ChatWho_TeamsArg", kTypeWhoTeams},
                 {"@ChatWho_SquadLeadersArg", kTypeWhoSquadLeaders},
                 {"@ChatWho_PlatoonLeadersArg", kTypeWhoPlatoonLeaders},
                 {"@ChatWho_CSRArg", kTypeWhoCSR}};
    for (const auto& list : lists) {
        // A match returns with text still empty, so words typed after a list word are dropped.
        if (word == LowerKeyText(list.key)) {
            return list.type;
        }
    }
    // Only a known rank word gets this far, so the fallback to rank 5 in BuildWhoRankQuery is not
    // used for unknown words here.
    if (RankWordIndex(word) >= 0) {
        if (BuildWhoRankQuery(text, words)) {
            return kTypeWhoCommandRank;
        }
        // The zone message is already on the screen, so the local return carries no text.
        text.clear();
        return kChatTypeLocal;
    }
    JoinArguments(text, words, 1);
    return kTypeWho;
}

// Hands the typed destination on unchanged, except for a single "way" or "waypoint", which is
// replaced by the coordinates of the home-base marker.
int32_t ClientChatManager::HandleWarpCommand(int32_t type, const Words& words, std::u16string& text,
                                             std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    if (words.size() == 2) {
        const std::u16string word = ToLowerWide(words[1]);
        if (word == u"way" || word == u"waypoint") {
            MapWaypoint home;
            MapSquadLink* squads = MapSquadLink::Get();
            // The text carries only x and y and no zone, so the marker must lie in the zone the
            // player is in. Otherwise its coordinates would be read against the wrong map.
            if (squads != nullptr && squads->GetWaypoint(kHomeBaseWaypoint, home) &&
                static_cast<int32_t>(home.zone) == CurrentZone()) {
                char position[96];
                // Five decimals each, with a blank between: x = 1024.5 and y = 300 give
                // "1024.50000 300.00000".
                std::snprintf(position, sizeof position, "%1.5f %1.5f", static_cast<double>(home.x),
                              static_cast<double>(home.y));
                text = ToWideString(position);
                return kTypeWarp;
            }
            DisplaySystemText(u"Cannot warp to personal waypoint");
            return kChatTypeLocal;
        }
    }
    JoinArguments(text, words, 1);
    return kTypeWarp;
}
