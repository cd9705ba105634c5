/*
 * Checks a container that keeps data sources, and nested containers, in order and reports changes
 * to its observers. The fixture adds A, B and C before it attaches the observer, so what is heard
 * comes from the test body. mSources keeps a reference of its own to each source, which lets a
 * test empty or destroy the container and still examine the children. Order joins the child names
 * into one string, so a sequence can be compared at a glance.
 */
#include <gtest/gtest.h>

#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIDataSourceContainer.h"
#include "ui/support/RecordingObserver.h"
#include "ui/support/UITest.h"

namespace uitest {
namespace {

class UIDataSourceContainerTest : public UITest {
protected:
    UIDataSourceContainerTest() {
        for (const char* name : {"A", "B", "C"}) {
            UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
            source->SetName(name);
            EXPECT_TRUE(mContainer->AddChild(source.Get()));
            mSources.push_back(source);
        }
        mContainer->AddObserver(&mObserver);
    }
    // Detaches through mContainer, so a test that drops the container has to put another in its
    // place.
    ~UIDataSourceContainerTest() override { mContainer->RemoveObserver(&mObserver); }

    std::string Order() const {
        std::string order;
        for (int32_t i = 0; i < mContainer->GetChildCount(); ++i) {
            order += mContainer->GetChildByIndex(i)->GetName();
        }
        return order;
    }

    UIRef<UIDataSourceContainer> mContainer = MakeUIRef<UIDataSourceContainer>();
    std::vector<UIRef<UIDataSource>> mSources;
    RecordingObserver mObserver;
};

TEST_F(UIDataSourceContainerTest, MoveDownMakesTheSecondThird) {
    // B at index 1 trades places with C. The move is announced as a single change and not as a
    // removal and an addition.
    EXPECT_TRUE(mContainer->MoveChild(mSources[1].Get(), UIBaseObject::kMoveDown));
    EXPECT_EQ(Order(), "ACB");
    EXPECT_EQ(mObserver.Codes(), std::vector<int32_t>{kUINotifyChanged});
}

TEST_F(UIDataSourceContainerTest, MovesAtTheEndsAreRefused) {
    struct Case {
        int index;
        int32_t code;
        bool allowed;
        const char* order;
    };
    // Steps past either end are refused, and so is code 7. From index 2 a move to the front shifts
    // the others back, which turns ABC into CAB.
    const Case cases[] = {{0, UIBaseObject::kMoveUp, false, "ABC"},
                          {0, UIBaseObject::kMoveToFront, false, "ABC"},
                          {2, UIBaseObject::kMoveDown, false, "ABC"},
                          {2, UIBaseObject::kMoveToBack, false, "ABC"},
                          {1, 7, false, "ABC"},
                          {2, UIBaseObject::kMoveToFront, true, "CAB"},
                          {1, UIBaseObject::kMoveUp, true, "BAC"}};
    for (const Case& c : cases) {
        // The child is picked by its position, which is why the order must be restored after a
        // move that succeeds. CanMoveChild is asked first, since MoveChild changes the position it
        // judges.
        UIBaseObject* child = mContainer->GetChildByIndex(c.index);
        EXPECT_EQ(mContainer->CanMoveChild(child, c.code), c.allowed) << c.index << c.code;
        EXPECT_EQ(mContainer->MoveChild(child, c.code), c.allowed) << c.index << c.code;
        EXPECT_EQ(Order(), c.order);
        if (c.allowed) {
            // Back to A, B, C for the next case.
            mContainer->Clear();
            for (const UIRef<UIDataSource>& source : mSources) {
                EXPECT_TRUE(mContainer->AddChild(source.Get()));
            }
        }
    }
    EXPECT_FALSE(mContainer->CanMoveChild(nullptr, UIBaseObject::kMoveDown));
}

TEST_F(UIDataSourceContainerTest, ChildrenReplaceTheListsContent) {
    // The list starts with five entries so that leftovers would show. GetChildren has to replace
    // them with the three children, not append to them.
    UIObjectList list(5, mSources[0].Get());
    mContainer->GetChildren(list);
    EXPECT_EQ(list, (UIObjectList{mSources[0].Get(), mSources[1].Get(), mSources[2].Get()}));
    // The name lookup ignores case. Index 3 is one past the last child and gives null.
    EXPECT_EQ(mContainer->GetChild("b"), mSources[1].Get());
    EXPECT_EQ(mContainer->GetChildByIndex(3), nullptr);
}

TEST_F(UIDataSourceContainerTest, TakesOnlyDataSourcesAndTellsOfChanges) {
    UIRef<UIData> record = MakeUIRef<UIData>();
    // A plain record is refused as a direct child, while the nested container below is accepted.
    // The same record can still be added to a source inside the container.
    EXPECT_FALSE(mContainer->AddChild(record.Get()));

    UIRef<UIDataSourceContainer> nested = MakeUIRef<UIDataSourceContainer>();
    EXPECT_TRUE(mContainer->AddChild(nested.Get()));
    EXPECT_EQ(nested->GetParent(), mContainer.Get());

    // A record added below climbs as code 3.
    EXPECT_TRUE(mSources[0]->AddChild(record.Get()));
    EXPECT_TRUE(mContainer->RemoveChild(nested.Get()));
    EXPECT_EQ(nested->GetParent(), nullptr);
    EXPECT_FALSE(mContainer->RemoveChild(nested.Get()));
    // Three notices for the three steps that changed something; the refused add and the second
    // removal are silent.
    EXPECT_EQ(mObserver.Codes(), (std::vector<int32_t>{kUINotifyChildAdded, kUINotifyChildChanged,
                                                       kUINotifyChildRemoved}));

    mObserver.heard.clear();
    mContainer->Clear();
    // Clear sends one notice for the whole container, not one for each child. Afterwards the
    // reference in mSources is the sole one left on the source.
    EXPECT_EQ(mObserver.Codes(), std::vector<int32_t>{kUINotifyChanged});
    EXPECT_EQ(mSources[0]->GetParent(), nullptr);
    EXPECT_EQ(mSources[0]->GetRefCount(), 1);
}

TEST_F(UIDataSourceContainerTest, DestroyingLetsChildrenGoQuietly) {
    // Detached while the container still exists, because the fixture's destructor will reach the
    // replacement made at the end of this test.
    mContainer->RemoveObserver(&mObserver);
    mContainer.Reset();
    for (const UIRef<UIDataSource>& source : mSources) {
        // The sources outlive the container, so no parent pointer, reference or observer link may
        // still lead to it.
        EXPECT_EQ(source->GetParent(), nullptr);
        EXPECT_EQ(source->GetRefCount(), 1);
        EXPECT_EQ(source->GetObserverCount(), 0u);
    }
    mContainer = MakeUIRef<UIDataSourceContainer>();
}

}  // namespace
}  // namespace uitest
