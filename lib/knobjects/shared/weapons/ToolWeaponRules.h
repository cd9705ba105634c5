#pragma once
#include <cstdint>

class GameObject;

// Reach tests shared by the tool weapons: the squared distance between two
// objects' positions against a squared reach; a distance exactly at the
// reach passes.
class ToolWeaponRules {
public:
    static bool WithinReach(const GameObject* a, const GameObject* b, float reach);
};
