/*
 * Checks a list of records that can keep itself sorted and tells its observers about changes. Add
 * creates a record and leaves the source as its owner, and mObserver collects the notices, which
 * tests clear before the step they examine. The source observes its records, so a change in one
 * climbs to the source's observers with that record as context. Sort keys apply again to each
 * later add until a record is inserted by index or moved by code, which ends sorting.
 */
#include "ui/UIDataSource.h"

#include <gtest/gtest.h>

#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIDataSourceTest : public UITest {
protected:
    UIDataSourceTest() : mSource(MakeUIRef<UIDataSource>()) {
        mSource->SetName("Source");
        mSource->AddObserver(&mObserver);
    }
    ~UIDataSourceTest() override { mSource->RemoveObserver(&mObserver); }

    // The local reference ends on return and the source's reference keeps the record alive, so the
    // returned pointer is good until the record is removed.
    UIData* Add(std::string_view name,
                std::initializer_list<std::pair<const char*, const char16_t*>> properties = {}) {
        UIRef<UIData> record = MakeRecord(name, properties);
        EXPECT_TRUE(mSource->AddChild(record.Get()));
        return record.Get();
    }

    UIRef<UIDataSource> mSource;
    RecordingObserver mObserver;
};

TEST_F(UIDataSourceTest, AddTakesRecordsOnly) {
    // An object that is not a record and a null pointer are both refused without a notice.
    CountingObject stranger;
    EXPECT_FALSE(mSource->AddChild(&stranger));
    EXPECT_FALSE(mSource->AddChild(nullptr));
    EXPECT_TRUE(mObserver.heard.empty());
    UIData* a = Add("A");
    EXPECT_EQ(a->GetParent(), mSource.Get());
    // The single reference is the source's, and the source is also registered as an observer of
    // the record, which lets it pass on later changes.
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_TRUE(a->HasObserver(mSource.Get()));
    EXPECT_EQ(mObserver.Codes(), (std::vector<int32_t>{kUINotifyChildAdded}));
    EXPECT_EQ(mObserver.heard[0].context, a);
}

TEST_F(UIDataSourceTest, TwoKeySort) {
    Add("b", {{"Group", u"g2"}});
    Add("c", {{"Group", u"g1"}});
    Add("a", {{"Group", u"g1"}});
    // The second key decides where the first is equal: a and c share g1 and go by name, then b
    // follows with g2.
    mSource->SetSortKeys(UIDataSource::kSortAscending, UIDataSource::kSortText, "Group",
                         UIDataSource::kSortAscending, UIDataSource::kSortText, "Name");
    EXPECT_EQ(ChildNames(*mSource), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(mObserver.Codes().back(), kUINotifySorted);
    EXPECT_EQ(mObserver.heard.back().context, mSource.Get());

    // A single key replaces both earlier ones, so Group no longer counts.
    mSource->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortText, "Name");
    EXPECT_EQ(ChildNames(*mSource), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(UIDataSourceTest, TextKeysCompareByUnitValue) {
    Add("a");
    Add("B");
    Add("ab");
    mSource->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortText, "Name");
    // B is 0x42 and a is 0x61, so the capital comes first, and a precedes ab because it is a
    // prefix of it.
    EXPECT_EQ(ChildNames(*mSource), (std::vector<std::string>{"B", "a", "ab"}));
}

TEST_F(UIDataSourceTest, NumberKeysAndMissingOnesSortAsZero) {
    Add("ten", {{"N", u"10"}});
    Add("missing");
    Add("bad", {{"N", u"x"}});
    Add("minus", {{"N", u"-3"}});
    Add("nine", {{"N", u"9"}});
    // The missing value and x both count as 0 and land between -3 and 9. Compared as numbers, 9
    // precedes 10; as text it would follow.
    mSource->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortInteger, "N");
    EXPECT_EQ(ChildNames(*mSource),
              (std::vector<std::string>{"minus", "missing", "bad", "nine", "ten"}));
    // Equal keys keep their relative order, so missing stays before bad in the descending sort as
    // well.
    mSource->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortFloat, "N");
    EXPECT_EQ(ChildNames(*mSource),
              (std::vector<std::string>{"ten", "nine", "missing", "bad", "minus"}));
}

TEST_F(UIDataSourceTest, AddingToASortedSourceSortsThenAnnounces) {
    mSource->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortText, "Name");
    Add("A");
    Add("C");
    mObserver.heard.clear();
    UIData* b = Add("B");
    // The sort comes first, so an observer told of the new record already finds it in its final
    // place.
    EXPECT_EQ(mObserver.Codes(), (std::vector<int32_t>{kUINotifySorted, kUINotifyChildAdded}));
    EXPECT_EQ(mObserver.heard[1].context, b);
    EXPECT_EQ(ChildNames(*mSource), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(UIDataSourceTest, InsertChildAtTakesTheRecordAndEndsSorting) {
    mSource->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortText, "Name");
    Add("a");
    Add("b");
    Add("c");
    CountingObject stranger;
    EXPECT_FALSE(mSource->InsertChildAt(nullptr, 0));
    UIRef<UIData> r = MakeRecord("r");
    mObserver.heard.clear();
    // An index past the end is cut to the end, so 100 appends after the three records. The source
    // takes a second reference beside the one in r.
    EXPECT_TRUE(mSource->InsertChildAt(r.Get(), 100));
    EXPECT_EQ(ChildNames(*mSource), (std::vector<std::string>{"a", "b", "c", "r"}));
    EXPECT_EQ(r->GetRefCount(), 2);
    EXPECT_EQ(r->GetParent(), mSource.Get());
    EXPECT_TRUE(r->HasObserver(mSource.Get()));
    // There is no sort notice, because placing a record by index turns sorting off.
    EXPECT_EQ(mObserver.Codes(), (std::vector<int32_t>{kUINotifyChildAdded}));

    // Sorting is off now: a new record stays where it is put.
    UIRef<UIData> front = MakeRecord("z");
    EXPECT_TRUE(mSource->InsertChildAt(front.Get(), 0));
    // 0 would sort ahead of the letters, so its place at the end shows that no sort ran.
    Add("0");
    EXPECT_EQ(ChildNames(*mSource), (std::vector<std::string>{"z", "a", "b", "c", "r", "0"}));
}

TEST_F(UIDataSourceTest, RecordChangesClimbAsCodeThree) {
    UIData* a = Add("A");
    mObserver.heard.clear();
    EXPECT_TRUE(a->SetProperty("Label", u"x"));
    ASSERT_EQ(mObserver.Codes(), (std::vector<int32_t>{kUINotifyChildChanged}));
    // The context names the record and the server names the source, so an observer of the source
    // can tell which record changed without watching each one.
    EXPECT_EQ(mObserver.heard[0].context, a);
    EXPECT_EQ(mObserver.heard[0].server, mSource.Get());

    // A property of the source itself is sent under a different code, with the source as context.
    EXPECT_TRUE(mSource->SetProperty("Title", u"t"));
    EXPECT_EQ(mObserver.Codes().back(), kUINotifyChanged);
    EXPECT_EQ(mObserver.heard.back().context, mSource.Get());
}

TEST_F(UIDataSourceTest, RemoveAndClearAnnounceAndRelease) {
    Lifetimes lifetimes;
    for (int32_t id : {1, 2, 3}) {
        // The local reference ends with each pass, so the source alone keeps the records and Alive
        // shows when it lets them go.
        UIRef<CountingData> record = MakeUIRef<CountingData>(&lifetimes);
        record->SetId(id);
        ASSERT_TRUE(mSource->AddChild(record.Get()));
    }
    EXPECT_EQ(mSource->GetChildById(2), mSource->GetChildByIndex(1));
    // Indexes on either side of the range give null.
    EXPECT_EQ(mSource->GetChildByIndex(3), nullptr);
    EXPECT_EQ(mSource->GetChildByIndex(-1), nullptr);
    mObserver.heard.clear();
    EXPECT_TRUE(mSource->RemoveChildById(2));
    // The id is gone after the first removal, so the second call fails and sends nothing.
    EXPECT_FALSE(mSource->RemoveChildById(2));
    EXPECT_EQ(lifetimes.Alive(), 2);
    EXPECT_EQ(mObserver.Codes(), (std::vector<int32_t>{kUINotifyChildRemoved}));

    // Each record is out of the list when it is announced.
    std::vector<int32_t> countsSeen;
    mObserver.onNotify = [&](UINotificationServer*, UIBaseObject*, int32_t) {
        // Two records are left at this point. The count is already 1 at the first notice and 0 at
        // the second.
        countsSeen.push_back(mSource->GetChildCount());
    };
    mSource->Clear();
    EXPECT_EQ(countsSeen, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(lifetimes.Alive(), 0);
}

TEST_F(UIDataSourceTest, AnObserverMayRemoveTheRecordThatChanged) {
    UIData* a = Add("A");
    mObserver.onNotify = [&](UINotificationServer*, UIBaseObject* context, int32_t code) {
        // The removal sends a notice of its own; the test on the code keeps that one from starting
        // another removal.
        if (code == kUINotifyChildChanged) {
            EXPECT_TRUE(mSource->RemoveChild(context));
        }
    };
    // The source holds the only reference, so the record is removed while its own SetProperty is
    // still running, and the call must still return true. The pointer a must not be used after
    // this.
    EXPECT_TRUE(a->SetProperty("Label", u"gone"));
    EXPECT_EQ(mSource->GetChildCount(), 0);
}

TEST_F(UIDataSourceTest, DestroyingTheSourceLetsRecordsGoSilently) {
    Lifetimes lifetimes;
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    RecordingObserver observer;
    UIRef<CountingData> kept = MakeUIRef<CountingData>(&lifetimes);
    ASSERT_TRUE(source->AddChild(kept.Get()));
    // The reference to this second record ends with the statement, so it dies with the source,
    // while kept survives through the test's own reference.
    ASSERT_TRUE(source->AddChild(MakeUIRef<CountingData>(&lifetimes).Get()));
    source->AddObserver(&observer);
    source = nullptr;
    // The destructor sends no removal notices, unlike Clear.
    EXPECT_TRUE(observer.heard.empty());
    EXPECT_EQ(lifetimes.Alive(), 1);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetObserverCount(), 0u);
}

// One row of the move table: can is the expected answer of CanMoveChild and moved that of
// MoveChild. They are separate fields because the two calls do not agree in every row.
struct SourceMoveCase {
    const char* child;
    int32_t code;
    bool can;
    bool moved;
    std::vector<std::string> after;
};

TEST_F(UIDataSourceTest, MoveCodesAndTheEndOfSorting) {
    // Each row starts from A, B, C. For C, already last, moving down or to the back gives can
    // false but moved true, with the order unchanged. Code 9 is the reverse: can is true and moved
    // is false.
    const SourceMoveCase cases[] = {
        {"A", UIBaseObject::kMoveUp, false, false, {"A", "B", "C"}},
        {"A", UIBaseObject::kMoveToFront, false, false, {"A", "B", "C"}},
        {"A", UIBaseObject::kMoveDown, true, true, {"B", "A", "C"}},
        {"B", UIBaseObject::kMoveUp, true, true, {"B", "A", "C"}},
        {"B", UIBaseObject::kMoveToBack, true, true, {"A", "C", "B"}},
        {"C", UIBaseObject::kMoveDown, false, true, {"A", "B", "C"}},
        {"C", UIBaseObject::kMoveToBack, false, true, {"A", "B", "C"}},
        {"C", UIBaseObject::kMoveToFront, true, true, {"C", "A", "B"}},
        {"B", 9, true, false, {"A", "B", "C"}},
    };
    for (const SourceMoveCase& c : cases) {
        UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
        source->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortText, "Name");
        // Added in reverse, so the starting order is the work of the sort.
        for (const char* name : {"C", "B", "A"}) {
            ASSERT_TRUE(source->AddChild(MakeRecord(name).Get()));
        }
        RecordingObserver observer;
        source->AddObserver(&observer);
        UIBaseObject* child = source->GetChild(c.child);
        EXPECT_EQ(source->CanMoveChild(child, c.code), c.can) << c.child << " " << c.code;
        EXPECT_EQ(source->MoveChild(child, c.code), c.moved) << c.child << " " << c.code;
        EXPECT_EQ(ChildNames(*source), c.after) << c.child << " " << c.code;
        // A move sends no notice here, whether it succeeds or not.
        EXPECT_TRUE(observer.heard.empty());
        // Sorting ended: a new record is appended as it comes.
        ASSERT_TRUE(source->AddChild(MakeRecord("0").Get()));
        // 0 sorts before A and would come first if sorting were still on. This holds after the
        // refused moves too.
        EXPECT_EQ(ChildNames(*source).back(), "0");
        // The observer is destroyed before the source, having been declared later, so it is
        // detached first.
        source->RemoveObserver(&observer);
    }
}

TEST_F(UIDataSourceTest, UpdateChildCopiesSortsAndAnnounces) {
    mSource->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortInteger, "Rank");
    UIData* first = Add("first", {{"Rank", u"1"}});
    Add("second", {{"Rank", u"2"}});
    UIRef<UIData> update = MakeRecord("first", {{"Rank", u"3"}});
    mObserver.heard.clear();
    // Rank goes from 1 to 3, past the 2 of second, so the copied value also calls for a new sort.
    // The change notice comes last, when the order is final.
    mSource->UpdateChild(first, *update);
    EXPECT_EQ(ChildNames(*mSource), (std::vector<std::string>{"second", "first"}));
    ASSERT_FALSE(mObserver.heard.empty());
    EXPECT_EQ(mObserver.heard.back().code, kUINotifyChildChanged);
    EXPECT_EQ(mObserver.heard.back().context, first);
    // A move by index overrides the sorted order: first now stands ahead of second although its
    // rank is higher.
    EXPECT_TRUE(mSource->MoveChildToIndex(first, 0));
    EXPECT_EQ(ChildNames(*mSource), (std::vector<std::string>{"first", "second"}));
    UIRef<UIData> stranger = MakeRecord("x");
    // A record that is not in the list cannot be moved.
    EXPECT_FALSE(mSource->MoveChildToIndex(stranger.Get(), 0));
}

}  // namespace
