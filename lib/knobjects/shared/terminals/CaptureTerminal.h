#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class CaptureTerminalProperties;

// The terminal that holds the capture progress of a base: who is capturing
// it and until when.  Its building relays each change.
class CaptureTerminal : public GameObjectKind<Terminal, ObjectClassId::CaptureTerminal> {
public:
    // Bits of the capture flags.
    enum CaptureFlag : uint32_t {
        kOutsideFacilityBit = 1u << 0,
        kCapturePendingBit = 1u << 1,
        kCaptureToNeutralBit = 1u << 2,
    };

    CaptureTerminal(CaptureTerminalProperties* properties, uint16_t guid);
    ~CaptureTerminal() override;
    void ResolveProperties() override;
    void WriteAuxState(BitStream& stream) override;
    void ReadAuxState(BitStream& stream) override;
    uint32_t GetUseAction(GameObject* user) const override;

    // Stores the three values on every call; a change of the empire or of the
    // neutral flag is announced (CaptureTerminal_CapturingEmpireChanged).
    void SetCapturingEmpire(int32_t empire, uint32_t durationMs, uint8_t value, bool neutralFlag);
    // Server attribute 20: empire in bits 16..23 (plus one), duration in
    // tenths of a second in bits 0..15, value in bits 24..27, neutral flag in
    // bits 28..31.
    void SetCapturingEmpireFromAttribute(uint32_t packed);
    uint32_t GetTimeRemaining() const;
    bool IsCapturing() const;
    int32_t GetCapturingEmpire() const { return mCapturingEmpire; }
    uint32_t GetCaptureEndTime() const { return mCaptureEndTime; }
    uint32_t GetCaptureFlags() const { return mCaptureFlags; }
    void SetOutsideFacility(bool on);
    void SetCapturePending(bool on);
    CaptureTerminalProperties* GetCaptureTerminalProperties() const {
        return mCaptureTerminalProperties;
    }

private:
    void AssignCaptureFlag(uint32_t bit, bool on) {
        mCaptureFlags = on ? (mCaptureFlags | bit) : (mCaptureFlags & ~bit);
    }

    uint32_t mCaptureFlags = 0;
    CaptureTerminalProperties* mCaptureTerminalProperties;
    int32_t mCapturingEmpire = kNeutralEmpire;
    uint32_t mCaptureEndTime = 0;
};
