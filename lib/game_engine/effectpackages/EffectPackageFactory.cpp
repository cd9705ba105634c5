/*
 * Reads package definitions from text commands, builds live packages from them and steps those
 * queued for the frame. HandleToken fills the records; the create calls that take a name look one
 * up and give the package one started control per effect line. Packages are owned by live_ and
 * callers get plain pointers, good until ReleasePackage. QueueForUpdate sets the distance fade and
 * lists a package, then Update steps the list and empties it, so a package has to be queued again
 * for each frame.
 */
#include "game_engine/effectpackages/EffectPackageFactory.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/engine3d/AsciiDatabase.h"
#include "core/math/Matrix.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/resources/Skeleton.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The order mirrors the Command enum that HandleToken switches on, so a new word must take the
// same place in both.
const char* const kTokens[] = {"efp_begin",         "efp_effect",        "efp_end",
                               "efp_swap_begin",    "efp_swap_material", "efp_hidden",
                               "efp_swap_lighting", "efp_swap_end",      "efp_lod"};

// The index of the first bone of that name; -1 when there is none.
int32_t BoneIndexOf(const Skeleton& skeleton, StringRef bone) {
    for (size_t i = 0; i < skeleton.bones.size(); ++i) {
        if (skeleton.bones[i].name == bone) {
            return int32_t(i);
        }
    }
    return -1;
}

}  // namespace FILE_LOCAL
}  // namespace

EffectPackageFactory::EffectPackageFactory(EffectFactory* effects, RenderCore* core)
    : effects_(effects), core_(core) {
    AddTokens(*this, FILE_LOCAL::kTokens);
}

EffectPackageFactory::~EffectPackageFactory() {
    // Packages first: their controls hand their instances back to the
    // effect factory and unregister from their sequences.
    updates_.clear();
    live_.clear();
}

// Call this while the effect factory is still alive: the controls hold plain pointers to it and
// hand their instances back here. Controls added later get a null factory.
void EffectPackageFactory::DropEffectFactory() {
    for (auto& [id, package] : live_) {
        for (size_t i = 0; i < package->GetControlCount(); ++i) {
            package->GetControl(i).DropEffectFactory();
        }
    }
    effects_ = nullptr;
}

// Null when no definition is open or the open one has no current swap; the swap commands then skip
// their line.
SwapPackage* EffectPackageFactory::OpenSwap() const {
    return defining_ != nullptr ? defining_->GetCurrentSwap() : nullptr;
}

// count includes the command word, so tokens[0] is the command and "efp_swap_begin name" has a
// count of 2. A line with the wrong count is dropped silently.
void EffectPackageFactory::HandleToken(int id, int count, const char* const* tokens) {
    switch (id) {
        case kBegin:
            if (count == 2) {
                // A repeated name resets its record through the second function rather than
                // replacing it, which matters because live packages keep a plain pointer to their
                // record.
                defining_ = BeginRecord(
                    records_, tokens[1],
                    [](StringRef name) { return std::make_unique<EffectPackageRecord>(name); },
                    [](EffectPackageRecord& record) { record.Reset(); });
            }
            return;
        case kEffect:
            if (count >= 3 && defining_ != nullptr) {
                // The bone word counts only on a line of exactly four words.
                defining_->effects.push_back({InternName(tokens[1]), InternName(tokens[2]),
                                              InternName(count == 4 ? tokens[3] : "nobone")});
            }
            return;
        case kSwapBegin:
            if (count == 2 && defining_ != nullptr) {
                defining_->BeginSwapPackage(InternName(tokens[1]));
            }
            return;
        case kSwapMaterial:
            if (count == 3 && OpenSwap() != nullptr) {
                OpenSwap()->SetMaterial(InternName(tokens[1]), InternName(tokens[2]));
            }
            return;
        case kHidden:
            if (count == 2 && OpenSwap() != nullptr) {
                // Flags are or-ed in, so one rule can carry both the hidden and the lighting flag,
                // whichever line comes first.
                OpenSwap()->FindOrCreateRule(InternName(tokens[1])).flags |= SwapRule::kHidden;
            }
            return;
        case kSwapLighting:
            if (count == 3 && OpenSwap() != nullptr) {
                SwapRule& rule = OpenSwap()->FindOrCreateRule(InternName(tokens[1]));
                rule.lighting = InternName(tokens[2]);
                rule.flags |= SwapRule::kLighting;
            }
            return;
        case kSwapEnd:
            if (defining_ != nullptr) {
                defining_->EndSwapPackage();
            }
            return;
        case kLod:
            if (count == 3 && defining_ != nullptr) {
                const float a = words::Real(tokens[1]);
                const float far = words::Real(tokens[2]);
                // A far distance of 1 or less leaves the fade settings as they were. Near is
                // capped at far, so "efp_lod 900 600" gives 600 for both, and QueueForUpdate can
                // rely on near not exceeding far.
                if (far > 1.0f) {
                    defining_->lodEnabled = true;
                    defining_->lodNear = std::min(a, far);
                    defining_->lodFar = far;
                }
            }
            return;
        default:
            return;
    }
}

EffectPackageRecord* EffectPackageFactory::LocatePackage(StringRef name) {
    if (name.IsNull()) {
        return nullptr;
    }
    return FindOrLoadRecord(records_, database_, "epackage", name);
}

// Goes straight to the database without looking in records_ first, unlike LocatePackage.
void EffectPackageFactory::LoadPackageRecord(StringRef name) {
    OpenOnFirstNeed(database_, "epackage").LoadRecord(name, nullptr);
}

SwapPackage* EffectPackageFactory::FindSwapPackage(StringRef package, StringRef swap) {
    EffectPackageRecord* record = LocatePackage(package);
    return record != nullptr ? record->FindSwapPackage(swap) : nullptr;
}

// What the caller names as the model is the effect package here. The returned entries live inside
// the record's swap package, so the pointer is borrowed and must not outlast it.
const std::vector<SwapPackageEntry>* EffectPackageFactory::SwapSource::FindSwapPackage(
    StringRef model, StringRef package) {
    const SwapPackage* swap = owner_.FindSwapPackage(model, package);
    return swap != nullptr ? &swap->Entries() : nullptr;
}

EffectPackage* EffectPackageFactory::Make(StringRef name, MeshSequence* sequence,
                                          EffectActionReceiver* object,
                                          EffectPackageRecord* record) {
    // Counting down gives the first package -1 and the second -2.
    const int32_t id = nextId_--;
    auto made = std::make_unique<EffectPackage>(*this, name, id, sequence, object, record);
    EffectPackage* package = made.get();
    // Moving the unique_ptr leaves the package where it is, so the plain pointer taken above stays
    // good.
    live_[id] = std::move(made);
    return package;
}

EffectPackage* EffectPackageFactory::CreatePackage(MeshSequence* sequence, StringRef name,
                                                   EffectActionReceiver* object) {
    EffectPackageRecord* record = LocatePackage(name);
    if (record == nullptr) {
        return nullptr;
    }
    EffectPackage* package = Make(name, sequence, object, record);
    for (const PackageEffectDef& def : record->effects) {
        EffectControl& control = package->AddControl(def.key, def.effect);
        // Sequence, bone and flag have to be set before Start, because Start makes the kept
        // instance at the control's place.
        if (sequence != nullptr) {
            control.sequence = sequence;
            control.bone = sequence->GetBoneIndex(def.bone);
            control.flags |= EffectControl::kAttached;
        }
        control.Start();
    }
    return package;
}

EffectPackage* EffectPackageFactory::CreatePlacedPackage(const Skeleton* bones, StringRef name,
                                                         const Matrix* world,
                                                         EffectActionReceiver* object) {
    EffectPackageRecord* record = LocatePackage(name);
    if (record == nullptr) {
        return nullptr;
    }
    EffectPackage* package = Make(name, nullptr, object, record);
    Matrix identity;
    identity.SetIdentity();
    for (const PackageEffectDef& def : record->effects) {
        EffectControl& control = package->AddControl(def.key, def.effect);
        control.bone = bones != nullptr ? FILE_LOCAL::BoneIndexOf(*bones, def.bone) : -1;
        // Bone 0 and a missing bone (-1) both fall through to the world matrix. With a null matrix
        // a named bone is placed under the identity, and the other controls keep their default
        // position and zero angles.
        if (bones != nullptr && control.bone > 0) {
            bones->GetBoneTransform(control.bone, world != nullptr ? *world : identity,
                                    control.position, control.angles);
        } else if (world != nullptr) {
            control.position = world->GetTranslation();
            world->GetAngles(control.angles[0], control.angles[1], control.angles[2]);
        }
        // Placed in the world, so a recompiled script's instance comes back
        // where this one stood rather than at the origin.
        control.flags |= EffectControl::kPlaced;
        control.Start();
    }
    return package;
}

// Without a record there are no controls at first and no distance fade; TriggerEmbeddedEffect adds
// controls as events arrive.
EffectPackage* EffectPackageFactory::CreateEmbeddedPackage(EffectActionReceiver* object) {
    return Make(InternName("embedded"), nullptr, object, nullptr);
}

EffectPackage* EffectPackageFactory::Find(int32_t id) const {
    auto it = live_.find(id);
    return it != live_.end() ? it->second.get() : nullptr;
}

// The id is read from the package itself, so the pointer must still refer to an existing object.
// Comparing the stored pointer as well refuses a package that has a known id but isn't the one
// held here.
void EffectPackageFactory::ReleasePackage(EffectPackage* package) {
    if (package == nullptr) {
        return;
    }
    auto it = live_.find(package->GetId());
    if (it == live_.end() || it->second.get() != package) {
        return;
    }
    // Entries are blanked rather than removed, so the index in a running Update keeps its place.
    // This has to come before the erase, which destroys the package.
    std::replace(updates_.begin(), updates_.end(), package, static_cast<EffectPackage*>(nullptr));
    live_.erase(it);
}

void EffectPackageFactory::QueueForUpdate(EffectPackage* package) {
    if (package == nullptr) {
        return;
    }
    const EffectPackageRecord* record = package->GetRecord();
    if (record != nullptr && record->lodEnabled) {
        const Vector3d eye = core_ != nullptr ? core_->GetEye() : Vector3d();
        const Vector3d at = package->GetSequence() != nullptr ? package->GetSequence()->position
                                                              : package->position;
        const Vector3d d = at - eye;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        const float near = record->lodNear, far = record->lodFar;
        // Squares are compared, so the root is taken only inside the fade band. With near 100 and
        // far 300, a distance of 150 gives 50 / 200 * 255 = 63.75, cut to 63, and an alpha of 192.
        if (d2 < near * near) {
            package->lodAlpha = 255;
        } else if (far > near) {
            // near equal to far is a hard cut-off: shown in full inside near,
            // not updated from far on, and nothing divides by their difference.
            const int32_t faded = int32_t((std::sqrt(d2) - near) / (far - near) * 255.0f);
            package->lodAlpha = 255 - std::clamp(faded, 0, 255);
        }
        // At exactly the far distance the package is already left out, so its controls aren't
        // stepped in that frame.
        if (d2 >= far * far) {
            return;
        }
    }
    // A package may be queued more than once in a frame; Update skips the repeats by their frame
    // stamp.
    updates_.push_back(package);
}

void EffectPackageFactory::Update(const Vector3d& camera, float dt) {
    // An optional lets the scope start only when there is a render core, yet last to the end of
    // the function and so time the flush as well.
    std::optional<CounterScope> timer;
    if (core_ != nullptr) {
        timer.emplace(core_->GetMonitor(), perfcounter::kEffects);
        core_->SetRenderContextFlags(rcflag::kEffectDraw);
        core_->SetWorldTransform(nullptr);
        core_->PushRenderState(0x85, 0x342, 0xFFFFFFFFu, 1024.0f, 0, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5,
                               6);
    }
    const float step = dt * (effects_ != nullptr ? effects_->TimeScale() : 1.0f);
    const int32_t frame = int32_t(gRenderFrameCount);
    // With the effects layer switched off the packages' effects stand still
    // like every other effect.
    const bool running =
        effects_ != nullptr &&
        (core_ == nullptr || core_->GetMonitor().IsLayerEnabled(renderlayer::kEffects));
    // By index: a package released by what an update sets off leaves a null
    // entry behind.
    for (size_t i = 0; i < updates_.size() && running; ++i) {
        EffectPackage* package = updates_[i];
        // The stamp also covers a second Update call within one render frame: a package already
        // stepped is passed over until gRenderFrameCount changes.
        if (package == nullptr || package->lastUpdateFrame == frame) {
            continue;
        }
        package->lastUpdateFrame = frame;
        package->UpdateControls(camera, step);
    }
    // Runs even when the layer is off, and before the pop, so the flushed work still sees the
    // render state pushed above.
    if (effects_ != nullptr) {
        effects_->GetFrameHooks().FlushDeferred();
    }
    if (core_ != nullptr) {
        // Undoes the setup in reverse order; the push and this pop depend on the same core_ test
        // and must stay paired.
        core_->PopRenderState();
        core_->ClearRenderContextFlags(rcflag::kEffectDraw);
    }
    // Emptied even when nothing ran, so packages queued while the layer is off don't pile up.
    updates_.clear();
}

}  // namespace engine3d
