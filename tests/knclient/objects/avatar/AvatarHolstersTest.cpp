// The holster keys' requests, the draw and put-away of the held item and
// where a holstered item hangs, through the session's holster seam; the
// reload key and the server's reload.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "core/GameClock.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

using avatartest::AvatarFixture;

// The animationtype key steers which draw and put-away numbers a weapon gets; "base" stands for no
// grip, and the hand grenades carry no such key because their numbers are fixed. Several values
// come back as expectations: the zoom levels 1 and 4, loadout id 2 and the file name in
// soundkey_equip.
std::vector<gametest::ObjectRecord> HolsterItems() {
    return {{"pistol_gun", {{"type", "weapon"}, {"animationtype", "pistol"}, {"equiptime", "400"}}},
            {"rifle_gun",
             {{"type", "weapon"},
              {"animationtype", "rifle"},
              {"equiptime", "500"},
              {"holstertime", "300"}}},
            {"low_gun", {{"type", "weapon"}, {"animationtype", "low"}}},
            {"sword_gun", {{"type", "weapon"}, {"animationtype", "sword"}}},
            {"knife_gun", {{"type", "weapon"}, {"animationtype", "base"}, {"holstertime", "200"}}},
            {"frag", {{"type", "hand_grenade"}}},
            // A scope of two levels.
            {"scope_gun",
             {{"type", "weapon"},
              {"animationtype", "rifle"},
              {"firemode0_zoomlevel0", "1"},
              {"firemode0_zoomlevel1", "4"}}},
            {"pad", {{"type", "vehicle_creation_pad"}}},
            {"grenades", {{"type", "ammunition"}}},
            {"loud_gun",
             {{"type", "weapon"},
              {"animationtype", "pistol"},
              {"soundkey_equip", "draw_click.wav 0.5 30"}}},
            {"live_frag", {{"type", "hand_grenade"}, {"firemode0_ammo_types", "grenades"}}},
            // The AU heavy suit's second arm weapon and the suit that carries it.
            {"hvytr_pounder", {{"type", "heavy_weapon"}}},
            {"auhev_antivehicular",
             {{"type", "armor"}, {"armortype", "heavy"}, {"weaponloadoutid", "2"}}},
            // Implant type 5, which bars weapons while it runs.
            {"personal_shield", {{"type", "implant"}, {"weapon_OK", "false"}}}};
}

// Runs the holster tests as if connected: requests go through the link to the session and can be
// counted in the upstream log. The helpers put items into slots and drive the timers by hand.
class AvatarHolstersTest : public AvatarFixture {
protected:
    AvatarHolstersTest() : AvatarFixture({}, {}, HolsterItems()) {}
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        // With the offline bit cleared, requests go out as messages; AvatarReloadTest has the
        // offline case, where the client does the work itself and sends nothing.
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    // The game must let go of upstream.host and link before these members are destroyed, so the
    // base fixture's objects go back in.
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    ClientAvatar* MakePlayer(uint16_t guid, int32_t exosuit = 0) {
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), exosuit);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }
    // The item of the record put into the soldier's slot.
    GameObject* Give(ClientAvatar& avatar, const std::string& record, uint32_t slot) {
        // The item's guid is the owner's plus 100 plus the slot: soldier 900 with slot 2 gives
        // 1002. One soldier therefore can't be given two items for the same slot, and soldiers in
        // one test need guids far enough apart for their items.
        GameObject* item =
            Make(record, static_cast<uint16_t>(avatar.GetGameObject()->GetGuid() + 100 + slot));
        // An EXPECT, since gtest's ASSERT macros return without a value and can't be used in a
        // function that returns a pointer. The null check below takes over the job of stopping.
        EXPECT_NE(item, nullptr) << record;
        if (item != nullptr) {
            avatar.GetAvatar()->AddChild(item, slot);
        }
        return item;
    }
    // Moves the clock first and then runs the timed events that are due at the new time.
    // Advance(0) leaves the time as it is but still runs what is due now, which is how the tests
    // finish a draw or put-away.
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }
    // Only tells the soldier about a state; it does not change the implant. A test has to bring
    // the Implants object into the matching state first, or the soldier would act on a report that
    // the implant contradicts.
    static void ReportImplant(ClientAvatar& avatar, int32_t type, int32_t state) {
        AvatarImplantStateChangedMessage message(avatar.GetGameObject(), 0, type, state);
        avatar.GetGameObject()->Deliver(message);
    }

    avatartest::UpstreamCapture upstream{host};
    ClientObjectLink link;
};

TEST_F(AvatarHolstersTest, DrawAndPutAwayAnimationsFollowTheSlotTheGripAndTheStance) {
    ClientAvatar* avatar = MakeSoldier(900);
    ASSERT_NE(avatar, nullptr);
    GameObject* pistol = Give(*avatar, "pistol_gun", 0);
    GameObject* rifle = Give(*avatar, "rifle_gun", 2);
    GameObject* low = Give(*avatar, "low_gun", 3);
    GameObject* sword = Give(*avatar, "sword_gun", 4);
    GameObject* knife = Give(*avatar, "knife_gun", 5);
    GameObject* frag = Give(*avatar, "frag", 1);
    // Slots 0 and 2 give the right-hand animations and slot 3 the left. Where the stance counts,
    // crouching adds one: the sword goes from 396 and 398 to 397 and 399, the grenade from 274 and
    // 276 to 275 and 277. The slot is an argument of its own, so the knife can be asked about as
    // slot 4 although it sits in 5.
    const struct {
        GameObject* item;
        int32_t slot;
        bool crouched;
        int32_t draw, putAway;
    } rows[] = {
        {pistol, 0, false, 216, 215},  // equip_pistol_right, holster_pistol_right
        {rifle, 2, false, 180, 179},   // equip_rifle_right
        {low, 3, false, 254, 253},     // equip_low_left
        {sword, 4, false, 396, 398},   // equip_sword
        {sword, 4, true, 397, 399},    // the crouched sword
        {knife, 4, true, 261, 263},    // the crouched knife (no grip)
        {frag, 1, false, 274, 276},    // a grenade ignores the table
        {frag, 1, true, 275, 277},
    };
    for (const auto& row : rows) {
        // Written in both directions because the rows share one soldier; the last row but one has
        // to stand again after the crouched knife.
        avatar->GetAvatar()->AssignAvatarFlag(Avatar::kCrouched, row.crouched);
        EXPECT_EQ(avatar->Arms().GetWeaponAnimationIndex(row.slot, row.item), row.draw) << row.draw;
        EXPECT_EQ(avatar->Arms().GetPutAwayAnimationIndex(row.slot, row.item), row.putAway)
            << row.draw;
        // rfind with position 0 is a starts-with test. It ties the bare number to the animation
        // table, so a shifted table fails here even if the numbers still agree.
        EXPECT_EQ(std::string(AvatarBody::GetAnimationName(row.draw).c_str()).rfind("equip", 0), 0u)
            << row.draw;
    }
}

TEST_F(AvatarHolstersTest, DrawingWhileHoldingPostsThePutAwayThenTheDraw) {
    ClientAvatar* avatar = MakePlayer(910);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    GameObject* pistol = Give(*avatar, "pistol_gun", 0);
    GameObject* rifle = Give(*avatar, "rifle_gun", 2);
    // Done before the busy flag goes up, so that the pistol is really in hand and the draw below
    // has something to put away first.
    shared.SetHeldObject(pistol);
    // Busy, the shared avatar keeps its events queued where they can be read.
    shared.AssignFlag(GameObject::kFlagBusy, true);
    // The request succeeds although the shared avatar is busy: being busy delays the events and
    // does not refuse them.
    ASSERT_TRUE(avatar->UseHolster(2));
    ASSERT_EQ(shared.GetEvents().size(), 2u);
    // Order matters here. Kind 8 with 0 empties the hands, then kind 9 brings in the item by its
    // guid; the other way round, the put-away would take the rifle just drawn.
    EXPECT_EQ(shared.GetEvents()[0].kind, 8);
    EXPECT_EQ(shared.GetEvents()[0].a, 0);
    EXPECT_EQ(shared.GetEvents()[1].kind, 9);
    EXPECT_EQ(shared.GetEvents()[1].a, rifle->GetGuid());
    // The arms already name the new holster while the events that carry out the change are still
    // waiting in the queue.
    EXPECT_EQ(avatar->Arms().GetHeldHolster(), 2);
    // Once free, the soldier holds the rifle.
    shared.AssignFlag(GameObject::kFlagBusy, false);
    shared.ProcessEvents();
    EXPECT_EQ(shared.GetHeldObject(), rifle);
}

TEST_F(AvatarHolstersTest, RefusedRequestsChangeNothing) {
    // Has to exist before the requests are made, so that the line logged for soldier 924 is
    // caught.
    objtest::LogCapture capture;
    // The heavy exosuit has no holsters.
    ClientAvatar* heavy = MakeSoldier(920, Vector3d(), 2);
    ASSERT_NE(heavy, nullptr);
    // Slot 2 is filled on purpose: the refusal then comes from the suit and can't come from an
    // empty holster.
    GameObject* rifle = Give(*heavy, "rifle_gun", 2);
    EXPECT_FALSE(heavy->UseHolster(2));
    EXPECT_EQ(heavy->GetAvatar()->GetHeldObject(), nullptr);
    (void)rifle;

    // An empty holster: the player is told, anyone else is logged.
    ClientAvatar* player = MakePlayer(922);
    ClientAvatar* other = MakeSoldier(924);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    // Nothing was put into slot 7, so this is the empty-holster refusal; for the player it is a
    // text on the screen and the error sound.
    EXPECT_FALSE(player->UseHolster(7));
    EXPECT_EQ(hud.localized, (std::vector<std::string>{"@NoObjectInHolster"}));
    EXPECT_EQ(host.sounds, (std::vector<std::string>{"interface_feedback_error.wav"}));
    EXPECT_FALSE(other->UseHolster(3));
    EXPECT_TRUE(capture.log->Has("Client 924 attempted to use empty holster 3!"));
    EXPECT_EQ(hud.localized.size(), 1u) << "another soldier's refusal is not the player's";
}

TEST_F(AvatarHolstersTest, TheHolsterKeyDrawsThroughTheSessionAndTheSameKeyPutsAway) {
    ClientAvatar* avatar = MakePlayer(930);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    GameObject* pistol = Give(*avatar, "pistol_gun", 1);
    // Marks the soldier as in view. Without it the change would be made at once and there would be
    // no draw animation to check.
    avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
    // Action 34 is the left hip (holster 1).
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(34);
    EXPECT_EQ(shared.GetHeldObject(), pistol);
    EXPECT_EQ(avatar->Arms().GetHeldHolster(), 1);
    EXPECT_EQ(avatar->Body().GetFullBodyAnimation(), 218) << "equip_pistol_left";
    // Until the draw is done the same key does nothing.
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(34);
    EXPECT_EQ(shared.GetHeldObject(), pistol);
    // Ends the draw without moving the clock. The third press can then count as a put-away;
    // without this pass it would be ignored like the second.
    Advance(0);
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(34);
    EXPECT_EQ(shared.GetHeldObject(), nullptr);
    // With empty hands the held holster is -1, since 0 is a valid holster.
    EXPECT_EQ(avatar->Arms().GetHeldHolster(), -1);
}

TEST_F(AvatarHolstersTest, AnImplantThatBarsWeaponsGoesOffFirstAndTheDrawFollows) {
    ClientAvatar* avatar = MakePlayer(935);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    GameObject* rifle = Give(*avatar, "rifle_gun", 2);
    // Builds up a running implant step by step: room for one, type 5 in slot 0, enabled, then
    // activated in two halves. The asserts stop the test at the step that failed instead of at a
    // puzzling draw later.
    ASSERT_TRUE(shared.SetMaxImplants(1));
    ASSERT_TRUE(shared.SetImplant(0, 5));
    ASSERT_TRUE(shared.SetImplantEnabled(0, true));
    Implants& implants = *shared.GetImplants();
    implants.BeginActivation(0);
    ASSERT_TRUE(implants.FinishActivation(0));
    // The condition the whole test rests on: the running implant really bars weapons, as the
    // weapon_OK key of its record says.
    ASSERT_FALSE(implants.IsWeaponOk(0));

    // Earlier steps may have sent messages of their own, so the test compares with the count taken
    // just before the request.
    const size_t sentBefore = upstream.All().size();
    // False means that nothing was drawn now, not that the wish was dropped: holster 2 is kept as
    // pending until the implant is off.
    EXPECT_FALSE(avatar->UseHolster(2));
    EXPECT_EQ(shared.GetHeldObject(), nullptr);
    EXPECT_EQ(avatar->Arms().GetPendingHolster(), 2);
    EXPECT_EQ(upstream.All().size(), sentBefore + 1) << "the implant's switch-off";
    // While it switches off nothing is drawn; once off, the draw follows.
    implants.BeginDeactivation(0);
    // The first of two reports. A soldier who drew on any report from the implant would draw here,
    // too early, while the implant is still shutting down.
    ReportImplant(*avatar, 5, Implants::kStateDeactivating);
    EXPECT_EQ(shared.GetHeldObject(), nullptr);
    ASSERT_TRUE(implants.FinishDeactivation(0));
    // The ready report sets off the remembered draw. The implant itself is finished on the line
    // before, so the retried request for holster 2 no longer meets a bar, and the pending holster
    // goes back to -1.
    ReportImplant(*avatar, 5, Implants::kStateReady);
    EXPECT_EQ(shared.GetHeldObject(), rifle);
    EXPECT_EQ(avatar->Arms().GetPendingHolster(), -1);
}

TEST_F(AvatarHolstersTest, OnProbationTheBarringImplantIsNotAskedOffAndNothingIsDrawn) {
    ClientAvatar* avatar = MakePlayer(936);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    (void)Give(*avatar, "rifle_gun", 2);
    ASSERT_TRUE(shared.SetMaxImplants(1));
    ASSERT_TRUE(shared.SetImplant(0, 5));
    ASSERT_TRUE(shared.SetImplantEnabled(0, true));
    Implants& implants = *shared.GetImplants();
    implants.BeginActivation(0);
    ASSERT_TRUE(implants.FinishActivation(0));
    // Set after the activation, so that the implant is running and barring weapons just as in the
    // previous test; probation is the one difference.
    shared.SetImplantProbation(true);

    // The session switches off only what it may: on probation, nothing.
    const size_t sentBefore = upstream.All().size();
    EXPECT_FALSE(avatar->UseHolster(2));
    // The same request sent one message in the previous test. Here the count must not move at all.
    EXPECT_EQ(upstream.All().size(), sentBefore);
    EXPECT_EQ(shared.GetHeldObject(), nullptr);
    // The wish is remembered even though nothing was sent that would end the implant.
    EXPECT_EQ(avatar->Arms().GetPendingHolster(), 2);
}

TEST_F(AvatarHolstersTest, ASoldierInViewDrawsAndHolstersOnTheItemsTimes) {
    ClientAvatar* avatar = MakeSoldier(940);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    GameObject* knife = Give(*avatar, "knife_gun", 4);
    // Must come before SetHeldObject, because the soldier decides at that moment whether the
    // change is shown or made at once.
    avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
    shared.SetHeldObject(knife);
    EXPECT_EQ(avatar->Body().GetFullBodyAnimation(), 260) << "equip_knife";
    // The drawing bit stands from the start of the animation until the hand-over, when it gives
    // way to kBitHolsterSwitch.
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitDrawing));
    // Without a body the hand-over comes at once (the next timer pass).
    Advance(0);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitDrawing));
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitHolsterSwitch));

    // Of leads from the shared object to its client side, which holds the flags for whether the
    // item is seen.
    ClientGameObject* client = ClientGameObject::Of(knife);
    ASSERT_NE(client, nullptr);
    shared.SetHeldObject(nullptr);
    EXPECT_EQ(avatar->Body().GetFullBodyAnimation(), 262) << "holster_knife";
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitPuttingAway));
    Advance(0);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitPuttingAway));
    // The knife hangs unseen.
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kHiddenInContainer));
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kVisible));
}

// Without a zoom implant the view's magnification goes with the weapon, be
// the put-away shown (a soldier in view) or done at once (one out of view).
TEST_F(AvatarHolstersTest, PuttingAwayTheWeaponEndsAZoomNoImplantGave) {
    // The drawn column selects the route: true shows the put-away as an animation, false carries
    // it out at once. Both must end the zoom, so the expectations on the zoom are the same for the
    // two rows.
    const struct {
        const char* what;
        uint16_t guid;
        bool drawn;
    } rows[] = {{"in view", 944, true}, {"out of view", 946, false}};
    for (const auto& row : rows) {
        ClientAvatar* avatar = MakeSoldier(row.guid);
        ASSERT_NE(avatar, nullptr) << row.what;
        Avatar& shared = *avatar->GetAvatar();
        GameObject* rifle = Give(*avatar, "rifle_gun", 2);
        avatar->GetFlags().Set(ClientObjectFlags::kDrawn, row.drawn);
        shared.SetHeldObject(rifle);
        // Lets the draw finish first, so that the zoom set next is not undone by the drawing and
        // the put-away is the one thing that can end it.
        Advance(0);
        // Sets the goal alone; the factor in use moves when UpdateZoom runs. The assert below
        // confirms that one step reaches 2.0, so the later 1.0 is a real change.
        avatar->Arms().SetTargetZoom(2.0f);
        avatar->Arms().UpdateZoom();
        ASSERT_FLOAT_EQ(avatar->Arms().GetZoomFactor(), 2.0f) << row.what;
        shared.SetHeldObject(nullptr);
        EXPECT_EQ(avatar->GetStateBits().Test(ClientAvatar::kBitPuttingAway), row.drawn)
            << row.what;
        // Checked before any timer pass: the zoom ends when the put-away begins, not when its
        // animation is over.
        EXPECT_FLOAT_EQ(avatar->Arms().GetZoomFactor(), 1.0f) << row.what;
        // The target went too: the next frame's step keeps the plain view.
        avatar->Arms().UpdateZoom();
        EXPECT_FLOAT_EQ(avatar->Arms().GetZoomFactor(), 1.0f) << row.what;
    }
}

// A drawn weapon comes out at its plain sight, shown or handed over at once.
TEST_F(AvatarHolstersTest, ADrawnWeaponStartsAtItsPlainSight) {
    const struct {
        const char* what;
        uint16_t guid;
        bool drawn;
    } rows[] = {{"in view", 970, true}, {"out of view", 972, false}};
    for (const auto& row : rows) {
        ClientAvatar* avatar = MakeSoldier(row.guid);
        ASSERT_NE(avatar, nullptr) << row.what;
        avatar->GetFlags().Set(ClientObjectFlags::kDrawn, row.drawn);
        GameObject* scope = Give(*avatar, "scope_gun", 2);
        auto* weapon = dynamic_cast<ClientWeapon*>(ClientGameObject::Of(scope));
        ASSERT_NE(weapon, nullptr) << row.what;
        // Moves from level 0 to level 1 of the scope while it is still in the holster, so that
        // drawing it has something to reset.
        weapon->CycleZoom();
        ASSERT_EQ(weapon->GetZoomIndex(), 1u) << row.what;
        avatar->GetAvatar()->SetHeldObject(scope);
        EXPECT_EQ(weapon->GetZoomIndex(), 0u) << row.what;
        // Index 0 is the record's firemode0_zoomlevel0 of 1, so the factor is 1.0; had the index
        // stayed at 1, the level would be 4.
        EXPECT_FLOAT_EQ(weapon->GetZoomFactor(), 1.0f) << row.what;
    }
}

// In a vehicle on its creation pad the item goes into its holster at once,
// even for a soldier in view; in a vehicle elsewhere the put-away is shown.
TEST_F(AvatarHolstersTest, InAVehicleOnItsCreationPadTheItemIsPutAwayAtOnce) {
    // The rows are four guids apart because a row uses the soldier's guid and the next two: 980,
    // 981 for the jeep and 982 for the pad, then 984 and 985.
    const struct {
        const char* what;
        uint16_t guid;
        bool onPad;
    } rows[] = {{"on the pad", 980, true}, {"off the pad", 984, false}};
    for (const auto& row : rows) {
        ClientAvatar* avatar = MakeSoldier(row.guid);
        ASSERT_NE(avatar, nullptr) << row.what;
        Avatar& shared = *avatar->GetAvatar();
        avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
        GameObject* pistol = Give(*avatar, "pistol_gun", 0);
        shared.SetHeldObject(pistol);
        // Completes the draw before he gets in, so that the pistol is in his hands when the
        // put-away is asked for.
        Advance(0);
        GameObject* jeep = Make("jeep", static_cast<uint16_t>(row.guid + 1));
        ASSERT_NE(jeep, nullptr) << row.what;
        // The jeep goes onto the pad before the soldier goes into the jeep, so he is in a vehicle
        // on its pad from the moment he sits down.
        if (row.onPad) {
            GameObject* pad = Make("pad", static_cast<uint16_t>(row.guid + 2));
            ASSERT_NE(pad, nullptr) << row.what;
            pad->AddChild(jeep, 0);
        }
        jeep->AddChild(avatar->GetGameObject(), 0);
        Advance(0);
        // Set once more so that the put-away surely meets a soldier in view, whatever seating him
        // did to the flag. Otherwise the row off the pad could pass into the immediate route for
        // the wrong reason.
        avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
        shared.SetHeldObject(nullptr);
        EXPECT_EQ(avatar->GetStateBits().Test(ClientAvatar::kBitPuttingAway), !row.onPad)
            << row.what;
        // Comparing the number with 215 first gives a yes or no, so one line serves both rows: the
        // animation must run off the pad and must not run on it.
        EXPECT_EQ(avatar->Body().GetFullBodyAnimation() == 215, !row.onPad)
            << row.what << ": holster_pistol_right";
    }
}

// At a throw's end the next grenade is readied by the draw animation; the
// player with none left waits for rounds, and they bring the draw.
TEST_F(AvatarHolstersTest, AThrowsEndReadiesTheNextGrenadeOrWaitsForRounds) {
    // The last two rows differ in the player alone, both with 0 rounds. Waiting for rounds is the
    // player's affair; another soldier gets the next draw queued whatever his count says.
    const struct {
        const char* what;
        uint16_t guid;
        bool player;
        int32_t rounds;
        bool waits;
    } rows[] = {{"player with rounds", 1000, true, 3, false},
                {"player without", 1010, true, 0, true},
                {"another soldier without", 1020, false, 0, false}};
    for (const auto& row : rows) {
        ClientAvatar* avatar = row.player ? MakePlayer(row.guid) : MakeSoldier(row.guid);
        ASSERT_NE(avatar, nullptr) << row.what;
        Avatar& shared = *avatar->GetAvatar();
        GameObject* frag = Give(*avatar, "live_frag", 1);
        GameObject* box = Make("grenades", static_cast<uint16_t>(row.guid + 5));
        ASSERT_NE(box, nullptr) << row.what;
        box->SetQuantity(row.rounds);
        // The box in the grenade's slot 0 holds its rounds, so its quantity decides what the end
        // of the throw finds. It goes in before the grenade is taken in hand.
        frag->AddChild(box, 0);
        shared.SetHeldObject(frag);
        Advance(0);
        // Empties the queue (-1 is no animation), so that whatever is queued after the trigger was
        // put there by the trigger.
        avatar->Body().QueueBodyAnimation(-1, 1.0f);
        avatar->Body().OnAnimationTrigger(278);
        EXPECT_EQ(avatar->GetStateBits().Test(ClientAvatar::kBitAwaitingRounds), row.waits)
            << row.what;
        EXPECT_EQ(avatar->Body().GetQueuedAnimation(), row.waits ? -1 : 274)
            << row.what << ": equip_grenade";
        if (row.waits) {
            // The test changes the quantity of the box and calls nothing on the avatar: the news
            // of the new rounds has to find its way to the waiting soldier and queue animation 274
            // by itself.
            box->SetQuantity(2);
            EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAwaitingRounds)) << row.what;
            EXPECT_EQ(avatar->Body().GetQueuedAnimation(), 274) << row.what;
        }
    }
}

// A soldier in view who changes his suit shows the new body at once, and
// the weapon in his hands with it; one out of view waits to be seen.
TEST_F(AvatarHolstersTest, ANewSuitInViewShowsTheSoldierAndTheWeaponInHisHands) {
    const struct {
        const char* what;
        uint16_t guid;
        bool drawn;
    } rows[] = {{"in view", 1030, true}, {"out of view", 1040, false}};
    for (const auto& row : rows) {
        ClientAvatar* avatar = MakeSoldier(row.guid);
        ASSERT_NE(avatar, nullptr) << row.what;
        Avatar& shared = *avatar->GetAvatar();
        GameObject* rifle = Give(*avatar, "rifle_gun", 2);
        shared.SetHeldObject(rifle);
        Advance(0);
        ClientGameObject* weapon = ClientGameObject::Of(rifle);
        ASSERT_NE(weapon, nullptr) << row.what;
        avatar->GetFlags().Set(ClientObjectFlags::kDrawn, row.drawn);
        // Puts time between the draw and the change of suit. If the weapon's last-touched time
        // were still the current time, the comparison below could not tell a fresh showing from
        // the old one; the assert makes sure of it.
        Advance(500);
        const uint32_t before = weapon->GetLastTouched();
        ASSERT_NE(before, clock.Now()) << row.what;
        // Sets suit 0 first so that the following 1 is certain to be a change of suit.
        shared.SetExosuit(0, 0);
        shared.SetExosuit(1, 0);
        // The weapon's touch time serves as the trace of its being shown: it equals the present
        // time when the soldier was in view and stays 500 ms old when he was not.
        EXPECT_EQ(weapon->GetLastTouched() == clock.Now(), row.drawn) << row.what;
    }
}

// The weapon's draw sound plays for a living holder and not for a dead one.
TEST_F(AvatarHolstersTest, AWeaponDrawnByADeadSoldierMakesNoSound) {
    const struct {
        const char* what;
        uint16_t guid;
        bool dead;
    } rows[] = {{"alive", 1050, false}, {"dead", 1060, true}};
    for (const auto& row : rows) {
        ClientAvatar* avatar = MakeSoldier(row.guid);
        ASSERT_NE(avatar, nullptr) << row.what;
        Avatar& shared = *avatar->GetAvatar();
        GameObject* gun = Give(*avatar, "loud_gun", 0);
        shared.AssignFlag(GameObject::kFlagDestroyed, row.dead);
        // Drops the sounds queued while the soldier and the gun were being made, so that the count
        // covers the draw alone.
        queue.Reset();
        shared.SetHeldObject(gun);
        size_t clicks = 0;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            // Counts by file name, the first word of the record's soundkey_equip, so other sounds
            // that go with the draw don't disturb the result.
            clicks += std::string(queue.GetSound(i).name.c_str()) == "draw_click.wav" ? 1 : 0;
        }
        EXPECT_EQ(clicks, row.dead ? 0u : 1u) << row.what;
    }
}

// The suit's arms are chosen by loadout: holding the pounder must move the suit from loadout 0 to
// 2, the id in the auhev_antivehicular record, while the exosuit type stays 2.
TEST_F(AvatarHolstersTest, TheHeavySuitTakesItsArmWeaponsLoadoutAndShowsItAtOnce) {
    ClientAvatar* avatar = MakeSoldier(950, Vector3d(), 2);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
    GameObject* pounder = Give(*avatar, "hvytr_pounder", 0);
    ClientGameObject* client = ClientGameObject::Of(pounder);
    ASSERT_NE(client, nullptr);
    // Hidden by hand beforehand, so that finding the flag cleared after SetHeldObject proves that
    // taking the weapon shows it.
    client->SetFlag(ClientObjectFlags::kHiddenInContainer, true);
    EXPECT_EQ(shared.GetWeaponLoadoutId(), 0);
    shared.SetHeldObject(pounder);
    // No draw animation: the suit's arms are the weapon's.
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitDrawing));
    EXPECT_EQ(shared.GetWeaponLoadoutId(), 2);
    EXPECT_EQ(shared.GetExosuitType(), 2);
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kHiddenInContainer));
    // A light suit's soldier is not the heavy suit's: nothing changes.
    ClientAvatar* light = MakeSoldier(960);
    ASSERT_NE(light, nullptr);
    // Calls the attaching step directly, with the pounder that still sits in the first soldier's
    // slot. The exosuit type must stay 0: a heavy weapon alone does not turn a light suit into a
    // heavy one.
    light->AttachHeldItemToHands(*pounder);
    EXPECT_EQ(light->GetAvatar()->GetExosuitType(), 0);
}

// --- reload ----------------------------------------------------------------------------------

// A submachine gun that needs spare rounds to reload and a supply gun
// whose reserve never runs out.
class AvatarReloadTest : public AvatarFixture {
protected:
    // All three guns hold 30 rounds and reload in 2 seconds. The endless reserve of supply_gun and
    // clip_gun lets them reload with nothing spare in the inventory; smg lacks that key and is
    // refused. The clip-hide and clip-show times are in milliseconds, against seconds for
    // reloadtime.
    AvatarReloadTest()
        : AvatarFixture({}, {},
                        {{"ammo_a", {{"type", "ammunition"}, {"projectile", "bullet"}}},
                         {"smg",
                          {{"type", "weapon"},
                           {"firemode0_ammo_types", "ammo_a"},
                           {"firemode0_ammo_max", "30"},
                           {"firemode0_reloadtime", "2"}}},
                         {"supply_gun",
                          {{"type", "weapon"},
                           {"hasinfinitereserveammo", "true"},
                           {"firemode0_ammo_types", "ammo_a"},
                           {"firemode0_ammo_max", "30"},
                           {"firemode0_reloadtime", "2"}}},
                         // Its magazine is the model's "plain" material.
                         {"clip_gun",
                          {{"type", "weapon"},
                           {"meshsequence", "crate_mesh"},
                           {"hasinfinitereserveammo", "true"},
                           {"firemode0_ammo_types", "ammo_a"},
                           {"firemode0_ammo_max", "30"},
                           {"firemode0_reloadtime", "2"},
                           {"clientfiremode0_reloadcliphidetime", "300"},
                           {"clientfiremode0_reloadclipshowtime", "900"},
                           {"clientfiremode0_cliptexturename0", "plain"}}}}) {}
    // Sets up the connected state, so that a reload is a message to the world; the offline test
    // turns the bit back on for itself.
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    // The player's heavy soldier holding the gun with `rounds` loaded.
    ClientAvatar* ArmedPlayer(uint16_t guid, int32_t rounds, const char* gun = "supply_gun") {
        // Takes three guids in a row, for soldier, gun and rounds: 950, 951 and 952. Tests that
        // arm two soldiers keep them ten or more apart.
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), 2);
        if (avatar == nullptr) {
            return nullptr;
        }
        avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        Avatar& shared = *avatar->GetAvatar();
        // The member always names the gun made last. After a second call the tests' checks on
        // weapon concern the second soldier's gun. The cast relies on the record being of type
        // "weapon".
        weapon = static_cast<Weapon*>(Make(gun, static_cast<uint16_t>(guid + 1)));
        GameObject* loaded = Make("ammo_a", static_cast<uint16_t>(guid + 2));
        EXPECT_NE(weapon, nullptr);
        EXPECT_NE(loaded, nullptr);
        if (weapon == nullptr || loaded == nullptr) {
            return nullptr;
        }
        loaded->SetQuantity(rounds);
        // The rounds go into the gun, the gun onto the soldier, and then it is held, so the
        // soldier never holds a gun without its magazine.
        weapon->AddChild(loaded, 0);
        shared.AddChild(weapon, 0);
        shared.SetHeldObject(weapon);
        return avatar;
    }
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }
    // Counts since the start of the test; nothing resets the log, so the expectations grow from 1
    // to 2.
    size_t Reloads() const { return upstream.Sent("ReloadMessage").size(); }

    avatartest::UpstreamCapture upstream{host};
    ClientObjectLink link;
    Weapon* weapon = nullptr;
};

TEST_F(AvatarReloadTest, TheReloadKeyAsksOnceUntilTheWeaponsReloadTimeHasPassed) {
    ClientAvatar* avatar = ArmedPlayer(950, 5);
    ASSERT_NE(avatar, nullptr);
    // 5 of 30 rounds and an endless reserve allow a reload, so a missing message could not be
    // blamed on the gun.
    ASSERT_TRUE(weapon->CanReload(Weapon::kReloadSameType));
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(71);
    ASSERT_EQ(Reloads(), 1u) << ::testing::PrintToString(upstream.All());
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(71);
    EXPECT_EQ(Reloads(), 1u) << "the first request is still under way";
    // From seconds to whole milliseconds, 2 s to 2000. Rounding keeps a float product just below
    // the whole number from being cut to 1999, which would end the wait a millisecond early.
    const uint32_t wait = static_cast<uint32_t>(std::lround(weapon->GetReloadTime() * 1000.0f));
    Advance(wait);
    // No answer from the world was delivered in the meantime, so it is the passing of the reload
    // time alone that lets the key ask again.
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(71);
    EXPECT_EQ(Reloads(), 2u);
}

TEST_F(AvatarReloadTest, AFullClipOrNoSpareRoundsAskNothing) {
    // The two refusals are kept apart: this gun has an endless reserve but a full 30 of 30, while
    // the smg below has room for 25 more and no spare rounds.
    ClientAvatar* full = ArmedPlayer(960, 30);
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(full->Reload());
    ClientAvatar* dry = ArmedPlayer(970, 5, "smg");
    ASSERT_NE(dry, nullptr);
    EXPECT_FALSE(dry->Reload()) << "no spare rounds of its type are carried";
    EXPECT_EQ(Reloads(), 0u);
}

TEST_F(AvatarReloadTest, OfflineTheClipFillsAtOnceAndTheReloadShows) {
    // Set before the soldier is armed, so that the whole test runs without a server.
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    ClientAvatar* avatar = ArmedPlayer(975, 5);
    ASSERT_NE(avatar, nullptr);
    avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
    EXPECT_TRUE(avatar->Reload());
    // The client fills the magazine itself, from 5 to 30, without waiting for the reload time to
    // pass.
    EXPECT_EQ(weapon->GetAmmoCount(-1), 30);
    EXPECT_EQ(avatar->Body().GetFullBodyAnimation(), 219) << "reload_pistol";
    EXPECT_EQ(Reloads(), 0u) << "nothing goes to a server";
    // Without spare rounds nothing moves and nothing shows.
    ClientAvatar* dry = ArmedPlayer(985, 5, "smg");
    ASSERT_NE(dry, nullptr);
    EXPECT_FALSE(dry->Reload());
    // The member weapon now names the smg, since the second ArmedPlayer replaced it; the 5 are its
    // own rounds, untouched.
    EXPECT_EQ(weapon->GetAmmoCount(-1), 5);
}

TEST_F(AvatarReloadTest, TheServersReloadShowsTheAnimationAndKeepsTheSoldierBusy) {
    ClientAvatar* avatar = ArmedPlayer(980, 5);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
    // The world's reload reaches the soldier as the shared avatar's event 5.
    shared.PostEvent(5, 0, 0);
    EXPECT_EQ(avatar->Body().GetFullBodyAnimation(), 219) << "reload_pistol";
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitReloading));
    EXPECT_TRUE(shared.TestFlag(GameObject::kFlagBusy));
    // Asks the soldier and not the weapon for the time, as it is his reloading bit that is waited
    // for. The assert above zero matters, because otherwise the Advance would prove nothing about
    // the wait.
    const float seconds = shared.GetReloadTime(weapon);
    ASSERT_GT(seconds, 0.0f);
    Advance(static_cast<uint32_t>(std::lround(seconds * 1000.0f)));
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitReloading));
}

TEST_F(AvatarReloadTest, TheMagazineLeavesTheWeaponsModelAndComesBackAtItsTimes) {
    ClientAvatar* avatar = ArmedPlayer(1000, 5, "clip_gun");
    ASSERT_NE(avatar, nullptr);
    avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
    // The edges below take the record's 300 and 900 ms as they stand, which holds for a reload
    // speed of 1.
    ASSERT_EQ(avatar->GetAvatar()->GetReloadSpeed(), 1.0f);
    const engine3d::E3DHandle mesh = Client(weapon)->GetMeshSequence(0);
    // The next line reads through the handle's record, so a null handle has to stop the test here.
    ASSERT_FALSE(mesh.IsNull());
    auto* sequence = static_cast<engine3d::MeshSequence*>(mesh.record->object);
    engine3d::Material* plain = Engine().GetMaterialFactory().LocateMaterial(InternName("plain"));
    // The magazine counts as hidden while its material is in the mesh sequence's custom list. No
    // custom record, or one without a list, means nothing is hidden, so both are checked before
    // the search.
    auto hidden = [&] {
        const engine3d::CustomMaterial* record = sequence->GetCustomMaterial(false);
        return record != nullptr && record->listed != nullptr &&
               std::find(record->listed->begin(), record->listed->end(), plain) !=
                   record->listed->end();
    };
    avatar->GetAvatar()->PostEvent(5, 0, 0);
    // Steps to either side of both times: 299 is still in, 300 is out, 899 is still out, 900 is
    // back.
    Advance(299);
    EXPECT_FALSE(hidden());
    Advance(1);
    EXPECT_TRUE(hidden()) << "out at the clip-hide time";
    Advance(599);
    EXPECT_TRUE(hidden());
    Advance(1);
    EXPECT_FALSE(hidden()) << "back at the clip-show time";
}

// The option "game auto reload" asks the world for the reload the reload key
// would ask for; the world's answer fills the magazine and starts the
// weapon's own reload, after which a full magazine asks nothing until a shot
// leaves it short again.
TEST_F(AvatarReloadTest, TheAutoReloadAsksTheWorldWhoseAnswerFillsTheMagazine) {
    // The user's options over a host of their own.
    RecordingOptionsHost optionsHost;
    Settings settings(optionsHost);
    ASSERT_TRUE(settings.SetBool("game auto reload", true));
    // The game keeps the address of a local object, so the options have to be taken away again at
    // the end of the test, before settings is destroyed.
    game->SetOptions(&settings);
    // One round short of 30 is enough to make the option ask.
    ClientAvatar* avatar = ArmedPlayer(990, 29);
    ASSERT_NE(avatar, nullptr);
    avatar->GetFlags().Set(ClientObjectFlags::kDrawn);
    // The frame update is what looks at the option and the magazine; no key is pressed in this
    // test.
    game->Update(0.01f);
    ASSERT_EQ(Reloads(), 1u) << ::testing::PrintToString(upstream.All());
    EXPECT_EQ(weapon->GetAmmoCount(-1), 29) << "the world fills it, not the client";
    game->Update(0.01f);
    EXPECT_EQ(Reloads(), 1u) << "the request waits for its answer";
    ReloadMessage answer(weapon->GetGuid());
    // The new count of the magazine. It goes from 29 to 30 when the receiver handles the answer
    // and not before.
    answer.mValue1 = 30;
    answer.mValue2 = 0;
    game->Receiver().OnReceive(answer);
    EXPECT_EQ(weapon->GetAmmoCount(-1), 30);
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitReloading));
    const uint32_t reload = static_cast<uint32_t>(std::lround(weapon->GetReloadTime() * 1000.0f));
    // The weapon's and the soldier's busy times run out with their frames.
    Advance(reload + 10);
    // With a reload of 2 s this is 2.01 s. The timers have already been run to that time, but the
    // soldier and the weapon count their busy time in frames of their own, so both get the same
    // span.
    const float seconds = static_cast<float>(reload + 10) * 0.001f;
    (void)avatar->Update(seconds);
    (void)Client(weapon)->Update(seconds);
    game->Update(0.01f);
    EXPECT_EQ(Reloads(), 1u) << "a full magazine asks nothing";
    // Takes the magazine down to 28 of 30 in place of firing, which makes the next frame ask a
    // second time.
    weapon->SetAmmoCount(28, -1);
    game->Update(0.01f);
    EXPECT_EQ(Reloads(), 2u) << "a shot left it short again";
    // Must be done while settings still exists; the game would otherwise go on pointing to a local
    // that is gone.
    game->SetOptions(nullptr);
}

TEST_F(AvatarHolstersTest, TheSoldiersAlphaReachesHisItemsAQuarterOfItWhileCloaked) {
    ClientAvatar* avatar = MakeSoldier(990);
    ASSERT_NE(avatar, nullptr);
    GameObject* rifle = Give(*avatar, "rifle_gun", 1);
    ASSERT_NE(rifle, nullptr);
    ClientGameObject* item = Client(rifle);
    ASSERT_NE(item, nullptr);
    // Alpha 3 lies under the lower limit and becomes 0, for the soldier and for the item he
    // carries.
    avatar->SetAlpha(3, 0, 2, 1, true);
    EXPECT_EQ(avatar->GetAppliedAlpha(), 0) << "five or less is nothing";
    EXPECT_EQ(item->GetAppliedAlpha(), 0);
    avatar->SetAlpha(200, 0, 2, 1, true);
    EXPECT_EQ(item->GetAppliedAlpha(), 200);
    avatar->GetGameObject()->AssignFlag(GameObject::kFlagCloaked, true);
    avatar->SetAlpha(200, 0, 2, 1, true);
    EXPECT_EQ(avatar->GetAppliedAlpha(), 200);
    // 200 divided by 4 is 50. The quarter applies to the item; the soldier himself keeps the full
    // 200, as the line before shows.
    EXPECT_EQ(item->GetAppliedAlpha(), 50);
    // The upper end is rounded as well: 252 is applied as the full 255.
    avatar->SetAlpha(252, 0, 2, 1, true);
    EXPECT_EQ(avatar->GetAppliedAlpha(), 255);
}

// Becoming the player makes each weapon the soldier carries (in hand or in
// a holster) work out again whether it locks on: a plain gun left with a
// lock from before loses it; a gun he does not carry is not asked.
TEST_F(AvatarHolstersTest, BecomingThePlayerRefreshesTheLockOfEachWeaponHeCarries) {
    ClientAvatar* soldier = MakeSoldier(880);
    ASSERT_NE(soldier, nullptr);
    GameObject* rifle = Give(*soldier, "rifle_gun", 2);
    GameObject* pistol = Give(*soldier, "pistol_gun", 0);
    // Lies in the world five units off and is never added to the soldier, so it is the control:
    // the same record as the carried rifle, with the same state.
    GameObject* stray = Make("rifle_gun", 889, Vector3d(5, 0, 0));
    ASSERT_TRUE(rifle && pistol && stray);
    // Puts one gun in the hand and leaves the other in its holster, so both ways of carrying are
    // covered.
    soldier->GetAvatar()->SetHeldObject(pistol);
    for (GameObject* gun : {rifle, pistol, stray}) {
        // Plants the lock by hand with no target. Neither record has a key for locking on, so a
        // weapon that works out its lock afresh has to drop the state.
        static_cast<Weapon*>(gun)->GetStates().AddState(
            std::make_unique<GameObjectStateTargeting>(nullptr));
        ASSERT_TRUE(gun->GetStates().Has(GameObjectState::kTargeting));
    }

    // The states are still in place up to here; the flag and the registration together make him
    // the player, and the refresh has to follow from that without a further call.
    soldier->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    game->SetPlayerObject(soldier->GetGameObject(), 0, 0);

    EXPECT_FALSE(rifle->GetStates().Has(GameObjectState::kTargeting));
    EXPECT_FALSE(pistol->GetStates().Has(GameObjectState::kTargeting));
    EXPECT_TRUE(stray->GetStates().Has(GameObjectState::kTargeting));
}

}  // namespace
