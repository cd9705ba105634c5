#pragma once
// The sample content: "startup.pak" holding the compiled "game_objects" and
// "materials" databases, the UI sources (the string table), the mesh of the generic map "sample"
// and its contents file.  A name without the continent or underground prefix is a generic map of
// one mesh: the map manager places that mesh at (1024, 1024, 100) and needs no packs, terrain or
// flat files of its own.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DbCompiler;
class MeshChunkPayload;
struct MeshFile;
struct MeshFileSection;
namespace mapcontentswriter {
class MapContentsWriter;
}
namespace animwriter {
struct PackAnimation;
}

namespace samplecontent {

inline constexpr const char* kMapName = "sample";
inline constexpr const char* kStartupPack = "startup.pak";
// The news page's articles (UTF-16), loose in the content folder.
inline constexpr const char* kNewsFile = "news_unicode.txt";
// Chat lines run by the chat-file command.
inline constexpr const char* kChatFile = "sample_chat.txt";
// The map's one game object (from its contents file).
inline constexpr const char* kBeaconType = "sample_beacon";
// Objects placed beside the beacon: a mine and an ammunition box, each a
// mesh of the same name with a material of the same name.
inline constexpr const char* kMineType = "sample_mine";
inline constexpr const char* kAmmoType = "sample_ammo";
// Another player's soldier standing beside them (no model of its own yet):
// the program builds its client avatar and updates it every frame.
inline constexpr const char* kSoldierType = "sample_soldier";
// A soldier of the AU in the heavy suit whom the world's script sets down
// near the player's start: the type's name says empire, sex and suit ("au",
// "m", "hev"), so he wears "auhev".
inline constexpr const char* kHeavySoldierType = "aumhev";
// A door standing beside them: it opens for a player who walks up to it
// (the server decides) and is drawn as a slab of its own mesh.  The map
// places it, not the contents file: the map mesh's portal system holds an
// item of this name showing the door's mesh at kDoorPlace (origin-relative),
// and the client's map loader makes the door object of that item's mesh
// state.  The loader hands out guids from 1 in type-name order and the
// door's type sorts before the pads' (the map's other objects), so a server
// addresses it as kMapDoorGuid.
inline constexpr const char* kDoorType = "sample_door";
inline constexpr float kDoorPlace[2] = {9.0f, -1.0f};
inline constexpr uint16_t kMapDoorGuid = 1;
// A rifle lying on the ground (drawn with the ammunition box's mesh): the
// program builds its client weapon, with its fire sound and drop sounds.
inline constexpr const char* kWeaponType = "sample_rifle";
// The rifle's rounds: a straight, quick shot whose client projectile shows a
// tracer and a hit effect and whizzes past a listener within 12 units.
inline constexpr const char* kProjectileType = "sample_bullet";
// A capture flag (a grey pole with a red cloth, turning on the spot) and a
// plain ball (a blue drum) lying west of the player's arrival, off the way
// to the terminals: walking up to one picks it up (the player's use request,
// which the world script answers by handing it to him); the flag may not
// enter a facility's sphere of influence, and says so while he carries it.
inline constexpr const char* kCaptureFlagType = "sample_capture_flag";
inline constexpr const char* kBallType = "sample_ball";
// The avatar's slot of the object he carries.
inline constexpr uint32_t kCarriedObjectSlot = 252;
// The generic action the player's drop key sends while he carries one.
inline constexpr int kDropCarriedAction = 11;
// The records of the flag and the ball (empty for any other type).
std::vector<std::pair<std::string, std::string>> CarriedObjectRecordKeys(const std::string& type);
// The model of the flag (kCaptureFlagType) or, for any other type, the ball.
MeshFile CarriedObjectMeshFile(const std::string& type);
// Hand weapons and a module the console makes on the ground beside the
// player ("ic_create sample_hand_grenade 1027 1012 sur 9010", and likewise
// sample_designator, sample_ntu_siphon and sample_zure_module): a grenade
// thrown the harder the longer it is held (10 to 25 units a second over
// 1.5 s), a target designator that fixes a point after 3 s, an NTU siphon
// holding 100, and a module that glows while it lies loose.
inline constexpr const char* kHandGrenadeType = "sample_hand_grenade";
inline constexpr const char* kDesignatorType = "sample_designator";
inline constexpr const char* kSiphonType = "sample_ntu_siphon";
inline constexpr const char* kModuleType = "sample_zure_module";
// What they load and fire: the grenade's box of three and the shell it
// throws ("ic_create_attach sample_grenade_ammo 9011 9010 3" fills the grenade
// made as 9010), and the siphon's NTU charge.
inline constexpr const char* kGrenadeAmmoType = "sample_grenade_ammo";
inline constexpr const char* kGrenadeShellType = "sample_grenade_shell";
inline constexpr const char* kSiphonChargeType = "sample_ntu_charge";
// A launcher whose missile the player steers with the mouse or the stick,
// seeing from it, until it hits or he pulls the trigger again
// ("ic_create sample_guided_launcher 1027 1013 sur 9020" and
// "ic_create_attach sample_guided_ammo 9021 9020 5").
inline constexpr const char* kGuidedLauncherType = "sample_guided_launcher";
inline constexpr const char* kGuidedAmmoType = "sample_guided_ammo";
inline constexpr const char* kGuidedMissileType = "sample_guided_missile";
// The records of those four and of what they load and fire (empty for any
// other type), and the list of them all.
std::vector<std::pair<std::string, std::string>> HandObjectRecordKeys(const std::string& type);
std::vector<const char*> HandObjectTypes();
// A small ground vehicle parked beside them (a box body on its own mesh,
// one driver seat): the program builds its client vehicle, which moves it
// by the server's state messages.
inline constexpr const char* kVehicleType = "sample_buggy";
// The buggy's physics model (a box body on four car-wheel joints) and its
// wheels, shared by the physics model, the mesh (one bone per wheel) and the
// wheel records: the corner of each ("fl" front left; the buggy faces +x)
// and the middle of its wheel in the buggy's frame.
inline constexpr const char* kBuggyPhysicsModel = "threemanheavybuggy";
// What is left of a destroyed buggy: a low charred hull with no wheels, its
// mesh and its effect package, and its physics model (one box).
inline constexpr const char* kBuggyWreckType = "sample_buggy_wreck";
inline constexpr const char* kBuggyWreckPhysicsModel = "threemanheavybuggy_destroyed";
struct BuggyWheel {
    const char* corner;
    float x, y;
};
inline constexpr BuggyWheel kBuggyWheels[4] = {
    {"fl", 1.5f, 1.1f}, {"fr", 1.5f, -1.1f}, {"rl", -1.5f, 1.1f}, {"rr", -1.5f, -1.1f}};
inline constexpr float kBuggyWheelRadius = 0.45f;
// A length as the records and physics scripts write it ("0.45").
std::string FormatBuggyLength(float value);
// The buggy's record keys (with a wheel record per corner) and its mesh: the
// body and its four wheels, each wheel on its own bone.
std::vector<std::pair<std::string, std::string>> BuggyRecordKeys();
MeshFile BuggyMeshFile();
// A hover vehicle beside it (a flat hull on its own mesh, one driver seat):
// the program builds its hover client object, which floats, strafes and
// bobs on its pads while driven.
inline constexpr const char* kHoverType = "sample_skimmer";
// An aircraft parked beside them (a winged hull on its own mesh and its own
// physics model, one pilot seat): the program builds its flight client
// object, whose flight model lifts it off, flies and lands it while the
// player pilots it.
inline constexpr const char* kFlightType = "sample_flyer";
// Its physics model, and where its four skids stand: the record's skid
// positions.  Its origin is the skids' soles; the hull rides on them.
inline constexpr const char* kFlyerPhysicsModel = "mosquito";
struct FlyerSkid {
    const char* corner;
    float x;
    float y;
};
inline constexpr FlyerSkid kFlyerSkids[4] = {{"front_left", 1.5f, 1.0f},
                                             {"front_right", 1.5f, -1.0f},
                                             {"rear_left", -1.5f, 1.0f},
                                             {"rear_right", -1.5f, -1.0f}};
// The skids' height (the hull's underside over the soles) and the hull's
// size: 6 m nose to tail along x, 4 m across, 1 m high.
inline constexpr float kFlyerSkidHeight = 0.5f;
inline constexpr float kFlyerHull[3] = {6.0f, 4.0f, 1.0f};
// The bones its flight turns: the engines at the hull's sides, the landing
// gear under its middle.
struct FlyerBone {
    const char* name;
    float x;
    float y;
    float z;
};
inline constexpr FlyerBone kFlyerBones[3] = {{"engine_left", 0.0f, 2.2f, 1.0f},
                                             {"engine_right", 0.0f, -2.2f, 1.0f},
                                             {"landing_gear", 0.0f, 0.0f, 0.5f}};
// The aircraft's physics text: one body of its hull and its four skids,
// whose "airframe" material sets down firmly.
std::string FlyerPhysicsText();
// The aircraft's record keys.
std::vector<std::pair<std::string, std::string>> FlyerRecordKeys();
// A second aircraft of the kind whose engines tilt with its speed and whose
// tail tilts in flight: the light aircraft's hull, skids, physics model and
// seat on its own record and mesh, which add a tail bone behind the hull.
// The world script parks it west of the landing pad, where its engines turn
// down once it stands.
inline constexpr const char* kTiltingFlightType = "mosquito";
inline constexpr FlyerBone kTiltingFlyerTailBone = {"tail", -3.0f, 0.0f, 1.5f};
std::vector<std::pair<std::string, std::string>> TiltingFlyerRecordKeys();
// An automatic turret on a squat post of its own mesh, with no physics
// body: its record gives an autofire range and the autofire tuning, so it
// turns toward the soldiers and vehicles that walk or drive into that range.
inline constexpr const char* kTurretType = "sample_sentry";
inline constexpr float kTurretRange = 15.0f;
std::vector<std::pair<std::string, std::string>> TurretRecordKeys();
MeshFile TurretMeshFile();
// A small outpost building (a grey platform) whose record lists two walls:
// once the map's objects are loaded its client building makes them as
// "barrier" objects with the "avatar_barrier" physics model, one along its
// north edge and one turned a quarter round along its east edge, so a
// player walking onto the platform from the north or east is stopped.  The
// map places it (kMapOutpostGuid), 30 units east and 12 south of the origin.
inline constexpr const char* kOutpostType = "sample_outpost";
inline constexpr float kOutpostPlace[2] = {30.0f, -12.0f};
inline constexpr uint16_t kMapOutpostGuid = 3;
// A warpgate (a wide flat disc) of empire 1 once a server says so: its
// client object watches the player, marks him while he stands within its
// 15-unit sphere and refuses a player of another empire.  The map places
// it north-west of the start (kMapWarpgateGuid).
inline constexpr const char* kWarpgateType = "sample_warpgate";
inline constexpr float kWarpgatePlace[2] = {-30.0f, 24.0f};
inline constexpr uint16_t kMapWarpgateGuid = 10;
// The training hall (a violet floor the map places south of the landing
// pad; its type sorts last, kMapTrainingHallGuid): a building of the
// virtual-training kind.  On its floor the world makes a console; the
// player who uses it is taken into the hall, where the client offers him
// the training ranges; Home lets him out again, and the ranges (another
// zone) are closed in the built-in world, which says so and lets him out.
inline constexpr const char* kTrainingHallType = "training_hall";
inline constexpr float kTrainingHallPlace[2] = {-24.0f, -32.0f};
inline constexpr uint16_t kMapTrainingHallGuid = 11;
inline constexpr const char* kTrainingConsoleType = "training_console";
// The console from the hall's middle: at its north edge, so that a player
// coming south from the landing pad meets it.
inline constexpr float kTrainingConsoleOffset[2] = {0.0f, 3.0f};
std::vector<std::pair<std::string, std::string>> TrainingHallRecordKeys();
// A landing pad (a flat yellow square) whose mesh's material is
// "landing_pad": its client object gives that material the landing surface
// type aircraft set down on.
inline constexpr const char* kLandingPadType = "sample_landing_pad";
inline constexpr const char* kLandingPadMaterial = "landing_pad";
// Its landing rectangle (width, length, height over its origin): the
// square itself, on which an aircraft whose skids all stand lands at once.
inline constexpr const char* kLandingPadRect = "8 8 0.2";
// The map places both pads, as the door (origin-relative), so they show
// the map's mesh states: the landing pad its yellow square, the vehicle
// pad its blue-grey floor (VehiclePadMeshFile).
inline constexpr float kLandingPadPlace[2] = {-24.0f, -16.0f};
inline constexpr float kCreationPadPlace[2] = {22.0f, 10.0f};
// The orbital shuttle's hangar pad (a dark square 24 units across, north-west
// of the start), placed by the map as the other pads: the loader makes it
// after the landing pad and the outpost, so it has guid kMapShuttlePadGuid.  The world
// script runs the shuttle cycle on it (its codes 224 to 227 switch the pad's
// lights and sounds); the shuttle type "orbital_shuttle" (a white hull)
// gives the pad its dock time.
inline constexpr const char* kShuttlePadType = "sample_shuttle_pad";
inline constexpr float kShuttlePadPlace[2] = {-45.0f, 50.0f};
inline constexpr uint16_t kMapShuttlePadGuid = 4;
inline constexpr const char* kShuttleType = "orbital_shuttle";
// A tech plant (a grey platform) with its force dome: the dome finds the
// plant once the map's objects are loaded and makes its generator (a dark
// post 10 units north of it, whose barrier slab rises when the dome goes
// up).  The built-in world raises the dome: its shell, a ring 65 units
// round the plant, then stops whoever walks into it.  The map places the
// plant (kMapFacilityGuid) 110 units east of the origin; the dome is the
// world's.
inline constexpr const char* kFacilityType = "sample_tech_plant";
inline constexpr float kFacilityPlace[2] = {110.0f, 0.0f};
inline constexpr uint16_t kMapFacilityGuid = 5;
inline constexpr const char* kForceDomeType = "sample_force_dome";
inline constexpr const char* kDomeGeneratorType = "force_dome_generator";
// An advertising billboard (a wide upright panel facing east) north of the
// start, placed by the map as the pads are, so that it has the map's mesh
// state its client object measures and switches.  Its face's material is
// "null", the place an advertisement goes: the swap package "base" shows the
// billboard's own picture there, and a downloaded creative takes the place
// through "ad_swap".  Its type sorts after the pads', so they keep their guids.
inline constexpr const char* kBillboardType = "sample_wall_billboard";
inline constexpr const char* kBillboardFaceMaterial = "null";
inline constexpr const char* kBillboardBaseMaterial = "sample_billboard_base";
inline constexpr float kBillboardPlace[2] = {-8.0f, 20.0f};
// A terminal selling the rifle and its ammunition, and a facility's capture
// terminal: a peer's object-create message of either type makes the
// program's client terminal (its catalogue, ambient key and hack messages).
inline constexpr const char* kTerminalType = "sample_terminal";
inline constexpr const char* kCaptureTerminalType = "sample_capture_terminal";
// A locker (a tall grey cabinet, of the terminal kind) the world makes
// south-east of the training hall, and its container (a locker container
// without a body of its own) with a rifle and a box of rounds in it: the
// player's use of the locker has the world open the container's viewer
// beside his own inventory.  Beside it lies a soldier of the player's empire
// the world lets fall there, whose use opens the corpse viewer over what he
// carried.
inline constexpr const char* kLockerType = "sample_locker";
inline constexpr const char* kLockerContainerType = "sample_locker_container";
inline constexpr float kLockerPlace[2] = {-12.0f, -26.0f};
inline constexpr float kCorpsePlace[2] = {-8.0f, -24.0f};
// A medical terminal: it works on whoever stands near it, with no screen.
inline constexpr const char* kMedicalTerminalType = "sample_medical_terminal";
// A repair terminal south-east of the start, which mends armour and ground
// vehicles and makes its recharge companion ("ground_vehicle_recharge_terminal")
// when it is created; the world answers a hurt player's use of it.
inline constexpr const char* kRepairTerminalType = "sample_repair_terminal";
// A pain terminal the world places in the outpost (it must stand in a
// building) for empire 2: within 5 m of it a soldier of another empire is
// told he is being hurt, and its warning hum plays.
inline constexpr const char* kPainTerminalType = "sample_pain_terminal";
// The outpost's slot the world puts it in, and where it stands from the
// outpost's middle: at its north-west corner, 3 m from the path along the
// outpost's north side.
inline constexpr unsigned kPainTerminalSlot = 8;
inline constexpr float kPainTerminalOffset[2] = {-4.0f, 4.0f};
// The outpost's main terminal, which the world puts in the slot below: its
// monolith alert is on while the zone's capture list names the outpost (the
// world sends such a list a while after the player arrives and clears it
// later).
inline constexpr const char* kMainTerminalType = "sample_main_terminal";
inline constexpr unsigned kMainTerminalSlot = 9;
// The outpost's spawn tube (a dark post at its south-west corner), which the
// world puts in the slot below: a building with a usable spawn tube lets its
// main terminal take a squad leader's orders.
inline constexpr const char* kSpawnTubeType = "sample_spawn_tube";
inline constexpr unsigned kSpawnTubeSlot = 10;
// The outpost is of the player's empire; a squad leader of it uses its main
// terminal.  Asked in chat with the line below, Tarn hands the player the
// lead of his squad.
inline constexpr int kOutpostEmpire = 1;
inline constexpr const char* kSquadLeadQuestion = "Tarn, may I lead the squad?";
// Asked in chat with this line, Tarn invites the player into his outfit.
inline constexpr const char* kOutfitQuestion = "Tarn, does your outfit take new members?";
// The player's friend and the player he ignores for a while, as the world
// keeps his lists.
inline constexpr const char* kSampleFriend = "Kessa";
inline constexpr const char* kSampleIgnored = "Drogan";
// A vehicle terminal selling the buggy and a battle-frame terminal selling
// the sample frame, both beside the creation pad where a bought vehicle
// appears (turned a quarter round, two units ahead): using either opens
// its screen; offline a bought buggy is made on the pad.
inline constexpr const char* kVehicleTerminalType = "sample_vehicle_terminal";
inline constexpr const char* kFrameTerminalType = "sample_frame_terminal";
inline constexpr const char* kCreationPadType = "sample_vehicle_pad";
// The battle frame the frame terminal sells; one stands parked north of
// the aircraft (an upright box on its own mesh and physics model, one
// pilot seat): the program builds its frame client object, which walks,
// runs, turns in place and flies on its flight pack while driven.
inline constexpr const char* kFrameType = "sample_frame";
// Its flight pack, a slab on its back whose effect package holds the jets
// (idle, and the upward thrust and flame).
inline constexpr const char* kFramePackType = "sample_frame_pack";
// The frame's two legs, each a box on its foot bone under the hull, left
// (+y) then right; the record names the bones, so a walking frame measures
// its strides, footfalls and lean to the ground from them.
struct FrameFoot {
    const char* bone;
    float y;
};
inline constexpr FrameFoot kFrameFootBones[2] = {{"Bip01_L_Foot", 0.9f}, {"Bip01_R_Foot", -0.9f}};
// The frame's record keys and its mesh (the hull on bone 1, the legs on
// the foot bones).
std::vector<std::pair<std::string, std::string>> FrameRecordKeys();
MeshFile FrameMeshFile();
// The aircraft's mesh: its hull, skid feet and the bones its flight turns.
MeshFile FlyerMeshFile();
// The tilting aircraft's mesh: the same hull in its own colour, with the
// engine, gear and tail bones.
MeshFile TiltingFlyerMeshFile();
// The frame's two arms, left (+y) then right, each turning on a yaw bone at
// the shoulder and a pitch bone within it, with the arm's box on the pitch
// bone and a hand bone at its end where the arm gun hangs.  The pilot's
// seat works both arm mounts (weapon mounts 1 and 2, child slots 2 and 3
// after the two seats): the arms turn where the pilot looks.
struct FrameArm {
    const char* yawBone;
    const char* pitchBone;
    const char* handBone;
    float y;
    uint32_t slot;
};
inline constexpr FrameArm kFrameArms[2] = {
    {"arm_l_yaw", "arm_l_pitch", "arm_l_hand", 1.9f, 2},
    {"arm_r_yaw", "arm_r_pitch", "arm_r_hand", -1.9f, 3},
};
inline constexpr float kFrameShoulderHeight = 4.0f;
inline constexpr float kFrameArmLength = 2.0f;
// The gun each arm carries (a dark barrel hung by its root), made in the
// frame's arm slots by the world script.
inline constexpr const char* kFrameArmGunType = "sample_arm_gun";
std::vector<std::pair<std::string, std::string>> FrameArmGunRecordKeys();
MeshFile FrameArmGunMeshFile();
// Its leg clips in the loose animation pack (standing, walking and running
// both ways, strafing both ways; a planted foot slides back at the speed of
// the state) and the package that names them by state.
std::vector<animwriter::PackAnimation> BuildFrameAnimations();
std::string FramePackageText();
// The frame's hit spheres ("frame_hit_detection.lst").
std::string FrameHitDetectionText();
// The ground's material.
inline constexpr const char* kGroundMaterial = "sample_ground";
inline constexpr const char* kWaterMaterial = "sample_water";
inline constexpr const char* kSkyMaterial = "sample_sky";
// The render state of those three materials and of the objects' (see
// ObjectMeshMaterials): drawn unlit, in their vertex colours.
inline constexpr const char* kPrelitState = "sample_prelit";
// The ground spans kGroundCells x kGroundCells cells of kCellSize units,
// centred on the mesh's origin: a flat plateau of kPlateauRadius round the
// origin (where the beacon stands), hills beyond it and a lake whose water
// stands at kWaterLevel.
inline constexpr int kGroundCells = 16;
inline constexpr float kCellSize = 64.0f;
inline constexpr float kPlateauRadius = 160.0f;
inline constexpr float kLakeCentre[2] = {250.0f, 40.0f};
inline constexpr float kLakeRadius = 110.0f;
inline constexpr float kWaterLevel = -10.0f;
// The sky: a dome mesh of its own, which the weather draws round the camera
// (a map without a sky record gets the sky of this name).
inline constexpr const char* kSkyName = "skydome1";
inline constexpr float kSkyRadius = 800.0f;

// The ground's height at a point of the mesh (origin-relative).
float GroundHeight(float x, float y);

// A file of the start-up pack as it stands.
struct SampleFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> BuildGameObjects();
// The missions database: two short training missions of our own,
// "training_basics" and "training_timing" (their texts are
// ui/missions_<name>.str).
std::vector<uint8_t> BuildMissions();
// The awards database: a few awards of our own, with and without
// requirements, for every empire and for one; the records (name, text) and
// the compiled section.
std::vector<std::pair<std::string, std::string>> SampleAwardRecords();
std::vector<uint8_t> BuildAwards();
// The "timedhelp" section: one record per first-time situation.
std::vector<uint8_t> BuildTimedHelp();
// The UI sources of tools/samplecontent/ui (the string table "strings.str"
// among them), embedded when the build is configured.
std::vector<SampleFile> BuildUiSources();
std::vector<uint8_t> BuildMaterials();
// "renderstate.adb" (the map materials' render state) and "stages.adb" (the
// texture-stage setup "default0").
std::vector<uint8_t> BuildRenderStates();
std::vector<uint8_t> BuildStageSetups();

// "light3d.adb": the object views' light setups "character_view" and
// "planet_view".
std::vector<uint8_t> BuildLightSetups();

// The UI's materials: "ui_null" (every untextured quad), the glyph cache's
// "cachedfont1_mat" ... "cachedfont1024_mat" and the weather overlay's.
inline constexpr int kCachedFontMaterials = 1024;
std::vector<std::string> UiMaterialNames();
// The UI's placeholder pictures: one flat colour per material, written as
// loose "<material>.dds" files.
struct UiPicture {
    const char* material;
    uint32_t argb;
};
std::vector<UiPicture> UiPictures();
// The colour of the overhead map's background tiles of Ithran's map.
inline constexpr uint32_t kMapTileColour = 0xFF3A7A5A;
// The sample news file: two articles.
std::vector<uint8_t> BuildNewsFile();
// An 8 x 8 picture of one colour.
std::vector<uint8_t> FlatTexture(uint32_t argb);
// The UI's mouse cursor: a white arrow with a black rim on a transparent
// square, its tip at the top-left texel.
inline constexpr const char* kCursorMaterial = "ui_cursor_arrow";
inline constexpr uint32_t kCursorSide = 32;
std::vector<uint8_t> BuildCursorTexture();
// An item's picture on the shortcut bar, named "ui_icon_" and the item's
// class: the sample rifle's.
inline constexpr const char* kRifleIconMaterial = "ui_icon_sample_rifle";
inline constexpr uint32_t kItemIconSide = 32;
std::vector<uint8_t> BuildRifleIcon();
// The character creation page's head pictures ("ui_heads_male.dds",
// "ui_heads_female.dds"): a face per head-grid cell, kHeadCellWidth x
// kHeadCellHeight texels each, the skin changing across the five columns,
// the hair down the rows.
inline constexpr const char* kMaleHeadsMaterial = "ui_heads_male";
inline constexpr const char* kFemaleHeadsMaterial = "ui_heads_female";
inline constexpr int32_t kHeadColumns = 5;
inline constexpr int32_t kMaleHeadRows = 11;
inline constexpr int32_t kFemaleHeadRows = 10;
inline constexpr uint32_t kHeadCellWidth = 48;
inline constexpr uint32_t kHeadCellHeight = 23;
inline constexpr uint32_t kHeadAtlasWidth = 256;
inline constexpr uint32_t kHeadAtlasHeight = 256;
std::vector<uint8_t> BuildHeadTexture(bool male);
std::vector<uint8_t> BuildMapMesh();
// The map mesh's box tree over its ground section (the water stays out: a
// ray meets the lake's bed).
MeshChunkPayload BuildGroundBoxTree();
std::vector<uint8_t> BuildSkyMesh();
std::vector<uint8_t> BuildGroundTexture();
std::vector<uint8_t> BuildWaterTexture();
std::vector<uint8_t> BuildSkyTexture();
std::vector<uint8_t> BuildMapContents();
// "distribution.lst": the ground cover's choices for the surface
// "jungle_grass".
std::vector<uint8_t> BuildGroundCoverDistribution();
// The weather's textures (storms, clouds, bolts) and sounds.
std::vector<SampleFile> BuildWeatherFiles();
// The voice macros' phrase sounds, generated tones named as the voice
// macro plays them ("VTacRequest_female_03.wav"): every phrase of the sample
// voice catalogue with a sound, both sexes, voices 1 to 5.
std::vector<SampleFile> BuildVoiceMacroSounds();
// The 3-D sample bank "3dsounds" (its ".wav" and ".idx" files, loose in the
// content folder): the options window's test voices "VVW_male_01.wav" ...
// "VVA_male_01.wav", one short generated tone each, a step higher each.
inline constexpr const char* kVoiceBank = "3dsounds";
std::vector<std::string> VoiceTestSampleNames();
bool WriteVoiceBank(const std::string& folder, std::string& error);
// The default key-map scripts of the nine key-map sets
// ("default_global_keymap.lst" ... "default_bfm_keymap.lst"): W, A, S and D
// move on foot and in vehicles.
std::vector<SampleFile> BuildKeyMapFiles();
// The actions each set's default key map binds, in file order, by set
// (global, overhead, general, soldier, heavy exosuit, vehicle, ground, air,
// battle frame): the rows of the options window's key-map page
// ("ui_keymapoptions.inc" among the UI sources).
std::vector<std::vector<std::string>> SampleKeyMapActions();

// The five physics batch files the physics factory runs at start, by name
// ("physics_material.lst" ... "physics_force_dome.lst"), in the phys_
// language: materials and their pairs, the soldier ("player", "avatar_fixed"),
// a four-wheeled buggy, the barriers and the force domes' triangle soups.
struct PhysicsFile {
    const char* name;
    std::string text;
};
std::vector<PhysicsFile> BuildPhysicsFiles();

// The placed objects' records (and the "barrier" type the client makes its
// barriers of), meshes and places, offset from the beacon on the plateau.
void AddObjectRecords(DbCompiler& compiler);
std::vector<SampleFile> BuildObjectMeshes();
// Every material the object meshes (and the shifter's) draw with, once each:
// their vertices carry their colours and no normals, so each of these gets a
// material record that draws it unlit.
std::vector<std::string> ObjectMeshMaterials();
// The vehicle creation pad's floor, which its type's name finds.
MeshFile VehiclePadMeshFile();
// The objects the map itself places, as its portal system's items outside:
// the client's map loader makes each from its mesh state before the map is
// loaded (so the buildings among them are in the zone's building registry,
// with their spheres of influence and benefits), handing out guids from 1 in
// type-name order, and the built-in world addresses them by the same guids
// (the world script's "map" lines).
struct MapItem {
    const char* type;    // the object's type
    const char* mesh;    // its mesh and the mesh's own material
    float x, y;          // origin-relative
    float half, height;  // half the footprint and the height, for the leaf
};
std::vector<MapItem> MapItems();
// The guid the loader gives the map's object of this type; 0 when the map
// places none.
uint16_t MapItemGuid(const std::string& type);
// Gives the map mesh (whose mesh has the map's name) a portal system whose
// items outside are MapItems().
void AddMapDoor(MeshFile& file);
struct ObjectPlace {
    const char* type;
    float x;
    float y;
};
std::vector<ObjectPlace> ObjectPlaces();
void AddObjectPlacements(mapcontentswriter::MapContentsWriter& writer);

// The zone data: a "map" record for every zone map the client loads zone
// data from (continents, sanctuaries, training ranges, islands, caverns),
// an empty contents file for each map that is no cavern, and facilities,
// links and warpgates on the continent kFeaturedZoneMap (zone "z4"), with
// warpgates to the AU sanctuary ("map12") and to "map05".
inline constexpr const char* kFeaturedZoneMap = "map04";
// Its zone number, and the zone-data guids of the buildings the world
// script's capture lines name (numbered in the contents file's order).
inline constexpr unsigned kFeaturedZone = 4;
// Ithran's climate is arid, so its storms are sand.  The built-in world's
// second world holds the same continent as Fennow (zone "z5"), whose
// temperate climate makes its storms rain; the weather lines of the world
// script carry a cell for each.
inline constexpr unsigned kRainZone = 5;
inline constexpr uint16_t kIthranAmpGuid = 1;
inline constexpr uint16_t kIthranTowerGuid = 2;
inline constexpr uint16_t kIthranTechGuid = 3;
// Where the world tells of fighting on the featured continent: by its tech
// plant (the continent's own coordinates), far from where the player stands.
inline constexpr float kHotSpotPlace[2] = {4200.0f, 3560.0f};
// The cryo facility, the enemy's (kHostileEmpire) from the start: asked in
// chat with the line below, Tarn starts his and the player's empire's hack
// of it, whose timer runs kCaptureSeconds on the overhead map's facility
// page and on the capture terminal; when it runs out the facility is their
// empire's.
inline constexpr uint16_t kIthranCryoGuid = 4;
inline constexpr unsigned kCaptureSeconds = 30;
inline constexpr const char* kCaptureQuestion = "Tarn, take the cryo facility!";
std::vector<std::string> ZoneMapNames();
void AddZoneMapRecords(DbCompiler& compiler);
std::vector<SampleFile> BuildZoneMapContents();

// The built-in world's script for the map (a loose text file of the content
// folder): another soldier's chat lines and his walk around a loop beside the
// placed objects, and his answer to the player's chat; then the vehicles it
// parks on the pads (kScriptVehicles, made by its create lines), its
// vehicle terminal's answers (the screen opened, an order served) and the
// others', and last the tech plant of kFeaturedZone changing hands.
inline constexpr const char* kWorldScriptFile = "world_sample.txt";
std::string BuildWorldScript();
struct ScriptVehicle {
    const char* name;
    const char* type;
    float x;
    float y;
    int heading;
};
std::vector<ScriptVehicle> ScriptVehicles();
// The buggy the script's vehicle terminal makes on its creation pad when the
// player orders one (its "on" create line: the first order only).
ScriptVehicle ScriptOrderedVehicle();
// The tilting aircraft the script parks (its last line).
ScriptVehicle ScriptTiltingAircraft();
// The turret the script sets up west of the soldier's loop (its last line),
// near enough that he walks into its range.
ScriptVehicle ScriptTurret();
// The flail the script parks deployed (kFlailType).
ScriptVehicle ScriptFlail();
// The gun buggy the script parks (kGunBuggyType).
ScriptVehicle ScriptGunBuggy();
// A buggy of another empire (kHostileEmpire) the script parks south-east of
// the outpost: the radar shows it in the enemy's colour to a player inside
// the outpost's sphere of influence, and not outside it.
inline constexpr int kHostileEmpire = 2;
ScriptVehicle ScriptHostileBuggy();
// A busy world for measuring the frame: the same script, and
// kBusySoldiers soldiers walking small rounds north of the start and
// kBusyBuggies buggies driving a ring round the plateau, each object's
// state once a second for kBusySeconds.
inline constexpr const char* kBusyWorldScriptFile = "world_sample_busy.txt";
inline constexpr int kBusySoldiers = 25;
inline constexpr int kBusyBuggies = 25;
inline constexpr int kBusySeconds = 180;
std::string BuildBusyWorldScript();
// Another player of the sample world (the script's last lines): his soldier
// kOtherPlayerName walks to his buggy kOtherPlayerBuggy, drives a round of
// OtherPlayerRoundSeconds() south-east of the start, climbs out and fires
// kOtherPlayerShots rounds east (projectiles "other_shot_N" the world makes,
// flies and deletes), then drives it three times more a minute in;
// and a storm cell over the start the world reports
// twice for a while and withdraws again.
inline constexpr const char* kOtherPlayerName = "other_player";
inline constexpr const char* kOtherPlayerBuggy = "other_buggy";
inline constexpr int kOtherPlayerShots = 3;
double OtherPlayerRoundSeconds();
std::string BuildOtherPlayerLines();

// Appends a closed box (corners lo, hi) in both windings, lit by its
// vertex colour, to a section and widens the section's bounds.
void AppendSolidBox(MeshFileSection& section, const std::array<float, 3>& lo,
                    const std::array<float, 3>& hi, uint32_t argb);

// The soldiers' models: the body of each empire's and sex's light and
// standard-issue suits ("aumlite", "olfsi", ...) on a skeleton with the bones
// the client hangs the head and the pieces on, and the heads of those suits
// (head numbers 0 to 4, "AUlite_m_head_a", "female_head_c", ...).
std::vector<MeshFile> SoldierMeshFiles();
// The heavy suits ("auhev", "olhev", "zuhev": one per empire for both sexes,
// on the light suit's skeleton), the OL heavy suit's shield shell
// ("olhev_shield") and the coffins the released dead become ("coffin_au" ...).
std::vector<MeshFile> HeavySoldierMeshFiles();
// The soldiers' body clips (loose pack "anims.ubr": "soldier_stand",
// "soldier_walk", ...), the (clip, animation name) pairs the packages bind
// for the bare hands and every grip, and a package's record: the client
// plays the light suits' bodies from "olmlite" and "olflite", the heavy
// suits' from "auhev", "olhev" and "zuhev".
std::vector<animwriter::PackAnimation> BuildSoldierAnimations();
std::vector<std::pair<std::string, std::string>> SoldierClipSlots();
std::string SoldierPackageText(const std::string& package);
// The head skin materials the client swaps in ("maleheada" ...).
std::vector<std::string> SoldierSkinMaterials();

// A shifter, made from the console ("ic_create sample_shifter 1032 1021 sur
// 9004"): a small four-legged creature whose body ("Bip01_Body") and head
// ("Bip01_Neck") are rigid parts.  Its 25 clips ("sample_shifter_idle1" ...)
// are the loose pack "anims.ubr" of the content folder; the package
// "sample_shifter" of "apackage.adb" binds them under the slot names the
// client plays ("idle1" ... "shield_end").
inline constexpr const char* kShifterType = "sample_shifter";
inline constexpr const char* kAnimationPack = "anims.ubr";
std::vector<std::pair<std::string, std::string>> ShifterRecordKeys();
void AddShifterRecord(DbCompiler& compiler);
// A deployable artillery vehicle west of the squad's first waypoint (the
// buggy's body and wheels under the class name the vehicle kinds know), its
// mortar on the driver's mount loaded with lobbed shells.  The world parks
// it deployed; the player who joins Tarn's squad and sits in it sees an aim
// mark for the waypoint.
inline constexpr const char* kFlailType = "flail";
inline constexpr const char* kFlailGunType = "sample_flail_mortar";
inline constexpr const char* kFlailAmmoType = "sample_flail_ammo";
inline constexpr const char* kFlailShellType = "sample_flail_shell";
// The mortar's mount: the child slot after the driver's seat.
inline constexpr unsigned kFlailGunSlot = 1;
// Each record: (type, keys), the vehicle first.
using SampleRecord = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;
std::vector<SampleRecord> FlailRecords();
void AddFlailRecords(DbCompiler& compiler);
// The gun buggy the script parks north-east of the vehicle pad: the buggy's
// body with a turret on its back, its driver's seat and a gunner's seat
// (door on the right) whose weapon mount turns the turret where the gunner
// looks; its gun, made in the mount's child slot after the two seats, fires
// the rifle's rounds from a belt of kGunBuggyRounds.
inline constexpr const char* kGunBuggyType = "sample_gun_buggy";
inline constexpr const char* kGunBuggyGunType = "sample_turret_gun";
inline constexpr unsigned kGunBuggyGunSlot = 2;
inline constexpr int kGunBuggyRounds = 100;
std::vector<SampleRecord> GunBuggyRecords();
void AddGunBuggyRecords(DbCompiler& compiler);
MeshFile GunBuggyMeshFile();
MeshFile GunBuggyGunMeshFile();
// The slot names in the client's order, one clip each.
std::vector<std::string> ShifterSlotNames();
MeshFile ShifterMeshFile();
SampleFile BuildShifterMesh();
std::vector<animwriter::PackAnimation> BuildShifterAnimations();
// The package's record (console lines) and the compiled "apackage.adb".
std::string ShifterPackageText();
std::vector<uint8_t> BuildAnimationPackages();
// Its pain and death cries and its footstep.
std::vector<SampleFile> BuildShifterSounds();

// The orbital shuttle's hangar pad and its shuttle (SampleShuttlePad.cpp):
// their records, sounds, the shuttle's clips ("orbital_shuttle_liftoff" and
// "orbital_shuttle_land" in the loose pack) and its package's record, and
// the world script's lines: the shuttle made on the pad, one shuttle cycle.
void AddShuttlePadRecords(DbCompiler& compiler);
std::vector<std::pair<std::string, std::string>> ShuttleRecordKeys();
MeshFile ShuttleMeshFile();
std::vector<SampleFile> BuildShuttlePadSounds();
std::vector<animwriter::PackAnimation> BuildShuttleAnimations();
std::string ShuttlePackageText();
std::string BuildShuttleCycleLines();

// The sample vehicles' effects (SampleVehicleEffects.cpp): the buggy's
// package's (key, effect) rows, the buggy's, the shuttle's and the frame
// pack's package records and the two compiled databases "effects.adb" and "epackage.adb".
// Lights, exhaust, glow and smoke loop; the seat and explosion bursts end by
// themselves.
std::vector<std::pair<std::string, std::string>> BuggyEffectRows();
std::string BuggyEffectPackageText();
std::string BillboardEffectPackageText();
// The swap packages of the buggy's paint ("au", "ol", "zu", "gen",
// "blackops", each also with "_low"); each swaps the body's material for
// "sample_buggy_<package>".
std::vector<std::string> BuggySwapPackages();
// The materials those packages put on the body, one per package in the same
// order ("sample_buggy_au", ...): the content defines each of them, as it
// does the meshes' own.
std::vector<std::string> BuggyPaintMaterials();
std::string BuggyWreckEffectPackageText();
MeshFile BuggyWreckMeshFile();
std::string ShuttleEffectPackageText();
// The shuttle pad's eight warning lights ("lights1" to "lights8").
std::string ShuttlePadEffectPackageText();
std::string FramePackEffectPackageText();
// The main terminal's red glow under its "monolith_alert" key.
std::string MainTerminalEffectPackageText();
// The effect scripts the packages name: (effect name, script).
std::vector<std::pair<std::string, std::string>> VehicleEffectScripts();
std::vector<SampleFile> BuildVehicleEffects();

// Writes every file into the folder (made when missing).  False, with the
// reason in `error`, when a file can't be written.
[[nodiscard]] bool WriteSampleContent(const std::string& folder, std::string& error);

}  // namespace samplecontent
