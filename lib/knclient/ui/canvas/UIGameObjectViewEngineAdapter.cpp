/*
 * Carries the object view's calls over to the engine facade, converting float triples and small
 * structs on the way. Mesh sequences cross as numbers: adopting a handle stores it in a map under
 * a new word, drawing looks it up, and releasing gives it back to the engine and erases the entry.
 * The getters return copies that the view later passes to the matching setters, so no saved state
 * is held here. Pushed render state is the exception: it stays in the engine until the matching
 * pop.
 */
#include "knclient/ui/canvas/UIGameObjectViewEngineAdapter.h"

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"

namespace {
namespace FILE_LOCAL {

Vector3d ToVector(const float v[3]) {
    return Vector3d(v[0], v[1], v[2]);
}

void ToArray(const Vector3d& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace FILE_LOCAL
}  // namespace

UIGameObjectViewEngineAdapter::UIGameObjectViewEngineAdapter(engine3d::Engine3d& engine)
    : mEngine(engine) {}

// Adopt a handle once: a second adoption gives it a second word, and releasing either word
// releases the same engine sequence.
uint32_t UIGameObjectViewEngineAdapter::AdoptSequence(engine3d::E3DHandle sequence) {
    if (sequence.IsNull()) {
        return 0;
    }
    // Counting starts at 1 because 0 means no sequence. The first two adoptions get 1 and 2, and
    // releasing 1 does not make the next one 1 again, so an old word does not soon name another
    // sequence.
    const uint32_t word = mNextWord++;
    mSequences[word] = sequence;
    return word;
}

uint32_t UIGameObjectViewEngineAdapter::CreateMeshSequence(const char* name) {
    // An empty name gives 0 here without asking the engine.
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    return AdoptSequence(mEngine.CreateMeshSequence(InternName(name)));
}

void UIGameObjectViewEngineAdapter::FlushRenderQueues() {
    mEngine.GetThunk()->FlushRenderQueues();
}

void UIGameObjectViewEngineAdapter::ClearDepth() {
    mEngine.ClearDepth();
}

std::string UIGameObjectViewEngineAdapter::GetLightSetup() const {
    const StringRef name = mEngine.GetCurrentLightName();
    // With no current light this is an empty string, which SetLightSetup takes as nothing to do,
    // so the result can be handed straight back.
    return name.IsNull() ? std::string() : std::string(name.c_str());
}

void UIGameObjectViewEngineAdapter::SetLightSetup(const std::string& name, const float colour[3]) {
    // The setups carry their own colours; the views only ask for white.
    (void)colour;
    if (!name.empty()) {
        (void)mEngine.SetCurrentLight(InternName(name.c_str()), 0);
    }
}

UIGameObjectViewEngine::Viewport UIGameObjectViewEngineAdapter::GetViewport() const {
    Viewport viewport;
    mEngine.GetViewport(viewport.left, viewport.top, viewport.right, viewport.bottom);
    return viewport;
}

void UIGameObjectViewEngineAdapter::SetViewport(const Viewport& viewport) {
    (void)mEngine.SetViewport(viewport.left, viewport.top, viewport.right, viewport.bottom);
}

UIGameObjectViewEngine::Projection UIGameObjectViewEngineAdapter::GetProjection() const {
    Projection projection;
    mEngine.GetProjection(projection.fieldOfView, projection.aspect, projection.nearPlane,
                          projection.farPlane);
    return projection;
}

void UIGameObjectViewEngineAdapter::SetProjection(const Projection& projection) {
    mEngine.SetProjection(projection.fieldOfView, projection.aspect, projection.nearPlane,
                          projection.farPlane);
}

UIGameObjectViewEngine::Camera UIGameObjectViewEngineAdapter::GetCamera() const {
    Vector3d eye;
    Vector3d target;
    Vector3d up;
    mEngine.GetThunk()->GetCameraPosition(eye);
    mEngine.GetCameraTarget(target);
    mEngine.GetCameraUp(up);
    Camera camera;
    FILE_LOCAL::ToArray(eye, camera.eye);
    // Despite its name, forward is the whole offset from eye to target, not a unit vector: an eye
    // at x 1 and a target at x 5 store 4. RestoreCamera depends on that length.
    FILE_LOCAL::ToArray(target - eye, camera.forward);
    FILE_LOCAL::ToArray(up, camera.up);
    return camera;
}

void UIGameObjectViewEngineAdapter::SetCamera(const float eye[3], const float target[3],
                                              const float up[3]) {
    mEngine.SetCamera(FILE_LOCAL::ToVector(eye), FILE_LOCAL::ToVector(target),
                      FILE_LOCAL::ToVector(up));
}

void UIGameObjectViewEngineAdapter::RestoreCamera(const Camera& camera) {
    const Vector3d eye = FILE_LOCAL::ToVector(camera.eye);
    // Undoes the subtraction in GetCamera: eye 1 plus offset 4 gives the target 5 again, up to
    // float rounding. A normalised forward would keep the direction but move the target.
    mEngine.SetCamera(eye, eye + FILE_LOCAL::ToVector(camera.forward),
                      FILE_LOCAL::ToVector(camera.up));
}

// The signed colour is passed on bit for bit, so the view's -1 arrives as 0xFFFFFFFF. Each push
// needs its own PopRenderState.
void UIGameObjectViewEngineAdapter::PushRenderState(uint32_t enable, float a, float b, float c,
                                                    int32_t colour) {
    (void)mEngine.PushFogRenderState(enable, a, b, c, static_cast<uint32_t>(colour));
}

void UIGameObjectViewEngineAdapter::PopRenderState() {
    (void)mEngine.PopRenderState();
}

void UIGameObjectViewEngineAdapter::FlushMeshQueues() {
    mEngine.FlushMeshQueues();
}

void UIGameObjectViewEngineAdapter::FlushLateMeshQueue() {
    mEngine.FlushLateMeshQueue();
}

void UIGameObjectViewEngineAdapter::ReleaseMeshSequence(uint32_t sequence) {
    const auto it = mSequences.find(sequence);
    if (it == mSequences.end()) {
        return;
    }
    (void)mEngine.ReleaseMeshSequence(it->second);
    // Erased last, since the release above still reads the handle through the iterator. With the
    // entry gone, a second release of the word finds nothing.
    mSequences.erase(it);
}

void UIGameObjectViewEngineAdapter::DrawMeshSequence(uint32_t sequence, const float position[3]) {
    const auto it = mSequences.find(sequence);
    // An unknown or released word draws nothing.
    if (it == mSequences.end()) {
        return;
    }
    (void)mEngine.SetPos(it->second, FILE_LOCAL::ToVector(position));
    // The eye is read back from the engine, so SetCamera must have run first for the mesh to be
    // drawn from the view's own camera.
    Vector3d eye;
    mEngine.GetThunk()->GetCameraPosition(eye);
    (void)mEngine.RenderMeshSequence(it->second, 0.0f, eye);
}
