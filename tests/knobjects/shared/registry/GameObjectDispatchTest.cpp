/*
 * Checks who hears a notice and in what order when observers subscribe, unsubscribe or are
 * destroyed, including while a dispatch is walking the list they are in. The tests subscribe
 * recorders through the manager, send a code with SendMessage or run a frame, and compare what was
 * heard. The fixture's observers write to one shared journal, so its order is the order of the
 * calls across observers. Sending GameObject_Destroyed here is a plain notice and does not destroy
 * the object, which is why the same object can serve several dispatches.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/ObjectTestFixture.h"

namespace objtest {

class GameObjectDispatchTest : public ObjectModelTest {
public:
    GameObjectDispatchTest() : a(manager.Create("a", 1)) {}
    // Translates the journal into observer names for the GameObject_Destroyed code. Entries by an
    // observer outside the named list, such as the object's client, match nothing and drop out, so
    // expected lists need to mention just X, Y, Z and W.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const Heard& entry : journal) {
            for (const auto& [name, observer] : named) {
                if (entry.by == observer && entry.code == GameObject_Destroyed) {
                    names.push_back(name);
                }
            }
        }
        return names;
    }
    GameObject* a;
    RecordingObserver x{&journal}, y{&journal}, z{&journal}, w{&journal};
    std::vector<std::pair<std::string, GameObjectObserver*>> named{
        {"X", &x}, {"Y", &y}, {"Z", &z}, {"W", &w}};
};

TEST_F(GameObjectDispatchTest, HandlersChangingTheListDuringADispatch) {
    struct Case {
        const char* name;
        std::function<void(GameObjectDispatchTest&)> setUp;
        std::vector<std::string> called;
    };
    const std::vector<Case> cases = {
        {"X unsubscribes itself",
         [](GameObjectDispatchTest& t) {
             t.x.onNotice = [&t](GameObjectMessage*) {
                 t.manager.RemoveObjectObserver(&t.x, t.a, GameObject_Destroyed);
             };
         },
         {"X", "Y", "Z"}},
        {"Y unsubscribes Z",
         [](GameObjectDispatchTest& t) {
             // Z is removed before its turn comes, so it must not be called even though it was in
             // the list when the dispatch began.
             t.y.onNotice = [&t](GameObjectMessage*) {
                 t.manager.RemoveObjectObserver(&t.z, t.a, GameObject_Destroyed);
             };
         },
         {"X", "Y"}},
        {"X subscribes W",
         [](GameObjectDispatchTest& t) {
             // W joins at the end of the list while it is being walked, and the same dispatch
             // still reaches it.
             t.x.onNotice = [&t](GameObjectMessage*) {
                 t.manager.AddObjectObserver(&t.w, t.a, GameObject_Destroyed);
             };
         },
         {"X", "Y", "Z", "W"}},
        // The first entry leaves and, still in its call, so does the next:
        // the one after them is still called.
        {"X unsubscribes itself, then Y",
         [](GameObjectDispatchTest& t) {
             t.x.onNotice = [&t](GameObjectMessage*) {
                 t.manager.RemoveObjectObserver(&t.x, t.a, GameObject_Destroyed);
                 t.manager.RemoveObjectObserver(&t.y, t.a, GameObject_Destroyed);
             };
         },
         {"X", "Z"}},
        {"Z unsubscribes X, already called",
         [](GameObjectDispatchTest& t) {
             // The entry that leaves lies behind the one being called. What was already heard
             // stands, and the walk must end after Z without calling anyone twice.
             t.z.onNotice = [&t](GameObjectMessage*) {
                 t.manager.RemoveObjectObserver(&t.x, t.a, GameObject_Destroyed);
             };
         },
         {"X", "Y", "Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObjectDispatchTest& t = *this;
        journal.clear();
        // Cases share the fixture, so leftovers must go first: W is still subscribed after the
        // third case, and a handler kept from an earlier case would change the list again.
        for (RecordingObserver* o : {&x, &y, &z, &w}) {
            o->UnsubscribeAll();
            o->onNotice = nullptr;
        }
        for (RecordingObserver* o : {&x, &y, &z}) {
            manager.AddObjectObserver(o, a, GameObject_Destroyed);
        }
        c.setUp(t);
        a->SendMessage(GameObject_Destroyed);
        EXPECT_EQ(Order(), c.called);
    }
}

TEST_F(GameObjectDispatchTest, CountedSubscriptions) {
    manager.AddObjectObserver(&x, a, GameObject_Destroyed);
    manager.AddObjectObserver(&x, a, GameObject_Destroyed);
    manager.RemoveObjectObserver(&x, a, GameObject_Destroyed);
    // Two adds by the same observer share one record that counts them, so the first removal leaves
    // the record in place and the second takes it out. With one of two adds removed, a notice
    // still arrives, and it arrives once.
    ASSERT_EQ(x.GetSubscriptions().size(), 1u);
    a->SendMessage(GameObject_Destroyed);
    EXPECT_EQ(x.Count(GameObject_Destroyed), 1);
    manager.RemoveObjectObserver(&x, a, GameObject_Destroyed);
    EXPECT_TRUE(x.GetSubscriptions().empty());
    a->SendMessage(GameObject_Destroyed);
    EXPECT_EQ(x.Count(GameObject_Destroyed), 1);
    // Removing what is not there, or from no object, does nothing.
    manager.RemoveObjectObserver(&x, a, GameObject_Destroyed);
    manager.RemoveObjectObserver(&x, nullptr, GameObject_Destroyed);
}

TEST_F(GameObjectDispatchTest, ClientObjectFirstThenObjectThenCodeObservers) {
    // The code observer subscribes before the object observer and is still heard last, so the
    // order comes from the kind of subscription and not from when it was made.
    manager.AddCodeObserver(&y, GameObject_CloakChanged);
    manager.AddObjectObserver(&x, a, GameObject_CloakChanged);
    journal.clear();
    a->SendMessage(GameObject_CloakChanged);
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].by, Client(a));
    EXPECT_EQ(journal[1].by, &x);
    EXPECT_EQ(journal[2].by, &y);
    EXPECT_EQ(journal[2].subject, a);
}

TEST_F(GameObjectDispatchTest, DestroyedObserverLeavesEveryListAndTheDispatchGoesOn) {
    GameObject* b = manager.Create("b", 2);
    auto doomed = std::make_unique<RecordingObserver>(&journal);
    manager.AddObjectObserver(&x, a, GameObject_Destroyed);
    manager.AddObjectObserver(doomed.get(), a, GameObject_Destroyed);
    manager.AddObjectObserver(doomed.get(), b, GameObject_Destroyed);
    // The doomed observer now stands in three lists: those of a and b for GameObject_Destroyed,
    // and the code list for GameObject_CloakChanged. Its destruction has to clear all three, or a
    // later notice would call freed memory.
    manager.AddCodeObserver(doomed.get(), GameObject_CloakChanged);
    manager.AddObjectObserver(&y, a, GameObject_Destroyed);
    // X destroys the next observer in line from inside its own call. The dispatch must then go on
    // to Y, not to the entry that has just gone.
    x.onNotice = [&doomed](GameObjectMessage*) { doomed.reset(); };
    a->SendMessage(GameObject_Destroyed);
    EXPECT_EQ(Order(), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(a->FindObservers(GameObject_Destroyed)->size(), 2u);
    // The list of b still exists after its last observer left: FindObservers returns an empty list
    // here, not null.
    EXPECT_TRUE(b->FindObservers(GameObject_Destroyed)->empty());
    b->SendMessage(GameObject_CloakChanged);  // no code observer left to call
}

TEST_F(GameObjectDispatchTest, NestedNoticesAdjustEveryCursor) {
    manager.AddObjectObserver(&x, a, GameObject_Destroyed);
    manager.AddObjectObserver(&y, a, GameObject_Destroyed);
    manager.AddObjectObserver(&z, a, GameObject_Destroyed);
    bool nested = false;
    y.onNotice = [&](GameObjectMessage*) {
        // The inner dispatch calls Y again, so without this flag the handler would send notices
        // without end.
        if (!nested) {
            nested = true;
            a->SendMessage(GameObject_Destroyed);  // inner dispatch: X, Y (skips), Z
            // The inner dispatch is over, but the outer one is still at Y. Taking X out moves Z
            // from third place to second, so the outer cursor has to move back with it or Z would
            // be skipped.
            manager.RemoveObjectObserver(&x, a, GameObject_Destroyed);
        }
    };
    a->SendMessage(GameObject_Destroyed);
    // Outer: X, Y, [inner X, Y, Z], then X leaves: Z is still called once.
    EXPECT_EQ(Order(), (std::vector<std::string>{"X", "Y", "X", "Y", "Z", "Z"}));
}

TEST_F(GameObjectDispatchTest, NullSubjectReachesNoObjectObserver) {
    manager.AddObjectObserver(&x, a, GameObject_Destroyed);
    // X is subscribed to this very code, but on object a. A message with no subject has no object
    // list to search, so X hears nothing.
    GameObjectMessage message(GameObject_Destroyed, nullptr);
    manager.NotifyObjectObservers(&message);
    EXPECT_TRUE(x.heard.empty());
    // Code 0 is an ordinary code that can be subscribed to, and the broadcast of 1 does not reach
    // its observer.
    manager.AddCodeObserver(&y, 0);
    manager.BroadcastCode(0);
    manager.BroadcastCode(1);
    EXPECT_EQ(y.Codes(), (std::vector<uint32_t>{0}));
}

TEST_F(GameObjectDispatchTest, DeletionDropsRecordsAndCodeObserversHearItLast) {
    manager.AddObjectObserver(&x, a, GameObject_Deleting);
    manager.AddObjectObserver(&z, a, GameObject_Destroyed);
    manager.AddCodeObserver(&y, GameObject_Deleting);
    manager.DestroyGameObject(a, true);
    // DestroyGameObject sends notices of its own, so the journal is cleared to leave just those
    // that ProcessFrame sends when it really deletes the object.
    journal.clear();
    manager.ProcessFrame();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[1].by, &x);
    EXPECT_EQ(journal[2].by, &y);
    // The identifier can still be read when the last observer hears the notice, so the object is
    // not released before the code observers are done.
    EXPECT_EQ(journal[2].guid, 1);
    EXPECT_TRUE(x.GetSubscriptions().empty());
    // Z never heard the deletion notice, yet its record on the object is gone too. The code
    // subscription of Y is tied to no object and stays.
    EXPECT_TRUE(z.GetSubscriptions().empty());
    EXPECT_EQ(y.GetSubscriptions().size(), 1u);
}

}  // namespace objtest
