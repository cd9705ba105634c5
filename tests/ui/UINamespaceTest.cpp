#include "ui/UINamespace.h"

#include <gtest/gtest.h>

#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UINamespaceTest : public UITest {};

// Stands for any widget: the namespace refuses what answers IsA(11).
class FakeWidget : public CountingObject {
public:
    int32_t TypeId() const override { return UITypeId::Widget; }
};

TEST_F(UINamespaceTest, RefusesNullAndWidgets) {
    UIRef<UINamespace> space = MakeNamespace("Styles");
    UIRef<UINamespace> other = MakeNamespace("Other");
    UIRef<FakeWidget> widget = MakeUIRef<FakeWidget>();
    ASSERT_TRUE(other->AddChild(MakeNamespace("x").Get()));
    EXPECT_FALSE(space->AddChild(nullptr));
    EXPECT_FALSE(space->AddChild(widget.Get()));
    EXPECT_EQ(widget->GetParent(), nullptr);
    EXPECT_EQ(space->GetChildCount(), 0);
    EXPECT_STREQ(space->GetTypeName(), "Namespace");
}

TEST_F(UINamespaceTest, ChildrenByIndexAndList) {
    UIRef<UINamespace> space = MakeNamespace("Space");
    CountingObject* a = AddObject(*space, "A");
    AddObject(*space, "B");
    EXPECT_EQ(space->GetChildAt(0), a);
    EXPECT_EQ(space->GetChildAt(-1), nullptr);
    EXPECT_EQ(space->GetChildAt(2), nullptr);
    EXPECT_EQ(a->GetParent(), space.Get());

    CountingObject stranger;
    UIObjectList list{&stranger, &stranger, &stranger};
    space->GetChildren(list);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], a);

    EXPECT_FALSE(space->RemoveChild(&stranger));
    Lifetimes lifetimes;
    CountingObject* held = AddObject(*space, "Held", &lifetimes);
    held->Attach();
    EXPECT_TRUE(space->RemoveChild(held));
    EXPECT_EQ(held->GetParent(), nullptr);
    EXPECT_EQ(lifetimes.Alive(), 1);
    held->Detach();
    EXPECT_EQ(lifetimes.Alive(), 0);
}

TEST_F(UINamespaceTest, DottedNamesTryLongerPrefixes) {
    UIRef<UINamespace> root = MakeNamespace("Root");
    UINamespace* styles = AddNamespace(*root, "Styles");
    UINamespace* button = AddNamespace(*styles, "Button");
    AddObject(*button, "Other");
    CountingObject* dotted = AddObject(*styles, "Button.Normal");
    CountingObject* deep = AddObject(*button, "Pressed");

    EXPECT_EQ(root->GetChild("Styles.Button.Normal"), dotted);
    EXPECT_EQ(root->GetChild("styles.BUTTON.pressed"), deep);
    EXPECT_EQ(root->GetChild("Styles.Button"), button);
    EXPECT_EQ(root->GetChild("Styles.Missing"), nullptr);
    EXPECT_EQ(root->GetChild("Style"), nullptr);
}

struct NamespaceMoveCase {
    const char* child;
    int32_t code;
    bool can;
    bool moved;
    std::vector<std::string> after;
};

TEST_F(UINamespaceTest, MoveCodes) {
    const NamespaceMoveCase cases[] = {
        {"A", UIBaseObject::kMoveUp, false, false, {"A", "B", "C"}},
        {"A", UIBaseObject::kMoveToFront, false, false, {"A", "B", "C"}},
        {"A", UIBaseObject::kMoveDown, true, true, {"B", "A", "C"}},
        {"A", UIBaseObject::kMoveToBack, true, true, {"B", "C", "A"}},
        {"B", UIBaseObject::kMoveUp, true, true, {"B", "A", "C"}},
        {"B", UIBaseObject::kMoveToFront, true, true, {"B", "A", "C"}},
        {"C", UIBaseObject::kMoveDown, false, true, {"A", "B", "C"}},
        {"C", UIBaseObject::kMoveToBack, false, false, {"A", "B", "C"}},
        {"C", UIBaseObject::kMoveUp, true, true, {"A", "C", "B"}},
        {"B", 7, true, false, {"A", "B", "C"}},
    };
    for (const NamespaceMoveCase& c : cases) {
        UIRef<UINamespace> space = MakeNamespace("Space");
        for (const char* name : {"A", "B", "C"}) {
            AddObject(*space, name);
        }
        UIBaseObject* child = space->GetChild(c.child);
        EXPECT_EQ(space->CanMoveChild(child, c.code), c.can) << c.child << " " << c.code;
        EXPECT_EQ(space->MoveChild(child, c.code), c.moved) << c.child << " " << c.code;
        EXPECT_EQ(ChildNames(*space), c.after) << c.child << " " << c.code;
    }
    UIRef<UINamespace> single = MakeNamespace("Single");
    UIBaseObject* only = AddObject(*single, "Only");
    EXPECT_TRUE(single->CanMoveChild(only, UIBaseObject::kMoveDown));
    EXPECT_TRUE(single->CanMoveChild(only, UIBaseObject::kMoveToBack));
    EXPECT_FALSE(single->CanMoveChild(nullptr, UIBaseObject::kMoveDown));
    EXPECT_FALSE(single->MoveChild(nullptr, UIBaseObject::kMoveDown));
}

TEST_F(UINamespaceTest, LinkReachesEveryChild) {
    UIRef<UINamespace> root = MakeNamespace("Root");
    UINamespace* inner = AddNamespace(*root, "Inner");
    CountingObject* holder = AddObject(*inner, "Holder");
    EXPECT_TRUE(holder->SetProperty("Target", u"Late"));
    CountingObject* late = AddObject(*root, "Late");
    root->Link();
    EXPECT_EQ(holder->GetTarget(), late);

    UIRef<UIBaseObject> clone = root->Clone();
    EXPECT_TRUE(clone->IsA(UITypeId::Namespace));
    EXPECT_EQ(clone->GetChildCount(), 0);
}

}  // namespace
