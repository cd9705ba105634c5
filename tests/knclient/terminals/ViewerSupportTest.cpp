// What the inventory viewers share: which of a viewer's grids a widget is.
#include "knclient/terminals/ViewerSupport.h"

#include <array>

#include <gtest/gtest.h>

#include "ui/UIRef.h"
#include "ui/widgets/UIGrid.h"

namespace {

TEST(ViewerSupportTest, AGridsIndexIsItsPlaceAmongTheViewersGrids) {
    UIRef<UIGrid> a = MakeUIRef<UIGrid>(), b = MakeUIRef<UIGrid>(), other = MakeUIRef<UIGrid>();
    // A viewer may lack one of its grids (the markup has no such widget).
    const std::array<UIGrid*, 3> grids = {a.Get(), nullptr, b.Get()};
    const struct {
        const UIWidget* widget;
        int32_t index;
    } cases[] = {{a.Get(), 0}, {b.Get(), 2}, {other.Get(), -1}, {nullptr, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(viewer::IndexOfGrid(grids, c.widget), c.index);
    }
    EXPECT_EQ(viewer::IndexOfGrid({}, a.Get()), -1);
}

}  // namespace
