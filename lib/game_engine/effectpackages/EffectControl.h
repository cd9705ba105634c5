#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

struct Matrix;
struct Quaternion;

namespace engine3d {

class Effect;
class EffectActionReceiver;
class EffectFactory;
class Effector;
class MeshSequence;

// One effect of a live package: its script, where it sits (a bone of a
// model instance, a placed transform or a pair of points) and the running
// instance it keeps when the script is infinite.
class EffectControl {
public:
    static constexpr uint32_t kStartPoint = 0x1, kEndPoint = 0x2, kAttached = 0x4,
                              kPersistentTried = 0x8, kPlaced = 0x10, kPointPair = 0x20,
                              kShown = 0x40;

    EffectControl(EffectFactory* effects, StringRef key, StringRef effect,
                  EffectActionReceiver* object);
    // Releases the kept instance.
    ~EffectControl();
    EffectControl(const EffectControl&) = delete;
    EffectControl& operator=(const EffectControl&) = delete;

    // Looks the script up (any kind) and makes the kept instance at the
    // control's place when it is infinite.
    void Start();
    // One frame of the kept instance: remade after a recompile, then stepped
    // and drawn unless hidden, at the package's fade alpha.
    void Update(const Vector3d& camera, float timeStep, int32_t alpha);
    // The kept instance; else a new instance of a finite script (not kept).
    Effect* AcquireEffect();
    void ReleaseEffect();
    // The kept instance, or null (also when the effect factory took it back).
    Effect* GetPersistent() const;
    // Places an embedded control: variant 0 at the point under the world
    // matrix, variants 1 and 2 as the ends of a point pair.
    void PlaceEmbedded(StringRef effectName, const Vector3d& point, const Matrix* world,
                       int32_t variant, const Quaternion* rotation);

    // Gives the kept instance back and starts nothing from now on.
    void DropEffectFactory() {
        ReleaseEffect();
        script = nullptr;
        effects_ = nullptr;
    }

    void FadeIn(float time);
    void FadeOut(float time);
    bool Has(uint32_t bits) const { return (flags & bits) != 0; }

    StringRef key;
    StringRef effect;
    int32_t embeddedIndex = 0;
    int32_t embeddedVariant = 0;
    Effector* script = nullptr;
    uint32_t flags = 0;
    Vector3d position;
    Vector3d startPoint;
    Vector3d endPoint;
    int32_t angles[3] = {0, 0, 0};
    MeshSequence* sequence = nullptr;
    int32_t bone = 0;
    int32_t scriptRevision = -1;
    EffectActionReceiver* object = nullptr;

private:
    // Marks a new instance: hidden unless shown, the object and the key.
    void Adopt(Effect& made, bool keep);
    // Makes the kept instance again at the control's place (mode: which
    // scripts the factory accepts); false when it could not.
    bool MakePersistent(int mode);

    EffectFactory* effects_ = nullptr;
    // The kept instance by handle: the effect factory may give it back on
    // its own (a map unload), and a stale handle then reads as none.
    E3DHandle persistent_;
};

}  // namespace engine3d
