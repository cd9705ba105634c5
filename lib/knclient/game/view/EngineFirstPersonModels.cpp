// The first-person models over the engine's model instances.
#include "knclient/game/view/EngineFirstPersonModels.h"

#include <utility>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The heavy exo-suit arm packages by empire (AU, OL, ZU).
constexpr const char* kHeavyArmPackages[] = {"fp_hvytr_dualcycler", "fp_olhev_falcon",
                                             "fp_zuhev_comet"};

}  // namespace FILE_LOCAL
}  // namespace

using engine3d::E3DHandle;

// The engine is kept by reference and still used by the destructor, so it must outlive this
// object.
EngineFirstPersonModels::EngineFirstPersonModels(engine3d::Engine3d& engine,
                                                 WeaponModelName modelName)
    : mEngine(engine), mModelName(std::move(modelName)) {}

EngineFirstPersonModels::~EngineFirstPersonModels() {
    ReleaseAll();
}

// Clears each handle it releases, so a second call finds nothing left to release; both
// BuildInstances and ReleaseAll rely on this. The weapon goes before the arms because it hangs on
// their hand, and each model's animation systems go before the sequence they were created on.
void EngineFirstPersonModels::Release() {
    // The package and the effects that hang on the models go with them.
    ReleaseEffects();
    for (Model model : {kWeapon, kArms}) {
        Instance& instance = mModels[model];
        for (E3DHandle system : instance.animations) {
            (void)mEngine.ReleaseAnimationSystem(system);
        }
        instance.animations.clear();
        if (!instance.sequence.IsNull()) {
            if (model == kWeapon) {
                (void)mEngine.DetachSequence(instance.sequence);
            }
            (void)mEngine.ReleaseMeshSequence(instance.sequence);
        }
        instance.sequence = {};
    }
    // -1 means no weapon model has been searched, and GetMuzzlePose then fails; 0 is a valid bone,
    // the root.
    mMuzzleBone = -1;
}

// Gives a null handle both for an unnamed model and for one the engine could not create, so
// callers need a single IsNull test.
E3DHandle EngineFirstPersonModels::MakeSequence(StringRef name) {
    if (Unnamed(name)) {
        return {};
    }
    const E3DHandle sequence = mEngine.CreateMeshSequence(name);
    if (!sequence.IsNull()) {
        // Seen from the eye: never a coarser level.
        mEngine.SetForceFullRes(sequence, true);
    }
    return sequence;
}

// Appends, so the order of the calls is the order FindAnimation searches in. A package that yields
// no system is skipped, and the model keeps those it already has.
void EngineFirstPersonModels::AddAnimations(Instance& instance, StringRef package) {
    const E3DHandle system = mEngine.CreateAnimationSystem(instance.sequence, package);
    if (!system.IsNull()) {
        instance.animations.push_back(system);
    }
}

// Returns true only when the heavy suit's weapon model was built as the arms. False covers the
// ordinary build as well as each failure, so it does not tell whether a model exists; HasModel
// does.
bool EngineFirstPersonModels::BuildInstances(Weapon* weapon, bool heavyArmor,
                                             StringRef weaponModel) {
    // The handles are overwritten below, so the old instances have to be released first or they
    // could no longer be reached.
    Release();
    Instance& arms = mModels[kArms];
    if (weapon != nullptr && heavyArmor) {
        // The heavy suit's weapon model is the arms, with the weapon's own
        // package and the empire's arm package.
        arms.sequence = MakeSequence(weaponModel);
        // There is no fallback to the bare hands here: both models stay empty, and CreatePackage
        // then finds no model to put the effects on.
        if (arms.sequence.IsNull()) {
            return false;
        }
        AddAnimations(arms, weaponModel);
        const int32_t empire = weapon->GetEmpire();
        // Guards the table index: empire 1 adds "fp_olhev_falcon", while a value outside 0 to 2
        // leaves the arms with the weapon's package alone.
        if (empire >= 0 && empire <= 2) {
            AddAnimations(arms, StringRef(FILE_LOCAL::kHeavyArmPackages[empire]));
        }
        BindAnimationSlots(kArms);
        // kWeapon stays empty on this path, which makes ActiveModel answer kArms, so the weapon's
        // effects go on the arms.
        return true;
    }
    arms.sequence = MakeSequence(StringRef("fp_bare_hands"));
    if (arms.sequence.IsNull()) {
        return false;
    }
    // The arms' moves for the held weapon come before the bare hands' and
    // the generic ones: the first package that has an animation plays it.
    if (weapon != nullptr && !Unnamed(weaponModel)) {
        AddAnimations(arms, weaponModel);
    }
    AddAnimations(arms, StringRef("fp_bare_hands"));
    AddAnimations(arms, StringRef("fp_generic_weapon"));
    // Has to follow the last AddAnimations: it walks the systems present now, and one added later
    // would have no slots, so its events would reach no listener through them.
    BindAnimationSlots(kArms);
    if (weapon == nullptr) {
        return false;
    }
    Instance& held = mModels[kWeapon];
    held.sequence = MakeSequence(weaponModel);
    // The arms are complete by now, so a weapon without a model still leaves working bare hands.
    if (held.sequence.IsNull()) {
        return false;
    }
    if (!mEngine.AttachSequence(held.sequence, arms.sequence, StringRef("bip01_r_hand"))) {
        // A weapon that does not hang on the hand would float: drop it.
        (void)mEngine.ReleaseMeshSequence(held.sequence);
        // No animation system has been made for the weapon yet, so clearing the sequence is all
        // that is left to undo.
        held.sequence = {};
        return false;
    }
    AddAnimations(held, weaponModel);
    BindAnimationSlots(kWeapon);
    // Reads the weapon's sequence, so it can only run once that is set and attached.
    FindMuzzleBone(*weapon);
    return false;
}

// Under the heavy suit this is false for kWeapon even with a weapon held, since its model stands
// in as the arms.
bool EngineFirstPersonModels::HasModel(Model model) {
    return !mModels[model].sequence.IsNull();
}

// The first system with the trigger wins: if the held weapon's package and "fp_bare_hands" both
// have "holster", the arms use the weapon's. The length, play and frame calls all come through
// here, so they agree on the system.
E3DHandle EngineFirstPersonModels::FindAnimation(Model model, StringRef name) {
    for (E3DHandle system : mModels[model].animations) {
        if (mEngine.HasTrigger(system, name) != 0) {
            return system;
        }
    }
    return {};
}

bool EngineFirstPersonModels::HasAnimation(Model model, StringRef name) {
    return !FindAnimation(model, name).IsNull();
}

float EngineFirstPersonModels::GetAnimationLength(Model model, StringRef name) {
    const E3DHandle system = FindAnimation(model, name);
    // 0 also stands for an animation no package has; HasAnimation tells the two apart.
    return system.IsNull() ? 0.0f : mEngine.GetAnimationDuration(system, name);
}

bool EngineFirstPersonModels::PlayAnimation(Model model, StringRef name, float rate, bool loop) {
    // Whether an animation loops is its package entry's: the flag only
    // states what the view expects.
    (void)loop;
    const E3DHandle system = FindAnimation(model, name);
    if (system.IsNull()) {
        return false;
    }
    // The engine call needs this argument, but its value is not read afterwards.
    int32_t second = 0;
    return mEngine.TriggerAnimation(system, name, rate, E3DHandle{}, second);
}

void EngineFirstPersonModels::StopAnimations(Model model) {
    // Goes through all the model's systems, since different packages may be playing at once.
    for (E3DHandle system : mModels[model].animations) {
        (void)mEngine.ReleaseAllInfluence(system, false);
    }
}

// Goes straight to the current instance and is not remembered here, as with the setters below. A
// call without a model is dropped, and a rebuilt model needs its settings applied again.
void EngineFirstPersonModels::SetAlpha(Model model, uint8_t alpha) {
    if (HasModel(model)) {
        (void)mEngine.SetAlpha(mModels[model].sequence, alpha, 0, 0, true);
    }
}

void EngineFirstPersonModels::SetFirstPassState(Model model, int32_t state) {
    // The engine takes only on or off here, so states 1 and 2 have the same effect.
    if (HasModel(model)) {
        (void)mEngine.SetFirstPassState(mModels[model].sequence, state != 0, true);
    }
}

void EngineFirstPersonModels::SetTextureFactor(Model model, uint32_t factor) {
    if (HasModel(model)) {
        (void)mEngine.SetTfactor(mModels[model].sequence, factor, true);
    }
}

void EngineFirstPersonModels::SetSecondPassMaterial(Model model, StringRef name) {
    if (!HasModel(model)) {
        return;
    }
    // An unnamed material means taking the second pass off, not setting an empty one.
    if (Unnamed(name)) {
        (void)mEngine.RemoveSecondPassMaterial(mModels[model].sequence, true);
    } else {
        (void)mEngine.SetSecondPassMaterial(mModels[model].sequence, name, true);
    }
}

void EngineFirstPersonModels::SetSkinVisible(Model model, StringRef skin, bool visible) {
    if (!HasModel(model)) {
        return;
    }
    if (visible) {
        (void)mEngine.ShowMaterial(mModels[model].sequence, skin, 0);
    } else {
        (void)mEngine.HideMaterial(mModels[model].sequence, skin, 0);
    }
}

void EngineFirstPersonModels::SetSkin(Model model, StringRef skin) {
    if (HasModel(model)) {
        (void)mEngine.SetSkin(mModels[model].sequence, skin, StringRef());
    }
}

void EngineFirstPersonModels::SetSwapPackage(Model model, StringRef name) {
    if (HasModel(model)) {
        (void)mEngine.SetSwapPackage(mModels[model].sequence, name, StringRef());
    }
}

void EngineFirstPersonModels::RemoveMaterials(Model model) {
    if (HasModel(model)) {
        (void)mEngine.RemoveMaterial(mModels[model].sequence, StringRef());
    }
}

void EngineFirstPersonModels::SwapMaterial(Model model, StringRef from, StringRef to) {
    if (HasModel(model)) {
        (void)mEngine.SwapMaterial(mModels[model].sequence, from, to, StringRef());
    }
}

void EngineFirstPersonModels::PlaceArms(const Vector3d& position,
                                        const std::array<int32_t, 3>& angles,
                                        const Vector3d& pivot) {
    // One placement also serves the heavy suit, whose arms are the weapon model.
    if (HasModel(kArms)) {
        // The weapon hangs on the arms and follows them.
        (void)mEngine.SetPosRotOffset(mModels[kArms].sequence, 0, position, angles.data(), pivot);
    }
}

void EngineFirstPersonModels::Draw(Model model, float seconds, const Vector3d& camera) {
    if (HasModel(model)) {
        (void)mEngine.RenderMeshSequence(mModels[model].sequence, seconds, camera);
    }
}

// Moves the model's animations on without a render call, for a frame in which it is not drawn.
void EngineFirstPersonModels::AdvanceAnimations(Model model, float seconds) {
    if (HasModel(model)) {
        (void)mEngine.ProcessAnims(mModels[model].sequence, seconds);
    }
}
