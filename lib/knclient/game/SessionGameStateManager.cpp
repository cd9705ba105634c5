/*
 * Appends type-property requests to a growing list and keeps at most one override value per guid
 * and attribute, with a version that moves only when the stored overrides change.
 */
#include "knclient/game/SessionGameStateManager.h"

bool SessionGameStateManager::SetTypeProperty(GameObjectManager& manager, StringRef typeName,
                                              const char* key, const char* value) {
    (void)manager;
    // A std::string must not be built from a null pointer, so a null key or value is kept as empty
    // text.
    mRequests.push_back(
        {typeName.c_str(), key != nullptr ? key : "", value != nullptr ? value : ""});
    return false;
}

bool SessionGameStateManager::AddOverride(uint32_t attribute, uint32_t value, uint16_t guid) {
    for (Override& entry : mOverrides) {
        if (entry.guid == guid && entry.attribute == attribute) {
            // Repeating a stored value leaves the version alone, so a caller comparing versions
            // sees no change.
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

void SessionGameStateManager::ResetZoneOverrides() {
    if (!mOverrides.empty()) {
        mOverrides.clear();
        ++mVersion;
    }
}
