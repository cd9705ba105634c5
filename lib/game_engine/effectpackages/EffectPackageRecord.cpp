/*
 * Builds one package definition and answers lookups on it. BeginSwapPackage opens a swap package,
 * SetSwapMaterial fills in its rules through current_, and EndSwapPackage closes it; the match and
 * gather calls walk the stored packages in map order. Packages and rules are held by unique_ptr
 * inside the maps, so their addresses stay put while other names are added, and current_ and the
 * gathered pointers depend on that.
 */
#include "game_engine/effectpackages/EffectPackageRecord.h"

#include <cstring>

#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshSystem.h"

namespace engine3d {

SwapRule& SwapPackage::FindOrCreateRule(StringRef ruleName) {
    std::unique_ptr<SwapRule>& slot = rules_[ruleName];
    if (slot == nullptr) {
        slot = std::make_unique<SwapRule>();
        slot->name = ruleName;
        // Decided once, when the rule is made; the name is also the map key, so the flag cannot go
        // out of date.
        if (std::strchr(ruleName.c_str(), '+') != nullptr) {
            slot->flags |= SwapRule::kPlus;
        }
    }
    return *slot;
}

void SwapPackage::SetMaterial(StringRef ruleName, StringRef material) {
    SwapRule& rule = FindOrCreateRule(ruleName);
    rule.material = material;
    rule.flags |= SwapRule::kMaterial;
}

bool SwapPackage::Matches(const MeshSystem& system) const {
    for (const auto& [ruleName, rule] : rules_) {
        if (system.UsesMaterial(ruleName)) {
            return true;
        }
    }
    return false;
}

bool SwapPackage::Matches(const Mesh& mesh) const {
    for (const auto& [ruleName, rule] : rules_) {
        if (mesh.UsesMaterial(ruleName)) {
            return true;
        }
    }
    return false;
}

// Rebuilds the shared entries_ vector on each call. The mask drops kPlus, so a rule with flags 0x9
// gives an entry with 0x1.
const std::vector<SwapPackageEntry>& SwapPackage::Entries() const {
    entries_.clear();
    for (const auto& [ruleName, rule] : rules_) {
        // The rule's material, lighting and hidden bits are the entry's
        // swap, other and hide bits.
        entries_.push_back(
            {ruleName, rule->material,
             rule->flags & (SwapRule::kMaterial | SwapRule::kLighting | SwapRule::kHidden)});
    }
    return entries_;
}

void EffectPackageRecord::Reset() {
    effects.clear();
    swaps_.clear();
    // It may point into swaps_ or at orphan_, both emptied here.
    current_ = nullptr;
    orphan_.reset();
    lodEnabled = false;
}

void EffectPackageRecord::BeginSwapPackage(StringRef swapName) {
    auto made = std::make_unique<SwapPackage>(swapName);
    // Taken before the move below; moving the unique_ptr leaves the package at the same address.
    current_ = made.get();
    if (swaps_.count(swapName) != 0) {
        // The first definition stays in force; this one's rules go nowhere.
        orphan_ = std::move(made);
        return;
    }
    orphan_.reset();
    swaps_[swapName] = std::move(made);
}

void EffectPackageRecord::SetSwapMaterial(StringRef rule, StringRef material) {
    if (current_ != nullptr) {
        current_->SetMaterial(rule, material);
    }
}

void EffectPackageRecord::EndSwapPackage() {
    current_ = nullptr;
    orphan_.reset();
}

SwapPackage* EffectPackageRecord::FindSwapPackage(StringRef swapName) const {
    auto it = swaps_.find(swapName);
    return it != swaps_.end() ? it->second.get() : nullptr;
}

// Appends to out without clearing it. The pointers lead into the stored rules, so they see later
// SetMaterial calls and end with Reset.
void EffectPackageRecord::GatherSwapMaterials(StringRef rule,
                                              std::vector<const StringRef*>& out) const {
    for (const auto& [swapName, swap] : swaps_) {
        auto it = swap->GetRules().find(rule);
        if (it != swap->GetRules().end()) {
            out.push_back(&it->second->material);
        }
    }
}

bool EffectPackageRecord::AnySwapMatches(const MeshSystem& system) const {
    for (const auto& [swapName, swap] : swaps_) {
        if (swap->Matches(system)) {
            return true;
        }
    }
    return false;
}

bool EffectPackageRecord::AnySwapMatches(const Mesh& mesh) const {
    for (const auto& [swapName, swap] : swaps_) {
        if (swap->Matches(mesh)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine3d
