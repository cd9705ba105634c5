// The sample soldiers' body clips as the sample content tool writes them:
// every name the packages bind is one the client plays, every clip they
// name is in the pack, and the stances, moves, shots and deaths of the bare
// hands and every grip are bound.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "knclient/objects/avatar/ClientAvatar.h"
#include "samplecontent/SampleContent.h"

namespace {

TEST(SampleSoldierClips, ThePackagesBindTheClientsNamesToClipsOfThePack) {
    std::set<std::string> table;
    for (int32_t index = 0; index <= 408; ++index) {
        const StringRef name = AvatarBody::GetAnimationName(index);
        if (!name.IsNull()) {
            table.insert(name.c_str());
        }
    }
    std::set<std::string> clips;
    for (const animwriter::PackAnimation& clip : samplecontent::BuildSoldierAnimations()) {
        EXPECT_GT(clip.duration, 0.0f) << clip.name;
        ASSERT_EQ(clip.tracks.size(), 1u) << clip.name;
        EXPECT_EQ(clip.tracks[0].name, "Bip01") << clip.name;
        clips.insert(clip.name);
    }
    std::set<std::string> bound;
    for (const auto& [clip, slot] : samplecontent::SoldierClipSlots()) {
        EXPECT_TRUE(clips.count(clip)) << clip;
        EXPECT_TRUE(table.count(slot)) << slot << " is no animation of the soldier";
        EXPECT_TRUE(bound.insert(slot).second) << slot << " bound twice";
    }
    for (const char* name :
         {"base", "rifle", "base_crouch", "walkforward_base", "runforward_rifle",
          "strafeleft_run_pistol", "autorunforward_base", "base_fire", "rifle_fire",
          "low_fire_crouch", "pain02_pistol", "death01_base", "death01_rifle_couch",
          "death05_low_crouch", "equip_rifle_right", "reload_pistol", "jumpup_base"}) {
        EXPECT_TRUE(bound.count(name)) << name;
    }
    const std::string text = samplecontent::SoldierPackageText("olmlite");
    EXPECT_EQ(text.rfind("ap_begin olmlite\n", 0), 0u);
    EXPECT_NE(text.find("ap_add soldier_death death01_base false 0 play_once_hold\n"),
              std::string::npos);
    EXPECT_NE(text.find("ap_add soldier_walk walkforward_base false 0 loop\n"), std::string::npos);
}

TEST(SampleSoldierClips, TheHeavySuitsTheirShieldAndTheCoffinsHaveModels) {
    std::set<std::string> rigid;
    std::set<std::string> boned;
    for (const MeshFile& file : samplecontent::HeavySoldierMeshFiles()) {
        if (file.skeletons.empty()) {
            rigid.insert(file.name);
            continue;
        }
        boned.insert(file.name);
        // The light suit's bones: the clips move "Bip01", the shield hangs
        // from the footsteps bone.
        std::set<std::string> bones;
        for (const MeshFileBone& bone : file.skeletons[0].bones) {
            bones.insert(bone.name);
        }
        EXPECT_TRUE(bones.count("Bip01")) << file.name;
        EXPECT_TRUE(bones.count("bip01_footsteps")) << file.name;
    }
    EXPECT_EQ(boned, (std::set<std::string>{"auhev", "olhev", "zuhev"}));
    EXPECT_EQ(rigid,
              (std::set<std::string>{"olhev_shield", "coffin_au", "coffin_ol", "coffin_zu"}));
    const std::string text = samplecontent::SoldierPackageText("olhev");
    EXPECT_EQ(text.rfind("ap_begin olhev\n", 0), 0u);
    EXPECT_NE(text.find("ap_add soldier_lock_down locking_down false 0 play_once_hold\n"),
              std::string::npos);
    EXPECT_NE(text.find("ap_add soldier_fire base_fire_comet false 0 play_once\n"),
              std::string::npos);
}

}  // namespace
