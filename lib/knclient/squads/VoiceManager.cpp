#include "knclient/squads/VoiceManager.h"

OfflineVoiceManager& OfflineVoiceManager::Instance() {
    static OfflineVoiceManager instance;
    return instance;
}
