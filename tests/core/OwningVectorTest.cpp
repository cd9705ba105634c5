/*
 * Checks that OwningVector hands out plain pointers while it keeps ownership of what they point
 * to. Counted writes its id to a shared list when it is destroyed, so that list shows which
 * elements died and in what order; it is declared first so that it outlives them.
 */
#include "core/OwningVector.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts destructions so that ownership can be checked.
struct Counted {
    Counted(int id, std::vector<int>* ends) : id(id), ends(ends) {}
    ~Counted() { ends->push_back(id); }
    int id;
    std::vector<int>* ends;
};

TEST(OwningVectorTest, SlotsReadAsPointersAndOwnTheirElements) {
    std::vector<int> ends;
    {
        OwningVector<Counted> list(3);
        list.reset(2, std::make_unique<Counted>(2, &ends));
        list.push_back(std::make_unique<Counted>(3, &ends));
        std::vector<Counted*> seen(list.begin(), list.end());
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[0], nullptr);
        EXPECT_EQ(seen[2]->id, 2);
        EXPECT_EQ(list.at_or_null(9), nullptr);
        EXPECT_EQ(list.back()->id, 3);
        // release empties the slot but keeps it, so the size stays 4; extract, in the next test,
        // removes the slot as well.
        std::unique_ptr<Counted> taken = list.release(2);
        EXPECT_EQ(list[2], nullptr);
        EXPECT_EQ(list.size(), 4u);
        EXPECT_TRUE(ends.empty());
    }
    // The released element went with its unique_ptr, the other with the list.
    EXPECT_EQ(ends, (std::vector<int>{2, 3}));
}

TEST(OwningVectorTest, ExtractSwapAndEraseIfKeepOrder) {
    std::vector<int> ends;
    OwningVector<Counted> list;
    for (int id = 0; id < 5; ++id) {
        list.push_back(std::make_unique<Counted>(id, &ends));
    }
    Counted outsider(99, &ends);
    // An address that is not in the list yields null; outsider lives on the stack and must not
    // come under an owner.
    EXPECT_EQ(list.extract(&outsider), nullptr);
    std::unique_ptr<Counted> one = list.extract(list[1]);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(list.size(), 4u);
    list.swap(0, 3);
    EXPECT_EQ(list[0]->id, 4);
    list.erase_if([](const Counted* c) { return c->id % 2 == 0; });
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->id, 3);
    // With 1 extracted, the ids 0 2 3 4 become 4 2 3 0 after the swap, and the even ones go in
    // that order. Ids 1 and 99 are still alive here.
    EXPECT_EQ(ends, (std::vector<int>{4, 2, 0}));
    list.clear();
    EXPECT_TRUE(list.empty());
}

}  // namespace
