#pragma once
#include <cstdint>

#include "ui/UIBaseObject.h"
#include "ui/UINotificationServer.h"

// The UI's tick counter (ticks of 1/60 s), advanced by the UI manager every
// frame by the ticks that elapsed, and the notification server that tells
// its observers about every tick.  Not a widget.  Every clock registers
// itself with the manager while it lives.
class UIClock : public UIBaseObject, public UINotificationServer {
public:
    UIClock();
    ~UIClock() override;

    int32_t TypeId() const override { return UITypeId::Clock; }
    UIRef<UIBaseObject> Clone() const override;

    // Raises the count by n and sends code 0 once to every observer, then
    // n - 1 more times to the ordinary ones only; nothing for 0.
    void Advance(uint32_t ticks);
    uint32_t GetTickCount() const { return mTickCount; }

    // The time base of the whole toolkit, made (with the manager) on first
    // use and destroyed with the manager.
    static UIClock* GetGlobal();

    // Moves an observer from the clock it watches to `next` (null: none)
    // and returns the clock it now watches.  The old clock is left alone
    // when it has gone already (with the manager, before its observer).
    static UIClock* Rewatch(UIClock* watched, UINotification* observer, UIClock* next);

private:
    uint32_t mTickCount = 0;
};
