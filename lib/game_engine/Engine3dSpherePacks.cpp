// The facade's sphere-pack, portal-membership and search operations.
#include "game_engine/Engine3dSpherePacks.h"

#include <cstring>

#include <utility>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/MyThunk.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/SearchListener.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/world/Engine3dWorld.h"
#include "game_engine/world/FastPhysics.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/SpherePackFactory.h"
#include "game_engine/world/Universe.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The monitor's counter of the radius searches.
constexpr int kRangeTestCounter = 25;

// Changes one flag and keeps the others. With flags 5, flag 4 off gives 1, and on gives 5 again.
// Several flags are stated negatively, so their callers pass the opposite of their own argument.
void SetFlag(SpherePack& pack, uint32_t flag, bool on) {
    pack.flags = on ? pack.flags | flag : pack.flags & ~flag;
}

// The camera's side of the visibility pass: the render core's view and the
// interiors this frame drew.
class CameraView final : public SphereVisibilityTest {
public:
    // Both arguments are kept by reference and must outlive the view. GetVisibilityChange makes it
    // on the stack for a single query.
    CameraView(RenderCore& core, const FrameLocationList& locations)
        : core_(core), locations_(locations) {}
    Vector3d CameraPosition() const override { return gRenderEye; }
    int Test(const Vector3d& centre, float radius, float, int32_t codeA,
             int32_t codeB) const override {
        // The frustum test comes first: a sphere outside it is hidden wherever it is located, and
        // the location list need not be searched.
        const int seen = core_.GetFrustum().TestSphere(centre, radius);
        if (seen == kHidden) {
            return kHidden;
        }
        // A sphere with no location code at all is judged by the frustum alone. With at least one
        // code, one of the two has to be among the drawn locations: codes 3 and 8 pass when only 8
        // was drawn, and are hidden when neither was.
        const bool located = codeA != location::kNone || codeB != location::kNone;
        if (located && !locations_.Contains(uint32_t(codeA)) &&
            !locations_.Contains(uint32_t(codeB))) {
            return kHidden;
        }
        // Any other answer of the frustum test than fully visible is reduced to partial, so the
        // caller sees three results at most.
        return seen == kVisible ? kVisible : kPartial;
    }

private:
    RenderCore& core_;
    const FrameLocationList& locations_;
};

}  // namespace FILE_LOCAL
}  // namespace

E3DHandle Engine3dSpherePacks::CreateSpherePackFactory() {
    SpherePackFactory::Links links;
    // The factory gets plain pointers to services that the engine owns, so these have to outlive
    // it. The factory itself is owned by the world's list, and the caller holds only a handle.
    links.files = &engine_.files_;
    links.search = engine_.rangeSearch_.get();
    links.locations = engine_.universe_.get();
    return engine_.world_->factories.emplace_back(std::make_unique<SpherePackFactory>(links))
        ->Handle();
}

bool Engine3dSpherePacks::ReleaseSpherePackFactory(E3DHandle handle) {
    SpherePackFactory* factory =
        Validate::Get<SpherePackFactory>(handle, "ReleaseSpherePackFactory");
    if (factory == nullptr) {
        return false;
    }
    // The universe forgets a factory that goes.
    if (engine_.universe_->GetSpherePackFactory() == factory) {
        Engine3dWorld& w = *engine_.world_;
        // Setting the world again with the same map name and lists but a null factory takes out
        // just the factory. It has to happen before the erase below, or the universe would keep a
        // pointer to a destroyed object.
        engine_.universe_->SetWorld(engine_.universe_->GetMapName().c_str(), nullptr, w.statics,
                                    w.objects, w.third);
    }
    return Engine3dWorld::Erase(engine_.world_->factories, factory);
}

E3DHandle Engine3dSpherePacks::CreateSpherePack(E3DHandle handle, const Vector3d& position,
                                                float radius, void* userObject, int32_t guid,
                                                const char* typeName) {
    SpherePackFactory* factory = Validate::Get<SpherePackFactory>(handle, "CreateSpherePack");
    if (factory == nullptr) {
        return {};
    }
    SpherePack* pack = factory->CreateSpherePack(position, radius, userObject, guid, typeName);
    // The factory makes the pack and is the one to release it, which is why ReleaseSpherePack asks
    // for both handles.
    return pack != nullptr ? pack->Handle() : E3DHandle{};
}

bool Engine3dSpherePacks::ReleaseSpherePack(E3DHandle factoryHandle, E3DHandle packHandle) {
    SpherePackFactory* factory =
        Validate::Get<SpherePackFactory>(factoryHandle, "ReleaseSpherePack : (get factory)");
    if (factory == nullptr) {
        return false;
    }
    SpherePack* pack =
        Validate::Get<SpherePack>(packHandle, "ReleaseSpherePack : (get spherepack)");
    if (pack == nullptr) {
        return false;
    }
    // A sphere pack of another factory is refused, not a fatal error.
    if (pack->factory != factory) {
        Engine3dLog("ReleaseSpherePack: SpherePack %d is not of this factory\n", pack->guid);
        return false;
    }
    // The owner's listener goes with the sphere pack it listens through,
    // once the range search has let go of it.
    const KorvaneSearch* owner = nullptr;
    // The owner has to be looked up now, because the pack and its messenger can't be read once the
    // factory has released it.
    if (pack->messenger != nullptr) {
        // The listener may be of another kind, set through SetSpherePackListener, hence the
        // dynamic_cast. The messenger must match too: an owner registered on pack A and then on B
        // listens through B, so releasing A must leave its listener alone, and only releasing B
        // removes it.
        if (auto* listener = dynamic_cast<SearchListener*>(pack->messenger->listener);
            listener != nullptr && listener->messenger == pack->messenger) {
            owner = &listener->Owner();
        }
    }
    const bool released = factory->ReleaseSpherePack(pack);
    if (owner != nullptr) {
        // Erasing the entry destroys the listener. Done before the release, it would leave the
        // messenger pointing at a destroyed object while the range search still uses it.
        engine_.searchListeners_.erase(owner);
    }
    return released;
}

bool Engine3dSpherePacks::SetSpherePackPos(E3DHandle handle, const Vector3d& position) {
    // The move goes through the pack's own factory, not straight into its centre, so that the
    // factory knows of the new position.
    return Validate::With<SpherePack>(
        handle, "SetSpherePackPos", [&](SpherePack& pack) { pack.factory->Move(pack, position); });
}

void MyThunk::FastSetSpherePackPos(E3DHandle handle, const Vector3d& position) {
    // Unchecked: the caller vouches for the handle; a stale one does nothing.
    if (handle.record == nullptr || handle.record->generation != handle.generation ||
        handle.record->tag != HandleTag::SpherePack || handle.record->object == nullptr) {
        return;
    }
    auto* pack = static_cast<SpherePack*>(handle.record->object);
    pack->factory->Move(*pack, position);
}

bool Engine3dSpherePacks::SetSpherePackPosRadius(E3DHandle handle, const Vector3d& position,
                                                 float radius) {
    return Validate::With<SpherePack>(handle, "SetSpherePackPosRadius", [&](SpherePack& pack) {
        // Position and radius change in one call to the factory, so there is no step in between
        // where the new position goes with the old radius.
        pack.factory->SetPosRadius(pack, position, radius);
    });
}

bool Engine3dSpherePacks::SetSpherePackRadius(E3DHandle handle, float radius) {
    return Validate::With<SpherePack>(handle, "SetSpherePackRadius",
                                      [&](SpherePack& pack) { pack.SetRadius(radius); });
}

bool Engine3dSpherePacks::SetSpherePackCollisionCylinder(E3DHandle handle, float radius) {
    return Validate::With<SpherePack>(handle, "SetSpherePackCollisionCylinder",
                                      [&](SpherePack& pack) { pack.SetCylinderRadius(radius); });
}

bool Engine3dSpherePacks::SetSpherePackOffset(E3DHandle handle, const Vector3d& offset) {
    return Validate::With<SpherePack>(handle, "SetSpherePackCollisionCylinder",
                                      [&](SpherePack& pack) { pack.SetOffset(offset); });
}

bool Engine3dSpherePacks::SetSpherePackHeightScale(E3DHandle handle, float value) {
    // The scale is stored as given, with no range check and nothing recomputed here.
    return Validate::With<SpherePack>(handle, "SetSpherePackHeightScale",
                                      [&](SpherePack& pack) { pack.heightScale = value; });
}

float Engine3dSpherePacks::GetSpherePackCylinderRadius(E3DHandle handle) {
    SpherePack* pack = Validate::Get<SpherePack>(handle, "GetSpherePackCylinderRadius");
    return pack != nullptr ? pack->cylinderRadius : 0.0f;
}

float Engine3dSpherePacks::GetSpherePackPosition(E3DHandle handle, Vector3d& centre) {
    // The centre is cleared first, so a refused handle gives the origin and a radius of 0, not
    // leftovers of the caller's variable.
    centre = {0, 0, 0};
    SpherePack* pack = Validate::Get<SpherePack>(handle, "GetSpherePackPosition");
    if (pack == nullptr) {
        return 0.0f;
    }
    centre = pack->centre;
    // The position goes out through the parameter; the returned number is the radius.
    return pack->radius;
}

bool Engine3dSpherePacks::SetSpherePackRaytrace(E3DHandle handle, bool traced) {
    return Validate::With<SpherePack>(handle, "SetSpherePackRaytrace", [&](SpherePack& pack) {
        // The flag says "no ray trace", so the argument is inverted: traced true clears the bit.
        FILE_LOCAL::SetFlag(pack, spflag::kNoRayTrace, !traced);
    });
}

bool Engine3dSpherePacks::SetSpherePackRaytraceCallback(E3DHandle handle,
                                                        E3D_SpherePackRaytraceCallback* callback) {
    // The new callback replaces the former one, and passing null leaves the pack without any.
    return Validate::With<SpherePack>(handle, "SetSpherePackRaytraceCallback",
                                      [&](SpherePack& pack) { pack.rayTraceCallback = callback; });
}

bool Engine3dSpherePacks::SetSpherePackMeshSequence(E3DHandle handle, E3DHandle sequenceHandle) {
    SpherePack* pack = Validate::Get<SpherePack>(handle, "SetSpherePackMeshSequence");
    MeshSequence* sequence = nullptr;
    // The sequence is optional: with none given it stays null and the pack's sequence is cleared.
    // A bad sequence handle is refused before anything is written, so the former sequence then
    // stays.
    if (pack == nullptr ||
        !Validate::GetOptional(sequenceHandle, "SetSpherePackMeshSequence", sequence)) {
        return false;
    }
    pack->meshSequence = sequence;
    // The portal membership keeps its own copy of the pointer. Changing only the pack's would
    // leave the membership on the former sequence.
    if (pack->membership != nullptr) {
        pack->membership->meshSequence = pack->meshSequence;
    }
    return true;
}

bool Engine3dSpherePacks::SetSpherePackAlwaysVisible(E3DHandle handle, bool on) {
    return Validate::With<SpherePack>(handle, "blah", [&](SpherePack& pack) {
        FILE_LOCAL::SetFlag(pack, spflag::kAlwaysPartly, on);
    });
}

bool Engine3dSpherePacks::SetSpherePackVisible(E3DHandle handle, bool on) {
    // Inverted like the ray-trace flag: visible true clears the hidden bit. This is a state of the
    // pack itself, apart from the result that the camera test gives.
    return Validate::With<SpherePack>(
        handle, "blah", [&](SpherePack& pack) { FILE_LOCAL::SetFlag(pack, spflag::kHidden, !on); });
}

bool Engine3dSpherePacks::SetSpherePackOutside(E3DHandle handle, bool on) {
    return Validate::With<SpherePack>(
        handle, "blah", [&](SpherePack& pack) { FILE_LOCAL::SetFlag(pack, spflag::kOutside, on); });
}

bool Engine3dSpherePacks::IsOutside(E3DHandle handle) {
    // One name for two forms: the handle's tag picks the membership form.
    if (handle.record != nullptr && handle.record->tag == HandleTag::PortalMembership) {
        PortalMembership* membership = Validate::Get<PortalMembership>(handle, "IsOutside");
        return membership != nullptr && membership->IsOutside();
    }
    SpherePack* pack = Validate::Get<SpherePack>(handle, "IsOutside");
    return pack != nullptr && pack->IsOutside();
}

bool Engine3dSpherePacks::SetSpherePackPortalState(E3DHandle handle, bool on) {
    return Validate::With<SpherePack>(handle, "SetSpherePackPortalState", [&](SpherePack& pack) {
        // The universe is passed along because the pack itself doesn't hold the means to find its
        // location.
        pack.SetPortalState(on, engine_.universe_.get());
    });
}

E3DHandle Engine3dSpherePacks::CreatePortalMembership() {
    // The world's list owns the membership, which lives until ReleasePortalMembership erases it.
    // It keeps working against the universe it is made with.
    return engine_.world_->memberships
        .emplace_back(std::make_unique<PortalMembership>(engine_.universe_.get()))
        ->Handle();
}

bool Engine3dSpherePacks::ReleasePortalMembership(E3DHandle handle) {
    PortalMembership* membership =
        Validate::Get<PortalMembership>(handle, "ReleasePortalMembership");
    // The erase runs only for an accepted handle, and its answer becomes the result.
    return membership != nullptr && Engine3dWorld::Erase(engine_.world_->memberships, membership);
}

int32_t Engine3dSpherePacks::NewPortalPos(E3DHandle handle, const Vector3d& position) {
    PortalMembership* membership = Validate::Get<PortalMembership>(handle, "NewPortalPos");
    // The answer is the location found for the new position. A refused handle gives kNone, the
    // same code that marks a sphere without a location in the camera test.
    return membership != nullptr ? membership->Update(position) : location::kNone;
}

bool Engine3dSpherePacks::SetSpherePackListener(E3DHandle handle,
                                                E3D_SpherePackMessageInterface* listener,
                                                uint32_t flags, uint32_t searchMask,
                                                uint32_t categoryMask) {
    SpherePack* pack = Validate::Get<SpherePack>(handle, "SetSpherePackListener");
    // Any implementation of the interface is taken here. ListenToRange and the clean-up in
    // ReleaseSpherePack work only with a SearchListener, which SetSpherePackSearchListener sets
    // up.
    return pack != nullptr && engine_.rangeSearch_->SetSpherePackListener(*pack, listener, flags,
                                                                          searchMask, categoryMask);
}

bool Engine3dSpherePacks::SetSpherePackSearchListener(E3DHandle handle, KorvaneSearch* owner,
                                                      uint32_t flags, uint32_t searchMask,
                                                      uint32_t categoryMask) {
    SpherePack* pack = Validate::Get<SpherePack>(handle, "SetSpherePackSearchListener");
    if (pack == nullptr || owner == nullptr) {
        return false;
    }
    // There is one listener per owner, however many packs it registers on. Indexing the map adds
    // an empty slot for a new owner, which is filled at once; a known owner gets its existing
    // listener back, with the range it remembers.
    std::unique_ptr<SearchListener>& slot = engine_.searchListeners_[owner];
    if (slot == nullptr) {
        slot = std::make_unique<SearchListener>(*owner);
    }
    SearchListener& listener = *slot;
    // A range set earlier by ListenToRange is carried over to the new pack. With a remembered mask
    // of 4 and radius 10, a searchMask of 1 becomes 5, enter and leave messages are switched on,
    // and the range search is started further down.
    const bool listening = listener.rangeMask != 0 && listener.rangeRadius > 0.0f;
    if (listening) {
        flags |= listenflag::kEnterLeave;
        searchMask |= listener.rangeMask;
    }
    // On success the pack has a messenger, and the lines below rely on that. On failure the
    // listener keeps the messenger it had before.
    if (!engine_.rangeSearch_->SetSpherePackListener(*pack, &listener, flags, searchMask,
                                                     categoryMask)) {
        return false;
    }
    // The messenger this listener hears through is the newest one.
    listener.messenger = pack->messenger;
    // The remembered range is applied only if the messenger has no range search yet, so one
    // already running on this pack is not replaced.
    if (listening && pack->messenger->rangeSearch == nullptr) {
        (void)engine_.rangeSearch_->SetSpherePackRangeSearch(*pack, listener.rangeMask,
                                                             listener.rangeRadius, 2);
    }
    return true;
}

bool Engine3dSpherePacks::ListenToRange(E3DHandle handle, uint32_t searchMask, float radius) {
    SpherePack* pack = Validate::Get<SpherePack>(handle, "ListenToRange");
    // The pack needs a messenger first, so a listener has to be registered before a range can be
    // set.
    if (pack == nullptr || pack->messenger == nullptr) {
        return false;
    }
    SearchMessenger& messenger = *pack->messenger;
    // A listener of another type has nowhere to remember the range, so the call is refused and
    // logged before anything is changed.
    auto* listener = dynamic_cast<SearchListener*>(messenger.listener);
    if (listener == nullptr) {
        Engine3dLog("ListenToRange: SpherePack %d has no registered owner\n", pack->guid);
        return false;
    }
    // Both a mask and a positive radius are needed. Mask 4 with radius 0 counts as off, as does
    // mask 0 with radius 10.
    const bool on = searchMask != 0 && radius > 0.0f;
    // The range is kept on the listener, not only on this pack, so that the owner's next
    // registration can pick it up. Off is stored as zero in both fields, which that code reads as
    // not listening.
    listener->rangeMask = on ? searchMask : 0;
    listener->rangeRadius = on ? radius : 0.0f;
    if (on) {
        // The messenger already exists, so its flags and mask are extended in place. Bits that the
        // listener was registered with stay set.
        messenger.listenerFlags |= listenflag::kEnterLeave;
        messenger.searchMask |= searchMask;
    } else {
        messenger.listenerFlags &= ~listenflag::kEnterLeave;
    }
    // A mask of 0 is what tells the range search that the range is off; the radius goes along as
    // given.
    return engine_.rangeSearch_->SetSpherePackRangeSearch(*pack, on ? searchMask : 0, radius, 2);
}

SearchListener* Engine3dSpherePacks::FindSearchListener(const KorvaneSearch* owner) const {
    // A plain find, because indexing the map would add an empty slot for an owner that never
    // registered. The pointer returned is good only until ReleaseSpherePack erases the listener.
    const auto found = engine_.searchListeners_.find(owner);
    return found != engine_.searchListeners_.end() ? found->second.get() : nullptr;
}

bool Engine3dSpherePacks::SetSpherePackRangeSearch(E3DHandle handle, uint32_t searchMask,
                                                   float radius, int32_t kind) {
    SpherePack* pack = Validate::Get<SpherePack>(handle, "SetSpherePackRangeSearch");
    return pack != nullptr &&
           engine_.rangeSearch_->SetSpherePackRangeSearch(*pack, searchMask, radius, kind);
}

const SpherePackInfo* Engine3dSpherePacks::GetInRange(E3DHandle handle, uint32_t filter,
                                                      int32_t& count) {
    // The count is cleared before the check, so a refused handle gives null together with 0 and a
    // loop over the results does nothing.
    count = 0;
    SpherePack* pack = Validate::Get<SpherePack>(handle, "GetInRange");
    return pack != nullptr ? engine_.rangeSearch_->GetInRange(*pack, filter, count) : nullptr;
}

const SpherePackInfo* Engine3dSpherePacks::FindSpherePacksInRadius(const Vector3d& point,
                                                                   float radius, uint32_t mask,
                                                                   int32_t& count, bool flat) {
    // The results go into a buffer owned by the world, which GetVisibilityChange fills as well.
    // The next call of either overwrites them, so a caller that needs them longer has to copy
    // them. At most kResultRecords fit.
    SpherePackInfo* results = engine_.world_->results.data();
    engine_.monitor_->StartCounter(FILE_LOCAL::kRangeTestCounter);
    count = engine_.rangeSearch_->FindInRadius(point, radius, mask, results,
                                               Engine3dWorld::kResultRecords, flat);
    // Start and stop have to stay paired. An early return added between them would leave the
    // counter running.
    engine_.monitor_->StopCounter(FILE_LOCAL::kRangeTestCounter);
    return count > 0 ? results : nullptr;
}

const SpherePackInfo* Engine3dSpherePacks::GetSpherePackFromGuid(int32_t guid) {
    SpherePackFactory* factory = engine_.universe_->GetSpherePackFactory();
    // There is no current factory before a world is set or after ReleaseSpherePackFactory has
    // taken it out, and the answer is then null.
    if (factory == nullptr ||
        Validate::Get<SpherePackFactory>(factory->Handle(), "GetSpherePackFromGuid") == nullptr) {
        return nullptr;
    }
    const SpherePack* pack = factory->Find(guid);
    if (pack == nullptr) {
        return nullptr;
    }
    // The pack's data is copied into a single record of its own. The next lookup overwrites it,
    // but a list from a radius search stays intact.
    SpherePackFactory::FillInfo(*pack, engine_.world_->guidRecord);
    return &engine_.world_->guidRecord;
}

const SpherePackInfo* Engine3dSpherePacks::GetVisibilityChange(int32_t& count) {
    count = 0;
    SpherePackFactory* factory = engine_.universe_->GetSpherePackFactory();
    if (factory == nullptr ||
        Validate::Get<SpherePackFactory>(factory->Handle(), "GetVisibilityChange") == nullptr) {
        return nullptr;
    }
    // The view reads the world's location list as it stands at this moment, so the answer for
    // spheres inside interiors depends on that list being filled for the current frame.
    const FILE_LOCAL::CameraView view(*engine_.core_, engine_.world_->locations);
    SpherePackInfo* results = engine_.world_->results.data();
    // The factory decides which packs to report and asks the view about each sphere. The list
    // shares its buffer with FindSpherePacksInRadius, so the two results can't be held side by
    // side.
    count = factory->GetVisibilityChange(view, results, Engine3dWorld::kResultRecords);
    return count > 0 ? results : nullptr;
}

int32_t Engine3dSpherePacks::UpdateSearchAndPhysics(float seconds) {
    worldStep_ = seconds;
    // The range search runs before the physics, so whatever the physics moves in this step is
    // first seen by the search in the next one.
    engine_.rangeSearch_->Update(seconds);
    // Physics is optional: without it the search is still updated and the answer is 0.
    return engine_.physics_ != nullptr ? engine_.physics_->Simulate(seconds) : 0;
}

}  // namespace engine3d
