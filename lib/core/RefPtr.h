#pragma once
#include <cstddef>
#include <utility>

// One counted reference to an object that counts its own references: the
// object has AddRef() and Release(), starts with one reference (its
// creator's) and goes when the last one is released.  The transport shares
// its managers, connections and packets between the application, the
// manager's tables and the reliable queues; holding them through RefPtr makes
// every reference taken be given back on every path, early returns included.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): a null reference
    // Takes a new reference on the object.
    explicit RefPtr(T* object) : mObject(object) {
        if (mObject != nullptr) {
            mObject->AddRef();
        }
    }
    // Takes over a reference the caller already holds (a creator's first).
    [[nodiscard]] static RefPtr Adopt(T* object) {
        RefPtr ref;
        ref.mObject = object;
        return ref;
    }

    RefPtr(const RefPtr& other) : RefPtr(other.mObject) {}
    RefPtr(RefPtr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    template <class U>
    RefPtr(RefPtr<U>&& other) noexcept  // NOLINT(google-explicit-constructor): as for T*
        : mObject(other.Disown()) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(mObject, other.mObject);
        return *this;
    }
    ~RefPtr() { Reset(); }

    // Gives the reference back; the object may go.
    void Reset() {
        if (T* object = std::exchange(mObject, nullptr); object != nullptr) {
            object->Release();
        }
    }
    // Hands the reference to the caller, who must release it.
    [[nodiscard]] T* Disown() { return std::exchange(mObject, nullptr); }

    // The one place a counted object is destroyed: its Release calls this
    // when the last reference goes (a class with a protected destructor
    // befriends RefPtr<itself>).
    static void DestroyLast(T* object) { delete object; }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.mObject == b.mObject; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.mObject == b; }

private:
    T* mObject = nullptr;
};
