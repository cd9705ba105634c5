#pragma once
#include <cstdint>
#include <vector>

class UIBaseObject;
class UIEventCallback;
class UIPage;
class UIWidget;

// The widgets a front-end screen listens to: its page and what it found on
// the page, each given the screen's callback as it is found, all let go
// together when the screen detaches.
class ScreenHooks {
public:
    explicit ScreenHooks(UIEventCallback& callback) : mCallback(callback) {}
    ScreenHooks(const ScreenHooks&) = delete;
    ScreenHooks& operator=(const ScreenHooks&) = delete;

    // Adds the callback to the widget (nothing for null) and keeps it.
    void Hook(UIWidget* widget);
    // The widget at the path under the page when it is of that UI type,
    // hooked; null otherwise.
    template <class T>
    T* Take(UIPage* page, const char* path, int32_t type) {
        T* widget = Find<T>(page, path, type);
        Hook(widget);
        return widget;
    }
    // The same without the callback.
    template <class T>
    static T* Find(UIPage* page, const char* path, int32_t type) {
        return static_cast<T*>(FindObject(page, path, type));
    }
    // Removes the callback from every widget hooked and forgets them.
    void Release();

private:
    static UIBaseObject* FindObject(UIPage* page, const char* path, int32_t type);

    UIEventCallback& mCallback;
    std::vector<UIWidget*> mHooked;
};
