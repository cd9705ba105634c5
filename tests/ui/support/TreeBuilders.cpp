/*
 * Builds small object trees for tests, one node per call. AddNamespace and AddObject return plain
 * pointers that the parent keeps valid, since the local reference ends with the call. Names are
 * set before the object is added, so the parent sees the final name as it takes the child.
 */
#include "ui/support/TreeBuilders.h"

#include <gtest/gtest.h>

namespace uitest {

UIRef<UINamespace> MakeNamespace(std::string_view name) {
    UIRef<UINamespace> made = MakeUIRef<UINamespace>();
    made->SetName(name);
    return made;
}

UINamespace* AddNamespace(UIBaseObject& parent, std::string_view name) {
    UIRef<UINamespace> made = MakeNamespace(name);
    EXPECT_TRUE(parent.AddChild(made.Get()));
    return made.Get();
}

CountingObject* AddObject(UIBaseObject& parent, std::string_view name, Lifetimes* lifetimes) {
    UIRef<CountingObject> made = MakeUIRef<CountingObject>(lifetimes);
    made->SetName(name);
    EXPECT_TRUE(parent.AddChild(made.Get()));
    return made.Get();
}

UIRef<UIData> MakeRecord(
    std::string_view name,
    std::initializer_list<std::pair<const char*, const char16_t*>> properties) {
    UIRef<UIData> record = MakeUIRef<UIData>();
    record->SetName(name);
    for (const auto& [key, value] : properties) {
        // A refused property fails the test without stopping it, and the remaining pairs are still
        // applied.
        EXPECT_TRUE(record->SetProperty(key, value));
    }
    return record;
}

std::vector<std::string> ChildNames(const UIBaseObject& container) {
    UIObjectList children;
    container.GetChildren(children);
    std::vector<std::string> names;
    for (UIBaseObject* child : children) {
        names.push_back(child->GetName());
    }
    return names;
}

}  // namespace uitest
