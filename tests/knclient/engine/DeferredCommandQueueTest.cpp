/*
 * Drives DeferredCommandQueue against a real engine: requests are stored during a frame and
 * carried out together by Flush. Releases run first, and requests aimed at something released in
 * that frame are dropped, so no engine call meets an emptied handle. The tests look at the results
 * from outside, through package controls, live counts, running effects, log lines and a listener.
 * A derived fixture adds a sound system over a null device, whose recorded calls show what was
 * played. Filling the arrays, releasing without a queue and discarding a frame are covered as
 * well.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "game_engine/FacadeFixture.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effectpackages/EffectControl.h"
#include "game_engine/effectpackages/EffectPackage.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

namespace engine3d::test {
namespace {

// The queue over the whole engine: a package "tank" with a gun and a lamp.
class DeferredCommandQueueTest : public FacadeFixture {
protected:
    void SetUp() override {
        WriteModel(Rigid("soldier"));
        FacadeFixture::SetUp();
        // "glow" has no lifespan and so counts as infinite, while "flash" is finite; the creation
        // modes are tested on that difference. In the package the gun is control 0 and the lamp
        // control 1.
        CommandParser::GetGlobal()->ExecuteText(
            "ef_begin glow\nef_end\n"
            "ef_begin flash\nef_lifespan 1\nef_end\n"
            "efp_begin tank\nefp_effect gun glow\nefp_effect lamp glow\nefp_end\n");
        tank = engine->CreateEffectPackage({}, InternName("tank"));
        ASSERT_FALSE(tank.IsNull());
    }
    // Reads the package straight through the handle's record, so it may be used only while that
    // package is alive. The release tests look at a second package for this reason.
    const EffectControl& Control(size_t index) const {
        return static_cast<EffectPackage*>(tank.record->object)->GetControl(index);
    }
    bool Shown(size_t index) const { return Control(index).Has(EffectControl::kShown); }
    // Fills in both the key and the index, so that one helper serves the kinds that go by key and
    // those that go by index. Without an index it means control 0, the gun, so kinds going by
    // index need the 1 passed for the lamp.
    static EffectPackageCommand Command(uint32_t kind, E3DHandle package, const char* key,
                                        int32_t index = 0) {
        EffectPackageCommand c;
        c.kind = kind;
        c.package = package;
        c.key = InternName(key);
        c.index = index;
        c.time = 0.5f;
        return c;
    }
    int CountLines(const std::string& text) const {
        const std::vector<std::string> lines = LogLines();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    // The effects running now, newest first.
    std::vector<const Effect*> LiveEffects() const {
        // The tiers are joined one after another, so the newest-first order holds inside a tier,
        // and front() is the newest effect of the first tier that has one. The walk ends at the
        // used count even if next still leads on.
        std::vector<const Effect*> out;
        for (int tier = 0; tier < 3; ++tier) {
            const EffectTierList& list = engine->GetEffectFactory()->GetTierList(tier);
            const EffectTierList::Node* node = list.GetUsedHead();
            for (uint32_t i = 0; i < list.GetUsedCount() && node != nullptr; ++i) {
                out.push_back(node->effect);
                node = node->next;
            }
        }
        return out;
    }

    DeferredCommandQueue queue;
    E3DHandle tank;
};

// Records what the queue tells about each animation request.
struct Listener : AnimationEventCallback {
    void OnAnimationStarted(int32_t argument) override { heard.push_back(argument); }
    void OnAnimationFailed(int32_t argument) override { heard.push_back(-argument); }
    std::vector<int32_t> heard;
};

TEST_F(DeferredCommandQueueTest, CommandsReachThePackageAtTheFlushInOrder) {
    struct Case {
        std::vector<uint32_t> kinds;  // on the lamp, by key or by its index 1
        bool shown;
    };
    // The last command decides. In the third row the lamp is faded out by key and then in by
    // index, and ends shown; run the other way round it would end hidden. Key and index commands
    // therefore share one order.
    const Case cases[] = {
        {{EffectPackageCommand::kFadeInKey}, true},
        {{EffectPackageCommand::kFadeInKey, EffectPackageCommand::kFadeOutKey}, false},
        {{EffectPackageCommand::kFadeOutKey, EffectPackageCommand::kFadeInEffect}, true},
        {{EffectPackageCommand::kFadeInEffect, EffectPackageCommand::kFadeOutEffect}, false},
        {{EffectPackageCommand::kFadeOutEffect, 7}, false},  // kind 7 does nothing
    };
    for (const Case& c : cases) {
        // Goes to the engine directly, past the queue, to hide the lamp again, since a row such as
        // the first leaves it shown.
        ASSERT_TRUE(engine->FadeOutKey(tank, InternName("lamp"), 0));
        for (uint32_t kind : c.kinds) {
            // An unknown kind such as 7 is accepted here and takes a slot; it is passed over only
            // at the flush.
            EXPECT_TRUE(queue.QueueEffectPackageCommand(Command(kind, tank, "lamp", 1)));
        }
        if (c.kinds.front() == EffectPackageCommand::kFadeInKey) {
            EXPECT_FALSE(Shown(1)) << "nothing runs before the flush";
        }
        queue.Flush(*engine);
        EXPECT_EQ(Shown(1), c.shown) << c.kinds.size() << " " << c.kinds.back();
        EXPECT_FALSE(Shown(0)) << "the gun is not touched";
        EXPECT_EQ(queue.GetCommandCount(), 0u);
    }
}

TEST_F(DeferredCommandQueueTest, APackageReleasedInTheFrameGetsNoneOfItsCommands) {
    const E3DHandle other = engine->CreateEffectPackage({}, InternName("tank"));
    ASSERT_FALSE(other.IsNull());
    for (uint32_t kind : {EffectPackageCommand::kFadeInKey, EffectPackageCommand::kFadeInEffect,
                          EffectPackageCommand::kTriggerKey}) {
        queue.QueueEffectPackageCommand(Command(kind, tank, "lamp", 1));
    }
    // This package has the same name and key as the released one, so commands must be matched to
    // releases by handle. A match by name would lose this fade-in too.
    queue.QueueEffectPackageCommand(Command(EffectPackageCommand::kFadeInKey, other, "lamp"));
    // Queued after the commands; releases still run first.
    ASSERT_TRUE(queue.QueueEffectPackageRelease(tank));
    const size_t live = engine->GetEffectPackageFactory()->GetLiveCount();
    queue.Flush(*engine);
    EXPECT_EQ(engine->GetEffectPackageFactory()->GetLiveCount(), live - 1);
    // The engine logs this line when it is called with an emptied handle, so a count of 0 shows
    // that the commands were dropped before the call and not merely refused by it.
    EXPECT_EQ(CountLines("EffectPackage Pointer Has Empty Contents"), 0)
        << "no command reached the released package";
    EXPECT_TRUE(
        static_cast<EffectPackage*>(other.record->object)->GetControl(1).Has(EffectControl::kShown))
        << "the other package's command ran";
    EXPECT_EQ(queue.GetReleaseCount(), 0u);
}

TEST_F(DeferredCommandQueueTest, AnimationRequestsTellTheirListenerUnlessCancelled) {
    Package("moves");
    const E3DHandle soldier = engine->CreateMeshSequence(InternName("soldier"));
    const E3DHandle kept = engine->CreateAnimationSystem(soldier, InternName("moves"));
    const E3DHandle released = engine->CreateAnimationSystem(soldier, InternName("moves"));
    ASSERT_FALSE(kept.IsNull());
    ASSERT_FALSE(released.IsNull());
    // The queue holds only a pointer to the listener until the flush, so the listener has to live
    // longer than the Flush call below.
    Listener listener;
    struct Case {
        E3DHandle system;
        int32_t index;
        bool meshStateForm;
        int32_t argument;
    };
    // The package holds no animation, so every trigger that runs fails.
    const Case cases[] = {
        {kept, AnimationRequest::kByName, false, 1},
        {kept, AnimationRequest::kByNameAfterRelease, false, 2},
        {kept, 5, false, 3},
        {released, AnimationRequest::kByName, false, 4},  // cancelled: no word
        {{}, AnimationRequest::kByName, false, 5},        // neither form: no word
        {{}, AnimationRequest::kByName, true, 6},         // a refused mesh state fails
    };
    for (const Case& c : cases) {
        AnimationRequest r;
        r.system = c.system;
        r.name = InternName("walk");
        r.index = c.index;
        r.meshState = c.meshStateForm ? soldier : E3DHandle{};
        r.listener = &listener;
        r.listenerArgument = c.argument;
        ASSERT_TRUE(queue.QueueAnimationRequest(r));
    }
    // Queued after all the requests, yet it still cancels number 4, because the flush deals with
    // releases before animations.
    ReleaseRequest release;
    release.kind = ReleaseRequest::kAnimationSystem;
    release.system = released;
    ASSERT_TRUE(queue.QueueRelease(release));
    queue.Flush(*engine);
    // Four requests fail and report, in queued order. Numbers 4 and 5 are silent: one was
    // cancelled, the other named neither a system nor a mesh state. A caller waiting for word
    // cannot count on getting one in those two cases.
    EXPECT_EQ(listener.heard, (std::vector<int32_t>{-1, -2, -3, -6}));
    EXPECT_EQ(CountLines("Empty Contents"), 0) << "nothing reached the released system";
    EXPECT_EQ(queue.GetAnimationCount(), 0u);
}

TEST_F(DeferredCommandQueueTest, EffectCreationsKeepTheirModeAndSkipReleasedSequences) {
    const E3DHandle soldier = engine->CreateMeshSequence(InternName("soldier"));
    ASSERT_FALSE(soldier.IsNull());
    const Vector3d at{4, 5, 6};
    const int32_t angles[3] = {0, 0, 4096};
    RayTraceRequest hit;
    // The hit point equals the position passed beside it, so the position check below is the same
    // for both forms of the call.
    hit.hitPoint = at;
    struct Case {
        const char* name;
        bool withParameters;
        uint32_t mode;
        bool created;
    };
    // Rows 1 and 2 differ only in the mode, as do rows 4 and 5, so a mode lost on the way to the
    // engine would show in either form. Row 6 refuses the finite "flash" for the opposite reason,
    // and "nosuch" has no definition at all.
    const Case cases[] = {
        {"glow", true, EffectFactory::FiniteOnly, false},  // infinite, finite only
        {"glow", true, EffectFactory::AnyEffector, true},
        {"flash", true, EffectFactory::FiniteOnly, true},
        {"glow", false, EffectFactory::AnyEffector, true},
        {"glow", false, EffectFactory::FiniteOnly, false},  // the mode reaches the engine
        {"flash", false, EffectFactory::InfiniteOnly, false},
        {"nosuch", false, EffectFactory::AnyEffector, false},
    };
    for (const Case& c : cases) {
        // Counted anew in each row, because effects created by earlier rows are still running.
        const size_t before = LiveEffects().size();
        ASSERT_TRUE(queue.QueueEffectCreate(InternName(c.name), c.withParameters ? &hit : nullptr,
                                            &at, angles, c.mode));
        EXPECT_EQ(LiveEffects().size(), before) << "nothing runs before the flush";
        queue.Flush(*engine);
        ASSERT_EQ(LiveEffects().size(), before + (c.created ? 1 : 0)) << c.name << " " << c.mode;
        if (c.created) {
            EXPECT_EQ(LiveEffects().front()->position, at);
        }
    }

    // Absent position and orientation are zero.
    ASSERT_TRUE(queue.QueueEffectCreate(InternName("flash"), nullptr, nullptr, nullptr, 3));
    queue.Flush(*engine);
    EXPECT_EQ(LiveEffects().front()->position, Vector3d{});

    // An effect attached to a sequence released in the same frame never starts.
    const size_t before = LiveEffects().size();
    // The creation is queued before the release of its sequence and must still be dropped. The
    // flash queued last is attached to nothing and has to survive, so the count rises by 1; a rise
    // of 2 would mean that the glow had started.
    EffectCreateRequest attached;
    attached.name = InternName("glow");
    attached.sequence = soldier;
    attached.flags = EffectFactory::AnyEffector;
    ASSERT_TRUE(queue.QueueEffectCreateRequest(attached));
    ReleaseRequest release;
    release.kind = ReleaseRequest::kMeshSequence;
    release.sequence = soldier;
    ASSERT_TRUE(queue.QueueRelease(release));
    ASSERT_TRUE(queue.QueueEffectCreate(InternName("flash"), nullptr, &at, nullptr, 3));
    queue.Flush(*engine);
    EXPECT_EQ(LiveEffects().size(), before + 1) << "only the free flash";
    EXPECT_EQ(CountLines("Empty Contents"), 0);
    EXPECT_EQ(queue.GetCreationCount(), 0u);
}

// Each kind of request has an array of fixed size, and a full one refuses further requests with
// false instead of growing or overwriting. The fillers do nothing visible, while the refused
// command, release and creation would each leave a trace if they ran.
TEST_F(DeferredCommandQueueTest, FullArraysDropWhatComesAfter) {
    for (size_t i = 0; i < DeferredCommandQueue::kCommands; ++i) {
        ASSERT_TRUE(queue.QueueEffectPackageCommand(
            Command(EffectPackageCommand::kFadeOutKey, tank, "lamp")));
    }
    EXPECT_FALSE(
        queue.QueueEffectPackageCommand(Command(EffectPackageCommand::kFadeInKey, tank, "lamp")));
    for (size_t i = 0; i < DeferredCommandQueue::kReleases; ++i) {
        // An empty request still takes a slot, although the flush finds nothing in it to release.
        ASSERT_TRUE(queue.QueueRelease({}));
    }
    // The package form shares its array with QueueRelease, so filling through one closes the
    // other.
    EXPECT_FALSE(queue.QueueEffectPackageRelease(tank));
    for (size_t i = 0; i < DeferredCommandQueue::kPoses; ++i) {
        ASSERT_TRUE(queue.QueuePoseRequest({}));
    }
    EXPECT_FALSE(queue.QueuePoseRequest({}));
    for (size_t i = 0; i < DeferredCommandQueue::kAnimations; ++i) {
        ASSERT_TRUE(queue.QueueAnimationRequest({}));
    }
    EXPECT_FALSE(queue.QueueAnimationRequest({}));
    for (size_t i = 0; i < DeferredCommandQueue::kCreations; ++i) {
        ASSERT_TRUE(queue.QueueEffectCreate(InternName("nosuch"), nullptr, nullptr, nullptr, 3));
    }
    EXPECT_FALSE(queue.QueueEffectCreate(InternName("flash"), nullptr, nullptr, nullptr, 3));
    for (size_t i = 0; i < DeferredCommandQueue::kSounds; ++i) {
        ASSERT_TRUE(queue.QueueSoundRequest(InternName("s0"), 1, {}, 10, 1, 0));
    }
    // Both ways of queueing a sound use the same array, so this one is refused after filling
    // through QueueSoundRequest.
    EXPECT_FALSE(queue.QueueSound(SoundRequest()));
    // Called without a sound system, although the sound array is full.
    queue.Flush(*engine);
    EXPECT_TRUE(LiveEffects().empty()) << "the dropped flash never started";
    EXPECT_FALSE(Shown(1)) << "the dropped fade-in never ran";
    // The one live package is the fixture's tank, which the refused release would have freed.
    EXPECT_EQ(engine->GetEffectPackageFactory()->GetLiveCount(), 1u) << "nor the dropped release";
    EXPECT_TRUE(queue.QueueEffectPackageRelease(tank)) << "room again after the flush";
}

// What a holder lets go reaches the engine whether or not the frame's queue
// has room: queued while it has (and given back at the flush), released at
// once when the queue is full or there is none.  Without an engine either,
// nothing can take it.
TEST_F(DeferredCommandQueueTest, AReleaseWithoutRoomInTheQueueIsPerformedAtOnce) {
    Package("moves");
    const E3DHandle soldier = engine->CreateMeshSequence(InternName("soldier"));
    ASSERT_FALSE(soldier.IsNull());
    // The soldier's own sequence counts the animation systems made on it, so the soldier must stay
    // alive through all the rows.
    const auto* body = static_cast<const MeshSequence*>(soldier.record->object);
    enum Room { kRoom, kFull, kNone };
    const struct {
        const char* what;
        uint32_t kind;
        Room room;
    } rows[] = {
        {"a model, room", ReleaseRequest::kMeshSequence, kRoom},
        {"a model, full", ReleaseRequest::kMeshSequence, kFull},
        {"a model, no queue", ReleaseRequest::kMeshSequence, kNone},
        {"a package, room", ReleaseRequest::kEffectPackage, kRoom},
        {"a package, full", ReleaseRequest::kEffectPackage, kFull},
        {"a package, no queue", ReleaseRequest::kEffectPackage, kNone},
        {"an animation system, room", ReleaseRequest::kAnimationSystem, kRoom},
        {"an animation system, full", ReleaseRequest::kAnimationSystem, kFull},
        {"an animation system, no queue", ReleaseRequest::kAnimationSystem, kNone},
    };
    // Gives the number of live objects of the row's kind. Models and packages are counted by their
    // factories, animation systems by the one soldier they hang on.
    const auto live = [&](uint32_t kind) -> size_t {
        switch (kind) {
            case ReleaseRequest::kMeshSequence:
                return engine->GetMeshSequenceFactory()->GetLiveCount();
            case ReleaseRequest::kEffectPackage:
                return engine->GetEffectPackageFactory()->GetLiveCount();
            default:
                return body->GetAnimationSystemCount();
        }
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        queue.Reset();
        if (row.room == kFull) {
            // Stores empty releases until the queue refuses one, which fills it without naming its
            // size.
            while (queue.QueueRelease({})) {
            }
        }
        ReleaseRequest request;
        request.kind = row.kind;
        if (row.kind == ReleaseRequest::kMeshSequence) {
            request.sequence = engine->CreateMeshSequence(InternName("soldier"));
        } else if (row.kind == ReleaseRequest::kEffectPackage) {
            request.package = engine->CreateEffectPackage({}, InternName("tank"));
        } else {
            request.system = engine->CreateAnimationSystem(soldier, InternName("moves"));
        }
        // Taken after the object was made, so it includes that object, and giving it back must
        // lead to exactly before - 1.
        const size_t before = live(row.kind);
        const size_t queued = queue.GetReleaseCount();
        EXPECT_TRUE(DeferredCommandQueue::QueueOrRelease(row.room == kNone ? nullptr : &queue,
                                                         engine.get(), request));
        // With room the object stays alive until the flush. When the queue is full or absent it is
        // gone as soon as the call returns, and the queue's own count does not change.
        EXPECT_EQ(live(row.kind), row.room == kRoom ? before : before - 1);
        EXPECT_EQ(queue.GetReleaseCount(), queued + (row.room == kRoom ? 1 : 0));
        // Runs in the full and no-queue rows too. An object released at once must not be counted
        // down a second time here.
        queue.Flush(*engine);
        EXPECT_EQ(live(row.kind), before - 1) << "given back once";
    }
    ReleaseRequest nowhere;
    nowhere.kind = ReleaseRequest::kMeshSequence;
    nowhere.sequence = soldier;
    // The false result tells the caller that nothing took the handle, so the soldier is still the
    // caller's to release.
    EXPECT_FALSE(DeferredCommandQueue::QueueOrRelease(nullptr, nullptr, nowhere));
}

TEST_F(DeferredCommandQueueTest, ADiscardedQueueStillGivesBackWhatItWasToRelease) {
    const E3DHandle other = engine->CreateEffectPackage({}, InternName("tank"));
    ASSERT_FALSE(other.IsNull());
    // The fade-in goes to the second package, because the tank is released by the discard and its
    // lamp could not be looked at afterwards.
    ASSERT_TRUE(
        queue.QueueEffectPackageCommand(Command(EffectPackageCommand::kFadeInKey, other, "lamp")));
    ASSERT_TRUE(queue.QueueEffectCreate(InternName("flash"), nullptr, nullptr, nullptr, 3));
    ASSERT_TRUE(queue.QueueEffectPackageRelease(tank));
    const size_t live = engine->GetEffectPackageFactory()->GetLiveCount();
    // Discard drops commands and creations but still performs the releases. Whoever queued a
    // release has already let go of the object, so throwing the release away would leave the
    // object alive for good.
    queue.Discard(*engine);
    EXPECT_EQ(engine->GetEffectPackageFactory()->GetLiveCount(), live - 1) << "the release ran";
    EXPECT_TRUE(LiveEffects().empty()) << "the flash never started";
    EXPECT_FALSE(
        static_cast<EffectPackage*>(other.record->object)->GetControl(1).Has(EffectControl::kShown))
        << "the fade-in never ran";
    EXPECT_EQ(queue.GetReleaseCount() + queue.GetCommandCount() + queue.GetCreationCount(), 0u);
}

TEST_F(DeferredCommandQueueTest, AnEmptyFlushCallsNothing) {
    const size_t before = LogLines().size();
    // Clears what the set-up recorded, so any call found afterwards was made by the flush.
    recorder->ClearLog();
    queue.Flush(*engine);
    EXPECT_EQ(LogLines().size(), before);
    EXPECT_TRUE(recorder->Calls().empty());
    EXPECT_EQ(queue.GetCommandCount() + queue.GetPoseCount() + queue.GetReleaseCount(), 0u);
}

// The same queue with a sound system over the null device and a bank of
// one-second samples "s0" to "s3".
class DeferredSoundTest : public DeferredCommandQueueTest {
protected:
    // The base set-up comes first because it makes the engine. The bank has to be on disk before
    // SelectProvider is asked for it by name.
    void SetUp() override {
        DeferredCommandQueueTest::SetUp();
        soundwriter::BankWriter bank;
        for (int i = 0; i < 4; ++i) {
            bank.Add("s" + std::to_string(i), soundwriter::MakeFill(44100, 0));
        }
        ASSERT_TRUE(bank.Write(content / "3dsounds"));
        auto made = std::make_unique<platform::sound::NullAudioDevice>();
        // The sound system takes over the device in the next step, so this bare pointer is kept to
        // read the recorded calls. It is valid only as long as the sound system lives.
        device = made.get();
        sound = std::make_unique<SoundSystem>(std::move(made), content.Path());
        ASSERT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        // Selecting the provider may leave calls of its own; the tests should see only those made
        // by a flush.
        device->calls.clear();
    }
    void TearDown() override {
        // The sound system goes before the base fixture is taken down, and the device goes with
        // it, so device must not be used after this line.
        sound.reset();
        DeferredCommandQueueTest::TearDown();
    }
    // The pitch of 2 is set for all kinds, so a kind that ignores pitch is told apart by the
    // missing SetVoiceRate call.
    static SoundRequest Request(int32_t kind, const char* name) {
        SoundRequest r(InternName(name), 1, Vector3d(1, 0, 0), 50.0f, 1.0f, 0);
        r.kind = kind;
        r.pitch = 2.0f;
        return r;
    }
    // The device calls that start or re-pitch a sound, without their numbers.
    std::vector<std::string> Starts() const {
        std::vector<std::string> out;
        for (const std::string& call : device->calls) {
            for (const char* kind : {"StartVoice", "PlaySample", "SetVoiceRate"}) {
                // True only when the call begins with the name, so the numbers after it do not
                // matter.
                if (call.rfind(kind, 0) == 0) {
                    out.push_back(kind);
                }
            }
        }
        return out;
    }

    platform::sound::NullAudioDevice* device = nullptr;
    std::unique_ptr<SoundSystem> sound;
};

TEST_F(DeferredSoundTest, SoundsPlayInQueuedOrderByTheirKind) {
    // Of the six requests four start a voice, and only the kind with pitch also sets a rate, right
    // after its own start. The unknown kind 9 is accepted, plays nothing and does not stop the two
    // requests behind it.
    for (const SoundRequest& r :
         {Request(SoundRequest::kTwoD, "s0"), Request(SoundRequest::kAttenuated, "s1"),
          Request(SoundRequest::kAttenuatedWithPitch, "s2"), Request(9, "s3"),
          Request(SoundRequest::kWithVelocity, "s3"), Request(SoundRequest::kExplicit, "s0")}) {
        ASSERT_TRUE(queue.QueueSound(r));
    }
    EXPECT_TRUE(Starts().empty()) << "nothing plays before the flush";
    queue.Flush(*engine, sound.get());
    // The 2D request finds no loose sample in the packs and plays nothing;
    // kind 9 is no kind.
    EXPECT_EQ(Starts(), (std::vector<std::string>{"StartVoice", "StartVoice", "SetVoiceRate",
                                                  "StartVoice", "StartVoice"}));
    EXPECT_EQ(queue.GetSoundCount(), 0u);
    device->calls.clear();
    // The second flush has a sound system but no requests left, so any start here would be a
    // repeat.
    queue.Flush(*engine, sound.get());
    EXPECT_TRUE(Starts().empty()) << "each request plays once";
}

TEST_F(DeferredSoundTest, APitchFactorOfTenPlaysAtFourTimesTheRate) {
    SoundRequest r = Request(SoundRequest::kAttenuatedWithPitch, "s1");
    r.pitch = 10.0f;
    ASSERT_TRUE(queue.QueueSound(r));
    queue.Flush(*engine, sound.get());
    int played = 0;
    for (int v = 0; v < platform::sound::kVoiceCount; ++v) {
        const platform::sound::NullAudioDevice::Voice& voice = device->GetVoice(v);
        if (voice.starts > 0) {
            ++played;
            // Without this check a base rate of 0 would pass the next comparison, since 0 equals 0
            // * 4.
            EXPECT_GT(voice.baseRate, 0);
            // The factor asked for was 10, so the rate is capped at 4 times the base: a base of
            // 44100 would give 176400, not 441000.
            EXPECT_EQ(voice.rate, voice.baseRate * 4);
        }
    }
    // Makes sure that the checks in the loop ran, and that one request took one voice only.
    EXPECT_EQ(played, 1);
}

}  // namespace
}  // namespace engine3d::test
