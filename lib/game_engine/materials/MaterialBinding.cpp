// Binding materials to the device: stage setups, textures and lighting, with
// caches so that a repeated material costs a few comparisons.
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/materials/LightingProperties.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/materials/ShaderFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/textures/TextureSource.h"
#include "game_engine/textures/TextureStageFactory.h"
#include "platform/device/Device.h"

namespace engine3d {

namespace {

// The "impossible" bound values that force the next bind.
char gUnbound;
// The address of a private char, so it equals neither null nor a real texture. It serves only for
// comparison and must not be dereferenced.
Texture* UnboundTexture() {
    return reinterpret_cast<Texture*>(&gUnbound);
}
const LightingProperties* UnboundLighting() {
    return reinterpret_cast<const LightingProperties*>(&gUnbound);
}

// These modes run two stages instead of four. Without a mesh list GetRenderMode gives 0, so that
// case counts as low too.
bool IsLowMode(int mode) {
    return mode == 0 || mode == 3 || mode == 6;
}

}  // namespace

// One shared object, built on the first call. The factory's constructor puts it in when no texture
// source is linked, which is why links_.textures is used below without a null test.
TextureSource& NullTextureSource() {
    static TextureSource source;
    return source;
}

int MaterialFactory::GetRenderMode() const {
    return links_.meshList != nullptr ? links_.meshList->GetRenderMode() : 0;
}

const RenderState* MaterialFactory::ApplyMaterial(Material* material) {
    return ApplyMaterial(material, links_.core != nullptr ? links_.core->GetDevice() : nullptr,
                         nullptr);
}

const RenderState* MaterialFactory::ApplyInstanceMaterial(Material* material,
                                                          CustomMaterial* custom) {
    return ApplyMaterial(material, links_.core != nullptr ? links_.core->GetDevice() : nullptr,
                         custom);
}

// Compares what the drawn variant needs with the cached bindings and sends only the differences.
// The render state is handed back rather than applied here; a null material returns null and
// leaves the caches alone.
const RenderState* MaterialFactory::ApplyMaterial(Material* material,
                                                  platform::device::Device* device,
                                                  CustomMaterial* instance) {
    if (material == nullptr) {
        return nullptr;
    }
    Material* m = material->Drawn();
    // A texture that gave up its copies since is bound again (and so loads
    // again) on its next use.
    if (const uint32_t releases = links_.textures->GetReleaseCount(); releases != seenReleases_) {
        seenReleases_ = releases;
        boundTextures_.fill(UnboundTexture());
    }
    const LightingProperties* lighting = m->lighting;
    if (instance != nullptr && (instance->flags & CustomMaterial::kInstanceLighting) != 0) {
        if (lighting != nullptr) {
            lighting->Apply(device, instance);
        }
        // The device now holds one instance's lighting, which no cached pointer describes. Null
        // makes the next material that has lighting apply it again, even if it is the same one.
        boundLighting_ = nullptr;
    } else if (lighting != boundLighting_) {
        boundLighting_ = lighting;
        if (lighting != nullptr) {
            lighting->Apply(device, nullptr);
        }
    }
    const int mode = GetRenderMode();
    const bool terrainPass = links_.meshList != nullptr && links_.meshList->GetTerrainPass();
    const uint32_t frame = gRenderFrameCount;
    const float frameTime = links_.core != nullptr ? links_.core->GetFrameTime() : 0.0f;
    // With activeStages_ at 2, stages 2 and 3 are not visited and keep their earlier bindings and
    // cache entries.
    for (int i = 0; i < activeStages_ && i < Material::kStages; ++i) {
        const MaterialStage& s = m->stages[i];
        TextureStage* setup = s.setup;
        int overrideKind = 0;
        // In the terrain pass a detail-tiling material gives up two of its stages: stage 1 shows
        // the detail texture and stage 2 the warp gradient. The mode is tested as well as the
        // stage count, because activeStages_ changes only in ApplyRenderMode while the mode is
        // read on each call.
        if ((m->flags & matflag::kDetailTiling) != 0 && terrainPass) {
            if (i == 1) {
                overrideKind = 1;
                if (m->detailStage != nullptr) {
                    setup = m->detailStage;
                }
            } else if (i == 2 && !IsLowMode(mode)) {
                overrideKind = 2;
                // The flag, not the pointer, records that the search was made, so a missing stage
                // is not searched for again on each draw.
                if (!detailFadeLooked_) {
                    detailFadeLooked_ = true;
                    detailFade_ = stages_->FindStage("detail_fade");
                }
                if (detailFade_ != nullptr) {
                    setup = detailFade_;
                }
            }
        }
        // An instance forces the setup through even when it is already bound, since its own values
        // may differ from the last ones. A null setup leaves the stage as it was.
        if (setup != nullptr && (setup != boundStages_[size_t(i)] || instance != nullptr)) {
            int fade = 0;
            // Only the last active stage fades: 2 for alpha-sorted materials, 1 for the rest, 0
            // for no fade.
            if (instance != nullptr && i == m->lastActiveStage &&
                (instance->flags & CustomMaterial::kFading) != 0) {
                fade = m->pipeline == MaterialPipeline::AlphaSort ? 2 : 1;
            }
            const bool ok = setup->Apply(device, i, boundStages_[size_t(i)], m, instance, fade,
                                         frame, frameTime);
            // A failed setup is stored as null, so the next bind tries it again instead of taking
            // it as bound.
            boundStages_[size_t(i)] = ok ? setup : nullptr;
        }
        Texture* t = nullptr;
        if (overrideKind == 1) {
            // Located on first need and kept in the material until ReloadTextures clears it. A
            // null result is looked up again on the next bind.
            if (m->detailTexture == nullptr) {
                m->detailTexture = links_.textures->LocateTexture(m->detailName);
            }
            t = m->detailTexture;
        } else if (overrideKind == 2) {
            if (!warpLooked_) {
                warpLooked_ = true;
                warpGradient_ = links_.textures->LocateTexture("warp_gradient");
            }
            t = warpGradient_;
        } else {
            // Asked for on each bind, apart from the setup cache, so a stage's texture can change
            // while its setup stays bound.
            t = s.GetCurrentTexture(i, instance, m->animationOffset);
        }
        if (t != boundTextures_[size_t(i)]) {
            boundTextures_[size_t(i)] = t;
            if (t != nullptr) {
                links_.textures->ApplyTexture(t, device, i);
            } else if (links_.core != nullptr) {
                // The core clears the stage when there is one; otherwise the device is told
                // directly. With neither, only the cache changes.
                links_.core->ClearTexture(i);
            } else if (device != nullptr) {
                device->SetTexture(uint32_t(i), nullptr);
            }
        }
    }
    m->flags &= ~matflag::kUnbound;
    return m->renderState;
}

// Null here means that nothing is bound, so a stage without a texture then needs no clearing call.
// InvalidateBindings instead marks the textures as unknown, so that even a null texture is sent to
// the device.
void MaterialFactory::ClearBindings() {
    links_.textures->ReleaseDeviceTextures();
    boundTextures_.fill(nullptr);
    boundStages_.fill(nullptr);
    boundLighting_ = nullptr;
}

void MaterialFactory::InvalidateBindings() {
    boundTextures_.fill(UnboundTexture());
    // Null is enough for the setups: ApplyMaterial skips null setups, and any other differs from
    // it.
    boundStages_.fill(nullptr);
    boundLighting_ = UnboundLighting();
}

// Has to run after a change of render mode: the stage count and the materials' variants are chosen
// here, not while binding.
void MaterialFactory::ApplyRenderMode() {
    activeStages_ = IsLowMode(GetRenderMode()) ? 2 : 4;
    for (auto& [name, m] : materials_) {
        m->SelectVariant();
    }
}

bool MaterialFactory::IsQueued(Material* material) const {
    return (material->flags & matflag::kQueued) != 0;
}

void MaterialFactory::MarkQueued(Material* material) {
    material->flags |= matflag::kQueued;
}

void MaterialFactory::PrimeTextures(Material* material) {
    material->PrimeTextures();
}

// Reads the flags of the variant that is drawn; GetOwnFlags reads those of the material itself.
// The two can differ once a variant is selected.
uint32_t MaterialFactory::GetFlags(Material* material) const {
    return material != nullptr ? material->Drawn()->flags : 0;
}

uint32_t MaterialFactory::GetOwnFlags(Material* material) const {
    return material != nullptr ? material->flags : 0;
}

LightRecord* MaterialFactory::GetLight(Material* material) const {
    return material != nullptr ? material->GetLight() : nullptr;
}

// The material's own pipeline, after an opaque one whose render state
// blends became alpha-sorted for good (as filing its sections does).
bool MaterialFactory::IsAlphaSorted(Material* material) {
    return material != nullptr &&
           material->GetRenderClass(nullptr) == int32_t(MaterialPipeline::AlphaSort);
}

bool MaterialFactory::ApplyVertexShader(Material* material) {
    if (material == nullptr) {
        return false;
    }
    Material* m = material->Drawn();
    VertexShader* shader = m->vertexShader;
    // A combined material without a shader borrows that of its base, which may load the base's
    // record. The shader is still applied with the combined material, not with the base.
    if (shader == nullptr && (m->flags & matflag::kCombined) != 0) {
        if (Material* base = FindBaseMaterial(InternName(m->GetBaseName()))) {
            shader = base->vertexShader;
        }
    }
    return shader != nullptr && shader->Apply(m, nullptr);
}

}  // namespace engine3d
