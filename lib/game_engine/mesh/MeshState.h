#pragma once
#include <cstddef>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

class LODCurve;
struct LODCache;
class MeshItem;
class MeshSequence;
class MeshState;
class PortalSystemState;
class Skeleton;
struct CustomMaterial;

// The placement a mesh state belongs to (a leaf of the spatial tree).
class MeshStateOwner {
public:
    virtual ~MeshStateOwner() = default;
    // The placement's world matrix, computed on first need; null when it has none.
    virtual const Matrix* GetWorldMatrix() = 0;
    virtual int32_t GetOwnerId() const = 0;
    virtual PortalSystemState* GetPortalSystemState() = 0;
};

// What a state asks of its mesh action: the open/close life, the model
// instance, keys, animations, effects and overrides of one placed item.
class MeshActionLink {
public:
    // Action flags the state reads.
    static constexpr uint32_t kOpen = 0x40, kOpening = 0x100, kClosing = 0x200;

    virtual ~MeshActionLink() = default;
    virtual void Bind(MeshState& state) = 0;
    virtual bool Open(int32_t arg) = 0;
    virtual bool Close(int32_t arg) = 0;
    virtual uint32_t GetFlags() const = 0;
    // Brings an opening or closing fade up to date.
    virtual void UpdateFade() = 0;
    // Whether the last request was to open.
    virtual bool WasAskedToOpen() const = 0;
    virtual void Update() = 0;
    virtual MeshSequence* GetSequence(StringRef sequenceName, bool alternate) = 0;
    virtual MeshSequence* GetCurrentSequence() const = 0;
    // Sets the sequence's root and updates it (position, rotation).
    virtual void PlaceSequence(MeshSequence& sequence, const Vector3d& position,
                               const Quaternion& rotation) = 0;
    virtual void SetLodState(LODCurve* curve) = 0;
    virtual LODCache* GetLodState() const = 0;
    virtual CustomMaterial* GetCustomMaterial() const = 0;
    // The script-driven rotation, when it has one.
    virtual bool GetRotation(int32_t angles[3]) const = 0;
    virtual bool FadeInKey(StringRef key, float time) = 0;
    virtual bool FadeOutKey(StringRef key, float time) = 0;
    virtual bool ToggleKey(StringRef key, float time) = 0;
    virtual bool ToggleEffectKey(CustomMaterial* material, StringRef name) = 0;
    virtual bool TriggerAnimation(StringRef name) = 0;
    virtual bool StopAnimation(StringRef name) = 0;
    virtual bool SetTfactor(uint32_t colour) = 0;
    virtual bool SetAlpha(float a, float b, float c, float d) = 0;
    virtual bool AttachEffectPackages(const Skeleton* attachments, const Matrix& matrix) = 0;
    virtual bool AttachEffectPackage(StringRef meshSystemName, const Skeleton* attachments,
                                     const Matrix& matrix) = 0;
};

// Makes the action of a state in storage of at least StorageSize() bytes,
// taken from the engine's MeshAction pool when it is big enough.
class MeshActionMaker {
public:
    virtual ~MeshActionMaker() = default;
    virtual size_t StorageSize() const = 0;
    virtual MeshActionLink* Make(void* storage) = 0;
};

// The run-time record of one mesh item in one placement: its engine handle
// (tag 4), drawn frame, flags and the lazily made mesh action.
class MeshState {
public:
    // State flags.
    static constexpr uint32_t kUntouched = 0x1, kOwnsAction = 0x2, kHasSequence = 0x4,
                              kLodState = 0x10, kAlternate = 0x20, kHidden = 0x40;
    // Scope of the key and animation operations.
    static constexpr int32_t kScopeSelf = 9, kScopeGroup = 10, kScopeOwner = 11;
    // Moves of a sequence taken in its alternate form.
    static constexpr float kAlternateDropY = 0.08f, kAlternateRaiseZ = 0.19f;

    MeshState();
    ~MeshState();
    MeshState(const MeshState&) = delete;
    MeshState& operator=(const MeshState&) = delete;

    void Attach(MeshItem* item, MeshStateOwner* owner);
    int32_t SetGuid(int32_t guid) { return guid_ = guid; }
    bool Open(int32_t arg);
    bool Close(int32_t arg);
    MeshSequence* GetSequence(bool create);
    void GetLocation(Vector3d& position, Quaternion& rotation);
    bool IsVisible() const;
    bool IsClosed();
    void Update();
    void Release();

    bool FadeInKey(StringRef key, float time, int32_t scope);
    bool ToggleKey(StringRef key, float time, int32_t scope);
    bool FadeOutKey(StringRef key, float time, int32_t scope);
    bool SetInteriorLighting(StringRef lightName, float time, int32_t scope);
    bool ToggleMeshStateKey(StringRef key, int32_t scope, StringRef name);
    // Takes back what ToggleMeshStateKey switched on for the untagged group
    // (scope 9 only): the item shows its own materials again.
    bool ClearMeshStateKey(int32_t scope);
    bool PlayKey(int32_t scope, StringRef name);
    bool TriggerAnimation(StringRef name, int32_t scope);
    bool StopAnimation(StringRef name, int32_t scope);
    bool SetTfactor(uint32_t colour);
    bool SetAlpha(float a, float b, float c, float d);
    bool PlayItemEffectKey(StringRef key, StringRef rule, StringRef material);
    bool AttachEffectPackages(const Skeleton* attachments, const Matrix& matrix);
    bool AttachEffectPackage(StringRef meshSystemName, const Skeleton* attachments,
                             const Matrix& matrix);
    LODCache* GetLodState() const;
    CustomMaterial* GetCustomMaterial() const;

    // The world matrix: item matrix times the owner's, or the item's alone.
    Matrix GetWorldMatrix() const;
    void MarkDrawn(int32_t frame) { lastDrawnFrame_ = frame; }
    int32_t GetLastDrawnFrame() const { return lastDrawnFrame_; }
    int32_t GetGuid() const { return guid_; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    bool IsHidden() const { return (flags_ & kHidden) != 0; }
    MeshItem* GetItem() const { return item_; }
    MeshStateOwner* GetOwner() const { return owner_; }
    MeshActionLink* GetAction() const { return action_; }
    E3DHandle GetHandle() const { return E3DHandle::Of(handle_); }

    // The names other code uses.
    void Bind(MeshItem* item, MeshStateOwner* owner) { Attach(item, owner); }
    void SetLocationId(int32_t id) { SetGuid(id); }

    // The action factory (null: no actions; operations needing one answer false).
    static void SetActionMaker(MeshActionMaker* maker);
    // The value the next new state takes as its guid.
    static int32_t PeekNextGuid();

private:
    // Makes the action when missing; null when no maker is installed.
    MeshActionLink* MakeAction();
    PortalSystemState* OwnerStates() const;

    int32_t guid_;
    int32_t lastDrawnFrame_ = 0;
    uint32_t flags_ = kUntouched;
    MeshItem* item_ = nullptr;
    MeshStateOwner* owner_ = nullptr;
    MeshActionLink* action_ = nullptr;
    void* actionStorage_ = nullptr;
    bool actionPooled_ = false;
    EngineHandle handle_;
};

}  // namespace engine3d
