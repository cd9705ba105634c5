// The game masters' commands on zones and property records: zone scripts,
// zone locks, property overrides on the server, a property query answered
// from the client's own records, and the resource levels of a base or a
// vehicle (set here when the client plays offline).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/AdvancedAbilityProperties.h"
#include "knobjects/shared/avatar/AwardStatisticProperties.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// The first two types are tied together: a start or stop command is rewritten and returned as 185,
// while 186 only tells start from stop.
constexpr int32_t kTypeZoneCommand = 185;
constexpr int32_t kTypeZoneStart = 186;
constexpr int32_t kTypeZoneLock = 188;
constexpr int32_t kTypePropertyOverride = 172;
constexpr int32_t kTypeSetBaseResources = 79;
constexpr int32_t kTypeSetVehicleResources = 82;
// The deploy state of a vehicle set up in place.
constexpr int32_t kDeployed = 1;

// Used to refuse a value that is really the verb of another clause, as in "start -t stop". The
// comparison depends on letter case.
bool IsClauseKeyword(const std::string& word) {
    return word == "start" || word == "stop" || word == "onstop";
}

// Three words each: "start"/"stop" with "-t" or "-p", or "onstop" with
// "-z", then a value that is no keyword; nothing left over.
bool AreZoneClauses(const ClientChatManager::Words& words, size_t first) {
    // The first test also protects the subtraction, which is unsigned and would wrap. The multiple
    // of three keeps i + 1 and i + 2 inside the list: with first = 2, eight words make two clauses
    // and seven are refused.
    if (first >= words.size() || (words.size() - first) % 3 != 0) {
        return false;
    }
    for (size_t i = first; i < words.size(); i += 3) {
        const std::string verb = ClientChatManager::NarrowWord(words[i]);
        const std::string option = ClientChatManager::NarrowWord(words[i + 1]);
        const std::string value = ClientChatManager::NarrowWord(words[i + 2]);
        const bool timed =
            (verb == "start" || verb == "stop") && (option == "-t" || option == "-p");
        const bool chained = verb == "onstop" && option == "-z";
        // The option must fit its verb, so "start -z" fails just as "onstop -t" does. One bad
        // clause rejects the whole command.
        if ((!timed && !chained) || IsClauseKeyword(value)) {
            return false;
        }
    }
    return true;
}

// The record of a type name as the property query looks for it.
Properties* FindQueryRecord(PropertiesManager& properties, StringRef name) {
    // The searches run in a fixed order and the first hit wins, so a name known to two kinds of
    // records always gives the earlier kind.
    if (Properties* record = properties.GetGameObjectProperties(name)) {
        return record;
    }
    // The game properties are matched by their fixed name, not by a lookup. If that record is
    // missing, the search goes on with the other kinds.
    if (name == PropertiesManager::GetGamePropertiesName()) {
        if (Properties* record = properties.GetGameProperties()) {
            return record;
        }
    }
    if (Properties* record = properties.FindAdvancedAbilityProperties(name)) {
        return record;
    }
    if (Properties* record = properties.FindArmorProperties(name)) {
        return record;
    }
    if (Properties* record = properties.FindAwardStatisticProperties(name)) {
        return record;
    }
    if (Properties* record = properties.FindImplantProperties(name)) {
        return record;
    }
    // The last kind searched, so a null result here means that no record has this name.
    return properties.FindMapProperties(name);
}

}  // namespace FILE_LOCAL
}  // namespace

// Checks a zone script command and, if it holds, returns the type with all words after the command
// in text. Without a game master's client it stops without a message.
int32_t ClientChatManager::HandleZoneCommand(int32_t type, const Words& words, std::u16string& text,
                                             std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)recipient;
    text.clear();
    if (!GetGMClient()) {
        return kChatTypeLocal;
    }
    // Guards the read of words[1]. The clause check asks for more: a command word, a zone and one
    // clause make five words, so three or four still fail.
    bool valid = words.size() >= 3;
    if (valid) {
        const std::string zone = NarrowWord(words[1]);
        // Each test runs only if the one before has passed, so the number is looked up only for a
        // name already accepted as a zone name.
        valid = IsZoneName(zone.c_str()) && IsZoneNumber(GetZoneNumberByCode(zone.c_str())) &&
                AreZoneClauses(words, 2);
    }
    if (!valid) {
        // HandleZoneStartCommand sets this flag around its call, so that only its own usage text
        // appears.
        if (!mQuietZoneUsage) {
            DisplayLocalizedText("@CMT_ZONECOMMAND_usage");
        }
        return kChatTypeLocal;
    }
    JoinArguments(text, words, 1);
    return type;
}

// Rewrites the short start and stop commands as a one-clause zone command and lets
// HandleZoneCommand do the remaining checks, the game master test among them.
int32_t ClientChatManager::HandleZoneStartCommand(int32_t type, const Words& words,
                                                  std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    // Any type other than 186 counts as stop.
    const bool start = type == kTypeZoneStart;
    const char* usage = start ? "@CMT_ZONESTART_usage" : "@CMT_ZONESTOP_usage";
    const std::string zone = words.size() > 1 ? NarrowWord(words[1]) : std::string();
    if (words.size() < 2 || words.size() > 3 || !IsZoneName(zone.c_str())) {
        DisplayLocalizedText(usage);
        return kChatTypeLocal;
    }
    // The first entry only fills the place of the command word, so that the zone sits at index 1
    // as HandleZoneCommand expects. A zone with the word 30 becomes zone, "start", "-t", "30";
    // without that word the value is "0".
    const Words command = {StringTable::GetInstance().Lookup("@CMT_ZONECOMMAND_cmd"), words[1],
                           start ? u"start" : u"stop", u"-t",
                           words.size() == 3 ? words[2] : std::u16string(u"0")};
    // The zone command's own usage stays quiet; this command's is shown.
    mQuietZoneUsage = true;
    // On success the result is 185, not the type this method received, since the text now has the
    // form of the zone command.
    const int32_t result = HandleZoneCommand(kTypeZoneCommand, command, text, recipient);
    // Reset at once, or a zone command typed later would fail without its usage text.
    mQuietZoneUsage = false;
    // Covers each refusal by HandleZoneCommand, so without a game master's client the usage text
    // is shown here, although that method itself stays silent.
    if (result == kChatTypeLocal) {
        DisplayLocalizedText(usage);
    }
    return result;
}

// Serves two commands whose check is the same; the type decides only which usage text is shown and
// is returned unchanged on success.
int32_t ClientChatManager::HandleZoneLockCommand(int32_t type, const Words& words,
                                                 std::u16string& text, std::u16string& recipient) {
    (void)recipient;
    text.clear();
    if (!GetGMClient()) {
        return kChatTypeLocal;
    }
    if (words.size() >= 2) {
        const std::string digits = NarrowWord(words[1]);
        char* end = nullptr;
        const long zone = std::strtol(digits.c_str(), &end, 10);
        // An end still at the start of the string means that no digits were read. This has to be
        // told apart from a typed 0, because strtol returns 0 for both.
        if (end != digits.c_str() && IsZoneNumber(static_cast<int32_t>(zone))) {
            JoinArguments(text, words, 1);
            return type;
        }
    }
    DisplayLocalizedText(type == FILE_LOCAL::kTypeZoneLock ? "@CMT_ZONELOCK_usage"
                                                           : "@CMT_BOLOCK_usage");
    return kChatTypeLocal;
}

// Checks only the number of words; names and values are handed on as typed.
int32_t ClientChatManager::HandlePropertyOverrideCommand(int32_t type, const Words& words,
                                                         std::u16string& text,
                                                         std::u16string& recipient) {
    (void)recipient;
    text.clear();
    if (!GetGMClient()) {
        return kChatTypeLocal;
    }
    const bool zone = type != FILE_LOCAL::kTypePropertyOverride;
    // The zone form takes one argument more: four after the command word, against three for the
    // plain one.
    if (words.size() < (zone ? 5u : 4u)) {
        DisplayLocalizedText(zone ? "@CMT_PROPERTY_OVERRIDE_ZONE_usage"
                                  : "@CMT_PROPERTY_OVERRIDE_usage");
        return kChatTypeLocal;
    }
    JoinArguments(text, words, 1);
    return type;
}

// Answers from the client's own records, so nothing is returned for sending: usage, errors and the
// value are all displayed here, and the result is kHandled. Without a game master's client it ends
// as kChatTypeLocal with empty text.
int32_t ClientChatManager::HandlePropertyQueryCommand(int32_t type, const Words& words,
                                                      std::u16string& text,
                                                      std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    if (!GetGMClient()) {
        return kChatTypeLocal;
    }
    if (words.size() != 3) {
        DisplayLocalizedText("@CMT_PROPERTY_QUERY_usage");
        return kHandled;
    }
    const std::string typeName = NarrowWord(words[1]);
    const std::string key = NarrowWord(words[2]);
    PropertiesManager* properties = PropertiesManager::Instance();
    // Null stands both for a missing manager and for a name that no kind of record knows; the two
    // give the same message.
    Properties* record = properties != nullptr
                             ? FindQueryRecord(*properties, InternName(typeName.c_str()))
                             : nullptr;
    if (record == nullptr) {
        // The reply is a string key with its arguments between ^ and ~, the same form the other
        // two answers use.
        DisplaySystemText(ToWideString(("@AckPropertyClassNotFound^" + typeName + "~").c_str()));
        return kHandled;
    }
    std::vector<StringRef> values;
    // Reached only with a valid record, so a failure concerns the key. The message names the key
    // first and then the type.
    if (!record->GetStringRefVector(InternName(key.c_str()), values)) {
        DisplaySystemText(
            ToWideString(("@AckPropertyNotFound^" + key + "~^" + typeName + "~").c_str()));
        return kHandled;
    }
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i) {
        // The blank goes in front of every value but the first, so the values "a" and "b" become
        // "a b".
        joined += (i > 0 ? " " : "") + std::string(values[i].c_str());
    }
    // Keeps the last argument of the reply from being empty when the property has no values or
    // only blank text.
    if (joined.empty()) {
        joined = " ";
    }
    DisplaySystemText(
        ToWideString(("@AckPropertyValue^" + typeName + "~^" + key + "~^" + joined + "~").c_str()));
    return kHandled;
}

// Offline the level is set directly on the silo nearest to the player. If a world is connected, or
// the player or object manager is missing, the typed word is returned with type 79 instead.
int32_t ClientChatManager::HandleSetBaseResourcesCommand(int32_t type, const Words& words,
                                                         std::u16string& text,
                                                         std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    if (words.size() != 2) {
        StringTable::GetInstance().CopyString("@ChatErrSetBaseResourcesParams", text);
        return kChatTypeLocal;
    }
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (!IsWorldConnected() && player != nullptr && objects != nullptr) {
        // The C locale's reading, whatever the user's.
        const float value = std::strtof(NarrowWord(words[1]).c_str(), nullptr);
        // The search is limited to the silo class, which is what the static cast below relies on.
        GameObject* silo =
            objects->FindNearestObject(player->GetPosition(), ObjectClassId::BuildingResourceSilo);
        if (silo != nullptr) {
            static_cast<BuildingResourceSilo*>(silo)->SetResourceLevel(value);
        }
        // Also reached when no silo was found; the command then ends without a change or a
        // message.
        return kChatTypeLocal;
    }
    text = words[1];
    return kTypeSetBaseResources;
}

// Online the typed word is handed on unchanged. Offline the level is set on the vehicle the player
// is in, and each condition that is not met ends the command quietly.
int32_t ClientChatManager::HandleSetVehicleResourcesCommand(int32_t type, const Words& words,
                                                            std::u16string& text,
                                                            std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    if (words.size() != 2) {
        StringTable::GetInstance().CopyString("@CMT_SETVEHICLERESOURCES_usage", text);
        return kChatTypeLocal;
    }
    if (IsWorldConnected()) {
        text = words[1];
        return kTypeSetVehicleResources;
    }
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    // The vehicle is found as the player's parent object. On foot, or without a session, the chain
    // ends in null or in something that is no vehicle.
    GameObject* container = player != nullptr ? player->GetParent() : nullptr;
    // The kind is tested before the static cast, since a parent object need not be a vehicle.
    if (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle)) {
        auto* vehicle = static_cast<Vehicle*>(container);
        // Only a deployed vehicle takes a new level; in any other state the value is ignored.
        if (vehicle->GetDeployState() == kDeployed) {
            vehicle->SetResourceLevel(std::strtof(NarrowWord(words[1]).c_str(), nullptr));
        }
    }
    return kChatTypeLocal;
}
