#pragma once
#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

// A mission started (12), was cancelled (13) or completed (14): a notice
// about the game, without a subject, carrying the mission's name.
class MissionNotice : public GameObjectMessage {
public:
    MissionNotice(uint32_t code, StringRef mission)
        : GameObjectMessage(code, nullptr), mMission(mission) {}
    StringRef mMission;
};
