/*
 * Switches triggers on and off and carries their firing to the mission. SetActive calls the
 * subclass hooks only on a real change, and Fire hands the trigger to the mission's callback.
 * Server triggers register with the mission, send their request through its host, and reach Fire
 * again through OnServerTrigger.
 */
#include "knclient/missions/MissionTrigger.h"

#include <memory>

#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionHost.h"

void MissionTrigger::SetActive(bool on) {
    if (mActive == on) {
        return;
    }
    // Set before the hook runs, so a trigger that fires inside Activate already counts as on.
    mActive = on;
    if (on) {
        Activate();
    } else {
        Deactivate();
    }
}

void MissionTrigger::Describe(std::string& text) const {
    text = mName.c_str();
    std::string args;
    if (DescribeArgs(args)) {
        text += ": ";
        text += args;
    }
}

void MissionTrigger::Fire() {
    if (mMission != nullptr) {
        mMission->MissionTriggerCallback(this);
    }
}

void MissionTriggerSkipForward::OnSkipButton() {
    if (mActive) {
        Fire();
    }
}

void MissionTriggerSkipBack::OnSkipButton() {
    if (mActive) {
        Fire();
    }
}

void MissionTriggerServerBase::SendServerMessage() {
    std::unique_ptr<NetMessage> message = CreateServerMessage();
    if (message != nullptr && mMission != nullptr && mMission->GetHost() != nullptr) {
        mMission->GetHost()->SendToWorld(*message);
    }
}

void MissionTriggerServerBase::Activate() {
    if (mMission == nullptr) {
        return;
    }
    // Registered before sending, so mServerId is in place when the request is built.
    mMission->RegisterServerCallback(this);
    SendServerMessage();
}

void MissionTriggerServerBase::Deactivate() {
    // Kept aside because the stop message still needs the id after it is unregistered and zeroed.
    const uint32_t id = mServerId;
    if (mMission != nullptr) {
        mMission->UnregisterServerCallback(this);
    }
    mServerId = 0;
    if (id != 0 && mMission != nullptr && mMission->GetHost() != nullptr) {
        MissionActionMessage stop(Mission::kActionStopServerTrigger);
        stop.SetIntValue(id);
        mMission->GetHost()->SendToWorld(stop);
    }
}

void MissionTriggerServerBase::Poll() {
    SendServerMessage();
}
