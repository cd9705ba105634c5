#pragma once
#include <cstdint>

class UIPage;

// A piece of a screen that a UI module owns: it binds to one page of the
// loaded markup, lets go of it again and is stepped every frame while its
// screen shows it.
class KNUIModule {
public:
    KNUIModule() = default;
    KNUIModule(const KNUIModule&) = delete;
    KNUIModule& operator=(const KNUIModule&) = delete;
    virtual ~KNUIModule() = default;

    virtual void AttachPage(UIPage* page) = 0;
    virtual void DetachPage() = 0;
    // Time in milliseconds of a clock that only moves forward; differences
    // are taken modulo 2^32.
    virtual void Update(uint32_t nowMs) = 0;
};
