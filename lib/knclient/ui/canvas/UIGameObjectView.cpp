/*
 * Draws one 3-D model in a widget's rectangle by borrowing the engine's state and handing it back.
 * The model is a watched object or a mesh sequence that the view releases itself; setting one of
 * them drops the other. A mesh name becomes a sequence inside Render, once an engine is there and
 * nothing else is shown. The views share a single engine pointer.
 */
#include "knclient/ui/canvas/UIGameObjectView.h"

#include "ui/UICanvas.h"

namespace {
namespace FILE_LOCAL {

// Not owned. Its users test it for null, so views may be destroyed after the engine has been
// withdrawn with SetEngine(nullptr).
UIGameObjectViewEngine* gEngine = nullptr;

}  // namespace FILE_LOCAL
}  // namespace

void UIGameObjectView::SetEngine(UIGameObjectViewEngine* engine) {
    FILE_LOCAL::gEngine = engine;
}

UIGameObjectView::~UIGameObjectView() {
    DropObject();
    if (mSequence != 0 && FILE_LOCAL::gEngine != nullptr) {
        FILE_LOCAL::gEngine->ReleaseMeshSequence(mSequence);
    }
}

UIRef<UIBaseObject> UIGameObjectView::Clone() const {
    return MakeUIRef<UIGameObjectView>();
}

bool UIGameObjectView::ProcessMessage(const UIMessage&) {
    return true;
}

// Ends the subscription along with the pointer, so an object that was let go cannot call back into
// a view that has moved on or is being destroyed.
void UIGameObjectView::DropObject() {
    if (mObject != nullptr) {
        mObject->Unsubscribe(*this);
        mObject = nullptr;
    }
}

// Null detaches the object and leaves a sequence alone. The mesh name is kept either way, so after
// an object is removed Render can make the named sequence again.
void UIGameObjectView::SetObject(UIGameObjectViewSubject* object) {
    if (object != nullptr && mSequence != 0) {
        if (FILE_LOCAL::gEngine != nullptr) {
            FILE_LOCAL::gEngine->ReleaseMeshSequence(mSequence);
        }
        mSequence = 0;
    }
    DropObject();
    mObject = object;
    if (mObject != nullptr) {
        mObject->Subscribe(*this);
    }
}

// The view takes over the sequence and releases it when it is replaced. The equality test must
// come before the release, or setting the same number again would release the sequence still in
// use. Zero drops the sequence but keeps an object.
void UIGameObjectView::SetMeshSequence(uint32_t sequence) {
    if (sequence != 0) {
        DropObject();
    }
    if (sequence == mSequence) {
        return;
    }
    if (mSequence != 0 && FILE_LOCAL::gEngine != nullptr) {
        FILE_LOCAL::gEngine->ReleaseMeshSequence(mSequence);
    }
    mSequence = sequence;
}

void UIGameObjectView::SetMeshName(const std::string& name) {
    if (name == mMeshName) {
        return;
    }
    mMeshName = name;
    // A new name gets a fresh try; setting a failed name again returns above and does not.
    mMeshNameFailed = false;
    SetMeshSequence(0);
}

void UIGameObjectView::SetZoom(float zoom) {
    mZoom = zoom;
    // Zoom 2 gives 0.5, which halves the viewing distance. Zoom 0 is stored as given but uses 1
    // here, to avoid dividing by zero.
    mInverseZoom = zoom != 0.0f ? 1.0f / zoom : 1.0f;
}

void UIGameObjectView::OnSubjectMessage(UIGameObjectViewSubject& subject, int32_t code) {
    if (code == kDeletedCode && &subject == mObject) {
        // This calls Unsubscribe from within the subject's own notification, so a subject has to
        // allow its watcher to be removed while it is notifying.
        DropObject();
    }
}

void UIGameObjectView::Placement(int32_t mode, float radius, float iz, const float c[3],
                                 float out[3]) {
    for (int k = 0; k < 3; ++k) {
        const float distance = k == 0 ? 1.4f * radius : 0.0f;
        switch (mode) {
            case 0:
                out[k] = distance * iz - 1.2f * c[k] - (1.0f - iz) * 1.2f * c[k];
                break;
            case 1:
                out[k] = iz * (distance - 1.2f * c[k]);
                break;
            default:
                out[k] = distance * iz - 1.2f * c[k];
                break;
        }
    }
}

void UIGameObjectView::Render(UICanvas& canvas) {
    UIGameObjectViewEngine* engine = FILE_LOCAL::gEngine;
    if (engine != nullptr && mObject == nullptr && mSequence == 0 && !mMeshName.empty() &&
        !mMeshNameFailed) {
        mSequence = engine->CreateMeshSequence(mMeshName.c_str());
        mMeshNameFailed = mSequence == 0;
    }
    const int32_t width = GetSize().x;
    const int32_t height = GetSize().y;
    // A view with no area draws nothing: its aspect would divide by zero.
    if (engine == nullptr || (mObject == nullptr && mSequence == 0) || width <= 0 || height <= 0) {
        return;
    }
    // What was queued earlier must be drawn before the viewport and camera change under it.
    // Clearing depth then keeps that drawing from hiding the model.
    engine->FlushRenderQueues();
    engine->ClearDepth();
    const std::string light = engine->GetLightSetup();
    static constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
    engine->SetLightSetup(mObject != nullptr ? "character_view" : "planet_view", kWhite);
    const UIGameObjectViewEngine::Viewport viewport = engine->GetViewport();
    const UIGameObjectViewEngine::Projection projection = engine->GetProjection();
    const UIGameObjectViewEngine::Camera camera = engine->GetCamera();
    const UIPoint origin = GetWorldLocation();
    (void)canvas;
    // Right and bottom are inclusive: an origin of 10 and a width of 100 cover 10 to 109.
    engine->SetViewport({origin.x, origin.y, origin.x + width - 1, origin.y + height - 1});
    engine->SetProjection(
        {kFieldOfView, static_cast<float>(height) / static_cast<float>(width), kNear, kFar});
    static constexpr float kEye[3] = {0.0f, 0.0f, 0.0f};
    static constexpr float kTarget[3] = {100.0f, 0.0f, 0.0f};
    static constexpr float kUp[3] = {0.0f, 0.0f, 1.0f};
    engine->SetCamera(kEye, kTarget, kUp);
    engine->PushRenderState(0x20953, 100.0f, 100.0f, 100.0f, -1);
    if (mObject != nullptr) {
        float savedPosition[3];
        int32_t savedOrientation[3];
        mObject->GetPosition(savedPosition);
        mObject->GetOrientation(savedOrientation);
        float center[3];
        mObject->GetViewCenter(center);
        float place[3];
        Placement(mViewMode, mObject->GetRadius(), mInverseZoom, center, place);
        // The object's real pose is overwritten for the moment, which is why it was saved above.
        mObject->SetPosition(place);
        const int32_t facing[3] = {0, 0, mYaw + kHalfTurn};
        mObject->SetOrientation(facing);
        mObject->SetMeshesVisible(true);
        mObject->SyncMeshToGameObject();
        // The sync has already posed and queued the meshes, so the object gets its own pose back
        // before the queues are drawn.
        mObject->SetPosition(savedPosition);
        mObject->SetOrientation(savedOrientation);
    } else {
        static constexpr float kPlanet[3] = {2.2f, 0.0f, 0.0f};
        engine->DrawMeshSequence(mSequence, kPlanet);
    }
    // The queues must be emptied while the borrowed viewport, camera and render state still hold;
    // after the restore the model would be drawn with the caller's.
    engine->FlushMeshQueues();
    engine->FlushLateMeshQueue();
    engine->PopRenderState();
    engine->SetProjection(projection);
    engine->SetViewport(viewport);
    engine->RestoreCamera(camera);
    engine->SetLightSetup(light, kWhite);
}
