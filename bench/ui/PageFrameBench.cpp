// The UI's per-frame work on a root page of 1,000 widgets in nested pages
// (10 pages of 10 pages of 10 leaves): one Update and Render, and the
// dispatch of one mouse move.  Each stands beside the plain loop a
// hand-written immediate-mode UI would run over the same tree: a recursive
// walk that fills every rectangle, and a recursive hit test.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "support/Ratios.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"

namespace {

// Times a manager frame (Update, then Render) and a mouse-move dispatch over a tree of pages, and
// a recursive draw and hit test over a tree of plain nodes with the same geometry. Both trees take
// their rectangles from one cell function and are built once, on first use, before the timed loop
// starts. Drawing goes to a canvas that counts quads. Building the page tree also makes it the
// manager's root page, so each manager bench asks for the tree before it calls the manager. The
// main function pairs the benches by name, then drops the page tree ahead of the manager.
class CountingCanvas : public UICanvas {
public:
    CountingCanvas() : UICanvas(UIPoint(1024, 768)) {}
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<CountingCanvas>(); }
    bool DrawQuad(UICanvas*, const UIFloatPoint[4], const UIFloatPoint[4]) override {
        ++quads;
        return true;
    }
    int64_t quads = 0;
};

class Leaf : public UIWidget {
public:
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<Leaf>(); }
    UIBaseObject* GetStyle() const override { return nullptr; }
    void Render(UICanvas& canvas) override { RenderBackground(canvas); }
};

// Lays cells out five to a row, each size - 2 wide and high, so neighbours stay 2 units apart.
// Cell(7, 40) is column 2, row 1: (80, 40, 118, 78).
UIRect Cell(int32_t i, int32_t size) {
    return UIRect((i % 5) * size, (i / 5) * size, (i % 5) * size + size - 2,
                  (i / 5) * size + size - 2);
}

struct Tree {
    Tree() : root(MakeUIRef<UIPage>()) {
        root->SetRect(UIRect(0, 0, 1024, 768));
        for (int32_t a = 0; a < 10; ++a) {
            UIRef<UIPage> outer = MakeUIRef<UIPage>();
            outer->SetRect(Cell(a, 200));
            for (int32_t b = 0; b < 10; ++b) {
                UIRef<UIPage> inner = MakeUIRef<UIPage>();
                inner->SetRect(Cell(b, 40));
                for (int32_t c = 0; c < 10; ++c) {
                    UIRef<Leaf> leaf = MakeUIRef<Leaf>();
                    leaf->SetRect(Cell(c, 8));
                    leaf->SetBackgroundColor(UIColor(200, 100, 50, 255));
                    (void)inner->AddChild(leaf.Get());
                }
                (void)outer->AddChild(inner.Get());
            }
            (void)root->AddChild(outer.Get());
        }
        UIManager::GetInstance()->SetRootPage(root.Get());
    }
    UIRef<UIPage> root;
};

Tree& TheTree() {
    static Tree tree;
    return tree;
}

// The hand-written peer: nodes with rectangles and children.
struct Node {
    // Relative to the parent's top left corner; DrawPlain and HitPlain both rely on this.
    UIRect rect;
    std::vector<std::unique_ptr<Node>> children;
};

// The lambda runs on the first call only and builds 1 + 10 + 100 + 1,000 = 1,111 nodes. Its loops
// must keep the counts and cell sizes of Tree, or the two sides no longer do comparable work.
Node& PlainTree() {
    static Node root = [] {
        Node top;
        top.rect = UIRect(0, 0, 1024, 768);
        for (int32_t a = 0; a < 10; ++a) {
            auto outer = std::make_unique<Node>();
            outer->rect = Cell(a, 200);
            for (int32_t b = 0; b < 10; ++b) {
                auto inner = std::make_unique<Node>();
                inner->rect = Cell(b, 40);
                for (int32_t c = 0; c < 10; ++c) {
                    auto leaf = std::make_unique<Node>();
                    leaf->rect = Cell(c, 8);
                    inner->children.push_back(std::move(leaf));
                }
                outer->children.push_back(std::move(inner));
            }
            top.children.push_back(std::move(outer));
        }
        return top;
    }();
    return root;
}

// PushState and PopState bracket the translation, so it reaches this node's subtree but not its
// siblings. Only childless nodes fill, which gives 1,000 fills a walk, in the colour Tree gives
// its leaves.
void DrawPlain(UICanvas& canvas, const Node& node) {
    canvas.PushState();
    canvas.Translate(node.rect.left, node.rect.top);
    if (node.children.empty()) {
        canvas.FillRect(UIColor(200, 100, 50, 255), UIRect(0, 0, node.rect.right - node.rect.left,
                                                           node.rect.bottom - node.rect.top));
    }
    // Last to first, so the first child is painted on top, in step with HitPlain, which tries the
    // first child first.
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
        DrawPlain(canvas, **it);
    }
    canvas.PopState();
}

// Moves the point into each child's coordinates and descends into the first child that holds it.
// (523, 317) enters outer cell 7 at (123, 117); the inner cells there end at y 78, so that outer
// node is the result.
const Node* HitPlain(const Node& node, UIPoint p) {
    for (const auto& child : node.children) {
        const UIPoint q(p.x - child->rect.left, p.y - child->rect.top);
        // Both edges count as inside. The gap between cells keeps this unambiguous: cell 0 of size
        // 200 ends at 198 and cell 1 starts at 200.
        if (q.x >= 0 && q.y >= 0 && q.x <= child->rect.right - child->rect.left &&
            q.y <= child->rect.bottom - child->rect.top) {
            if (const Node* hit = HitPlain(*child, q)) {
                return hit;
            }
        }
    }
    // The caller has already checked this node's bounds, except for the root, which is returned
    // even for a point outside it.
    return &node;
}

void BM_UpdateAndRender(benchmark::State& state) {
    Tree& tree = TheTree();
    CountingCanvas canvas;
    for (auto _ : state) {
        UIManager::GetInstance()->Update();
        UIManager::GetInstance()->Render(canvas);
    }
    benchmark::DoNotOptimize(canvas.quads);
    (void)tree;
    // One item is a whole frame, not a widget, here and in the plain walk, so the two rates
    // compare directly.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateAndRender);

void BM_PlainDrawWalk(benchmark::State& state) {
    const Node& root = PlainTree();
    CountingCanvas canvas;
    for (auto _ : state) {
        DrawPlain(canvas, root);
    }
    benchmark::DoNotOptimize(canvas.quads);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainDrawWalk);

void BM_ProcessMouseMove(benchmark::State& state) {
    (void)TheTree();
    UIMessage move;
    move.kind = UIMessage::MouseMove;
    int32_t flip = 0;
    for (auto _ : state) {
        // Alternates between x 523 and 524, so no two moves in a row carry the same location.
        move.location = UIPoint(523 + flip, 317);
        flip ^= 1;
        benchmark::DoNotOptimize(UIManager::GetInstance()->ProcessEvent(move));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProcessMouseMove);

void BM_PlainHitTest(benchmark::State& state) {
    const Node& root = PlainTree();
    int32_t flip = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HitPlain(root, UIPoint(523 + flip, 317)));
        flip ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainHitTest);

}  // namespace

int main(int argc, char** argv) {
    const std::string rate = "items_per_second";
    const int result =
        benchratio::RunAndCompare(argc, argv,
                                  {
                                      {"frame of 1,000 widgets vs plain draw walk",
                                       "BM_UpdateAndRender", "BM_PlainDrawWalk", rate},
                                      {"mouse move dispatch vs plain hit test",
                                       "BM_ProcessMouseMove", "BM_PlainHitTest", rate},
                                  });
    // The static Tree lives until after main returns, so without this its reference to the root
    // page would outlast the manager.
    TheTree().root = nullptr;
    UIManager::DestroyInstance();
    return result;
}
