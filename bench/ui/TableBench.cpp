// A table's cost follows what is visible and its sort stays n log n:
// sorting 10,000 rows by two keys (text, then float) beside 100 rows, and
// drawing a 40-row view of the 10,000-row model beside a 40-row model.
#include <benchmark/benchmark.h>

#include <string>

#include "support/Ratios.h"
#include "ui/UICanvas.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIDataSourceContainer.h"
#include "ui/UIManager.h"
#include "ui/widgets/UITable.h"
#include "ui/widgets/UITableModelDefault.h"

namespace {

// Times sorting a two-column table model and rendering a table over it, each at a small and a
// large row count. Each bench builds its own scene before the timed loop, filling the data sources
// first, then giving them to the model and the model to the table. Rendering goes to a canvas that
// adds up the line counts it is handed. The main function pairs the large case with the small one
// by bench name and argument.
class CountingCanvas : public UICanvas {
public:
    CountingCanvas() : UICanvas(UIPoint(1024, 768)) {}
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<CountingCanvas>(); }
    void DrawLines(int32_t count, const UISegment*) override { lines += count; }
    int64_t lines = 0;
};

// A text column of 97 distinct names (so the float key breaks many ties)
// and a float column; the table shows 40 rows of 17 pixels.
struct TableScene {
    explicit TableScene(int32_t rows) {
        UIRef<UIDataSource> names = MakeUIRef<UIDataSource>();
        UIRef<UIDataSource> scores = MakeUIRef<UIDataSource>();
        (void)names->SetProperty("Type", u"text");
        (void)scores->SetProperty("Type", u"float");
        for (int32_t r = 0; r < rows; ++r) {
            // Since 31 and 97 share no factor, names repeat only after 97 rows: row 1 is player31,
            // row 4 is player27 (124 - 97), and row 97 is player0 again.
            UIRef<UIData> name = MakeUIRef<UIData>();
            (void)name->SetProperty(
                "Value", UIUtils::NarrowToWide("player" + std::to_string((r * 31) % 97)));
            (void)names->AddChild(name.Get());
            // Scores do not repeat below 10,007 rows, as 10007 is prime: row 1 gets 7919.25 and
            // row 2 gets 5831.25. The product stays within 32 bits up to row 271,181.
            UIRef<UIData> score = MakeUIRef<UIData>();
            (void)score->SetProperty(
                "Value", UIUtils::NarrowToWide(std::to_string((r * 7919) % 10007) + ".25"));
            (void)scores->AddChild(score.Get());
        }
        (void)container->AddChild(names.Get());
        (void)container->AddChild(scores.Get());
        model->SetDataSourceContainer(container.Get());
        table->SetSize(UIPoint(400, 40 * 17));
        table->SetModel(model.Get());
    }
    UIRef<UIDataSourceContainer> container = MakeUIRef<UIDataSourceContainer>();
    UIRef<UITableModelDefault> model = MakeUIRef<UITableModelDefault>();
    UIRef<UITable> table = MakeUIRef<UITable>();
};

void BM_TableSortTwoKeys(benchmark::State& state) {
    TableScene scene(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        scene.model->SortByColumn(0, UITableModel::kToggle);
        scene.model->SortByColumn(1, UITableModel::kToggle);
    }
    // Counts rows, so the rate is per row sorted. With n log n work the large case should run at
    // about half the small one's rate, since log 10,000 is twice log 100.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TableSortTwoKeys)->Arg(100)->Arg(10000);

void BM_TableRender(benchmark::State& state) {
    TableScene scene(static_cast<int32_t>(state.range(0)));
    // Sorted before the loop, so the timing covers rendering alone.
    scene.model->SortByColumn(0, UITableModel::kAscending);
    scene.model->SortByColumn(1, UITableModel::kAscending);
    CountingCanvas canvas;
    for (auto _ : state) {
        scene.table->Render(canvas);
    }
    // The canvas outlives the loop and its count is never reset, so dividing by the iterations
    // gives the average for one frame.
    state.counters["lines_per_frame"] =
        static_cast<double>(canvas.lines) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableRender)->Arg(40)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    const std::string rate = "items_per_second";
    const int result = benchratio::RunAndCompare(
        argc, argv,
        {
            {"table sort rate per row: 10,000 rows vs 100 rows", "BM_TableSortTwoKeys/10000",
             "BM_TableSortTwoKeys/100", rate},
            {"table frame: 40-row view of 10,000 rows vs 40 rows", "BM_TableRender/10000",
             "BM_TableRender/40", rate},
        });
    // The scenes are local to their benches and are gone by the time RunAndCompare returns.
    UIManager::DestroyInstance();
    return result;
}
