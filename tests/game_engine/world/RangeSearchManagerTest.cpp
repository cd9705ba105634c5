/*
 * Runs the range search on its own with a sphere pack factory that reports to it. A test registers
 * listeners on sphere packs, gives some of them a search, and calls Update, which rebuilds the
 * search tree, runs searches and delivers queued messages. Results are then read with GetInRange
 * and messages from the listeners' records. Since queued messages go out in a later update than
 * the search that caused them, the number and order of Update calls matter in these tests. The
 * last test checks the record pool by itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/SpherePackFactory.h"

using namespace engine3d;

namespace {

// A message flattened to plain values, so a test can look at it after the call without holding on
// to the info pointer. The guid is 0 when the message came without info.
struct Heard {
    int32_t code;
    int32_t guid;
    int32_t value;
};

struct Listener : E3D_SpherePackMessageInterface {
    std::vector<Heard> heard;
    void Receive(int32_t code, const SpherePackInfo* info, int32_t value) override {
        heard.push_back({code, info != nullptr ? info->guid : 0, value});
    }
};

class RangeSearchTest : public ::testing::Test {
protected:
    // Must stay declared before the factory: the factory's initialiser takes its address, and
    // members are destroyed in reverse order, so the search outlives the factory that reports to
    // it.
    RangeSearchManager search;
    SpherePackFactory factory{{nullptr, &search, nullptr}};

    // The category says what the object is, the search mask which categories its listener cares
    // about. Y and z are the same for all packs, so the distance between two of them is the
    // difference in x.
    SpherePack* Add(int32_t guid, float x, uint32_t category, Listener* l, uint32_t flags = 0,
                    uint32_t searchMask = 0) {
        SpherePack* p = factory.CreateSpherePack({x, 100, 0}, 1, nullptr, guid, "x");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a pointer.
        EXPECT_TRUE(search.SetSpherePackListener(*p, l, flags, searchMask, category));
        return p;
    }
};

// The arguments are mask, range and kind. A search hangs on the messenger that registering a
// listener creates, so a pack without a listener is refused even when mask and kind are valid.
TEST_F(RangeSearchTest, MaskZeroRemovesKindThreeIsRefused) {
    Listener l;
    SpherePack* p = Add(1, 100, 1, &l);
    EXPECT_EQ(l.messenger, p->messenger);
    EXPECT_TRUE(search.SetSpherePackRangeSearch(*p, 1, 10, 1));
    EXPECT_NE(p->messenger->rangeSearch, nullptr);
    EXPECT_TRUE(search.SetSpherePackRangeSearch(*p, 0, 10, 1));
    EXPECT_EQ(p->messenger->rangeSearch, nullptr);
    EXPECT_FALSE(search.SetSpherePackRangeSearch(*p, 1, 10, 3));
    SpherePack* bare = factory.CreateSpherePack({5, 5, 0}, 1, nullptr, 2, "x");
    EXPECT_FALSE(search.SetSpherePackRangeSearch(*bare, 1, 10, 1));
}

TEST_F(RangeSearchTest, NewObjectsAreFoundAfterTheNextUpdateNotBefore) {
    Listener l;
    SpherePack* seeker = Add(1, 100, 1, &l, listenflag::kEnterLeave, 2);
    // Looks for category 2 within 20. Pack 2 will be 10 away and match; pack 3 will be nearer, at
    // 5, but of category 4.
    ASSERT_TRUE(search.SetSpherePackRangeSearch(*seeker, 2, 20, 2));
    search.Update(0.016f);
    // Starts at -1 to show that GetInRange writes a 0 when nothing was found.
    int32_t count = -1;
    search.GetInRange(*seeker, 0, count);
    EXPECT_EQ(count, 0);
    Listener other;
    Add(2, 110, 2, &other);
    Add(3, 105, 4, &other);  // another category
    // Same frame: the tree still lacks it, although the search runs.
    search.Update(0.0f);  // rebuild (creation asked for it) and run
    const SpherePackInfo* found = search.GetInRange(*seeker, 0, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(found[0].guid, 2);
    // A mask other than 0 narrows the stored results. The search gathered category 2 alone, so
    // asking for 4 leaves nothing, and null comes back with a count of 0.
    EXPECT_EQ(search.GetInRange(*seeker, 4, count), nullptr);
    EXPECT_EQ(count, 0);
    search.Update(0.0f);  // delivers the entered message
    ASSERT_EQ(l.heard.size(), 1u);
    EXPECT_EQ(l.heard[0].code, searchcode::kEntered);
    EXPECT_EQ(l.heard[0].guid, 2);
}

TEST_F(RangeSearchTest, ReleasingClearsPointersInOtherResultsAtOnce) {
    Listener l, other, watcher;
    SpherePack* seeker = Add(1, 100, 1, &l, listenflag::kEnterLeave, 2);
    ASSERT_TRUE(search.SetSpherePackRangeSearch(*seeker, 2, 20, 1));
    SpherePack* target = Add(2, 110, 2, &other);
    // Far out of the seeker's range and without a search of its own. It hears of pack 2 through
    // its mask, not through distance.
    Add(3, 500, 8, &watcher, listenflag::kNewObjects, 2);
    search.Update(0.0f);
    int32_t count = 0;
    const SpherePackInfo* found = search.GetInRange(*seeker, 0, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(found[0].spherePack, target);
    ASSERT_TRUE(factory.ReleaseSpherePack(target));
    // The result array already handed out is changed in place: the pointer is cleared so that
    // nobody follows it, while the guid stays to tell who it was.
    EXPECT_EQ(found[0].spherePack, nullptr);
    EXPECT_EQ(found[0].guid, 2);
    // Emptied after the release, so what is heard below was delivered by the update and not by the
    // release itself.
    watcher.heard.clear();
    l.heard.clear();
    search.Update(0.0f);
    // The watcher hears of the removal first (immediate), the seeker through the queue.
    ASSERT_FALSE(watcher.heard.empty());
    EXPECT_EQ(watcher.heard[0].code, searchcode::kObjectRemoved);
    // For a removal the guid travels in the value.
    EXPECT_EQ(watcher.heard[0].value, 2);
    bool removed = false;
    // Other messages may stand in the seeker's queue too, so this searches for the one that
    // matters and does not rely on its place.
    for (const Heard& h : l.heard) {
        removed |= h.code == searchcode::kRemovedFromResults && h.value == 2;
    }
    EXPECT_TRUE(removed);
}

TEST_F(RangeSearchTest, NewObjectListenersHearOfMatchingRegistrations) {
    Listener watcher, a, b;
    Add(1, 100, 1, &watcher, listenflag::kNewObjects, 2);
    Add(2, 200, 2, &a);
    Add(3, 300, 4, &b);
    search.Update(0.0f);
    std::vector<int32_t> guids;
    for (const Heard& h : watcher.heard) {
        EXPECT_EQ(h.code, searchcode::kNewObject);
        guids.push_back(h.guid);
    }
    // Pack 3 is left out because category 4 shares no bit with mask 2.
    EXPECT_EQ(guids, std::vector<int32_t>{2});
}

TEST_F(RangeSearchTest, ARepeatedRegistrationWithoutAReferenceAnnouncesNothingAgain) {
    Listener l;
    // Every reference taken by listeners that see nothing of one another.
    for (int32_t i = 0; i < RangeSearchManager::kReferences; ++i) {
        Add(100 + i, float(i), 2, &l, listenflag::kNewObjects, 1);
    }
    // Registration still succeeds when the references have run out; the listener merely gets none
    // and so is not told of new objects.
    SpherePack* late = Add(1, 600, 2, &l, listenflag::kNewObjects, 1);
    EXPECT_EQ(late->messenger->reference, nullptr);
    Add(2, 700, 1, &l);  // an object every listener hears of
    const size_t queued = search.QueuedMessages();
    // One message for each listener that holds a reference, none for the late one. No update has
    // run, so they are all still queued.
    EXPECT_EQ(queued, size_t(RangeSearchManager::kReferences));
    EXPECT_TRUE(search.SetSpherePackListener(*late, &l, listenflag::kNewObjects, 1, 2));
    EXPECT_EQ(search.QueuedMessages(), queued);
}

TEST_F(RangeSearchTest, MessagesArePacedThirtyTwoAnUpdate) {
    Listener watcher;
    // Sized once and never grown, so the listener addresses given to the search stay valid.
    std::vector<Listener> others(40);
    for (int i = 0; i < 40; ++i) {
        Add(10 + i, 1000.0f + float(i), 2, &others[static_cast<size_t>(i)]);
    }
    // Registered after the other 40, and still told of them: a new listener also hears of matching
    // objects that were there before it.
    Add(1, 100, 1, &watcher, listenflag::kNewObjects, 2);
    search.Update(0.0f);
    EXPECT_EQ(watcher.heard.size(), 32u);
    search.Update(0.0f);
    // The total over both updates, as the record is not cleared: 32, then the remaining 8.
    EXPECT_EQ(watcher.heard.size(), 40u);
}

// The target is 20, 19 and 18 away from the three seekers, within the range of 50, so a count of 0
// means that the search has not run yet, not that it missed.
TEST_F(RangeSearchTest, ThreeSearchesOfKindOneWrapTheCursor) {
    std::vector<Listener> ls(3);
    std::vector<SpherePack*> seekers;
    for (int i = 0; i < 3; ++i) {
        seekers.push_back(Add(i + 1, 100.0f + float(i), 1, &ls[static_cast<size_t>(i)], 0, 2));
        ASSERT_TRUE(search.SetSpherePackRangeSearch(*seekers.back(), 2, 50, 1));
    }
    Listener t;
    Add(9, 120, 2, &t);
    // An update that starts at the newest runs only that one.
    search.Update(0.0f);
    int32_t counts[3] = {};
    for (int i = 0; i < 3; ++i) {
        search.GetInRange(*seekers[static_cast<size_t>(i)], 0, counts[i]);
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 1);
    // The next goes on from the cursor: 2, then 1.
    search.Update(0.0f);
    search.GetInRange(*seekers[0], 0, counts[0]);
    search.GetInRange(*seekers[1], 0, counts[1]);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 1);
}

}  // namespace

// Records are built on first hand-out; the order must stay that of one list
// of every record: the last given back first, then the untouched in storage
// order, and from the first again after a reset.
TEST(SearchPoolTest, HandsOutGivenBackFirstThenUntouchedInOrder) {
    SearchPool<SearchMessengerReference> pool(4);
    SearchMessengerReference* a = pool.Take();
    SearchMessengerReference* b = pool.Take();
    SearchMessengerReference* c = pool.Take();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    EXPECT_EQ(pool.newest, c);
    // Given back in the order b, a, so the last one in, a, is the first one out.
    pool.Give(b);
    pool.Give(a);
    EXPECT_EQ(pool.Take(), a);
    EXPECT_EQ(pool.Take(), b);
    SearchMessengerReference* d = pool.Take();
    EXPECT_EQ(d, a + 3);
    // All four records are in use. A full pool answers null and does not grow.
    EXPECT_EQ(pool.Take(), nullptr);
    EXPECT_EQ(pool.active, 4);
    EXPECT_EQ(pool.freeCount, 0);
    // The active list runs newest first: d, b, a, c.
    EXPECT_EQ(pool.newest, d);
    EXPECT_EQ(d->next, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->next, nullptr);

    // Leaves c as the record given back last. Without the reset the next Take would return c;
    // after it, storage order starts again from a.
    pool.Give(c);
    pool.Reset();
    EXPECT_EQ(pool.active, 0);
    EXPECT_EQ(pool.freeCount, 4);
    EXPECT_EQ(pool.newest, nullptr);
    EXPECT_EQ(pool.Take(), a);
    EXPECT_EQ(pool.Take(), a + 1);
    // The peak survives the reset: four were out at once before it, though only two are now.
    EXPECT_EQ(pool.largestActive, 4);

    SearchPool<RangeSearch> empty(0);
    EXPECT_EQ(empty.Take(), nullptr);
}
