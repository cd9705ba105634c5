#pragma once
// The vehicle building blocks on the client-object fixture: effect packages
// built from the engine's own script lines (effects that loop and effects
// that end by themselves), and the frame queue's effect-package requests
// read back as rows.
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/effectpackages/EffectControl.h"
#include "game_engine/effectpackages/EffectPackage.h"

namespace vehtest {

using engine3d::E3DHandle;

// One queued effect-package request.
struct Request {
    uint32_t kind;
    int32_t index;
    float time;
    std::string key;
    bool operator==(const Request& o) const {
        return kind == o.kind && index == o.index && time == o.time && key == o.key;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Request& r) {
    return out << "{" << r.kind << ", " << r.index << ", " << r.time << ", '" << r.key << "'}";
}

constexpr uint32_t kTrigger = EffectPackageCommand::kTriggerKey;
constexpr uint32_t kFadeIn = EffectPackageCommand::kFadeInEffect;
constexpr uint32_t kFadeOut = EffectPackageCommand::kFadeOutEffect;

class VehicleFixture : public mapobjtest::MapObjectFixture {
protected:
    // "loop" keeps running, "once" ends by itself.
    static constexpr const char* kLoop = "veh_loop_fx";
    static constexpr const char* kOnce = "veh_once_fx";

    explicit VehicleFixture(std::vector<gametest::ObjectRecord> records = {})
        : MapObjectFixture(std::move(records)) {
        const std::string lines = std::string("ef_begin ") + kLoop + "\nef_end\nef_begin " + kOnce +
                                  "\nef_lifespan 1\nef_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
    }

    // Defines the package of (key, effect) rows in this order and makes one;
    // the key's index is its row.
    E3DHandle MakePackage(const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& rows) {
        EXPECT_TRUE(DefinePackage(name, rows));
        return Engine().CreateEffectPackage(E3DHandle(), InternName(name.c_str()));
    }
    bool DefinePackage(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& rows) {
        std::string lines = "efp_begin " + name + "\n";
        for (const auto& [key, effect] : rows) {
            lines += "efp_effect " + key + " " + effect + "\n";
        }
        lines += "efp_end\n";
        return Engine().ExecuteCommands(lines.c_str());
    }
    // Rows of looping effects under the names given.
    static std::vector<std::pair<std::string, std::string>> Looping(
        const std::vector<std::string>& keys) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (const std::string& key : keys) {
            rows.emplace_back(key, kLoop);
        }
        return rows;
    }

    // The queued effect-package requests, oldest first; Take also empties
    // the queue.
    std::vector<Request> Requests() const {
        std::vector<Request> out;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            out.push_back({c.kind, c.kind >= kFadeIn ? c.index : -1, c.time,
                           c.key.IsNull() ? std::string() : std::string(c.key.c_str())});
        }
        return out;
    }
    std::vector<Request> Take() {
        std::vector<Request> out = Requests();
        queue.Reset();
        return out;
    }

    // Whether the package's control at the index is shown (the engine's own
    // fades, not the queued ones).
    static bool Shown(E3DHandle package, int32_t index) {
        auto* effects = static_cast<engine3d::EffectPackage*>(package.record->object);
        return effects->GetControl(size_t(index)).Has(engine3d::EffectControl::kShown);
    }
};

}  // namespace vehtest
