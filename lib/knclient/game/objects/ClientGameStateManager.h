#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "knshare/GameStateManager.h"

class KorvaneAttributeMessage;
class PropertyOverrideMessage;

// The client's keeper of the server's property overrides: every override is
// stored per zone (zone 0 for all zones) so that a map load can apply it
// again; those of zone 0 and the current zone go to the client manager at
// once and are committed in one batch.  It also keeps the game-state value
// and the session's per-object overrides with their version count.
class ClientGameStateManager : public GameStateManager {
public:
    using KeyValues = std::map<std::string, std::string>;
    using ClassOverrides = std::map<uint32_t, KeyValues>;
    using ZoneOverrides = std::map<uint32_t, ClassOverrides>;

    // Stores every pair of the message, applies those of zone 0 and the
    // current zone, commits once.  The outcome of the last pair: true when it
    // was only stored or applied, false when applying failed or no pair was
    // valid.  Unknown zones and class ids are logged and skipped.
    bool HandleMessage(const PropertyOverrideMessage& message);
    // After a map load: zone 0's overrides, then the current zone's; no commit.
    void ApplyStoredOverrides();
    // Applies the stored overrides of one zone, classes ascending; no commit.
    void ApplyZoneOverrides(uint32_t zone);
    // Attribute 112 with a new value: stored, true.  Anything else: false.
    bool SetGameStateAttribute(const KorvaneAttributeMessage& message);
    int32_t GetGameStateValue() const { return mGameStateValue; }
    const ZoneOverrides& GetStoredOverrides() const { return mStored; }
    // Drops the client manager's override records (the stored ones stay), so
    // every look-up reads the cached records again.
    void DropPropertyOverrides();

    // A server override {attribute, value, guid}; true when it changed the
    // overrides (a new guid or another value), which raises the version.
    bool AddOverride(uint32_t attribute, uint32_t value, uint16_t guid);
    // The overrides of the zone left behind.
    void ResetZoneOverrides();
    uint32_t GetVersion() const { return mVersion; }
    size_t GetOverrideCount() const { return mOverrides.size(); }

protected:
    // The client manager's ApplyPropertyOverride; false for any other manager.
    bool SetTypeProperty(GameObjectManager& manager, StringRef typeName, const char* key,
                         const char* value) override;

private:
    struct Override {
        uint32_t attribute;
        uint32_t value;
        uint16_t guid;
    };
    // One stored pair applied through the type number of its class.
    bool ApplyStored(uint32_t classId, const std::string& key, const std::string& value);

    ZoneOverrides mStored;
    int32_t mGameStateValue = 0;
    std::vector<Override> mOverrides;
    uint32_t mVersion = 0;
};
