#pragma once
#include <cstddef>
#include <utility>

// A counted reference to a UI object: Attach when it takes the object,
// Detach when it lets go (the last Detach destroys the object).  Holders of
// UI objects keep them in UIRef members, so a holder's reference shows in
// its type and is given back on every path.
template <class T>
class UIRef {
public:
    UIRef() = default;
    UIRef(std::nullptr_t) {}
    explicit UIRef(T* object) : mObject(object) {
        if (mObject != nullptr) {
            mObject->Attach();
        }
    }
    UIRef(const UIRef& other) : UIRef(other.mObject) {}
    UIRef(UIRef&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    template <class U>
    UIRef(UIRef<U>&& other) noexcept : mObject(other.Leave()) {}
    template <class U>
    UIRef(const UIRef<U>& other) : UIRef(static_cast<T*>(other.Get())) {}
    ~UIRef() { Reset(); }

    UIRef& operator=(const UIRef& other) {
        Reset(other.mObject);
        return *this;
    }
    UIRef& operator=(UIRef&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(mObject, std::exchange(other.mObject, nullptr));
            if (old != nullptr) {
                old->Detach();
            }
        }
        return *this;
    }

    // Takes the new object before letting go of the old one, so resetting to
    // the object already held never destroys it.
    void Reset(T* object = nullptr) {
        if (object != nullptr) {
            object->Attach();
        }
        T* old = std::exchange(mObject, object);
        if (old != nullptr) {
            old->Detach();
        }
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    bool operator==(const T* other) const { return mObject == other; }

    // Hands the reference to another UIRef (the converting move).
    T* Leave() { return std::exchange(mObject, nullptr); }

private:
    T* mObject = nullptr;
};

// A new UI object, held.
template <class T, class... Args>
UIRef<T> MakeUIRef(Args&&... args) {
    return UIRef<T>(new T(std::forward<Args>(args)...));
}

// A reference for the length of a call, so the object outlives what the
// call sets off (a listener that lets it go).  An object nobody holds yet
// (count 0: just made, not yet added anywhere) is not taken: giving that
// reference back would destroy it.
template <class T>
UIRef<T> KeepAlive(T* object) {
    return object != nullptr && object->GetRefCount() > 0 ? UIRef<T>(object) : UIRef<T>();
}
