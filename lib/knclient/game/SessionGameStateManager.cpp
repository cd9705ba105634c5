#include "knclient/game/SessionGameStateManager.h"

bool SessionGameStateManager::SetTypeProperty(GameObjectManager& manager, StringRef typeName,
                                              const char* key, const char* value) {
    (void)manager;
    mRequests.push_back(
        {typeName.c_str(), key != nullptr ? key : "", value != nullptr ? value : ""});
    return false;
}
