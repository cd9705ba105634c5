#pragma once
#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

// Notice code 19: the zone is entered and the map is complete.  No subject.
class GameMapLoadCompleteMessage : public GameObjectMessage {
public:
    GameMapLoadCompleteMessage(int32_t zone, StringRef zoneCode, bool sanctuary, bool training)
        : GameObjectMessage(Game_MapLoadComplete, nullptr),
          mZone(zone),
          mZoneCode(zoneCode),
          mSanctuary(sanctuary),
          mTraining(training) {}

    int32_t mZone;
    StringRef mZoneCode;
    bool mSanctuary;
    bool mTraining;
};
