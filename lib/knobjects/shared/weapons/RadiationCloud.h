/*
 * Defines the radiation cloud as a GameObject with its own class id, supplied through
 * GameObjectKind.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

class RadiationCloudProperties;

// A cloud of radiation.
class RadiationCloud : public GameObjectKind<GameObject, ObjectClassId::RadiationCloud> {
public:
    using GameObjectKind::GameObjectKind;
};
