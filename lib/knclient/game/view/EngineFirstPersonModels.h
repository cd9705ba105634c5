#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/game/view/KorvaneFirstPerson.h"

namespace engine3d {
class Engine3d;
}

// The first-person view's two models as engine model instances: the arms
// (bare arms, or the heavy exo-suit weapon model) and the held weapon
// attached to the arms' right hand, each with its animation systems.
class EngineFirstPersonModels : public FirstPersonModels {
public:
    // The weapon's first-person model name (null: the weapon has none, so
    // only the bare arms are built).
    using WeaponModelName = std::function<StringRef(const Weapon&)>;

    explicit EngineFirstPersonModels(engine3d::Engine3d& engine,
                                     WeaponModelName modelName = WeaponModelName());
    ~EngineFirstPersonModels() override;
    EngineFirstPersonModels(const EngineFirstPersonModels&) = delete;
    EngineFirstPersonModels& operator=(const EngineFirstPersonModels&) = delete;

    bool HasModel(Model model) override;
    bool HasAnimation(Model model, StringRef name) override;
    float GetAnimationLength(Model model, StringRef name) override;
    bool PlayAnimation(Model model, StringRef name, float rate, bool loop) override;
    void StopAnimations(Model model) override;
    void SetAlpha(Model model, uint8_t alpha) override;
    void SetFirstPassState(Model model, int32_t state) override;
    void SetTextureFactor(Model model, uint32_t factor) override;
    void SetSecondPassMaterial(Model model, StringRef name) override;
    void SetSkinVisible(Model model, StringRef skin, bool visible) override;
    void SetSkin(Model model, StringRef skin) override;
    void SetSwapPackage(Model model, StringRef name) override;
    void RemoveMaterials(Model model) override;
    void SwapMaterial(Model model, StringRef from, StringRef to) override;
    bool BuildModels(Weapon* weapon, bool heavyArmor) override;
    void PlaceArms(const Vector3d& position, const std::array<int32_t, 3>& angles,
                   const Vector3d& pivot) override;
    void Draw(Model model, float seconds, const Vector3d& camera) override;
    void AdvanceAnimations(Model model, float seconds) override;
    void ReleaseModels() override { Release(); }

    // The model's engine instance (null when it has none).
    engine3d::E3DHandle GetSequence(Model model) const { return mModels[model].sequence; }

    // --- animation events and the muzzle (EngineFirstPersonAnimation.cpp) -------
    // The weapon's own muzzle bone name (null: it names none; the model's
    // "ef_muzzlea", else "muzzlea", stands in).
    using MuzzleName = std::function<StringRef(const Weapon&)>;
    void SetMuzzleName(MuzzleName muzzleName) { mMuzzleName = std::move(muzzleName); }
    void SetAnimationSink(engine3d::E3D_AnimationCallback* sink) override;
    bool GetMuzzlePose(Vector3d& position, std::array<int32_t, 3>& angles) override;
    // The weapon model's muzzle bone (-1 without a weapon model).
    int32_t GetMuzzleBone() const { return mMuzzleBone; }

private:
    // Hands the engine's events on to whichever sink is installed now: the
    // animation systems keep this one callback while the view comes and goes.
    class AnimationForwarder : public engine3d::E3D_AnimationCallback {
    public:
        void AnimationDone(int slot) override;
        void AnimationEvent(int slot, float time) override;
        engine3d::E3D_AnimationCallback* sink = nullptr;
    };
    // Reserves the view's slots on each animation system of the model and
    // binds the ones whose events the view takes.
    void BindAnimationSlots(Model model);
    void FindMuzzleBone(const Weapon& weapon);
    AnimationForwarder mForwarder;
    MuzzleName mMuzzleName;
    int32_t mMuzzleBone = -1;
    // --- end of animation events and the muzzle ---------------------------------

private:
    struct Instance {
        engine3d::E3DHandle sequence;
        std::vector<engine3d::E3DHandle> animations;
    };
    // Releases both models, the weapon first (it hangs on the arms).
    void Release();
    // A null or empty name names nothing.
    static bool Unnamed(StringRef name) { return name.IsNull() || name.IsEmpty(); }
    engine3d::E3DHandle MakeSequence(StringRef name);
    void AddAnimations(Instance& instance, StringRef package);
    // The animation system of the model that has the animation (null: none).
    engine3d::E3DHandle FindAnimation(Model model, StringRef name);

    engine3d::Engine3d& mEngine;
    WeaponModelName mModelName;
    std::array<Instance, 2> mModels;

    // --- the weapon's effect package, the view's own effects, the
    // chainblade's scroll, the light at the camera and the cycling part's
    // frame (EngineFirstPersonEffects.cpp) ---------------------------------
public:
    // The weather's light at an outdoor point (false: none applies there).
    using OutdoorLight =
        std::function<bool(const Vector3d& position, std::array<float, 3>& colour)>;
    void SetOutdoorLight(OutdoorLight light) { mOutdoorLight = std::move(light); }

    void TriggerEffect(StringRef name) override;
    void FadeEffect(StringRef name, bool in, float seconds) override;
    void CreateEffect(Effect effect, StringRef name, uint16_t owner, uint32_t collision) override;
    void ReleaseEffect(Effect effect, float fade) override;
    bool HasEffect(Effect effect) override;
    void ShowEffect(Effect effect, bool shown) override;
    void PlaceEffect(Effect effect, const Vector3d& point,
                     const std::array<int32_t, 3>& angles) override;
    void SetScrollSpeed(float speed) override;
    void LightAt(const Vector3d& camera) override;
    void SetAnimationFrame(Model model, StringRef name, float seconds) override;
    // Lets go of what tells whether the camera is outdoors (made again on
    // the next light query).
    void ReleasePortal() override;

    // The weapon's effect package (null without a weapon or a package of
    // its model's name) and the index of its "active" effect (-1: none).
    engine3d::E3DHandle GetEffectPackage() const { return mPackage; }
    int32_t GetActiveEffectIndex() const { return mActiveIndex; }
    // The view's own effect (null when it has none).
    engine3d::E3DHandle GetEffect(Effect effect) const;

private:
    // The models the interface's build makes (EngineFirstPersonModels.cpp).
    // `weaponModel` is the weapon's first-person model name (null without).
    bool BuildInstances(Weapon* weapon, bool heavyArmor, StringRef weaponModel);
    // The package of the weapon's model on the model that shows it.
    void CreatePackage(const Weapon& weapon, StringRef weaponModel);
    // The package and the effects that hang on the models (each release of
    // the models runs it first).
    void ReleaseEffects();
    // Effects, models and the portal membership, at the end.
    void ReleaseAll();
    // The weapon model, else the arms (bare hands or heavy arms).
    Model ActiveModel() const;
    // The view's own effect slot (null for the package's "active").
    engine3d::E3DHandle* OwnEffect(Effect effect);

    engine3d::E3DHandle mPackage;
    int32_t mActiveIndex = -1;
    std::array<engine3d::E3DHandle, 3> mEffects;
    engine3d::E3DHandle mMembership;
    OutdoorLight mOutdoorLight;
};
