// Noises the player hears through his audio amplifier implant.
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

// Records a noise and returns true when the player can hear it: the source exists, he has the
// amplifier implant active, and the empires differ. The newest report overwrites the last.
bool KorvaneGameFeedback::ReportNoise(ClientGameObject* object, int32_t moving) {
    GameObject* source = object != nullptr ? object->GetGameObject() : nullptr;
    if (source == nullptr) {
        return false;
    }
    uint32_t slot = 0;
    const Avatar* listener = mGame.mDetector.FindActivePlayerImplant(
        KorvaneGameDetection::kAudioAmplifierImplantType, slot);
    // The player's own side makes no noise worth reporting.
    if (listener == nullptr || source->GetEmpire() == listener->GetEmpire()) {
        return false;
    }
    NoiseReport report;
    report.guid = source->GetGuid();
    // Straight-line distance, height included: an offset of (3,0,4) gives 5. No range limit is
    // applied here.
    report.distance = (source->GetPosition() - listener->GetPosition()).Length();
    report.moving = moving != 0;
    mLastNoise = report;
    ++mNoiseReportCount;
    return true;
}
