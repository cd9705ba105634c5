/*
 * Keeps a small set of nearby vehicles whose engine sounds are updated in turn. Update drives
 * everything: it lets Rescan choose the set at intervals and hands one tracked vehicle at a time
 * its position, throttle and running state. A vehicle leaves the set through Untrack, whether
 * Rescan no longer picks it, its shared object sends a watched message or the whole set is
 * cleared, so observers and sound layers end together. The set holds plain pointers and does not
 * own the vehicles.
 */
#include "knclient/sound/VehicleSoundManager.h"

#include <algorithm>
#include <memory>

#include "core/Services.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/sound/VehicleEngineSound.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {

// Rescan adds an observer for each of these codes and Untrack removes them. OnObjectMessage tests
// the same two by name, so a code added here also needs to be let through there.
const uint32_t kVehicleSoundWatchedCodes[] = {GameObject_Deleting, GameObject_Destroyed};

}  // namespace

VehicleSoundManager::VehicleSoundManager(EngineSoundWorld& world, GameObjectManager* objects,
                                         SoundSystem& sound)
    : world_(world), objects_(objects), sound_(sound) {}

VehicleSoundManager::~VehicleSoundManager() = default;

VehicleSoundManager* VehicleSoundManager::GetInstance() {
    return Services::Get<VehicleSoundManager>();
}

VehicleSoundManager& VehicleSoundManager::CreateInstance(EngineSoundWorld& world,
                                                         GameObjectManager* objects,
                                                         SoundSystem& sound) {
    return *Services::Install(std::make_unique<VehicleSoundManager>(world, objects, sound));
}

void VehicleSoundManager::DestroyInstance() {
    Services::Destroy<VehicleSoundManager>();
}

// The erase shifts the later vehicles down by one, so a caller that loops must walk from the back
// or stop after the call. The index must be below the size of the list.
void VehicleSoundManager::Untrack(size_t index) {
    EngineSoundVehicle* vehicle = tracked_[index];
    if (objects_ != nullptr && vehicle->GetSharedObject() != nullptr) {
        for (uint32_t code : kVehicleSoundWatchedCodes) {
            objects_->RemoveObjectObserver(this, vehicle->GetSharedObject(), code);
        }
    }
    if (VehicleEngineSound* engine = vehicle->GetEngineSound()) {
        engine->StopLayers();
    }
    tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(index));
}

void VehicleSoundManager::ClearTracked() {
    while (!tracked_.empty()) {
        Untrack(tracked_.size() - 1);
    }
}

void VehicleSoundManager::OnObjectMessage(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    if (message->mCode != GameObject_Deleting && message->mCode != GameObject_Destroyed) {
        return;
    }
    for (size_t i = 0; i < tracked_.size(); ++i) {
        if (tracked_[i]->GetSharedObject() == message->mSubject) {
            Untrack(i);
            // Stopping here is enough because Rescan never puts a vehicle in the list twice, and i
            // would no longer fit the shortened list.
            return;
        }
    }
}

void VehicleSoundManager::Update(float dt, const Vector3d& listenerPosition) {
    // Both timers run on while the sound is off, so the first call after it returns can scan at
    // once.
    scanTimer_ += dt;
    updateTimer_ += dt;
    if (sound_.IsSoundOff()) {
        return;
    }
    if (scanTimer_ >= 0.5f) {
        scanTimer_ = 0.0f;
        Rescan(listenerPosition);
    }
    if (tracked_.empty()) {
        return;
    }
    // The 0.1 seconds are shared out: with three vehicles one is due every 0.033 seconds. At most
    // one is updated per call and the rest of the time is dropped, so with a dt of 0.05 each of
    // the three gets its turn every 0.15 seconds.
    if (updateTimer_ >= 0.1f / static_cast<float>(tracked_.size())) {
        updateTimer_ = 0.0f;
        EngineSoundVehicle* vehicle = tracked_.front();
        if (VehicleEngineSound* engine = vehicle->GetEngineSound()) {
            engine->Update(vehicle->GetCenter(), vehicle->GetCurrentThrottle(),
                           vehicle->IsEngineRunning());
        }
        // Moving the front vehicle to the back makes the order a rotation.
        tracked_.erase(tracked_.begin());
        tracked_.push_back(vehicle);
    }
}

void VehicleSoundManager::Rescan(const Vector3d& listenerPosition) {
    world_.FindVehicles(listenerPosition, kScanRadius, found_);
    struct Kept {
        EngineSoundVehicle* vehicle;
        float t;
    };
    std::vector<Kept> kept;
    for (EngineSoundVehicle* vehicle : found_) {
        VehicleEngineSound* engine = vehicle->GetEngineSound();
        if (!vehicle->IsAudible() || engine == nullptr || !engine->IsRunningOrSounding()) {
            continue;
        }
        const Vector3d d = vehicle->GetCenter() - listenerPosition;
        const float d2 = d.Dot(d);
        const float r2 = engine->GetMaxDistance() * engine->GetMaxDistance();
        // Written as a negation so that a NaN distance is refused too. A range of zero also fails
        // here, which keeps the division below from dividing by zero.
        if (!(d2 < r2)) {
            continue;
        }
        // The squared share of the engine's own range, from 0 up to but not including 1. A vehicle
        // 90 away with a range of 300 scores 0.09 and beats one 50 away with a range of 100, which
        // scores 0.25.
        const float t = d2 / r2;
        if (kept.size() < kMaxTracked) {
            kept.push_back({vehicle, t});
            continue;
        }
        // With the set full, a newcomer replaces the worst entry only if it scores strictly lower;
        // on a tie the earlier one stays.
        auto largest = std::max_element(kept.begin(), kept.end(),
                                        [](const Kept& a, const Kept& b) { return a.t < b.t; });
        if (t < largest->t) {
            *largest = {vehicle, t};
        }
    }
    found_.clear();
    auto isKept = [&kept](EngineSoundVehicle* vehicle) {
        return std::any_of(kept.begin(), kept.end(),
                           [vehicle](const Kept& k) { return k.vehicle == vehicle; });
    };
    // Dropping comes before adding, so the list never grows past kMaxTracked. Walking backwards
    // keeps the indices still to be visited valid after each erase.
    for (size_t i = tracked_.size(); i-- > 0;) {
        if (!isKept(tracked_[i])) {
            Untrack(i);
        }
    }
    for (const Kept& k : kept) {
        // A vehicle already tracked keeps its place in the rotation and does not get its observers
        // registered a second time.
        if (std::find(tracked_.begin(), tracked_.end(), k.vehicle) != tracked_.end()) {
            continue;
        }
        if (objects_ != nullptr && k.vehicle->GetSharedObject() != nullptr) {
            for (uint32_t code : kVehicleSoundWatchedCodes) {
                objects_->AddObjectObserver(this, k.vehicle->GetSharedObject(), code);
            }
        }
        tracked_.push_back(k.vehicle);
    }
}
