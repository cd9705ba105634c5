#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knobjects/shared/properties/Properties.h"

// One wheel or tread of a vehicle type's client record: its radius and
// direction, the materials that roll and rotate with it, its bones and
// physics.  The vehicle record creates it from its "wheel<N>_<subkey>" keys,
// sets its number and owns it.
class ClientWheelProperties : public Properties {
public:
    ClientWheelProperties();
    ~ClientWheelProperties() override;
    // A radius or repeat length of 0 or less is refused (false, nothing
    // changed): its reciprocal would be infinite.
    bool SetProperty(StringRef key, const char* text) override;

    float radius = 1.0f;
    float inverseRadius = 1.0f;
    StringRef rollMaterialName = StringRef::NullName();
    engine3d::E3DHandle rollMaterial;
    StringRef rollMaterialNameLow = StringRef::NullName();
    engine3d::E3DHandle rollMaterialLow;
    float rollMaterialLength = 1.0f;
    float inverseRollMaterialLength = 1.0f;
    StringRef rotateMaterialName = StringRef::NullName();
    engine3d::E3DHandle rotateMaterial;
    StringRef rotateMaterialNameLow = StringRef::NullName();
    engine3d::E3DHandle rotateMaterialLow;
    int32_t tread = 0;
    float treadAsFloat = 0.0f;
    float direction = 1.0f;
    StringRef constraint = StringRef::NullName();
    StringRef model = StringRef::NullName();
    bool rightTread = true;
    StringRef boneName = StringRef::EmptyName();
    StringRef wakeBoneName = StringRef::EmptyName();
    int32_t wakeIndex = 0;
    bool hasPhysics = true;
    int32_t number = 0;

private:
    bool SetSubkey(StringRef key, const char* text);
};
