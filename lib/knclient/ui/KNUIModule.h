#pragma once
#include <cstdint>

class UIPage;

// Base of the client's UI modules: a module is handed its page and driven
// once per frame.
class KNUIModule {
public:
    KNUIModule() = default;
    virtual ~KNUIModule() = default;
    KNUIModule(const KNUIModule&) = delete;
    KNUIModule& operator=(const KNUIModule&) = delete;

    virtual void AttachPage(UIPage* page) { mPage = page; }
    virtual void DetachPage() { mPage = nullptr; }
    // The per-frame work; milliseconds is the game clock's time.
    virtual void Update(uint32_t milliseconds) = 0;

    UIPage* GetPage() const { return mPage; }

private:
    UIPage* mPage = nullptr;
};
