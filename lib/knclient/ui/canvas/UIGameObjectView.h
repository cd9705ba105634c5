#pragma once
#include <cstdint>
#include <string>

#include "ui/UIWidget.h"

// A client object as the object view draws it: the shared object's radius,
// place and facing, its client record's view centre, and its meshes.  The
// client objects implement it; the view watches it for code 58 (deleted).
class UIGameObjectViewSubject {
public:
    class Watcher {
    public:
        virtual ~Watcher() = default;
        virtual void OnSubjectMessage(UIGameObjectViewSubject& subject, int32_t code) = 0;
    };
    virtual ~UIGameObjectViewSubject() = default;
    virtual float GetRadius() const = 0;
    virtual void GetViewCenter(float out[3]) const = 0;
    virtual void GetPosition(float out[3]) const = 0;
    virtual void SetPosition(const float position[3]) = 0;
    virtual void GetOrientation(int32_t out[3]) const = 0;
    virtual void SetOrientation(const int32_t orientation[3]) = 0;
    virtual void SetMeshesVisible(bool on) = 0;
    // The meshes follow the pose and queue for drawing.
    virtual void SyncMeshToGameObject() = 0;
    // Code 58 of the shared object reaches the watcher until unsubscribed.
    virtual void Subscribe(Watcher& watcher) = 0;
    virtual void Unsubscribe(Watcher& watcher) = 0;
};

// The engine states the object view borrows while it draws and gives back.
class UIGameObjectViewEngine {
public:
    struct Viewport {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Viewport&) const = default;
    };
    struct Projection {
        float fieldOfView = 0.0f, aspect = 0.0f, nearPlane = 0.0f, farPlane = 0.0f;
        bool operator==(const Projection&) const = default;
    };
    struct Camera {
        float eye[3] = {0, 0, 0};
        float forward[3] = {0, 0, 0};
        float up[3] = {0, 0, 0};
        bool operator==(const Camera&) const = default;
    };
    virtual ~UIGameObjectViewEngine() = default;
    virtual void FlushRenderQueues() = 0;
    virtual void ClearDepth() = 0;
    virtual std::string GetLightSetup() const = 0;
    virtual void SetLightSetup(const std::string& name, const float colour[3]) = 0;
    virtual Viewport GetViewport() const = 0;
    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual Projection GetProjection() const = 0;
    virtual void SetProjection(const Projection& projection) = 0;
    virtual Camera GetCamera() const = 0;
    // Eye, the point looked at, up.
    virtual void SetCamera(const float eye[3], const float target[3], const float up[3]) = 0;
    virtual void RestoreCamera(const Camera& camera) = 0;
    virtual void PushRenderState(uint32_t enable, float a, float b, float c, int32_t colour) = 0;
    virtual void PopRenderState() = 0;
    virtual void FlushMeshQueues() = 0;
    virtual void FlushLateMeshQueue() = 0;
    // Mesh sequences (engine handles as words).  A name the engine finds no
    // mesh for gives 0.
    virtual uint32_t CreateMeshSequence(const char* name) {
        (void)name;
        return 0;
    }
    virtual void ReleaseMeshSequence(uint32_t sequence) = 0;
    virtual void DrawMeshSequence(uint32_t sequence, const float position[3]) = 0;
};

// A 3-D model drawn inside a UI rectangle: a client object (the character
// screens) or a bare mesh sequence (a planet).  While it draws it points the
// engine's viewport, projection, camera and lighting at its rectangle and
// gives them back afterwards.
class UIGameObjectView final : public UIWidget, public UIGameObjectViewSubject::Watcher {
public:
    static constexpr float kFieldOfView = 0.98174798f;
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 100.0f;
    static constexpr int32_t kDeletedCode = 58;
    static constexpr int32_t kHalfTurn = 8192;

    UIGameObjectView() = default;
    ~UIGameObjectView() override;

    const char* GetTypeName() const override { return "GameObjectView"; }
    UIRef<UIBaseObject> Clone() const override;
    UIBaseObject* GetStyle() const override { return nullptr; }
    // The view takes every message given to it.
    bool ProcessMessage(const UIMessage& message) override;
    void Render(UICanvas& canvas) override;

    // The engine the views draw on (the program's; null: nothing drawn).
    static void SetEngine(UIGameObjectViewEngine* engine);

    void SetObject(UIGameObjectViewSubject* object);
    void SetMeshSequence(uint32_t sequence);
    // A mesh sequence by name, made on the engine when the view first draws
    // (the engine may come after the page); an empty name drops it.
    void SetMeshName(const std::string& name);
    const std::string& GetMeshName() const { return mMeshName; }
    void SetZoom(float zoom);
    void SetViewMode(int32_t mode) { mViewMode = mode; }
    void SetYaw(int32_t yaw) { mYaw = yaw; }
    UIGameObjectViewSubject* GetObject() const { return mObject; }
    int32_t GetViewMode() const { return mViewMode; }
    int32_t GetYaw() const { return mYaw; }
    float GetZoom() const { return mZoom; }
    uint32_t GetMeshSequence() const { return mSequence; }

    void OnSubjectMessage(UIGameObjectViewSubject& subject, int32_t code) override;

    // Where the object is placed in front of the camera (which looks along
    // +x from the origin).
    static void Placement(int32_t mode, float radius, float inverseZoom, const float center[3],
                          float out[3]);

private:
    void DropObject();

    UIGameObjectViewSubject* mObject = nullptr;
    uint32_t mSequence = 0;
    std::string mMeshName;
    // The named mesh was asked for and the engine had none: not asked again.
    bool mMeshNameFailed = false;
    float mZoom = 1.0f;
    float mInverseZoom = 1.0f;
    int32_t mViewMode = 2;
    int32_t mYaw = 0;
};
