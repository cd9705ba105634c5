#pragma once
#include <cstdint>
#include <string>

#include "ui/UIBaseObject.h"
#include "ui/UIData.h"

namespace uitest {

// Lifetime counters shared by the counting classes of one test.
struct Lifetimes {
    int32_t made = 0;
    int32_t destroyed = 0;
    int32_t Alive() const { return made - destroyed; }
};

// A plain UI object that counts its lifetimes.  Its one built-in property,
// "Target", names another object by path: an unresolved path is kept as text
// through the base until Link applies it again, as the style and cursor
// references of the real classes do.
class CountingObject : public UIBaseObject {
public:
    explicit CountingObject(Lifetimes* lifetimes = nullptr) : mLifetimes(lifetimes) {
        if (mLifetimes != nullptr) {
            ++mLifetimes->made;
        }
    }
    ~CountingObject() override {
        if (mLifetimes != nullptr) {
            ++mLifetimes->destroyed;
        }
    }

    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<CountingObject>(mLifetimes); }
    void GetPropertyNames(UIPropertyNameSet& names) const override {
        names.insert("Target");
        UIBaseObject::GetPropertyNames(names);
    }
    bool SetProperty(std::string_view name, const std::u16string& value) override {
        if (UIUtils::EqualsNoCase(name, "Target")) {
            if (value.empty()) {
                mTarget = nullptr;
                return true;
            }
            UIBaseObject* found = GetObjectFromPath(UIUtils::WideToNarrow(value));
            if (found == nullptr) {
                return UIBaseObject::SetProperty(name, value);
            }
            mTarget = found;
            return true;
        }
        return UIBaseObject::SetProperty(name, value);
    }
    bool GetProperty(std::string_view name, std::u16string& out) const override {
        if (UIUtils::EqualsNoCase(name, "Target") && mTarget != nullptr) {
            std::string path;
            GetPathTo(mTarget, path);
            out = UIUtils::NarrowToWide(path);
            return true;
        }
        return UIBaseObject::GetProperty(name, out);
    }

    UIBaseObject* GetTarget() const { return mTarget; }

private:
    Lifetimes* mLifetimes;
    UIBaseObject* mTarget = nullptr;
};

// A record that counts its lifetimes.
class CountingData : public UIData {
public:
    explicit CountingData(Lifetimes* lifetimes) : mLifetimes(lifetimes) { ++mLifetimes->made; }
    ~CountingData() override { ++mLifetimes->destroyed; }

private:
    Lifetimes* mLifetimes;
};

}  // namespace uitest
