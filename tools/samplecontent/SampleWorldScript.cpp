// The built-in world's script for the sample map: the soldier placed beside
// the objects greets the player, walks a square around a patch of the
// plateau three times and answers the player's chat; a rabbit game and the
// power outage progress run beside, and a facility of the continent changes
// hands.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "samplecontent/SampleContent.h"
#include "samplecontent/SampleTransport.h"

namespace samplecontent {

namespace {

// The loop's corners, counter-clockwise (world metres; the plateau stands at
// 100): north of the buggy, west of the placed objects.  The walk starts
// where the world's opening leaves him, beside the buggy's door, south of the
// first corner.
constexpr float kCorners[4][2] = {{1016, 1029}, {1022, 1029}, {1022, 1035}, {1016, 1035}};
constexpr float kBesideBuggy[2] = {1016, 1026};
constexpr float kGround = 100.0f;
constexpr float kHeavyGuardPlace[2] = {1012, 1026};
constexpr float kWalkSpeed = 2.0f;
constexpr float kSide = 6.0f;
constexpr int kLoops = 3;
// The walk starts after the greeting; one state a second, as a server sends
// a far soldier's.
constexpr float kWalkStart = 4.0f;
// Headings (16384 a turn, east 0) of each side.
constexpr int kHeadings[4] = {0, 4096, 8192, 12288};
// The squad Tarn forms with the player: the characters' ids (the player's
// is the built-in world's first character), the squad's, the zone it
// reports them in, and its first waypoint.
constexpr unsigned kPlayerCharacterId = 41;
constexpr unsigned kTarnCharacterId = 77;
constexpr unsigned kSquadId = 12;
constexpr unsigned kSquadZone = 4;
constexpr float kSquadWaypoint[2] = {1008, 1040};
// The player's question in chat that Tarn answers with his invitation.
constexpr const char* kSquadQuestion = "Room in your squad, Tarn?";
// The sample training mission whose completion the world records.
constexpr const char* kTrainingMission = "training_basics";
// The backpack cell (the grid's first slot is 6, nine cells a row) where a
// bought rifle goes: the first row's sixth cell, right of the two boxes.
constexpr unsigned kBoughtRifleSlot = 6 + 5;
// Tarn's outfit, which he invites the player into when asked in chat.
constexpr unsigned kSampleOutfitId = 9;
constexpr const char* kSampleOutfitName = "North Watch";

// His state `along` metres into the walk; he stands still at its end.
std::string StateLine(float second, float along, bool moving) {
    const float perimeter = 4.0f * kSide;
    along = std::fmod(along, perimeter);
    const int side = static_cast<int>(along / kSide) % 4;
    const float into = along - static_cast<float>(side) * kSide;
    const float* from = kCorners[side];
    const float* to = kCorners[(side + 1) % 4];
    const float dx = (to[0] - from[0]) / kSide;
    const float dy = (to[1] - from[1]) / kSide;
    const float speed = moving ? kWalkSpeed : 0.0f;
    char line[256];
    std::snprintf(line, sizeof line,
                  "at %.1f send PlayerStateMessage objectGuid=@sample_soldier "
                  "position=%.1f,%.1f,%.1f velocity=%.1f,%.1f,0 heading=%d\n",
                  second, from[0] + dx * into, from[1] + dy * into, kGround, dx * speed, dy * speed,
                  kHeadings[side]);
    return line;
}

// A short rabbit game inside the loop, which Tarn picks up, drops and wins,
// and then the empires' way towards a power outage.  A world sends these as
// its games go, not all at the arrival: the greeting and the mail come
// first, the rabbit game is under way some twenty seconds in and ends with
// its score list, and the outage's progress comes a while after that.
// Rabbit masks: bits 0-2 the empires' scores (value1-3), 3 the limit
// (value4), 4 the carrier's empire, 5 his name, 6 the rabbit's position, 7
// the game's end, 8 a reset (value5, the reason).  Game variables of target
// 1: 1 steps done, 2 the step's progress, 3 its goal, each for an empire
// (index).
std::string BuildGameModeLines() {
    return "at 20 send RabbitUpdateMessage mask=0x5F value1=2 value2=4 value3=1 value4=10 "
           "empire=3 position=1019,1032,100\n"
           "at 26 send RabbitUpdateMessage mask=0x70 empire=1 name=\"Tarn Holt\" "
           "position=1022,1032,100\n"
           "at 30 send RabbitUpdateMessage mask=0x42 value2=5 position=1022,1035,100\n"
           "at 34 send RabbitUpdateMessage mask=0x50 empire=3 position=1019,1035,100\n"
           "at 40 send RabbitUpdateMessage mask=0x100 value5=8\n"
           "at 44 send RabbitUpdateMessage mask=0x90 empire=1\n"
           "at 46 send GameScoreUpdateMessage mode=0 time=1830 entryCount=1 "
           "name=\"Tarn Holt\" empire=1 score=5\n"
           "at 60 send GameVarUpdate target=1 variable=3 index=0 valueMask=1 intValue=8\n"
           "at 60 send GameVarUpdate target=1 variable=2 index=0 valueMask=1 intValue=3\n"
           "at 60 send GameVarUpdate target=1 variable=1 index=1 valueMask=1 intValue=2\n"
           "at 60 send GameVarUpdate target=1 variable=3 index=1 valueMask=1 intValue=5\n"
           "at 60 send GameVarUpdate target=1 variable=1 index=2 valueMask=1 intValue=4\n"
           "at 72 send GameVarUpdate target=1 variable=2 index=0 valueMask=1 intValue=6\n";
}

// The vehicle terminal's part, last so that the lines before keep their
// numbers: the world opens the terminal's screen when the player uses it,
// and serves an order with a buggy on the creation pad and the result that
// closes the screen.
std::string BuildTerminalAnswers() {
    const ScriptVehicle ordered = ScriptOrderedVehicle();
    char line[256];
    // Only a use of the terminal itself: the player's other uses (picking
    // up a flag) have answers of their own.
    std::string lines = std::string("on UseItemMessage guid3=@") + kVehicleTerminalType +
                        " send UseItemMessage userGuid=@player guid3=@" + kVehicleTerminalType +
                        "\n";
    std::snprintf(line, sizeof line,
                  "on ItemTransactionMessage terminalGuid=@%s create %s %s "
                  "position=%.1f,%.1f,%.1f heading=%d\n",
                  kVehicleTerminalType, ordered.type, ordered.name, ordered.x, ordered.y, kGround,
                  ordered.heading);
    lines += line;
    lines += std::string("on ItemTransactionMessage terminalGuid=@") + kVehicleTerminalType +
             " send ItemTransactionResultMessage terminalGuid=@" + kVehicleTerminalType +
             " transactionType=1 success=1\n";
    return lines;
}

// The equipment terminal: its screen opens when the player uses it, and a
// purchase of the rifle (kind 2) puts one in his backpack, right of the
// boxes of rounds he arrived with, and answers with the transaction's
// success.  The world has that one rifle to sell: a create line answers
// once.  Last, so that the lines before keep their numbers.
std::string BuildEquipmentTerminalAnswers() {
    const std::string terminal = kTerminalType;
    char line[320];
    std::string lines = "on UseItemMessage guid3=@" + terminal +
                        " send UseItemMessage userGuid=@player guid3=@" + terminal + "\n";
    std::snprintf(line, sizeof line,
                  "on ItemTransactionMessage terminalGuid=@%s transactionType=2 itemName=\"%s\" "
                  "create %s bought_rifle position=0,0,0 parent=@player slot=%u\n",
                  kTerminalType, kWeaponType, kWeaponType, kBoughtRifleSlot);
    lines += line;
    lines += "on ItemTransactionMessage terminalGuid=@" + terminal +
             " transactionType=2 itemName=\"" + kWeaponType +
             "\" send ItemTransactionResultMessage terminalGuid=@" + terminal +
             " transactionType=2 success=1\n";
    return lines;
}

// The ordered buggy's seat: the world seats the player in its driver's seat
// when he asks to mount, and lets him out when he asks to leave.
std::string BuildMountAnswers() {
    return "on MountVehicleMsg vehicleGuid=@ordered_buggy send MountVehicleMsg "
           "mountingGuid=@player vehicleGuid=@ordered_buggy seat=0\n"
           "on DismountVehicleMsg send DismountVehicleMsg dismountingGuid=@player\n";
}

// The aircraft on the landing pad: the world seats the player in its pilot's
// seat when he asks to board it (leaving it is the buggy's answer above).
std::string BuildFlyerAnswers() {
    return "on MountVehicleMsg vehicleGuid=@pad_flyer send MountVehicleMsg "
           "mountingGuid=@player vehicleGuid=@pad_flyer seat=0\n";
}

// Tarn's squad: asked in chat, he invites the player; the player's acceptance
// brings both into squad 12 (Tarn leading), Tarn marks the squad's first
// waypoint at the warp gate's road, north-west of the loop, and calls the
// squad to him.
std::string BuildSquadAnswers() {
    char line[512];
    std::string lines;
    std::snprintf(line, sizeof line,
                  "on ChatMsg text=\"%s\" send SquadMembershipResponse responseType=0 "
                  "playerId=%u otherId=%u name=\"Tarn Holt\" isActor=0\n",
                  kSquadQuestion, kTarnCharacterId, kPlayerCharacterId);
    lines += line;
    // The acceptance (action 2).
    std::snprintf(line, sizeof line,
                  "on SquadMembershipRequest action=2 send SquadMemberEvent event=0 squadId=%u "
                  "characterId=%u slot=0 name=\"Tarn Holt\" zoneId=%u\n",
                  kSquadId, kTarnCharacterId, kSquadZone);
    lines += line;
    std::snprintf(line, sizeof line,
                  "on SquadMembershipRequest action=2 send SquadMemberEvent event=0 squadId=%u "
                  "characterId=%u slot=1 name=\"Vessa\" zoneId=%u\n",
                  kSquadId, kPlayerCharacterId, kSquadZone);
    lines += line;
    std::snprintf(line, sizeof line,
                  "on SquadMembershipRequest action=2 send SquadMembershipResponse responseType=2 "
                  "playerId=%u otherId=%u name=\"Tarn Holt\" isActor=1\n",
                  kPlayerCharacterId, kTarnCharacterId);
    lines += line;
    std::snprintf(line, sizeof line,
                  "on SquadMembershipRequest action=2 send SquadWaypointEvent event=0 squadId=%u "
                  "characterId=%u waypointIndex=0 zoneId=%u position=%.1f,%.1f,%.1f "
                  "waypointType=0\n",
                  kSquadId, kTarnCharacterId, kSquadZone, kSquadWaypoint[0], kSquadWaypoint[1],
                  kGround);
    lines += line;
    // And calls the squad to him with a voice macro: the tactical order
    // "follow me" (category H, entry F), spoken to the squad.
    lines +=
        "on SquadMembershipRequest action=2 send ChatMsg chatType=54 name=\"Tarn Holt\" "
        "text=\"SHF\"\n";
    return lines;
}

// A facility of the featured continent changes hands: the amp station and
// the tower are held by empire 1 and the tech plant by empire 2; empire 1
// hacks the tech plant and, when the hack runs out, holds it.  The overhead
// map's links from the tower on turn to empire 1's colour.
std::string BuildFacilityCaptureLines() {
    struct Update {
        float second;
        uint16_t guid;
        unsigned empire;
        unsigned hackingEmpire;  // 3: not hacked
        unsigned hackMilliseconds;
    };
    const Update updates[] = {
        {2.0f, kIthranAmpGuid, 1, 3, 0},   {2.0f, kIthranTowerGuid, 1, 3, 0},
        {2.0f, kIthranTechGuid, 2, 3, 0},  {5.0f, kIthranTechGuid, 2, 1, 5000},
        {10.0f, kIthranTechGuid, 1, 3, 0},
    };
    std::string lines;
    char line[256];
    for (const Update& u : updates) {
        std::snprintf(line, sizeof line,
                      "at %.1f send BuildingInfoUpdateMessage zoneId=%u buildingGuid=%u "
                      "empire=%u isHacked=%d hackingEmpire=%u hackTimeLeft=%u\n",
                      u.second, kFeaturedZone, static_cast<unsigned>(u.guid), u.empire,
                      u.hackingEmpire != 3 ? 1 : 0, u.hackingEmpire, u.hackMilliseconds);
        lines += line;
    }
    return lines;
}

// The training mission: the client reports its completion and the world
// records it for the character.
std::string BuildMissionAnswers() {
    return std::string("on MissionActionMessage kind=1 name=\"") + kTrainingMission +
           "\" send MissionActionMessage kind=1 name=\"" + kTrainingMission + "\"\n";
}

// The carried objects: a player who walks up to the flag or the ball asks
// to use it, and the world hands it to him (his carried object's slot).
// His drop key (generic action 11) has the world set both down where they
// were found: the one he carries leaves his hands, the other stays put.
std::string BuildCarryAnswers() {
    std::string lines;
    for (const char* type : {kCaptureFlagType, kBallType}) {
        lines += std::string("on UseItemMessage guid3=@") + type +
                 " send ObjectAttachMessage parentGuid=@player childGuid=@" + type +
                 " slot=" + std::to_string(kCarriedObjectSlot) + "\n";
    }
    for (const ObjectPlace& place : ObjectPlaces()) {
        if (place.type != std::string(kCaptureFlagType) && place.type != std::string(kBallType)) {
            continue;
        }
        char line[256];
        std::snprintf(line, sizeof line,
                      "on GenericActionMessage actionCode=%d send ObjectDetachMessage "
                      "parentGuid=@player childGuid=@%s position=%.1f,%.1f,%.1f\n",
                      kDropCarriedAction, place.type, 1024.0f + place.x, 1024.0f + place.y,
                      kGround + GroundHeight(place.x, place.y));
        lines += line;
    }
    return lines;
}

// The parked battle frame: a gun in each arm slot, and the pilot's seat
// for the player who asks (the arms then turn where he looks).  Last, so
// that the lines before keep their numbers.
std::string BuildFrameLines() {
    std::string lines;
    for (const ObjectPlace& place : ObjectPlaces()) {
        if (place.type != std::string(kFrameType)) {
            continue;
        }
        for (const FrameArm& arm : kFrameArms) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "at 2 create %s frame_gun_%s position=%.1f,%.1f,%.1f parent=@%s "
                          "slot=%u\n",
                          kFrameArmGunType, arm.handBone, 1024.0f + place.x, 1024.0f + place.y,
                          kGround + GroundHeight(place.x, place.y), kFrameType,
                          static_cast<unsigned>(arm.slot));
            lines += line;
        }
    }
    return lines + "on MountVehicleMsg vehicleGuid=@" + kFrameType +
           " send MountVehicleMsg mountingGuid=@player vehicleGuid=@" + kFrameType + " seat=0\n";
}

// The terminals that work on whoever stands near: the outpost gets a pain
// terminal of empire 2 (a pain terminal hurts only inside a building); a
// stray round grazes the player a while after he arrives, and when he asks
// the repair or the medical terminal for help the world starts it for him
// and mends him.  Last, so that the lines before keep their numbers.
std::string BuildProximityTerminalLines() {
    std::string lines;
    for (const MapItem& place : MapItems()) {
        if (place.type != std::string(kOutpostType)) {
            continue;
        }
        // Made where it stands and hung in the outpost's slot later (see
        // BuildOutpostLeadLines); its empire after that, which the outpost's
        // would replace.
        char line[256];
        std::snprintf(line, sizeof line, "at 2 create %s pain_terminal position=%.1f,%.1f,%.1f\n",
                      kPainTerminalType, 1024.0f + place.x + kPainTerminalOffset[0],
                      1024.0f + place.y + kPainTerminalOffset[1],
                      kGround + GroundHeight(place.x + kPainTerminalOffset[0],
                                             place.y + kPainTerminalOffset[1]));
        lines += line;
        lines += "at 2.5 send SetEmpireMessage objectGuid=@pain_terminal empire=2\n";
    }
    // The round is the world's word: the hit (no direction, the screen
    // flashes), then the health it leaves.
    lines += "at 40 send DamageMessage objectGuid=@player damage=40 noDirection=1\n";
    lines += "at 40 send KorvaneAttributeMessage objectGuid=@player attribute=0 value=60\n";
    for (const char* terminal : {kRepairTerminalType, kMedicalTerminalType}) {
        const std::string on =
            std::string("on ProximityTerminalUseMessage terminalGuid=@") + terminal + " send ";
        lines += on + "ProximityTerminalUseMessage objectGuid=@player terminalGuid=@" + terminal +
                 " flag=1\n";
        lines += on + "KorvaneAttributeMessage objectGuid=@player attribute=0 value=100\n";
    }
    return lines;
}

// The outpost's main terminal, and the zone's capture list naming the
// outpost a while after the player arrives (the terminal's alert goes on)
// and empty again later (it goes off).  The terminal is made where it
// stands, beside the outpost, and then hung in the outpost's slot: a child
// made in its slot comes without a place of its own.  Last, so that the
// lines before keep their numbers.
std::string BuildMainTerminalLines() {
    std::string lines;
    for (const MapItem& place : MapItems()) {
        if (place.type != std::string(kOutpostType)) {
            continue;
        }
        const float x = 1024.0f + place.x, y = 1024.0f + place.y;
        char line[320];
        std::snprintf(line, sizeof line,
                      "at 2 create %s main_terminal position=%.1f,%.1f,%.1f\n"
                      "at 2 send ObjectAttachMessage parentGuid=@%s childGuid=@main_terminal "
                      "slot=%u\n",
                      kMainTerminalType, x + 2.0f, y + 2.0f,
                      kGround + GroundHeight(place.x + 2.0f, place.y + 2.0f), kOutpostType,
                      kMainTerminalSlot);
        lines += line;
        std::snprintf(line, sizeof line,
                      "at 20 send CaptureFlagUpdateMessage zoneId=%u flagCount=1 empire=2 "
                      "building1=@%s building2=@%s x=%.1f y=%.1f time=300 flag=1\n",
                      kFeaturedZone, kOutpostType, kOutpostType, x, y);
        lines += line;
        std::snprintf(line, sizeof line,
                      "at 80 send CaptureFlagUpdateMessage zoneId=%u flagCount=0\n", kFeaturedZone);
        lines += line;
    }
    return lines;
}

// The outpost is the player's empire's, with a spawn tube at its south-west
// corner (made there and then hung in the outpost's slot, as the main
// terminal is): a building of his empire with a usable tube, whose main
// terminal takes the orders of a squad leader.  The pain terminal, made at
// the outpost's north-west corner, is hung in its slot too.  The empire
// comes before the terminals the world hangs in it, which take it; the pain
// terminal is then given its own.  Asked in chat, Tarn hands the player the lead of the squad
// he has joined: the player's squad (his attribute 31) and his promotion.
// Last, so that the lines before keep their numbers.
std::string BuildOutpostLeadLines() {
    std::string lines;
    char line[512];
    for (const MapItem& place : MapItems()) {
        if (place.type != std::string(kOutpostType)) {
            continue;
        }
        const float x = 1024.0f + place.x - 4.0f, y = 1024.0f + place.y - 4.0f;
        std::snprintf(line, sizeof line,
                      "at 1.5 send SetEmpireMessage objectGuid=@%s empire=%d\n"
                      "at 2 create %s outpost_spawn_tube position=%.1f,%.1f,%.1f\n"
                      "at 2 send ObjectAttachMessage parentGuid=@%s "
                      "childGuid=@outpost_spawn_tube slot=%u\n"
                      "at 2 send ObjectAttachMessage parentGuid=@%s childGuid=@pain_terminal "
                      "slot=%u\n",
                      kOutpostType, kOutpostEmpire, kSpawnTubeType, x, y,
                      kGround + GroundHeight(place.x - 4.0f, place.y - 4.0f), kOutpostType,
                      kSpawnTubeSlot, kOutpostType, kPainTerminalSlot);
        lines += line;
    }
    std::snprintf(line, sizeof line,
                  "on ChatMsg text=\"%s\" send KorvaneAttributeMessage objectGuid=@player "
                  "attribute=31 value=%u\n"
                  "on ChatMsg text=\"%s\" send SquadMemberEvent event=2 squadId=%u "
                  "characterId=%u slot=0\n",
                  kSquadLeadQuestion, kSquadId, kSquadLeadQuestion, kSquadId, kPlayerCharacterId);
    lines += line;
    return lines;
}

// The flail west of the squad's first waypoint: its mortar loaded on the
// driver's mount, parked deployed, and its seat for the player who asks;
// and the parked skimmer's seat, which sinks for him.  Last, so that the
// lines before keep their numbers.
std::string BuildFlailLines() {
    const ScriptVehicle flail = ScriptFlail();
    char line[512];
    std::snprintf(line, sizeof line,
                  "at 2 create %s %s position=%.1f,%.1f,%.1f heading=%d\n"
                  "at 2 create %s flail_mortar position=%.1f,%.1f,%.1f parent=@%s slot=%u\n"
                  "at 2 create %s flail_shells position=%.1f,%.1f,%.1f parent=@flail_mortar "
                  "slot=0\n"
                  "at 3 send DeployRequestMessage guid1=@%s deployState=3\n",
                  flail.type, flail.name, flail.x, flail.y, kGround, flail.heading, kFlailGunType,
                  flail.x, flail.y, kGround, flail.name, kFlailGunSlot, kFlailAmmoType, flail.x,
                  flail.y, kGround, flail.name);
    std::string lines = line;
    const char* skimmer = flail.name;
    for (const ScriptVehicle& parked : ScriptVehicles()) {
        if (parked.type == std::string(kHoverType)) {
            skimmer = parked.name;
            break;
        }
    }
    for (const char* vehicle : {flail.name, skimmer}) {
        lines += std::string("on MountVehicleMsg vehicleGuid=@") + vehicle +
                 " send MountVehicleMsg mountingGuid=@player vehicleGuid=@" + vehicle + " seat=0\n";
    }
    return lines;
}

// The gun buggy north-east of the vehicle pad: its turret's gun with a belt
// of rounds in the gun's magazine, and its two seats for the player who asks
// (the door he uses names the seat: the driver's at the back, the gunner's
// on the right).  Last, so that the lines before keep their numbers.
std::string BuildGunBuggyLines() {
    const ScriptVehicle gunBuggy = ScriptGunBuggy();
    char line[640];
    std::snprintf(line, sizeof line,
                  "at 2 create %s %s position=%.1f,%.1f,%.1f heading=%d\n"
                  "at 2 create %s gun_buggy_gun position=%.1f,%.1f,%.1f parent=@%s slot=%u\n"
                  "at 2 create %s gun_buggy_rounds position=%.1f,%.1f,%.1f parent=@gun_buggy_gun "
                  "slot=0\n"
                  "at 3 send QuantityUpdateMessage objectGuid=@gun_buggy_rounds value=%d\n",
                  gunBuggy.type, gunBuggy.name, gunBuggy.x, gunBuggy.y, kGround, gunBuggy.heading,
                  kGunBuggyGunType, gunBuggy.x, gunBuggy.y, kGround, gunBuggy.name,
                  kGunBuggyGunSlot, kAmmoType, gunBuggy.x, gunBuggy.y, kGround, kGunBuggyRounds);
    std::string lines = line;
    for (int seat = 0; seat < 2; ++seat) {
        std::snprintf(line, sizeof line,
                      "on MountVehicleMsg vehicleGuid=@%s seat=%d send MountVehicleMsg "
                      "mountingGuid=@player vehicleGuid=@%s seat=%d\n",
                      gunBuggy.name, seat, gunBuggy.name, seat);
        lines += line;
    }
    return lines;
}

// What the radar shows: the vehicles parked on the player's pads are his
// empire's, so they have blips wherever he stands.  Last, so that the lines
// before keep their numbers.
std::string BuildRadarLines() {
    std::string lines;
    char line[256];
    for (const ScriptVehicle& parked : ScriptVehicles()) {
        std::snprintf(line, sizeof line, "at 2.5 send SetEmpireMessage objectGuid=@%s empire=%d\n",
                      parked.name, kOutpostEmpire);
        lines += line;
    }
    return lines;
}

// The enemy's buggy by the outpost: made as the others, then of another
// empire.  Last, so that the lines before keep their numbers.
std::string BuildHostileLines() {
    const ScriptVehicle hostile = ScriptHostileBuggy();
    char line[320];
    std::snprintf(line, sizeof line,
                  "at 2 create %s %s position=%.1f,%.1f,%.1f heading=%d\n"
                  "at 2.5 send SetEmpireMessage objectGuid=@%s empire=%d\n",
                  hostile.type, hostile.name, hostile.x, hostile.y, kGround, hostile.heading,
                  hostile.name, kHostileEmpire);
    return line;
}

// The training hall the map places: the world gives it the player's empire
// (a soldier taken into a building takes its empire) and makes its console
// on the hall's floor.  A use of the console takes the player into the hall
// afresh (out of it first, should he still be in it), and the client offers
// him the training ranges.  Home, outside a training zone, asks to leave
// the hall and the world lets him out; a range is another zone, which this
// world does not hold: it says so and lets him out.  Last, so that the
// lines before keep their numbers.
std::string BuildTrainingHallLines() {
    const float dx = kTrainingHallPlace[0] + kTrainingConsoleOffset[0];
    const float dy = kTrainingHallPlace[1] + kTrainingConsoleOffset[1];
    const std::string hall = kTrainingHallType;
    const std::string console = kTrainingConsoleType;
    char line[320];
    std::snprintf(line, sizeof line,
                  "at 1.5 send SetEmpireMessage objectGuid=@%s empire=%d\n"
                  "at 2 create %s %s position=%.1f,%.1f,%.1f heading=12288\n",
                  kTrainingHallType, kOutpostEmpire, kTrainingConsoleType, kTrainingConsoleType,
                  1024.0f + dx, 1024.0f + dy, kGround + GroundHeight(dx, dy));
    std::string lines = line;
    const std::string use = "on UseItemMessage guid3=@" + console + " send ";
    lines += use + "DismountVehicleMsg dismountingGuid=@player\n";
    lines += use + "MountVehicleMsg mountingGuid=@player vehicleGuid=@" + hall + " seat=0\n";
    lines += "on DismountBuildingMsg send DismountVehicleMsg dismountingGuid=@player\n";
    lines +=
        "on TrainingZoneMessage send ChatMsg chatType=3 name=\"Training hall\" "
        "text=\"The shooting and driving ranges are closed in this world.\"\n";
    lines += "on TrainingZoneMessage send DismountVehicleMsg dismountingGuid=@player\n";
    return lines;
}

// The player's lists and tells: the world keeps his friends list (Kessa,
// offline until he asks for the list, when she has come on) and his ignore
// list (Drogan, put on it and taken off again), and Tarn answers a tell with
// one of his own.  Last, so that the lines before keep their numbers.
std::string BuildFriendsLines() {
    // The list requests' actions: 0 the friends list, 1 add a friend, 3 a
    // friend's status, 5 add to the ignore list, 6 remove from it.
    return std::string(
               "on FriendsRequest action=1 send FriendsResponse action=1 result=0 count=1 "
               "name=\"") +
           kSampleFriend +
           "\" online=0\n"
           "on FriendsRequest action=0 send FriendsResponse action=0 result=0 replace=1 flag=1 "
           "count=1 name=\"" +
           kSampleFriend +
           "\" online=0\n"
           "on FriendsRequest action=0 send FriendsResponse action=3 result=0 count=1 name=\"" +
           kSampleFriend + "\" online=1\n" +
           "on FriendsRequest action=5 send FriendsResponse action=5 result=0 count=1 name=\"" +
           kSampleIgnored + "\" online=0\n" +
           "on FriendsRequest action=6 send FriendsResponse action=6 result=0 count=1 name=\"" +
           kSampleIgnored + "\" online=0\n" +
           "on ChatMsg chatType=32 send ChatMsg chatType=32 name=\"Tarn Holt\" text=\"Quiet on "
           "the loop. Come find me if that changes.\"\n";
}

// Tarn's outfit: asked in chat, he invites the player; the player's
// acceptance brings him into it, and the world sends the outfit's record and
// both members (Tarn its leader).  Asked to leave, the world lets him go.
// Last, so that the lines before keep their numbers.
std::string BuildOutfitLines() {
    char line[1024];
    std::string lines;
    std::snprintf(line, sizeof line,
                  "on ChatMsg text=\"%s\" send OutfitMembershipResponse responseType=1 "
                  "playerId=%u otherId=%u name=\"Tarn Holt\" text=\"%s\" isActor=0\n",
                  kOutfitQuestion, kTarnCharacterId, kPlayerCharacterId, kSampleOutfitName);
    lines += line;
    // The acceptance (kind 3): his own answer, the outfit's record, formed
    // with its eight rank titles, and its two members.
    const std::string accepted = "on OutfitMembershipRequest kind=3 send ";
    std::snprintf(line, sizeof line,
                  "OutfitMembershipResponse responseType=2 playerId=%u otherId=%u "
                  "name=\"Tarn Holt\" isActor=1\n",
                  kPlayerCharacterId, kTarnCharacterId);
    lines += accepted + line;
    std::snprintf(line, sizeof line,
                  "OutfitEvent event=0 outfitId=%u name=\"%s\" points1=1200 points2=300 value=2 "
                  "rankTitles=\"Recruit\" rankTitles=\"Walker\" rankTitles=\"Scout\" "
                  "rankTitles=\"Guard\" rankTitles=\"Warden\" rankTitles=\"Sergeant\" "
                  "rankTitles=\"Captain\" rankTitles=\"Watch Leader\" "
                  "motd=\"Patrol the north loop; report at the outpost.\" byte=3 flag=1 "
                  "number1=0 number2=1700000000 number3=0 number4=0 number5=0\n",
                  kSampleOutfitId, kSampleOutfitName);
    lines += accepted + line;
    std::snprintf(line, sizeof line,
                  "OutfitMemberEvent event=0 outfitId=%u characterId=%u name=\"Tarn Holt\" "
                  "rank=7 points=900 secondsOffline=0 hasNoValue=1\n",
                  kSampleOutfitId, kTarnCharacterId);
    lines += accepted + line;
    std::snprintf(line, sizeof line,
                  "OutfitMemberEvent event=0 outfitId=%u characterId=%u name=\"Vessa\" rank=0 "
                  "points=0 secondsOffline=0 hasNoValue=1\n",
                  kSampleOutfitId, kPlayerCharacterId);
    lines += accepted + line;
    // His own standing in it: his member id, the lowest rank, accepted.
    std::snprintf(line, sizeof line, "OutfitMemberUpdate outfitId=%u value=%u rank=0 flag=1\n",
                  kSampleOutfitId, kPlayerCharacterId);
    lines += accepted + line;
    // A leave (a removal, kind 6, of his own id): the outfit is no longer
    // his.
    std::snprintf(line, sizeof line,
                  "on OutfitMembershipRequest kind=6 targetId=%u send OutfitEvent event=3 "
                  "outfitId=%u\n",
                  kPlayerCharacterId, kSampleOutfitId);
    lines += line;
    return lines;
}

// The player leaves Tarn's squad (a kick of himself, action 5): the world
// takes him out of it.  Last, so that the lines before keep their numbers.
std::string BuildSquadLeaveLines() {
    char line[256];
    std::snprintf(line, sizeof line,
                  "on SquadMembershipRequest action=5 targetId=%u send SquadMemberEvent event=1 "
                  "squadId=%u characterId=%u slot=1\n",
                  kPlayerCharacterId, kSquadId, kPlayerCharacterId);
    return line;
}

// What the world tells every player of the continent as it goes: its
// population and the empires' shares, that it stands open and unlocked,
// where the fighting is (a hot spot of strength 1 by the tech plant: the
// map draws it 50 m across, pulsing), how crowded the
// tech plant is, the benefits the empires' facilities give, and a share of
// experience for the player.  Last, so that the lines before keep their
// numbers.
std::string BuildContinentNewsLines() {
    char line[512];
    std::string lines;
    std::snprintf(line, sizeof line,
                  "at 8 send ZonePopulationUpdateMessage zoneId=%u capacity=400 empireLimit=133 "
                  "empirePopulation=41 empireLimit=133 empirePopulation=57 empireLimit=133 "
                  "empirePopulation=22 empireLimit=0 empirePopulation=0\n"
                  "at 8 send ZoneInfoMessage zoneId=%u active=1 timeLeft=0\n"
                  "at 8 send ZoneLockInfoMessage zoneId=%u locked=0 conditionalLock=0\n",
                  kFeaturedZone, kFeaturedZone, kFeaturedZone);
    lines += line;
    std::snprintf(line, sizeof line,
                  "at 12 send HotSpotUpdateMessage zoneId=%u kind=0 spotCount=1 x=%.1f y=%.1f "
                  "value=1\n"
                  "at 12 send DensityLevelUpdateMessage zoneId=%u buildingGuid=%u densityLevel=2 "
                  "enemyDensityLevel=1 densityLevel=1 enemyDensityLevel=3 densityLevel=0 "
                  "enemyDensityLevel=0 densityLevel=0 enemyDensityLevel=0\n",
                  kFeaturedZone, kHotSpotPlace[0], kHotSpotPlace[1], kFeaturedZone,
                  static_cast<unsigned>(kIthranTechGuid));
    lines += line;
    lines +=
        "at 14 send EmpireBenefitsMessage facilityCount=1 empire=1 facility=\"tech_plant\" "
        "benefitCount=1 empire=1 benefit=2\n"
        "at 50 send ExperienceAddedMessage amount=25 command=0\n";
    return lines;
}

// What the world keeps of the player and tells about Tarn: Tarn waves to
// him after the greeting and wears the veteran's ribbon, the player's
// progress towards the marksman's award (two of five) and his kills and
// deaths so far.  Last, so that the lines before keep their numbers.
std::string BuildPlayerRecordLines() {
    return "at 9 send EmoteMsg guid=@sample_soldier emote=1\n"
           "at 10 send DisplayedAwardMessage guid=@sample_soldier awardId=2 slot=0\n"
           "at 16 send AvatarAwardMessage awardId=1 completed=0 qualified=0 progress=2 target=5 "
           "extra=0\n"
           "at 16 send AvatarStatisticsMessage kind=3 number=4\n"
           "at 16 send AvatarStatisticsMessage kind=2 number=1\n";
}

// The list of the continent's outfits, sent while the player's outfit
// list window is open: Tarn's and one Kessa leads, between the list's
// start and its end.  Last, so that the lines before keep their numbers.
std::string BuildOutfitListLines() {
    char line[256];
    const std::string open = "on OutfitRequest kind=4 open=1 send OutfitListEvent ";
    std::string lines = open + "event=0\n";
    std::snprintf(line, sizeof line,
                  "event=2 outfitId=%u value1=1200 value2=2 name=\"%s\" text=\"Tarn Holt\"\n",
                  kSampleOutfitId, kSampleOutfitName);
    lines += open + line;
    std::snprintf(line, sizeof line,
                  "event=2 outfitId=14 value1=3400 value2=11 name=\"Dust Runners\" "
                  "text=\"%s\"\n",
                  kSampleFriend);
    lines += open + line;
    return lines + open + "event=1\n";
}

// The capture of the enemy's cryo facility: the world gives it to the enemy
// at the start; asked in chat, Tarn starts his and the player's empire's
// hack of it, whose timer runs on the overhead map's facility page and on
// the capture terminal (its hack state: the time left in tenths of a second,
// the capturing empire plus one, and the capturing flag), and when the
// timer runs out the facility and the terminal are their empire's and the
// map's colours change.  Last, so that the lines before keep their numbers.
std::string BuildOutpostCaptureLines() {
    const std::string use = std::string("on ChatMsg text=\"") + kCaptureQuestion + "\"";
    const unsigned hackState = (1u << 28) | ((kOutpostEmpire + 1u) << 16) | (kCaptureSeconds * 10u);
    const unsigned noHack = 4u << 16;
    char line[1024];
    std::snprintf(line, sizeof line,
                  "at 2 send BuildingInfoUpdateMessage zoneId=%u buildingGuid=%u empire=%d "
                  "isHacked=0 hackingEmpire=3 hackTimeLeft=0\n"
                  "at 2.5 send SetEmpireMessage objectGuid=@%s empire=%d\n",
                  kFeaturedZone, static_cast<unsigned>(kIthranCryoGuid), kHostileEmpire,
                  kCaptureTerminalType, kHostileEmpire);
    std::string lines = line;
    std::snprintf(line, sizeof line,
                  "%s send BuildingInfoUpdateMessage zoneId=%u buildingGuid=%u empire=%d "
                  "isHacked=1 hackingEmpire=%d hackTimeLeft=%u\n"
                  "%s send KorvaneAttributeMessage objectGuid=@%s attribute=20 value=%u\n"
                  "%s send ChatMsg chatType=3 name=\"Tarn Holt\" text=\"Hack's in. Hold the "
                  "cryo facility's terminal for %u seconds.\"\n",
                  use.c_str(), kFeaturedZone, static_cast<unsigned>(kIthranCryoGuid),
                  kHostileEmpire, kOutpostEmpire, kCaptureSeconds * 1000u, use.c_str(),
                  kCaptureTerminalType, hackState, use.c_str(), kCaptureSeconds);
    lines += line;
    const std::string after = use + " after " + std::to_string(kCaptureSeconds);
    std::snprintf(line, sizeof line,
                  "%s send BuildingInfoUpdateMessage zoneId=%u buildingGuid=%u empire=%d "
                  "isHacked=0 hackingEmpire=3 hackTimeLeft=0\n"
                  "%s send KorvaneAttributeMessage objectGuid=@%s attribute=20 value=%u\n"
                  "%s send SetEmpireMessage objectGuid=@%s empire=%d\n"
                  "%s send ChatMsg chatType=3 name=\"Tarn Holt\" text=\"The cryo facility is "
                  "ours.\"\n",
                  after.c_str(), kFeaturedZone, static_cast<unsigned>(kIthranCryoGuid),
                  kOutpostEmpire, after.c_str(), kCaptureTerminalType, noHack, after.c_str(),
                  kCaptureTerminalType, kOutpostEmpire, after.c_str());
    lines += line;
    return lines;
}

// The viewers: a locker south-east of the training hall whose container
// holds a rifle (in its grid's first cell) and a box of rounds (three rows
// down), and beside it a soldier of the
// player's empire who falls there with rounds in his backpack.  A use of either opens its viewer
// (the world answers the use, as it answers a terminal's).  Last, so that the lines before keep
// their numbers.
std::string BuildViewerLines() {
    const float lx = 1024.0f + kLockerPlace[0], ly = 1024.0f + kLockerPlace[1];
    const float lz = kGround + GroundHeight(kLockerPlace[0], kLockerPlace[1]);
    const float cx = 1024.0f + kCorpsePlace[0], cy = 1024.0f + kCorpsePlace[1];
    const float cz = kGround + GroundHeight(kCorpsePlace[0], kCorpsePlace[1]);
    // The backpack's first cell (the soldier's grid starts at slot 6).
    constexpr unsigned kBackpackSlot = 6;
    char line[1024];
    std::snprintf(line, sizeof line,
                  "at 2 create %s %s position=%.1f,%.1f,%.1f heading=4096\n"
                  "at 2 create %s locker_box position=%.1f,%.1f,%.1f\n"
                  "at 2 create %s locker_rifle position=%.1f,%.1f,%.1f parent=@locker_box "
                  "slot=0\n"
                  "at 2 create %s locker_rounds position=%.1f,%.1f,%.1f parent=@locker_box "
                  "slot=90\n"
                  "at 2 create %s fallen_scout position=%.1f,%.1f,%.1f heading=0\n"
                  "at 2 create %s scout_rounds position=%.1f,%.1f,%.1f parent=@fallen_scout "
                  "slot=%u\n"
                  "at 2.5 send SetEmpireMessage objectGuid=@%s empire=%d\n"
                  "at 2.5 send SetEmpireMessage objectGuid=@locker_box empire=%d\n"
                  "at 2.5 send SetEmpireMessage objectGuid=@fallen_scout empire=%d\n"
                  "at 3 send KorvaneAttributeMessage objectGuid=@fallen_scout attribute=0 "
                  "value=0\n"
                  "at 3 send DestroyMessage destroyedObjectGuid=@fallen_scout "
                  "position=%.1f,%.1f,%.1f\n",
                  kLockerType, kLockerType, lx, ly, lz, kLockerContainerType, lx, ly, lz,
                  kWeaponType, lx, ly, lz, kAmmoType, lx, ly, lz, kSoldierType, cx, cy, cz,
                  kAmmoType, cx, cy, cz, kBackpackSlot, kLockerType, kOutpostEmpire, kOutpostEmpire,
                  kOutpostEmpire, cx, cy, cz);
    std::string lines = line;
    // The locker's use opens its container; the fallen soldier's his kit.
    lines += std::string("on UseItemMessage guid3=@") + kLockerType +
             " send UseItemMessage userGuid=@player guid3=@locker_box\n";
    lines +=
        "on UseItemMessage guid3=@fallen_scout send UseItemMessage userGuid=@player "
        "guid3=@fallen_scout\n";
    return lines;
}

}  // namespace

std::string BuildWorldScript() {
    std::string script =
        "# What the built-in world sends on the sample map, after the zone entry.\n"
        "#   at SECONDS send MESSAGE field=value ...\n"
        "#   on REQUEST send MESSAGE field=value ...\n"
        "# Values: numbers, \"text\", x,y,z, or @type for the guid of a placed object.\n"
        "at 3 send ChatMsg chatType=3 name=\"Tarn Holt\" "
        "text=\"Morning. I'll walk a round north of the buggy; shout if you need me.\"\n"
        "on ChatMsg send ChatMsg chatType=3 name=\"Tarn Holt\" "
        "text=\"Heard you. Keep an eye on the warp gate to the north-west.\"\n";
    // First the few steps north to the loop's first corner.
    const float leadIn = (kCorners[0][1] - kBesideBuggy[1]) / kWalkSpeed;
    char line[256];
    std::snprintf(line, sizeof line,
                  "at %.1f send PlayerStateMessage objectGuid=@sample_soldier "
                  "position=%.1f,%.1f,%.1f velocity=0,%.1f,0 heading=4096\n",
                  kWalkStart, kBesideBuggy[0], kBesideBuggy[1], kGround, kWalkSpeed);
    script += line;
    const int seconds = static_cast<int>(kLoops * 4.0f * kSide / kWalkSpeed);
    for (int t = 0; t <= seconds; ++t) {
        script += StateLine(kWalkStart + leadIn + static_cast<float>(t),
                            kWalkSpeed * static_cast<float>(t), t < seconds);
    }
    std::snprintf(line, sizeof line,
                  "at %.1f send ChatMsg chatType=3 name=\"Tarn Holt\" text=\"All quiet out "
                  "here.\"\n",
                  kWalkStart + leadIn + static_cast<float>(seconds) + 1.0f);
    script += line;
    script += BuildGameModeLines();
    // Then the vehicles it parks: beside the vehicle pad and on the landing
    // pad, a second of each kind the map places.
    for (const ScriptVehicle& vehicle : ScriptVehicles()) {
        std::snprintf(line, sizeof line, "at 2 create %s %s position=%.1f,%.1f,%.1f heading=%d\n",
                      vehicle.type, vehicle.name, vehicle.x, vehicle.y, kGround, vehicle.heading);
        script += line;
    }
    // A mail from him soon after the greeting: the item strip's indicator
    // lights and the mail pane's key opens the inbox.
    script +=
        "at 6 send MailMessage from=\"Tarn Holt\" subject=\"Patrol roster\" "
        "text=\"You're on the north loop with me until the relief comes.\"\n";
    script += BuildTerminalAnswers();
    script += BuildMountAnswers();
    script += BuildCarryAnswers();
    script += BuildShuttleCycleLines();
    // The player's shortcut bar keeps his rifle in bank 1's first slot, as
    // the world remembers it for him.
    script += std::string(
                  "at 1 send CreateShortcutMessage guid=@player slot=1 present=1 type=0 "
                  "text1=\"") +
              kWeaponType + "\"\n";
    script += BuildFlyerAnswers();
    script += BuildSquadAnswers();
    script += BuildMissionAnswers();
    script += BuildFacilityCaptureLines();
    script += BuildFrameLines();
    script += BuildProximityTerminalLines();
    script += BuildMainTerminalLines();
    // A guard in the heavy suit stands west of the buggy, facing east.
    char guard[160];
    std::snprintf(guard, sizeof guard,
                  "at 2 create %s heavy_guard position=%.1f,%.1f,%.1f "
                  "heading=0 suit=2\n",
                  kHeavySoldierType, kHeavyGuardPlace[0], kHeavyGuardPlace[1], kGround);
    script += guard;
    // The tilting aircraft west of the landing pad: standing, its engines
    // turn down.
    const ScriptVehicle tilting = ScriptTiltingAircraft();
    std::snprintf(line, sizeof line, "at 2 create %s %s position=%.1f,%.1f,%.1f heading=%d\n",
                  tilting.type, tilting.name, tilting.x, tilting.y, kGround, tilting.heading);
    script += line;
    // Last, so that the lines before keep their numbers: the turret west of
    // the loop, which turns toward him as he walks into its range.
    const ScriptVehicle turret = ScriptTurret();
    std::snprintf(line, sizeof line, "at 2 create %s %s position=%.1f,%.1f,%.1f heading=%d\n",
                  turret.type, turret.name, turret.x, turret.y, kGround, turret.heading);
    script += line;
    // The cargo transport west of the tilting aircraft; its empty bay opens
    // and stays open.
    const ScriptVehicle transport = ScriptTransport();
    std::snprintf(
        line, sizeof line,
        "at 2 create %s %s position=%.1f,%.1f,%.1f heading=%d\n"
        "at 25 send CargoMountPointStatusMessage carrierGuid=@%s mountPoint=%d status=1\n",
        transport.type, transport.name, transport.x, transport.y, kGround, transport.heading,
        transport.name, kTransportBayNumber);
    script += line;
    // The continent's tactical grid, its four quarters (the map's record
    // gives 2 by 2 cells), from the south-west: the AU's, the OL's, the ZU's
    // and one the AU and OL contest.
    script += "at 2 send TacticsMessage cells=15:0:0,0:15:0,0:0:15,8:8:0\n";
    script += BuildFlailLines();
    // Last, so that the lines before keep their numbers: another player who
    // walks, drives and fires, and the weather now and then.
    script += BuildOtherPlayerLines();
    script += BuildGunBuggyLines();
    script += BuildEquipmentTerminalAnswers();
    // The outpost's main terminal and the battle-frame terminal open their
    // screens when the player uses them.
    for (const char* terminal : {"main_terminal", kFrameTerminalType}) {
        script += std::string("on UseItemMessage guid3=@") + terminal +
                  " send UseItemMessage userGuid=@player guid3=@" + terminal + "\n";
    }
    script += BuildOutpostLeadLines();
    script += BuildRadarLines();
    // The tech plant's force dome stands raised (the building's dome action).
    script += std::string("at 1 send GenericObjectActionMessage objectGuid=@") + kFacilityType +
              " actionCode=11\n";
    script += BuildHostileLines();
    script += BuildTrainingHallLines();
    script += BuildFriendsLines();
    script += BuildOutfitLines();
    script += BuildSquadLeaveLines();
    script += BuildContinentNewsLines();
    script += BuildPlayerRecordLines();
    script += BuildOutfitListLines();
    script += BuildOutpostCaptureLines();
    script += BuildViewerLines();
    // Last, so that the lines before keep their numbers: the map's own
    // objects, which every line may name, by the guids the map loader gives
    // them.
    script += "# map NAME GUID names the map's own object of that guid (both sides made it).\n";
    for (const MapItem& item : MapItems()) {
        script +=
            std::string("map ") + item.type + " " + std::to_string(MapItemGuid(item.type)) + "\n";
    }
    return script;
}

std::vector<ScriptVehicle> ScriptVehicles() {
    return {{"pad_buggy_1", kVehicleType, 1050, 1028, 4096},
            {"pad_buggy_2", kVehicleType, 1055, 1028, 4096},
            {"pad_skimmer_1", kHoverType, 1050, 1040, 4096},
            {"pad_skimmer_2", kHoverType, 1055, 1040, 4096},
            {"pad_flyer", kFlightType, 1000, 1008, 4096}};
}

ScriptVehicle ScriptOrderedVehicle() {
    // On the creation pad beside the vehicle terminal, turned as the pad
    // turns what it makes.
    return {"ordered_buggy", kVehicleType, 1046, 1034, 4096};
}

ScriptVehicle ScriptTiltingAircraft() {
    return {"pad_mosquito", kTiltingFlightType, 990, 1008, 4096};
}

ScriptVehicle ScriptTransport() {
    return {"pad_lodestar", kTransportType, 978, 1008, 4096};
}

ScriptVehicle ScriptFlail() {
    // 10 m west of the squad's first waypoint, facing it.
    return {"parked_flail", kFlailType, 998, 1040, 0};
}

ScriptVehicle ScriptHostileBuggy() {
    // South-east of the outpost, off the ways the tour walks, facing west.
    return {"hostile_buggy", kVehicleType, 1024.0f + kOutpostPlace[0] + 18.0f,
            1024.0f + kOutpostPlace[1] - 14.0f, 8192};
}

ScriptVehicle ScriptGunBuggy() {
    // Facing east, clear of the ordered buggy's drive north and the pads.
    return {"gun_buggy", kGunBuggyType, 1050, 1076, 0};
}

ScriptVehicle ScriptTurret() {
    // 6 m west of the loop's west side: his walk comes within 6 m of it.
    return {"loop_sentry", kTurretType, 1010, 1032, 0};
}

}  // namespace samplecontent
