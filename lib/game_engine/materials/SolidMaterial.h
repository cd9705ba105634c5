#pragma once
#include "platform/device/DeviceTypes.h"

namespace engine3d {

// A material of one colour: the whole record cleared, then diffuse and
// ambient both (red, green, blue, alpha); specular, emissive and the
// specular power stay 0. The weather's particle sets colour their particles
// with it.
void MakeSolidMaterial(platform::device::MaterialRecord& material, float red, float green,
                       float blue, float alpha);

}  // namespace engine3d
