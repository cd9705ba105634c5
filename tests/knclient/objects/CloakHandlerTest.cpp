// The cloak handler: the fade, the penalties and how they combine, the
// viewer's distance and zoom, the per-empire tuning and the faults mended
// (zero recovery times, an empty fade band).
#include <string>

#include "avatar/AvatarTestSupport.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/CloakHandler.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {

using avatartest::AvatarFixture;
using avatartest::CodeCounter;

// Each test makes a soldier from a record holding just the cloak keys it needs, enables its
// handler, sets the cloaked flag on the shared object and steps Update by hand with chosen
// seconds. Results are read as the opacity (1 shown, 0 hidden), as the client object's alpha (255
// to 0), or as the value of a single penalty or of the transition, which runs the other way: 0
// shown, 1 faded. The viewer is whatever object the game holds as the player, so the distance
// tests set that first. The third-person query is static and outlives a test, so the test that
// sets it also clears it.
class CloakHandlerTest : public AvatarFixture {
protected:
    // A soldier type of its own with the cloak keys given.
    ClientAvatar* Soldier(const std::string& type, const objtest::TestObjectDatabase::Keys& keys,
                          uint16_t guid, const Vector3d& position = Vector3d()) {
        // A maximum health of 100 is what makes the later SetHealth(50) in the penalty test a loss
        // of health.
        objtest::TestObjectDatabase::Keys all = {{"type", "avatar"}, {"maxhealth", "100"}};
        all.insert(all.end(), keys.begin(), keys.end());
        objects.AddRecords({{type, all}});
        auto* shared = static_cast<Avatar*>(Make(type, guid, position));
        EXPECT_NE(shared, nullptr);
        // The ASSERT macros return void and can't be used in a function with a result, hence
        // EXPECT and a null return, which the callers then assert on.
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        // Empire 0 reads the second entry of a three-value cloak key, not the first; see
        // EachEmpireReadsItsOwnEntry.
        shared->SetEmpire(0);
        return dynamic_cast<ClientAvatar*>(Client(shared));
    }
    // Sets the flag on the shared object, not on the client one. The fade itself moves in the
    // Update calls that follow.
    static void Cloak(ClientAvatar& avatar, bool on) {
        avatar.GetGameObject()->AssignFlag(GameObject::kFlagCloaked, on);
    }
    static CloakHandler& Handler(ClientAvatar& avatar) {
        CloakHandler* handler = avatar.Condition().GetCloakHandler();
        EXPECT_NE(handler, nullptr);
        // Enabled here because a disabled handler shows the object in full, whatever its flag
        // says.
        handler->SetEnabled(true);
        return *handler;
    }
};

TEST_F(CloakHandlerTest, FadesOutAndBackInAtItsRates) {
    ClientAvatar* avatar =
        Soldier("fader",
                {{"cloak_transition_fadeoutrate", "1"}, {"cloak_transition_fadeinrate", "1"}}, 400);
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    Cloak(*avatar, true);
    // At a rate of 1 per second, four steps of 0.25 come to exactly 1. A quarter has an exact
    // float form, so the opacity can be compared with EXPECT_EQ and no tolerance.
    for (int i = 0; i < 4; ++i) {
        cloak.Update(0.25f);
    }
    EXPECT_EQ(cloak.GetOpacity(), 0.0f);
    EXPECT_EQ(avatar->GetAlpha(), 0u);
    Cloak(*avatar, false);
    for (int i = 0; i < 4; ++i) {
        cloak.Update(0.25f);
    }
    EXPECT_EQ(cloak.GetOpacity(), 1.0f);
    EXPECT_EQ(avatar->GetAlpha(), 255u);
    // A finished fade must also stop being active, not merely stand at its end value.
    EXPECT_FALSE(cloak.IsActive(CloakHandler::kTransition));
}

TEST_F(CloakHandlerTest, PenaltiesAddOrTakeTheLargest) {
    const struct {
        const char* type;
        const char* additive;
        // Both rows earn the same two penalties, 0.2 for movement and 0.175 for damage. Added they
        // give 0.375; taking the largest gives 0.2.
        float opacity;
    } rows[] = {{"adder", "true", 0.375f}, {"taker", "false", 0.2f}};
    uint16_t guid = 410;
    for (const auto& row : rows) {
        ClientAvatar* avatar = Soldier(row.type,
                                       {{"cloak_penalitesareadditive", row.additive},
                                        {"cloak_transition_fadeoutrate", "1000"},
                                        {"cloak_movement_penaltypct", "0.2"},
                                        {"cloak_movement_speedformaxpenalty", "10"},
                                        {"cloak_damage_penaltypct", "0.175"},
                                        {"cloak_damage_postpenaltyduration", "5"}},
                                       guid++);
        ASSERT_NE(avatar, nullptr);
        CloakHandler& cloak = Handler(*avatar);
        Cloak(*avatar, true);
        // The rate of 1000 over 0.01 s asks for a change of 10, far past the full fade, so one
        // step is enough and the opacity left afterwards comes from the penalties alone.
        cloak.Update(0.01f);  // fully faded, cloaked
        // A speed of 50 is five times the speed for the full penalty, yet the value must stop at
        // 0.2. Even averaged with one earlier sample at rest it would be 25, still above 10.
        avatar->GetGameObject()->SetVelocity(Vector3d(50.0f, 0.0f, 0.0f));
        avatar->GetGameObject()->SetHealth(50.0f);  // a hit: the damage hold starts
        // The damage hold lasts 5 s, so after this short step the damage penalty is still whole.
        cloak.Update(0.01f);
        EXPECT_NEAR(cloak.GetValue(CloakHandler::kMovement), 0.2f, 1e-6f) << row.type;
        EXPECT_NEAR(cloak.GetValue(CloakHandler::kDamage), 0.175f, 1e-6f) << row.type;
        EXPECT_NEAR(cloak.GetOpacity(), row.opacity, 1e-5f) << row.type;
    }
}

TEST_F(CloakHandlerTest, TheViewersDistanceAndZoomFadeFurther) {
    ClientAvatar* viewer = MakeSoldier(420);
    ASSERT_NE(viewer, nullptr);
    game->SetPlayerObject(viewer->GetGameObject(), 0, 0);
    // A fade-out rate of 0 keeps the transition from moving, so the alpha shows the effect of
    // distance and zoom alone.
    ClientAvatar* avatar = Soldier("far",
                                   {{"cloak_transition_fadeoutrate", "0"},
                                    {"cloak_alphafade_minrange", "900"},
                                    {"cloak_alphafade_maxrange", "1000"},
                                    {"cloak_alphafade_zoom", "0.5"}},
                                   421, Vector3d(950.0f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    Cloak(*avatar, true);
    const struct {
        float x, zoom;
        uint32_t alpha;
    } rows[] = {{950.0f, 1.0f, 127}, {950.0f, 1.01f, 127}, {950.0f, 2.0f, 63},
                {850.0f, 1.0f, 255}, {1000.0f, 1.0f, 0},   {1200.0f, 1.0f, 0}};
    for (const auto& row : rows) {
        avatar->GetGameObject()->SetPosition(Vector3d(row.x, 0.0f, 0.0f));
        // The zoom that counts is the viewer's, not that of the cloaked soldier.
        viewer->Arms().SetZoom(row.zoom);
        cloak.Update(0.01f);
        EXPECT_EQ(avatar->GetAlpha(), row.alpha) << row.x << " zoom " << row.zoom;
    }
    // A third-person camera leaves the zoom out.
    CloakHandler::SetThirdPersonQuery([] { return true; });
    // The last row left the soldier at 1200 with no zoom, so both are set again; the same place
    // and zoom gave 63 above.
    avatar->GetGameObject()->SetPosition(Vector3d(950.0f, 0.0f, 0.0f));
    viewer->Arms().SetZoom(2.0f);
    cloak.Update(0.01f);
    EXPECT_EQ(avatar->GetAlpha(), 127u);
    CloakHandler::SetThirdPersonQuery(nullptr);
}

TEST_F(CloakHandlerTest, TheSessionsCameraTellsWhetherTheZoomFades) {
    ClientAvatar* viewer = MakeSoldier(425);
    ASSERT_NE(viewer, nullptr);
    game->SetPlayerObject(viewer->GetGameObject(), 0, 0);
    ClientAvatar* avatar = Soldier("camera",
                                   {{"cloak_transition_fadeoutrate", "0"},
                                    {"cloak_alphafade_minrange", "900"},
                                    {"cloak_alphafade_maxrange", "1000"},
                                    {"cloak_alphafade_zoom", "0.5"}},
                                   426, Vector3d(950.0f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    Cloak(*avatar, true);
    viewer->Arms().SetZoom(2.0f);
    CameraManager camera;
    game->SetCameraManager(&camera);
    const struct {
        int32_t mode;
        uint32_t alpha;
    } rows[] = {{CameraManager::kFirstPerson, 63},
                {CameraManager::kOrbit, 127},
                {CameraManager::kFree, 127},
                {CameraManager::kFirstPerson, 63}};
    for (const auto& row : rows) {
        (void)camera.SetMode(row.mode);
        cloak.Update(0.01f);
        EXPECT_EQ(avatar->GetAlpha(), row.alpha) << "camera mode " << row.mode;
    }
    // The camera is a local of this test, so the game must let go of its pointer before the test
    // returns.
    game->SetCameraManager(nullptr);
}

// With both ranges at 900 the band has no width to divide by. The fade becomes a step: full at 900
// exactly, nothing at 900.5.
TEST_F(CloakHandlerTest, AnEmptyFadeBandShowsUpToTheMinimumOnly) {
    ClientAvatar* viewer = MakeSoldier(430);
    ASSERT_NE(viewer, nullptr);
    game->SetPlayerObject(viewer->GetGameObject(), 0, 0);
    ClientAvatar* avatar = Soldier("band",
                                   {{"cloak_transition_fadeoutrate", "0"},
                                    {"cloak_alphafade_minrange", "900"},
                                    {"cloak_alphafade_maxrange", "900"}},
                                   431, Vector3d(900.0f, 0.0f, 0.0f));
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    Cloak(*avatar, true);
    cloak.Update(0.01f);
    EXPECT_EQ(avatar->GetAlpha(), 255u);
    avatar->GetGameObject()->SetPosition(Vector3d(900.5f, 0.0f, 0.0f));
    cloak.Update(0.01f);
    EXPECT_EQ(avatar->GetAlpha(), 0u);
}

TEST_F(CloakHandlerTest, EachEmpireReadsItsOwnEntry) {
    const struct {
        int32_t empire;
        float minimum;
    } rows[] = {{1, 100.0f}, {0, 200.0f}, {2, 300.0f}, {3, 300.0f}};
    ClientAvatar* avatar = Soldier("empires", {{"cloak_alphafade_minrange", "100 200 300"}}, 440);
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    for (const auto& row : rows) {
        avatar->GetAvatar()->SetEmpire(row.empire);  // code 47 reads the tuning again
        EXPECT_FLOAT_EQ(cloak.GetAlphaFadeMinRange(), row.minimum) << row.empire;
    }
    // Entries 0 and 1 are swapped against the empire numbers, and empire 3 shares the last entry
    // with empire 2.
    EXPECT_EQ(CloakHandler::EmpireEntry(1), 0);
    EXPECT_EQ(CloakHandler::EmpireEntry(0), 1);
    EXPECT_EQ(CloakHandler::EmpireEntry(2), 2);
    EXPECT_EQ(CloakHandler::EmpireEntry(3), 2);
}

TEST_F(CloakHandlerTest, DisablingShowsTheObjectAtOnceAndSaysSo) {
    ClientAvatar* avatar = Soldier("off", {{"cloak_transition_fadeoutrate", "1000"}}, 450);
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    Cloak(*avatar, true);
    cloak.Update(0.1f);
    ASSERT_EQ(avatar->GetAlpha(), 0u);
    // Counting starts only after the fade, so the one message counted comes from the disabling.
    CodeCounter shown(*avatar->GetGameObject(), CloakHandler::kOpacityChangedCode);
    cloak.SetEnabled(false);
    EXPECT_EQ(avatar->GetAlpha(), 255u);
    EXPECT_EQ(cloak.GetOpacity(), 1.0f);
    EXPECT_EQ(shown.count, 1);
    // The transition goes back to 0 although the cloaked flag is still set.
    EXPECT_EQ(cloak.GetValue(CloakHandler::kTransition), 0.0f);
}

TEST_F(CloakHandlerTest, AZeroRecoveryTimeDropsThePenaltyAtOnce) {
    ClientAvatar* avatar = Soldier("instant",
                                   {{"cloak_useobject_penaltypct", "0.3"},
                                    {"cloak_useobject_recoverytime", "0"},
                                    {"cloak_useobject_postpenaltyduration", "0.5"},
                                    {"cloak_movement_recoverytime", "0"}},
                                   460);
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    // A time of 0 can't be turned into a rate by division; it becomes a rate of 1000, which clears
    // a penalty of 0.3 even in a step of 0.01 s.
    EXPECT_FLOAT_EQ(cloak.GetMovementRecoveryRate(), 1000.0f);
    Cloak(*avatar, true);
    cloak.Update(0.01f);
    avatar->GetGameObject()->SendMessage(Avatar_UsedObject);
    // Only 0.1 s of the 0.5 s hold has passed, so the penalty is still whole.
    cloak.Update(0.1f);
    EXPECT_FLOAT_EQ(cloak.GetValue(CloakHandler::kUseObject), 0.3f);
    cloak.Update(1.0f);  // the hold runs out; the penalty stays this frame
    EXPECT_FLOAT_EQ(cloak.GetValue(CloakHandler::kUseObject), 0.3f);
    cloak.Update(0.01f);
    EXPECT_EQ(cloak.GetValue(CloakHandler::kUseObject), 0.0f);
    EXPECT_FALSE(cloak.IsActive(CloakHandler::kUseObject));
}

TEST_F(CloakHandlerTest, AnInactiveCloakedObjectSnapsFaded) {
    ClientAvatar* avatar = Soldier("snap", {}, 470);
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    // Soldier made the object active, so this must be undone before the cloak changes.
    avatar->GetGameObject()->SetActive(false);
    Cloak(*avatar, true);
    // There is no Update in this test: the message alone has to take the transition to its end.
    avatar->GetGameObject()->SendMessage(GameObject_CloakChanged);
    EXPECT_EQ(cloak.GetValue(CloakHandler::kTransition), 1.0f);
}

TEST_F(CloakHandlerTest, SpeedHistoryAveragesTheValidSamples) {
    ClientAvatar* avatar = Soldier("speeds", {}, 480);
    ASSERT_NE(avatar, nullptr);
    CloakHandler& cloak = Handler(*avatar);
    EXPECT_FLOAT_EQ(cloak.RecordSpeedSample(4.0f), 4.0f);
    EXPECT_FLOAT_EQ(cloak.RecordSpeedSample(2.0f), 3.0f);
    // A speed of 0 is a valid sample and lowers the mean: (4 + 2 + 0) / 3 = 2.
    EXPECT_FLOAT_EQ(cloak.RecordSpeedSample(0.0f), 2.0f);
    // Enough ones to push out the first three samples. Were all 34 kept, the mean would be 37 /
    // 34, about 1.09, and not 1.
    for (int i = 0; i < 30; ++i) {
        (void)cloak.RecordSpeedSample(1.0f);
    }
    EXPECT_FLOAT_EQ(cloak.RecordSpeedSample(1.0f), 1.0f) << "at most 20 kept";
}

TEST_F(CloakHandlerTest, AVehicleFadesOnItsOwnRecord) {
    GameObject* jeep = Make("jeep", 490);
    ASSERT_NE(jeep, nullptr);
    jeep->SetActive(true);
    // This handler is built directly on the client object, as a local, and not fetched from an
    // avatar's condition.
    CloakHandler cloak(Client(jeep));
    cloak.SetEnabled(true);
    // Checked first because the four quarter-second steps below reach alpha 0 only at a rate of 1
    // or more.
    EXPECT_FLOAT_EQ(cloak.GetFadeOutRate(), 1.0f);
    jeep->AssignFlag(GameObject::kFlagCloaked, true);
    for (int i = 0; i < 4; ++i) {
        cloak.Update(0.25f);
    }
    EXPECT_EQ(Client(jeep)->GetAlpha(), 0u);
}

}  // namespace
