/*
 * Checks the tree that overlay objects form: the order of insertion, drawing and picking, enabled
 * and visible states, expiry, colours and point conversion. Most tests fill it with Probe objects,
 * which add their label to a journal when drawn and count as hit wherever they are asked. The
 * journal is the fixture's drawn list, which Draw empties before walking a tree and returns as a
 * copy. Children are made with a parent, or with a null parent and then placed by InsertChild.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "OverlayTestSupport.h"
#include "knclient/ui/TransientObject.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knclient/ui/overlay/UIOverlayRenderedObject.h"

namespace {

using overlaytest::OverlayEngineTest;

// A primitive that notes when it is drawn and is hit everywhere.
class Probe : public UIOverlayRenderedObject {
public:
    Probe(UIOverlayObject* parent, std::string label, std::vector<std::string>& journal)
        : UIOverlayRenderedObject(parent, true), mLabel(std::move(label)), mJournal(journal) {}
    void Render(UICanvas& canvas, const UIOverlayView& view) override {
        (void)canvas, (void)view;
        mJournal.push_back(mLabel);
    }
    // The distance is left as the caller passed it, so among probes it is the tree order that
    // decides which one is picked.
    bool HitTestPoint(const UIOverlayView& view, UIFloatPoint point, float& distance) override {
        (void)view, (void)point, (void)distance;
        return true;
    }

private:
    std::string mLabel;
    // Held by reference, so the journal must outlive the probe. The trees here are locals of the
    // test bodies and go before the fixture's members.
    std::vector<std::string>& mJournal;
};

class UIOverlayTreeTest : public OverlayEngineTest {
protected:
    std::vector<std::string> drawn;
    std::vector<std::string> Draw(UIOverlayObject& root) {
        drawn.clear();
        root.Draw(canvas, UIOverlayView());
        return drawn;
    }
};

TEST_F(UIOverlayTreeTest, TheNewestChildIsDrawnOnTopAndPickedFirst) {
    UIOverlayLayer root;
    auto* older = new Probe(&root, "older", drawn);
    auto* newer = new Probe(&root, "newer", drawn);
    EXPECT_EQ(root.GetFirstChild(), newer);
    // Children run from front to back and drawing goes the other way, so the first child comes
    // last and lies on top. The pick returns that same first child.
    EXPECT_EQ(Draw(root), (std::vector<std::string>{"older", "newer"}));
    EXPECT_EQ(root.PickAt({1, 1}, false, UIOverlayObject::kClassId), newer);
    // Inserting a child again changes nothing, not even its place.
    root.InsertChild(older, UIOverlayObject::kFront);
    EXPECT_EQ(root.GetFirstChild(), newer);
    EXPECT_EQ(root.GetChildCount(), 2);
    // MoveToFront is what changes the place of a child already there; a second InsertChild does
    // not.
    older->MoveToFront();
    EXPECT_EQ(Draw(root), (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(root.PickAt({1, 1}, false, UIOverlayObject::kClassId), older);
}

TEST_F(UIOverlayTreeTest, InsertModesAndAnchors) {
    UIOverlayLayer root;
    auto* a = new Probe(&root, "a", drawn);
    auto* b = new Probe(nullptr, "b", drawn);
    auto* c = new Probe(nullptr, "c", drawn);
    auto* d = new Probe(nullptr, "d", drawn);
    root.InsertChild(b, UIOverlayObject::kBack);       // a b
    root.InsertChild(c, UIOverlayObject::kBefore, b);  // a c b
    root.InsertChild(d, UIOverlayObject::kAfter, a);   // a d c b
    std::vector<UIOverlayObject*> order;
    for (UIOverlayObject* o = root.GetFirstChild(); o != nullptr; o = o->GetNextSibling()) {
        order.push_back(o);
    }
    EXPECT_EQ(order, (std::vector<UIOverlayObject*>{a, d, c, b}));
    // An anchor elsewhere is absent: kBefore goes to the back, kAfter to
    // the front; the child leaves its old parent.
    UIOverlayLayer other;
    auto* elsewhere = new Probe(&other, "e", drawn);
    auto* stranger = new Probe(&other, "s", drawn);
    root.InsertChild(stranger, UIOverlayObject::kBefore, elsewhere);
    EXPECT_EQ(root.GetLastChild(), stranger);
    EXPECT_EQ(other.GetChildCount(), 1);
    auto* late = new Probe(nullptr, "l", drawn);
    root.InsertChild(late, UIOverlayObject::kAfter, elsewhere);
    EXPECT_EQ(root.GetFirstChild(), late);
}

TEST_F(UIOverlayTreeTest, ChangingEnabledClearsHighlightingBelow) {
    UIOverlayLayer root;
    UIOverlayLayer* group = root.GetOrCreateSublayer(InternName("group"), true);
    auto* leaf = new Probe(group, "leaf", drawn);
    leaf->SetHighlighted(true);
    group->SetEnabled(true);  // unchanged: nothing happens
    EXPECT_TRUE(leaf->IsHighlighted());
    // A real change clears the highlight below the group and nothing restores it, which is why the
    // leaf is highlighted again after the group is enabled further down.
    group->SetEnabled(false);
    EXPECT_FALSE(leaf->IsHighlighted());
    // Highlighted but under a disabled parent: the normal colour shows.
    leaf->SetColor(0xFF112233u, false);
    leaf->SetColor(0xFFAABBCCu, true);
    leaf->SetHighlighted(true);
    EXPECT_EQ(leaf->GetEffectiveColor(), 0xFF112233u);
    group->SetEnabled(true);
    leaf->SetHighlighted(true);
    EXPECT_EQ(leaf->GetEffectiveColor(), 0xFFAABBCCu);
}

TEST_F(UIOverlayTreeTest, AnInvisibleParentHidesAndUnpicksItsSubtree) {
    UIOverlayLayer root;
    UIOverlayLayer* group = root.GetOrCreateSublayer(InternName("group"), true);
    new Probe(group, "leaf", drawn);
    EXPECT_EQ(Draw(root), std::vector<std::string>{"leaf"});
    group->SetVisible(false);
    EXPECT_TRUE(Draw(root).empty());
    // A probe is hit everywhere, so the null here and the 0 below come from the hidden group and
    // not from a miss.
    EXPECT_EQ(root.PickAt({1, 1}, false, UIOverlayObject::kClassId), nullptr);
    std::vector<UIOverlayObject*> hits;
    const float rect[4] = {0, 0, 10, 10};
    EXPECT_EQ(root.CollectAt(rect, hits, false, UIOverlayObject::kClassId), 0u);
}

TEST_F(UIOverlayTreeTest, AnExpiredObjectLeavesItsParentByItself) {
    UIOverlayLayer root;
    auto* marker = new Probe(&root, "marker", drawn);
    marker->SetLifetime(500);
    // The marker is still there at 100499 and gone at 100500, so its lifetime of 500 began at
    // 100000 and the end itself counts as expired. ProcessExpired takes it out, so it is called
    // after each clock step.
    At(100499);
    TransientObject::ProcessExpired();
    EXPECT_EQ(root.GetChildCount(), 1);
    At(100500);
    TransientObject::ProcessExpired();
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(root.GetFirstChild(), nullptr);
}

TEST_F(UIOverlayTreeTest, ColoursMultiplyDownTheTreeUnlessReplaced) {
    UIOverlayLayer root;
    root.SetColor(0x80FF8000u, false);
    UIOverlayLayer* child = root.GetOrCreateSublayer(InternName("child"), true);
    child->SetColor(0xFF808080u, false);
    canvas.GetState().color = UIColor(255, 255, 255, 255);
    canvas.SetOpacity(1.0f);
    root.ApplyColor(canvas);
    child->ApplyColor(canvas);
    // Channels multiply as fractions of 255: red 255 * 128 / 255 = 128, green 128 * 128 / 255 =
    // 64, blue 0, and alpha 128 * 255 / 255 = 128.
    EXPECT_EQ(canvas.GetState().color.r, 128);
    EXPECT_EQ(canvas.GetState().color.g, 64);
    EXPECT_EQ(canvas.GetState().color.b, 0);
    EXPECT_EQ(canvas.GetState().color.a, 128);
    child->SetFlag(UIOverlayObject::kReplaceColor | UIOverlayObject::kReplaceOpacity, true);
    child->ApplyColor(canvas);
    // With both replace flags the child's own 0xFF808080 stands: alpha is 255 and no longer 128.
    EXPECT_EQ(canvas.GetState().color.r, 128);
    EXPECT_EQ(canvas.GetState().color.a, 255);
    // A modifier multiplies channel by channel, remainder dropped.
    UIOverlayFlashColor half(0x80808080u);
    child->AddColorModifier(&half, false);
    // Alpha is 255 * 128 / 255 = 0x80, and the other channels are 128 * 128 / 255 = 64.25, cut to
    // 0x40.
    EXPECT_EQ(child->GetColor(false), 0x80404040u);
}

TEST_F(UIOverlayTreeTest, CanvasAndWorldPointsRoundTripThroughATurnedMap) {
    UIOverlayMap map;
    const float rect[4] = {100.0f, 50.0f, 500.0f, 350.0f};
    std::copy(rect, rect + 4, map.screenRect);
    map.mode = 1;
    map.SetMapName("nomap");
    map.scale = 4.0f;
    map.center[0] = 3000.0f;
    map.center[1] = 5000.0f;
    map.mRotation = 0.1f;
    map.UpdateProjection();
    UIOverlayLayer* layer = map.GetOrCreateSublayer(InternName("top"), true);
    for (const UIFloatPoint p :
         {UIFloatPoint{3000, 5000}, UIFloatPoint{2600, 5300}, UIFloatPoint{3700.5f, 4420.25f}}) {
        const UIFloatPoint back = layer->CanvasToWorld(layer->WorldToCanvas(p));
        // At 4 units a pixel, 0.05 units is an eightieth of a pixel, which leaves room for float
        // rounding through the turn.
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
    }
    EXPECT_FLOAT_EQ(layer->GetViewZoom(), 4.0f);
}

}  // namespace
