/*
 * Follows a ballistic path as straight ray traces laid end to end and stops at the first that
 * reports a hit. Gravity is added to the z velocity, so a negative value bends the path toward
 * lower z.
 */
#include "knclient/game/view/BallisticArc.h"

#include "game_engine/Engine3d.h"
#include "game_engine/world/RayTraceTask.h"

namespace {

constexpr int32_t kArcSteps = 10;
// Terrain, static structures and objects.
constexpr uint32_t kArcTraceMask = 11;

}  // namespace

bool TraceBallisticArc(const Vector3d& velocity, const Vector3d& start, Vector3d& hit,
                       uint16_t ignoredGuid, float gravity, float step) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return false;
    }
    Vector3d from = start;
    Vector3d v = velocity;
    for (int32_t i = 0; i < kArcSteps; ++i) {
        const Vector3d next = from + v * step + Vector3d(0.0f, 0.0f, gravity * 0.5f * step * step);
        const engine3d::RayTraceTask* task =
            engine->RayTrace(from, next, static_cast<int32_t>(ignoredGuid), kArcTraceMask, nullptr);
        if (task != nullptr && task->hit != 0) {
            hit = task->hitPoint;
            return true;
        }
        // Changed only after the move, because next already holds this step's half-gravity term.
        v.z += gravity * step;
        from = next;
    }
    return false;
}
