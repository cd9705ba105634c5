/*
 * Keeps the hub's owned services in one static list and destroys them from the back, on ShutDown
 * or when that list itself is destroyed at exit. The exited flag then keeps ShutDown and
 * InstalledTypes away from the dead list.
 */
#include "core/Services.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace {
namespace FILE_LOCAL {

bool gMadeOnFirstUseAllowed = true;

std::vector<const std::type_info*>& MadeOnFirstUse() {
    static std::vector<const std::type_info*> made;
    return made;
}

}  // namespace FILE_LOCAL
}  // namespace

void Services::DestroyLastFirst(std::vector<std::unique_ptr<HolderBase>>& owned) {
    // Emptiness is tested anew each round, so a service that a destructor installs meanwhile is
    // destroyed too.
    while (!owned.empty()) {
        std::unique_ptr<HolderBase> last = std::move(owned.back());
        owned.pop_back();
    }
}

Services::OwnedList::~OwnedList() {
    DestroyLastFirst(items);
    // Set last, so that service destructors still find the hub working.
    Exited() = true;
}

// A plain bool has no destructor, so the flag stays readable during static destruction.
bool& Services::Exited() {
    static bool exited = false;
    return exited;
}

std::vector<std::unique_ptr<Services::HolderBase>>& Services::Owned() {
    static OwnedList owned;
    return owned.items;
}

// The exited flag stays unset here, so services can be installed again afterwards.
void Services::ShutDown() {
    if (!Exited()) {
        DestroyLastFirst(Owned());
    }
    FILE_LOCAL::MadeOnFirstUse().clear();
}

void Services::AllowMadeOnFirstUse(bool allowed) {
    FILE_LOCAL::gMadeOnFirstUseAllowed = allowed;
}

bool Services::MadeOnFirstUseAllowed() {
    return FILE_LOCAL::gMadeOnFirstUseAllowed;
}

std::vector<const std::type_info*> Services::MadeOnFirstUseTypes() {
    return FILE_LOCAL::MadeOnFirstUse();
}

void Services::NoteMadeOnFirstUse(const std::type_info& type) {
    FILE_LOCAL::MadeOnFirstUse().push_back(&type);
}

void Services::Missing(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::fprintf(stderr,
                 "Fatal: the service %s is used but was never installed (the start-up makes "
                 "each service at its step)\n",
                 status == 0 && readable != nullptr ? readable : type.name());
    std::fflush(stderr);
    // The demangled name is a malloc buffer, or null on failure, which free accepts.
    std::free(readable);
    std::abort();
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
