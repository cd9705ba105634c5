// The facade's texture and flat-file rows beyond the fast ones, and the
// device's texture memory.
#include <vector>

#include "game_engine/Engine3d.h"
#include "game_engine/FlatFile.h"
#include "game_engine/MyThunk.h"
#include "game_engine/Validate.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/textures/TextureLoader.h"
#include "platform/device/Device.h"

namespace engine3d {

bool Engine3d::ForceTexture(E3DHandle handle, int stage, Texture* texture) {
    Material* material = Validate::Get<Material>(handle, "ForceTexture");
    if (material == nullptr || texture == nullptr || stage < 0 || stage >= Material::kStages) {
        return false;
    }
    // By name, so the material factory takes its own reference.
    material->SetStageTexture(stage, texture->name);
    return true;
}

uint8_t* Engine3d::LockTexture(E3DHandle handle, int32_t& width, int32_t& height, int32_t& pitch) {
    auto* texture = Validate::Get<Texture>(handle, "LockTexture");
    uint8_t* data = texture != nullptr ? texture->Lock(pitch) : nullptr;
    if (data != nullptr) {
        width = texture->width;
        height = texture->height;
    }
    return data;
}

int Engine3d::UnlockTexture(E3DHandle handle) {
    auto* texture = Validate::Get<Texture>(handle, "UnlockTexture");
    if (texture == nullptr || (texture->flags & texflag::kLocked) == 0) {
        return 0;
    }
    texture->Unlock();
    return 1;
}

bool Engine3d::SetTextureFlatFile(StringRef name, uint32_t classBits, uint32_t loadMask,
                                  bool loadNow) {
    return thunk_->SetTextureFlatFile(name, classBits, loadMask, loadNow);
}

bool Engine3d::LoadTextureFromFlatFile(uint32_t classBits, StringRef name, int index) {
    return thunk_->LoadTextureFromFlatFile(classBits, name, index);
}

bool Engine3d::ReleaseFlatFile(E3DHandle handle) {
    auto* file = Validate::Get<FlatFile>(handle, "ReleaseFlatFile");
    return file != nullptr && textures_->ReleaseFlatFile(*file);
}

void Engine3d::SetMutuallyExclusiveTextures(int32_t count, const StringRef* names) {
    if (count <= 0 || names == nullptr) {
        return;
    }
    textures_->SetTextureLoader(TextureLoader::kMutuallyExclusive,
                                std::vector<StringRef>(names, names + count));
}

void Engine3d::SetTextureLoadRate(int32_t rate) {
    textures_->SetLoadRate(rate);
}

void Engine3d::SetTextureOption(uint32_t word) {
    textures_->SetOptionWord(word);
}

void Engine3d::SetTextureSwitch(uint8_t value) {
    textures_->SetSwitchByte(value);
}

int32_t Engine3d::LoadFlatFileTextures(int32_t sizeClass, StringRef flatFile, int32_t) {
    return textures_->LoadSizeClass(sizeClass, flatFile);
}

bool Engine3d::UnloadFlatFileTextures(int32_t count, const StringRef* arguments) {
    return count > 0 && arguments != nullptr && textures_->UnloadFlatFileTextures(arguments[0]);
}

uint32_t Engine3d::GetAvailableTextureMemory() const {
    const platform::device::Device* device = GetDevice();
    return device != nullptr ? device->GetAvailableTextureMem() : 0;
}

void Engine3d::ResetMaterialFactory() {
    materials_->ReloadTextures();
}

}  // namespace engine3d
