/*
 * Builds the layers of a sky from a resource record and draws them centred on the camera. Build
 * replaces the current layers with those listed under "layer1", "layer2" and so on, or with a
 * single mesh named after the sky when there is no such list. Draw then walks mLayers in order,
 * taking the time of day from the engine to turn the dome and fade the sun. Effects made by Build
 * stay with this object until Clear terminates them, so the engine must outlive it.
 */
#include "knclient/engine/weather/SkyLayerSet.h"

#include <strings.h>
#include <cmath>
#include <string>

#include "core/files/Resource.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderCore.h"

namespace {

// The base pair is for layer index 0 and the upper pair for the rest; each upper mask is the base
// mask with one more bit set.
constexpr uint32_t kBaseEnable = 0x4880, kBaseDisable = 0x1350;
constexpr uint32_t kUpperEnable = 0x4884, kUpperDisable = 0x1352;

int32_t DegreesToUnits(StringRef word) {
    // A full turn is 16384 units, and 16384 / 360 is about 45.5111. The factor is rounded slightly
    // up so that truncation keeps whole results: 90 degrees gives 4096, not 4095. A word that is
    // not a number gives 0.
    return static_cast<int32_t>(std::strtod(word.c_str(), nullptr) * 45.511112);
}

}  // namespace

SkyLayerSet::SkyLayerSet(engine3d::Engine3d& engine, Resource* records)
    : mEngine(engine), mRecords(records) {}

SkyLayerSet::~SkyLayerSet() {
    Clear();
}

int32_t SkyLayerSet::SunAlpha(float t) {
    // Shifts the day so that its last quarter, t from 64800 to 86400, becomes x from 0 to 21600.
    // At other times of day the sun is fully opaque.
    const double x = std::fmod(double(t) + 21600.0, 86400.0);
    if (x >= 21600.0) {
        return 255;
    }
    // Falls from 255 to 0 over the first half and climbs back over the second, with a floor of
    // 128. For example, t = 83700 gives x = 18900 and alpha 191, while t = 75600 gives 0, raised
    // to 128.
    int32_t alpha = x <= 10800.0 ? 255 - int32_t(x * 255.0 / 10800.0)
                                 : int32_t((x - 10800.0) * 255.0 / 10800.0);
    return alpha < 128 ? 128 : alpha;
}

int32_t SkyLayerSet::DayAngle(float t) {
    // One turn per day, starting from 0 at t = 68400. t = 25200 gives 43200 / 86400 * 16384 =
    // 8192, half a turn; the wrap keeps the result below 16384.
    return static_cast<int32_t>(std::fmod(double(t) + 18000.0, 86400.0) / 86400.0 * 16384.0);
}

void SkyLayerSet::Build(StringRef skyName) {
    Clear();
    ResourceRecord* record = mRecords != nullptr ? mRecords->FindRecord(skyName) : nullptr;
    std::vector<StringRef> words;
    if (record != nullptr && record->GetPropertyValues(InternName("layer1"), words)) {
        int32_t first = 0, second = 0;
        std::vector<StringRef> angles;
        if (record->GetPropertyValues(InternName("dust_cloud_angle"), angles)) {
            // Either angle may be absent and then stays 0.
            if (!angles.empty()) {
                first = DegreesToUnits(angles[0]);
            }
            if (angles.size() >= 2) {
                second = DegreesToUnits(angles[1]);
            }
        }
        for (int n = 1; n <= kMaxLayers; ++n) {
            words.clear();
            const std::string key = "layer" + std::to_string(n);
            if (!record->GetPropertyValues(InternName(key.c_str()), words)) {
                // The first missing number ends the list, so layers after a gap are not read. An
                // entry that is too short or fails to load is merely skipped.
                break;
            }
            if (words.size() < 2) {
                continue;
            }
            auto layer = std::make_unique<SkyLayer>();
            layer->transform.SetIdentity();
            layer->name = words[1];
            // Comes from the key number, not the position in mLayers, so a skipped entry does not
            // shift the others: "layer2" keeps index 1 and the upper states even if "layer1" was
            // dropped.
            layer->index = n - 1;
            if (strcasecmp(words[0].c_str(), "mesh") == 0) {
                bool loaded = false;
                layer->mesh = mEngine.LoadMeshSystem(words[1], loaded);
                // The flag says only whether this call read the file: a mesh
                // loaded before comes back with it clear.
                if (layer->mesh.IsNull()) {
                    continue;
                }
                // Only this mesh follows the time of day and takes the two configured angles; the
                // third is filled in by Draw.
                layer->turns = strcasecmp(words[1].c_str(), "skydome20") == 0;
                if (layer->turns) {
                    layer->angles = {first, second, 0};
                }
                if (words.size() >= 3) {
                    (void)mEngine.SetSwapPackage(layer->mesh, words[2], StringRef{});
                }
            } else if (strcasecmp(words[0].c_str(), "effect") == 0) {
                const Vector3d origin;
                const int32_t noTurn[3] = {0, 0, 0};
                // Created at a placeholder origin, as Draw moves it to the camera before rendering
                // it.
                layer->effect =
                    mEngine.CreateEffect(words[1], &origin, noTurn, engine3d::E3DHandle{}, 0, 2);
                if (layer->effect.IsNull()) {
                    continue;
                }
                layer->isSun = strcasecmp(words[1].c_str(), "thesun") == 0;
            } else {
                continue;
            }
            mLayers.push_back(std::move(layer));
        }
        // Once a layer list exists, the single-mesh fallback is not tried, even if none of its
        // layers loaded.
        return;
    }
    bool loaded = false;
    engine3d::E3DHandle mesh = mEngine.LoadMeshSystem(skyName, loaded);
    if (!mesh.IsNull()) {
        auto layer = std::make_unique<SkyLayer>();
        layer->transform.SetIdentity();
        layer->name = skyName;
        layer->mesh = mesh;
        layer->turns = strcasecmp(skyName.c_str(), "skydome20") == 0;
        mLayers.push_back(std::move(layer));
    }
}

void SkyLayerSet::Draw(uint32_t skyColour, const Vector3d& camera, float) {
    const float t = mEngine.GetTimeOfDay();
    for (const auto& layer : mLayers) {
        if (!layer->mesh.IsNull()) {
            const bool base = layer->index == 0;
            mEngine.GetRenderCore().PushRenderState(base ? kBaseEnable : kUpperEnable,
                                                    base ? kBaseDisable : kUpperDisable, skyColour,
                                                    kFarPlane, 0, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5, 6);
            if (layer->index >= 1) {
                if (layer->turns) {
                    layer->angles[2] = DayAngle(t);
                }
                // Rebuilt from identity on each draw so that rotations do not accumulate. The
                // translation is set afterwards because the reset would wipe it.
                layer->transform.SetIdentity();
                layer->transform.SetRotationAngles(layer->angles[0], layer->angles[1],
                                                   layer->angles[2]);
            }
            layer->transform.SetTranslation(camera);
            (void)mEngine.RenderMeshSystem(layer->mesh, &layer->transform, camera);
            // Flushed before the pop, so that meshes queued for this layer are drawn under its own
            // render state and before the next layer.
            mEngine.FlushMeshQueues();
            mEngine.FlushLateMeshQueue();
            (void)mEngine.GetRenderCore().PopRenderState();
        } else if (!layer->effect.IsNull()) {
            const engine3d::E3DHandle effect = mEngine.GetReprogrammedEffect(layer->effect);
            if (!effect.IsNull()) {
                // Stored back so that later draws, DisableEffects and Clear work on the
                // replacement handle rather than the old one.
                layer->effect = effect;
            }
            if (layer->isSun) {
                mEngine.SetGlobalAlpha(layer->effect, SunAlpha(t));
            }
            (void)mEngine.SetEffectPosition(layer->effect, camera);
            mEngine.ExecuteRenderImmediate(layer->effect, 0);
        }
    }
}

// The handles stay in mLayers, so Clear can still terminate these effects later.
void SkyLayerSet::DisableEffects() {
    for (const auto& layer : mLayers) {
        if (!layer->effect.IsNull()) {
            (void)mEngine.DisableEffect(layer->effect);
        }
    }
}

void SkyLayerSet::Clear() {
    for (const auto& layer : mLayers) {
        if (!layer->effect.IsNull()) {
            (void)mEngine.TerminateEffect(layer->effect);
        }
    }
    mLayers.clear();
}
