#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "game_engine/EngineHandle.h"
#include "knclient/ui/canvas/UIGameObjectView.h"

namespace engine3d {
class Engine3d;
}

// The object views' engine states over the engine facade: the render
// queues, depth, the current light setup, viewport, projection and camera,
// and the pushed render state.  The views name mesh sequences by words; a
// sequence handle is adopted here and given its word, since a handle (a
// record and a generation) does not fit one.  The engine outlives it.
class UIGameObjectViewEngineAdapter final : public UIGameObjectViewEngine {
public:
    explicit UIGameObjectViewEngineAdapter(engine3d::Engine3d& engine);

    // The word that names the sequence to the views (0 for a null handle).
    uint32_t AdoptSequence(engine3d::E3DHandle sequence);

    void FlushRenderQueues() override;
    void ClearDepth() override;
    std::string GetLightSetup() const override;
    void SetLightSetup(const std::string& name, const float colour[3]) override;
    Viewport GetViewport() const override;
    void SetViewport(const Viewport& viewport) override;
    Projection GetProjection() const override;
    void SetProjection(const Projection& projection) override;
    Camera GetCamera() const override;
    void SetCamera(const float eye[3], const float target[3], const float up[3]) override;
    void RestoreCamera(const Camera& camera) override;
    // A fog state: a the far distance, b and c the fog's start and end.
    void PushRenderState(uint32_t enable, float a, float b, float c, int32_t colour) override;
    void PopRenderState() override;
    void FlushMeshQueues() override;
    void FlushLateMeshQueue() override;
    // The engine's sequence of that name, adopted (0 when it has none).
    uint32_t CreateMeshSequence(const char* name) override;
    // A word no adoption gave, or released before, is ignored.
    void ReleaseMeshSequence(uint32_t sequence) override;
    void DrawMeshSequence(uint32_t sequence, const float position[3]) override;

private:
    engine3d::Engine3d& mEngine;
    std::map<uint32_t, engine3d::E3DHandle> mSequences;
    uint32_t mNextWord = 1;
};
