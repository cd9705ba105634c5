// MyThunk operations of the material, texture and video families.
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/Validate.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/textures/DdsHeader.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/textures/Video.h"

namespace engine3d {

namespace {

TextureFactory& Textures(Engine3d& engine) {
    return engine.GetTextureFactory();
}

Video* VideoOf(E3DHandle handle, const char* operation) {
    return Validate::Get<Video>(handle, operation);
}

}  // namespace

E3DHandle MyThunk::LocateMaterial(StringRef name) {
    Material* material =
        name.IsNull() ? nullptr : engine_.GetMaterialFactory().LocateMaterial(name);
    return material != nullptr ? material->GetHandle() : E3DHandle{};
}

bool MyThunk::MaterialExists(StringRef name) {
    return !name.IsNull() && engine_.GetMaterialFactory().MaterialExists(name);
}

int MyThunk::GetTextureSizeClass(const char* name) {
    if (name == nullptr || *name == 0) {
        return 0;
    }
    const std::vector<uint8_t> bytes =
        engine_.GetFileServices().LoadFile(InternName((std::string(name) + ".dds").c_str()));
    ByteReader reader(bytes.data(), bytes.size());
    const TextureKind kind = GetDdsTextureKind(reader);
    // Kinds 1 to 10 are the DXT1 sizes, 11 to 20 the same sizes in DXT5.
    return kind >= 1 && kind <= 20 ? kind : 0;
}

E3DHandle MyThunk::LocateTexture(StringRef name) {
    Texture* texture = Textures(engine_).LocateTexture(name);
    return texture != nullptr ? E3DHandle::Of(texture->handle) : E3DHandle{};
}

bool MyThunk::LoadTexture(StringRef name) {
    return Textures(engine_).LoadTexture(name);
}

bool MyThunk::UnloadTexture(StringRef name) {
    return Textures(engine_).UnloadTexture(name, false);
}

bool MyThunk::ForgetTexture(StringRef name) {
    return Textures(engine_).UnloadTexture(name, true);
}

E3DHandle MyThunk::CreateDynamicTexture(int32_t kind) {
    Texture* texture = Textures(engine_).CreateDynamicTexture(kind, false);
    return texture != nullptr ? E3DHandle::Of(texture->handle) : E3DHandle{};
}

int32_t MyThunk::GetTextureKind(StringRef name) {
    return Textures(engine_).GetTextureKind(name);
}

void MyThunk::SetTextureMemoryBudget(int32_t bytes) {
    Textures(engine_).SetTextureMemoryBudget(bytes);
}

void MyThunk::ResetFrameTextureBudget(int32_t bytes) {
    Textures(engine_).ResetFrameTextureBudget(bytes);
}

void MyThunk::SetReducedDetail(bool on) {
    Textures(engine_).SetReducedDetail(on);
}

void MyThunk::SetTextureLoadingMode(bool on) {
    Textures(engine_).SetLoadingMode(on);
}

void MyThunk::SetTextureLoader(int kind, const std::vector<StringRef>& names) {
    Textures(engine_).SetTextureLoader(kind, names);
}

void MyThunk::OnZoneChange() {
    Textures(engine_).OnZoneChange();
}

uint8_t* MyThunk::LockTexture(E3DHandle handle, int32_t& pitch) {
    auto* texture = Validate::Get<Texture>(handle, "MyThunk::LockTexture");
    return texture != nullptr ? texture->Lock(pitch) : nullptr;
}

void MyThunk::UnlockTexture(E3DHandle handle) {
    if (auto* texture = Validate::Get<Texture>(handle, "MyThunk::UnlockTexture")) {
        texture->Unlock();
    }
}

bool MyThunk::SetTextureFlatFile(StringRef name, uint32_t classBits, uint32_t loadMask,
                                 bool loadNow) {
    return Textures(engine_).SetTextureFlatFile(name, classBits, loadMask, loadNow);
}

bool MyThunk::LoadTextureFromFlatFile(uint32_t classBits, StringRef name, int index) {
    return Textures(engine_).RegisterFlatFile(classBits, name, index);
}

bool MyThunk::ReleaseFlatFile(uint32_t classBits, StringRef name, int index) {
    return Textures(engine_).ReleaseFlatFile(classBits, name, index);
}

bool MyThunk::ReleaseTextureFlatFile(StringRef name) {
    return Textures(engine_).ReleaseTextureFlatFile(name);
}

bool MyThunk::ReleaseVideo(E3DHandle handle) {
    Video* video = VideoOf(handle, "MyThunk::ReleaseVideo");
    return video != nullptr && video->Release();
}

bool MyThunk::VideoIsDone(E3DHandle handle) {
    // A refused handle has nothing left to play.
    Video* video = VideoOf(handle, "MyThunk::VideoIsDone");
    return video == nullptr || video->IsDone();
}

E3DHandle MyThunk::GetVideoTexture(E3DHandle handle) {
    Video* video = VideoOf(handle, "MyThunk::GetVideoTexture");
    return video != nullptr ? video->GetTextureHandle() : E3DHandle{};
}

int32_t MyThunk::GetVideoFrameCount(E3DHandle handle) {
    Video* video = VideoOf(handle, "MyThunk::GetVideoFrameCount");
    return video != nullptr ? video->GetFrameCount() : 0;
}

void MyThunk::ProcessVideo(E3DHandle handle, bool loop) {
    if (Video* video = VideoOf(handle, "MyThunk::ProcessVideo")) {
        video->Process(loop);
    }
}

void MyThunk::SetVideoFrame(E3DHandle handle, int32_t index) {
    if (Video* video = VideoOf(handle, "MyThunk::SetVideoFrame")) {
        video->SetFrame(index);
    }
}

void MyThunk::PauseVideo(E3DHandle handle) {
    if (Video* video = VideoOf(handle, "MyThunk::PauseVideo")) {
        video->Pause();
    }
}

bool MyThunk::ResumeVideo(E3DHandle handle) {
    Video* video = VideoOf(handle, "MyThunk::ResumeVideo");
    return video != nullptr && video->Resume();
}

void MyThunk::SetVideoSoundVolume(E3DHandle handle, float volume) {
    if (Video* video = VideoOf(handle, "MyThunk::SetVideoSoundVolume")) {
        video->SetVolume(volume);
    }
}

void MyThunk::SetVideoSoundPan(E3DHandle handle, float pan) {
    if (Video* video = VideoOf(handle, "MyThunk::SetVideoSoundPan")) {
        video->SetPan(pan);
    }
}

}  // namespace engine3d
