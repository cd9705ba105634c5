// How the base client object reacts to its shared object's notices, the
// server's attributes and its action codes.
#include "game_engine/Engine3d.h"
#include "game_engine/effectpackages/EffectControl.h"
#include "game_engine/effectpackages/EffectPackage.h"
#include "game_engine/effects/Effect.h"
#include "knclient/engine/DeconstructEffect.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

using clientobjtest::ClientObjectFixture;

namespace {

class ClientObjectNotifyTest : public ClientObjectFixture {
protected:
    // Only "bare" has to be given here, since the base fixture adds "crate" to whatever records it
    // receives. Its meshsequence of "none" leaves it without meshes for the take-apart test.
    ClientObjectNotifyTest()
        : ClientObjectFixture({{"bare", {{"type", "generic"}, {"meshsequence", "none"}}}}) {}
};

TEST_F(ClientObjectNotifyTest, TakeApartTwiceMakesOneEffectAndOneSound) {
    GameObject* crate = Make("crate", 30);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    DeconstructChangedMessage message(crate, 0);
    // The same notice goes out twice, and the sound count of 1 below covers both. A second start
    // would raise it to 2 even if the effect pointer still looked right.
    client->Notify(&message);
    client->Notify(&message);
    EXPECT_NE(client->GetDeconstructEffect(), nullptr);
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kTakingApart));
    EXPECT_EQ(queue.GetSoundCount(), 1u);
    // Without meshes nothing starts and nothing sounds.
    GameObject* bare = Make("bare", 31);
    DeconstructChangedMessage bareMessage(bare, 0);
    Client(bare)->Notify(&bareMessage);
    // The count below is still the crate's single sound, so a sound from the bare object would
    // show up as 2.
    EXPECT_EQ(Client(bare)->GetDeconstructEffect(), nullptr);
    EXPECT_EQ(queue.GetSoundCount(), 1u);
}

TEST_F(ClientObjectNotifyTest, DestructionStyleTwoQueuesNoEffectButEndsTheMarkers) {
    GameObject* crate = Make("crate", 30);
    ASSERT_NE(crate, nullptr);
    crate->SetActive(true);
    // The extra status carries the destruction style and is set before the health drops to zero.
    // Set afterwards, it would come too late for a destruction that SetHealth has already begun.
    crate->SetExtraStatus(2);
    crate->SetHealth(0.0f);
    EXPECT_TRUE(crate->IsDestroyed());
    EXPECT_EQ(queue.GetCreationCount(), 0u);
    EXPECT_TRUE(Client(crate)->GetFirstTimeMarker().IsNull());
    EXPECT_TRUE(Client(crate)->GetRangeMarker().IsNull());
    // Any other style queues the destruction effect.
    GameObject* other = Make("crate", 32);
    other->SetActive(true);
    other->SetHealth(0.0f);
    // The queue is never flushed in this test and the first crate left it at 0, so the one
    // creation belongs to this object.
    EXPECT_EQ(queue.GetCreationCount(), 1u);
}

TEST_F(ClientObjectNotifyTest, AddedTargetedAndHackedStatesSoundOthersDoNot) {
    GameObject* crate = Make("crate", 30);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    struct Row {
        int32_t kind;
        // Sounds is the running total after the row, not the row's own share, so the order of the
        // rows matters. Adding 9 gives 1 and adding 5 gives 2; taking 9 away and adding 4 both
        // leave it at 2.
        uint8_t added;
        size_t sounds;
    } rows[] = {{9, 1, 1}, {5, 1, 2}, {9, 0, 2}, {4, 1, 2}};
    for (const Row& row : rows) {
        GameObjectStateChangedMessage message(crate, row.kind, row.added);
        client->Notify(&message);
        EXPECT_EQ(queue.GetSoundCount(), row.sounds) << row.kind;
    }
}

TEST_F(ClientObjectNotifyTest, AttributesAndActionCodes) {
    GameObject* crate = Make("crate", 30);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->SetAttribute(12, 1));
    // One attribute raises two flags here: the value 8 sets the general burning flag as well as
    // the flamer one. Attribute 12 above is answered with false.
    EXPECT_TRUE(client->SetAttribute(54, 8));
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kBurning));
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kFlamerBurn));
    // Codes 56 and 57 are a pair that sets and clears a flag on the shared object, not on the
    // client one, so the flag is read from the crate.
    EXPECT_TRUE(client->HandleAction(56));
    EXPECT_TRUE(crate->TestFlag(GameObject::kFlagPrivileged));
    EXPECT_TRUE(client->HandleAction(57));
    EXPECT_FALSE(crate->TestFlag(GameObject::kFlagPrivileged));
    EXPECT_FALSE(client->HandleAction(21));
    // A value of 0 for attribute 0 destroys the crate, so this step stands last and the checks
    // above run on an intact object.
    EXPECT_TRUE(client->SetAttribute(0, 0));
    EXPECT_TRUE(crate->IsDestroyed());
}

TEST_F(ClientObjectNotifyTest, TheDestructionEffectDefaultsToTheGenericName) {
    ClientGameObject* client = Client(Make("crate", 30));
    ASSERT_NE(client, nullptr);
    // The crate's record gives only a type and a mesh sequence, so no effect name is found there
    // and the fallback is returned.
    EXPECT_EQ(client->GetDestructionEffectName(nullptr), StringRef("generic_destruction"));
}

TEST_F(ClientObjectNotifyTest, AChildSlotPastTheCountIsIgnored) {
    GameObject* crate = Make("crate", 30);
    GameObject* other = Make("crate", 31);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    // Slots count from zero, so the slot count itself is the first index out of range. The other
    // object must then stay visible and not be treated as stored in a container.
    GameObjectChildAddedMessage message(crate, other, crate->GetSlotCount());
    client->Notify(&message);
    EXPECT_TRUE(Client(other)->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_FALSE(Client(other)->TestFlag(ClientObjectFlags::kHiddenInContainer));
}

// Shown again when no longer destroyed, an object refreshes its visibility:
// outside any force field it is fully opaque at once.
TEST_F(ClientObjectNotifyTest, ShownAgainAnObjectRefreshesItsVisibility) {
    GameObject* rebuilt = Make("crate", 33);
    ASSERT_NE(rebuilt, nullptr);
    rebuilt->SetDestroyedSubState(true);
    EXPECT_FALSE(Client(rebuilt)->TestFlag(ClientObjectFlags::kVisible));
    // The opacity is lowered while the object is hidden, so that the 1.0 read at the end can only
    // come from the refresh and not from a value that was never changed.
    Client(rebuilt)->SetOpacity(0.25f);
    rebuilt->SetDestroyedSubState(false);
    EXPECT_TRUE(Client(rebuilt)->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_FLOAT_EQ(Client(rebuilt)->GetOpacity(), 1.0f);
}

TEST_F(ClientObjectNotifyTest, JammingFadesTheEmpBurnInOverOneSecondAndClearingFadesItOut) {
    // The crate's package holds the burn under its key, from the engine's own
    // script lines.
    ASSERT_TRUE(
        Engine().ExecuteCommands("ef_begin emp_glow\nef_end\nefp_begin crate_mesh\nefp_effect "
                                 "emp_burn emp_glow\nefp_end\n"));
    // The crate is made after the script has run, so the package named like its mesh sequence
    // already holds the emp_burn entry.
    GameObject* crate = Make("crate", 30);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    crate->SetFlag11(true);
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kJammed));
    ASSERT_EQ(queue.GetCommandCount(), 1u) << "queued for the frame's end";
    const engine3d::E3DHandle package = client->GetEffectPackage(0);
    ASSERT_FALSE(package.IsNull());
    auto* effects = static_cast<engine3d::EffectPackage*>(package.record->object);
    const int32_t index = Engine().GetEffectIndex(package, InternName("emp_burn"));
    // This must hold before the cast to size_t below, which would turn a negative index into a
    // huge one.
    ASSERT_GE(index, 0);
    // Held by reference, so the checks after each flush read the live control and not a copy of
    // its first state.
    const engine3d::EffectControl& burn = effects->GetControl(size_t(index));
    EXPECT_FALSE(burn.Has(engine3d::EffectControl::kShown));
    queue.Flush(Engine());
    EXPECT_TRUE(burn.Has(engine3d::EffectControl::kShown));
    ASSERT_NE(burn.GetPersistent(), nullptr);
    EXPECT_FLOAT_EQ(burn.GetPersistent()->fadeRate, 255.0f) << "full alpha in 1.0 s";
    crate->SetFlag11(false);
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kJammed));
    // The flag falls at once, but hiding the burn is a queued command like showing it, so the
    // control changes only with this second flush.
    queue.Flush(Engine());
    EXPECT_FALSE(burn.Has(engine3d::EffectControl::kShown));
}

}  // namespace
