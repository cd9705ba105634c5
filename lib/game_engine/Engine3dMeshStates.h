#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Mesh states: the doors, keys and lights of placed meshes.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dMeshStates {
public:
    explicit Engine3dMeshStates(Engine3d& engine) : engine_(engine) {}
    Engine3dMeshStates(const Engine3dMeshStates&) = delete;
    Engine3dMeshStates& operator=(const Engine3dMeshStates&) = delete;

    bool SetMeshStateGuid(E3DHandle state, int32_t guid);                               // false
    bool OpenMeshState(E3DHandle state, int32_t value);                                 // false
    bool CloseMeshState(E3DHandle state, int32_t value);                                // false
    StringRef GetMeshStateName(E3DHandle state);                                        // the slot
    bool IsMeshStateOutside(E3DHandle state);                                           // false
    bool HideMeshState(E3DHandle state);                                                // false
    bool GetMeshStateLocation(E3DHandle state, Vector3d& position, int32_t angles[3]);  // false
    E3DHandle GetMeshStateSequence(E3DHandle state);                                    // null
    E3DHandle GetMeshStateParent(E3DHandle state);                                      // null
    int32_t GetMeshStateInstanceInfo(E3DHandle state);                                  // 0
    bool SetMeshStateKey(E3DHandle state, StringRef key, StringRef rule,
                         StringRef material);                                               // false
    bool ToggleMeshStateKey(E3DHandle state, StringRef key, int32_t kind, StringRef name);  // false
    bool ClearMeshStateKey(E3DHandle state, int32_t kind);                                  // false
    bool SendMeshStateCommand(E3DHandle state, int32_t kind, StringRef text);               // false
    bool FadeInKey(E3DHandle state, StringRef key, float time, int32_t kind);               // false
    bool FadeOutKey(E3DHandle state, StringRef key, float time, int32_t kind);              // false
    bool ToggleKey(E3DHandle state, StringRef key, float time, int32_t kind);               // false
    bool TriggerAnimation(E3DHandle state, StringRef name, int32_t kind);                   // false
    bool StopAnimation(E3DHandle state, StringRef name, int32_t kind);                      // false
    bool SetInteriorLighting(E3DHandle state, StringRef name, float time);                  // false
    bool IsVisible(E3DHandle state);                                                        // false
    bool SetTfactor(E3DHandle state, uint32_t colour);                                      // false
    bool SetAlpha(E3DHandle state, float a, float b, float c, float d);                     // false
    bool PE_IsEditable(E3DHandle state);                                                    // false
    // CullMeshRendering and CullMeshRaytracing take a mesh state too: the
    // flag of its placement (nothing without one).
    void CullMeshStateLeaf(E3DHandle state, uint32_t flag, bool on, const char* operation);

private:
    Engine3d& engine_;
};

}  // namespace engine3d
