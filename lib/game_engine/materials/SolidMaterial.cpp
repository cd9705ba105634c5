/*
 * Fills a device material record with a single colour, replacing everything the caller's record
 * held before.
 */
#include "game_engine/materials/SolidMaterial.h"

namespace engine3d {

void MakeSolidMaterial(platform::device::MaterialRecord& material, float red, float green,
                       float blue, float alpha) {
    material = platform::device::MaterialRecord{};
    material.diffuse = {red, green, blue, alpha};
    material.ambient = material.diffuse;
}

}  // namespace engine3d
