#pragma once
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

protected:
    bool SetTypeProperty(GameObjectManager& manager, StringRef typeName, const char* key,
                         const char* value) override;

private:
    std::vector<Request> mRequests;
};
