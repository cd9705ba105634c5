/*
 * Tracks a capture in progress: which empire is taking the terminal, whether it goes to neutral,
 * and when the time ends. SetCapturingEmpireFromAttribute unpacks one 32-bit value for
 * SetCapturingEmpire, which stores the state and delivers a message when the empire or the neutral
 * flag changes. GetUseAction and IsCapturing read that state, and the pending bit also travels in
 * the auxiliary stream.
 */
#include "knobjects/shared/terminals/CaptureTerminal.h"

#include "core/BitStream.h"
#include "core/GameClock.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/terminals/CaptureTerminalProperties.h"

CaptureTerminal::CaptureTerminal(CaptureTerminalProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mCaptureTerminalProperties(properties) {}

CaptureTerminal::~CaptureTerminal() = default;

void CaptureTerminal::ResolveProperties() {
    Terminal::ResolveProperties();
    if (GetManager() != nullptr) {
        // Replaces the record given to the constructor with the one found by class name; without a
        // manager the constructor's record stays.
        mCaptureTerminalProperties = GetManager()->FindCaptureTerminalProperties(GetClassName());
    }
}

void CaptureTerminal::SetOutsideFacility(bool on) {
    AssignCaptureFlag(kOutsideFacilityBit, on);
}

void CaptureTerminal::SetCapturePending(bool on) {
    AssignCaptureFlag(kCapturePendingBit, on);
}

void CaptureTerminal::SetCapturingEmpire(int32_t empire, uint32_t durationMs, uint8_t value,
                                         bool neutralFlag) {
    const int32_t oldEmpire = mCapturingEmpire;
    const bool oldNeutral = (mCaptureFlags & kCaptureToNeutralBit) != 0;
    mCapturingEmpire = empire;
    AssignCaptureFlag(kCaptureToNeutralBit, neutralFlag);
    // The end time moves even when no message follows, so a repeated call for the same empire
    // restarts the countdown silently.
    mCaptureEndTime = GameClock::Get()->now + durationMs;
    if (empire == oldEmpire && neutralFlag == oldNeutral) {
        return;
    }
    CaptureTerminalCapturingEmpireChangedMessage message(this, oldEmpire, empire, value,
                                                         neutralFlag);
    Deliver(message);
}

void CaptureTerminal::SetCapturingEmpireFromAttribute(uint32_t packed) {
    // Example: 0x00020096 gives empire 2 - 1 = 1 and 150 * 100 = 15000 ms, with value 0 and
    // neutral false. An empire byte of 0 gives -1.
    const int32_t empire = static_cast<int32_t>((packed >> 16) & 0xFFu) - 1;
    const uint32_t duration = (packed & 0xFFFFu) * 100u;
    const uint8_t value = (packed & 0x0F000000u) != 0 ? 1 : 0;
    const bool neutral = (packed & 0xF0000000u) != 0;
    SetCapturingEmpire(empire, duration, value, neutral);
}

uint32_t CaptureTerminal::GetTimeRemaining() const {
    const uint32_t now = GameClock::Get()->now;
    // Compared before subtracting, since the unsigned difference would wrap to a huge number once
    // the end has passed.
    return mCaptureEndTime > now ? mCaptureEndTime - now : 0;
}

bool CaptureTerminal::IsCapturing() const {
    // A neutral capturing empire means no capture unless the neutral bit is set as well.
    if (mCapturingEmpire == kNeutralEmpire && (mCaptureFlags & kCaptureToNeutralBit) == 0) {
        return false;
    }
    return mCapturingEmpire != GetEmpire();
}

uint32_t CaptureTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    if ((mCaptureFlags & kOutsideFacilityBit) == 0 && user->GetCarriedBallType() == 1 &&
        user->GetEmpire() == GetEmpire() && mCapturingEmpire == kNeutralEmpire) {
        return 32;
    }
    return (mCaptureFlags & kCapturePendingBit) != 0 ? 92 : 82;
}

void CaptureTerminal::WriteAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    Terminal::WriteAuxState(stream);
    // The outside bit is not written here, so writer and reader must already agree on it;
    // otherwise the reader would be one bit off for what follows.
    if ((mCaptureFlags & kOutsideFacilityBit) == 0) {
        stream.WriteUInt32((mCaptureFlags & kCapturePendingBit) != 0 ? 1u : 0u, 1);
    }
}

void CaptureTerminal::ReadAuxState(BitStream& stream) {
    if (!TestFlag(kFlagAuxState)) {
        return;
    }
    Terminal::ReadAuxState(stream);
    if ((mCaptureFlags & kOutsideFacilityBit) == 0) {
        AssignCaptureFlag(kCapturePendingBit, stream.ReadUInt32(1) != 0);
    }
}
