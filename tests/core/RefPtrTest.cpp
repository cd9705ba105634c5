#include "core/RefPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace refptr_test {

// Counts its references as the transport's objects do: one for its creator,
// destroyed through RefPtr when the last one goes.
class Counted {
public:
    explicit Counted(int* destroyed) : mDestroyed(destroyed) {}
    virtual ~Counted() { ++*mDestroyed; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    void AddRef() { ++mRefs; }
    void Release() {
        if (--mRefs == 0) {
            RefPtr<Counted>::DestroyLast(this);
        }
    }
    int Refs() const { return mRefs; }

    // Runs the callback as a handler call would; the callback may drop the
    // caller's last reference.
    int CallOut(const std::function<void()>& callback) {
        const RefPtr<Counted> self(this);
        callback();
        return mRefs;  // still alive here
    }

private:
    int mRefs = 1;
    int* mDestroyed;
};

class Derived : public Counted {
public:
    using Counted::Counted;
};

TEST(RefPtrTest, AdoptTakesTheCreatorsReferenceAndTheLastOneDestroys) {
    int destroyed = 0;
    {
        auto ref = RefPtr<Counted>::Adopt(new Counted(&destroyed));
        EXPECT_EQ(ref->Refs(), 1);
        RefPtr<Counted> other(ref.Get());  // a new reference on a raw pointer
        EXPECT_EQ(ref->Refs(), 2);
        other.Reset();
        EXPECT_FALSE(other);
        EXPECT_EQ(ref->Refs(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RefPtrTest, CopiesCountMovesDoNot) {
    int destroyed = 0;
    auto first = RefPtr<Counted>::Adopt(new Counted(&destroyed));
    Counted* object = first.Get();
    RefPtr<Counted> copy = first;
    EXPECT_EQ(object->Refs(), 2);
    RefPtr<Counted> moved = std::move(copy);
    EXPECT_EQ(object->Refs(), 2);
    EXPECT_FALSE(copy);  // NOLINT(bugprone-use-after-move): moved-from is empty
    copy = moved;
    EXPECT_EQ(object->Refs(), 3);
    RefPtr<Counted>& alias = copy;
    copy = alias;  // self-assignment keeps the count
    EXPECT_EQ(object->Refs(), 3);
    copy = nullptr;
    moved = nullptr;
    EXPECT_EQ(object->Refs(), 1);
    EXPECT_TRUE(first == object);
    first.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefPtrTest, DisownHandsTheReferenceToTheCaller) {
    int destroyed = 0;
    auto ref = RefPtr<Counted>::Adopt(new Counted(&destroyed));
    Counted* raw = ref.Disown();
    EXPECT_FALSE(ref);
    EXPECT_EQ(raw->Refs(), 1);
    EXPECT_EQ(destroyed, 0);
    raw->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefPtrTest, DerivedMovesIntoBase) {
    int destroyed = 0;
    RefPtr<Counted> base = RefPtr<Derived>::Adopt(new Derived(&destroyed));
    EXPECT_EQ(base->Refs(), 1);
    base.Reset();
    EXPECT_EQ(destroyed, 1);
}

// The shape every transport callback has: the object keeps itself alive while
// a handler drops the owner's last reference, and goes once the call is done.
TEST(RefPtrTest, SelfReferenceOutlivesTheOwnersReleaseInsideACall) {
    int destroyed = 0;
    auto owner = RefPtr<Counted>::Adopt(new Counted(&destroyed));
    Counted* object = owner.Get();
    const int refsInside = object->CallOut([&] {
        owner.Reset();
        EXPECT_EQ(destroyed, 0);
    });
    EXPECT_EQ(refsInside, 1);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace refptr_test
