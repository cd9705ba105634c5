#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"

namespace platform::device {
class Device;
}

namespace engine3d {

class AsciiDatabase;
struct CustomMaterial;

// A material's surface reflectances: the device material colours and the
// specular power.
struct LightingProperties {
    StringRef name;
    // ARGB words as written, then the same colours as {A, R, G, B} floats.
    uint32_t diffuse = 0, ambient = 0, specular = 0, emissive = 0;
    float diffuseF[4] = {1, 1, 1, 1}, ambientF[4] = {1, 1, 1, 1};
    float specularF[4] = {1, 1, 1, 1}, emissiveF[4] = {1, 1, 1, 1};
    // A record that never got lpc_set has no highlights.
    float power = 0;

    // The device material, tinted by an instance with per-instance lighting;
    // nothing without a device.
    void Apply(platform::device::Device* device, CustomMaterial* instance) const;
};

// Records of the "lprops" database (lpc_begin, lpc_set).
class LightingPropertiesFactory : public CommandParserInterface {
public:
    LightingPropertiesFactory();
    ~LightingPropertiesFactory() override;

    LightingProperties* FindLightingProperties(StringRef name);
    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    std::unique_ptr<AsciiDatabase> database_;
    std::map<StringRef, std::unique_ptr<LightingProperties>> records_;
    LightingProperties* current_ = nullptr;
};

}  // namespace engine3d
