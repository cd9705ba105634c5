// The game masters' commands on the player's own character or a chosen
// target: vehicle creation, health, armor and ammunition, spectator mode,
// flight and speed, suicide, destruction, black-ops status, imprints, the
// experience split and the mobile spawn's respawn setting.  Targets are
// picked here (the crosshair's object or the nearest suitable one) and sent
// by guid; offline, a few of them act on the local world.
#include <array>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/math/CRandom.h"
#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "core/text/WideText.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIUtils.h"

namespace {
namespace FILE_LOCAL {

// Each handler turns a command's words into a chat type, which it returns, and a payload, which it
// leaves in text. A command to be passed on returns one of the numbers below, while kChatTypeLocal
// goes with a usage or error string, or with an empty text when nothing is left to say. Targets
// travel as decimal guids, so the helpers first settle on an object and test its class before its
// guid is read. With no world connection, super create, spectator and suicide act on local objects
// instead. ApplyMotionState is the receiving side: it puts fly, speed and spectator states onto
// the player's avatar and its client object.
constexpr int32_t kTypeSetHealthTarget = 80;
constexpr int32_t kTypeSetArmorTarget = 81;
constexpr int32_t kTypeCreate = 75;
constexpr int32_t kTypeSuperCreate = 83;
constexpr int32_t kTypeDestroy = 68;
constexpr int32_t kTypeSetHealth = 104;
constexpr int32_t kTypeSetArmor = 105;
constexpr int32_t kTypeSuicide = 108;
constexpr int32_t kTypeSetAmmo = 111;
constexpr int32_t kTypeSpeed = 129;
constexpr int32_t kTypeSpectator = 130;
constexpr int32_t kTypeBlackOps = 159;
constexpr int32_t kTypeGrantImprint = 160;
constexpr int32_t kTypeExperienceSplit = 209;

// Both radii go to NearestToPlayer: this one bounds the "n" word of the health command, the next
// one the "n" word of the experience split.
constexpr float kSetHealthRadius = 50.0f;
constexpr float kExperienceSplitRadius = 200.0f;
// Half a turn in orientation units (16384 a turn).
constexpr int32_t kHalfTurn = 8192;

// The vehicles the create command knows by their localized names.
constexpr const char* kCreatableVehicles[] = {
    "ams",
    "ant",
    "apc",
    "dropship",
    "liberator",
    "lightgunship",
    "lightning",
    "hoverrider",
    "mediumtransport",
    "mosquito",
    "prowler",
    "quadassault",
    "quadstealth",
    "flakguard",
    "spitfire_turret",
    "threemanheavybuggy",
    "two_man_assault_buggy",
    "twomanheavybuggy",
    "twomanhoverbuggy",
    "vanguard",
    "router",
    "switchblade",
    "flail",
    "lodestar",
    "aurora",
    "battlewagon",
    "fury",
    "thunderer",
    "apc_ol",
    "apc_au",
    "apc_zu",
};

// Guids are written as plain decimal digits, so 1234 becomes u"1234", with no padding or
// separator.
std::u16string Number(uint32_t value) {
    return ToWideString(std::to_string(value).c_str());
}

// Null counts as no class at all. Callers rely on that to test and static_cast in one expression
// without a null check of their own.
bool IsClass(const GameObject* object, uint32_t classId) {
    return object != nullptr && object->IsKindOf(classId);
}

// Health targets: avatars, vehicles and shifter creatures.
bool IsHealthTarget(const GameObject* object) {
    // A null target fails all three tests, so this check alone also covers the case of nothing
    // being under the crosshair.
    return IsClass(object, ObjectClassId::Avatar) || IsClass(object, ObjectClassId::Vehicle) ||
           IsClass(object, ObjectClassId::Shifter);
}

// The nearest object within the radius that passes the test, the player
// object itself excluded.
template <class Accept>
GameObject* NearestToPlayer(float radius, Accept accept) {
    // Returns null without a session or player object, and also when nothing in the radius passes,
    // so callers can't tell these cases apart and treat them alike.
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        return nullptr;
    }
    std::vector<GameObject*> objects;
    game->FindObjectsInRadius(player->GetPosition(), radius, objects);
    GameObject* best = nullptr;
    float bestDistance = FLT_MAX;
    for (GameObject* object : objects) {
        // The null test must stay ahead of accept, because the experience split's filter
        // dereferences the object without checking it.
        if (object == nullptr || object == player || !accept(object)) {
            continue;
        }
        // Squared distance is enough for ranking and saves the square root: offsets (3, 4, 0) and
        // (0, 0, 6) give 25 and 36, so the first object wins. It must not be compared with the
        // radius, which is not squared.
        const Vector3d d = object->GetPosition() - player->GetPosition();
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // The strict comparison lets the earlier object in the list win when two are equally far
        // away.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = object;
        }
    }
    return best;
}

// "t" (the crosshair's object) or "n" (the nearest health target); null for
// another word or when there is none.
GameObject* PickTarget(const std::u16string& word, bool& validWord) {
    SessionFace* game = HUDSession();
    const std::u16string lower = ToLowerWide(word);
    // Set before the session test so that the caller can tell a wrong word, answered with the
    // usage text, from a right word that found no target, answered with the target error.
    validWord = lower == u"t" || lower == u"n";
    if (game == nullptr) {
        return nullptr;
    }
    if (lower == u"t") {
        // The crosshair's object comes back whatever its class, unlike the "n" branch, which
        // filters. The caller has to run IsHealthTarget on the result.
        return game->GetInspectedObject();
    }
    if (lower == u"n") {
        return NearestToPlayer(kSetHealthRadius, IsHealthTarget);
    }
    return nullptr;
}

Avatar* PlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->PlayerAvatar() : nullptr;
}

// Accepts digits alone, so "60" passes while an empty word, "-5" and "1.5" fail. There is no limit
// on length or value.
bool IsDecimal(const std::string& word) {
    if (word.empty()) {
        return false;
    }
    for (char c : word) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

// Tries the word first as an internal name known to the vehicle properties, then as one of the
// localized names. What is passed on is an internal name in both cases.
int32_t ClientChatManager::HandleCreateCommand(int32_t type, const Words& words,
                                               std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    StringTable& strings = StringTable::GetInstance();
    if (words.size() < 2) {
        strings.CopyString("@CMT_CREATE_usage", text);
        return kChatTypeLocal;
    }
    PropertiesManager* properties = PropertiesManager::Instance();
    const std::string typeName = NarrowWord(words[1]);
    if (properties != nullptr &&
        properties->FindVehicleProperties(InternName(typeName.c_str())) != nullptr) {
        // The typed name is already the internal one here, so the arguments are passed on from
        // word 1 without translation.
        JoinArguments(text, words, 1);
        return kTypeCreate;
    }
    // Both sides are lowercased, so the case the player types doesn't matter. The table is
    // searched by the displayed name in the current strings, but the match sends the list's own
    // key, followed by at most one further word.
    const std::u16string typed = ToLowerWide(words[1]);
    for (const char* vehicle : kCreatableVehicles) {
        const std::string key = std::string("@") + vehicle;
        if (typed == ToLowerWide(std::u16string(strings.Lookup(key.c_str())))) {
            text = ToWideString(vehicle);
            if (words.size() > 2) {
                text += u' ';
                text += words[2];
            }
            return kTypeCreate;
        }
    }
    // The refusal is shown directly, so text is emptied to keep it from being reported a second
    // time through the return path.
    DisplaySystemText(u"That is not a valid vehicle and will not be created!");
    text.clear();
    return kChatTypeLocal;
}

// Passes the words on unless the session's offline bit is set; a missing session also takes the
// passing route. Offline, the object is created in the local world at the crosshair's hit point
// and nothing is left in text.
int32_t ClientChatManager::HandleSuperCreateCommand(int32_t type, const Words& words,
                                                    std::u16string& text,
                                                    std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    SessionFace* game = HUDSession();
    if (game == nullptr || !game->TestStateBit(SessionFace::kBitOffline)) {
        JoinArguments(text, words, 1);
        return kTypeSuperCreate;
    }
    text.clear();
    Avatar* avatar = game->PlayerAvatar();
    GameObjectManager* objects = game->GetObjectManager();
    if (avatar == nullptr || words.size() < 2 || objects == nullptr) {
        return kChatTypeLocal;
    }
    // The new object belongs to the avatar's empire unless a third word matches one of the tests
    // below. A word that matches none keeps this default.
    int32_t empire = avatar->GetEmpire();
    if (words.size() == 3) {
        const std::string word = NarrowWord(words[2]);
        const auto has = [&word](const char* part) { return word.find(part) != std::string::npos; };
        // These are substring tests, so their order decides when a word fits several: "tn" holds
        // both "t" and "n" and gives 0, because the "t" test comes first. Reordering the branches
        // changes what such words mean.
        if (has("zu") || has("v")) {
            empire = 2;
        } else if (has("au") || has("t")) {
            empire = 0;
        } else if (has("ol") || has("n")) {
            empire = 1;
        }
    }
    const std::array<int32_t, 3>& angles = avatar->GetOrientation();
    // Taking half a turn off the third angle points the object opposite to the avatar's own
    // heading: 10000 becomes 10000 - 8192 = 1808. The result can be negative, as 2000 gives -6192,
    // and is not wrapped here.
    GameObject* created = objects->CreateGameObjectAt(InternName(NarrowWord(words[1]).c_str()),
                                                      game->GetCrosshairHitPoint(), angles[0],
                                                      angles[1], angles[2] - kHalfTurn);
    // Creation can yield null, in which case the command ends quietly with an empty text.
    if (created != nullptr) {
        created->SetEmpire(empire);
        // A module made with an empire word carries one of the four module
        // types, drawn at random.
        if (words.size() == 3 && created->IsKindOf(ObjectClassId::ZureModule)) {
            // The remainder is 0 to 3 and the added 1 shifts it to 1 to 4: a draw of 7 gives 7 % 4
            // = 3 and so type 4. The IsKindOf test just above is what makes the cast valid.
            static_cast<ZureModule*>(created)->SetModuleType(1 + CRandom::Global().Next() % 4);
        }
    }
    return kChatTypeLocal;
}

// Sends its own message about the nearest suitable vehicle rather than returning a chat type to
// pass on, so it ends with kChatTypeLocal and an empty text on every path.
int32_t ClientChatManager::HandleRespawnAmsCommand(int32_t type, const Words& words,
                                                   std::u16string& text,
                                                   std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    uint8_t enabled = 1;
    uint32_t delay = 10;
    // Defaults are enabled with a delay of 10. The word "false" alone gives 0 and 10, and "false
    // 30" gives 0 and 30. A delay is read only after an off word, and one that doesn't begin with
    // a number becomes 0 through strtoul.
    const bool off = words.size() >= 2 && (ToLowerWide(words[1]) == u"false" || words[1] == u"0");
    if (words.size() == 2) {
        enabled = off ? 0 : 1;
    } else if (words.size() == 3 && off) {
        enabled = 0;
        delay = static_cast<uint32_t>(std::strtoul(NarrowWord(words[2]).c_str(), nullptr, 10));
    }
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (player == nullptr || objects == nullptr) {
        return kChatTypeLocal;
    }
    std::vector<GameObject*> vehicles;
    // FLT_MAX lifts the distance limit, so the search is not bounded to the player's surroundings
    // as the "n" searches are.
    game->FindObjectsInRadius(player->GetPosition(), FLT_MAX, vehicles);
    GameObject* nearest = nullptr;
    float best = FLT_MAX;
    for (GameObject* object : vehicles) {
        const auto* vehicle =
            IsClass(object, ObjectClassId::Vehicle) ? static_cast<const Vehicle*>(object) : nullptr;
        // Vehicles with a nonzero deploy state are passed over, even when one of them is closer
        // than the vehicle finally chosen.
        if (vehicle == nullptr || vehicle->GetDeployState() != 0) {
            continue;
        }
        const Vector3d d = object->GetPosition() - player->GetPosition();
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < best) {
            best = distance;
            nearest = object;
        }
    }
    // With no candidate no message is sent, and the player gets no text about it.
    if (nearest != nullptr) {
        RespawnAMSInfoMessage message(nearest->GetGuid(), enabled, delay);
        SendMessage(message);
    }
    return kChatTypeLocal;
}

// Serves both the health and the armor command. The incoming type picks the wording, the allowed
// targets and the returned type, and anything other than kTypeSetHealth is treated as armor.
int32_t ClientChatManager::HandleSetHealthCommand(int32_t type, const Words& words,
                                                  std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)recipient;
    StringTable& strings = StringTable::GetInstance();
    const bool health = type == kTypeSetHealth;
    const char* usage = health ? "@CMT_SETHEALTH_usage" : "@CMT_SETARMOR_usage";
    const char* badTarget =
        health ? "@ChatErrInvalidSetHealthTarget" : "@ChatErrInvalidSetArmorTarget";
    if (words.size() < 2) {
        strings.CopyString(usage, text);
        return kChatTypeLocal;
    }
    // Two words mean a value for the player's own character: "50" goes out as "50" under the
    // unchanged type, 104 or 105. A lone "t" is a target without a value and is refused before it
    // can be sent as one.
    if (words.size() == 2) {
        if (ToLowerWide(words[1]) == u"t") {
            strings.CopyString(badTarget, text);
            return kChatTypeLocal;
        }
        text = words[1];
        return type;
    }
    GameObject* target = nullptr;
    if (health) {
        bool validWord = false;
        target = PickTarget(words[1], validWord);
        if (!validWord) {
            strings.CopyString(usage, text);
            return kChatTypeLocal;
        }
    } else {
        // Armor belongs to avatars, and only the crosshair names one.
        if (ToLowerWide(words[1]) != u"t") {
            strings.CopyString(usage, text);
            return kChatTypeLocal;
        }
        SessionFace* game = HUDSession();
        target = game != nullptr ? game->GetInspectedObject() : nullptr;
    }
    // This test is needed even after PickTarget, whose "t" result is unfiltered. It also rejects
    // null, which the GetGuid call further down depends on.
    const bool fits = health ? IsHealthTarget(target) : IsClass(target, ObjectClassId::Avatar);
    if (!fits) {
        strings.CopyString(badTarget, text);
        return kChatTypeLocal;
    }
    // The payload is the guid, a space and the value as typed: target 1234 with "t 50" gives "1234
    // 50", under type 80 for health or 81 for armor. Words after the third are dropped.
    text = Number(target->GetGuid()) + u" " + words[2];
    return health ? kTypeSetHealthTarget : kTypeSetArmorTarget;
}

// Checks locally that there is an avatar with an enabled active weapon, then passes the typed
// amount on unparsed. Ammunition itself is not changed here.
int32_t ClientChatManager::HandleSetAmmoCommand(int32_t type, const Words& words,
                                                std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    StringTable& strings = StringTable::GetInstance();
    if (words.size() != 2) {
        strings.CopyString("@CMT_SETAMMO_usage", text);
        return kChatTypeLocal;
    }
    const Avatar* avatar = PlayerAvatar();
    if (avatar == nullptr) {
        strings.CopyString("@AckErrSetAmmo_NoAvatar", text);
        return kChatTypeLocal;
    }
    std::vector<GameObject*> weapons;
    // A failed query and an empty list are reported alike, as having no weapon.
    if (!avatar->GetActiveWeapons(weapons) || weapons.empty()) {
        strings.CopyString("@AckErrSetAmmo_NoWeapon", text);
        return kChatTypeLocal;
    }
    for (const GameObject* object : weapons) {
        const auto* weapon =
            IsClass(object, ObjectClassId::Weapon) ? static_cast<const Weapon*>(object) : nullptr;
        // One enabled weapon is enough, and the payload doesn't say which it was. If weapons exist
        // but none is enabled, the loop falls through to an empty local text instead of an error
        // string.
        if (weapon != nullptr && weapon->IsEnabled()) {
            text = words[1];
            return kTypeSetAmmo;
        }
    }
    text.clear();
    return kChatTypeLocal;
}

// Needs game master rights, and without them ends silently. The request type is returned online
// and offline alike; offline, the state change is additionally shown through a local message.
int32_t ClientChatManager::HandleToggleSpectatorCommand(int32_t type, const Words& words,
                                                        std::u16string& text,
                                                        std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    if (!GetGMClient()) {
        return kChatTypeLocal;
    }
    JoinArguments(text, words, 1);
    Avatar* avatar = PlayerAvatar();
    // When connected, the typed arguments go out and nothing is changed here. The same return
    // covers a missing avatar, whose flag could not be read below.
    if (IsWorldConnected() || avatar == nullptr) {
        return kTypeSpectator;
    }
    // A bare command flips the current flag, so a spectating avatar gets "off". With an argument,
    // exactly "on" switches it on and any other word switches it off.
    const bool on =
        words.size() >= 2 ? words[1] == u"on" : !avatar->TestAvatarFlag(Avatar::kSpectator);
    // Offline: the answer the server would give, shown at once so that the
    // avatar changes as it would online.
    ChatMsg local;
    local.mChatType = static_cast<uint32_t>(kTypeSpectator);
    local.SetWideText(on ? u"on" : u"off");
    DisplayChatMessage(local, true, nullptr);
    return kTypeSpectator;
}

// When connected, only the type is returned and local health stays untouched. Offline, the player
// object's health is set to zero directly, so there is nothing to pass on.
int32_t ClientChatManager::HandleSuicideCommand(int32_t type, const Words& words,
                                                std::u16string& text, std::u16string& recipient) {
    (void)type, (void)words, (void)recipient;
    text.clear();
    SessionFace* game = HUDSession();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        return kChatTypeLocal;
    }
    if (IsWorldConnected()) {
        return FILE_LOCAL::kTypeSuicide;
    }
    player->SetHealth(0.0f);
    return kChatTypeLocal;
}

// The crosshair's object takes precedence over a typed argument. With nothing under the crosshair,
// "1234" as the single argument is sent as it stands, without a check that it names an object.
int32_t ClientChatManager::HandleDestroyCommand(int32_t type, const Words& words,
                                                std::u16string& text, std::u16string& recipient) {
    (void)type, (void)recipient;
    SessionFace* game = HUDSession();
    const GameObject* inspected = game != nullptr ? game->GetInspectedObject() : nullptr;
    if (inspected != nullptr) {
        text = FILE_LOCAL::Number(inspected->GetGuid());
        return FILE_LOCAL::kTypeDestroy;
    }
    if (words.size() == 2) {
        text = words[1];
        return FILE_LOCAL::kTypeDestroy;
    }
    StringTable::GetInstance().CopyString("@CMT_DESTROY_notarget", text);
    return kChatTypeLocal;
}

// Computes the factor and hands it on as text without touching the avatar; ApplyMotionState is
// where a factor takes effect.
int32_t ClientChatManager::HandleSpeedCommand(int32_t type, const Words& words,
                                              std::u16string& text, std::u16string& recipient) {
    (void)type, (void)recipient;
    text.clear();
    if (!GetGMClient() || FILE_LOCAL::PlayerAvatar() == nullptr) {
        return kChatTypeLocal;
    }
    // A missing or unreadable word leaves 1, so the bare command asks for normal speed. A typed 3
    // stays 3, while 0.5 is raised to 1 below.
    float factor = 1.0f;
    float typed = 0.0f;
    if (words.size() >= 2 && UIUtils::ParseFloat(words[1], typed)) {
        factor = typed;
    }
    // Game masters may only speed up.
    if (!(factor > 1.0f)) {
        // The negated test also catches NaN, for which every comparison is false. Written as
        // factor <= 1.0f it would let NaN through.
        factor = 1.0f;
    }
    (void)UIUtils::FormatFloat(factor, text);
    return FILE_LOCAL::kTypeSpeed;
}

// Builds "scope name minutes-style" payloads of three fields from optional words, filling gaps
// with scope p, the player's own name and 60. Without game master rights or an avatar the type is
// still returned, with an empty text.
int32_t ClientChatManager::HandleBlackOpsCommand(int32_t type, const Words& words,
                                                 std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    const Avatar* avatar = PlayerAvatar();
    if (!GetGMClient() || avatar == nullptr) {
        return kTypeBlackOps;
    }
    char16_t scope = u'p';
    std::u16string name = avatar->GetNameText();
    std::u16string number = u"60";
    // The state is the last field read: 0 none, 1 scope, 2 name, 3 number. It only grows, so
    // fields may be left out but not reordered or repeated; a word that fits no later field ends
    // in the usage text.
    int32_t state = 0;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string word = NarrowWord(words[i]);
        const bool numeric = IsDecimal(word);
        const bool last = i + 1 == words.size();
        // A scope letter counts only as the first argument. After "p", a second word such as "b"
        // is therefore taken as a name.
        if (state == 0 && word.size() == 1 &&
            std::string("bpst").find(word[0]) != std::string::npos) {
            scope = static_cast<char16_t>(word[0]);
            state = 1;
        } else if (state <= 1 && scope == u'p' && (!last || !numeric)) {
            // A name is accepted only for scope p. Digits count as a name unless they come last:
            // "123 30" is name 123 with number 30, while a lone "30" is the number for the
            // player's own name.
            name = words[i];
            state = 2;
        } else if (state <= 2 && numeric) {
            // For the other scopes the number follows directly, so "b 90" ends as scope b, the
            // player's own name and 90.
            number = ToWideString(word.c_str());
            state = 3;
        } else {
            StringTable::GetInstance().CopyString("@CMT_BLACKOPS_usage", text);
            return kChatTypeLocal;
        }
    }
    if (scope == u't') {
        SessionFace* game = HUDSession();
        // The avatar found above was reached through the session, which is why the session isn't
        // tested for null again.
        const GameObject* target = game->GetInspectedObject();
        if (!IsClass(target, ObjectClassId::Avatar)) {
            StringTable::GetInstance().CopyString("@ChatErrInvalidSetHealthTarget", text);
            return kChatTypeLocal;
        }
        name = static_cast<const Avatar*>(target)->GetNameText();
        // Scope t is resolved here and never leaves the client: a target named X with "t 45" goes
        // out as "p X 45".
        scope = u'p';
    }
    text = std::u16string(1, scope) + u" " + name + u" " + number;
    return kTypeBlackOps;
}

// Only the bare command is passed on, with an empty payload. Extra words, missing game master
// rights or a missing avatar produce a literal local text that isn't looked up in the string
// table.
int32_t ClientChatManager::HandleGrantImprintCommand(int32_t type, const Words& words,
                                                     std::u16string& text,
                                                     std::u16string& recipient) {
    (void)type, (void)recipient;
    text.clear();
    if (GetGMClient() && FILE_LOCAL::PlayerAvatar() != nullptr) {
        if (words.size() < 2) {
            return FILE_LOCAL::kTypeGrantImprint;
        }
        text =
            u"ClientChatManager::gKorvaneGlobals.GetGMClient true but arglist.size() != 1 so "
            u"@CMT_GRANT_BFM_IMPRINT_usage";
        return kChatTypeLocal;
    }
    text =
        u"ClientChatManager::gKorvaneGlobals.GetGMClient && avatar is FALSE so "
        u"@CMT_GRANT_BFM_IMPRINT_usage";
    return kChatTypeLocal;
}

// The bare command returns its type with an empty text; with "t" or "n" the text is the chosen
// object's guid. Any class of object is accepted, unlike the health and armor commands.
int32_t ClientChatManager::HandleExperienceDistributionCommand(int32_t type, const Words& words,
                                                               std::u16string& text,
                                                               std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)type, (void)recipient;
    text.clear();
    StringTable& strings = StringTable::GetInstance();
    if (words.size() > 3) {
        strings.CopyString("@CMT_XPDIST_usage", text);
        return kChatTypeLocal;
    }
    if (words.size() < 2) {
        return kTypeExperienceSplit;
    }
    const std::u16string word = ToLowerWide(words[1]);
    SessionFace* game = HUDSession();
    GameObject* target = nullptr;
    if (word == u"t") {
        target = game != nullptr ? game->GetInspectedObject() : nullptr;
    } else if (word == u"n") {
        const std::string part = words.size() == 3 ? NarrowWord(words[2]) : std::string();
        // The optional third word narrows the search to class names containing it, matched with
        // case. Without it every object near the player qualifies, and an object with no class
        // name can match only then. The filter may dereference its argument because
        // NearestToPlayer has already skipped nulls.
        target = NearestToPlayer(kExperienceSplitRadius, [&part](const GameObject* object) {
            const char* name = object->GetClassName().c_str();
            return part.empty() ||
                   (name != nullptr && std::string(name).find(part) != std::string::npos);
        });
    } else {
        strings.CopyString("@CMT_XPDIST_usage", text);
        return kChatTypeLocal;
    }
    if (target == nullptr) {
        strings.CopyString("@CMT_XPDIST_err_invalidtarget", text);
        return kChatTypeLocal;
    }
    text = Number(target->GetGuid());
    return kTypeExperienceSplit;
}

// Applies a state to the player's own avatar and does nothing without a session or avatar. Flight
// lives on the client object, which may be missing, while speed and spectator mode live on the
// avatar.
void ClientChatManager::ApplyMotionState(uint32_t type, const std::string& state) {
    SessionFace* game = HUDSession();
    Avatar* avatar = FILE_LOCAL::PlayerAvatar();
    if (game == nullptr || avatar == nullptr) {
        return;
    }
    ClientGameObject* client = game->OwnedClientOf(game->GetPlayerObject());
    switch (type) {
        case kTypeFlyState:
            if (client != nullptr) {
                // Exactly "on" enables flight; any other text disables it. Motion is stopped after
                // either change.
                client->SetFlying(state == "on");
                client->StopMotion();
            }
            break;
        case kTypeSpeedState: {
            float factor = 0.0f;
            // Only a real number speeds up; text, NaN and slowing down are
            // refused.
            if (UIUtils::ParseFloat(ToWideString(state), factor) && factor >= 1.0f &&
                factor <= FLT_MAX) {
                // A factor of exactly 1 is let through, since that is how normal speed is
                // restored. The FLT_MAX bound keeps infinity out.
                avatar->SetSpeedFactor(factor);
            }
            break;
        }
        case kTypeSpectatorState:
            avatar->SetSpectator(state == "on");
            // Entering and leaving spectator mode both reset speed to normal and end flight. A
            // speed or fly state meant to hold in the new mode therefore has to be applied after
            // this one.
            avatar->SetSpeedFactor(1.0f);
            if (client != nullptr) {
                client->SetFlying(false);
                client->StopMotion();
            }
            break;
        default:
            break;
    }
}
