#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"

class GameObjectProperties;
class VehicleCreationPad;

// A map-placed barrier that animates; once the map is loaded it belongs to
// the nearest vehicle creation pad.
class AnimatedBarrier : public GameObjectKind<MapObject, ObjectClassId::AnimatedBarrier> {
public:
    static constexpr float kCreationPadRadius = 100.0f;

    using GameObjectKind::GameObjectKind;
    // Waits for the map (Game_MapLoaded).
    bool PostCreate() override;
    bool IsDamageableSelf() const override { return false; }

    // Null until the map names one (and after the pad is deleted).
    VehicleCreationPad* GetCreationPad() const;

protected:
    void OnMapLoaded() override;

private:
    ObserverSmartPtr<GameObject> mCreationPad;
};
