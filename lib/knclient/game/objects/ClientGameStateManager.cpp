/*
 * Holds the values a server sends to override type properties, sorted by zone, then class, then
 * key, and applies them through the client object manager. Values for zone 0 count everywhere and
 * take effect on arrival, as do those for the current zone; values for other zones are only stored
 * until they are applied for that zone. Separate from these is a list of attribute overrides per
 * object identifier, whose version number rises with each real change, so a reader can notice one
 * by comparing numbers. A single game state value is kept beside them.
 */
#include "knclient/game/objects/ClientGameStateManager.h"

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// The only attribute id that SetGameStateAttribute accepts.
constexpr uint32_t kGameStateAttribute = 112;
constexpr const char* kClassName = "ClientGameStateManager";
constexpr const char* kHandleMessage = "HandleMessage( PropertyOverrideMessage )";

}  // namespace FILE_LOCAL
}  // namespace

// Returns false when the manager has no client manager behind it, as well as when the override
// itself is refused.
bool ClientGameStateManager::SetTypeProperty(GameObjectManager& manager, StringRef typeName,
                                             const char* key, const char* value) {
    auto* client = ClientManagerOf(&manager);
    return client != nullptr && client->ApplyPropertyOverride(typeName, key, value);
}

bool ClientGameStateManager::ApplyStored(uint32_t classId, const std::string& key,
                                         const std::string& value) {
    return ApplyTypeProperty(classId, key.c_str(), value.c_str());
}

bool ClientGameStateManager::HandleMessage(const PropertyOverrideMessage& message) {
    using namespace FILE_LOCAL;
    GameObjectManager* manager = GetManager();
    // Without a manager the current zone is taken as 0.
    const auto current =
        static_cast<uint32_t>(manager != nullptr ? manager->GetCurrentZoneNumber() : 0);
    bool result = false;
    // The message's map already runs in ascending zone order.
    for (const auto& [zone, classes] : message.mZones) {
        // Zone 0 is not looked up, since it stands for values common to the zones. An unknown zone
        // is logged and skipped without stopping the rest of the message.
        if (zone != 0 && !IsKnownZone(static_cast<int32_t>(zone))) {
            klog::Error(kClassName, kHandleMessage, "Zone ID %u is not valid.", zone);
            continue;
        }
        ClassOverrides& stored = mStored[zone];
        for (const auto& [classId, pairs] : classes) {
            StringRef typeName;
            // Without a manager no class can be resolved, so each one is logged and none of its
            // pairs are stored.
            if (manager == nullptr || !manager->FindTypeName(classId, typeName)) {
                klog::Error(kClassName, kHandleMessage, "Game object class ID %u is not valid.",
                            classId);
                continue;
            }
            KeyValues& values = stored[classId];
            for (const auto& [key, value] : pairs) {
                // New pairs are merged into the stored ones: a repeated key is replaced, and keys
                // the message does not mention stay.
                values[key] = value;
                if (zone != 0 && zone != current) {
                    result = true;
                } else {
                    result = ApplyStored(classId, key, value);
                }
            }
        }
    }
    // Called once after the whole message, not per pair.
    if (manager != nullptr) {
        manager->ApplyPropertyOverrides();
    }
    return result;
}

void ClientGameStateManager::ApplyZoneOverrides(uint32_t zone) {
    // Uses find rather than the index operator, so asking about a zone with no overrides does not
    // create an empty entry.
    auto found = mStored.find(zone);
    if (found == mStored.end()) {
        return;
    }
    for (const auto& [classId, pairs] : found->second) {
        for (const auto& [key, value] : pairs) {
            (void)ApplyStored(classId, key, value);
        }
    }
}

// The common values go first so that those of the current zone win where both set a key. In zone 0
// there is no second pass.
void ClientGameStateManager::ApplyStoredOverrides() {
    ApplyZoneOverrides(0);
    GameObjectManager* manager = GetManager();
    const int32_t current = manager != nullptr ? manager->GetCurrentZoneNumber() : 0;
    if (current != 0) {
        ApplyZoneOverrides(static_cast<uint32_t>(current));
    }
}

// This method leaves mStored alone, so ApplyStoredOverrides can put the values back later.
void ClientGameStateManager::DropPropertyOverrides() {
    if (auto* client = ClientManagerOf(GetManager())) {
        client->DropPropertyOverrides();
    }
}

// True means the value really changed; another attribute or a repeated value gives false.
bool ClientGameStateManager::SetGameStateAttribute(const KorvaneAttributeMessage& message) {
    const auto value = static_cast<int32_t>(message.mValue);
    if (message.mAttribute != FILE_LOCAL::kGameStateAttribute || value == mGameStateValue) {
        return false;
    }
    mGameStateValue = value;
    return true;
}

// An entry is identified by object identifier and attribute together. Adding value 1 for attribute
// 5 of object 7 appends an entry, repeating it returns false and leaves the version, and sending
// value 2 replaces the entry in place and raises the version.
bool ClientGameStateManager::AddOverride(uint32_t attribute, uint32_t value, uint16_t guid) {
    for (Override& entry : mOverrides) {
        if (entry.guid == guid && entry.attribute == attribute) {
            if (entry.value == value) {
                return false;
            }
            entry.value = value;
            ++mVersion;
            return true;
        }
    }
    mOverrides.push_back({attribute, value, guid});
    ++mVersion;
    return true;
}

// The version moves only if there was something to clear, so an empty reset does not look like a
// change.
void ClientGameStateManager::ResetZoneOverrides() {
    if (!mOverrides.empty()) {
        mOverrides.clear();
        ++mVersion;
    }
}
