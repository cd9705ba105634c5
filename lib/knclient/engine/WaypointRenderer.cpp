/*
 * Shows named waypoints in the world as a far marker effect, a near model and an optional numbered
 * icon on screen. Create turns the flags into colours and asset names, finds the ground height and
 * makes the engine objects; Release gives them back before an entry is erased. Draw reads the
 * camera once and passes it to DrawOne, which cross-fades marker and model by distance. The
 * console commands reach the same Create and Remove, and take their numbers from a counter shared
 * by all renderers.
 */
#include "knclient/engine/WaypointRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/world/RayTraceTask.h"

namespace {

enum CommandId : int { kCreate = 0, kRemove = 1 };
constexpr uint32_t kTraceFlags = 3;
// The trace runs from this height down to 0, so it can't find ground outside that span.
constexpr float kTraceTop = 500.0f;
constexpr float kIconHeight = 1000.0f;
constexpr uint32_t kNumberBits[5] = {0x40, 0x80, 0x100, 0x200, 0x400};

// Pairs a flag bit with the icon's material name; ApplyFlags takes the first match, so a lower
// number wins if several bits are set.
struct NumberIcon {
    uint32_t bits;
    const char* name;
};
constexpr NumberIcon kIcons[] = {{WaypointMarker::kNumberOne, "one"},
                                 {WaypointMarker::kNumberTwo, "two"},
                                 {WaypointMarker::kNumberThree, "three"},
                                 {WaypointMarker::kNumberFour, "four"},
                                 {WaypointMarker::kNumberFive, "five"}};

// The flags' colours and names, in the order the flags are tested.
void ApplyFlags(WaypointMarker& marker, uint32_t callerColour) {
    // Later tests override earlier ones: the help colour replaces the empire's, and a given colour
    // replaces both. Among the empire flags the first one tested wins.
    const uint32_t flags = marker.flags;
    // The defaults hold when no empire flag is set; kEmpireOl changes only the marker name and
    // shares this colour and variant.
    marker.colour = 0x0000a0;
    marker.markerName = "waypoint_personal_far";
    marker.variant = "ol";
    if ((flags & WaypointMarker::kEmpireOl) != 0) {
        marker.markerName = "waypoint_personal_far_ol";
    } else if ((flags & WaypointMarker::kEmpireAu) != 0) {
        marker.colour = 0x800000;
        marker.markerName = "waypoint_personal_far_au";
        marker.variant = "au";
    } else if ((flags & WaypointMarker::kEmpireZu) != 0) {
        marker.colour = 0x1b0035;
        marker.markerName = "waypoint_personal_far_zu";
        marker.variant = "zu";
    }
    if ((flags & WaypointMarker::kHelp) != 0) {
        marker.colour = 0x00feca;
    }
    if ((flags & WaypointMarker::kGivenColour) != 0) {
        // The top byte is dropped because DrawOne puts its own alpha there with an OR, and
        // leftover bits would corrupt the fade.
        marker.colour = callerColour & 0xFFFFFFu;
    }
    marker.modelName = (flags & (WaypointMarker::kSquad | WaypointMarker::kSquadModel)) != 0
                           ? "ef_waypoint_squad"
                           : "ef_waypoint_personal";
    // Stays null without a number flag, and Create then looks up no icon.
    marker.iconName = nullptr;
    for (const NumberIcon& icon : kIcons) {
        if ((flags & icon.bits) != 0) {
            marker.iconName = icon.name;
            break;
        }
    }
}

float GroundBelow(engine3d::Engine3d& engine, float x, float y) {
    if (const engine3d::RayTraceTask* hit =
            engine.RayTrace(Vector3d(x, y, kTraceTop), Vector3d(x, y, 0.0f), 0, kTraceFlags,
                            nullptr)) {
        return hit->hitPoint.z;
    }
    // Fallback for when the trace returns no record.
    float height = 0.0f;
    Vector3d normal;
    (void)engine.GetWorldGroundZ(Vector3d(x, y, 0.0f), height, normal);
    return height;
}

}  // namespace

// Returned by reference so that the caller can advance it; HandleCommand keeps it in 0..4, the
// range of kNumberBits.
int32_t& WaypointRenderer::Counter() {
    static int32_t counter = 0;
    return counter;
}

WaypointRenderer::WaypointRenderer() {
    RegisterCommand(InternName("wc_create"), kCreate);
    RegisterCommand(InternName("wc_remove"), kRemove);
}

WaypointRenderer::~WaypointRenderer() {
    RemoveAll();
}

bool WaypointRenderer::HandleCommand(int id, const ArgList& args) {
    // A remove command counts as handled even with a wrong argument count or an unknown name.
    if (id == kRemove) {
        if (args.size() == 2) {
            (void)Remove(InternName(args[1].c_str()));
        }
        return true;
    }
    if (id != kCreate || args.size() < 2) {
        return false;
    }
    // A missing or unknown third argument leaves this default, so "ol" needs no test of its own.
    uint32_t flags = WaypointMarker::kEmpireOl;
    if (args.size() > 2) {
        if (args[2] == "zu") {
            flags = WaypointMarker::kEmpireZu;
        } else if (args[2] == "au") {
            flags = WaypointMarker::kEmpireAu;
        }
    }
    if (args.size() > 3) {
        if (args[3] == "squad") {
            flags |= WaypointMarker::kSquad;
        } else if (args[3] == "inside") {
            flags |= WaypointMarker::kInside;
        } else if (args[3] == "help") {
            flags |= WaypointMarker::kHelp;
        }
    }
    int32_t& counter = Counter();
    flags |= kNumberBits[counter];
    // Wraps after five: the values run 0, 1, 2, 3, 4 and then 0 again. It advances even if Create
    // then refuses the name.
    counter = (counter + 1) % 5;
    Vector3d position;
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        if (engine3d::MyThunk* thunk = engine->GetThunk()) {
            thunk->GetCameraPosition(position);
        }
    }
    // The colour passed has no effect here, because this path doesn't ask for kGivenColour.
    return Create(InternName(args[1].c_str()), position, flags, 0xFFFFFFFFu);
}

bool WaypointRenderer::Create(StringRef name, const Vector3d& position, uint32_t flags,
                              uint32_t colour) {
    // An existing waypoint is never replaced; it has to be removed before its name can be used
    // again.
    if (name.IsNull() || HasMarker(name)) {
        return false;
    }
    auto marker = std::make_unique<WaypointMarker>();
    marker->name = name;
    marker->flags = flags;
    marker->position = position;
    ApplyFlags(*marker, colour);
    // kInside suppresses the marker but not the model, kNoModel only the model, and
    // kNoMarkerNoModel both.
    marker->wantsMarker = (flags & (WaypointMarker::kInside | WaypointMarker::kNoMarkerNoModel)) == 0;
    marker->wantsModel = (flags & (WaypointMarker::kNoModel | WaypointMarker::kNoMarkerNoModel)) == 0;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // Without an engine the waypoint is still stored, with no engine objects, so Find and Remove
    // work on it all the same.
    if (engine != nullptr) {
        // An inside waypoint keeps the caller's height, since a trace from above could land on the
        // roof over it. The height must be settled before the effect and the model are given the
        // position.
        if ((flags & WaypointMarker::kInside) == 0) {
            marker->position.z = GroundBelow(*engine, position.x, position.y);
        }
        if (marker->iconName != nullptr && engine->GetThunk() != nullptr) {
            marker->icon = engine->GetThunk()->LocateMaterial(InternName(marker->iconName));
        }
        if (marker->wantsMarker) {
            const int32_t angles[3] = {0, 0, 0};
            // The marker is on the heap, so the address of its position stays the same when the
            // unique_ptr moves into the map.
            marker->marker = engine->CreateEffect(InternName(marker->markerName),
                                                  &marker->position, angles,
                                                  engine3d::E3DHandle(), 0, 2);
        }
        if (marker->wantsModel) {
            marker->model = engine->CreateMeshSequence(InternName(marker->modelName));
            // If the model could not be made, the entry stays without one and wantsModel still
            // records the wish; DrawOne uses that to report an alpha.
            if (!marker->model.IsNull()) {
                engine->SetForceFullRes(marker->model, true);
                engine->SetAnimationLODBias(marker->model, 1000.0f);
                (void)engine->SetSwapPackage(marker->model, InternName(marker->variant),
                                             StringRef());
                (void)engine->SetPos(marker->model, 0, marker->position);
                marker->animation = engine->CreateAnimationSystem(marker->model, StringRef());
                if (!marker->animation.IsNull()) {
                    int32_t second = 0;
                    (void)engine->TriggerAnimation(marker->animation, InternName("idle"), 1.0f,
                                                   engine3d::E3DHandle(), second);
                }
            }
        }
    } else if ((flags & WaypointMarker::kInside) == 0) {
        marker->position.z = 0.0f;
    }
    // The name was checked at the top, so this emplace can't meet a duplicate and drop the new
    // marker with its engine objects.
    mMarkers.emplace(name, std::move(marker));
    return true;
}

void WaypointRenderer::Release(WaypointMarker& marker) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;
    }
    if (!marker.marker.IsNull()) {
        (void)engine->TerminateEffect(marker.marker);
    }
    // The animation system was made from the model, so it goes before the model does.
    if (!marker.animation.IsNull()) {
        (void)engine->ReleaseAnimationSystem(marker.animation);
    }
    if (!marker.model.IsNull()) {
        (void)engine->ReleaseMeshSequence(marker.model);
    }
    // Cleared handles make a second Release of the same marker do nothing.
    marker.marker = marker.animation = marker.model = engine3d::E3DHandle();
}

bool WaypointRenderer::Remove(StringRef name) {
    auto found = mMarkers.find(name);
    if (found == mMarkers.end()) {
        return false;
    }
    // Must come before the erase, which destroys the handles needed to free the engine objects.
    Release(*found->second);
    mMarkers.erase(found);
    return true;
}

void WaypointRenderer::RemoveAll() {
    for (auto& [name, marker] : mMarkers) {
        Release(*marker);
    }
    mMarkers.clear();
}

const WaypointMarker* WaypointRenderer::Find(StringRef name) const {
    auto found = mMarkers.find(name);
    return found != mMarkers.end() ? found->second.get() : nullptr;
}

// Opaque from kFadeDistance outwards and falling to 0 at the waypoint: half that distance gives
// 127.5, cut to 127.
int32_t WaypointRenderer::MarkerAlphaAt(float distance) {
    if (distance >= kFadeDistance) {
        return 255;
    }
    return std::min(255, int32_t(distance / kFadeDistance * 255.0f));
}

void WaypointRenderer::Draw(float dt) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    Vector3d camera;
    if (engine != nullptr && engine->GetThunk() != nullptr) {
        engine->GetThunk()->GetCameraPosition(camera);
    }
    for (auto& [name, marker] : mMarkers) {
        DrawOne(*marker, camera, dt);
    }
}

void WaypointRenderer::DrawOne(WaypointMarker& marker, const Vector3d& camera, float dt) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // Reset before the early return, so that values from an earlier frame can't pass for this
    // one's; -1 means no model alpha.
    marker.iconDrawn = false;
    marker.lastModelAlpha = -1;
    if (engine == nullptr) {
        return;
    }
    engine3d::MyThunk* thunk = engine->GetThunk();
    if (!marker.icon.IsNull() && thunk != nullptr) {
        // The icon is projected from a point far above the waypoint, not from the waypoint itself.
        const Vector3d above = marker.position + Vector3d(0, 0, kIconHeight);
        engine3d::ScreenPoint point;
        bool onScreen = false;
        (void)engine->WorldToScreen(&above, &point, onScreen);
        if (onScreen) {
            const float half = kIconSize / 2.0f;
            engine3d::ScreenVertex corners[4];
            // The corners run in rows, left before right and smaller y first. So u follows the odd
            // indices and v the last two: corner 1 gets (1, 0), corner 2 gets (0, 1).
            const float xs[4] = {point.x - half, point.x + half, point.x - half, point.x + half};
            const float ys[4] = {point.y - half, point.y - half, point.y + half, point.y + half};
            for (int i = 0; i < 4; ++i) {
                corners[i].x = xs[i];
                corners[i].y = ys[i];
                corners[i].colour = 0xFFFFFFFFu;
                corners[i].u = i % 2 == 0 ? 0.0f : 1.0f;
                corners[i].v = i < 2 ? 0.0f : 1.0f;
            }
            thunk->DrawQuad(marker.icon, corners, true);
            marker.iconDrawn = true;
            marker.iconX = point.x;
            marker.iconY = point.y;
        }
    }
    // Distance in plan only, so the camera's height has no part in the fade.
    const float dx = marker.position.x - camera.x;
    const float dy = marker.position.y - camera.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const int32_t a = MarkerAlphaAt(distance);
    // Recorded even when there is no marker effect to apply it to.
    marker.lastMarkerAlpha = a;
    if (!marker.marker.IsNull()) {
        (void)engine->SetModulateColor(marker.marker, marker.colour | uint32_t(a) << 24);
        engine->SetGlobalAlpha(marker.marker, a);
    }
    if (distance < kFadeDistance && !marker.model.IsNull()) {
        // The model takes what the marker gives up, so the two alphas add up to 255: at a quarter
        // of kFadeDistance the marker has 63 and the model 192. From kFadeDistance on, the model
        // is not rendered at all.
        marker.lastModelAlpha = 255 - a;
        (void)engine->SetTfactor(marker.model, uint32_t(255 - a) << 24 | marker.colour, true);
        (void)engine->RenderMeshSequence(marker.model, dt, camera);
    } else if (distance < kFadeDistance && marker.wantsModel) {
        // A model that could not be made: the value it would have taken.
        marker.lastModelAlpha = 255 - a;
    }
}
