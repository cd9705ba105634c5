#include "core/Services.h"

void Services::DestroyLastFirst(std::vector<std::unique_ptr<HolderBase>>& owned) {
    while (!owned.empty()) {
        std::unique_ptr<HolderBase> last = std::move(owned.back());
        owned.pop_back();
    }
}

Services::OwnedList::~OwnedList() {
    DestroyLastFirst(items);
    Exited() = true;
}

bool& Services::Exited() {
    static bool exited = false;
    return exited;
}

std::vector<std::unique_ptr<Services::HolderBase>>& Services::Owned() {
    static OwnedList owned;
    return owned.items;
}

void Services::ShutDown() {
    if (!Exited()) {
        DestroyLastFirst(Owned());
    }
}

std::vector<const std::type_info*> Services::InstalledTypes() {
    std::vector<const std::type_info*> types;
    if (Exited()) {
        return types;
    }
    for (const std::unique_ptr<HolderBase>& holder : Owned()) {
        types.push_back(&holder->Type());
    }
    return types;
}
