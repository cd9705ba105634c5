#pragma once
#include <cstdint>

#include "core/StringRef.h"
#include "core/Vector3d.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

class MeshSequence;

// What the engine facade asks of the effect-package factory.  The facade
// checks every EffectPackage handle first; `package` is the object of a
// handle that passed, so the factory knows its own type.
class EffectPackageRows {
public:
    virtual ~EffectPackageRows() = default;
    virtual E3DHandle CreatePackage(MeshSequence* instance, StringRef name, uint32_t flags) = 0;
    virtual void ReleasePackage(void* package) = 0;
    virtual E3DHandle GetMeshSequence(void* package) = 0;
    virtual void Fade(void* package, int32_t index, float time, bool in) = 0;
    // True when an entry carries the key.
    virtual bool FadeKey(void* package, StringRef key, float time, bool in) = 0;
    virtual void SetHidden(void* package, int32_t index, bool hidden) = 0;
    virtual void Place(void* package, int32_t index, const Vector3d& position,
                       const int32_t angles[3]) = 0;
    virtual int32_t GetEffectIndex(void* package, StringRef name) = 0;
    virtual StringRef GetEffectName(void* package, int32_t index) = 0;
    virtual int32_t GetBoneIndex(void* package, int32_t index) = 0;
    // The entry's state afterwards: true when it is now on.
    virtual bool Trigger(void* package, StringRef name) = 0;
    virtual bool IsInfinite(void* package, int32_t index) = 0;
};

}  // namespace engine3d
