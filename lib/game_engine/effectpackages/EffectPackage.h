#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/effectpackages/EffectControl.h"

struct Matrix;
struct Quaternion;

namespace engine3d {

class EffectActionReceiver;
class EffectFactory;
class EffectPackageFactory;
class EffectPackageRecord;
class MeshSequence;

// A live effect package: one control per effect line of its definition (or
// per embedded event), the model instance it rides on, and its distance
// fade. Its engine handle (tag 5) reads as empty once it is destroyed.
class EffectPackage {
public:
    EffectPackage(EffectPackageFactory& factory, StringRef packageName, int32_t packageId,
                  MeshSequence* sequence, EffectActionReceiver* object,
                  EffectPackageRecord* record);
    // Unregisters from the sequence and releases every control, last first.
    ~EffectPackage();
    EffectPackage(const EffectPackage&) = delete;
    EffectPackage& operator=(const EffectPackage&) = delete;

    // Index arguments at or beyond the control count do nothing.
    int32_t GetEffectIndex(StringRef key) const;
    StringRef GetActualEffectName(uint32_t index) const;  // the null name for a bad index
    int32_t GetBoneIndex(uint32_t index) const;           // -1 for a bad index
    bool IsInfinite(uint32_t index) const;
    void FadeIn(uint32_t index, float time);
    void FadeOut(uint32_t index, float time);
    void Hide(uint32_t index);
    void Show(uint32_t index);
    // Shows a hidden kept effect (true) or hides a shown one (false); a
    // finite effect starts once more (true).
    bool TriggerEffect(StringRef key);
    // True when any control has the key.
    bool FadeInKey(StringRef key, float time);
    bool FadeOutKey(StringRef key, float time);
    bool ToggleKey(StringRef key, float time);
    void FadeInAll(float time);
    void SetWorldPositionAndOrientation(uint32_t index, const Vector3d& at,
                                        const int32_t orientation[3]);
    // An "ef_<effect>_<number>[_<letter>]" event of an embedded-effect bone:
    // places (making when new) the control of that number; false for other
    // names or effects that are not known and infinite.
    bool TriggerEmbeddedEffect(StringRef event, const Vector3d& point, const Quaternion* rotation,
                               const Matrix* world);
    // The sequence is going: the kept instances go with it.
    void DetachSequence(MeshSequence* going);

    // One frame of every control, at the fade alpha.
    void UpdateControls(const Vector3d& camera, float timeStep);

    StringRef GetName() const { return name_; }
    int32_t GetId() const { return id_; }
    E3DHandle GetHandle() const { return E3DHandle::Of(handle_); }
    MeshSequence* GetSequence() const { return sequence_; }
    EffectPackageRecord* GetRecord() const { return record_; }
    EffectPackageFactory& GetFactory() const { return factory_; }
    size_t GetControlCount() const { return controls_.size(); }
    EffectControl& GetControl(size_t index) const { return *controls_[index]; }
    // Places the package's controls are made in (the factory's creation).
    EffectControl& AddControl(StringRef key, StringRef effect);

    // The position the distance fade measures from when there is no sequence.
    Vector3d position;
    int32_t lodAlpha = 255;
    int32_t lastUpdateFrame = -1;

private:
    // Runs act on every control of the key; true when there was one.
    template <class Act>
    bool ForKey(StringRef key, Act act);
    EffectControl* At(uint32_t index) const {
        return index < controls_.size() ? controls_[index].get() : nullptr;
    }

    EffectPackageFactory& factory_;
    StringRef name_;
    int32_t id_;
    MeshSequence* sequence_;
    EffectActionReceiver* object_;
    EffectPackageRecord* record_;
    std::vector<std::unique_ptr<EffectControl>> controls_;
    EngineHandle handle_;
};

// The parts of an embedded-effect event name: "ef_beam_502_b" names effect
// beam, number 502, variant 2 (a..z give 1..26).
struct EmbeddedEventName {
    StringRef effect;
    int32_t number = 0;
    int32_t variant = 0;
};
// False when the name does not begin with "ef_" (any case).
bool ParseEmbeddedEventName(const char* event, EmbeddedEventName& out);

}  // namespace engine3d
