#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/VertexKinds.h"

namespace engine3d {

class DecalSurfaceCallback;
class Engine3d;
class Material;
struct RayTraceTask;

// The engine's fast interface: operations that skip handle validation, for
// hot paths (bone positions every frame, the interface's screen quads).
// Passing a handle of another type or a released one is the caller's error.
class Engine3dThunk {
public:
    virtual ~Engine3dThunk() = default;
    virtual float GetFrameTime() = 0;
    virtual void ScreenDrawWorld(E3DHandle material, const LitVertex corners[4]) = 0;
    // The camera-facing forms, one per deferred queue of the render core: a
    // sprite of five values (width and height as float bits, angle, colour,
    // centred flag); a band between two points with a u and a colour at each
    // end; a band between two points of one colour.
    virtual void Facing(E3DHandle material, const Vector3d& position, const uint32_t values[5]) = 0;
    virtual void Facing(E3DHandle material, const Vector3d& from, const Vector3d& to, float width,
                        float u0, float u1, uint32_t colour0, uint32_t colour1) = 0;
    virtual void Facing(E3DHandle material, const Vector3d& from, const Vector3d& to, float width,
                        uint32_t value) = 0;
    virtual void DrawQuad(E3DHandle material, const ScreenVertex corners[4], bool clip) = 0;
    virtual bool IsOnScreen(const Vector3d& position) = 0;
    // The corners taken in the order A, C, D, B.
    virtual void DrawQuadOrdered(E3DHandle material, const ScreenVertex corners[4], bool clip) = 0;
    virtual void DrawLineStrip(int count, const void* vertices) = 0;
    virtual float FastWorldToScreen(const Vector3d& position, ScreenPoint& out, bool& onScreen) = 0;
    virtual void FlushRenderQueues() = 0;
    virtual E3DHandle LocateMaterial(StringRef name) = 0;
    virtual bool GetMaterialTextureSize(E3DHandle material, int stage, int& width, int& height) = 0;
    virtual bool MaterialExists(StringRef name) = 0;
    virtual int GetTextureSizeClass(const char* name) = 0;
    virtual uint32_t GetHandleWord(E3DHandle handle) = 0;
    virtual void* GetHandleRecord(E3DHandle handle) = 0;
    virtual void GetCameraPosition(Vector3d& out) = 0;
    virtual bool FastSetRot(E3DHandle sequence, int bone, float x, float y, float z) = 0;
    virtual bool FastSetPos(E3DHandle sequence, int bone, const Vector3d& position) = 0;
    virtual void FastSetSpherePackPos(E3DHandle pack, const Vector3d& position) = 0;
    virtual bool FastGetBonePos(E3DHandle sequence, int bone, Vector3d& out) = 0;
    virtual bool FastGetBoneRot(E3DHandle sequence, int bone, Vector3d& out) = 0;
    virtual bool FastGetBoneQuat(E3DHandle sequence, int bone, Quaternion& out) = 0;
    virtual uint32_t GetHandleWord2(E3DHandle handle) = 0;
};

// The engine's one fast interface object.  Each operation is answered by the
// family that specifies it; until that family lands it answers false, zero
// or null and does nothing.
class MyThunk final : public Engine3dThunk {
public:
    explicit MyThunk(Engine3d& engine) : engine_(engine) {}
    Engine3d& GetEngine() const { return engine_; }

    float GetFrameTime() override;
    // A refused material adds nothing.
    void ScreenDrawWorld(E3DHandle material, const LitVertex corners[4]) override;
    // A refused material still queues its record, with no material: the
    // queues skip it when they draw.  A full queue drops the record.
    void Facing(E3DHandle material, const Vector3d& position, const uint32_t values[5]) override;
    void Facing(E3DHandle material, const Vector3d& from, const Vector3d& to, float width, float u0,
                float u1, uint32_t colour0, uint32_t colour1) override;
    void Facing(E3DHandle material, const Vector3d& from, const Vector3d& to, float width,
                uint32_t value) override;
    // The handle is not validated; a record without a material adds nothing.
    void DrawQuad(E3DHandle material, const ScreenVertex corners[4], bool clip) override;
    bool IsOnScreen(const Vector3d& position) override;
    void DrawQuadOrdered(E3DHandle material, const ScreenVertex corners[4], bool clip) override;
    void DrawLineStrip(int count, const void* vertices) override;
    float FastWorldToScreen(const Vector3d& position, ScreenPoint& out, bool& onScreen) override;
    // Draws the sprite and screen batches.
    void FlushRenderQueues() override;
    // The material of the name, made from the name when no record has it.
    E3DHandle LocateMaterial(StringRef name) override;
    // Unvalidated: a texture stage's size (256 x 256 while it has no data),
    // a video stage's, else 0 x 0.
    bool GetMaterialTextureSize(E3DHandle material, int stage, int& width, int& height) override;
    bool MaterialExists(StringRef name) override;
    // The kind of "<name>.dds" when it is a DXT1 or DXT5 texture of the
    // usual sizes (1 to 20), else 0.
    int GetTextureSizeClass(const char* name) override;
    // The record's tag and generation and its object, read without validation.
    uint32_t GetHandleWord(E3DHandle handle) override;
    void* GetHandleRecord(E3DHandle handle) override;
    void GetCameraPosition(Vector3d& out) override;
    bool FastSetRot(E3DHandle sequence, int bone, float x, float y, float z) override;
    bool FastSetPos(E3DHandle sequence, int bone, const Vector3d& position) override;
    void FastSetSpherePackPos(E3DHandle pack, const Vector3d& position) override;
    bool FastGetBonePos(E3DHandle sequence, int bone, Vector3d& out) override;
    bool FastGetBoneRot(E3DHandle sequence, int bone, Vector3d& out) override;
    bool FastGetBoneQuat(E3DHandle sequence, int bone, Quaternion& out) override;
    uint32_t GetHandleWord2(E3DHandle handle) override;

    // Mesh queues.  See-through drawing is bracketed by the translucent pass:
    // it opens the mesh render's second list under a blending override, and
    // its end draws the queues and closes both.
    void BeginTranslucentPass(uint32_t textureFactor);
    void EndTranslucentPass();
    void FlushMeshQueues();
    void FlushLateMeshQueue();
    // The interface's 2D drawing and the render-state flag saved around it
    // (the render core's own operations).
    void BeginUIDrawing();
    void EndUIDrawing();
    uint32_t GetRenderStateFlag() const;
    void SetRenderStateFlag(uint32_t value);
    void SetRenderMode(int mode);
    int GetRenderMode() const;

    // Textures (the texture factory).
    E3DHandle LocateTexture(StringRef name);
    bool LoadTexture(StringRef name);
    bool UnloadTexture(StringRef name);
    bool ForgetTexture(StringRef name);
    E3DHandle CreateDynamicTexture(int32_t kind);
    int32_t GetTextureKind(StringRef name);
    void SetTextureMemoryBudget(int32_t bytes);
    void ResetFrameTextureBudget(int32_t bytes);
    void SetReducedDetail(bool on);
    void SetTextureLoadingMode(bool on);
    void SetTextureLoader(int kind, const std::vector<StringRef>& names);
    void OnZoneChange();
    uint8_t* LockTexture(E3DHandle texture, int32_t& pitch);
    void UnlockTexture(E3DHandle texture);
    bool SetTextureFlatFile(StringRef name, uint32_t classBits, uint32_t loadMask, bool loadNow);
    bool LoadTextureFromFlatFile(uint32_t classBits, StringRef name, int index);
    bool ReleaseFlatFile(uint32_t classBits, StringRef name, int index);
    bool ReleaseTextureFlatFile(StringRef name);

    // Videos (handles of the video factory's videos).
    bool ReleaseVideo(E3DHandle video);
    bool VideoIsDone(E3DHandle video);
    E3DHandle GetVideoTexture(E3DHandle video);
    int32_t GetVideoFrameCount(E3DHandle video);
    void ProcessVideo(E3DHandle video, bool loop);
    void SetVideoFrame(E3DHandle video, int32_t index);
    void PauseVideo(E3DHandle video);
    bool ResumeVideo(E3DHandle video);
    void SetVideoSoundVolume(E3DHandle video, float volume);
    void SetVideoSoundPan(E3DHandle video, float pan);

    // Decals and shadows (the decal and shadow factories).  PlaceDecal
    // places nothing: it removes the package's decals within 1 unit.
    bool PlaceDecal(StringRef package, const Vector3d& point);
    // A decal of the named package at the trace's hit; 1 when placed or extended.
    int32_t CreateDecal(StringRef package, const RayTraceTask& result);
    void WeakenDecals(StringRef nameA, StringRef nameB, const Vector3d& point, float radius,
                      float amount);
    DecalSurfaceCallback* GetSurfaceCallback();
    void SetSurfaceCallback(DecalSurfaceCallback* callback);
    void SetDecalInterface(DecalSurfaceCallback* callback) { SetSurfaceCallback(callback); }
    void SetDecalLevel(int32_t level);
    void SetShadowMode(int32_t mode);
    // The frame's decal pass, then the shadow draw.
    void RenderDecalsAndShadows();

private:
    // The unvalidated rows' material: the record's object when the record
    // still holds a material of this handle's life, else null (nothing is
    // logged, and a stale or foreign record is never read as a material).
    static Material* MaterialOf(E3DHandle handle);

    Engine3d& engine_;
};

}  // namespace engine3d
