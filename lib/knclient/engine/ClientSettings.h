#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/files/IniFile.h"

class ClientSettingsEngine;

// The client's graphics, weather, audio, animation, language and login-server
// settings, the command-line values and the four flag words the whole client
// switches on. machine.ini holds everything but the login servers, which come
// from client.ini. A missing file or key gives the defaults of the reading
// table, not the initial values the record is constructed with. Main thread
// only.
class ClientSettings {
public:
    // The four flag words. This header names every bit the client uses; no
    // other file keeps its own copy of one.
    //
    // State word (debug word A: the window and input state and the debug
    // drawing switches the console commands set).
    static constexpr uint32_t kStateShowCollision = 0x2;
    static constexpr uint32_t kStateFocusLost = 0x4;
    static constexpr uint32_t kStateShowPhysics = 0x8;
    static constexpr uint32_t kStateShowSpherePacks = 0x40;
    static constexpr uint32_t kStateShowProjectiles = 0x200;
    static constexpr uint32_t kStateShowDamageRadius = 0x400;
    static constexpr uint32_t kStateShowNetworkPlayers = 0x10000;
    static constexpr uint32_t kStateShowNetworkVehicles = 0x20000;
    static constexpr uint32_t kStateShowSkeletons = 0x40000;
    // Set at start-up, so the first mouse set-up is exclusive; the same bit is
    // "window active".
    static constexpr uint32_t kStateExclusiveMouse = 0x20;
    static constexpr uint32_t kStateWindowActive = kStateExclusiveMouse;
    static constexpr uint32_t kStateScreenshot = 0x80;
    static constexpr uint32_t kStateFocusReturned = 0x2000;  // the four frames after
    static constexpr uint32_t kStateMusic = 0x800000;
    // Set exactly while the current zone is a virtual training zone.
    static constexpr uint32_t kStateTrainingZone = 0x800;
    // A special view (night vision, zoom) that shows cloaked objects; the
    // ball-gun light sets it together with kStateBallGunView.
    static constexpr uint32_t kStateSpecialView = 0x100000;
    static constexpr uint32_t kStateTeleportView = 0x200000;
    static constexpr uint32_t kStateBallGunView = 0x8000000;
    // Handed to the zip-line manager with the player's sphere every frame.
    static constexpr uint32_t kStateZipLine = 0x8000;
    // Option word (feature word B: feature and debug display switches).
    // The physics debug draw's own switches (no command sets them): each
    // vehicle's fixed-body parts and pieces, and the box of its body.
    static constexpr uint32_t kOptionShowPhysicsParts = 0x1;
    static constexpr uint32_t kOptionShowBattleFrameDamage = 0x2;
    static constexpr uint32_t kOptionShowPhysicsBox = 0x4;
    static constexpr uint32_t kOptionFloatingPointTraps = 0x10 | 0x20 | 0x40 | 0x80 | 0x100;
    static constexpr uint32_t kOptionExternalCamera = 0x400;
    static constexpr uint32_t kOptionShowPlayerPrediction = 0x800;
    static constexpr uint32_t kOptionShowVehiclePrediction = 0x1000;
    static constexpr uint32_t kOptionDdsVehicles = 0x10000;
    static constexpr uint32_t kOptionDeviceLost = 0x40000;
    static constexpr uint32_t kOptionShowHits = 0x200000;
    static constexpr uint32_t kOptionShowCentroids = 0x400000;
    static constexpr uint32_t kOptionVideo1 = 0x800000;
    static constexpr uint32_t kOptionVideo2 = 0x1000000;
    static constexpr uint32_t kOptionShowJoystick = 0x2000000;
    static constexpr uint32_t kOptionShowHitSpheres = 0x4000000;
    // The vehicle creation pads show their trigger areas (no command sets it).
    static constexpr uint32_t kOptionShowPadAreas = 0x8000000;
    // System word (option word C).
    static constexpr uint32_t kSystemShowFootsteps = 0x8;
    static constexpr uint32_t kSystemShowAudioEmitters = 0x10;
    static constexpr uint32_t kSystemAudioDisabled = 0x40;
    static constexpr uint32_t kSystemTier2 = 0x100;
    static constexpr uint32_t kSystemTier3 = 0x200;
    static constexpr uint32_t kSystemTier4 = 0x400;
    static constexpr uint32_t kSystemMemoryStatistics = 0x800;
    static constexpr uint32_t kSystemVehicleAnimsOff = 0x1000;
    static constexpr uint32_t kSystemMappedFilesForced = 0x2000;
    // Texture release allowed: not running on the one old system that can't.
    static constexpr uint32_t kSystemTextureRelease = 0x4000;
    // Toggled by the chat command "/showprofile".
    static constexpr uint32_t kSystemProfileDisplay = 0x8000;
    // Display word: the low nine bits mirror the engine's render layers.
    static constexpr uint32_t kDisplaySky = 0x1;
    static constexpr uint32_t kDisplayDetailWeb = 0x40;
    static constexpr uint32_t kDisplayDetailFlora = 0x80;
    // The game's client objects and the UI's render layers.
    static constexpr uint32_t kDisplayDynamicObjects = 0x8;
    static constexpr uint32_t kDisplayUILayer = 0x100;
    static constexpr uint32_t kDisplayLayerBits = 0x1FF;
    // The full-screen overhead map is open: the world is not drawn.
    static constexpr uint32_t kDisplayOverheadMap = 0x200;
    // The day cycle drives the current light (cleared while a special view
    // has its own light; the same bit as kDisplayLitLayer).
    static constexpr uint32_t kDisplayDayCycleLight = 0x400;
    // The training-map bit (0x800) and the special-view bits (0x100000,
    // 0x200000, 0x8000000) live in the state word, not here: the session and
    // map loading keep them there (kStateTrainingZone, kStateSpecialView...).
    static constexpr uint32_t kDisplayHelpHints = 0x1000;
    static constexpr uint32_t kDisplaySync = 0x2000;
    static constexpr uint32_t kDisplayTripleBuffer = 0x4000;
    static constexpr uint32_t kDisplayDxt1 = 0x8000;
    static constexpr uint32_t kDisplayDxt5 = 0x10000;
    static constexpr uint32_t kDisplayWarpgate = 0x20000;
    static constexpr uint32_t kDisplayCombinedMesh = 0x40000;
    // The current map is a cavern (its name begins "ugd").
    static constexpr uint32_t kDisplayCavern = 0x1000000;
    // The cavern fog limit applies (the cavern "ugd04").
    static constexpr uint32_t kDisplayCavernFog = 0x2000000;
    // The network-traffic log switch: decoded messages are dumped (callers
    // test it before NetMessage::LogTraffic).
    static constexpr uint32_t kDisplayNetworkTraffic = 0x4000000;
    static constexpr uint32_t kInitialDisplayFlags = 0x15FF;

    static constexpr int32_t kDefaultLoginPort = 45000;
    // The start-up program's built-in loopback server.
    static constexpr const char* kDefaultLoginHost = "127.0.0.1";

    enum Preset : int32_t { kRecommended = 0, kLow = 1, kMedium = 2, kHigh = 3, kCustom = 4 };

    struct LoginServer {
        std::string host;
        int32_t port = 0;
        bool operator==(const LoginServer&) const = default;
    };

    // The process's record.
    static ClientSettings& Get();

    // Engine facade (not owned; null until the engine exists).
    void SetEngine(ClientSettingsEngine* engine) { engine_ = engine; }
    ClientSettingsEngine* GetEngine() const { return engine_; }
    void SetFilePaths(const std::string& machineIni, const std::string& clientIni);

    void Load();
    void LoadVideo();
    void LoadWeather();
    void LoadAudio();
    void LoadAnims();
    void LoadLanguage();
    // The login entries of client.ini: an entry without a host, or with a
    // port that is no number from 1 to 65535, is named with its line and
    // skipped; with no entry at all the default login server serves.
    void LoadLoginServers();
    // "uber" when uber.ubr opens in `folder` (display bit 0x40000 set), else "".
    std::string CheckCombinedMeshFile(const std::string& folder);
    // A language of the client's language table ("en", "cn", "german", ...;
    // "english" and "chinese" as "en" and "cn"); any other text is refused
    // (false, logged) and the language stays.  The language names files.
    [[nodiscard]] bool SetLanguage(const std::string& text);
    // The language code a text names, or empty for one outside the table.
    static std::string KnownLanguage(const std::string& text);
    // Login server index = (clock milliseconds x 7) modulo the list length.
    void PickLoginServer(uint32_t clockMilliseconds);

    // Display word.
    bool IsFlagSet(uint32_t mask);
    uint32_t SetFlags(uint32_t mask, bool on);
    uint32_t ClearFlags(uint32_t mask);
    void RefreshLayerFlags();
    void SetLayerFlags(uint32_t word);
    void ApplyToEngine();
    // The name the other parts of the client use for ApplyToEngine.
    void Commit() { ApplyToEngine(); }

    // Setters: save writes the key to machine.ini. The restart-bound ones
    // (effects and texture quality, prefetch, texture type, colour depth,
    // sync, triple buffer, DDS vehicles, full-resolution classes) change the
    // active value only when neither save nor defer is given.
    void SetPerformance(int32_t preset, bool save, bool defer = false);
    void SetRenderClass(int32_t renderClass);
    void SetShadows(int32_t level, bool save, bool defer = false);
    void SetDecals(int32_t level, bool save, bool defer = false);
    void SetMeshDetail(int32_t level, bool save, bool defer = false);
    void SetEffectsQuality(int32_t level, bool save, bool defer = false);
    void SetTextureQuality(int32_t quality, bool save, bool defer = false);
    void SetPrefetch(int32_t level, bool save, bool defer = false);
    void SetTextureType(bool dxt5, bool save, bool defer = false);
    void SetColorDepth(int32_t bits, bool save, bool defer = false);
    void SetSync(bool on, bool save, bool defer = false);
    void SetTripleBuffer(bool on, bool save, bool defer = false);
    void SetDdsVehicles(bool on, bool save, bool defer = false);
    void SetFullResFlags(uint32_t classes, bool save, bool defer = false);
    void SetDetailWeb(bool on, bool save, bool defer = false);
    void SetWarpgateEffect(bool on, bool save, bool defer = false);
    void SetDetailFlora(int32_t count, bool save, bool defer = false);
    void SetMaxYon(int32_t value, bool save, bool defer = false);
    void SetWidth(int32_t value, bool save, bool defer = false);
    void SetHeight(int32_t value, bool save, bool defer = false);
    void SetFullResMaxBuffer(int32_t megabytes, bool save, bool defer = false);
    void SetMaxTextureMemoryPerFrame(int32_t megabytes, bool save, bool defer = false);
    void SetGammaBrightness(float value, bool save, bool defer = false);
    void SetGammaContrast(float value, bool save, bool defer = false);
    void SetWindowed(bool windowed, bool save, bool defer = false);
    void SetShorelines(bool on, bool save);
    void SetParticleEffects(bool on, bool save, bool defer = false);
    void SetCloudEffects(bool on, bool save, bool defer = false);
    void SetUseVehicleAnims(bool on, bool save, bool defer = false);
    void SetVideo1(bool on);
    void SetVideo2(bool on);
    bool GetShorelines() const { return shorelines; }

    // The record, initial values as constructed (before any file is read).
    int32_t preset = kMedium;
    uint32_t stateFlags = 0;
    uint32_t optionFlags = 0;
    uint32_t systemFlags = 0;
    // Debug word: 0x1 stops the world simulation, 0x2 the physics step,
    // 0x20 runs the map's second object pass offline, 0x8000000 turns the
    // physics trace and its log file on. The physics trace bit lives here,
    // not in the state word, where 0x8000000 is the ball-gun view.
    static constexpr uint32_t kDebugSimulationOff = 0x1;
    static constexpr uint32_t kDebugPhysicsOff = 0x2;
    static constexpr uint32_t kDebugSecondObjectPass = 0x20;
    static constexpr uint32_t kDebugPhysicsTrace = 0x8000000;
    uint32_t debugFlags = 0;
    int32_t maxYon = 1024;
    uint32_t weatherFlags = 3;  // 1 particle effects, 2 cloud effects
    uint32_t displayFlags = kInitialDisplayFlags;
    float weatherViewpoint[3] = {0, 0, 0};
    int32_t detailFloraCount = 0;
    int32_t detailFloraDensity = 256;
    IniFile machineFile;
    IniFile clientFile;
    bool windowed = false;
    int32_t width = 1024;
    int32_t height = 768;
    int32_t colorDepth = 32;
    float dayCycleFactor = 1.0f;
    std::string playerName;
    std::string loginToken;
    std::string world;
    std::string character;  // the C: value
    std::string language = "en";
    bool languageForced = false;
    int32_t meshDetail = 0;
    bool meshDetailHigh = false;
    int32_t renderClass = 0;
    int32_t shadowLevel = 0;
    int32_t decalLevel = 0;
    int32_t effectsLevel = 1;
    int32_t effectLimits[3] = {100, 100, 100};
    float gammaLevels[3] = {255.0f, 255.0f, 255.0f};
    float gammaBrightness = 1.0f;
    float gammaContrast = 0.0f;
    int32_t fullResBuffer = 64;
    int32_t textureMemoryPerFrame = 32;
    uint32_t fullResClasses = 0;
    int32_t prefetch = 0;
    int32_t textureQuality = 0;
    bool shorelines = false;
    uint32_t fileFullResClasses = 0;
    int32_t fileEffectsLevel = 0;
    int32_t fileTextureQuality = 0;
    int32_t filePrefetch = 0;
    bool fileTripleBuffer = false;
    bool fileDdsVehicles = false;
    bool fileSync = false;
    bool fileDxt5 = false;
    int32_t fileColorDepth = 0;
    int32_t max3dSamples = 16;
    int32_t loginServerIndex = 0;
    std::vector<LoginServer> loginServers;
    // client.ini has login entries (usable or not): the user named servers.
    bool loginServersListed = false;
    float cavernFogLimit = 0.0f;
    uint32_t cavernLightColor = 0;

private:
    void ApplyEffectLimits();
    void SwitchLayers(uint32_t mask, bool on);
    void SetDisplayBit(uint32_t bit, bool on);
    void Write(const char* section, const char* key, const char* value) const;
    void WriteBool(const char* section, const char* key, bool value) const;
    void WriteInt(const char* section, const char* key, int32_t value) const;

    ClientSettingsEngine* engine_ = nullptr;
};
