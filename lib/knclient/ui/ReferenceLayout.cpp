/*
 * Centres pages of the reference size on the root page. CentrePages passes each child page to
 * CentrePage, which filters out those laid out otherwise and moves the rest to FrameOrigin.
 */
#include "knclient/ui/ReferenceLayout.h"

#include <algorithm>
#include <vector>

#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace ReferenceLayout {

// A 1920 x 1080 root gives (448, 156); an 800 x 600 one would give negative offsets, which are
// raised to (0, 0).
UIPoint FrameOrigin(UIPoint rootSize) {
    return UIPoint(std::max(0, (rootSize.x - kWidth) / 2), std::max(0, (rootSize.y - kHeight) / 2));
}

void CentrePage(const UIPage& root, UIPage& page) {
    // A page the markup sizes with the screen (a pack record) follows its
    // pack instead.
    if (page.GetParent() != &root || page.NameEquals("hud") ||
        page.GetSize() != UIPoint(kWidth, kHeight) || page.GetPackSize(0) != nullptr ||
        page.GetPackSize(1) != nullptr) {
        return;
    }
    const UIPoint origin = FrameOrigin(root.GetSize());
    if (page.GetLocation() != origin) {
        page.SetLocation(origin);
    }
}

void CentrePages(UIPage& root) {
    std::vector<UIBaseObject*> children;
    root.GetChildren(children);
    for (UIBaseObject* child : children) {
        if (child != nullptr && child->IsA(UITypeId::Page)) {
            CentrePage(root, *static_cast<UIPage*>(child));
        }
    }
}

}  // namespace ReferenceLayout
