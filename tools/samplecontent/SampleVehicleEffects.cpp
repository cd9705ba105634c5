// The sample vehicles' effects: the effect scripts ("effects.adb") and the
// effect packages ("epackage.adb", each named after its mesh) of the buggy,
// so that a driven buggy shows its headlights and exhaust, brakes with its
// tail lights, flickers its damage levels, wears its empire's paint and
// bursts into a smoking wreck when it is destroyed;
// of the orbital shuttle, whose engines warm up and thrust on its launch and
// landing; of the shuttle pad, whose eight warning lights come on while the
// shuttle cycle runs; of the battle frame's flight pack, whose jets idle
// and thrust; and of the main terminal, which glows red while its monolith
// alert is on.
#include <string>
#include <vector>

#include "dbcompiler/DbCompiler.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

// Effects that run until faded out, and one that ends by itself.
constexpr const char* kBuggyLoopEffects[] = {"sample_buggy_light", "sample_buggy_exhaust",
                                             "sample_buggy_glow", "sample_buggy_smoke",
                                             "sample_buggy_dust"};
constexpr const char* kBuggyBurstEffect = "sample_buggy_burst";
// The shuttle pad's warning lights: amber squares that stay lit until faded
// out, drawn with a white texture of the sample.
constexpr const char* kPadLightEffect = "sample_pad_light";
constexpr int kPadLightCount = 8;
// The main terminal's monolith alert: a red glow round its foot that stays
// lit until faded out.
constexpr const char* kAlertGlowEffect = "sample_alert_glow";

}  // namespace

std::vector<std::pair<std::string, std::string>> BuggyEffectRows() {
    return {{"headlight1", "sample_buggy_light"},
            {"headlight2", "sample_buggy_light"},
            {"tail1", "sample_buggy_light"},
            {"exhaust1", "sample_buggy_exhaust"},
            {"exhaust2", "sample_buggy_exhaust"},
            {"glow1", "sample_buggy_glow"},
            {"damage1a", "sample_buggy_smoke"},
            {"damage1b", "sample_buggy_smoke"},
            {"damage2a", "sample_buggy_smoke"},
            {"damage3a", "sample_buggy_smoke"},
            {"damage4a", "sample_buggy_smoke"},
            {"driver_mount1", kBuggyBurstEffect},
            {"driver_dismount1", kBuggyBurstEffect},
            {"explosion", kBuggyBurstEffect},
            // The rear wheels' dust on bare ground, grass and snow, left
            // and (second group) right.
            {"spray_dirt1", "sample_buggy_dust"},
            {"spray_grass1", "sample_buggy_dust"},
            {"spray_snow1", "sample_buggy_dust"},
            {"spray_dirt_r1", "sample_buggy_dust"},
            {"spray_grass_r1", "sample_buggy_dust"},
            {"spray_snow_r1", "sample_buggy_dust"}};
}

std::vector<std::string> BuggySwapPackages() {
    // Each paint also in the plainer "_low" form.
    std::vector<std::string> packages;
    for (const char* paint : {"au", "ol", "zu", "gen", "blackops"}) {
        packages.emplace_back(paint);
        packages.push_back(std::string(paint) + "_low");
    }
    return packages;
}

std::vector<std::string> BuggyPaintMaterials() {
    std::vector<std::string> materials;
    for (const std::string& package : BuggySwapPackages()) {
        materials.push_back(std::string(kVehicleType) + "_" + package);
    }
    return materials;
}

std::string BuggyEffectPackageText() {
    std::string text = std::string("efp_begin ") + kVehicleType + "\n";
    for (const auto& [key, effect] : BuggyEffectRows()) {
        text += "efp_effect " + key + " " + effect + "\n";
    }
    // The body's paint: one package per empire, the general one and the
    // black-ops one, each a tinted copy of the body's material.
    const std::vector<std::string> packages = BuggySwapPackages();
    const std::vector<std::string> paints = BuggyPaintMaterials();
    for (size_t i = 0; i < packages.size(); ++i) {
        text += "efp_swap_begin " + packages[i] + "\nefp_swap_material " + kVehicleType + " " +
                paints[i] + "\nefp_swap_end\n";
    }
    return text + "efp_end\n";
}

std::string BuggyWreckEffectPackageText() {
    // The wreck bursts once and smokes.
    return std::string("efp_begin ") + kBuggyWreckType +
           "\nefp_effect explosion sample_buggy_burst\nefp_effect smoke1 sample_buggy_smoke\n"
           "efp_end\n";
}

std::string BillboardEffectPackageText() {
    return std::string("efp_begin ") + kBillboardType +
           "\nefp_swap_begin base\nefp_swap_material " + kBillboardFaceMaterial + " " +
           kBillboardBaseMaterial + "\nefp_swap_end\nefp_end\n";
}

std::string ShuttleEffectPackageText() {
    return std::string("efp_begin ") + kShuttleType +
           "\nefp_effect warmup1 sample_buggy_glow\nefp_effect thrust1a sample_buggy_exhaust\n"
           "efp_end\n";
}

std::string ShuttlePadEffectPackageText() {
    std::string text = std::string("efp_begin ") + kShuttlePadType + "\n";
    for (int i = 1; i <= kPadLightCount; ++i) {
        text += "efp_effect lights" + std::to_string(i) + " " + kPadLightEffect + "\n";
    }
    return text + "efp_end\n";
}

std::string FramePackEffectPackageText() {
    return std::string("efp_begin ") + kFramePackType +
           "\nefp_effect idle sample_buggy_glow\nefp_effect upwardthrust1 sample_buggy_exhaust\n"
           "efp_effect upwardflame1 sample_buggy_light\nefp_end\n";
}

std::string MainTerminalEffectPackageText() {
    return std::string("efp_begin ") + kMainTerminalType + "\nefp_effect monolith_alert " +
           kAlertGlowEffect + "\nefp_end\n";
}

std::vector<std::pair<std::string, std::string>> VehicleEffectScripts() {
    std::vector<std::pair<std::string, std::string>> scripts;
    for (const char* name : kBuggyLoopEffects) {
        scripts.emplace_back(name, std::string("ef_begin ") + name + "\nef_end\n");
    }
    scripts.emplace_back(kBuggyBurstEffect, std::string("ef_begin ") + kBuggyBurstEffect +
                                                "\nef_lifespan 1\nef_end\n");
    scripts.emplace_back(kPadLightEffect,
                         std::string("ef_begin ") + kPadLightEffect + "\nef_material " + kMineType +
                             "\nef_color ffffb020\nef_size 1.5\nef_layer\nef_end\n");
    scripts.emplace_back(kAlertGlowEffect,
                         std::string("ef_begin ") + kAlertGlowEffect + "\nef_material " +
                             kMineType + "\nef_color ffff3020\nef_size 4\nef_layer\nef_end\n");
    return scripts;
}

std::vector<SampleFile> BuildVehicleEffects() {
    DbCompiler effects("ef_begin");
    for (const auto& [name, text] : VehicleEffectScripts()) {
        effects.AddRecordText(name, text);
    }
    DbCompiler packages("efp_begin");
    packages.AddRecordText(kVehicleType, BuggyEffectPackageText());
    packages.AddRecordText(kBuggyWreckType, BuggyWreckEffectPackageText());
    packages.AddRecordText(kShuttleType, ShuttleEffectPackageText());
    packages.AddRecordText(kFramePackType, FramePackEffectPackageText());
    packages.AddRecordText(kShuttlePadType, ShuttlePadEffectPackageText());
    packages.AddRecordText(kMainTerminalType, MainTerminalEffectPackageText());
    packages.AddRecordText(kBillboardType, BillboardEffectPackageText());
    return {{"effects.adb", effects.BuildFile()}, {"epackage.adb", packages.BuildFile()}};
}

}  // namespace samplecontent
