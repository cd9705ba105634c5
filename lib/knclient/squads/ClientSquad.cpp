#include "knclient/squads/ClientSquad.h"

ClientSquad::ClientSquad(SquadManager& manager, int32_t id) {
    SetManager(&manager, id);
}

ClientSquadMember::ClientSquadMember() {
    UpdateColor();
}

uint32_t ClientSquadMember::SquadColor(int32_t platoonPosition) {
    switch (platoonPosition) {
        case 1:
            return 0xFF9640FFu;
        case 2:
            return 0xFFFF8200u;
        default:
            return 0xFFFFDC00u;
    }
}

void ClientSquadMember::UpdateColor() {
    mColor = SquadColor(IsInPlatoon() ? GetPlatoonPosition() : 0);
}

void ClientSquadMember::FlashIcon() {
    SetClientFlag(kFlagFlashing, true);
    mFlashCount = kFlashSteps;
    ++mFlashesStarted;
}

void ClientSquadMember::StepFlash() {
    if ((mClientFlags & kFlagFlashing) == 0) {
        return;
    }
    if (--mFlashCount <= 0) {
        mFlashCount = 0;
        SetClientFlag(kFlagFlashing, false);
    }
}
