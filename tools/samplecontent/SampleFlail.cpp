// The deployable artillery vehicle of the sample world: the buggy's body,
// wheels and seat, deployable, with a mortar on the driver's mount whose
// shells fly in an arc, so the aim marks of its targets can be solved.
#include <string>

#include "dbcompiler/DbCompiler.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

std::vector<SampleRecord> FlailRecords() {
    std::vector<std::pair<std::string, std::string>> vehicle = BuggyRecordKeys();
    // Its driver aims the mortar; it deploys to fire and may be told to
    // from the seat.
    vehicle.emplace_back("canvehiclebedeployed", "true");
    vehicle.emplace_back("canvehiclebedeployed_fromdriverseat", "true");
    vehicle.emplace_back("mountpoint1_weaponmountpointindexes", "1");
    vehicle.emplace_back("weaponpoint1_name", "mortar");
    return {
        {kFlailType, vehicle},
        {kFlailGunType,
         {{"type", "weapon"},
          {"meshsequence", kAmmoType},
          {"firemode0_ammo_types", kFlailAmmoType}}},
        {kFlailAmmoType,
         {{"type", "ammunition"}, {"meshsequence", kAmmoType}, {"projectile", kFlailShellType}}},
        // 80 m/s under standard gravity: a target 300 m off is in reach.
        {kFlailShellType,
         {{"type", "projectile"},
          {"initial_velocity", "80"},
          {"hasgravity", "true"},
          {"lifespan", "20"}}},
    };
}

void AddFlailRecords(DbCompiler& compiler) {
    for (const auto& [type, keys] : FlailRecords()) {
        std::string text = "add_resource " + type + "\n";
        for (const auto& [key, value] : keys) {
            text += "add_property " + type + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(type, text);
    }
}

}  // namespace samplecontent
