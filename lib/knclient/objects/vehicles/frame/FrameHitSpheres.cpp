// What the world's ray traces meet of a battle frame. Its sphere pack asks
// the frame: a trace that asks for the shields of the frame's empire stops
// at the shield sphere while the shield is on (one impact sound a frame, an
// impact effect where it was struck); every other trace, and one that
// starts inside the shield, meets the hit spheres tied to the bones of the
// frame, of its child meshes and of its occupants. A frame whose type names
// no hit spheres is hit as any object is.
#include "knclient/objects/vehicles/frame/FrameHitSpheres.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/BoundingSphere.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// A full turn of 2 pi radians comes to about 16384 of these units, so a quarter turn is about
// 4096.
constexpr double kShieldHitUnitsPerRadian = 2607.5945;
// Keeps the low 14 bits, which wraps a negative angle into 0 to 16383: -4096 becomes 12288.
constexpr int32_t kShieldHitAngleMask = 16383;
// The impact sound is heard where the shot struck.
constexpr uint32_t kShieldImpactPlayFlags = 2;
// A finite effect.
constexpr uint32_t kShieldHitEffectMode = 1;
constexpr uint32_t kHitSphereDebugRed = 0xFFFF0000u;
constexpr uint32_t kShieldInsideColour = 0xFFBBBBFFu;
constexpr uint32_t kShieldOutsideColour = 0xFFDD2222u;
constexpr uint32_t kUnshieldedColour = 0xFFFF0000u;
constexpr uint32_t kMarkedColour = 0xFF00FF00u;
constexpr uint32_t kShieldedColour = 0xFF0022EEu;

// Null is ruled out before the text is tested for being empty; set lookups and the impact sound
// both rely on this check.
bool Named(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

// The nearest point of the segment inside the sphere, when nearer than
// `best` (squared); the segment's start inside the sphere does not count.
bool NearerHit(const Vector3d& centre, float radius, const Vector3d& start,
               const Vector3d& direction, float maxSquared, float& best, Vector3d& point) {
    BoundingSphere sphere;
    sphere.Set(centre, radius);
    Vector3d at;
    float squared = 0.0f;
    // The comparison is strict, so of two spheres hit at the same distance the one tested first
    // stays. The outputs are written only on success, which lets a caller run one best and point
    // through many spheres.
    if (!sphere.IntersectSegment(start, direction, maxSquared, &at, &squared) ||
        !(squared < best)) {
        return false;
    }
    best = squared;
    point = at;
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

FrameHitSpheres::FrameHitSpheres(ClientFrameVehicle& frame) : mFrame(frame) {}

// A type without a name clears the pointer, and the frame's own mesh then adds no pair to the
// collected sets.
void FrameHitSpheres::BindFrameSet(StringRef name) {
    mHitSpheres = FindHitSphereSet(name);
}

void FrameHitSpheres::AddChildMesh(StringRef name, E3DHandle mesh) {
    const HitSphereSet* set = FindHitSphereSet(name);
    // This return comes before the search, so a mesh already listed keeps its earlier set when the
    // new name yields none. It also keeps null meshes out of the list, which is why the collection
    // copies child pairs unchecked.
    if (set == nullptr || mesh.IsNull()) {
        return;
    }
    // Both halves of the handle must agree; the same record with another generation counts as a
    // different mesh.
    const auto same = [&](const HitSpherePair& pair) {
        return pair.mesh.record == mesh.record && pair.mesh.generation == mesh.generation;
    };
    const auto at = std::find_if(mChildHitSpheres.begin(), mChildHitSpheres.end(), same);
    if (at != mChildHitSpheres.end()) {
        // Adding a mesh twice replaces its set, so its spheres are not tested twice.
        at->set = set;
    } else {
        mChildHitSpheres.push_back({mesh, set});
    }
}

void FrameHitSpheres::DropChildMesh(E3DHandle mesh) {
    std::erase_if(mChildHitSpheres, [&](const HitSpherePair& pair) {
        return pair.mesh.record == mesh.record && pair.mesh.generation == mesh.generation;
    });
}

const FrameHitSpheres::HitSphereSet* FrameHitSpheres::FindHitSphereSet(StringRef name) const {
    if (!FILE_LOCAL::Named(name)) {
        return nullptr;
    }
    return FrameHitDetectionManager::GetInstance().FindType(name);
}

// Builds the list afresh for every trace or drawing, so a change of occupant shows at once. The
// order matters: equal distances go to the earlier pair, and the drawing by identifier stops at
// its first match.
void FrameHitSpheres::CollectHitSphereSets(std::vector<HitSpherePair>& pairs) const {
    pairs.clear();
    const E3DHandle body = mFrame.GetMeshSequence(0);
    if (mHitSpheres != nullptr && !body.IsNull()) {
        pairs.push_back({body, mHitSpheres});
    }
    pairs.insert(pairs.end(), mChildHitSpheres.begin(), mChildHitSpheres.end());
    const Vehicle* vehicle = mFrame.GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    for (size_t n = 0; n < vehicle->GetSeatSlotCount(); ++n) {
        const GameObject* occupant = vehicle->GetSeatOccupant(static_cast<int32_t>(n));
        // An empty seat leaves both pointers null and is passed over below, as is an occupant that
        // has no client object or no properties.
        const ClientGameObject* seated =
            occupant != nullptr ? ClientFrameVehicle::Of(occupant) : nullptr;
        const GameObjectProperties* record =
            occupant != nullptr ? occupant->GetProperties() : nullptr;
        if (seated == nullptr || record == nullptr) {
            continue;
        }
        const HitSphereSet* set = FindHitSphereSet(record->hitDetectionInfo);
        const E3DHandle mesh = seated->GetMeshSequence(0);
        if (set != nullptr && !mesh.IsNull()) {
            pairs.push_back({mesh, set});
        }
    }
}

// Answers in two stages: the shield spheres first, when the shield is on and the trace asks for
// this empire's, then the hit spheres. When bareSphere comes back false, the return value is this
// method's own verdict, and false then means a miss.
bool FrameHitSpheres::OnSpherePackRayHit(engine3d::RayTraceTask& request, const Vector3d& start,
                                         const Vector3d& direction, float length,
                                         bool& bareSphere) {
    using namespace FILE_LOCAL;
    // Without a body or any hit spheres the engine's own test answers: a
    // hit reported here would carry no point.
    bareSphere = true;
    if (mFrame.GetMeshSequence(0).IsNull()) {
        return false;
    }
    std::vector<HitSpherePair> pairs;
    CollectHitSphereSets(pairs);
    if (pairs.empty()) {
        return false;
    }
    bareSphere = false;
    // Distances are compared squared throughout, so a trace of length 50 reaches to 2500.
    const float maxSquared = length * length;
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    const int32_t empire = mFrame.GetGameObject()->GetEmpire();
    // The range test must come first, because the empire indexes the flag table; a value outside 0
    // to 3 asks for no shield.
    const bool asked = empire >= 0 && empire < 4 &&
                       (request.traceFlags &
                        ClientFrameVehicle::kShieldRayFlags[static_cast<size_t>(empire)]) != 0;
    if (asked && frame != nullptr && frame->TestFrameFlag(FrameVehicle::kFrameFlag7)) {
        // shielded means some shield sphere could be placed, inside that the trace starts within
        // one and goes on to the hit spheres, found that point and centre hold a shield hit.
        bool shielded = false;
        bool inside = false;
        bool found = false;
        // Starting from the request's best keeps this frame from replacing a nearer hit already
        // recorded.
        float best = request.bestDistanceSquared;
        Vector3d point;
        Vector3d centre;
        for (const HitSpherePair& pair : pairs) {
            const HitSphere* shield = pair.set->shieldSphere;
            Vector3d at;
            if (shield == nullptr || !mFrame.GetHitSphereCentre(*shield, pair.mesh, at)) {
                continue;
            }
            shielded = true;
            const Vector3d fromCentre = start - at;
            // A start exactly on the surface counts as outside and takes the ordinary intersection
            // below.
            if (fromCentre.Length() < shield->radius) {
                // With this flag the start itself is the hit, at distance 0. Nothing can be
                // nearer, so the search ends.
                if ((request.traceFlags & ClientFrameVehicle::kRayHitInsideShield) != 0) {
                    point = start;
                    centre = at;
                    best = 0.0f;
                    found = true;
                    break;
                }
                // A shield hit found in an earlier pair stands, even if the start lies within this
                // later shield.
                if (!found) {
                    // A shot from inside the shield meets what it covers.
                    inside = true;
                    break;
                }
                continue;
            }
            if (NearerHit(at, shield->radius, start, direction, maxSquared, best, point)) {
                centre = at;
                found = true;
            }
        }
        // A set without a shield sphere stops nothing: its hit spheres answer.
        if (shielded && !inside) {
            // A trace that passes every shield sphere misses the frame, even if it would cross a
            // hit sphere that sticks out beyond the shield.
            if (!found) {
                return false;
            }
            request.RecordHit(point, best);
            request.ClearMeshFields();
            request.sphereCentre = centre;
            // The pointer refers to the request's own copy of the centre, since the local one is
            // gone after the return. The copy is therefore filled in first.
            request.hitSphere = &request.sphereCentre;
            const HitSphere* own = mHitSpheres != nullptr ? mHitSpheres->shieldSphere : nullptr;
            // The identifier is taken from the frame's own set, even when the sphere struck
            // belongs to a child mesh or an occupant; it is 0 when the frame's set has no shield
            // sphere.
            request.wordC = own != nullptr ? own->id : 0u;
            ShowShieldHit(point, centre);
            return true;
        }
    }
    // The search begins again from the request's distance; nothing measured against the shields
    // carries over.
    float best = request.bestDistanceSquared;
    Vector3d point;
    Vector3d centre;
    const HitSphere* struck = nullptr;
    bool marked = false;
    for (const HitSpherePair& pair : pairs) {
        for (const auto& sphere : pair.set->spheres) {
            Vector3d at;
            // The shield sphere can be among the set's spheres. It is skipped here whether the
            // shield is on or off, so a shot from within meets only what lies beneath.
            if (sphere.get() == pair.set->shieldSphere ||
                !mFrame.GetHitSphereCentre(*sphere, pair.mesh, at)) {
                continue;
            }
            if (NearerHit(at, sphere->radius, start, direction, maxSquared, best, point)) {
                centre = at;
                struck = sphere.get();
                // Overwritten with each nearer hit, so the mark belongs to the set of the sphere
                // finally struck, not to any set the trace crossed.
                marked = pair.set->hasShieldGenerator;
            }
        }
    }
    if (struck == nullptr) {
        return false;
    }
    request.RecordHit(point, best);
    request.ClearMeshFields();
    request.sphereCentre = centre;
    request.hitSphere = &request.sphereCentre;
    request.wordC = struck->id;
    if (marked) {
        // Or-ing the bit in leaves the rest of the word as it was.
        request.wordD |= ClientFrameVehicle::kRayHitMarkedSet;
    }
    return true;
}

void FrameHitSpheres::ShowShieldHit(const Vector3d& point, const Vector3d& centre) {
    using namespace FILE_LOCAL;
    DeferredCommandQueue* queue = mFrame.Queue();
    if (queue == nullptr) {
        return;
    }
    if (!mFrame.mFrameBits.Test(ClientFrameVehicle::kShieldHitSounded)) {
        // Set before the sound is looked up, so a frame type without an impact sound also uses up
        // its turn.
        mFrame.mFrameBits.Set(ClientFrameVehicle::kShieldHitSounded);
        const SoundEntry* sound = mFrame.mFrameProperties != nullptr
                                      ? &mFrame.mFrameProperties->soundShieldImpact
                                      : nullptr;
        if (sound != nullptr && Named(sound->name)) {
            // A full queue drops it.
            (void)queue->QueueSound(SoundRequest(sound->name, 1, point, sound->second, sound->first,
                                                 kShieldImpactPlayFlags));
        }
    }
    // Only the effect depends on the frame being shown; the sound has been queued by now.
    if (!mFrame.IsShownHere()) {
        return;
    }
    // Facing out of the shield where it was struck; a hit at the very
    // centre has no way out and faces along the axes.
    Vector3d n = point - centre;
    const float size = n.Length();
    int32_t angles[3] = {0, 0, 0};
    // A zero length would make the division below meaningless, so the angles then stay 0.
    if (size > 0.0f) {
        n = n * (1.0f / size);
        // Rounding can leave z slightly beyond 1, where the arcsine is not a number; the clamp
        // prevents that.
        const double up = std::asin(std::clamp(static_cast<double>(n.z), -1.0, 1.0));
        // Upward is negative here, and the angle stays signed. Straight up, asin(1) gives just
        // under 4096, which truncates to -4095.
        angles[1] = static_cast<int32_t>(up * -kShieldHitUnitsPerRadian);
        // The heading is wrapped instead: a direction along negative y truncates to -4095, and the
        // mask turns it into 12289.
        angles[2] =
            static_cast<int32_t>(std::atan2(static_cast<double>(n.y), static_cast<double>(n.x)) *
                                 kShieldHitUnitsPerRadian) &
            kShieldHitAngleMask;
    }
    // The name is interned on the first hit shown and reused afterwards.
    static const StringRef kEffect = InternName("frame_shield_hit_effect");
    (void)queue->QueueEffectCreate(kEffect, nullptr, &point, angles, kShieldHitEffectMode);
}

bool FrameHitSpheres::DrawHitSpheres(uint32_t id) const {
    engine3d::Engine3d* engine = mFrame.Engine();
    std::vector<HitSpherePair> pairs;
    CollectHitSphereSets(pairs);
    for (const HitSpherePair& pair : pairs) {
        for (const auto& sphere : pair.set->spheres) {
            Vector3d centre;
            // A matching sphere whose centre cannot be found does not end the search; a later one
            // with the same identifier may still be drawn.
            if (sphere->id != id || !mFrame.GetHitSphereCentre(*sphere, pair.mesh, centre)) {
                continue;
            }
            if (engine != nullptr) {
                engine->DrawSphere(centre, sphere->radius, FILE_LOCAL::kHitSphereDebugRed, 1.0f);
            }
            return engine != nullptr;
        }
    }
    return false;
}

// Works in two passes, because the colour of a hit sphere depends on all the shields placed before
// it.
std::vector<uint32_t> FrameHitSpheres::DrawPhysicsDebug() const {
    using namespace FILE_LOCAL;
    std::vector<uint32_t> drawn;
    engine3d::Engine3d* engine = mFrame.Engine();
    std::vector<HitSpherePair> pairs;
    CollectHitSphereSets(pairs);
    const auto draw = [&](const Vector3d& centre, float radius, uint32_t colour) {
        if (engine != nullptr) {
            // For this frame only.
            engine->DrawSphere(centre, radius, colour, 0.0f);
        }
        // The colour is noted even without an engine, so the result tells what the display would
        // show.
        drawn.push_back(colour);
    };
    struct Shield {
        Vector3d centre;
        float radius;
    };
    // Stays empty while the shield is off, and every hit sphere then comes out as unshielded.
    std::vector<Shield> shields;
    const FrameVehicle* frame = mFrame.GetFrameVehicle();
    const GameObject& shared = *mFrame.GetGameObject();
    if (frame != nullptr && frame->TestFrameFlag(FrameVehicle::kFrameFlag7)) {
        for (const HitSpherePair& pair : pairs) {
            const HitSphere* shield = pair.set->shieldSphere;
            Vector3d centre;
            if (shield == nullptr || !mFrame.GetHitSphereCentre(*shield, pair.mesh, centre)) {
                continue;
            }
            // The whole shield must fit: 1 from the frame's position with radius 4 reaches 5,
            // inside a bounding radius of 6 but not inside one of 5.
            const bool within =
                (centre - shared.GetPosition()).Length() + shield->radius < shared.GetRadius();
            draw(centre, shield->radius, within ? kShieldInsideColour : kShieldOutsideColour);
            shields.push_back({centre, shield->radius});
        }
    }
    for (const HitSpherePair& pair : pairs) {
        for (const auto& sphere : pair.set->spheres) {
            Vector3d centre;
            if (sphere.get() == pair.set->shieldSphere ||
                !mFrame.GetHitSphereCentre(*sphere, pair.mesh, centre)) {
                continue;
            }
            // One shield must enclose the sphere entirely. In a shield of radius 5, a sphere of
            // radius 1 is covered at 3 from the centre (4 < 5) but not at 4.5.
            const bool covered = std::any_of(shields.begin(), shields.end(), [&](const Shield& s) {
                return (centre - s.centre).Length() + sphere->radius < s.radius;
            });
            // Cover is decided first, so a sphere of a marked set still shows as unshielded when
            // it sticks out.
            draw(centre, sphere->radius,
                 !covered                       ? kUnshieldedColour
                 : pair.set->hasShieldGenerator ? kMarkedColour
                                                : kShieldedColour);
        }
    }
    return drawn;
}
