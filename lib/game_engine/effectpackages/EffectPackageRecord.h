#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/SwapPackage.h"

namespace engine3d {

class Mesh;
class MeshSystem;

// One material rule of a swap package: what replaces, relights or hides the
// material the rule is named after.
struct SwapRule {
    static constexpr uint32_t kMaterial = 0x1, kLighting = 0x2, kHidden = 0x4, kPlus = 0x8;
    uint32_t flags = 0;
    StringRef name;
    StringRef material;
    StringRef lighting;
};

// A named set of material rules that the mesh code applies to a model.
class SwapPackage {
public:
    explicit SwapPackage(StringRef packageName) : name(packageName) {}

    // The rule of that name, made (with the '+' flag when its name holds one)
    // when missing.
    SwapRule& FindOrCreateRule(StringRef ruleName);
    void SetMaterial(StringRef ruleName, StringRef material);
    // Drops every rule.
    void Clear() { rules_.clear(); }
    // Whether any rule names a material of the mesh system.
    bool Matches(const MeshSystem& system) const;
    // Whether any rule names a material of the mesh.
    bool Matches(const Mesh& mesh) const;
    const std::map<StringRef, std::unique_ptr<SwapRule>>& GetRules() const { return rules_; }
    // The rules in the form the mesh code reads, in map order; valid until the
    // next call.
    const std::vector<SwapPackageEntry>& Entries() const;

    StringRef name;

private:
    std::map<StringRef, std::unique_ptr<SwapRule>> rules_;
    mutable std::vector<SwapPackageEntry> entries_;
};

// One effect line of a definition: the key the game fades it by, the effect
// script and the bone it sits on ("nobone" for none).
struct PackageEffectDef {
    StringRef key;
    StringRef effect;
    StringRef bone;
};

// A package definition of the "epackage" database.
class EffectPackageRecord {
public:
    explicit EffectPackageRecord(StringRef recordName) : name(recordName) {}

    // Back to an empty definition: no effects, no swap packages, no fade.
    void Reset();

    // Opens a swap package of that name as the current one; a name the record
    // has already keeps its first definition, and the new one only collects
    // the rules up to EndSwapPackage.
    void BeginSwapPackage(StringRef swapName);
    // On the current swap package; nothing without one.
    void SetSwapMaterial(StringRef rule, StringRef material);
    void EndSwapPackage();
    SwapPackage* GetCurrentSwap() const { return current_; }
    SwapPackage* FindSwapPackage(StringRef swapName) const;
    // The replacement-material fields of every swap package's rule of that
    // name, in map order.
    void GatherSwapMaterials(StringRef rule, std::vector<const StringRef*>& out) const;
    bool AnySwapMatches(const MeshSystem& system) const;
    bool AnySwapMatches(const Mesh& mesh) const;
    const std::map<StringRef, std::unique_ptr<SwapPackage>>& GetSwaps() const { return swaps_; }

    StringRef name;
    bool lodEnabled = false;
    float lodNear = 0;
    float lodFar = 0;
    std::vector<PackageEffectDef> effects;

private:
    std::map<StringRef, std::unique_ptr<SwapPackage>> swaps_;
    // The swap package being defined; a rejected duplicate is held here
    // (owned by orphan_) until the definition ends.
    SwapPackage* current_ = nullptr;
    std::unique_ptr<SwapPackage> orphan_;
};

}  // namespace engine3d
