#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The pad of an orbital building on which the shuttle lands: while a flight
// vehicle sits in one of its slots, the building's shuttle bit is set.
class OrbitalShuttlePad : public GameObjectKind<MapObject, ObjectClassId::OrbitalShuttlePad> {
public:
    using GameObjectKind::GameObjectKind;
    ~OrbitalShuttlePad() override;
    // Watches its own GameObject_ChildAdded and GameObject_ChildRemoved.
    bool PostCreate() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool IsDamageableSelf() const override { return false; }
};
