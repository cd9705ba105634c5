/*
 * Clocks register with the manager when made, leave it when destroyed, and tell their observers of
 * passing ticks.
 */
#include "ui/UIClock.h"

#include "ui/UIManager.h"

UIClock::UIClock() {
    UIManager::GetInstance()->AddClock(this);
}

UIClock::~UIClock() {
    // The manager may be the one destroying this clock (the global clock),
    // so it is looked up, never made again here.
    if (UIManager* manager = UIManager::Find()) {
        manager->RemoveClock(this);
    }
}

UIRef<UIBaseObject> UIClock::Clone() const {
    return MakeUIRef<UIClock>();
}

void UIClock::Advance(uint32_t ticks) {
    if (ticks == 0) {
        return;
    }
    mTickCount += ticks;
    SendNotification(kUINotifyChanged, this, false);
    // Three ticks send one notification with false and two with true; mTickCount already holds the
    // full sum at the first.
    for (uint32_t i = 1; i < ticks; ++i) {
        SendNotification(kUINotifyChanged, this, true);
    }
}

UIClock* UIClock::Rewatch(UIClock* watched, UINotification* observer, UIClock* next) {
    if (watched != nullptr) {
        UIManager* manager = UIManager::Find();
        // The watched clock may be gone already, so its pointer is only compared with the
        // registered clocks until it is found among them.
        if (manager != nullptr && manager->GetClocks().count(watched) != 0) {
            watched->RemoveObserver(observer);
        }
    }
    if (next != nullptr) {
        next->AddObserver(observer);
    }
    return next;
}

UIClock* UIClock::GetGlobal() {
    return UIManager::GetInstance()->GetGlobalClock();
}
