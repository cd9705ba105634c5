#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "knclient/game/KorvaneFirstPerson.h"

namespace gametest {

// Two models with the animations a test gives them, each played call kept.
class RecordingModels : public FirstPersonModels {
public:
    bool HasModel(Model model) override { return model == kArms || weapon; }
    bool HasAnimation(Model model, StringRef name) override {
        return (model == kArms || weapon) && missing.count(name.c_str()) == 0;
    }
    float GetAnimationLength(Model model, StringRef name) override {
        return HasAnimation(model, name) ? 0.5f : 0.0f;
    }
    bool PlayAnimation(Model model, StringRef name, float, bool) override {
        if (!HasAnimation(model, name)) {
            return false;
        }
        played.push_back(std::to_string(model) + ":" + name.c_str());
        return true;
    }
    void StopAnimations(Model) override {}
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
    void SetSwapPackage(Model, StringRef name) override { swapPackage = name.c_str(); }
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
};

}  // namespace gametest
