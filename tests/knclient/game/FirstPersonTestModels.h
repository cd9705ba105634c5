/*
 * Stands in for the first-person view's arms and weapon models, so a test can steer what the view
 * is told and then read back what the view asked for. Two settings a test changes, the weapon flag
 * and the set of missing names, decide the answers about models and animations; most other calls
 * only write to public containers. Some of these keep a history in call order, others just the
 * last value for a model or effect. Nothing clears them, so a test that looks at one step has to
 * clear them itself or compare with what was there before.
 */
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "knclient/game/view/KorvaneFirstPerson.h"

namespace gametest {

// Two models with the animations a test gives them, each played call kept.
class RecordingModels : public FirstPersonModels {
public:
    bool HasModel(Model model) override { return model == kArms || weapon; }
    // Names are present unless listed as missing, and that one list covers both models: putting
    // "fire" in it removes "fire" from the arms and the weapon alike.
    bool HasAnimation(Model model, StringRef name) override {
        return (model == kArms || weapon) && missing.count(name.c_str()) == 0;
    }
    float GetAnimationLength(Model model, StringRef name) override {
        // Every animation present lasts half a second, so a test can work out when one ends; an
        // absent one gives 0.
        return HasAnimation(model, name) ? 0.5f : 0.0f;
    }
    bool PlayAnimation(Model model, StringRef name, float, bool) override {
        // A refused play leaves no entry, so the list holds just the plays that succeeded.
        if (!HasAnimation(model, name)) {
            return false;
        }
        played.push_back(std::to_string(model) + ":" + name.c_str());
        return true;
    }
    void StopAnimations(Model) override {}
    // Each value is appended, so a fade can be checked step by step, while the pass states and
    // texture factor below keep the latest value.
    void SetAlpha(Model model, uint8_t value) override { alpha[model].push_back(value); }
    void SetFirstPassState(Model model, int32_t state) override { firstPass[model] = state; }
    void SetTextureFactor(Model model, uint32_t factor) override { textureFactor[model] = factor; }
    void SetSecondPassMaterial(Model model, StringRef name) override {
        secondPass[model] = name.c_str();
    }

    bool weapon = true;
    std::set<std::string> missing;
    std::vector<std::string> played;
    std::map<int, std::vector<int>> alpha;
    std::map<int, int32_t> firstPass;
    std::map<int, uint32_t> textureFactor;
    std::map<int, std::string> secondPass;
    void SetSkinVisible(Model, StringRef skin, bool visible) override {
        if (visible) {
            shownSkins.push_back(skin.c_str());
        } else {
            ++hiddenSkins;
        }
    }
    void SetSkin(Model, StringRef skin) override { appliedSkin = skin.c_str(); }
    void SetSwapPackage(Model, StringRef name) override {
        swapPackage = name.c_str();
        ++swapPackages;
    }
    int swapPackages = 0;
    // Removals share the list with swaps, written as "model:-", so a test can see that old
    // materials went before new ones came.
    void RemoveMaterials(Model model) override { swaps.push_back(std::to_string(model) + ":-"); }
    void SwapMaterial(Model model, StringRef from, StringRef to) override {
        swaps.push_back(std::to_string(model) + ":" + from.c_str() + ">" + to.c_str());
    }
    std::vector<std::string> shownSkins;
    int hiddenSkins = 0;
    std::string appliedSkin;
    std::string swapPackage;
    std::vector<std::string> swaps;
    void TriggerEffect(StringRef name) override { effects.push_back(name.c_str()); }
    std::vector<std::string> effects;

    // The parameter hides the member flag of the same name: the pointer is recorded and tested
    // here, and the flag stays as it was.
    bool BuildModels(Weapon* weapon, bool heavyArmor) override {
        builds.push_back(weapon);
        return heavyArmor && weapon != nullptr;
    }
    void FadeEffect(StringRef name, bool in, float seconds) override {
        // The number is cut to three characters, not rounded: 0.25 prints as "0.250000" and is
        // kept as "0.2".
        fades.push_back(std::string(name.c_str()) + (in ? " in " : " out ") +
                        std::to_string(seconds).substr(0, 3));
    }
    void CreateEffect(Effect effect, StringRef name, uint16_t owner, uint32_t collision) override {
        created.push_back({effect, name.c_str(), owner, collision});
        live.insert(effect);
    }
    void ReleaseEffect(Effect effect, float) override {
        // Releasing an effect that is not live leaves no entry, so a second release in a row does
        // not show up.
        if (live.erase(effect) != 0) {
            released.push_back(effect);
        }
    }
    bool HasEffect(Effect effect) override { return live.count(effect) != 0; }
    void PlaceEffect(Effect effect, const Vector3d& point, const std::array<int32_t, 3>&) override {
        placed[effect] = point;
    }
    void SetScrollSpeed(float speed) override { scrollSpeeds.push_back(speed); }
    void PlaceArms(const Vector3d& position, const std::array<int32_t, 3>& angles,
                   const Vector3d& pivot) override {
        armsPosition = position;
        armsAngles = angles;
        armsPivot = pivot;
    }
    void Draw(Model model, float, const Vector3d&) override { ++draws[model]; }
    void AdvanceAnimations(Model model, float) override { ++advances[model]; }
    void SetAnimationFrame(Model model, StringRef name, float seconds) override {
        // Four characters are kept here, so half a second reads "@0.50".
        frames.push_back(std::to_string(model) + ":" + name.c_str() + "@" +
                         std::to_string(seconds).substr(0, 4));
    }
    // "model:name@seconds" of each pose set.
    std::vector<std::string> frames;

    struct Created {
        Effect effect;
        std::string name;
        uint16_t owner;
        uint32_t collision;
    };
    // Weapons the models were built for (null: bare arms).
    std::vector<Weapon*> builds;
    // "name in|out seconds" of each fade.
    std::vector<std::string> fades;
    std::vector<Created> created;
    std::vector<Effect> released;
    std::set<Effect> live;
    std::map<Effect, Vector3d> placed;
    std::vector<float> scrollSpeeds;
    Vector3d armsPosition;
    // The braces zero the angles, which would otherwise be indeterminate until the first
    // placement.
    std::array<int32_t, 3> armsAngles{};
    Vector3d armsPivot;
    std::map<int, int> draws;
    std::map<int, int> advances;
};

}  // namespace gametest
