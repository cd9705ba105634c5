// The facade's texture and flat-file rows beyond the fast ones, and the
// device's texture memory.
#include "game_engine/Engine3dTextures.h"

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

// The handle, the texture and the stage are all checked before the material is touched, so a false
// return leaves it as it was. Stages run from 0 to kStages - 1; a stage equal to kStages is
// refused.
bool Engine3dTextures::ForceTexture(E3DHandle handle, int stage, Texture* texture) {
    Material* material = Validate::Get<Material>(handle, "ForceTexture");
    if (material == nullptr || texture == nullptr || stage < 0 || stage >= Material::kStages) {
        return false;
    }
    // By name, so the material factory takes its own reference.
    material->SetStageTexture(stage, texture->name);
    return true;
}

// Lock fills pitch itself, while width and height are copied from the texture only after it has
// returned texels. With a handle that fails validation none of the three is written, so a caller
// must test the returned pointer before reading them. A successful lock is ended through
// UnlockTexture.
uint8_t* Engine3dTextures::LockTexture(E3DHandle handle, int32_t& width, int32_t& height,
                                       int32_t& pitch) {
    auto* texture = Validate::Get<Texture>(handle, "LockTexture");
    uint8_t* data = texture != nullptr ? texture->Lock(pitch) : nullptr;
    if (data != nullptr) {
        width = texture->width;
        height = texture->height;
    }
    return data;
}

int Engine3dTextures::UnlockTexture(E3DHandle handle) {
    auto* texture = Validate::Get<Texture>(handle, "UnlockTexture");
    // The flag test keeps Unlock from running on a texture that holds no lock, so a second unlock
    // in a row returns 0 and changes nothing.
    if (texture == nullptr || (texture->flags & texflag::kLocked) == 0) {
        return 0;
    }
    texture->Unlock();
    return 1;
}

bool Engine3dTextures::SetTextureFlatFile(StringRef name, uint32_t classBits, uint32_t loadMask,
                                          bool loadNow) {
    return engine_.thunk_->SetTextureFlatFile(name, classBits, loadMask, loadNow);
}

bool Engine3dTextures::LoadTextureFromFlatFile(uint32_t classBits, StringRef name, int index) {
    return engine_.thunk_->LoadTextureFromFlatFile(classBits, name, index);
}

bool Engine3dTextures::ReleaseFlatFile(E3DHandle handle) {
    auto* file = Validate::Get<FlatFile>(handle, "ReleaseFlatFile");
    // The null test comes first because the factory takes the file by reference.
    return file != nullptr && engine_.textures_->ReleaseFlatFile(*file);
}

void Engine3dTextures::SetMutuallyExclusiveTextures(int32_t count, const StringRef* names) {
    // An empty or null list returns before the loader call, so it does not clear a group set
    // earlier.
    if (count <= 0 || names == nullptr) {
        return;
    }
    // The names are copied into a vector of their own, so the caller's array has to last only for
    // this call.
    engine_.textures_->SetTextureLoader(TextureLoader::kMutuallyExclusive,
                                        std::vector<StringRef>(names, names + count));
}

// The rate goes on unchecked; any limit on it is the texture factory's to apply.
void Engine3dTextures::SetTextureLoadRate(int32_t rate) {
    engine_.textures_->SetLoadRate(rate);
}

void Engine3dTextures::SetTextureOption(uint32_t word) {
    engine_.textures_->SetOptionWord(word);
}

void Engine3dTextures::SetTextureSwitch(uint8_t value) {
    engine_.textures_->SetSwitchByte(value);
}

int32_t Engine3dTextures::LoadFlatFileTextures(int32_t sizeClass, StringRef flatFile, int32_t) {
    return engine_.textures_->LoadSizeClass(sizeClass, flatFile);
}

bool Engine3dTextures::UnloadFlatFileTextures(int32_t count, const StringRef* arguments) {
    // The count is tested before the array is read, so arguments[0] exists when it is used.
    // Further arguments have no effect.
    return count > 0 && arguments != nullptr &&
           engine_.textures_->UnloadFlatFileTextures(arguments[0]);
}

uint32_t Engine3dTextures::GetAvailableTextureMemory() const {
    const platform::device::Device* device = engine_.GetDevice();
    // The device is asked for at each call, so the result follows a device that comes or goes. A 0
    // may mean no device or no free memory.
    return device != nullptr ? device->GetAvailableTextureMem() : 0;
}

void Engine3dTextures::ResetMaterialFactory() {
    engine_.materials_->ReloadTextures();
}

}  // namespace engine3d
