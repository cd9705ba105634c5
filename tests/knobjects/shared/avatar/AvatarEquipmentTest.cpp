/*
 * Tests an avatar together with what it wears, carries and rides: suit, backpack grid, implants,
 * weapons, ball and vehicles. A fixture fills a test manager with small records and creates
 * objects by type name and id; the tests then act on the avatar and check its state, the notices
 * its observer heard, or a copy rebuilt from a bit stream. A suit appears once exosuit and empire
 * are set, and it brings the grid and the speeds with it. The later tests replace the avatar's
 * shared table of weapon operations with one that logs calls, so that their order against the
 * notices can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/ObjectTestFixture.h"

namespace avatar_equipment_test {

// The test manager with real backpack grids.
class GridObjectManager : public objtest::MountingObjectManager {
public:
    using objtest::MountingObjectManager::MountingObjectManager;
    // Objects go while the grid functions are still this class's.
    ~GridObjectManager() override {
        // Once this destructor ends, virtual calls no longer reach this class. Grids created here
        // with new must be released by the matching function below, so the shutdown has to happen
        // now.
        if (IsInitialized()) {
            Shutdown();
        }
    }
    InventoryGrid* CreateInventoryGrid() override { return new InventoryGrid(); }
    void DestroyInventoryGrid(InventoryGrid* grid) override { delete grid; }
};

// Avatars over records of a suit ("aumlite": a 4 x 3 backpack, both hip
// holsters), items, a weapon, a module ball and a plain object.
class AvatarEquipmentTest : public ::testing::Test {
protected:
    // Records must exist before objects of their type are created. Suit records are found by a
    // name made up from the avatar's settings: empire 0, sex 1 and exosuit 0 lead to "aumlite",
    // exosuit 1 to "aummed".
    AvatarEquipmentTest() {
        manager.Initialize();
        manager.AddRecords({
            {"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"aumlite",
             {{"type", "armor"},
              {"armortype", "lite_armor"},
              {"inventory_x_dim", "4"},
              {"inventory_y_dim", "3"},
              {"capacitor_max", "40"},
              {"hasrightbackholster", "false"},
              {"hasleftbackholster", "false"}}},
            {"aummed",
             {{"type", "armor"},
              {"armortype", "med_armor"},
              {"inventory_x_dim", "2"},
              {"inventory_y_dim", "2"}}},
            {"medpack", {{"type", "inventoryobject"}, {"stack_size_max", "5"}}},
            {"crate",
             {{"type", "inventoryobject"}, {"inventory_x_dim", "2"}, {"inventory_y_dim", "2"}}},
            {"rifle", {{"type", "weapon"}}},
            {"module", {{"type", "zure_module_class"}, {"ball_type", "zure_module"}}},
            {"plain", {{"type", "generic"}}},
        });
    }

    objtest::RecordingObserver* Client(GameObject* object) { return manager.ClientOf(object); }

    Avatar* MakeAvatar(uint16_t guid) {
        GameObject* object = manager.Create("avatar", guid);
        EXPECT_NE(object, nullptr);
        return static_cast<Avatar*>(object);
    }
    // A male avatar of empire 0 in the lite suit.
    Avatar* MakeSuited(uint16_t guid) {
        // The empire is set last, when sex and exosuit are already known, so the suit is looked up
        // under its full name. The check on the armour catches a missing suit record here instead
        // of in the test body.
        Avatar* avatar = MakeAvatar(guid);
        avatar->SetSex(1);
        avatar->SetExosuit(0, 0);
        avatar->SetEmpire(0);
        EXPECT_NE(avatar->GetArmor(), nullptr);
        return avatar;
    }
    GameObject* Make(const char* type, uint16_t guid) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr) << type;
        return object;
    }

    objtest::LogCapture logs;
    objtest::ManualClock clock;
    std::vector<objtest::Heard> journal;
    // Declared last, so it is destroyed first: the journal it points to, the clock and the log
    // capture all outlive it and the objects it shuts down.
    GridObjectManager manager{&journal};
};

// Requirement entries are alternatives. One entry met in full, certifications and awards together,
// is enough, while parts of two entries don't add up. The flag tells the caller whether awards are
// all that is lacking.
TEST_F(AvatarEquipmentTest, CanUseObjectNeedsOneWholeRequirementEntry) {
    Avatar* avatar = MakeAvatar(10);
    GameObjectProperties* rifle = manager.GetGameObjectProperties(InternName("rifle"));
    ASSERT_NE(rifle, nullptr);
    bool awardsOnly = true;
    // No requirements: anyone may use it.
    EXPECT_TRUE(avatar->CanUseObject(rifle, &awardsOnly));

    PurchaseRequirement first;
    first.number = 0;
    SetCertificationBit(first.certifications, GetCertificationId(InternName("heavy_assault")));
    PurchaseRequirement second;
    second.number = 1;
    SetCertificationBit(second.certifications, GetCertificationId(InternName("Sniper")));
    second.awards = {4, 9};
    // This changes the record itself, which the rifle created further down shares, so asking by
    // object and asking by record give the same answer.
    rifle->purchaseRequirements = {first, second};

    // Neither certification: awards alone would not help.
    awardsOnly = true;
    // The flag is set to true beforehand, so finding false proves that the call wrote it.
    EXPECT_FALSE(avatar->CanUseObject(rifle, &awardsOnly));
    EXPECT_FALSE(awardsOnly);
    // The second entry's certification, one of its two awards.
    ASSERT_TRUE(avatar->AddCertification(InternName("Sniper")));
    avatar->AddAward(4);
    EXPECT_FALSE(avatar->CanUseObject(rifle, &awardsOnly));
    EXPECT_FALSE(awardsOnly);  // the first entry still fails on certifications
    ASSERT_TRUE(avatar->AddCertification(InternName("heavy_assault")));
    // The first entry is now complete, though the second still lacks award 9. This call passes an
    // object instead of a record, and null for the flag, which is optional.
    EXPECT_TRUE(avatar->CanUseObject(Make("rifle", 11), nullptr));
    // Only the award-bound entry left failing: it fails on awards only.
    ASSERT_TRUE(avatar->RemoveCertification(InternName("heavy_assault")));
    // With the first entry gone, the one left has its certification and lacks just award 9, so the
    // flag turns true.
    rifle->purchaseRequirements = {second};
    EXPECT_FALSE(avatar->CanUseObject(rifle, &awardsOnly));
    EXPECT_TRUE(awardsOnly);
    avatar->AddAward(9);
    EXPECT_TRUE(avatar->CanUseObject(rifle, nullptr));
    // In training everything may be used.
    rifle->purchaseRequirements = {first};
    EXPECT_FALSE(avatar->CanUseObject(rifle, nullptr));
    avatar->SetTraining(true);
    EXPECT_TRUE(avatar->CanUseObject(rifle, nullptr));
}

TEST_F(AvatarEquipmentTest, BackpackGridFollowsTheSuitAndTheChildren) {
    Avatar* avatar = MakeSuited(20);
    InventoryGrid* grid = avatar->GetInventoryGrid();
    ASSERT_NE(grid, nullptr);
    // The backpack begins at slot 6, after the holster slots. A cell follows from slot - 6: the
    // remainder by the grid's width is the column, the quotient the row.
    EXPECT_EQ(grid->GetFirstSlot(), 6u);
    EXPECT_EQ(grid->GetWidth(), 4u);
    EXPECT_EQ(grid->GetHeight(), 3u);
    GameObject* medpack = Make("medpack", 21);
    // 7 - 6 = 1, which is column 1 of row 0.
    avatar->AddChild(medpack, 7);
    EXPECT_EQ(grid->GetCell(1, 0), medpack);
    // 11 - 6 = 5; in a grid four wide that is column 1, row 1. The old cell must be emptied as
    // well.
    avatar->ChangeChildSlotIndex(medpack, 11);  // second row, second column
    EXPECT_EQ(grid->GetCell(1, 0), nullptr);
    EXPECT_EQ(grid->GetCell(1, 1), medpack);
    avatar->ChangeChildSlotIndex(medpack, 0);  // into a holster: out of the grid
    EXPECT_FALSE(grid->Contains(medpack));
    avatar->ChangeChildSlotIndex(medpack, 8);  // back in
    EXPECT_EQ(grid->GetCell(2, 0), medpack);

    // A new suit lays the grid out again with the children where they are.
    Client(avatar)->heard.clear();
    // The sex and empire are set already, so changing the exosuit replaces the suit at once. The
    // grid object is kept and resized, so pointers to it stay valid.
    avatar->SetExosuit(1, 0);
    ASSERT_NE(avatar->GetArmor(), nullptr);
    EXPECT_EQ(avatar->GetInventoryGrid(), grid);
    EXPECT_EQ(grid->GetWidth(), 2u);
    // The slot number stays the same while the cell moves: 8 - 6 = 2 was column 2 of row 0 at
    // width 4, and is column 0 of row 1 at width 2.
    EXPECT_EQ(grid->GetCell(0, 1), medpack);  // slot 8 in a grid two cells wide
    // Notice 40 must go out exactly once for the whole change; the list of heard notices was
    // cleared just before it.
    EXPECT_EQ(Client(avatar)->Count(40), 1);
    avatar->RemoveChild(medpack);
    EXPECT_FALSE(grid->Contains(medpack));
}

TEST_F(AvatarEquipmentTest, CountsItemsOfTheSameClass) {
    Avatar* avatar = MakeSuited(22);
    GameObject* first = Make("medpack", 23);
    GameObject* second = Make("medpack", 24);
    GameObject* holstered = Make("medpack", 25);
    GameObject* rifle = Make("rifle", 26);
    avatar->AddChild(first, 6);
    avatar->AddChild(second, 9);
    second->SetQuantity(3);
    avatar->AddChild(holstered, 0);
    avatar->AddChild(rifle, 12);
    // Counts quantities, not objects, and leaves out the item asked about: only the second pack's
    // 3 remain in the grid.
    EXPECT_EQ(avatar->CountItemsOfType(first, false), 3);
    // The second argument brings the holsters in: 3 from the grid plus 1 from slot 0.
    EXPECT_EQ(avatar->CountItemsOfType(first, true), 4);
    // The rifle is the only one of its class, and it does not count itself.
    EXPECT_EQ(avatar->CountItemsOfType(rifle, true), 0);
    EXPECT_EQ(MakeAvatar(27)->CountItemsOfType(first, true), 0);  // no grid
}

TEST_F(AvatarEquipmentTest, ModuleNoticesOpenAndCloseInMirrorOrder) {
    Avatar* avatar = MakeSuited(30);
    GameObject* module = Make("module", 31);
    std::vector<uint32_t> heard;
    // Only the two codes under test are recorded, so other notices sent along the way can't upset
    // the comparison.
    Client(avatar)->onNotice = [&](GameObjectMessage* message) {
        if (message->mCode == 26 || message->mCode == 69) {
            heard.push_back(message->mCode);
        }
    };
    avatar->PickUpBall(module);
    EXPECT_EQ(avatar->GetCarriedBall(), module);
    EXPECT_EQ(avatar->GetCarriedBallType(), 3);
    EXPECT_TRUE(avatar->IsCarryingModule());
    EXPECT_EQ(avatar->GetCarriedModule(), module);
    GameObject* home = Make("plain", 36);
    // The avatar does not hold a home of its own for the ball; it answers with the source set on
    // the ball it carries. The module flag below is read through in the same way.
    static_cast<Ball*>(module)->SetBallSource(home);
    EXPECT_EQ(avatar->GetCarriedBallHome(), home);
    EXPECT_FALSE(avatar->IsCarriedModuleFlagSet());
    static_cast<ZureModule*>(module)->SetFlag4(true);
    EXPECT_TRUE(avatar->IsCarriedModuleFlagSet());
    std::string reason;
    // Carrying a module blocks the recall, and the reason comes back as a text key.
    EXPECT_FALSE(avatar->CanBeRecalled(reason));
    EXPECT_EQ(reason, "@SquadOrder_RecallBlocked_Module");
    avatar->RemoveChild(module);
    // Picking up sends 26 and then 69; letting go sends 69 and then 26. Removing the child is all
    // it takes to end the carrying, and no separate drop call is needed.
    EXPECT_EQ(heard, (std::vector<uint32_t>{26, 69, 69, 26}));
    EXPECT_EQ(avatar->GetCarriedBall(), nullptr);
    // The handler refers to a local vector, while the observer lives on in the fixture. Without
    // this line a notice sent during shutdown would write to a vector that is gone.
    Client(avatar)->onNotice = nullptr;
}

TEST_F(AvatarEquipmentTest, AutoHolsterAndGuidedObjectStates) {
    Avatar* avatar = MakeSuited(32);
    GameObject* target = Make("plain", 33);
    GameObject* medpack = Make("medpack", 35);
    avatar->AddChild(medpack, 0);
    avatar->SetHeldObject(medpack);
    avatar->BeginAutoHolster();  // the holster event runs at once
    EXPECT_TRUE(avatar->GetStates().Has(GameObjectState::kAutoHolstering));
    EXPECT_EQ(avatar->GetHeldObject(), nullptr);
    // Ending the process removes only the state. The held object was already given up at the
    // start.
    avatar->EndAutoHolster();
    EXPECT_FALSE(avatar->GetStates().Has(GameObjectState::kAutoHolstering));
    avatar->SetGuidedObject(target);
    EXPECT_EQ(avatar->GetGuidedObject(), target);
    avatar->ClearGuidedObject();
    EXPECT_EQ(avatar->GetGuidedObject(), nullptr);
}

TEST_F(AvatarEquipmentTest, ShortcutsStoredAtAPositionCarryTheirKey) {
    Avatar* avatar = MakeAvatar(34);
    Shortcut sent;
    // Keeps the last shortcut announced, so the position sent can be compared with the one stored.
    Client(avatar)->onNotice = [&](GameObjectMessage* message) {
        if (message->mCode == 163) {
            sent = static_cast<AvatarShortcutChangedMessage*>(message)->GetValue();
        }
    };
    Shortcut record;
    record.kind = 1;
    record.name = "medkit";
    // Positions count from 1: index 8 is stored and sent as position 9. Position 0 is what the
    // special shortcut below is sent with.
    avatar->SetShortcutAt(record, 8);
    EXPECT_EQ(avatar->GetShortcutAt(8).position, 9);
    EXPECT_EQ(sent.position, 9);
    EXPECT_EQ(sent.name, "medkit");
    avatar->SetSpecialShortcut(record);
    EXPECT_EQ(sent.position, 0);
    Client(avatar)->onNotice = nullptr;
}

TEST_F(AvatarEquipmentTest, SpeedsComeFromTheSuitWithTheSurgeMultiplier) {
    // The surge event is switched on in the game record, and the surge record gives the
    // multipliers. "auhev" carries no sex letter, which is why the heavy avatar below gets its
    // suit without a call to SetSex.
    manager.AddRecords({
        {"game_properties", {{"type", "game"}, {"surge_event", "true"}}},
        {"surge", {{"type", "implant"}, {"effect_data0", "1.5"}, {"effect_data2", "2.0"}}},
        {"auhev", {{"type", "armor"}, {"armortype", "heavy"}, {"min_turn_rate", "0.5"}}},
    });
    // Without a suit the speeds come from the avatar's record, and the running event does not
    // touch its walking speed.
    Avatar* bare = MakeAvatar(40);
    EXPECT_FLOAT_EQ(bare->GetWalkSpeed(), 2.0f);  // the avatar's own record
    EXPECT_FLOAT_EQ(bare->GetMinTurnRate(), 1.0f);
    EXPECT_FLOAT_EQ(bare->GetJumpSpeed(), 8.0f);

    Avatar* lite = MakeSuited(41);
    EXPECT_FLOAT_EQ(lite->GetJumpSpeed(), 11.0f);  // the suit's record
    EXPECT_FLOAT_EQ(lite->GetMinTurnRate(), 0.075f);
    // The surge event: forward running of a lite suit uses entry 2.
    EXPECT_FLOAT_EQ(lite->GetRunSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(lite->GetRunMeshSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(lite->GetWalkSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(lite->GetRunBackwardSpeed(), 3.0f);  // entry 6 is 0: no multiplier

    Avatar* max = MakeAvatar(42);
    max->SetExosuit(2, 0);
    max->SetEmpire(0);
    ASSERT_NE(max->GetArmor(), nullptr);
    EXPECT_EQ(max->GetArmorType(), 2);
    EXPECT_FLOAT_EQ(max->GetMinTurnRate(), 0.5f);
    EXPECT_FLOAT_EQ(max->GetRunSpeed(), 5.0f);  // the event does not reach a MAX
    // An active surge implant does, with entry 0.
    ASSERT_TRUE(max->SetMaxImplants(1));
    // Needs the slot opened by the line above. Implant type 9 is the one backed by the "surge"
    // record.
    ASSERT_TRUE(max->SetImplant(0, 9));
    ASSERT_TRUE(max->SetImplantEnabled(0, true));
    // Enabling alone does not make the implant active; activation has a beginning and an end, and
    // both are run here directly instead of waiting for time to pass.
    max->GetImplants()->BeginActivation(0);
    max->GetImplants()->FinishActivation(0);
    // 5 times entry 0, which is 1.5. Strafing below stays at 6 because the implant does not reach
    // it.
    EXPECT_FLOAT_EQ(max->GetRunSpeed(), 7.5f);
    EXPECT_FLOAT_EQ(max->GetStrafeRunSpeed(), 6.0f);  // event only
}

// Writes a fully set up avatar and reads it into a fresh one in the same manager. Whatever the
// target shows beyond its defaults must therefore have come through the stream.
TEST_F(AvatarEquipmentTest, DetailedStateAtAnOddOffsetReproducesTheSuitAndImplants) {
    manager.AddRecords({
        {"game_properties", {{"type", "game"}}},  // every rank opens three implant slots
        {"advanced_regen", {{"type", "implant"}}},
        {"targeting", {{"type", "implant"}}},
        {"buggy", {{"type", "vehicle"}}},
    });
    Avatar* source = MakeSuited(70);
    GameObject* buggy = Make("buggy", 71);
    // Enough experience to open three implant slots. Slot 0 is left empty on purpose, so that the
    // gap has to travel too.
    source->SetBattleExperience(3000000);
    ASSERT_EQ(source->GetMaxImplants(), 3u);
    ASSERT_TRUE(source->SetImplant(1, 0));
    ASSERT_TRUE(source->SetImplantEnabled(1, true));
    source->GetImplants()->BeginActivation(1);
    source->GetImplants()->FinishActivation(1);
    ASSERT_TRUE(source->SetImplant(2, 1));  // installed, not enabled
    // The maximum is raised first because the health set next lies above the record's maximum of
    // 100.
    source->SetMaxHealth(150.0f);
    source->SetHealth(149.7f);
    source->SetArmorIntegrity(33.0f, true);
    source->SetCapacitorEngaged(true);
    source->SetCapacitor(12.5f);
    source->SetAnchored(true);
    source->SetTraining(true);
    source->AssignAvatarFlag(Avatar::kKeptVisible, true);
    source->SetTeleporting(true);
    ASSERT_TRUE(source->AddCertification(InternName("advanced_medical")));
    source->SetControlledVehicle(buggy);
    source->SetFlag33(true);

    BitStream stream(4096);
    // Three extra bits shift everything that follows, so code that relies on byte alignment when
    // reading or writing would show up. The reader has to skip the same three bits before it
    // starts.
    stream.WriteUInt32(5, 3);  // the object block starts off a byte boundary
    source->WriteStateToStream(stream, true);
    stream.ReadUInt32(3);
    Avatar* target = MakeAvatar(72);
    target->ReadStateFromStream(stream, true, false);
    // Equal positions prove that the reader took exactly the bits the writer produced. A field
    // read with the wrong width or left out would shift all that comes after the object in a real
    // stream.
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());

    ASSERT_NE(target->GetArmor(), nullptr);
    EXPECT_EQ(target->GetEmpire(), 0);
    EXPECT_EQ(target->GetSex(), 1);
    EXPECT_EQ(target->GetArmorType(), 0);
    // The width of 4 shows that reading the state made the suit and laid out its grid, not merely
    // stored the exosuit number.
    EXPECT_EQ(target->GetInventoryGrid()->GetWidth(), 4u);
    EXPECT_FLOAT_EQ(target->GetMaxHealth(), 150.0f);
    EXPECT_FLOAT_EQ(target->GetHealth(), 149.0f);  // whole points travel
    EXPECT_FLOAT_EQ(target->GetArmorIntegrity(), 33.0f);
    EXPECT_FLOAT_EQ(target->GetCapacitor(), 12.5f);
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kCapacitorEngaged));
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kAnchored));
    EXPECT_TRUE(target->IsTraining());
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kKeptVisible));
    EXPECT_TRUE(target->TestFlag(GameObject::kFlagTeleporting));
    // Set by way of the advanced_medical certification on the source, not assigned directly as the
    // flag above was.
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kAdvancedMedical));
    // The vehicle is found again as the same object, since source and target share one manager.
    EXPECT_EQ(target->GetControlledVehicle(), buggy);
    EXPECT_TRUE(target->TestAvatarFlag(Avatar::kFlag33));
    EXPECT_EQ(target->GetMaxImplants(), 3u);
    Implants* implants = target->GetImplants();
    // -1 marks the empty slot; types start at 0, as the next slot shows, so 0 can't be used to
    // mean empty.
    EXPECT_EQ(implants->GetImplantType(0), -1);
    EXPECT_EQ(implants->GetImplantType(1), 0);
    EXPECT_EQ(implants->GetState(1), Implants::kStateActive);
    EXPECT_EQ(implants->GetImplantType(2), 1);
    EXPECT_EQ(implants->GetState(2), Implants::kStateInstalled);
    EXPECT_EQ(target->GetStreamMode(), source->GetStreamMode());
    EXPECT_FLOAT_EQ(target->GetStateFraction(), source->GetStateFraction());
}

TEST_F(AvatarEquipmentTest, AStealthSoldierTakesTheCloakOfAVehicleHeEnters) {
    manager.AddRecords({
        {"aumsth", {{"type", "armor"}, {"armortype", "stealth_armor"}}},
        {"phantom",
         {{"type", "vehicle"}, {"cloak_useavatarcloaking", "true"}, {"cloak_isactive", "true"}}},
    });
    Avatar* avatar = MakeAvatar(80);
    avatar->SetSex(1);
    // Exosuit 3 with sex 1 and empire 0 leads to "aumsth", the stealth suit. The check on CanCloak
    // makes sure that the later results don't come from an avatar unable to cloak.
    avatar->SetExosuit(3, 0);
    avatar->SetEmpire(0);
    ASSERT_TRUE(avatar->CanCloak());
    GameObject* cloaked = Make("phantom", 81);
    cloaked->SetCloakFlag();
    ASSERT_TRUE(cloaked->IsCloaked());
    cloaked->AddChild(avatar, 0);
    // The cloak is taken over at the moment of entering. It is not kept in step afterwards, which
    // is why leaving changes nothing and entering the uncloaked vehicle removes it.
    EXPECT_TRUE(avatar->IsCloaked());
    cloaked->RemoveChild(avatar);
    EXPECT_TRUE(avatar->IsCloaked());  // leaving changes nothing
    GameObject* visible = Make("phantom", 82);
    visible->AddChild(avatar, 0);
    EXPECT_FALSE(avatar->IsCloaked());
}

TEST_F(AvatarEquipmentTest, PlainFormCarriesHealthOnlyWithoutAParent) {
    Avatar* source = MakeAvatar(90);
    source->SetMaxHealth(1000.0f);
    // 0.0015 * 255 is 0.38, which as a whole number would be 0; the writer sends at least a small
    // step, so low health does not arrive as none.
    source->SetHealth(1.5f);  // a fraction of 0.0015 is sent as 3 of 255
    BitStream free(1024);
    source->WriteStateToStream(free, false);
    Avatar* target = MakeAvatar(91);
    target->ReadStateFromStream(free, false, false);
    EXPECT_EQ(free.GetReadPosition(), free.GetWritePosition());
    // Only the fraction travels in this form, so the reader scales it by its own maximum of 100: 3
    // / 255 gives about 1.18, not the source's 1.5.
    EXPECT_FLOAT_EQ(target->GetHealth(), 100.0f * 3.0f / 255.0f);  // of its own maximum

    GameObject* holder = Make("plain", 92);
    holder->AddChild(source, 0);
    BitStream carried(1024);
    source->WriteStateToStream(carried, false);
    // No position block and no health or armour fraction bytes: the reader
    // that knows of the parent ends exactly at the end.
    Avatar* seated = MakeAvatar(93);
    holder->AddChild(seated, 1);
    // The last argument tells the reader that a parent is known. It has to agree with how the
    // state was written, or the reader would look for blocks that are not there.
    seated->ReadStateFromStream(carried, false, true);
    EXPECT_EQ(carried.GetReadPosition(), carried.GetWritePosition());
    // With no health in the stream, the target keeps the full health it was created with.
    EXPECT_FLOAT_EQ(seated->GetHealth(), 100.0f);
}

TEST_F(AvatarEquipmentTest, DismountingFromAVehicleInACargoHold) {
    // Mount points take child slots from 0 and weapon points follow them: the driver sits in slot
    // 0, the gunner in slot 1 and the turret's weapon in slot 2. The indexes inside the record
    // count from 1, so the gunner's "1" means the first weapon point.
    manager.AddRecords({{"jeep",
                         {{"type", "vehicle"},
                          {"mountpoint1_name", "driver"},
                          {"mountpoint1_isdriver", "true"},
                          {"mountpoint2_name", "gunner"},
                          {"mountpoint2_isgunner", "true"},
                          {"mountpoint2_weaponmountpointindexes", "1"},
                          {"weaponpoint1_name", "turret"},
                          {"mountzone1_mountpointindexes", "1 2"}}}});
    GameObject* hold = Make("plain", 100);
    GameObject* jeep = Make("jeep", 101);
    ASSERT_TRUE(jeep->IsKindOf(Vehicle::kTypeId));
    GameObject* cannon = Make("rifle", 102);
    jeep->AddChild(cannon, 2);
    hold->AddChild(jeep, 3);
    Avatar* driver = MakeAvatar(103);
    Avatar* gunner = MakeAvatar(104);
    jeep->AddChild(driver, 0);
    jeep->AddChild(gunner, 1);
    std::vector<GameObject*> weapons;
    // The gunner holds nothing himself; the weapon comes from the weapon point assigned to his
    // seat. The driver's seat has none, so his call returns false.
    EXPECT_TRUE(gunner->GetActiveWeapons(weapons));
    EXPECT_EQ(weapons, std::vector<GameObject*>{cannon});
    weapons.clear();
    EXPECT_FALSE(driver->GetActiveWeapons(weapons));

    // A passenger leaves the vehicle; the driver takes it out of the hold.
    gunner->HandleEvent(7, 0, 0);
    EXPECT_EQ(gunner->GetParent(), nullptr);
    EXPECT_EQ(jeep->GetParent(), hold);
    // Event 20 detaches the vehicle from the hold and leaves the driver in his seat. Event 7, used
    // for the gunner and again below, takes the avatar itself out of its parent.
    driver->HandleEvent(20, 0, 0);
    EXPECT_EQ(driver->GetParent(), jeep);
    EXPECT_EQ(jeep->GetParent(), nullptr);
    // Now on the ground the driver leaves the vehicle itself.
    driver->HandleEvent(7, 0, 0);
    EXPECT_EQ(driver->GetParent(), nullptr);
    driver->HandleEvent(7, 0, 0);  // no parent: nothing
}

// Runs with the operations table untouched, so the avatar's calls must end up in the weapon's own
// methods.
TEST_F(AvatarEquipmentTest, TheWeaponsOwnOperationsAreTheDefault) {
    Avatar* avatar = MakeSuited(110);
    auto* rifle = dynamic_cast<Weapon*>(Make("rifle", 111));
    ASSERT_NE(rifle, nullptr);
    avatar->AddChild(rifle, 0);
    avatar->SetHeldObject(rifle);
    // A weapon without fire modes: no cone floor, fast recovery.
    rifle->SetConeOfFire(5.0f);
    avatar->UpdateConeOfFire(0.05f);
    // Only the direction is checked, because the exact amount is the weapon's affair; the figures
    // are worked out in the last test.
    EXPECT_LT(rifle->GetConeOfFire(), 5.0f);
    // With the reload speed unchanged the avatar passes the weapon's time on as it is.
    EXPECT_FLOAT_EQ(avatar->GetReloadTime(rifle), rifle->GetReloadTime());
    EXPECT_EQ(avatar->IsHeldWeaponEmpty(), rifle->GetAmmoCount() == 0);
}

TEST(AvatarWithoutManager, NoticesBeforeAnyObserverAreSafe) {
    objtest::LogCapture logs;
    objtest::ManualClock clock;
    // No manager and no observer are present, so each setter below has to cope with having nobody
    // to notify and nothing to create objects with.
    Avatar avatar(nullptr, 5);
    EXPECT_TRUE(avatar.PostCreate());
    avatar.SetName(u"Solo");
    avatar.SetSex(1);
    avatar.SetEmpire(1);  // no manager: no suit can be made
    EXPECT_EQ(avatar.GetArmor(), nullptr);
    avatar.SetBattleExperience(3000);
    // 3000 points are enough for rank 3, and the rank is worked out without any game record.
    EXPECT_EQ(avatar.GetBattleRank(), 3u);
    avatar.SetShortcutBank(3);
    avatar.SetViewOrientation(1, 2, 3);
    avatar.SetGriefPoints(1500.0f);
    avatar.AddFirstTimeEventNotify(InternName("anything"), 1);
    avatar.SetHeldObject(nullptr);
    EXPECT_EQ(avatar.GetShortcutBank(), 3u);
}

// Weapon operations that write what the avatar asks of its weapons.
struct WeaponCalls {
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    static int32_t& Ammo() {
        static int32_t ammo = 5;
        return ammo;
    }
    static AvatarWeaponOps::ConeValues& Cone() {
        static AvatarWeaponOps::ConeValues cone;
        return cone;
    }
    static AvatarWeaponOps Make() {
        AvatarWeaponOps ops;
        ops.stopFiring = [](GameObject* weapon) {
            Log().push_back("stop " + std::to_string(weapon->GetGuid()));
        };
        // The two digits are the anchored and the capacitor switch in that order, so "select 10"
        // means anchored with the capacitor off.
        ops.selectFireModeInGroup = [](GameObject*, bool anchored, bool capacitor) {
            Log().push_back(std::string("select ") + (anchored ? "1" : "0") +
                            (capacitor ? "1" : "0"));
        };
        ops.getAmmoCount = [](GameObject*) { return Ammo(); };
        ops.getReloadTime = [](GameObject*) { return 3.0f; };
        ops.validateForOwner = [](GameObject* weapon, int32_t value) {
            Log().push_back("validate " + std::to_string(weapon->GetGuid()) + " " +
                            std::to_string(value));
        };
        ops.getConeValues = [](GameObject*, AvatarWeaponOps::ConeValues& out) {
            out = Cone();
            return true;
        };
        // Writes back into the values that getConeValues hands out, so successive updates build on
        // each other and the test sees the result.
        ops.setConeOfFire = [](GameObject*, float cone) { Cone().current = cone; };
        return ops;
    }
};

// The operations table is static and shared by all avatars, so the constructor saves it before
// replacing it, and clears the log left by the previous test.
class AvatarWeaponsTest : public AvatarEquipmentTest {
protected:
    AvatarWeaponsTest() {
        saved = Avatar::GetWeaponOps();
        Avatar::SetWeaponOps(WeaponCalls::Make());
        WeaponCalls::Log().clear();
    }
    // Runs before the base fixture's members are destroyed, so the original operations are back in
    // place when the manager shuts down and the avatars and their weapons go.
    ~AvatarWeaponsTest() override { Avatar::SetWeaponOps(saved); }
    // Codes of interest join the call log.
    void Listen(Avatar* avatar) {
        // Notices and weapon calls go into one list, which makes their relative order visible.
        Client(avatar)->onNotice = [](GameObjectMessage* message) {
            const uint32_t code = message->mCode;
            if (code == 137 || code == 177 || code == 98) {
                WeaponCalls::Log().push_back(std::to_string(code));
            }
        };
    }
    AvatarWeaponOps saved;
};

TEST_F(AvatarWeaponsTest, TheHeldWeaponStopsFiringBeforeTheChangeIsAnnounced) {
    Avatar* avatar = MakeSuited(50);
    GameObject* rifle = Make("rifle", 51);
    GameObject* other = Make("rifle", 52);
    avatar->AddChild(rifle, 0);
    avatar->AddChild(other, 8);
    avatar->SetHeldObject(rifle);
    Listen(avatar);
    // Dropped here because taking the first rifle in hand belongs to the setup.
    WeaponCalls::Log().clear();
    // The weapon being put away has to stop while it is still known as the held one, so "stop 51"
    // comes before notice 137. Removing the held child must take the same path, which gives "stop
    // 52" and a second 137.
    avatar->SetHeldObject(other);
    avatar->RemoveChild(other);
    EXPECT_EQ(WeaponCalls::Log(), (std::vector<std::string>{"stop 51", "137", "stop 52", "137"}));
    EXPECT_EQ(avatar->GetHeldObject(), nullptr);
    // The removed weapon is still remembered as the previous one, even though it is no longer a
    // child.
    EXPECT_EQ(avatar->GetPreviousHeldObject(), other);
    Client(avatar)->onNotice = nullptr;
}

TEST_F(AvatarWeaponsTest, AnchoringSwitchesTheFireModeGroup) {
    Avatar* avatar = MakeSuited(53);
    GameObject* rifle = Make("rifle", 54);
    avatar->AddChild(rifle, 0);
    avatar->SetHeldObject(rifle);
    Listen(avatar);
    WeaponCalls::Log().clear();
    avatar->SetAnchored(true);
    avatar->BeginUnanchoring();
    avatar->SetAnchored(false);
    // The fire mode is chosen before notice 177 goes out, both on anchoring and on release, so
    // listeners find the weapon already switched. Notice 98 marks the start of the release in
    // between.
    EXPECT_EQ(WeaponCalls::Log(),
              (std::vector<std::string>{"select 10", "177", "98", "select 00", "177"}));
    Client(avatar)->onNotice = nullptr;
}

TEST_F(AvatarWeaponsTest, LosingAnAwardValidatesEveryCarriedWeapon) {
    Avatar* avatar = MakeSuited(55);
    GameObject* holstered = Make("rifle", 56);
    GameObject* packed = Make("rifle", 57);
    avatar->AddChild(holstered, 1);
    avatar->AddChild(packed, 10);
    // A carried item that is no weapon, placed in a slot between the two rifles; it must be passed
    // over without a log entry.
    avatar->AddChild(Make("medpack", 58), 6);
    avatar->AddAward(3);
    avatar->RemoveAward(3);
    // The rifles are visited in slot order, holster 1 before backpack slot 10. The list holds
    // nothing else, so gaining the award triggered no check.
    EXPECT_EQ(WeaponCalls::Log(), (std::vector<std::string>{"validate 56 0", "validate 57 0"}));
}

TEST_F(AvatarWeaponsTest, AmmunitionReloadAndActiveWeapons) {
    Avatar* avatar = MakeSuited(59);
    // With nothing in hand the answer is "not empty", so callers can't take it as a sign that a
    // weapon is held.
    EXPECT_FALSE(avatar->IsHeldWeaponEmpty());
    std::vector<GameObject*> weapons;
    EXPECT_FALSE(avatar->GetActiveWeapons(weapons));
    GameObject* rifle = Make("rifle", 60);
    avatar->AddChild(rifle, 0);
    avatar->SetHeldObject(rifle);
    // Zero alone means empty. A negative count stands for unlimited ammunition, so a test for
    // "less than one" would be wrong.
    WeaponCalls::Ammo() = 0;
    EXPECT_TRUE(avatar->IsHeldWeaponEmpty());
    WeaponCalls::Ammo() = -1;  // infinite
    EXPECT_FALSE(avatar->IsHeldWeaponEmpty());
    EXPECT_TRUE(avatar->GetActiveWeapons(weapons));
    EXPECT_EQ(weapons, std::vector<GameObject*>{rifle});
    EXPECT_FLOAT_EQ(avatar->GetReloadTime(rifle), 3.0f);
    avatar->SetReloadSpeed(2.0f);
    // The weapon's time is divided by the reload speed: 3 / 2 = 1.5.
    EXPECT_FLOAT_EQ(avatar->GetReloadTime(rifle), 1.5f);
}

TEST_F(AvatarWeaponsTest, ConeOfFireRecoversTowardsItsFloor) {
    Avatar* avatar = MakeSuited(61);
    GameObject* rifle = Make("rifle", 62);
    avatar->AddChild(rifle, 0);
    avatar->SetHeldObject(rifle);
    // A reference, not a copy: the operations write the new cone through the same object, and that
    // is how the checks below see it.
    AvatarWeaponOps::ConeValues& cone = WeaponCalls::Cone();
    // The values are static, so they are put back to their defaults before this test fills in its
    // own.
    cone = AvatarWeaponOps::ConeValues{};
    cone.maximum = 10.0f;
    cone.standing = 0.5f;
    cone.crouched = 0.25f;
    cone.recovery = 250.0f;
    cone.turnPenalty = 1.0f;
    cone.turnPenaltyMax = 5.0f;
    cone.current = 3.0f;
    avatar->UpdateConeOfFire(0.05f);
    // Recovery is the time in milliseconds for one unit of cone: 50 ms / 250 = 0.2, so 3.0 falls
    // to 2.8, still above the standing floor of 0.5.
    EXPECT_FLOAT_EQ(cone.current, 2.8f);
    // Turning raises the floor once, then the amount is used up.
    cone.current = 2.6f;
    avatar->AddTurnAmount(2.0f);
    avatar->UpdateConeOfFire(0.05f);
    // The floor becomes 0.5 + 2.0 * 1.0 = 2.5, the penalty of 2 being under its limit of 5.
    // Recovery alone would reach 2.6 - 0.2 = 2.4, so the floor holds it at 2.5.
    EXPECT_FLOAT_EQ(cone.current, 2.5f);
    EXPECT_FLOAT_EQ(avatar->GetTurnAmount(), 0.0f);
    cone.current = 20.0f;
    // With no time passed there is no recovery, so the drop from 20 to 10 comes from the upper
    // limit alone.
    avatar->UpdateConeOfFire(0.0f);
    EXPECT_FLOAT_EQ(cone.current, 10.0f);
    // Without a suit the turning stays stored.
    Avatar* bare = MakeAvatar(63);
    GameObject* pistol = Make("rifle", 64);
    bare->AddChild(pistol, 6);
    bare->SetHeldObject(pistol);
    bare->AddTurnAmount(1.0f);
    bare->UpdateConeOfFire(0.05f);
    // Nothing is used up here, in contrast to the suited avatar, whose turn amount went back to 0
    // after one update.
    EXPECT_FLOAT_EQ(bare->GetTurnAmount(), 1.0f);
}

}  // namespace avatar_equipment_test
