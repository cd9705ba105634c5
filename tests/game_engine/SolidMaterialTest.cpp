/*
 * Checks that MakeSolidMaterial writes one colour to both diffuse and ambient and zeroes specular,
 * emissive and power; those three start non-zero, so a field left untouched would fail its
 * comparison.
 */
#include "game_engine/materials/SolidMaterial.h"

#include <gtest/gtest.h>

using platform::device::ColorValue;
using platform::device::MaterialRecord;

TEST(SolidMaterial, DiffuseAndAmbientOnlyEverythingElseCleared) {
    MaterialRecord material;
    material.specular = {1, 1, 1, 1};
    material.emissive = {0.5f, 0.5f, 0.5f, 0.5f};
    material.power = 20;
    engine3d::MakeSolidMaterial(material, 0.1f, 0.2f, 0.3f, 0.4f);
    const ColorValue colour{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(material.diffuse, colour);
    EXPECT_EQ(material.ambient, colour);
    EXPECT_EQ(material.specular, ColorValue{});
    EXPECT_EQ(material.emissive, ColorValue{});
    EXPECT_EQ(material.power, 0.0f);
}
