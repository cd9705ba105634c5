#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3dForward.h"
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Animation systems of model instances and the engine's animation cache.
// One face of the engine object, which inherits it; it reaches the
// engine's services through the engine it is made with.
class Engine3dAnimation {
public:
    explicit Engine3dAnimation(Engine3d& engine) : engine_(engine) {}
    Engine3dAnimation(const Engine3dAnimation&) = delete;
    Engine3dAnimation& operator=(const Engine3dAnimation&) = delete;

    E3DHandle CreateAnimationSystem(E3DHandle sequence, StringRef package);  // null
    bool ReleaseAnimationSystem(E3DHandle system);                           // false
    int32_t ComputeRefPose(E3DHandle system, int32_t x, int32_t y);          // 0
    int32_t ReserveAnimIndex(E3DHandle system, int32_t count, E3D_AnimationCallback* notify);  // 0
    int32_t AnimId(E3DHandle system, int32_t slot, StringRef name);                            // 0
    bool RegisterAudioCallback(E3DHandle system, E3D_AudioCallback* callback);  // false
    int32_t HasTrigger(E3DHandle system, StringRef name);                       // 0
    bool TriggerAnimation(E3DHandle system, StringRef name, float mode, E3DHandle boneTemplate,
                          int32_t& second);  // false, 0
    int32_t TriggerAnimation(E3DHandle system, int32_t slot, float mode,
                             E3DHandle boneTemplate);  // 0
    int32_t TriggerAnimationEndingTransition(E3DHandle system, StringRef name, float mode,
                                             E3DHandle boneTemplate);      // 0
    bool ReleaseAllInfluence(E3DHandle system, bool forget);               // false
    float GetAnimationDuration(E3DHandle system, StringRef name);          // 0
    float GetAnimationDuration(E3DHandle system, int32_t slot);            // 0
    int32_t SetAnimationTime(E3DHandle system, int32_t slot, float time);  // 0
    E3DHandle LocateBoneTemplate(StringRef name);
    bool ProcessAnims(E3DHandle sequence, float dt);  // false
    void AdjustAnimationSpeed(E3DHandle sequence, float factor);
    void ResumeNormalAnimSpeed(E3DHandle sequence);
    float GetAnimSpeedAdjustment(E3DHandle sequence);  // 1.0
    void SetAnimationLODBias(E3DHandle sequence, float distance);
    bool SetAnimateOnDraw(E3DHandle sequence, bool on);  // false
    void SetNeverThrottleAnimation(E3DHandle sequence, bool on);
    static int32_t GetLocomotionIndex(StringRef name);
    // The animation cache: "<name>.ubr" into slot 0..10 (a later pack wins a
    // name both hold; a slot above 10 opens nothing), its unload-fraction
    // limits, and its listing into "animation_cache.txt".
    bool OpenAnimationPack(StringRef name, int32_t slot);  // true
    void SetAnimationCacheLimits(float minimum, float maximum);
    void WriteAnimationCache();

private:
    Engine3d& engine_;
};

}  // namespace engine3d
