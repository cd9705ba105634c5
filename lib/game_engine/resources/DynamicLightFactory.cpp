#include "game_engine/resources/DynamicLightFactory.h"

#include "game_engine/TimeOfDayCycle.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {

DynamicLightFactory::LightPool::LightPool(int count, uint8_t kind) : lights(size_t(count)) {
    free.reserve(size_t(count));
    for (int i = count - 1; i >= 0; --i) {
        lights[size_t(i)].pool = kind;
        free.push_back(&lights[size_t(i)]);
    }
}

DynamicLight* DynamicLightFactory::LightPool::Take() {
    if (free.empty()) {
        return nullptr;
    }
    DynamicLight* light = free.back();
    free.pop_back();
    light->prev = tail;
    light->next = nullptr;
    if (tail != nullptr) {
        tail->next = light;
    } else {
        head = light;
    }
    tail = light;
    ++active;
    return light;
}

void DynamicLightFactory::LightPool::Give(DynamicLight* light) {
    if (light->prev != nullptr) {
        light->prev->next = light->next;
    } else {
        head = light->next;
    }
    if (light->next != nullptr) {
        light->next->prev = light->prev;
    } else {
        tail = light->prev;
    }
    light->prev = light->next = nullptr;
    --active;
    free.push_back(light);
}

DynamicLightFactory::DynamicLightFactory(RenderCore& core, LightFactory& lights)
    : core_(core),
      timed_(kTimedLights, 0),
      effect_(kEffectLights, 1),
      cycle_(std::make_unique<TimeOfDayCycle>(core, lights)) {}

DynamicLightFactory::~DynamicLightFactory() = default;

DynamicLight* DynamicLightFactory::Add(LightPool& pool, LightSetup* setup, const Vector3d& position,
                                       float life) {
    if (setup == nullptr || !setup->IsValid()) {
        return nullptr;
    }
    DynamicLight* light = pool.Take();
    if (light == nullptr) {
        return nullptr;
    }
    light->lifetime = life;
    light->flags = 0;
    light->age = 0;
    light->intensity = 1.0f;
    light->setup = setup;
    light->frame.SetIdentity();
    light->frame.SetTranslation(position);
    light->self = light;
    light->mark = DynamicLight::kValidMark;
    return light;
}

bool DynamicLightFactory::AddTimedLight(LightSetup* setup, const Vector3d& position,
                                        float lifetime) {
    return Add(timed_, setup, position, lifetime) != nullptr;
}

DynamicLight* DynamicLightFactory::AddEffectLight(LightSetup* setup, const Vector3d& position) {
    return Add(effect_, setup, position, 1.0e9f);
}

void DynamicLightFactory::ReturnLight(DynamicLight* light) {
    // A light that is not in use (returned already) is left alone.
    if (light == nullptr || light->self != light) {
        return;
    }
    light->setup = nullptr;
    light->self = nullptr;
    (light->pool == 1 ? effect_ : timed_).Give(light);
}

void DynamicLightFactory::RemoveLight(DynamicLight* light, float fadeTime) {
    if (light == nullptr || light->self != light) {
        return;
    }
    if (light->pool == 0 && fadeTime != 0.0f) {
        light->lifetime = light->age + fadeTime;
        light->flags |= DynamicLight::kFading;
        return;
    }
    ReturnLight(light);
}

bool DynamicLightFactory::AddFrameLight(DynamicLight* light) {
    if (frameCount_ >= kPerFrameLights) {
        return false;
    }
    frameLights_[size_t(frameCount_++)] = light;
    return true;
}

void DynamicLightFactory::UpdateOne(float dt, DynamicLight* light) {
    if (light->age > light->lifetime) {
        ReturnLight(light);
        return;
    }
    light->age += dt;
    if (light->setup == nullptr) {
        return;
    }
    const Vector3d p = light->frame.GetTranslation();
    const float dx = p.x - eye_.x, dy = p.y - eye_.y, dz = p.z - eye_.z;
    const float d = dx * dx + dy * dy + dz * dz;
    if (count_ < kSelected) {
        selection_[size_t(count_)] = light;
        distances_[size_t(count_)] = d;
        if (d > largest_) {
            largest_ = d;
            largestIndex_ = count_;
        }
        ++count_;
        return;
    }
    if (d >= largest_) {
        return;
    }
    selection_[size_t(largestIndex_)] = light;
    distances_[size_t(largestIndex_)] = d;
    largest_ = distances_[0];
    largestIndex_ = 0;
    for (int k = 1; k < kSelected; ++k) {
        if (distances_[size_t(k)] > largest_) {
            largest_ = distances_[size_t(k)];
            largestIndex_ = k;
        }
    }
}

int DynamicLightFactory::UpdateAndSelect(float dt) {
    count_ = 0;
    largest_ = -1.0f;
    largestIndex_ = 0;
    selection_.fill(nullptr);
    eye_ = core_.GetEye();
    int walk = timed_.active;
    for (DynamicLight* light = timed_.head; light != nullptr && walk > 0; --walk) {
        DynamicLight* next = light->next;
        UpdateOne(dt, light);
        light = next;
    }
    for (int k = 0; k < frameCount_; ++k) {
        UpdateOne(dt, frameLights_[size_t(k)]);
    }
    frameCount_ = 0;
    selectedCount_ = count_;
    for (int i = 1; i <= kSelected; ++i) {
        DynamicLight* light = i <= count_ ? selection_[size_t(i - 1)] : nullptr;
        if (light != nullptr && light->setup != nullptr) {
            LightSetup* current = light->setup->GetCurrent(core_.GetAccumulatedTime());
            current->intensity = light->intensity;
            core_.SetPointLight(i, current, light->frame);
        } else {
            core_.DisableLight(i);
        }
    }
    return selectedCount_;
}

}  // namespace engine3d
