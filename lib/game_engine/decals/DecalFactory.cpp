/*
 * Reads decal packages from script commands and turns ray hits into decals held in a fixed pool.
 * HandleToken builds packages and their entries step by step, relying on the package and entry
 * opened by earlier commands. CreateDecal picks an entry by surface type, starts its effect, then
 * merges the hit into a live decal or takes a free reference for a new one. References move
 * between a live and a free list, and Update walks the live one, releasing decals that report
 * their end.
 */
#include "game_engine/decals/DecalFactory.h"

#include "core/FileLocal.h"
#include "core/diagnostics/CrashFilter.h"
#include "core/math/ApproxSqrt.h"
#include "core/math/CRandom.h"
#include "core/math/Plane.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/decals/Decal.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "game_engine/world/RayTraceTask.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

enum Token : int {
    kBegin,
    kExclude,
    kInclude,
    kMaterial,
    kCell,
    kSize,
    kWidthHeight,
    kRandomOrientation,
    kHitBehind,
    kRange,
    kSpacing,
    kEffect,
    kFade,
    kColor,
    kKeep,
    kFrameRate,
    kFreeze,
    kNormalOnly,
    kInfinite,
    kEnd
};

// The order must match Token, because the constructor uses the token number as the index: kRange
// is 9, and entry 9 is decal_range. A word added to one list must be added at the same place in
// the other.
constexpr const char* kKeywords[] = {
    "decal_begin",      "decal_exclude",     "decal_include",      "decal_material",
    "decal_cell",       "decal_size",        "decal_width_height", "decal_random_orientation",
    "decal_hit_behind", "decal_range",       "decal_spacing",      "decal_effect",
    "decal_fade",       "decal_color",       "decal_keep",         "decal_framerate",
    "decal_freeze",     "decal_normal_only", "decal_infinite",     "decal_end"};

float DistanceSquared(const Vector3d& a, const Vector3d& b) {
    const Vector3d d = a - b;
    return d.Dot(d);
}

Vector3d Corner(const float* v) {
    return {v[0], v[1], v[2]};
}

// Flag words of the entry commands that only set a bit (any word count).
uint32_t FlagOf(int id) {
    // Zero means the command is not a plain flag, and HandleToken goes on to treat it as one with
    // arguments.
    switch (id) {
        case kRandomOrientation:
            return decalflag::kRandomOrientation;
        case kKeep:
            return decalflag::kKeep;
        case kFreeze:
            return decalflag::kFreeze;
        case kNormalOnly:
            return decalflag::kNormalOnly;
        case kInfinite:
            return decalflag::kInfinite;
        default:
            return 0;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Takes the first structure in kKindOrder that the task reports as hit and ignores the rest.
// kSlots runs parallel to that order, so both must change together. If none matches, the hit keeps
// its defaults apart from the ray, and CreateDecal rejects it as not present.
DecalHit DecalHit::FromTask(const RayTraceTask& task, MeshSequenceFactory* sequences) {
    static constexpr RayTraceTask::Slot kSlots[4] = {
        RayTraceTask::kSpherePackSlot, RayTraceTask::kThirdSlot, RayTraceTask::kObjectSlot,
        RayTraceTask::kStaticSlot};
    DecalHit hit;
    hit.rayStart = task.start;
    hit.rayEnd = task.end;
    // The universe's trace sets no override word; callers that know a
    // soldier was hit set it on the hit.
    for (int i = 0; i < 4; ++i) {
        if ((task.hitStructures & kKindOrder[i]) == 0) {
            continue;
        }
        const RayTraceResultSlot& s = task.slots[kSlots[i]];
        hit.present = true;
        hit.material = s.material;
        hit.matrix = s.transform;
        hit.parent = s.innerTransform;
        hit.point = s.hitPoint;
        for (int k = 0; k < 3; ++k) {
            hit.vertices[k] = FILE_LOCAL::Corner(s.vertices + 3 * k);
        }
        // An owner is looked up only for a hit in the sphere pack slot; hits in the other slots
        // give decals fixed in the world.
        if (kSlots[i] == RayTraceTask::kSpherePackSlot && sequences != nullptr) {
            hit.owner = sequences->Find(s.hitId);
        }
        break;
    }
    return hit;
}

// The hit keeps pointers to the request and to its matrix, so the request must outlive the hit.
DecalHit DecalHit::FromRequest(const RayTraceRequest& request) {
    DecalHit hit;
    hit.present = request.hitCount > 0;
    hit.material = request.surface;
    hit.matrix = &request.itemMatrix;
    hit.point = request.hitPoint;
    for (int k = 0; k < 3; ++k) {
        hit.vertices[k] = request.vertices[k];
    }
    hit.rayStart = request.start;
    hit.rayEnd = request.end;
    hit.request = &request;
    return hit;
}

// Applies the parent matrix first and the main one second; the order matters because matrix
// products do not commute. Without a main matrix the corners are taken as they are and the parent
// is not used.
void DecalHit::WorldCorners(Vector3d out[3]) const {
    for (int k = 0; k < 3; ++k) {
        out[k] = vertices[k];
        if (matrix == nullptr) {
            continue;
        }
        if (parent != nullptr) {
            out[k] = parent->TransformPoint(out[k]);
        }
        out[k] = matrix->TransformPoint(out[k]);
    }
}

DecalFactory::DecalFactory(const DecalLinks& links) : links_(links), random_(&CRandom::Global()) {
    for (int id = FILE_LOCAL::kBegin; id <= FILE_LOCAL::kEnd; ++id) {
        AddToken(FILE_LOCAL::kKeywords[id], id);
    }
    ResetPool();
}

// Clearing detaches decals from their mesh sequences, which would otherwise keep references into
// the freed pool.
DecalFactory::~DecalFactory() {
    Clear();
}

// Runs the list through the global command parser; without a parser nothing is loaded and the
// result is false.
bool DecalFactory::LoadDatabase() {
    CommandParser* parser = CommandParser::GetGlobal();
    return parser != nullptr && parser->ExecuteFile("decals.lst", false);
}

DecalPackage* DecalFactory::LocateDecalPackage(StringRef name) {
    auto it = packages_.find(name);
    return it != packages_.end() ? it->second.get() : nullptr;
}

// Works as a small state machine: begin selects a package, material opens an entry in it, and
// later settings go to that entry until the next material or the end. Commands that arrive without
// the package or entry they need are ignored, as are those with a wrong word count.
void DecalFactory::HandleToken(int id, int count, const char* const* tokens) {
    using namespace FILE_LOCAL;
    if (id == kBegin) {
        if (count != 2) {
            return;
        }
        const StringRef name = InternName(tokens[1]);
        std::unique_ptr<DecalPackage>& slot = packages_[name];
        if (slot == nullptr) {
            slot = std::make_unique<DecalPackage>();
            slot->name = name;
        } else {
            // A repeated name refills the same package object, so pointers to the package stay
            // valid while its earlier exclusions and entries are dropped.
            slot->excludedTypes.clear();
            slot->entries.clear();
        }
        slot->current = nullptr;
        current_ = slot.get();
        return;
    }
    DecalPackage* package = current_;
    if (package == nullptr) {
        return;
    }
    switch (id) {
        case kExclude:
            for (int i = 1; i < count; ++i) {
                package->excludedTypes.push_back(SurfaceTypeFromName(tokens[i]));
            }
            return;
        case kMaterial: {
            if (count < 2) {
                return;
            }
            // Entries are held by pointer, so package->current stays valid when the list grows.
            // Names are only collected here and become materials at the end command.
            auto entry = std::make_unique<DecalMaterial>();
            for (int i = 1; i < count; ++i) {
                entry->materialNames.push_back(InternName(tokens[i]));
            }
            if (words::Same(tokens[1], "none")) {
                entry->flags |= decalflag::kNoMaterial;
            }
            package->current = entry.get();
            package->entries.push_back(std::move(entry));
            return;
        }
        case kHitBehind:
            package->hitBehind = true;
            return;
        case kEnd:
            // Material names are resolved for the whole package at once. Without a material source
            // the lists stay empty, and decals of these entries get no material.
            for (auto& entry : package->entries) {
                entry->materials.clear();
                if (links_.materials == nullptr) {
                    continue;
                }
                for (StringRef name : entry->materialNames) {
                    entry->materials.push_back(links_.materials->LocateMaterial(name));
                }
            }
            package->current = nullptr;
            current_ = nullptr;
            return;
        default:
            break;
    }
    DecalMaterial* entry = package->current;
    if (entry == nullptr) {
        return;
    }
    // Tested before any word count, so these commands work with or without extra words.
    if (const uint32_t bit = FlagOf(id); bit != 0) {
        entry->flags |= bit;
        return;
    }
    switch (id) {
        case kInclude:
            for (int i = 1; i < count; ++i) {
                entry->includedTypes.push_back(SurfaceTypeFromName(tokens[i]));
            }
            // An empty include command leaves the flag unset, so it does not turn on the include
            // list.
            if (count >= 2) {
                entry->flags |= decalflag::kIncludeList;
            }
            return;
        case kWidthHeight:
            if (count == 3) {
                (void)entry->width.Parse(tokens[1]);
                (void)entry->height.Parse(tokens[2]);
                entry->flags |= decalflag::kWidthHeight;
            }
            return;
        default:
            break;
    }
    // The commands with a free or different word count are dealt with above; the rest take exactly
    // one argument.
    if (count != 2) {
        return;
    }
    const char* word = tokens[1];
    switch (id) {
        case kCell: {
            const int32_t cells = words::Int(word);
            // Any number other than 4 or 16 sets no cell flag, and the whole texture is used.
            entry->flags |= cells == 4    ? decalflag::kFourCells
                            : cells == 16 ? decalflag::kSixteenCells
                                          : 0u;
            return;
        }
        case kSize:
            (void)entry->size.Parse(word);
            return;
        case kRange: {
            const float r = words::Real(word);
            // Both forms are stored so that range tests need no square root and the distance fade
            // no division. A range of 200 gives 40000 and 0.005.
            entry->rangeSquared = r * r;
            entry->inverseRange = 1.0f / r;
            return;
        }
        case kSpacing: {
            const float s = words::Real(word);
            entry->spacingSquared = s * s;
            return;
        }
        case kEffect:
            if (links_.effects != nullptr) {
                if (Effector* effector = links_.effects->LocateEffector(
                        InternName(word), EffectFactory::FiniteOnly, nullptr)) {
                    // The flag is set only when the effect was found, so an unknown name leaves
                    // the entry without one.
                    entry->effect = effector;
                    entry->flags |= decalflag::kEffect;
                }
            }
            return;
        case kFade:
            entry->fadeTime = words::Real(word);
            // Giving a fade time changes more than the fade: Update then fades by age instead of
            // distance, and CreateDecal stops merging hits for the entry.
            entry->flags |= decalflag::kFixedFade;
            return;
        case kColor: {
            const uint32_t argb = words::Hex(word);
            // The word is read as alpha, red, green, blue from the top byte down: 80FF0000 gives
            // full red with alpha 128/255, about 0.5.
            entry->colour[0] = float((argb >> 16) & 0xFF) / 255.0f;
            entry->colour[1] = float((argb >> 8) & 0xFF) / 255.0f;
            entry->colour[2] = float(argb & 0xFF) / 255.0f;
            entry->colour[3] = float(argb >> 24) / 255.0f;
            return;
        }
        case kFrameRate:
            (void)entry->frameRate.Parse(word);
            entry->flags |= decalflag::kFrameRate;
            return;
        default:
            return;
    }
}

bool DecalFactory::IsAllowedAt(const Vector3d& position) const {
    // Without a filter, decals are allowed everywhere.
    return filter_ == nullptr || filter_->IsDecalAllowedAt(position);
}

// Returns false only if the name is unknown; CreateDecal prefetches too, so calling this first
// just moves the work to an earlier moment.
bool DecalFactory::PrefetchPackage(StringRef name) {
    DecalPackage* package = LocateDecalPackage(name);
    if (package == nullptr) {
        return false;
    }
    package->Prefetch(links_.options, links_.prefetch);
    return true;
}

// Returns 1 when a decal was made or an existing one strengthened, and 0 otherwise. A result of 0
// does not mean nothing happened, since the entry's effect may already have been started.
int32_t DecalFactory::CreateDecal(DecalPackage* package, const DecalHit& hit,
                                  const Vector3d& position, const int32_t (&effectArgument)[3]) {
    if (package == nullptr || !IsAllowedAt(position)) {
        return 0;
    }
    package->Prefetch(links_.options, links_.prefetch);
    if (!hit.present || hit.material == nullptr) {
        return 0;
    }
    int32_t type = hit.material->surfaceType;
    // Terrain has no single type, so the surface at the position is asked for instead.
    if (type == surface::kTerrain) {
        type = GetSurfaceType(position);
    }
    // Exclusions see the type before the soldier and vehicle change below, while the entries see
    // it afterwards.
    if (package->Excludes(type)) {
        return 0;
    }
    // A soldier surface counts as a soldier only if the caller set the override word; without it
    // the hit is treated as a vehicle.
    if (hit.overrideWord != 0) {
        type = surface::kSoldier;
    } else if (type == surface::kSoldier) {
        type = surface::kVehicle;
    }
    DecalMaterial* entry = nullptr;
    // The first entry that accepts the surface wins, so the order in the script decides, and a
    // general entry placed early hides later ones.
    for (const auto& candidate : package->entries) {
        if (candidate->AcceptsSurface(type)) {
            entry = candidate.get();
            break;
        }
    }
    if (entry == nullptr) {
        return 0;
    }
    const Vector3d camera = links_.core != nullptr ? links_.core->GetEye() : Vector3d{};
    if (FILE_LOCAL::DistanceSquared(camera, hit.point) > entry->rangeSquared) {
        return 0;
    }
    // The effect comes before the tests for marks, so an entry with no material, or a detail level
    // of 0, still gets its effect.
    if (entry->effect != nullptr) {
        if (links_.effects != nullptr) {
            (void)links_.effects->CreateEffect(entry->effect, position, effectArgument, nullptr, 0,
                                               hit.request, false, 0);
        }
        // For a soldier with an effect, a hit point too far from the requested position gets the
        // effect but no mark.
        if (type == surface::kSoldier &&
            FILE_LOCAL::DistanceSquared(position, hit.point) > kMergeDistanceSquared) {
            return 0;
        }
    }
    if (entry->Has(decalflag::kNoMaterial) || type == surface::kNoDecals ||
        type == surface::kSpawnTubeDoor || level_ == 0) {
        return 0;
    }
    MeshSequence* owner = hit.owner;
    Vector3d corners[3];
    hit.WorldCorners(corners);
    // Corners handed last to first: the plane's normal is (B - A) x (C - B).
    const Vector3d triangleNormal = Plane::FromPoints(corners[2], corners[1], corners[0]).normal;
    Vector3d normal = triangleNormal;
    if (!entry->Has(decalflag::kNormalOnly)) {
        Vector3d back = hit.rayStart - hit.rayEnd;
        back.FastNormalize();
        // Halfway between the face normal and the direction back along the ray. A normal of (0, 0,
        // 1) and a ray coming from (1, 0, 0) give about (0.71, 0, 0.71), which tilts the
        // projection towards the shooter.
        normal = (triangleNormal + back) * 0.5f;
        normal.FastNormalize();
    }
    if (!entry->Has(decalflag::kFixedFade)) {
        // Looks for a live decal to reuse before spending a reference. A hit closer than the
        // entry's spacing to an earlier point adds nothing; a farther one within merge distance is
        // projected into the same decal.
        for (DecalReference* r = live_; r != nullptr; r = r->next) {
            bool tooClose = false;
            if (r->decal != nullptr && r->decal->CanMerge(entry, hit.point, tooClose, owner)) {
                if (tooClose) {
                    return 0;
                }
                (void)r->decal->Project(hit.point, normal);
                return 1;
            }
        }
    }
    // The pool does not grow and no older decal is evicted: when no reference is free, the new
    // mark is dropped.
    DecalReference* reference = TakeReference();
    if (reference == nullptr) {
        return 0;
    }
    reference->decal = std::make_unique<Decal>(*this, *package, *entry, hit.point, normal, owner);
    // The owner is told of the reference so that it can be tied to the mesh; DestroyDecal undoes
    // this.
    if (owner != nullptr) {
        owner->AddDecalReference(reference);
    }
    return 1;
}

// Advances and draws the live decals. At level 0 the whole step is skipped, so existing decals
// neither age nor get released.
void DecalFactory::Update(float frameTime) {
    if (level_ == 0) {
        return;
    }
    std::unique_ptr<CounterScope> timer;
    if (links_.monitor != nullptr) {
        timer = std::make_unique<CounterScope>(*links_.monitor, kDecalTimer);
    }
    if (liveCount_ == 0) {
        return;
    }
    RenderCore* core = links_.core;
    if (core != nullptr) {
        core->PushRenderState(0x400C, 0x1012, 0xFFFFFF, 1024.0f, 16, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5,
                              6);
    }
    // The count is fixed at the start, which bounds the loop even if the list changes during it.
    // New decals go in at the head, behind the cursor, and wait for the next frame.
    const int32_t count = liveCount_;
    cursor_ = live_;
    for (int32_t i = 0; i < count && cursor_ != nullptr; ++i) {
        DecalReference* reference = cursor_;
        // Moved on before the update because a release relinks the reference into the free list,
        // and its next pointer then no longer leads through the live one.
        cursor_ = reference->next;
        // A reference in the live list must hold a decal here; an empty one means the lists are
        // corrupt.
        if (reference->decal == nullptr) {
            RaiseFatalError("REF109400");
        }
        if (!reference->decal->Update(frameTime)) {
            ReleaseReference(reference);
        }
    }
    cursor_ = nullptr;
    if (core != nullptr) {
        // Matches the push above, and the world matrix left by the last decal is reset for later
        // drawing.
        core->PopRenderState();
        core->SetWorldTransform(nullptr);
    }
}

// Ends the decal but leaves its reference in the live list; the caller must then unlink it or
// reset the pool. An empty reference is ignored, so a second call does no harm.
void DecalFactory::DestroyDecal(DecalReference& reference) {
    if (reference.decal == nullptr) {
        return;
    }
    // The owner is read from the decal, so this has to come before the reset.
    if (MeshSequence* owner = reference.decal->GetOwner(); owner != nullptr) {
        (void)owner->RemoveDecalReference(&reference);
    }
    reference.decal.reset();
}

void DecalFactory::ReleaseReference(DecalReference* reference) {
    if (reference == nullptr) {
        return;
    }
    DestroyDecal(*reference);
    Unlink(reference);
}

// Moves a reference from the live to the free list; it must be live, as this is not checked. The
// cursor is stepped first, while next still leads through the live list, so that a release during
// Update does not derail the loop.
void DecalFactory::Unlink(DecalReference* reference) {
    if (cursor_ == reference) {
        cursor_ = reference->next;
    }
    if (reference->previous != nullptr) {
        reference->previous->next = reference->next;
    } else {
        live_ = reference->next;
    }
    if (reference->next != nullptr) {
        reference->next->previous = reference->previous;
    }
    reference->previous = nullptr;
    // Pushed at the head, so the reference released last is the next to be reused.
    reference->next = free_;
    if (free_ != nullptr) {
        free_->previous = reference;
    }
    free_ = reference;
    --liveCount_;
    ++freeCount_;
}

// Moves the head of the free list to the head of the live one, or returns null when none is left.
// The caller must fill in the decal, since Update treats an empty live reference as fatal.
DecalReference* DecalFactory::TakeReference() {
    DecalReference* reference = free_;
    if (reference == nullptr) {
        return nullptr;
    }
    free_ = reference->next;
    if (free_ != nullptr) {
        free_->previous = nullptr;
    }
    reference->next = live_;
    reference->previous = nullptr;
    if (live_ != nullptr) {
        live_->previous = reference;
    }
    live_ = reference;
    ++liveCount_;
    --freeCount_;
    return reference;
}

void DecalFactory::ResetPool() {
    // Replacing the array destroys the old references and whatever decals they still hold, without
    // telling the owners. Clear therefore detaches them first.
    pool_ = std::make_unique<std::array<DecalReference, kReferences>>();
    std::array<DecalReference, kReferences>& pool = *pool_;
    for (int i = 0; i < kReferences; ++i) {
        // Chains the references in array order, with null at both ends, so the first one taken is
        // element 0.
        pool[size_t(i)].previous = i > 0 ? &pool[size_t(i - 1)] : nullptr;
        pool[size_t(i)].next = i + 1 < kReferences ? &pool[size_t(i + 1)] : nullptr;
    }
    free_ = &pool[0];
    live_ = nullptr;
    cursor_ = nullptr;
    liveCount_ = 0;
    freeCount_ = kReferences;
}

void DecalFactory::Clear() {
    // Owners drop their references first: they would otherwise point into
    // the pool given up here.
    for (DecalReference* r = live_; r != nullptr; r = r->next) {
        // Destroying a decal does not touch the links, so the walk can go on through next.
        DestroyDecal(*r);
    }
    ResetPool();
}

// Only marks decals of the package within 1 unit as finished; the next Update returns false for
// them and releases them. The result tells whether any was found.
bool DecalFactory::RemoveDecalsNear(StringRef packageName, const Vector3d& point) {
    bool any = false;
    for (DecalReference* r = live_; r != nullptr; r = r->next) {
        Decal* decal = r->decal.get();
        if (decal != nullptr && decal->GetPackage().name == packageName &&
            FILE_LOCAL::DistanceSquared(decal->GetPosition(), point) < 1.0f) {
            decal->MarkFinished();
            any = true;
        }
    }
    return any;
}

// Lowers the intensity of decals whose chosen material has either name. The change shows
// gradually: an amount of 30 takes a full decal to 70 and its fade towards 0.7. Those brought to
// zero are released by a later Update, so the list does not change during this loop.
void DecalFactory::WeakenDecalsNear(StringRef nameA, StringRef nameB, const Vector3d& point,
                                    float radius, float amount) {
    for (DecalReference* r = live_; r != nullptr; r = r->next) {
        Decal* decal = r->decal.get();
        if (decal == nullptr) {
            RaiseFatalError("REF109401");
        }
        Material* material = decal->GetMaterial();
        if (material == nullptr || (material->name != nameA && material->name != nameB)) {
            continue;
        }
        // Compared as squares to avoid a root; a decal exactly at the radius is left alone.
        if (FILE_LOCAL::DistanceSquared(decal->GetPosition(), point) < radius * radius) {
            decal->LowerIntensity(amount);
        }
    }
}

int32_t DecalFactory::GetSurfaceType(const Vector3d& position) const {
    // Without a surface source the answer is plain terrain, so CreateDecal goes on with the type
    // it already had.
    return surface_ != nullptr ? surface_->GetSurfaceType(position) : surface::kTerrain;
}

}  // namespace engine3d
