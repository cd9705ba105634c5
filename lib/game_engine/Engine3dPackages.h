#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Effect packages of models and placed meshes.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dPackages {
public:
    explicit Engine3dPackages(Engine3d& engine) : engine_(engine) {}
    Engine3dPackages(const Engine3dPackages&) = delete;
    Engine3dPackages& operator=(const Engine3dPackages&) = delete;

    // Effect packages (tag 5): the sequence handle is optional; a refused
    // handle gives the value in parentheses.  A released package's handle
    // reads as empty from then on.
    // No flag changes what the package factory makes.
    E3DHandle CreateEffectPackage(E3DHandle sequence, StringRef name,
                                  uint32_t flags = 0);              // null
    bool ReleaseEffectPackage(E3DHandle package);                   // false
    bool FadeIn(E3DHandle package, int32_t index, float time);      // false
    bool FadeOut(E3DHandle package, int32_t index, float time);     // false
    bool Hide(E3DHandle package, int32_t index);                    // false
    bool Show(E3DHandle package, int32_t index);                    // false
    bool TriggerEffect(E3DHandle package, StringRef key);           // false
    bool FadeInKey(E3DHandle package, StringRef key, float time);   // false
    bool FadeOutKey(E3DHandle package, StringRef key, float time);  // true
    bool SetWorldPositionAndOrientation(E3DHandle package, int32_t index, const Vector3d& position,
                                        const int32_t angles[3]);     // false
    int32_t GetEffectIndex(E3DHandle package, StringRef key);         // -1
    StringRef GetActualEffectName(E3DHandle package, int32_t index);  // null
    int32_t GetBoneIndex(E3DHandle package, int32_t index);           // 0
    bool IsInfinite(E3DHandle package, int32_t index);                // false
    E3DHandle GetEffectPackageMeshSequence(E3DHandle package);        // null

private:
    Engine3d& engine_;
};

}  // namespace engine3d
