#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ui/UIBaseObject.h"

class UIImageStyle;

// A style's fixed row of named image-style references (caps, tracks,
// arrows, grid parts).  The owner keeps the name table; each slot follows
// the reference rules of every style property.
class UIImageSlots {
public:
    explicit UIImageSlots(const std::vector<std::string>& names);

    // The slot of a name (any case), or -1.
    int32_t IndexOf(std::string_view name) const;
    // False when the name is not a slot; else `result` is the set's outcome.
    bool Set(UIBaseObject& owner, std::string_view name, const std::u16string& value, bool& result);
    // True only for a slot that holds an object (its path written).
    bool Get(const UIBaseObject& owner, std::string_view name, std::u16string& out) const;
    void AppendNames(UIPropertyNameSet& names) const;

    // The slot's object; null when unset or out of range.
    UIImageStyle* At(int32_t index) const;
    // The slot's object, or when unset the one of the same part in the first
    // state (index mod partCount).
    UIImageStyle* AtOrFirstState(int32_t index, int32_t partCount) const;
    int32_t GetCount() const { return static_cast<int32_t>(mImages.size()); }

private:
    const std::vector<std::string>& mNames;
    std::vector<UIRef<UIBaseObject>> mImages;
};

// "first.second" for every pair, the first names' index running slowest
// (index = first x second count + second).
std::vector<std::string> UIJoinImageNames(const std::vector<std::string_view>& first,
                                          const std::vector<std::string_view>& second);

// The three property operations of a style whose row of image slots is
// Derived::mImages (Derived makes this class its friend): the slots' names
// are listed and taken first, every other name goes to Base (the style's
// table, when it has one, then its base).
template <class Derived, class Base>
class UIWithImageSlots : public Base {
public:
    using Base::Base;

    void GetPropertyNames(UIPropertyNameSet& names) const override {
        static_cast<const Derived&>(*this).mImages.AppendNames(names);
        Base::GetPropertyNames(names);
    }

    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override {
        bool result = false;
        if (static_cast<Derived&>(*this).mImages.Set(*this, name, value, result)) {
            return result;
        }
        return Base::SetProperty(name, value);
    }

    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override {
        return static_cast<const Derived&>(*this).mImages.Get(*this, name, out) ||
               Base::GetProperty(name, out);
    }
};
