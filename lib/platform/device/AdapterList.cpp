/*
 * Answers adapter queries by turning the ordinal into a ListedAdapter through the subclass's
 * Listed and copying out the part asked for. A null entry becomes kInvalidCall, or a mode count of
 * 0, and out is then left unwritten.
 */
#include "platform/device/AdapterList.h"

namespace platform::device {

std::vector<DisplayMode> ModesOfSizes(std::initializer_list<std::pair<uint32_t, uint32_t>> sizes) {
    std::vector<DisplayMode> modes;
    // The format is the outer loop, so the modes of one format stay together: two sizes give
    // indexes 0 and 1 in X8R8G8B8, then 2 and 3 in R5G6B5.
    for (uint32_t format : {fmt::kX8R8G8B8, fmt::kR5G6B5}) {
        for (auto [w, h] : sizes) {
            modes.push_back({w, h, 60, format});
        }
    }
    return modes;
}

HResult AdapterListDirect3D::GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const {
    const ListedAdapter* a = Listed(adapter);
    if (a == nullptr) {
        return result::kInvalidCall;
    }
    out = a->identifier;
    return result::kOk;
}

uint32_t AdapterListDirect3D::GetAdapterModeCount(uint32_t adapter) const {
    const ListedAdapter* a = Listed(adapter);
    return a == nullptr ? 0 : static_cast<uint32_t>(a->modes.size());
}

HResult AdapterListDirect3D::EnumAdapterModes(uint32_t adapter, uint32_t mode,
                                              DisplayMode& out) const {
    const ListedAdapter* a = Listed(adapter);
    // The null test must come first, as the size is read through the pointer.
    if (a == nullptr || mode >= a->modes.size()) {
        return result::kInvalidCall;
    }
    out = a->modes[mode];
    return result::kOk;
}

HResult AdapterListDirect3D::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const {
    const ListedAdapter* a = Listed(adapter);
    if (a == nullptr) {
        return result::kInvalidCall;
    }
    out = a->desktop;
    return result::kOk;
}

}  // namespace platform::device
