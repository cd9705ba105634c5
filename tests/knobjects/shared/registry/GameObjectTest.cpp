/*
 * Covers the basic behaviour of a single object and its relations: health and destruction, child
 * slots, controllers, links to other objects, setters, events and nearest-object searches. The
 * fixture makes two objects, and most checks compare the message codes that the client of `a`
 * heard, or the log lines. ClientCodes empties the client's record as it reads it, so each call
 * covers just the time since the last one. Where deletion matters, DestroyGameObject comes first
 * and ProcessFrame completes it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/diagnostics/DebugLog.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class GameObjectTest : public ObjectModelTest {
protected:
    GameObjectTest() : a(manager.Create("a", 1)), b(manager.Create("b", 2)) { journal.clear(); }
    std::vector<uint32_t> ClientCodes(GameObject* object) {
        std::vector<uint32_t> codes = Client(object)->Codes();
        // Codes are copied out before the record is emptied; a call whose result is ignored serves
        // to drop earlier codes.
        Client(object)->heard.clear();
        return codes;
    }
    GameObject* a;
    GameObject* b;
};

TEST_F(GameObjectTest, HealthNoticesAndBands) {
    ASSERT_EQ(a->GetMaxHealth(), 100.0f);
    a->SetHealth(80.0f);
    EXPECT_EQ(ClientCodes(a),
              (std::vector<uint32_t>{GameObject_HealthChanged, GameObject_HealthBandChanged}));
    // 80 and 76 of 100 both lie in band 4, so only the health notice is sent. 74 falls into band
    // 3, which puts a boundary between 74 and 76 percent.
    a->SetHealth(76.0f);
    EXPECT_EQ(ClientCodes(a), (std::vector<uint32_t>{GameObject_HealthChanged}));
    EXPECT_EQ(a->GetHealthBand(), 4);
    a->SetHealth(74.0f);
    EXPECT_EQ(a->GetHealthBand(), 3);
    a->SetHealth(74.0f + 1e-8f);
    ClientCodes(a);
    a->SetHealth(74.0f);
    EXPECT_TRUE(ClientCodes(a).empty());
}

TEST_F(GameObjectTest, DestructionAndRevival) {
    a->SetDestroyInfo(b, nullptr, 4, 5);
    // Health need not reach zero: 0.5 already counts as destroyed. The destruction notice comes
    // between the health notice and the band notice.
    a->SetHealth(0.5f);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(ClientCodes(a), (std::vector<uint32_t>{GameObject_HealthChanged, GameObject_Destroyed,
                                                     GameObject_HealthBandChanged}));
    EXPECT_TRUE(logs.log->Has("Object 1 was destroyed"));
    // Once the object is destroyed, a further drop from 0.5 to 0 is silent, so destruction is not
    // announced a second time.
    a->SetHealth(0.0f);
    EXPECT_TRUE(ClientCodes(a).empty());
    a->AssignFlag(GameObject::kFlag24, true);
    a->SetHealth(50.0f);
    EXPECT_FALSE(a->IsDestroyed());
    EXPECT_FALSE(a->TestFlag(GameObject::kFlag24));
    EXPECT_EQ(a->GetDestroyedBy(), nullptr);
    // Revival forgets who destroyed the object, and the subscription that watched `b` for this
    // purpose has to go with it.
    EXPECT_TRUE(a->GetSubscriptions().empty());
    EXPECT_TRUE(logs.log->Has("Object 1 was revived to 50.0 health"));
    ClientCodes(a);
    // After a revival the object can be destroyed again with a fresh notice. The count is 1
    // because the record was emptied just before.
    a->SetHealth(0.0f);
    EXPECT_EQ(Client(a)->Count(GameObject_Destroyed), 1);
}

TEST_F(GameObjectTest, BandWithoutAMaximumIsDefined) {
    a->SetMaxHealth(0.0f);
    // Without a maximum there is no ratio to take, so the band is fixed at 5 while health is left
    // and at 0 when there is none.
    EXPECT_EQ(a->GetHealthBand(), 5);
    a->SetHealth(0.0f);
    EXPECT_EQ(a->GetHealthBand(), 0);
}

TEST_F(GameObjectTest, ChildSlots) {
    // Slot 12 is far beyond the slots in use, so the list grows to 13 entries with one child in
    // it. Taking a parent also makes that parent the controller, and RemoveChild below undoes
    // both.
    a->AddChild(b, 12);
    EXPECT_EQ(a->GetSlotCount(), 13u);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(b->GetController(), a);
    EXPECT_EQ(a->GetChildCount(), 1u);
    EXPECT_EQ(a->GetControlled(), (std::vector<GameObject*>{b}));
    GameObject* c = manager.Create("b", 3);
    // The move empties the old slot and updates the child's recorded index; RemoveChild relies on
    // that index to find the child.
    a->ChangeChildSlotIndex(b, 2);
    EXPECT_EQ(a->GetChildAt(12), nullptr);
    EXPECT_EQ(a->GetChildAt(2), b);
    EXPECT_EQ(b->GetSlotIndex(), 2u);
    EXPECT_EQ(a->GetChildCount(), 1u);
    // RemoveChild of an object that is not in its recorded slot: logged, ignored.
    a->RemoveChild(c);
    EXPECT_EQ(a->GetChildCount(), 1u);
    EXPECT_EQ(logs.log->CountContaining("ChildToRemove GameObjectClassName = \"b\""), 1);
    a->RemoveChild(b);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetController(), nullptr);
    EXPECT_EQ(a->GetChildCount(), 0u);
    EXPECT_EQ(b->GetLastChangeTime(), clock.Now());
}

// The misplaced removal also goes to the dated debug log in the working
// folder (here a temp folder of the test's own).
TEST_F(GameObjectTest, AMisplacedRemovalIsWrittenToTheDebugLog) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("gameobject-debuglog-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    GameObject* c = manager.Create("b", 3);
    a->AddChild(b, 4);
    a->RemoveChild(c);
    // Restored before the first ASSERT, which leaves the test on failure and would keep later
    // tests working in the temp folder.
    std::filesystem::current_path(previous);
    std::ifstream in(dir / kDebugLogFileName);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("GameObject::RemoveChild() --> ChildToRemove GameObjectClassName = \"b\", "
                        "ParentSlotIndex = "),
              std::string::npos)
        << line;
    // One misplaced removal writes exactly one line.
    EXPECT_FALSE(std::getline(in, line));
    in.close();
    std::filesystem::remove_all(dir);
}

TEST_F(GameObjectTest, AddingIntoAnOccupiedSlotDetachesTheOccupant) {
    GameObject* c = manager.Create("b", 3);
    a->AddChild(b, 1);
    Client(a)->heard.clear();
    a->AddChild(c, 1);
    // The client hears of the conflict first, then of the occupant's removal, then of the new
    // child, so the slot is empty before it is filled again.
    EXPECT_EQ(ClientCodes(a),
              (std::vector<uint32_t>{GameObject_UnexpectedChild, GameObject_ChildRemoved,
                                     GameObject_ChildAdded}));
    EXPECT_TRUE(logs.log->Has(
        "Trying to add object 3 of class 'b' in slot index 1, existing object 2 of class 'b'"));
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(a->GetChildCount(), 1u);
    // Destroying the parent with its children no longer reaches the old occupant.
    manager.DestroyGameObject(a, true);
    EXPECT_EQ(manager.GetObject(2), b);
    // The lookup by guid fails as soon as the object is destroyed, with no frame needed, unlike
    // the links that other objects hold to it.
    EXPECT_EQ(manager.GetObject(3), nullptr);
}

TEST_F(GameObjectTest, ParentLoopIsRefused) {
    a->AddChild(b, 0);
    // `b` is already below `a`, so this would close a circle. AddChild and SetParent both refuse
    // it and leave the existing relation as it was, each logging one refusal.
    b->AddChild(a, 0);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetChildCount(), 0u);
    EXPECT_FALSE(a->SetParent(b, 0));
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(logs.log->CountContaining("Refusing"), 2);
    a->AddChild(a, 3);
    EXPECT_EQ(a->GetParent(), nullptr);
}

TEST_F(GameObjectTest, ControllerLoopIsLoggedAndKept) {
    GameObject* c = manager.Create("b", 3);
    b->SetController(a);
    c->SetController(b);
    // Closes the circle a, c, b, a. Unlike a parent loop it is accepted, and the log lists the
    // chain upwards from `a`: object 3, then object 2.
    a->SetController(c);
    EXPECT_EQ(a->GetController(), c);
    EXPECT_TRUE(logs.log->Has("Loop formed in controller relationship.  Object is 1 (a)"));
    EXPECT_TRUE(logs.log->Has("\t1. Object is 3 (b)"));
    EXPECT_TRUE(logs.log->Has("\t2. Object is 2 (b)"));
    EXPECT_TRUE(a->IsControlledBy(b));
    // Walking up to the root has to end even in a circle; the test asks only for some object, not
    // a particular one.
    EXPECT_NE(a->GetRootController(), nullptr);
    // Breaks the circle before `a` lets go of `b`, the object it controls.
    a->SetController(nullptr);
    a->ReleaseControlledObjects();
    EXPECT_EQ(b->GetController(), nullptr);
}

TEST_F(GameObjectTest, LinksDropDeletedObjects) {
    a->SetOwner(b);
    a->SetTarget(b, false);
    a->SetDestroyInfo(b, b, 0, 0);
    // `b` is only marked here. Owner, target and both destroy links stay set until the frame
    // deletes it, and then all four are cleared along with their subscriptions.
    manager.DestroyGameObject(b, true);
    EXPECT_EQ(a->GetOwner(), b);  // still there until deletion
    manager.ProcessFrame();
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_EQ(a->GetTarget(), nullptr);
    EXPECT_EQ(a->GetDestroyedBy(), nullptr);
    EXPECT_EQ(a->GetDestroyedWith(), nullptr);
    EXPECT_TRUE(a->GetSubscriptions().empty());
}

TEST_F(GameObjectTest, TargetDestroyedByDamageIsDropped) {
    a->SetTarget(b, false);
    // Destruction by damage drops the target at once, while `b` itself still exists and no frame
    // has run.
    b->SetHealth(0.0f);
    EXPECT_EQ(a->GetTarget(), nullptr);
}

TEST_F(GameObjectTest, Freshness) {
    EXPECT_TRUE(a->IsStale());
    a->SetStale(false);
    // Two ticks add up to 0.2 seconds and the object is still fresh; 0.02 more makes it stale, so
    // the limit lies between 0.2 and 0.22.
    a->TickStaleness(0.1f);
    a->TickStaleness(0.1f);
    EXPECT_FALSE(a->IsStale());
    a->TickStaleness(0.02f);
    EXPECT_TRUE(a->IsStale());
    a->SetStale(false);
    EXPECT_TRUE(a->CanForceStale());
    a->ForceStaleIfAllowed();
    EXPECT_TRUE(a->IsStale());
    // Forced staleness is kept apart from the timed kind: lifting it brings back the fresh state
    // set before.
    a->ClearForcedStale();
    EXPECT_FALSE(a->IsStale());
}

TEST_F(GameObjectTest, SettersSendOnlyOnChange) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<uint32_t> codes;
    };
    const std::vector<Case> cases = {
        {"active", [&] { a->SetActive(true); }, {GameObject_ActiveChanged}},
        {"active again", [&] { a->SetActive(true); }, {}},
        {"empire", [&] { a->SetEmpireByName("zu"); }, {GameObject_EmpireChanged}},
        {"empire unknown", [&] { a->SetEmpireByName("xx"); }, {GameObject_EmpireChanged}},
        {"privileged", [&] { a->SetPrivileged(true); }, {GameObject_PrivilegedChanged}},
        {"scale", [&] { a->SetScale(1, 2, 1); }, {GameObject_ScaleChanged}},
        {"scale again", [&] { a->SetScale(1, 2, 1); }, {}},
        {"visible", [&] { a->SetVisible(true); }, {GameObject_VisibilityChanged}},
        {"disabled twice",
         [&] {
             // An exception among the setters: the same disabled state set twice is announced
             // twice.
             a->SetDisabled(true, 4);
             a->SetDisabled(true, 4);
         },
         {GameObject_DisabledChanged, GameObject_DisabledChanged}},
        {"cloak without the ability", [&] { a->SetCloakFlag(); }, {}},
        {"deconstruct",
         [&] {
             // Only the first of two equal calls is announced.
             a->Deconstruct(3);
             a->Deconstruct(3);
         },
         {GameObject_DeconstructChanged}},
        {"teleport", [&] { a->Teleport(1, Vector3d(1, 2, 3), 7); }, {GameObject_Teleported}},
        {"teleport while teleporting", [&] { a->Teleport(1, Vector3d(9, 9, 9), 7); }, {}},
        {"position unchanged", [&] { a->SetPosition(Vector3d(1, 2, 3)); }, {}},
    };
    // The cases share one object and depend on their order. The second "active" and "scale" cases
    // repeat the one before, "xx" moves the empire from 2 to 3, and "position unchanged" needs the
    // 1, 2, 3 that the first teleport set.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(ClientCodes(a), c.codes);
    }
    EXPECT_EQ(a->GetEmpire(), 3);
    // Still 1 and not 9: a teleport requested during another one is ignored, position included.
    EXPECT_EQ(a->GetPosition().x, 1.0f);
    EXPECT_EQ(a->GetPreviousPosition().x, 1.0f);
    EXPECT_EQ(GameObject::EmpireFromCode("ol"), 1);
    // 29 lies outside the flag range; the call throws instead of reading a bit that does not
    // exist.
    EXPECT_THROW(a->TestFlag(29), std::out_of_range);
}

// The empire codes of the current naming: AU, OL and ZU for empires 0 to 2,
// NE for the neutral empire; any other two letters name no empire.
TEST_F(GameObjectTest, EmpireCodesAreTheCurrentOnes) {
    const char* const codes[3] = {"AU", "OL", "ZU"};
    const char* const lowerCase[3] = {"au", "ol", "zu"};
    for (int32_t empire = 0; empire < 3; ++empire) {
        SCOPED_TRACE(empire);
        a->SetEmpire(empire);
        EXPECT_STREQ(a->GetEmpireCode(), codes[empire]);
        EXPECT_EQ(a->GetEmpireAtom(), InternName(codes[empire]));
        EXPECT_STREQ(EmpireCode(empire), codes[empire]);
        EXPECT_EQ(GameObject::EmpireFromCode(codes[empire]), empire);
        // Back to neutral first, so that the result below must come from the lower-case name and
        // not from the earlier SetEmpire.
        a->SetEmpire(3);
        a->SetEmpireByName(lowerCase[empire]);
        EXPECT_EQ(a->GetEmpire(), empire);
    }
    a->SetEmpire(3);
    // The neutral empire differs by function: GetEmpireCode gives null, so callers must check it,
    // while the atom and the free EmpireCode give NE.
    EXPECT_EQ(a->GetEmpireCode(), nullptr);
    EXPECT_EQ(a->GetEmpireAtom(), InternName("NE"));
    EXPECT_STREQ(EmpireCode(3), "NE");
    for (const char* other : {"NE", "XY", "QQ", "au ", "A", "AUX", ""}) {
        SCOPED_TRACE(other);
        // Starts at 1 so that ending at 3 proves a change. Matching takes exactly two letters: "au
        // " with its space and "AUX" both count as unknown.
        a->SetEmpire(1);
        a->SetEmpireByName(other);
        EXPECT_EQ(a->GetEmpire(), 3);
        EXPECT_EQ(EmpireFromCode(other), 3);
    }
}

TEST_F(GameObjectTest, VelocityChangeIsAnnouncedTwice) {
    a->SetVelocity(Vector3d(1, 0, 0));
    a->SetVelocity(Vector3d(1, 0, 0));
    a->SetVelocity(Vector3d(1, 0, 0));
    // Of three equal calls two are announced, so a repeated velocity is not dropped at once.
    EXPECT_EQ(Client(a)->Count(GameObject_VelocityChanged), 2);
}

TEST_F(GameObjectTest, EventQueue) {
    struct Poster : GameObject {
        using GameObject::GameObject;
        void HandleEvent(int32_t kind, int32_t x, int32_t y) override {
            // Recorded before the follow-up event is posted, so `handled` shows 1 ahead of 2 even
            // if the second event is handled inside the first call.
            handled.push_back(kind);
            if (kind == 1) {
                PostEvent(2, x, y);
            }
        }
        std::vector<int32_t> handled;
    };
    manager.SetCreateFunction(5,
                              [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                                  return new (memory) Poster(nullptr, name, guid);
                              });
    manager.AddType("poster", 5);
    auto* p = static_cast<Poster*>(manager.Create("poster", 9));
    p->PostEvent(1, 0, 0);
    EXPECT_EQ(p->handled, (std::vector<int32_t>{1, 2}));
    // An idle object handles an event during PostEvent; a busy one keeps it queued, which lets the
    // queries below find it.
    p->AssignFlag(GameObject::kFlagBusy, true);
    p->PostEvent(3, 7, 0);
    p->PostEvent(4, 8, 0);
    p->PostEvent(3, 9, 0);
    // Matches kind and first value together, and finds the second event of kind 3 behind the one
    // with value 7. RemoveEvents then drops both and leaves kind 4.
    EXPECT_TRUE(p->HasEventWith(3, 9));
    p->RemoveEvents(3);
    EXPECT_FALSE(p->HasEvent(3));
    EXPECT_TRUE(p->HasEvent(4));
}

TEST_F(GameObjectTest, NearestInList) {
    GameObject* c = manager.Create("b", 3);
    b->SetPosition(Vector3d(3, 0, 0));
    c->SetPosition(Vector3d(-3, 0, 0));
    float distance = 0;
    EXPECT_EQ(GameObject::FindNearestInList({nullptr, b, c}, distance, Vector3d()), b);
    // The reported distance is squared: 3 units give 9. Null entries are skipped, and an empty
    // list yields null with the largest float as distance.
    EXPECT_EQ(distance, 9.0f);
    EXPECT_EQ(GameObject::FindNearestInList({}, distance, Vector3d()), nullptr);
    EXPECT_EQ(distance, 3.4028235e38f);
    a->SetPosition(Vector3d(0, 4, 0));
    // From (0, 4, 0) to (3, 0, 0) is exactly 5. The radius is given in plain units, not squared,
    // and includes its edge, so 4.9 finds nothing.
    EXPECT_EQ(a->FindNearestTo({b, c}, 5.0f), b);  // exactly at the radius
    EXPECT_EQ(a->FindNearestTo({b, c}, 4.9f), nullptr);
    EXPECT_EQ(a->FindNearestTo({c, b}), c);  // tie keeps the earlier entry
    // Measured from the given point and not from `a`: `c` is exactly 1 away, `b` about 6.1.
    EXPECT_EQ(a->FindNearestTo({b, c}, Vector3d(-3, 1, 0), 1.0f), c);
}

TEST_F(GameObjectTest, CentroidIsAskedForOnlyWhileInvalid) {
    Client(a)->onNotice = [&](GameObjectMessage* message) {
        if (message->mCode == GameObject_CentroidRequested) {
            // The client answers while GetCentroid is still waiting for the value. SetCentroid
            // also marks the centroid valid, so the second call asks nobody.
            a->SetCentroid(Vector3d(0, 0, 2));
        }
    };
    EXPECT_EQ(a->GetCentroid().z, 2.0f);
    EXPECT_EQ(a->GetCentroid().z, 2.0f);
    EXPECT_EQ(Client(a)->Count(GameObject_CentroidRequested), 1);
    // Clearing the flag is what makes the next GetCentroid ask again; the stored value alone does
    // not count.
    a->AssignFlag(GameObject::kFlagCentroidValid, false);
    a->GetCentroid();
    EXPECT_EQ(Client(a)->Count(GameObject_CentroidRequested), 2);
}

}  // namespace objtest
