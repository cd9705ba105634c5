/*
 * Keeps a fixed set of slots filled with the ambient sound sources nearest to the listener and
 * plays them as 3D sounds. Update drives it: at a rescan it snapshots the slots, empties them,
 * lets Rescan fill them again from the world, and stops the sounds no slot took over. Between
 * rescans it only restarts finished sounds and refreshes positions. Play ids carried from snapshot
 * to slot let a sound run on across a rescan, and object observers silence a slot when its object
 * goes away.
 */
#include "knclient/sound/AmbientSoundFactory.h"

#include <strings.h>
#include <cstring>
#include <string>

#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {

// Subscribe and Unsubscribe both walk this list, so each observer added has its matching removal.
const uint32_t kAmbientSoundWatchedCodes[] = {GameObject_Deleting, GameObject_DeconstructChanged,
                                              GameObject_DeleteAnnounced};

// Ignores case, so "Wind.WAV" matches. The length test keeps the pointer from landing before the
// start of a shorter name.
bool EndsWithWav(StringRef name) {
    const char* text = name.c_str();
    const size_t length = std::strlen(text);
    return length >= 4 && strcasecmp(text + length - 4, ".wav") == 0;
}

}  // namespace

AmbientSoundFactory::AmbientSoundFactory(AmbientSourceWorld& world, GameObjectManager* objects,
                                         SoundSystem& sound)
    : world_(world), objects_(objects), sound_(sound) {}

AmbientSoundFactory::~AmbientSoundFactory() {
    StopSlots();
}

// A play id of 0 means that nothing is playing. Object sources are stopped as 3D sounds and the
// rest by sample handle, so the flags must still be intact here; clearing the id makes a second
// call harmless.
void AmbientSoundFactory::StopSlots() {
    for (AmbientSoundSlot& slot : slots_) {
        if (slot.playId == 0) {
            continue;
        }
        if ((slot.flags & AmbientSoundSlot::kObjectSource) != 0) {
            sound_.StopSound3D(slot.playId);
        } else {
            sound_.StopSound(static_cast<platform::sound::SampleHandle>(slot.playId));
        }
        slot.playId = 0;
    }
}

void AmbientSoundFactory::ResetSlots(bool stop) {
    if (stop) {
        StopSlots();
    }
    for (int i = 0; i < kSlotCount; ++i) {
        // The observers have to go before Reset, while the slot still tells which object it
        // watched.
        if ((slots_[i].flags & AmbientSoundSlot::kObjectSource) != 0) {
            Unsubscribe(slots_[i].object);
        }
        slots_[i].Reset();
        previous_[i] = Snapshot();
    }
    rescanTimer_ = 0.0f;
    updateTimer_ = 0.0f;
}

void AmbientSoundFactory::Subscribe(GameObject* object) {
    if (objects_ == nullptr || object == nullptr) {
        return;
    }
    for (uint32_t code : kAmbientSoundWatchedCodes) {
        objects_->AddObjectObserver(this, object, code);
    }
}

void AmbientSoundFactory::Unsubscribe(GameObject* object) {
    if (objects_ == nullptr || object == nullptr) {
        return;
    }
    for (uint32_t code : kAmbientSoundWatchedCodes) {
        objects_->RemoveObjectObserver(this, object, code);
    }
}

// Derives the record name from the map's: a map called "map01" loads "map01_sounds".
void AmbientSoundFactory::OnMapLoaded() {
    mapSoundsName_ =
        StringRef((std::string(world_.GetCurrentMapName().c_str()) + "_sounds").c_str());
    world_.LoadMapSoundsRecord(mapSoundsName_);
}

// Each watched code is handled alike, so the message's code isn't looked at. The loop doesn't stop
// at the first match, as several slots can belong to one object.
void AmbientSoundFactory::OnObjectMessage(GameObjectMessage* message) {
    if (message == nullptr || message->mSubject == nullptr) {
        return;
    }
    for (AmbientSoundSlot& slot : slots_) {
        if ((slot.flags & AmbientSoundSlot::kObjectSource) != 0 &&
            slot.object == message->mSubject) {
            sound_.StopSound3D(slot.playId);
            slot.playId = 0;
            Unsubscribe(slot.object);
        }
    }
}

void AmbientSoundFactory::Update(float dt, const Vector3d& listenerPosition, bool listenerOutside) {
    // Returns before the timers advance, so time spent with sound off doesn't count towards the
    // next rescan.
    if (sound_.IsSoundOff()) {
        return;
    }
    rescanTimer_ += dt;
    updateTimer_ += dt;
    // Stepping indoors or outdoors forces a rescan at once, because it changes which sources
    // qualify.
    if (listenerOutside != lastOutside_ || rescanTimer_ > 0.8f) {
        lastOutside_ = listenerOutside;
        for (int i = 0; i < kSlotCount; ++i) {
            const AmbientSoundSlot& slot = slots_[i];
            // Taken before Reset, since Rescan looks up the running play ids here and the loop
            // after it finds the sounds to stop.
            previous_[i] = {slot.playId, (slot.flags & AmbientSoundSlot::kObjectSource) != 0,
                            slot.objectId, slot.object, slot.name};
            slots_[i].Reset();
        }
        Rescan(listenerPosition, listenerOutside);
        if (rescanTimer_ > 1.0f) {
            // Takes off one second instead of zeroing the timer, so the excess carries over: 1.05
            // becomes 0.05.
            rescanTimer_ -= 1.0f;
        }
        for (const Snapshot& old : previous_) {
            if (old.playId == 0) {
                continue;
            }
            bool taken = false;
            for (const AmbientSoundSlot& slot : slots_) {
                taken = taken || slot.playId == old.playId;
            }
            if (taken) {
                continue;
            }
            if (old.objectSource) {
                sound_.StopSound3D(old.playId);
                // The stored pointer may belong to an object that has since been deleted. It is
                // used only if the manager still gives the same object for that id.
                if (objects_ != nullptr && objects_->GetObject(old.objectId) == old.object) {
                    Unsubscribe(old.object);
                }
            } else {
                sound_.StopSound(static_cast<platform::sound::SampleHandle>(old.playId));
            }
        }
    } else if (updateTimer_ <= 0.1f) {
        return;
    }
    updateTimer_ = 0.0f;
    for (AmbientSoundSlot& slot : slots_) {
        const uint32_t wanted = AmbientSoundSlot::kWav | AmbientSoundSlot::kObjectSource;
        // A source whose name doesn't end in .wav can hold a slot but is passed over here.
        if ((slot.flags & wanted) != wanted) {
            continue;
        }
        const Vector3d d = slot.position - listenerPosition;
        slot.distanceSq = d.Dot(d);
        // Sounds repeat by being started again once done. Newly filled slots have id 0 and start
        // here too, which is why a rescan runs on into this loop.
        if (slot.playId == 0 || sound_.IsSoundDone(slot.playId)) {
            slot.playId = sound_.PlaySound3D(slot.name, 0, slot.position, Vector3d(),
                                             slot.minDistance, slot.range, slot.volume, 0);
        } else {
            sound_.SetSoundPosition(slot.playId, slot.position);
        }
    }
}

void AmbientSoundFactory::Rescan(const Vector3d& listenerPosition, bool listenerOutside) {
    world_.FindAmbientSources(listenerPosition, kSearchRadius, found_);
    for (const AmbientSourceCandidate& source : found_) {
        if (source.indoorTest && source.outside != listenerOutside) {
            continue;
        }
        if (source.sound.IsNull()) {
            continue;
        }
        const Vector3d d = source.center - listenerPosition;
        const float d2 = d.Dot(d);
        // Allows a margin beyond the range: a range of 10 gives 125, so a squared distance of 124
        // passes and 125 doesn't.
        if (!(source.maxRange * source.maxRange + 25.0f > d2)) {
            continue;
        }
        AmbientSoundSlot* chosen = nullptr;
        for (AmbientSoundSlot& slot : slots_) {
            // Picks the farthest of the slots that lie farther away than this source, so the
            // nearest ones win. With slots at 100, 400 and 900, a source at 250 replaces the 900;
            // one at 1000 finds no slot.
            if (slot.distanceSq > d2 &&
                (chosen == nullptr || slot.distanceSq >= chosen->distanceSq)) {
                chosen = &slot;
            }
        }
        if (chosen == nullptr) {
            continue;
        }
        AmbientSoundSlot& slot = *chosen;
        slot.flags = AmbientSoundSlot::kObjectSource |
                     (EndsWithWav(source.sound) ? uint32_t{AmbientSoundSlot::kWav} : 0u);
        slot.name = source.sound;
        slot.objectId = source.objectId;
        slot.object = source.object;
        slot.position = source.center;
        slot.minDistance = source.minRange;
        slot.range = source.maxRange;
        slot.volume = source.volume;
        slot.distanceSq = d2;
        slot.playId = 0;
        bool kept = false;
        for (const Snapshot& old : previous_) {
            // The same object with the same sound name takes over its old play id, so the sound
            // goes on without a restart.
            if (old.playId != 0 && old.objectSource && old.objectId == source.objectId &&
                old.name == source.sound) {
                slot.playId = old.playId;
                kept = true;
                break;
            }
        }
        // A source that was kept still has its observers from the earlier scan, so only new ones
        // subscribe.
        if (!kept && !source.noObserve) {
            Subscribe(source.object);
        }
    }
    found_.clear();
}
