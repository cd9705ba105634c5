/*
 * Turns the ARGB words of "lprops" records into float colours and hands them to the device as its
 * material. Text commands fill the records: lpc_begin opens one and lpc_set writes to the record
 * opened last, so their order matters. Apply then reads the float copies, multiplies in the
 * colours of an instance with its own lighting and sets the device material.
 */
#include "game_engine/materials/LightingProperties.h"

#include "game_engine/EngineDatabase.h"
#include "game_engine/materials/CustomMaterial.h"
#include "platform/device/Device.h"

namespace engine3d {

namespace {

constexpr float kPerByte = 0.003921569f;
constexpr uint32_t kSpecularEnable = 29;  // device render state

// Keeps the byte order of the word: 0xFF804020 gives about {1.0, 0.502, 0.251, 0.125}, alpha
// first.
void Split(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 24) & 0xff) * kPerByte;
    out[1] = float((argb >> 16) & 0xff) * kPerByte;
    out[2] = float((argb >> 8) & 0xff) * kPerByte;
    out[3] = float(argb & 0xff) * kPerByte;
}

// The device colour takes alpha last, so argb[0] moves to the end.
platform::device::ColorValue LightingColour(const float argb[4]) {
    return {argb[1], argb[2], argb[3], argb[0]};
}

void Tint(platform::device::ColorValue& c, const float argb[4]) {
    c.a *= argb[0];
    c.r *= argb[1];
    c.g *= argb[2];
    c.b *= argb[3];
}

}  // namespace

void LightingProperties::Apply(platform::device::Device* device, CustomMaterial* instance) const {
    platform::device::MaterialRecord m;
    m.diffuse = LightingColour(diffuseF);
    m.ambient = LightingColour(ambientF);
    m.specular = LightingColour(specularF);
    m.emissive = LightingColour(emissiveF);
    m.power = power;
    // The tint goes into the local copy, so the shared record stays as loaded. Emissive and power
    // are not tinted.
    if (instance != nullptr && (instance->flags & CustomMaterial::kInstanceLighting) != 0) {
        const CustomColor* colour = instance->GetColor();
        if (colour != nullptr) {
            Tint(m.diffuse, colour->diffuse);
            Tint(m.ambient, colour->ambient);
            Tint(m.specular, colour->specular);
        }
    }
    if (device == nullptr) {
        return;
    }
    device->SetMaterial(m);
    // Zero power, the default of a record, turns the specular term off.
    device->SetRenderState(kSpecularEnable, power != 0.0f ? 1 : 0);
}

LightingPropertiesFactory::LightingPropertiesFactory() {
    AddToken("lpc_begin", 0);
    AddToken("lpc_set", 1);
}

LightingPropertiesFactory::~LightingPropertiesFactory() = default;

LightingProperties* LightingPropertiesFactory::FindLightingProperties(StringRef name) {
    return FindOrLoadRecord(records_, database_, "lprops", name);
}

void LightingPropertiesFactory::HandleToken(int id, int count, const char* const* tokens) {
    if (id == 0) {
        // The count includes the command word, so one name makes two.
        if (count != 2) {
            return;
        }
        const StringRef name = InternName(tokens[1]);
        auto& slot = records_[name];
        // A name seen again keeps its record, so pointers to it stay valid and lpc_set overwrites
        // the values in place.
        if (slot == nullptr) {
            slot = std::make_unique<LightingProperties>();
            slot->name = name;
        }
        current_ = slot.get();
        return;
    }
    if (id != 1 || count != 6 || current_ == nullptr) {
        return;
    }
    LightingProperties& r = *current_;
    r.diffuse = words::Hex(tokens[1]);
    r.ambient = words::Hex(tokens[2]);
    r.specular = words::Hex(tokens[3]);
    r.emissive = words::Hex(tokens[4]);
    Split(r.diffuse, r.diffuseF);
    Split(r.ambient, r.ambientF);
    Split(r.specular, r.specularF);
    Split(r.emissive, r.emissiveF);
    r.power = words::Real(tokens[5]);
}

}  // namespace engine3d
