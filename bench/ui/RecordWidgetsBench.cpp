// Drawing the record widgets stays proportional to what is visible: a tree
// view of 10,000 nodes (every other top-level node collapsed) draws one view
// of rows in about the time a tree of 100 nodes does, and a 20 x 10 grid of
// 200 one-cell items seen through a quarter of its area draws about a
// quarter of them.  Each figure stands beside the small case as its peer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/Ratios.h"
#include "ui/UICanvas.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIDataSourceContainer.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/styles/UIListStyle.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UITreeView.h"

namespace {

class CountingCanvas : public UICanvas {
public:
    CountingCanvas() : UICanvas(UIPoint(1024, 768)) {}
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<CountingCanvas>(); }
    bool DrawQuad(UICanvas*, const UIFloatPoint[4], const UIFloatPoint[4]) override {
        ++quads;
        return true;
    }
    void DrawLines(int32_t count, const UISegment*) override { lines += count; }
    int64_t quads = 0;
    int64_t lines = 0;
};

// Top-level rows of ten nodes each (the row and nine children), every
// other one collapsed, in a view 300 x 400 (22 rows).
struct TreeScene {
    explicit TreeScene(int32_t nodes) {
        UIRef<UIDataSourceContainer> top = MakeUIRef<UIDataSourceContainer>();
        for (int32_t i = 0; i < nodes / 10; ++i) {
            UIRef<UIDataSourceContainer> row = MakeUIRef<UIDataSourceContainer>();
            (void)row->SetProperty("Text", u"top");
            for (int32_t k = 0; k < 9; ++k) {
                UIRef<UIDataSourceContainer> leaf = MakeUIRef<UIDataSourceContainer>();
                (void)leaf->SetProperty("Text", u"leaf");
                (void)row->AddChild(leaf.Get());
            }
            (void)top->AddChild(row.Get());
        }
        tree->SetSize(UIPoint(300, 400));
        tree->SetStyle(style.Get());
        tree->SetContainer(top.Get());
        for (int32_t row = 0; row < nodes; row += 20) {
            tree->ToggleNode(row, tree->GetNode(row));
        }
        tree->SetSelectedRow(1);
    }
    UIRef<UITreeViewStyle> style = MakeUIRef<UITreeViewStyle>();
    UIRef<UITreeView> tree = MakeUIRef<UITreeView>();
};

void BM_TreeViewRender(benchmark::State& state) {
    TreeScene scene(static_cast<int32_t>(state.range(0)));
    CountingCanvas canvas;
    for (auto _ : state) {
        scene.tree->Render(canvas);
    }
    state.counters["quads_per_frame"] =
        static_cast<double>(canvas.quads) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreeViewRender)->Arg(100)->Arg(10000);

// 200 one-cell items of 16 x 16 on a 20 x 10 grid; the view is the whole
// grid (320 x 160) or a quarter of it (160 x 80).
struct GridScene {
    GridScene() {
        cell->SetName("cell");
        cell->SetTemplateText(u"<Rectangle Size=16,16 Color=#FF8040/>");
        (void)page->AddChild(cell.Get());
        (void)page->AddChild(grid.Get());
        (void)grid->SetProperty("CellSize", u"16,16");
        (void)grid->SetProperty("CellCount", u"20,10");
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 20; ++x) {
                UIRef<UIData> item = MakeUIRef<UIData>();
                const std::string cellName = std::to_string(x) + "," + std::to_string(y);
                item->SetName(cellName);
                const std::u16string at = UIUtils::NarrowToWide(cellName);
                (void)item->SetProperty("L", at);
                (void)item->SetProperty("E", u"1,1");
                (void)item->SetProperty("T", u"cell");
                (void)source->AddChild(item.Get());
            }
        }
        grid->SetDataSource(source.Get());
        grid->AddToSelection(source->GetChildByIndex(0));
    }
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    UIRef<UITemplate> cell = MakeUIRef<UITemplate>();
    UIRef<UIGrid> grid = MakeUIRef<UIGrid>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
};

void BM_GridRender(benchmark::State& state) {
    GridScene scene;
    const int32_t divisor = static_cast<int32_t>(state.range(0));
    scene.grid->SetSize(UIPoint(320 / divisor, 160 / divisor));
    CountingCanvas canvas;
    for (auto _ : state) {
        canvas.BeginFrame();
        scene.grid->Render(canvas);
    }
    state.counters["widgets_per_frame"] = canvas.GetDrawCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridRender)->Arg(1)->Arg(2);

}  // namespace

int main(int argc, char** argv) {
    const std::string rate = "items_per_second";
    const int result = benchratio::RunAndCompare(
        argc, argv,
        {
            {"tree view frame: 10,000 nodes vs 100 nodes", "BM_TreeViewRender/10000",
             "BM_TreeViewRender/100", rate},
            {"grid frame: quarter view vs whole grid", "BM_GridRender/2", "BM_GridRender/1", rate},
        });
    UIManager::DestroyInstance();
    return result;
}
