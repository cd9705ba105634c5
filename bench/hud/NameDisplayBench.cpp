// One name-display frame over 300 candidate objects (friends and enemies
// at mixed detection levels, some blinking, some in vehicles with crews),
// without an engine: the cost of choosing what each tag shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/hud/radar/NameDisplayManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"

namespace {

// Also the item count reported per frame, so the reported rate is candidates per second rather
// than frames.
constexpr int kCandidates = 300;

// Plays the game to the manager under test. All facts are made up once in the constructor and only
// copied out afterwards, so the timed frames don't pay for building them. The two vectors run in
// parallel: index i holds an object and its facts.
class BenchTags : public NameTagSource {
public:
    BenchTags() {
        for (int i = 0; i < kCandidates; ++i) {
            // Guids start at 2 because the viewing player has guid 1; Describe takes the 2 off
            // again to find the index.
            objects.push_back(std::make_unique<GameObject>(nullptr, InternName("avatar"),
                                                           static_cast<uint16_t>(i + 2)));
            NameTagFacts f;
            f.eligible = true;
            // Each trait has its own modulus so that they mix. Object 35, for example, is an enemy
            // vehicle with detection level 3 and an emote time set.
            f.avatar = i % 5 != 0;
            f.vehicle = !f.avatar;
            f.friendly = i % 2 == 0;
            // Levels run 0, 1, 2, 3, so one object in four falls below the threshold of 0.5.
            f.detectionLevel = static_cast<float>(i % 4);
            f.detectionThreshold = 0.5f;
            // 10000 stays ahead of the fixed 5000 that Now returns, so an emote never runs out
            // however long the benchmark goes on.
            f.emoteTime = i % 7 == 0 ? 10000u : 0u;
            f.name = u"Player number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
            f.outfit = i % 3 == 0 ? u"" : u"The Outfit";
            f.platoonSquad = i % 11 == 0 ? i % 3 : -1;
            f.health = 50.0f;
            f.maxHealth = 100.0f;
            f.hasSecond = true;
            f.second = 20.0f;
            f.maxSecond = 40.0f;
            f.head = Vector3d(static_cast<float>(i), 10.0f, 2.0f);
            if (f.vehicle) {
                f.passengers.resize(3, {u"crew", f.friendly, -1, false, false});
            }
            facts.push_back(f);
        }
    }
    // Appends without clearing; the pointers stay owned by this source.
    void GetNearby(std::vector<GameObject*>& out) override {
        for (const auto& object : objects) {
            out.push_back(object.get());
        }
    }
    bool Describe(GameObject& object, GameObject&, NameTagFacts& out) override {
        // Valid only for guids 2 to 301, the ones GetNearby hands out.
        out = facts[static_cast<size_t>(object.GetGuid() - 2)];
        return true;
    }
    int32_t GetZone() override { return -1; }
    bool IsTrainingZone() override { return false; }
    bool HasTargetingImplant() override { return true; }
    uint32_t Now() override { return 5000; }
    void SetReticuleUnderCrosshair(bool) override {}

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<NameTagFacts> facts;
};

// The UI root with the overhead font the tags need.
UIRef<UIPage> MakeRoot() {
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    root->SetName("Root");
    UIRef<UIPage> fonts = MakeUIRef<UIPage>();
    fonts->SetName("Fonts");
    UIRef<UITextStyle> font = MakeUIRef<UITextStyle>();
    font->SetName("OverheadFont");
    font->SetLeading(16);
    // Every printable ASCII character gets the same advance, which covers the names and outfits
    // above.
    for (char16_t code = u' '; code <= u'~'; ++code) {
        UIRef<UIFontCharacter> glyph = MakeUIRef<UIFontCharacter>();
        glyph->SetCode(code);
        glyph->SetAdvance(8);
        (void)font->AddChild(glyph.Get());
    }
    (void)fonts->AddChild(font.Get());
    (void)root->AddChild(fonts.Get());
    return root;
}

void BM_NameDisplayFrame(benchmark::State& state) {
    UIManager::GetInstance()->SetScreenSize(1024, 768);
    KorvaneUI ui(1, nullptr);
    UIRef<UIPage> root = MakeRoot();
    ui.AttachPage(root.Get());
    // The manager takes the source over. Being declared after the UI and the root page, it is also
    // destroyed before them.
    NameDisplayManager names(std::make_unique<BenchTags>(), nullptr, "/nonexistent");
    if (!names.Start()) {
        // SkipWithError only marks the run as failed, so the return is what keeps the loop from
        // starting.
        state.SkipWithError("the name display did not start");
        return;
    }
    GameObject player(nullptr, InternName("avatar"), 1);
    for (auto _ : state) {
        names.Update(0.016f);
        names.Draw(player, 1);
        benchmark::DoNotOptimize(names.GetDrawnTags().data());
    }
    state.SetItemsProcessed(state.iterations() * kCandidates);
}
BENCHMARK(BM_NameDisplayFrame);

}  // namespace

BENCHMARK_MAIN();
