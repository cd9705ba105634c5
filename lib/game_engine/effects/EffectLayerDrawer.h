#pragma once
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/effects/EffectLayer.h"

namespace engine3d {

class EffectClock;
class MeshRender;
class RayTraceFactory;
class RenderCore;

// What the drawing reaches; a missing link skips its step (no core: nothing
// is queued and every segment counts as in view).
struct EffectDrawLinks {
    RenderCore* core = nullptr;          // the deferred queues, the view, the shakes
    MeshRender* meshes = nullptr;        // transforms and override records of mesh layers
    RayTraceFactory* rays = nullptr;     // the segment test's immediate trace
    const EffectClock* clock = nullptr;  // null: the real clocks
};

// How running effects reach the screen: each assembled layer becomes a
// sprite, a beam, a streak, a point trail or a mesh draw; beams are tested
// against the view and may be cut short by a ray. Also makes and feeds the
// effects' point trails and starts their camera shakes.
class EffectLayerDrawer : public EffectFrameHooks {
public:
    explicit EffectLayerDrawer(const EffectDrawLinks& links) : links_(links) {}

    // EffectFrameHooks.
    void DrawLayer(Effect& effect, EffectLayerRecord& layer) override;
    void JoltCamera(StringRef name, const Vector3d& position, float radius, float intensity,
                    float speed) override;
    // Null when the "PointTrail" pool is used up (the layer then has none).
    PointTrail* CreatePointTrail(int32_t segments, float spacing, float rate,
                                 uint32_t mode) override;
    void SetPointTrailValue(PointTrail* trail, int opcode, float value) override;
    void SetPointTrailStream(PointTrail* trail, const uint32_t (&words)[9]) override;

    // The segment test of beams: the world ends of start and end (turned by
    // the matrix, moved by the position); false when the segment is outside
    // the view. With ray collision the end moves to the first hit, which the
    // effect's callback receives. The world start goes to worldStart.
    bool SegmentCollide(Effect& effect, const Vector3d& start, const Vector3d& end,
                        const Matrix* matrix, const Vector3d& position, Vector3d& worldStart);
    bool SegmentCollideWorld(Effect& effect, const Vector3d& start, const Vector3d& end);
    // False only when both ends lie beyond one plane of the view volume.
    bool IsSegmentInView(const Vector3d& a, const Vector3d& b) const;

    // Modulate colours scale each channel by o / 128, up to 255.
    static uint32_t ModulateColour(uint32_t colour, uint32_t modulate);

private:
    // The layer at P under the matrix M (null: none).
    void RenderLayer(Effect& effect, EffectLayerRecord& layer, Vector3d p, const Matrix* m);
    void RenderMaterial(Effect& effect, EffectLayerRecord& layer, const Vector3d& p,
                        const Matrix* m);
    void RenderTrail(Effect& effect, EffectLayerRecord& layer, PointTrail& trail, const Vector3d& p,
                     const Matrix* m);
    void RenderMesh(EffectLayerRecord& layer, const Vector3d& p, const Matrix* m);

    EffectDrawLinks links_;
};

}  // namespace engine3d
