// The facade's rendering resources: materials and their stages, textures,
// vertex buffers, combined mesh files and the map-load steps, videos,
// lights and the time of day.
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
#include "game_engine/render/RenderFacadeState.h"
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

E3DHandle HandleOf(Material* material) {
    return material != nullptr ? material->GetHandle() : E3DHandle{};
}

bool IsStage(int stage) {
    return stage >= 0 && stage < Material::kStages;
}

}  // namespace FILE_LOCAL
}  // namespace

// Materials.
bool MyThunk::GetMaterialTextureSize(E3DHandle handle, int stage, int& width, int& height) {
    Material* material = MaterialOf(handle);
    width = height = 0;
    if (material != nullptr && FILE_LOCAL::IsStage(stage)) {
        material->GetStageTextureSize(stage, width, height);
    }
    return true;
}

bool Engine3d::GetMaterialSize(E3DHandle handle, int stage, int size[2]) {
    if (Validate::Get<Material>(handle, "GetMaterialSize") == nullptr) {
        return false;
    }
    return thunk_->GetMaterialTextureSize(handle, stage, size[0], size[1]);
}

StringRef Engine3d::GetMaterialName(E3DHandle handle) {
    StringRef& slot = Facade().materialName;
    if (Material* material = Validate::Get<Material>(handle, "GetMaterialName")) {
        slot = material->name;
    }
    return slot;
}

bool Engine3d::SetMaterialTexture(E3DHandle handle, E3DHandle texture, int stage) {
    Material* material = Validate::Get<Material>(handle, "SetMaterialTexture");
    Texture* t = Validate::Get<Texture>(texture, "SetMaterialTexture");
    if (material == nullptr || t == nullptr || !FILE_LOCAL::IsStage(stage)) {
        return false;
    }
    MaterialStage& s = material->stages[stage];
    s.texture = t;
    s.textureName = t->name;
    s.kind = StageSourceKind::Texture;
    return true;
}

bool Engine3d::SetMaterialTextureTransform(E3DHandle handle, const float transform[16], int stage) {
    Material* material = Validate::Get<Material>(handle, "SetMaterialTextureTransform");
    if (material == nullptr || !FILE_LOCAL::IsStage(stage)) {
        return false;
    }
    material->SetStageTextureTransform(stage, transform);
    return true;
}

E3DHandle Engine3d::CreateMaterialFromTexture(StringRef name, E3DHandle texture) {
    Texture* t = Validate::Get<Texture>(texture, "CreateMaterialFromTexture");
    if (t == nullptr) {
        return {};
    }
    return FILE_LOCAL::HandleOf(materials_->CreateMaterialFromTexture(name, t));
}

int32_t Engine3d::GetSurfaceType(E3DHandle handle) {
    Material* material = Validate::Get<Material>(handle, "GetSurfaceType");
    return material != nullptr ? material->surfaceType : 0;
}

void Engine3d::SetSurfaceType(E3DHandle handle, int32_t type) {
    if (Material* material = Validate::Get<Material>(handle, "SetSurfaceType")) {
        material->surfaceType = type;
    }
}

void Engine3d::SetMaterialUseGlobalLight(E3DHandle handle, bool on) {
    if (Material* material = Validate::Get<Material>(handle, "SetMaterialUseGlobalLight")) {
        material->flags =
            on ? material->flags | matflag::kGlobalLight : material->flags & ~matflag::kGlobalLight;
    }
}

void Engine3d::SetRenderMode(int mode) {
    thunk_->SetRenderMode(mode);
}

int Engine3d::GetRenderMode() const {
    return thunk_->GetRenderMode();
}

const StringRef* Engine3d::ListMaterials(const char* pattern, int32_t& count) {
    std::vector<StringRef>& names = Facade().materialList;
    names.clear();
    materials_->ListMaterials(pattern != nullptr ? pattern : "", names);
    count = static_cast<int32_t>(names.size());
    return names.empty() ? nullptr : names.data();
}

bool Engine3d::IsMaterialVideoDone(StringRef material) {
    return materials_->IsVideoFinished(material);
}

StringRef Engine3d::GetMaterialVideoName(StringRef material) {
    return materials_->GetVideoName(material);
}

Video* Engine3d::LocateMaterialVideo(StringRef name) {
    return materials_->FindVideo(name);
}

bool Engine3d::UnloadMediaByName(StringRef name) {
    const bool texture = textures_->UnloadTexture(name, false);
    const bool material = materials_->StopVideo(name);
    const bool video = materials_->GetVideoFactory().CloseVideo(name);
    return texture || material || video;
}

bool Engine3d::UnloadMaterialAndTexture(StringRef material, StringRef name) {
    const bool first = materials_->RemoveMaterial(material);
    const bool second = materials_->RemoveMaterial(name);
    const bool texture = textures_->UnloadTexture(name, true);
    return first || second || texture;
}

bool Engine3d::ReplaceTextureEverywhere(StringRef from, StringRef to) {
    (void)materials_->SetTextureSuffixSwap(from, to);
    return true;
}

bool Engine3d::ClearTextureReplacement() {
    materials_->ClearTextureSuffixSwap();
    return true;
}

void Engine3d::ClearMaterialLights() {
    materials_->ClearLightRules();
}

void Engine3d::AddMaterialLight(StringRef name, StringRef light) {
    materials_->AddLightRule(name, light);
}

// Textures and vertex buffers.
int32_t Engine3d::SetTextureMemoryLimit(int32_t bytes) {
    textures_->SetTextureMemoryBudget(bytes);
    return textures_->GetMemoryBudget();
}

void Engine3d::ResetTextureLimit(int32_t) {
    textures_->ResetFrameTextureBudget(FILE_LOCAL::kResetTextureLimit);
}

bool Engine3d::AddTextureReference(StringRef name) {
    // Locating takes the reference; the load follows.
    if (textures_->LocateTexture(name) != nullptr) {
        (void)textures_->LoadTexture(name);
    }
    return true;
}

E3DHandle Engine3d::CreateVertexBuffer(int format, uint32_t count) {
    VertexBuffer* buffer = core_->CreateVertexBuffer(format, count);
    return buffer != nullptr ? E3DHandle::Of(buffer->GetHandle()) : E3DHandle{};
}

bool Engine3d::ReleaseVertexBuffer(E3DHandle handle) {
    return Validate::With<VertexBuffer>(handle, "ReleaseVertexBuffer", [&](VertexBuffer& buffer) {
        core_->ReleaseVertexBuffer(&buffer);
    });
}

uint8_t* Engine3d::LockVertexBuffer(E3DHandle handle) {
    VertexBuffer* buffer = Validate::Get<VertexBuffer>(handle, "LockVertexBuffer");
    return buffer != nullptr ? buffer->Lock(0) : nullptr;
}

bool Engine3d::UnlockVertexBuffer(E3DHandle handle, uint32_t count) {
    return Validate::With<VertexBuffer>(handle, "UnlockVertexBuffer", [&](VertexBuffer& buffer) {
        buffer.Unlock();
        buffer.SetVerticesUsed(count);
    });
}

bool Engine3d::RenderVertexBuffer(E3DHandle handle, E3DHandle material) {
    VertexBuffer* buffer = Validate::Get<VertexBuffer>(handle, "RenderVertexBuffer");
    Material* m = Validate::Get<Material>(material, "RenderVertexBuffer");
    if (buffer == nullptr || m == nullptr) {
        return false;
    }
    core_->RenderVertexBuffer(m, nullptr, false, *buffer);
    return true;
}

// Combined mesh files and the map-load steps.
int Engine3d::LoadUberMesh(E3DHandle handle) {
    UberMesh* file = Validate::Get<UberMesh>(handle, "LoadUberMesh");
    return file != nullptr && file->Load(false) ? 1 : 0;
}

int Engine3d::LoadMapUberMesh(E3DHandle handle) {
    UberMesh* file = Validate::Get<UberMesh>(handle, "LoadMapUberMesh");
    return file != nullptr && file->Load(true) ? 1 : 0;
}

bool Engine3d::LoadOptionalParts(E3DHandle handle) {
    return Validate::With<UberMesh>(handle, "LoadOptionalParts",
                                    [&](UberMesh& file) { (void)file.LoadOptionalParts(); });
}

bool Engine3d::UnloadOptionalParts(E3DHandle handle) {
    return Validate::With<UberMesh>(handle, "UnloadOptionalParts",
                                    [&](UberMesh& file) { file.UnloadOptionalParts(); });
}

bool Engine3d::ReleaseUberMesh(E3DHandle handle) {
    UberMesh* file = Validate::Get<UberMesh>(handle, "ReleaseUberMesh");
    if (file == nullptr) {
        return false;
    }
    if (file == mainUber_) {
        mainUber_ = nullptr;
        uberManager_->SetMainFile(nullptr);
    }
    std::erase_if(uberMeshes_,
                  [file](const std::unique_ptr<UberMesh>& u) { return u.get() == file; });
    return true;
}

void Engine3d::SetMeshSystemRule(uint32_t rule, StringRef name) {
    uberManager_->SetMeshRule(rule, name);
}

bool Engine3d::StepMapLoad(float& progress) {
    return uberManager_->LoadStep(progress);
}

void Engine3d::BeginMapLoad() {
    textures_->BeginMapLoad();
    uberManager_->BeginMapLoad();
}

void Engine3d::EndMapLoad() {
    // Nothing while no combined file is registered.
    if (uberManager_->GetMainFile() != nullptr) {
        uberManager_->EndMapLoad();
    }
}

// Videos.
E3DHandle Engine3d::CreateVideo(StringRef name) {
    Video* video = materials_->GetVideoFactory().OpenVideo(name);
    return video != nullptr ? E3DHandle::Of(video->GetHandle()) : E3DHandle{};
}

// Lights and the time of day.
LightRecord* Engine3d::SetCurrentLight(StringRef name, int32_t) {
    return core_->SetCurrentLight(name);
}

StringRef Engine3d::GetCurrentLightName() {
    StringRef& slot = Facade().lightName;
    slot = core_->GetCurrentLightName();
    return slot;
}

bool Engine3d::GetFogSettings(uint32_t& colour, float& farDistance, float& start,
                              float& end) const {
    return core_->GetFogSettings(colour, farDistance, start, end);
}

int Engine3d::UpdateDynamicLights(int32_t) {
    return dynamicLights_->UpdateAndSelect(core_->GetFrameTime());
}

TimeOfDayCycle& Engine3d::GetTimeOfDayCycle() const {
    return dynamicLights_->GetTimeOfDayCycle();
}

void Engine3d::LoadTimeOfDay(StringRef name) {
    GetTimeOfDayCycle().Load(name);
}

void Engine3d::SetTimeOfDay(float seconds) {
    GetTimeOfDayCycle().SetTime(seconds);
}

void Engine3d::SetTimeOfDayRate(float rate) {
    GetTimeOfDayCycle().SetTimeScale(rate);
}

float Engine3d::GetTimeOfDay() const {
    return GetTimeOfDayCycle().GetTime();
}

void Engine3d::AdvanceTimeOfDay(float step, bool apply) {
    GetTimeOfDayCycle().Update(step, apply);
}

}  // namespace engine3d
