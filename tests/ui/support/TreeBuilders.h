#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/UIData.h"
#include "ui/UINamespace.h"
#include "ui/support/CountingObject.h"

namespace uitest {

// Tree builders.
UIRef<UINamespace> MakeNamespace(std::string_view name);
// A new namespace added to the parent (which holds it).
UINamespace* AddNamespace(UIBaseObject& parent, std::string_view name);
// A new counting object added to the parent.
CountingObject* AddObject(UIBaseObject& parent, std::string_view name,
                          Lifetimes* lifetimes = nullptr);
// A record with a name and properties, given as name and value pairs.
UIRef<UIData> MakeRecord(
    std::string_view name,
    std::initializer_list<std::pair<const char*, const char16_t*>> properties = {});
// The names of a container's children, in order.
std::vector<std::string> ChildNames(const UIBaseObject& container);

}  // namespace uitest
