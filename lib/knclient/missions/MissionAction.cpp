/*
 * Turns the parameters held by each action into calls on the mission or its host. Step changes
 * asked for here are only queued and take effect at the mission's next Update, while zone, health
 * and armour changes go to the server as requests. The returned flag tells whether the call was
 * accepted or made, and Mission::RunActions ignores it.
 */
#include "knclient/missions/MissionAction.h"

#include <limits>

#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionHost.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/ZoneTable.h"

bool MissionActionCancel::Execute(Mission& mission) {
    mission.Cancel();
    return true;
}

bool MissionActionComplete::Execute(Mission& mission) {
    mission.Complete();
    return true;
}

bool MissionActionStepBack::Execute(Mission& mission) {
    // True means the step is queued, not entered; with fewer than two steps in the history it is
    // false.
    return mission.StepBack() == Mission::kGotoAccepted;
}

bool MissionActionGotoStep::Execute(Mission& mission) {
    // False when the mission has no such step or another change is already pending.
    return mission.GotoStep(mStep) == Mission::kGotoAccepted;
}

bool MissionActionChangeZone::Execute(Mission& mission) {
    MissionHost* host = mission.GetHost();
    GameObject* player = host != nullptr ? host->GetPlayerObject() : nullptr;
    const int32_t empire = player != nullptr ? player->GetEmpire() : 3;
    // Empire 3 also stands in for a missing player or host, so one test covers these cases.
    if (empire == 3) {
        return false;
    }
    int32_t zone = 0;
    switch (mChoice) {
        case 0:
            zone = GetSanctuaryZone(empire);
            break;
        case 1:
            zone = GetShootingRangeZone(empire);
            break;
        case 2:
            zone = GetDrivingRangeZone(empire);
            break;
        default:
            break;
    }
    // Still 0 for a choice outside 0 to 2.
    if (zone == 0) {
        return false;
    }
    // A request: the server moves the player only into a zone it allows.
    TrainingZoneMessage request(0, static_cast<uint32_t>(zone));
    host->SendToWorld(request);
    return true;
}

bool MissionActionChat::Execute(Mission& mission) {
    MissionHost* host = mission.GetHost();
    // A mission without a host cannot pass Start, so the host is used directly.
    host->PrintChatLine(mText.c_str());
    if (mHudMessage) {
        host->ShowHUDMessage(mText.c_str());
    }
    return true;
}

bool MissionActionFlashWidget::Execute(Mission& mission) {
    if (mStart) {
        mission.StartFlashingWidget(mPath);
    } else {
        mission.StopFlashingWidgetByPath(mPath);
    }
    return true;
}

bool MissionActionPlayAudio::Execute(Mission& mission) {
    mission.PlayAudio(mSample);
    return true;
}

bool MissionActionStatusMessage::Execute(Mission& mission) {
    mission.ShowStatusMessage({mKey.c_str()});
    return true;
}

bool MissionActionObjective::Execute(Mission& mission) {
    switch (mOperation) {
        case kAdd:
            return mission.AddObjective(mName, mText);
        case kRemove:
            return mission.RemoveObjective(mName);
        case kComplete:
            return mission.CompleteObjective(mName);
        case kSelect:
            mission.SelectObjective(mName);
            return true;
    }
    // Reached only by a value outside the enumeration.
    return false;
}

bool MissionActionBlockRecall::Execute(Mission& mission) {
    // An action built with mUnblock false sets the bit, one built with true clears it.
    mission.SetStateBits(Mission::kRecallBlocked, !mUnblock);
    return true;
}

bool MissionActionLockWarpgates::Execute(Mission& mission) {
    mission.SetStateBits(Mission::kWarpgatesLocked, !mUnlock);
    return true;
}

bool MissionActionSetHealth::Execute(Mission& mission) {
    // A request only: the server decides whether the mission may set it.
    MissionActionMessage request(mArmor ? Mission::kActionSetArmor : Mission::kActionSetHealth);
    request.SetFloatValue(mValue);
    mission.GetHost()->SendToWorld(request);
    // True says the request was sent, not that the value changed.
    return true;
}

bool MissionActionTimedHelp::Execute(Mission& mission) {
    mission.GetHost()->PlayHelp(mHelp, mFlag);
    return true;
}

bool MissionActionCreateWaypoint::Execute(Mission& mission) {
    if ((mFlags & kNearest) != 0) {
        GameObject* player = mission.GetHost()->GetPlayerObject();
        if (player == nullptr) {
            return false;
        }
        const Vector3d& at = player->GetPosition();
        const bool threeD = (mFlags & kThreeD) != 0;
        float best = std::numeric_limits<float>::max();
        for (const Vector3d& candidate : mCandidates) {
            const float dx = candidate.x - at.x;
            const float dy = candidate.y - at.y;
            const float dz = threeD ? candidate.z - at.z : 0.0f;
            // Squared distances order the same way as real ones, so no root is taken. From a
            // player at the origin, the candidate (3, 4, 10) scores 25 without kThreeD and 125
            // with it.
            const float distance = dx * dx + dy * dy + dz * dz;
            // Strictly smaller: of equal candidates the first listed wins.
            if (distance < best) {
                best = distance;
                // Overwrites the position given at construction; with no candidates that one stays
                // in use. The search starts afresh at each run, so a repeat goes by where the
                // player is then.
                mPosition = candidate;
            }
        }
    }
    // kThreeD serves twice: it counts height in the search above and is handed to AddWaypoint as
    // keepHeight.
    return mission.AddWaypoint(mName.c_str(), mPosition, mColour, (mFlags & kThreeD) != 0);
}

bool MissionActionDestroyWaypoint::Execute(Mission& mission) {
    mission.RemoveWaypoint(mName.c_str());
    return true;
}
