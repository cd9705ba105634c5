#include "knclient/objects/weapons/ClientProjectileState.h"

#include <utility>

#include "knobjects/shared/weapons/Projectile.h"

bool ClientProjectileState::MarkComponentHit(uint16_t targetGuid, uint32_t bits) {
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr || targetGuid == 0) {
        return false;
    }
    for (const auto& target : projectile->GetSplashTargets()) {
        if (target->guid == targetGuid) {
            target->value |= bits;
            return true;
        }
    }
    return false;
}

bool ClientProjectileState::ApplyHits(Projectile& stage) {
    Projectile* projectile = GetProjectile();
    if (projectile == nullptr || projectile == &stage) {
        return false;
    }
    auto& taken = stage.GetSplashTargets();
    auto& kept = projectile->GetSplashTargets();
    for (auto& target : taken) {
        kept.push_back(std::move(target));
    }
    taken.clear();
    // A stage the projectile was no longer waiting for is reported at once
    // rather than left unreported: the count never goes below zero.
    if (projectile->GetPendingStages() > 0) {
        projectile->SetPendingStages(projectile->GetPendingStages() - 1);
    }
    return projectile->GetPendingStages() == 0;
}
