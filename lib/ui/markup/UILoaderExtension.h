#pragma once
#include "ui/UIBaseObject.h"

// Makes one new default object for a markup tag.  Creators hold no state, so
// one serves every loader at once.
class UILoaderExtension {
public:
    virtual ~UILoaderExtension() = default;
    // A new object with no name, parent or properties; null when none can be
    // made.
    virtual UIRef<UIBaseObject> Create() const = 0;
};

// The creator of class T: a new default T.
template <class T>
class UIStandardLoader final : public UILoaderExtension {
public:
    UIRef<UIBaseObject> Create() const override { return MakeUIRef<T>(); }

    // The one creator of T for the whole run.
    static const UIStandardLoader& Instance() {
        static const UIStandardLoader creator;
        return creator;
    }
};
