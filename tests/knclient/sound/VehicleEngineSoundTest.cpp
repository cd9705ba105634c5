/*
 * Checks how a vehicle's engine sound turns throttle into volume and pitch, how it falls silent,
 * and which engines the manager keeps. Engines play a bank sample through the null device, and
 * their time comes from a counter in the fixture that tests advance by hand. Each engine gets its
 * state through Update, and the results are read from its layers or from the device voice. The
 * manager test feeds a list of fake vehicles to the manager and looks at the order of its tracked
 * list.
 */
#include <gtest/gtest.h>

#include "SoundTestFixture.h"
#include "knclient/sound/VehicleEngineSound.h"
#include "knclient/sound/VehicleSoundManager.h"

namespace enginetest {

// Keys for one working layer and one whose sample is missing from the bank. A curve is given as a
// break point followed by its values at level 0, at the break and at level 1, so the idle volume
// runs from 0.2 over 0.6 at level 0.5 up to 1.0.
EngineSoundProperties EngineKeys(float maxDistance, uint32_t fadeOutMs) {
    EngineSoundProperties keys;
    keys.names[EngineSoundProperties::kIdle] = "idle";
    keys.names[EngineSoundProperties::kHighRevs] = "absent";
    keys.minDistance = 2.0f;
    keys.maxDistance = maxDistance;
    keys.volume[EngineSoundProperties::kIdle] = {0.5f, 0.2f, 0.6f, 1.0f};
    keys.pitch[EngineSoundProperties::kIdle] = {0.5f, 1.0f, 1.0f, 2.0f};
    keys.fadeOutMs = fadeOutMs;
    return keys;
}

// A vehicle that stands still, runs and is audible throughout, so its centre and its engine's
// range are what set it apart from the others. It owns its engine sound.
class FakeVehicle : public EngineSoundVehicle {
public:
    FakeVehicle(std::unique_ptr<VehicleEngineSound> engine, const Vector3d& center)
        : engine_(std::move(engine)), center_(center) {}
    GameObject* GetSharedObject() override { return nullptr; }
    Vector3d GetCenter() override { return center_; }
    float GetCurrentThrottle() override { return 0.5f; }
    bool IsEngineRunning() override { return true; }
    VehicleEngineSound* GetEngineSound() override { return engine_.get(); }
    bool IsAudible() override { return true; }

private:
    std::unique_ptr<VehicleEngineSound> engine_;
    Vector3d center_;
};

class ListedVehicles : public EngineSoundWorld {
public:
    // Ignores the centre and the radius and reports every vehicle, which leaves the choice to the
    // manager under test. The pointers stay owned by this list, so it must outlive the manager
    // that tracks them.
    void FindVehicles(const Vector3d&, float, std::vector<EngineSoundVehicle*>& found) override {
        for (auto& vehicle : vehicles) {
            found.push_back(vehicle.get());
        }
    }
    std::vector<std::unique_ptr<FakeVehicle>> vehicles;
};

}  // namespace enginetest

using enginetest::EngineKeys;
using enginetest::FakeVehicle;
using enginetest::ListedVehicles;

class EngineTest : public SoundTest {
protected:
    // The clock of all engines made here. They read it through a lambda that holds the fixture, so
    // adding to it moves time for engines that already exist.
    uint32_t clockMs = 10000;

    void SetUp() override {
        soundwriter::BankWriter bank;
        // Just "idle" goes into the bank; the "absent" sample of the keys stays unknown.
        bank.Add("idle", soundwriter::MakeFill(4410, 0));
        WriteBank(bank, "3dsounds");
        MakeOpenSound();
    }
    std::unique_ptr<VehicleEngineSound> Engine(float maxDistance = 100.0f, uint32_t fadeOut = 0) {
        return std::make_unique<VehicleEngineSound>(EngineKeys(maxDistance, fadeOut), *sound,
                                                    [this] { return clockMs; });
    }
};

TEST_F(EngineTest, ReversingLevelCountsAsItsSizeAndDrivesTheCurves) {
    auto engine = Engine();
    EXPECT_NE(engine->GetLayer(EngineSoundProperties::kIdle), nullptr);
    EXPECT_EQ(engine->GetLayer(EngineSoundProperties::kHighRevs), nullptr)
        << "a layer whose sample is not in the banks is absent";
    engine->Update(Vector3d(10, 0, 0), -0.7f, true);
    EXPECT_FLOAT_EQ(engine->GetLevel(), 0.7f) << "more than 2 s since the last update: a jump";
    const SoundEmitter* idle = engine->GetLayer(EngineSoundProperties::kIdle);
    ASSERT_TRUE(idle->IsPlaying());
    const auto& voice = device->GetVoice(VoiceOf(idle->GetPlayId()));
    // Level 0.7 lies 0.2 / 0.5 = 0.4 of the way from the break to the top: 0.6 + 0.4 * (1.0 - 0.6)
    // = 0.76.
    EXPECT_NEAR(voice.gain, 0.76f, 1e-4f);
    // The pitch curve gives 1.0 + 0.4 * (2.0 - 1.0) = 1.4, and 1.4 * 22050 = 30870.
    EXPECT_NEAR(voice.rate, 30870, 2);
    clockMs += 100;
    engine->Update(Vector3d(10, 0, 0), 0.1f, true);
    // Only 100 ms have passed, so the new level is averaged with the earlier 0.7, which counts
    // twice: 1.5 * 0.33 = 0.495.
    EXPECT_NEAR(engine->GetLevel(), (0.1f + 0.7f + 0.7f) * 0.33f, 1e-5f) << "smoothed";
}

TEST_F(EngineTest, StoppedEngineWithoutFadeOutFallsSilentAtOnce) {
    auto engine = Engine();
    engine->Update(Vector3d(10, 0, 0), 0.5f, true);
    engine->Update(Vector3d(10, 0, 0), 0.5f, true);
    ASSERT_TRUE(engine->GetLayer(EngineSoundProperties::kIdle)->IsPlaying());
    clockMs += 100;
    // The fade-out time is 0 here, so the first update with the engine off stops the layer,
    // whatever throttle is passed.
    engine->Update(Vector3d(10, 0, 0), 0.5f, false);
    EXPECT_FALSE(engine->GetLayer(EngineSoundProperties::kIdle)->IsPlaying());
    EXPECT_FALSE(engine->IsRunningOrSounding());
}

TEST_F(EngineTest, StoppedEngineFadesOutOverItsTime) {
    auto engine = std::make_unique<VehicleEngineSound>(EngineKeys(100.0f, 1000), *sound,
                                                       [this] { return clockMs; });
    engine->Update(Vector3d(10, 0, 0), 1.0f, true);
    engine->Update(Vector3d(10, 0, 0), 1.0f, true);
    // The fade starts with this update, not with a clock step, so the 500 ms below are half of the
    // 1000 ms.
    engine->Update(Vector3d(10, 0, 0), 1.0f, false);
    clockMs += 500;
    engine->Update(Vector3d(10, 0, 0), 1.0f, false);
    const SoundEmitter* idle = engine->GetLayer(EngineSoundProperties::kIdle);
    ASSERT_TRUE(idle->IsPlaying());
    // Half the fade leaves half of what the volume curve gives. The level is read back from the
    // engine so that the check holds even if the level moves while the engine is off.
    EXPECT_NEAR(idle->GetVolume(),
                0.5f * EngineCurve(0.5f, 0.2f, 0.6f, 1.0f).Value(engine->GetLevel()), 1e-4f);
    // 500 + 600 = 1100 ms, past the end of the fade.
    clockMs += 600;
    engine->Update(Vector3d(10, 0, 0), 1.0f, false);
    EXPECT_FALSE(idle->IsPlaying());
}

TEST_F(EngineTest, ManagerKeepsTheThreeNearestRelativeToTheirRanges) {
    ListedVehicles world;
    // t = d^2 / r^2: 0.25, 0.04 (far but loud), 0.81, 0.49.
    const float distances[] = {10.0f, 40.0f, 18.0f, 14.0f};
    // The second vehicle is the farthest in metres but has ten times the range of the others, so
    // it must survive the selection.
    const float ranges[] = {20.0f, 200.0f, 20.0f, 20.0f};
    for (int i = 0; i < 4; ++i) {
        auto engine = Engine(ranges[i]);
        engine->Update(Vector3d(distances[i], 0, 0), 0.5f, true);  // engine on
        world.vehicles.push_back(
            std::make_unique<FakeVehicle>(std::move(engine), Vector3d(distances[i], 0, 0)));
    }
    VehicleSoundManager manager(world, nullptr, *sound);
    manager.Update(0.5f, Vector3d());
    // A reference to the manager's own list, so the checks after the next update see its new
    // order.
    const auto& tracked = manager.GetTracked();
    ASSERT_EQ(tracked.size(), 3u);
    for (EngineSoundVehicle* vehicle : tracked) {
        EXPECT_NE(vehicle, world.vehicles[2].get()) << "the farthest relative to its range";
    }
    // Round-robin: one engine a step, then to the end of the list.
    EngineSoundVehicle* first = tracked.front();
    // This step moves the front engine to the back; the vehicle was remembered beforehand because
    // the list changes in place.
    manager.Update(0.04f, Vector3d());
    EXPECT_EQ(tracked.back(), first);
    // Leaving the world forgets them all.
    manager.ClearTracked();
    EXPECT_TRUE(manager.GetTracked().empty());
}
