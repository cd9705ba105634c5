#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knshare/GameStateManager.h"

// The session's game-state manager until the client's own one takes over:
// it remembers every type-property change asked of it and applies none
// (answers false), so nothing half-applies a server override.
class SessionGameStateManager : public GameStateManager {
public:
    struct Request {
        std::string typeName;
        std::string key;
        std::string value;
    };
    const std::vector<Request>& GetRequests() const { return mRequests; }

    // A server override {attribute, value, guid}; true when it changed the
    // overrides (a new guid or another value), which raises the version.
    bool AddOverride(uint32_t attribute, uint32_t value, uint16_t guid);
    // The overrides of the zone left behind.
    void ResetZoneOverrides();
    uint32_t GetVersion() const { return mVersion; }
    size_t GetOverrideCount() const { return mOverrides.size(); }

protected:
    bool SetTypeProperty(GameObjectManager& manager, StringRef typeName, const char* key,
                         const char* value) override;

private:
    struct Override {
        uint32_t attribute;
        uint32_t value;
        uint16_t guid;
    };
    std::vector<Request> mRequests;
    std::vector<Override> mOverrides;
    uint32_t mVersion = 0;
};
