// The facade's rendering resources: materials and their stages, textures,
// vertex buffers, combined mesh files and the map-load steps, videos,
// lights and the time of day.
#include "game_engine/Engine3dResources.h"

#include <algorithm>
#include <memory>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/TimeOfDayCycle.h"
#include "game_engine/Validate.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/mesh/UberMeshManager.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/VertexBuffer.h"
#include "game_engine/resources/DynamicLightFactory.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureFactory.h"
#include "game_engine/textures/Video.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The second texture limit the reset puts back.
constexpr int32_t kResetTextureLimit = 33554432;

// A null material becomes an empty handle, so a creation that fails reaches the caller as a null
// answer and nothing here dereferences it.
E3DHandle HandleOf(Material* material) {
    return material != nullptr ? material->GetHandle() : E3DHandle{};
}

// Valid stages run from 0 to kStages - 1. The argument is signed, so a negative stage has to be
// refused as well, before it can index a material's stages array.
bool IsStage(int stage) {
    return stage >= 0 && stage < Material::kStages;
}

}  // namespace FILE_LOCAL
}  // namespace

// Materials.
bool MyThunk::GetMaterialTextureSize(E3DHandle handle, int stage, int& width, int& height) {
    Material* material = MaterialOf(handle);
    // Both outputs are cleared before any check, so a stale handle or a stage out of range leaves
    // a size of 0 by 0, not whatever the caller had in them.
    width = height = 0;
    if (material != nullptr && FILE_LOCAL::IsStage(stage)) {
        material->GetStageTextureSize(stage, width, height);
    }
    // True comes back even when the handle or the stage was refused, and the zero size is then the
    // only sign of it. A caller that needs a yes or no has to check the handle itself, as
    // GetMaterialSize does.
    return true;
}

bool Engine3dResources::GetMaterialSize(E3DHandle handle, int stage, int size[2]) {
    // The handle is checked here because the thunk answers true for a stale one. On this early
    // return size is not written, while a bad stage goes through to the thunk and gives 0 by 0
    // with true.
    if (Validate::Get<Material>(handle, "GetMaterialSize") == nullptr) {
        return false;
    }
    return engine_.thunk_->GetMaterialTextureSize(handle, stage, size[0], size[1]);
}

// After a successful read of one material, a refused handle answers that material's name again.
// The result therefore can't be used to tell whether the handle was good.
StringRef Engine3dResources::GetMaterialName(E3DHandle handle) {
    StringRef& slot = materialName_;
    if (Material* material = Validate::Get<Material>(handle, "GetMaterialName")) {
        slot = material->name;
    }
    return slot;
}

bool Engine3dResources::SetMaterialTexture(E3DHandle handle, E3DHandle texture, int stage) {
    Material* material = Validate::Get<Material>(handle, "SetMaterialTexture");
    Texture* t = Validate::Get<Texture>(texture, "SetMaterialTexture");
    // Everything is checked before the first write, so a refused call leaves the stage exactly as
    // it was.
    if (material == nullptr || t == nullptr || !FILE_LOCAL::IsStage(stage)) {
        return false;
    }
    MaterialStage& s = material->stages[stage];
    // Pointer, name and source kind describe one source and have to change together. Setting the
    // pointer alone would leave the stage with the former texture's name, or marked as fed by
    // another kind of source.
    s.texture = t;
    s.textureName = t->name;
    s.kind = StageSourceKind::Texture;
    return true;
}

bool Engine3dResources::SetMaterialTextureTransform(E3DHandle handle, const float transform[16],
                                                    int stage) {
    Material* material = Validate::Get<Material>(handle, "SetMaterialTextureTransform");
    if (material == nullptr || !FILE_LOCAL::IsStage(stage)) {
        return false;
    }
    // The transform has to point at 16 floats. An array parameter is a plain pointer in C++, so
    // the 16 in the signature is not enforced.
    material->SetStageTextureTransform(stage, transform);
    return true;
}

E3DHandle Engine3dResources::CreateMaterialFromTexture(StringRef name, E3DHandle texture) {
    Texture* t = Validate::Get<Texture>(texture, "CreateMaterialFromTexture");
    if (t == nullptr) {
        return {};
    }
    // The factory's null answer, if it gives one, turns into an empty handle in HandleOf, the same
    // answer as for a refused texture.
    return FILE_LOCAL::HandleOf(engine_.materials_->CreateMaterialFromTexture(name, t));
}

// A refused handle answers 0, which can't be told apart from a material whose stored surface type
// is 0.
int32_t Engine3dResources::GetSurfaceType(E3DHandle handle) {
    Material* material = Validate::Get<Material>(handle, "GetSurfaceType");
    return material != nullptr ? material->surfaceType : 0;
}

void Engine3dResources::SetSurfaceType(E3DHandle handle, int32_t type) {
    if (Material* material = Validate::Get<Material>(handle, "SetSurfaceType")) {
        material->surfaceType = type;
    }
}

void Engine3dResources::SetMaterialUseGlobalLight(E3DHandle handle, bool on) {
    if (Material* material = Validate::Get<Material>(handle, "SetMaterialUseGlobalLight")) {
        // Only the global-light bit changes. With flags 5 and a bit of 4, off gives 1 and on gives
        // 5 again, so repeated calls do no harm and the other flags survive.
        material->flags =
            on ? material->flags | matflag::kGlobalLight : material->flags & ~matflag::kGlobalLight;
    }
}

void Engine3dResources::SetRenderMode(int mode) {
    engine_.thunk_->SetRenderMode(mode);
}

int Engine3dResources::GetRenderMode() const {
    return engine_.thunk_->GetRenderMode();
}

const StringRef* Engine3dResources::ListMaterials(const char* pattern, int32_t& count) {
    std::vector<StringRef>& names = materialList_;
    names.clear();
    // A null pattern is replaced by an empty one, so the factory is not handed a null pointer. The
    // list was cleared just before, so names of an earlier call don't mix with these.
    engine_.materials_->ListMaterials(pattern != nullptr ? pattern : "", names);
    count = static_cast<int32_t>(names.size());
    // The pointer leads into materialList_, which this object owns, so the caller must not free
    // it. The empty case is spelled out because data() of an empty vector need not be null.
    return names.empty() ? nullptr : names.data();
}

bool Engine3dResources::IsMaterialVideoDone(StringRef material) {
    return engine_.materials_->IsVideoFinished(material);
}

StringRef Engine3dResources::GetMaterialVideoName(StringRef material) {
    return engine_.materials_->GetVideoName(material);
}

Video* Engine3dResources::LocateMaterialVideo(StringRef name) {
    return engine_.materials_->FindVideo(name);
}

bool Engine3dResources::UnloadMediaByName(StringRef name) {
    // The three calls are kept as separate statements because one name may be in use as a texture,
    // a material's video and an open video at once. Joined directly with ||, the first success
    // would skip the rest.
    const bool texture = engine_.textures_->UnloadTexture(name, false);
    const bool material = engine_.materials_->StopVideo(name);
    const bool video = engine_.materials_->GetVideoFactory().CloseVideo(name);
    return texture || material || video;
}

bool Engine3dResources::UnloadMaterialAndTexture(StringRef material, StringRef name) {
    // Here name serves twice, as a second material and as the texture. Both materials are removed
    // first, so the texture goes after the materials that may use it, and the answer is true if
    // any of the three calls succeeded.
    const bool first = engine_.materials_->RemoveMaterial(material);
    const bool second = engine_.materials_->RemoveMaterial(name);
    const bool texture = engine_.textures_->UnloadTexture(name, true);
    return first || second || texture;
}

// The replacement is a suffix swap held by the material factory, and ClearTextureReplacement drops
// it. The factory's own answer is ignored, so true says only that the request was passed on.
bool Engine3dResources::ReplaceTextureEverywhere(StringRef from, StringRef to) {
    (void)engine_.materials_->SetTextureSuffixSwap(from, to);
    return true;
}

bool Engine3dResources::ClearTextureReplacement() {
    engine_.materials_->ClearTextureSuffixSwap();
    return true;
}

void Engine3dResources::ClearMaterialLights() {
    engine_.materials_->ClearLightRules();
}

void Engine3dResources::AddMaterialLight(StringRef name, StringRef light) {
    engine_.materials_->AddLightRule(name, light);
}

// Textures and vertex buffers.
int32_t Engine3dResources::SetTextureMemoryLimit(int32_t bytes) {
    engine_.textures_->SetTextureMemoryBudget(bytes);
    // The budget is read back, not echoed from the argument, because the stored value can differ
    // from the one asked for.
    return engine_.textures_->GetMemoryBudget();
}

void Engine3dResources::ResetTextureLimit(int32_t) {
    // The argument plays no part: the budget put back is the fixed constant, whatever the caller
    // passes.
    engine_.textures_->ResetFrameTextureBudget(FILE_LOCAL::kResetTextureLimit);
}

bool Engine3dResources::AddTextureReference(StringRef name) {
    // Locating takes the reference; the load follows.
    if (engine_.textures_->LocateTexture(name) != nullptr) {
        (void)engine_.textures_->LoadTexture(name);
    }
    // The answer is true for a name that can't be located too, so it doesn't prove that a texture
    // was loaded.
    return true;
}

E3DHandle Engine3dResources::CreateVertexBuffer(int format, uint32_t count) {
    VertexBuffer* buffer = engine_.core_->CreateVertexBuffer(format, count);
    return buffer != nullptr ? E3DHandle::Of(buffer->GetHandle()) : E3DHandle{};
}

bool Engine3dResources::ReleaseVertexBuffer(E3DHandle handle) {
    return Validate::With<VertexBuffer>(handle, "ReleaseVertexBuffer", [&](VertexBuffer& buffer) {
        engine_.core_->ReleaseVertexBuffer(&buffer);
    });
}

// The caller writes its vertices through the returned pointer and then calls UnlockVertexBuffer
// with the number written. A refused handle gives null, which has to be checked before writing.
uint8_t* Engine3dResources::LockVertexBuffer(E3DHandle handle) {
    VertexBuffer* buffer = Validate::Get<VertexBuffer>(handle, "LockVertexBuffer");
    return buffer != nullptr ? buffer->Lock(0) : nullptr;
}

bool Engine3dResources::UnlockVertexBuffer(E3DHandle handle, uint32_t count) {
    return Validate::With<VertexBuffer>(handle, "UnlockVertexBuffer", [&](VertexBuffer& buffer) {
        buffer.Unlock();
        // The count tells how much of the buffer is in use. A buffer created for 400 vertices and
        // filled with 120 is unlocked with 120. It is passed on without a comparison against the
        // created size.
        buffer.SetVerticesUsed(count);
    });
}

bool Engine3dResources::RenderVertexBuffer(E3DHandle handle, E3DHandle material) {
    VertexBuffer* buffer = Validate::Get<VertexBuffer>(handle, "RenderVertexBuffer");
    Material* m = Validate::Get<Material>(material, "RenderVertexBuffer");
    if (buffer == nullptr || m == nullptr) {
        return false;
    }
    engine_.core_->RenderVertexBuffer(m, nullptr, false, *buffer);
    return true;
}

// Combined mesh files and the map-load steps.
int Engine3dResources::LoadUberMesh(E3DHandle handle) {
    UberMesh* file = Validate::Get<UberMesh>(handle, "LoadUberMesh");
    // A refused handle and a failed load both give 0. LoadMapUberMesh differs only in the flag it
    // passes to Load.
    return file != nullptr && file->Load(false) ? 1 : 0;
}

int Engine3dResources::LoadMapUberMesh(E3DHandle handle) {
    UberMesh* file = Validate::Get<UberMesh>(handle, "LoadMapUberMesh");
    return file != nullptr && file->Load(true) ? 1 : 0;
}

bool Engine3dResources::LoadOptionalParts(E3DHandle handle) {
    // The result tells whether the handle was accepted. The outcome of the load itself is dropped,
    // so true doesn't mean that the optional parts are there.
    return Validate::With<UberMesh>(handle, "LoadOptionalParts",
                                    [&](UberMesh& file) { (void)file.LoadOptionalParts(); });
}

bool Engine3dResources::UnloadOptionalParts(E3DHandle handle) {
    return Validate::With<UberMesh>(handle, "UnloadOptionalParts",
                                    [&](UberMesh& file) { file.UnloadOptionalParts(); });
}

bool Engine3dResources::ReleaseUberMesh(E3DHandle handle) {
    UberMesh* file = Validate::Get<UberMesh>(handle, "ReleaseUberMesh");
    if (file == nullptr) {
        return false;
    }
    // The engine and the manager both refer to the main file by plain pointer. Both have to be
    // cleared before the erase below destroys the object, or they would be left dangling.
    if (file == engine_.mainUber_) {
        engine_.mainUber_ = nullptr;
        engine_.uberManager_->SetMainFile(nullptr);
    }
    // The list owns the files, so erasing the entry destroys the mesh file. From here on file may
    // be compared but not dereferenced.
    std::erase_if(engine_.uberMeshes_,
                  [file](const std::unique_ptr<UberMesh>& u) { return u.get() == file; });
    return true;
}

void Engine3dResources::SetMeshSystemRule(uint32_t rule, StringRef name) {
    engine_.uberManager_->SetMeshRule(rule, name);
}

bool Engine3dResources::StepMapLoad(float& progress) {
    return engine_.uberManager_->LoadStep(progress);
}

void Engine3dResources::BeginMapLoad() {
    // The texture factory enters its map-load state before the mesh manager does, so it is ready
    // for whatever the manager asks of it from the start.
    engine_.textures_->BeginMapLoad();
    engine_.uberManager_->BeginMapLoad();
}

void Engine3dResources::EndMapLoad() {
    // Nothing while no combined file is registered.
    if (engine_.uberManager_->GetMainFile() != nullptr) {
        engine_.uberManager_->EndMapLoad();
    }
}

// Videos.
E3DHandle Engine3dResources::CreateVideo(StringRef name) {
    Video* video = engine_.materials_->GetVideoFactory().OpenVideo(name);
    return video != nullptr ? E3DHandle::Of(video->GetHandle()) : E3DHandle{};
}

// Lights and the time of day.
LightRecord* Engine3dResources::SetCurrentLight(StringRef name, int32_t) {
    return engine_.core_->SetCurrentLight(name);
}

StringRef Engine3dResources::GetCurrentLightName() {
    StringRef& slot = lightName_;
    // Unlike the material name, this slot is refreshed from the render core on every call, so it
    // doesn't answer with an older light.
    slot = engine_.core_->GetCurrentLightName();
    return slot;
}

bool Engine3dResources::GetFogSettings(uint32_t& colour, float& farDistance, float& start,
                                       float& end) const {
    return engine_.core_->GetFogSettings(colour, farDistance, start, end);
}

int Engine3dResources::UpdateDynamicLights(int32_t) {
    // The step is the render core's own frame time. The integer argument is not read.
    return engine_.dynamicLights_->UpdateAndSelect(engine_.core_->GetFrameTime());
}

// The cycle belongs to the dynamic light factory, and the time-of-day calls below all reach it
// through here, so they act on one shared state. The const covers the facade only: the reference
// returned can be changed.
TimeOfDayCycle& Engine3dResources::GetTimeOfDayCycle() const {
    return engine_.dynamicLights_->GetTimeOfDayCycle();
}

void Engine3dResources::LoadTimeOfDay(StringRef name) {
    GetTimeOfDayCycle().Load(name);
}

void Engine3dResources::SetTimeOfDay(float seconds) {
    GetTimeOfDayCycle().SetTime(seconds);
}

void Engine3dResources::SetTimeOfDayRate(float rate) {
    GetTimeOfDayCycle().SetTimeScale(rate);
}

float Engine3dResources::GetTimeOfDay() const {
    return GetTimeOfDayCycle().GetTime();
}

void Engine3dResources::AdvanceTimeOfDay(float step, bool apply) {
    GetTimeOfDayCycle().Update(step, apply);
}

}  // namespace engine3d
