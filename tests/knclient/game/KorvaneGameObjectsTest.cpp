/*
 * Feeds server messages and object notices into the game and checks what becomes of the objects
 * and of its watch list. Messages go through Receiver().OnReceive, while duplicate-guid notices go
 * straight to NotifyObjectChanged. Deletion has two stages: the message or notice decides whether
 * an object is watched or ordered to go, and objects.ProcessFrame then removes those ordered to
 * go. Tests that expect a guid to be free therefore run a frame before they look it up.
 */
#include "core/BitStream.h"
#include "core/text/NamePool.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

class KorvaneGameObjectsTest : public GameFixture {
protected:
    // The mode picks how the object leaves: in these tests 1 plays a death, 2 fades it out, and 3
    // is overruled because the object holds the player. An unknown guid is logged under any
    // handling the test asks for here, which is mode 0.
    void Delete(uint16_t guid, uint32_t mode) {
        ObjectDeleteMessage message;
        message.mObjectGuid = guid;
        message.mMode = mode;
        game->Receiver().OnReceive(message);
    }
    void Attach(uint16_t child, uint16_t parent, uint32_t slot) {
        ObjectAttachMessage message;
        message.mChildGuid = child;
        message.mParentGuid = parent;
        message.mSlot = slot;
        game->Receiver().OnReceive(message);
    }
};

// Client objects that note whose motion starts again from its state.
class MotionClientObjects : public gametest::RecordingClientObjects {
public:
    // Keeps the order and the number of calls, so a comparison with a one-element vector also
    // proves that the object was not resynced twice.
    void ResyncMotion(GameObject& object) override { resynced.push_back(&object); }
    std::vector<GameObject*> resynced;
};

TEST_F(KorvaneGameObjectsTest, ANewObjectFromTheServerStartsItsMotionFromItsState) {
    MotionClientObjects motion;
    game->SetClientObjects(&motion);
    objects.Initialize();
    objects.AddRecords({{"box", {{"type", "generic"}}}});
    // A create message for a box, with the state a box writes, read back as
    // the session receives it.
    GameObject* model = objects.Create("box", 999);
    ASSERT_NE(model, nullptr);
    ObjectCreateMessage sent;
    ObjectCreateMessage header;
    // Both messages get the same class and guid, so the header written without a state has the
    // length that will precede the state in the real message.
    for (ObjectCreateMessage* message : {&sent, &header}) {
        message->mClassId = objects.GetTypeIndex(InternName("box"));
        message->mObjectGuid = 60;
    }
    header.Write();
    // The state is first written at the bit offset within a byte that it will have behind the
    // header. A header ending at bit 43 gives a lead of 3, so three filler bits go in first and
    // anything in the state that depends on byte alignment comes out as it will be read.
    const uint32_t lead = static_cast<uint32_t>(header.GetStream().GetWritePosition()) % 8;
    BitStream shifted(1024);
    if (lead > 0) {
        shifted.WriteUInt32(0, lead);
    }
    model->WriteStateToStream(shifted, false);
    // A single 0 bit separates the object's state from the part that is written after its
    // children; the model has none.
    shifted.WriteUInt32(0, 1);
    model->WriteStateAfterChildren(shifted, false);
    // The model served only to write the state. It goes before the message arrives, and its guid
    // 999 differs from the message's 60, so the lookup of 60 can find nothing but the received
    // object.
    objects.DestroyGameObject(model, true);
    objects.ProcessFrame();
    BitStream state(1024);
    if (lead > 0) {
        shifted.ReadUInt32(lead);
    }
    // The filler has been read off, so copying bit by bit moves the state down to bit 0 of its own
    // stream without changing its contents.
    while (shifted.GetReadPosition() < shifted.GetWritePosition()) {
        state.WriteUInt32(shifted.ReadUInt32(1), 1);
    }
    // The vector holds whole bytes, so the exact length in bits is passed beside it.
    sent.SetState(std::vector<uint8_t>(state.GetData(), state.GetData() + state.GetBytesWritten()),
                  state.GetWritePosition());
    sent.Write();
    std::vector<uint8_t> bytes(sent.GetData(), sent.GetData() + sent.GetSize());
    KorvaneBitStream packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ObjectCreateMessage received;
    received.ReadFrom(packet);
    EXPECT_TRUE(game->Receiver().OnReceive(received));
    GameObject* made = objects.GetObject(60);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(motion.resynced, std::vector<GameObject*>{made});
    // The recorder is a local of this test while the game belongs to the fixture, so the fixture's
    // own recorder is put back before this one dies.
    game->SetClientObjects(&clientObjects);
}

TEST_F(KorvaneGameObjectsTest, DeletingAnUnknownGuidIsLogged) {
    Delete(321, 0);
    EXPECT_TRUE(logs.log->Has("Could not locate object to be destroyed: 321"));
}

TEST_F(KorvaneGameObjectsTest, AfterDeathAVisibleObjectStaysWatchedAndAHiddenOneGoes) {
    GameObject* seen = objects.Create("crate", 50);
    GameObject* hidden = objects.Create("crate", 51);
    ASSERT_NE(seen, nullptr);
    ASSERT_NE(hidden, nullptr);
    // The visible flag is the one difference between the two crates, and both get the same delete
    // message.
    seen->AssignFlag(GameObject::kFlagVisible, true);
    hidden->AssignFlag(GameObject::kFlagVisible, false);
    Delete(50, 1);
    Delete(51, 1);
    EXPECT_TRUE(game->Watches().IsWatched(seen));
    EXPECT_FALSE(game->Watches().IsWatched(hidden));
    // Only the visible one plays its death.
    EXPECT_EQ(clientObjects.deaths, std::vector<GameObject*>{seen});
    objects.ProcessFrame();
    EXPECT_EQ(objects.GetObject(51), nullptr);
    EXPECT_EQ(objects.GetObject(50), seen);
}

TEST_F(KorvaneGameObjectsTest, FadeSendsCode48AndDefers) {
    GameObject* object = objects.Create("crate", 52);
    ASSERT_NE(object, nullptr);
    objtest::RecordingObserver observer;
    // The notice goes out before the fade starts.
    std::vector<size_t> fadesAtNotice;
    // Notes how many fades were recorded at the moment of the notice. The expected vector holding
    // one 0 means one notice, heard before the fade was asked for.
    observer.onNotice = [&](GameObjectMessage*) {
        fadesAtNotice.push_back(clientObjects.fades.size());
    };
    objects.AddObjectObserver(&observer, object, 48);
    Delete(52, 2);
    EXPECT_EQ(observer.Count(48), 1);
    EXPECT_EQ(fadesAtNotice, std::vector<size_t>{0});
    EXPECT_EQ(clientObjects.fades, std::vector<GameObject*>{object});
    EXPECT_TRUE(game->Watches().IsWatched(object));
    // The observer is a local, so it must be taken off the object before it goes out of scope.
    objects.RemoveObjectObserver(&observer, object, 48);
}

TEST_F(KorvaneGameObjectsTest, ThePlayersContainerIsDestroyedAtOnceWhateverTheMode) {
    GameObject* box = objects.Create("crate", 60);
    GameObject* player = objects.Create("crate", 61);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(player, nullptr);
    box->AddChild(player, 0);
    ASSERT_EQ(player->GetParent(), box);
    // The player has to be known to the game before the delete arrives, since the case rests on
    // the box being the parent of the player object.
    game->SetPlayerObject(player, 0, 0);
    Delete(60, 3);
    EXPECT_FALSE(game->Watches().IsWatched(box));
}

TEST_F(KorvaneGameObjectsTest, AttachThatWouldMakeAParentLoopIsRefused) {
    GameObject* outer = objects.Create("crate", 70);
    GameObject* inner = objects.Create("crate", 71);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    Attach(71, 70, 0);
    ASSERT_EQ(inner->GetParent(), outer);
    // Object 71 already sits in 70, so putting 70 into 71 would close the ring 70, 71, 70. The
    // refusal leaves the first attachment as it was.
    Attach(70, 71, 0);
    EXPECT_EQ(outer->GetParent(), nullptr);
    EXPECT_EQ(inner->GetParent(), outer);
    EXPECT_EQ(logs.log->CountContaining("it would contain itself"), 1);
}

TEST_F(KorvaneGameObjectsTest, AttachWithMissingObjectsLogsChildThenParent) {
    // Neither guid exists, and both lines are expected: a missing child does not keep the missing
    // parent from being logged.
    Attach(80, 81, 0);
    ASSERT_GE(logs.log->lines.size(), 2u);
    EXPECT_TRUE(logs.log->Has("Child object with Guid 80 does not exist"));
    EXPECT_TRUE(logs.log->Has("Parent object with Guid 81 does not exist"));
}

TEST_F(KorvaneGameObjectsTest, SetCurrentAvatarMakesThePlayerObject) {
    GameObject* object = objects.Create("crate", 90);
    SetCurrentAvatarMessage message;
    message.mObjectGuid = 90;
    game->Receiver().OnReceive(message);
    EXPECT_EQ(game->GetPlayerObject(), object);
}

}  // namespace

namespace {

class KorvaneGameNotificationsTest : public GameFixture {};

TEST_F(KorvaneGameNotificationsTest, DuplicateGuidOfAWatchedObjectGoesWithoutTheErrorLine) {
    GameObject* watched = objects.Create("crate", 100);
    GameObject* live = objects.Create("crate", 101);
    ASSERT_NE(watched, nullptr);
    ASSERT_NE(live, nullptr);
    // Watching 100 but not 101 is what separates the two notices below; both objects are otherwise
    // plain crates.
    game->Watches().WatchObject(watched, clock.Now());
    DuplicateGuidMessage first(100);
    game->NotifyObjectChanged(&first);
    EXPECT_FALSE(game->Watches().IsWatched(watched));
    EXPECT_EQ(logs.log->CountContaining("Forcible deletion"), 0);
    DuplicateGuidMessage second(101);
    game->NotifyObjectChanged(&second);
    EXPECT_TRUE(logs.log->Has("Forcible deletion of game object 101 of class " +
                              std::string(live->GetClassName().c_str()) +
                              " due to duplicate GUID!!"));
    // Both duplicates are gone after one frame, so the watched one is really deleted and not
    // merely dropped from the list.
    objects.ProcessFrame();
    EXPECT_EQ(objects.GetObject(100), nullptr);
    EXPECT_EQ(objects.GetObject(101), nullptr);
}

TEST_F(KorvaneGameNotificationsTest, AWatchedObjectDestroyedElsewhereLeavesTheList) {
    GameObject* object = objects.Create("crate", 110);
    ASSERT_NE(object, nullptr);
    game->Watches().WatchObject(object, clock.Now());
    game->SetPlayerObject(object, 0, 0);
    // No delete message is sent here: the game has to learn of the destruction from the object
    // manager, and lets go of both its watch entry and its player pointer.
    objects.DestroyGameObject(object, true);
    objects.ProcessFrame();
    EXPECT_FALSE(game->Watches().IsWatched(object));
    EXPECT_EQ(game->GetPlayerObject(), nullptr);
}

}  // namespace
