/*
 * Holds the client's settings in memory, reads them from machine.ini and the login servers from
 * client.ini, and hands them to the engine. SetFilePaths names both files, so it comes before the
 * loads. Several settings exist twice: the field with the file prefix holds what was last read or
 * chosen, the plain field or flag bit what is in force, and a setter's save and defer arguments
 * decide which of them changes. Layer bits in the display word are also switched in the engine
 * once one is attached; before that the word alone keeps them.
 */
#include "knclient/engine/ClientSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <span>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/text/PrintableText.h"
#include "knclient/engine/ClientSettingsEngine.h"

namespace {

constexpr const char* kVideo = "video";
// The reader's section is "Weather"; names match without regard to case and
// the writers use the lower-case form.
constexpr const char* kWeather = "weather";
constexpr const char* kAudio = "Audio";
constexpr const char* kAnims = "anims";
constexpr const char* kGame = "game";
constexpr const char* kUser = "user";
constexpr const char* kNetwork = "network";

// One list per text setting drives both the reading and the writing.
constexpr const char* kPresetNames[] = {"recommended", "low", "medium", "high", "custom"};
// The index is the stored level, so the order must stay: 0 low, 1 medium, 2 high. The effect limit
// rows follow the same order.
constexpr const char* kLevelNames[] = {"low", "medium", "high"};
constexpr const char* kPrefetchNames[] = {"none", "low", "medium", "high", "all"};
// Runs from best to worst, unlike the other level lists: index 0 is high, and LoadVideo and
// SetMeshDetail both treat 0 as high.
constexpr const char* kMeshDetailNames[] = {"high", "medium", "low"};
// Shadows and decals are off ("none") or on, whatever level names them.
constexpr const char* kDetailNames[] = {"none", "low", "medium", "high"};
constexpr const char* kTextureTypeNames[] = {"dxt1", "dxt5"};

struct FullResKey {
    uint32_t bit;
    const char* key;
};
// Pairs each bit with its key in [video]; LoadVideo and SetFullResFlags both walk this table. A
// bit without a row, such as 0x2000, is neither read nor written, so a new class needs a row here
// to last beyond the session.
constexpr FullResKey kFullResKeys[] = {
    {0x4, "fullres_weapons"},
    {0x8, "fullres_vehicles"},
    {0x10, "fullres_objects"},
    {0x20, "fullres_soldiers"},
    {0x40, "fullres_building_textures"},
    {0x80, "fullres_building_lightmaps"},
    {0x100, "fullres_flora"},
    {0x200, "fullres_rocks"},
    {0x400, "fullres_effects"},
    {0x800, "fullres_samples"},
    {0x1000, "fullres_loose"},
    {0x4000, "fullres_bridges"},
    {0x8000, "fullres_map"},
    {0x40000000, "use_background_thread"},
};

// Effect limits by effects level: low, medium, high.
constexpr int32_t kEffectLimits[3][3] = {{50, 50, 100}, {100, 100, 200}, {200, 200, 200}};

// Counts below this switch the detail flora off altogether: 49 is off, 50 is on.
constexpr int32_t kDetailFloraThreshold = 50;
constexpr int32_t kMinimumLoginPort = 1024;
constexpr int32_t kOneMillion = 1000000;
// Megabyte counts above this would overflow the byte count.
constexpr int32_t kMaxMegabytes = 2147;
// What machine.ini may ask of the screen and the flora: a value outside is
// named with its line and the nearer limit taken.
constexpr int32_t kMinScreenWidth = 320;
constexpr int32_t kMinScreenHeight = 200;
constexpr int32_t kMaxScreenSide = 16384;
constexpr int32_t kMaxDetailFlora = 1000000;
constexpr double kGammaLimit = 10.0;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

void SetBit(uint32_t& word, uint32_t bit, bool on) {
    word = on ? (word | bit) : (word & ~bit);
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return std::min(std::max(value, low), high);
}

uint32_t LayerOfBit(uint32_t bit) {
    return bit == 0x100 ? 1024u : bit;  // the UI layer is the engine's 1024
}

// Scales a count so that 1000 becomes 256: 500 gives 128, and 50 gives 12 from 12.8. The product
// is taken in 64 bits because SetDetailFlora passes its count on unchecked, and a count above
// 8,388,607 would overflow 32 bits.
int32_t DetailFloraDensity(int32_t count) {
    return static_cast<int32_t>(int64_t{count} * 256 / 1000);  // truncated
}

}  // namespace

ClientSettings& ClientSettings::Get() {
    return Services::Require<ClientSettings>();
}

void ClientSettings::SetFilePaths(const std::string& machineIni, const std::string& clientIni) {
    machineFile.SetPath(machineIni);
    clientFile.SetPath(clientIni);
}

// The login servers are not part of this; LoadLoginServers is a separate call and reads the other
// file.
void ClientSettings::Load() {
    LoadVideo();
    LoadWeather();
    LoadAudio();
    LoadAnims();
    LoadLanguage();
}

void ClientSettings::LoadVideo() {
    const IniFile& f = machineFile;
    // A word the setting does not have is named and its default used.
    auto choice = [&f](const char* key, std::span<const char* const> names, int32_t fallback) {
        return f.ReadChoice(kVideo, key, names, fallback);
    };
    maxYon = f.ReadIntInRange(kVideo, "max_yon", 1024, 200, 1024);
    preset = choice("performance", kPresetNames, 0);

    fileDdsVehicles = f.ReadBoolChecked(kVideo, "dds_vehicles", true);
    SetBit(optionFlags, kOptionDdsVehicles, fileDdsVehicles);

    // Low counts as medium.
    meshDetail = choice("mesh_detail", kMeshDetailNames, 0) == 0 ? 0 : 1;
    // Always derived from the level, here and in SetMeshDetail, so that the two values
    // ApplyToEngine passes together agree.
    meshDetailHigh = meshDetail == 0;

    fileTextureQuality = textureQuality = choice("texture_quality", kLevelNames, 2);

    shorelines = f.ReadBoolChecked(kVideo, "shorelines", true);
    // Any word but "none" is stored as 2, so the level in memory is either 0 or 2; decals work the
    // same way.
    shadowLevel = choice("shadows", kDetailNames, 2) == 0 ? 0 : 2;
    decalLevel = choice("decals", kDetailNames, 2) == 0 ? 0 : 2;
    SetBit(displayFlags, kDisplayDetailWeb, f.ReadBoolChecked(kVideo, "detailweb", false));

    filePrefetch = prefetch = choice("prefetch", kPrefetchNames, 4);

    fileSync = f.ReadBoolChecked(kVideo, "sync", false);
    SetBit(displayFlags, kDisplaySync, fileSync);
    fileTripleBuffer = f.ReadBoolChecked(kVideo, "triplebuffer", false);
    SetBit(displayFlags, kDisplayTripleBuffer, fileTripleBuffer);
    SetBit(displayFlags, kDisplayWarpgate, f.ReadBoolChecked(kVideo, "warpgate_effect", false));

    detailFloraCount = f.ReadIntInRange(kVideo, "detailflora", 500, 0, kMaxDetailFlora);
    SetBit(displayFlags, kDisplayDetailFlora, detailFloraCount >= kDetailFloraThreshold);
    // Below the threshold only the display bit goes off; the density keeps its earlier value. The
    // default count of 500 gives a density of 128.
    if (detailFloraCount >= kDetailFloraThreshold) {
        detailFloraDensity = DetailFloraDensity(detailFloraCount);
    }

    fileEffectsLevel = effectsLevel = choice("effects_quality", kLevelNames, 1);
    ApplyEffectLimits();

    gammaBrightness = static_cast<float>(
        f.ReadFloatInRange(kVideo, "gamma_brightness", 1.0, -kGammaLimit, kGammaLimit));
    gammaContrast = static_cast<float>(
        f.ReadFloatInRange(kVideo, "gamma_contrast", 0.0, -kGammaLimit, kGammaLimit));
    // Megabytes here are decimal: 64 becomes 64,000,000 bytes. The upper limits of 256 and 512
    // keep both products well inside 32 bits.
    fullResBuffer = f.ReadIntInRange(kVideo, "fullres_max_buffer", 64, 64, 256) * kOneMillion;
    textureMemoryPerFrame =
        f.ReadIntInRange(kVideo, "max_texture_memory_per_frame", 32, 1, 512) * kOneMillion;

    // Collected from zero, so a class whose key is missing or false ends up off whatever was set
    // before.
    uint32_t classes = 0;
    for (const FullResKey& k : kFullResKeys) {
        if (f.ReadBoolChecked(kVideo, k.key, false)) {
            classes |= k.bit;
        }
    }
    fileFullResClasses = fullResClasses = classes;

    // The file stores the opposite of the field: the key says fullscreen, the member says
    // windowed. SetWindowed turns it round again when writing.
    windowed = !f.ReadBoolChecked(kVideo, "fullscreen", true);
    width = f.ReadIntInRange(kVideo, "width", 1024, kMinScreenWidth, kMaxScreenSide);
    height = f.ReadIntInRange(kVideo, "height", 768, kMinScreenHeight, kMaxScreenSide);

    fileDxt5 = choice("texture_type", kTextureTypeNames, 0) == 1;
    // The two format bits are always set as opposites, so after a load exactly one of them is on.
    // SetTextureType keeps the same rule.
    SetBit(displayFlags, kDisplayDxt5, fileDxt5);
    SetBit(displayFlags, kDisplayDxt1, !fileDxt5);

    const int32_t depth = f.ReadIntInRange(kVideo, "color_depth", 32, 16, 32);
    // The range check lets values between the limits through, so 24 arrives here and is refused.
    // The depth already in force then stays, and the entry is looked up once more only to get its
    // line number for the warning.
    if (depth == 16 || depth == 32) {
        fileColorDepth = colorDepth = depth;
    } else {
        std::string text;
        int line = 0;
        (void)f.FindEntry(kVideo, "color_depth", text, line);
        klog::Warning("ClientSettings", "Load",
                      "%s, line %d: color_depth=%d in [video] is neither 16 nor 32; %d is used",
                      f.GetPath().c_str(), line, depth, colorDepth);
    }

    // These two live in the [game] section although they are loaded with the video settings.
    SetBit(optionFlags, kOptionVideo1, f.ReadBoolChecked(kGame, "video1", false));
    SetBit(optionFlags, kOptionVideo2, f.ReadBoolChecked(kGame, "video2", false));
}

void ClientSettings::LoadWeather() {
    SetBit(weatherFlags, 1, machineFile.ReadBoolChecked(kWeather, "particle_effects", true));
    // One key drives two places: the weather bit and the sky display bit. The latter goes through
    // SetDisplayBit, so an attached engine switches its layer as well.
    const bool clouds = machineFile.ReadBoolChecked(kWeather, "cloud_effects", true);
    SetBit(weatherFlags, 2, clouds);
    SetDisplayBit(kDisplaySky, clouds);
}

void ClientSettings::LoadAudio() {
    max3dSamples = machineFile.ReadIntInRange(kAudio, "max3dsamples", 16, 4, 32);
    SetBit(stateFlags, kStateMusic, machineFile.ReadBoolChecked(kAudio, "play_music", true));
}

void ClientSettings::LoadAnims() {
    // The bit means "off", so the key is negated: the default of true leaves the bit clear.
    // SetUseVehicleAnims negates in the same way.
    SetBit(systemFlags, kSystemVehicleAnimsOff,
           !machineFile.ReadBoolChecked(kAnims, "use_vehicle_anims", true));
}

void ClientSettings::LoadLanguage() {
    // A language accepted by SetLanguage wins over the file, whether it was set before this load
    // or a later one.
    if (languageForced) {
        return;
    }
    const std::string text = Lower(machineFile.ReadString(kUser, "language", "none"));
    // "none" is also the answer for a missing key, so in both cases the current language stays
    // without a warning.
    if (text == "none") {
        return;
    }
    const std::string known = KnownLanguage(text);
    if (known.empty()) {
        std::string value;
        int line = 0;
        (void)machineFile.FindEntry(kUser, "language", value, line);
        klog::Warning("ClientSettings", "LoadLanguage",
                      "%s, line %d: language=%s in [user] is none the client knows; %s is used",
                      machineFile.GetPath().c_str(), line, PrintableText(value, 40).c_str(),
                      language.c_str());
        return;
    }
    language = known;
}

// Rebuilds the list from login0, login1 and so on. The first missing number ends the search, so
// with login0 and login2 only login0 is read. An empty entry ends it too, while one with a bad
// host or port is skipped and the next number is tried.
void ClientSettings::LoadLoginServers() {
    loginServers.clear();
    loginServersListed = false;
    for (int32_t i = 0;; ++i) {
        const std::string key = "login" + std::to_string(i);
        std::string value;
        int line = 0;
        if (!clientFile.FindEntry(kNetwork, key.c_str(), value, line)) {
            break;
        }
        // An entry that is there names a server the user meant, even when it
        // is empty: nothing else is contacted in its place.
        loginServersListed = true;
        if (value.empty()) {
            klog::Warning("ClientSettings", "LoadLoginServers",
                          "%s, line %d: %s names no host; skipped", clientFile.GetPath().c_str(),
                          line, key.c_str());
            break;
        }
        LoginServer server;
        // Without a colon the position is npos and the whole value is the host. A value such as
        // ":7000" leaves the host empty and is skipped below.
        const size_t colon = value.find(':');
        server.host = value.substr(0, colon);
        const std::string shown = PrintableText(value, 80);
        if (server.host.empty()) {
            klog::Warning("ClientSettings", "LoadLoginServers",
                          "%s, line %d: %s=%s names no host; skipped", clientFile.GetPath().c_str(),
                          line, key.c_str(), shown.c_str());
            continue;
        }
        const std::string portText = colon == std::string::npos ? "" : value.substr(colon + 1);
        // A colon with nothing after it counts as no port given.
        if (!portText.empty()) {
            int64_t port = 0;
            const char* end = portText.data() + portText.size();
            const auto [stop, error] = std::from_chars(portText.data(), end, port);
            // The whole text must be a number: "7000x" stops early and is refused, and a number
            // too large for 64 bits comes back as an error. "70000" parses but is out of range, so
            // that entry is skipped, while "80" passes here and is replaced by the default port
            // below.
            if (error != std::errc() || stop != end || port < 1 || port > 65535) {
                klog::Warning("ClientSettings", "LoadLoginServers",
                              "%s, line %d: %s=%s names no port from 1 to 65535; skipped",
                              clientFile.GetPath().c_str(), line, key.c_str(), shown.c_str());
                continue;
            }
            server.port = static_cast<int32_t>(port);
        }
        // No port, or one below 1024, takes the login default.
        if (server.port < kMinimumLoginPort) {
            if (!portText.empty()) {
                klog::Warning("ClientSettings", "LoadLoginServers",
                              "%s, line %d: %s=%s names a port below %d; the default login "
                              "port %d is used",
                              clientFile.GetPath().c_str(), line, key.c_str(), shown.c_str(),
                              kMinimumLoginPort, kDefaultLoginPort);
            }
            server.port = kDefaultLoginPort;
        }
        loginServers.push_back(std::move(server));
    }
    // The default server is added only when no entry exists at all. A lone empty login0 counts as
    // listed, so the list then stays empty and the error is logged.
    if (!loginServersListed) {
        loginServers.push_back({kDefaultLoginHost, kDefaultLoginPort});
        klog::Info("ClientSettings", "LoadLoginServers",
                   "client.ini names no login server; the default %s:%d is the login server",
                   kDefaultLoginHost, kDefaultLoginPort);
    } else if (loginServers.empty()) {
        // Entries that name no usable server are the user's mistake: a
        // server the user never named is not contacted in their place.
        klog::Error("ClientSettings", "LoadLoginServers",
                    "None of the login entries of client.ini names a usable server; no login "
                    "server is used");
    }
}

// Tests for the file by opening it, records the answer in the display word and returns the base
// name without its extension, or an empty string when the file cannot be opened.
std::string ClientSettings::CheckCombinedMeshFile(const std::string& folder) {
    const bool present = std::ifstream(folder + "/uber.ubr", std::ios::binary).is_open();
    SetBit(displayFlags, kDisplayCombinedMesh, present);
    return present ? "uber" : "";
}

// Returns the code to store, or an empty string for an unknown language, which both callers test
// for. "English" becomes "en" and "German" becomes "german", but "de" is unknown because only the
// listed spellings count.
std::string ClientSettings::KnownLanguage(const std::string& text) {
    const std::string lower = Lower(text);
    if (lower == "english") {
        return "en";
    }
    if (lower == "chinese") {
        return "cn";
    }
    // The codes the string tables and the font manager know.
    for (const char* known :
         {"en", "korean", "chinesetrad", "japanese", "german", "french", "cn", "spanish", "ru"}) {
        if (lower == known) {
            return lower;
        }
    }
    return {};
}

// A refused name changes neither the language nor the forced mark, so a later load may still take
// the language from the file.
bool ClientSettings::SetLanguage(const std::string& text) {
    const std::string known = KnownLanguage(text);
    if (known.empty()) {
        klog::Warning("ClientSettings", "SetLanguage",
                      "The language \"%s\" is none the client knows (en, cn, chinesetrad, "
                      "french, german, japanese, korean, ru, spanish); %s is used",
                      PrintableText(text, 40).c_str(), language.c_str());
        return false;
    }
    language = known;
    languageForced = true;
    return true;
}

// Spreads clients over the servers by the clock: with three servers and a clock of 1000, 7000 % 3
// picks index 1. The test for zero avoids a division by zero; the index is then 0 although the
// list has no entry, so check the list before using it.
void ClientSettings::PickLoginServer(uint32_t clockMilliseconds) {
    const uint32_t count = static_cast<uint32_t>(loginServers.size());
    loginServerIndex = count == 0 ? 0 : static_cast<int32_t>((clockMilliseconds * 7u) % count);
}

// Walks the nine bits from 0x1 to 0x100 and switches the layers named in the mask; the others are
// not touched. Higher bits are plain flags without a layer and pass by without effect.
void ClientSettings::SwitchLayers(uint32_t mask, bool on) {
    if (engine_ == nullptr) {
        return;
    }
    for (uint32_t bit = 1; bit <= 0x100; bit <<= 1) {
        if ((mask & bit) != 0) {
            engine_->EnableLayer(LayerOfBit(bit), on);
        }
    }
}

void ClientSettings::RefreshLayerFlags() {
    if (engine_ == nullptr) {
        return;  // no engine yet: the word is all there is
    }
    // For layers the engine's state counts, not the word: the layer bits are dropped and rebuilt
    // from the engine, while the remaining flags keep their values.
    displayFlags &= ~kDisplayLayerBits;
    for (uint32_t bit = 1; bit <= 0x100; bit <<= 1) {
        if (engine_->IsLayerEnabled(LayerOfBit(bit))) {
            displayFlags |= bit;
        }
    }
}

// True when at least one bit of the mask is set, not only when all are. The engine is asked only
// if the mask holds a layer bit, which is also why this cannot be const.
bool ClientSettings::IsFlagSet(uint32_t mask) {
    if ((mask & kDisplayLayerBits) != 0) {
        RefreshLayerFlags();
    }
    return (displayFlags & mask) != 0;
}

// Returns the whole display word after the change, not just the bits in the mask.
uint32_t ClientSettings::SetFlags(uint32_t mask, bool on) {
    if (!on) {
        return ClearFlags(mask);
    }
    SwitchLayers(mask, true);
    displayFlags |= mask;
    return displayFlags;
}

uint32_t ClientSettings::ClearFlags(uint32_t mask) {
    SwitchLayers(mask, false);
    displayFlags &= ~mask;
    return displayFlags;
}

void ClientSettings::SetDisplayBit(uint32_t bit, bool on) {
    SetFlags(bit, on);
}

// Replaces the entire word, plain flags included, so pass a complete word and not a mask. Each of
// the nine layers is switched on or off to match, where SetFlags touches only those named.
void ClientSettings::SetLayerFlags(uint32_t word) {
    displayFlags = word;
    if (engine_ == nullptr) {
        return;
    }
    for (uint32_t bit = 1; bit <= 0x100; bit <<= 1) {
        engine_->EnableLayer(LayerOfBit(bit), (word & bit) != 0);
    }
}

void ClientSettings::ApplyEffectLimits() {
    // The clamp keeps the row index inside the table. Level 1 gives the limits 100, 100 and 200.
    const int32_t level = Clamp(effectsLevel, 0, 2);
    std::copy(std::begin(kEffectLimits[level]), std::end(kEffectLimits[level]), effectLimits);
}

void ClientSettings::ApplyToEngine() {
    if (engine_ == nullptr) {
        return;
    }
    engine_->SetShadowLevel(shadowLevel);
    engine_->SetDecalLevel(decalLevel);
    // The limits go over in reverse of their stored order: medium passes 200, 100, 100.
    engine_->SetEffectLimits(effectLimits[2], effectLimits[1], effectLimits[0]);
    engine_->SetMeshDetail(meshDetail, meshDetailHigh);
}

// A failed write is ignored: the setting stays in force for this session and
// the file keeps its old value.
void ClientSettings::Write(const char* section, const char* key, const char* value) const {
    (void)machineFile.WriteString(section, key, value);
}

void ClientSettings::WriteBool(const char* section, const char* key, bool value) const {
    (void)machineFile.WriteBool(section, key, value);
}

void ClientSettings::WriteInt(const char* section, const char* key, int32_t value) const {
    (void)machineFile.WriteInt(section, key, value);
}

// Setters whose last argument has no name ignore it and change the value in force at once, with or
// without save. Here only the preset itself is stored; the settings it stands for are not touched.
void ClientSettings::SetPerformance(int32_t value, bool save, bool) {
    preset = value;
    if (save) {
        // Keeps the index inside the name table: an unknown preset is written under the name of
        // kRecommended.
        const bool known = value >= kRecommended && value <= kCustom;
        Write(kVideo, "performance", kPresetNames[known ? value : kRecommended]);
    }
}

void ClientSettings::SetRenderClass(int32_t value) {
    // The test also protects the shift below, since a negative class would give a negative shift
    // count, which is undefined.
    if (value < 0 || value > 8) {
        klog::Warning("ClientSettings", "SetRenderClass",
                      "Render class %d is not one of 0..8; ignored", value);
        return;
    }
    renderClass = value;
    systemFlags |= kSystemTier2 << (value % 3);  // classes ending in 2, 3, 4
}

// Levels collapse to 0 or 2 and are written as "none" or "medium". "medium" has index 2 in the
// name list, so the next load gives the same level back.
void ClientSettings::SetShadows(int32_t level, bool save, bool) {
    shadowLevel = level < 1 ? 0 : 2;
    if (save) {
        Write(kVideo, "shadows", shadowLevel == 0 ? "none" : "medium");
    }
}

void ClientSettings::SetDecals(int32_t level, bool save, bool) {
    decalLevel = level > 0 ? 2 : 0;
    if (save) {
        Write(kVideo, "decals", decalLevel == 0 ? "none" : "medium");
    }
}

void ClientSettings::SetMeshDetail(int32_t level, bool save, bool) {
    meshDetail = level == 0 ? 0 : 1;
    meshDetailHigh = meshDetail == 0;
    if (save) {
        Write(kVideo, "mesh_detail", meshDetailHigh ? "high" : "medium");
    }
}

// The pattern of the setters that use all three arguments: the file field always takes the new
// value. With save it is written and the value in force stays as it is until a load; with neither
// save nor defer it takes force now; with defer alone nothing else changes. Levels other than 1
// and 2 count as low.
void ClientSettings::SetEffectsQuality(int32_t level, bool save, bool defer) {
    fileEffectsLevel = (level == 1 || level == 2) ? level : 0;
    if (save) {
        Write(kVideo, "effects_quality", kLevelNames[fileEffectsLevel]);
    } else if (!defer) {
        effectsLevel = fileEffectsLevel;
        ApplyEffectLimits();
    }
}

// An unknown quality counts as high here, whereas an unknown effects level counts as low.
void ClientSettings::SetTextureQuality(int32_t quality, bool save, bool defer) {
    fileTextureQuality = (quality == 0 || quality == 1) ? quality : 2;
    if (save) {
        Write(kVideo, "texture_quality", kLevelNames[fileTextureQuality]);
    } else if (!defer) {
        textureQuality = fileTextureQuality;
    }
}

// Anything outside 0 to 4 becomes 4, "all", which is also the default when loading.
void ClientSettings::SetPrefetch(int32_t level, bool save, bool defer) {
    filePrefetch = (level >= 0 && level <= 4) ? level : 4;
    if (save) {
        Write(kVideo, "prefetch", kPrefetchNames[filePrefetch]);
    } else if (!defer) {
        prefetch = filePrefetch;
    }
}

void ClientSettings::SetTextureType(bool dxt5, bool save, bool defer) {
    fileDxt5 = dxt5;
    if (save) {
        Write(kVideo, "texture_type", dxt5 ? "dxt5" : "dxt1");
    } else if (!defer) {
        SetBit(displayFlags, kDisplayDxt5, dxt5);
        SetBit(displayFlags, kDisplayDxt1, !dxt5);
    }
}

// Any other depth is dropped without a message, and nothing is written even with save.
void ClientSettings::SetColorDepth(int32_t bits, bool save, bool defer) {
    if (bits != 16 && bits != 32) {
        return;
    }
    fileColorDepth = bits;
    if (save) {
        WriteInt(kVideo, "color_depth", bits);
    } else if (!defer) {
        colorDepth = bits;
    }
}

void ClientSettings::SetSync(bool on, bool save, bool defer) {
    fileSync = on;
    if (save) {
        WriteBool(kVideo, "sync", on);
    } else if (!defer) {
        SetBit(displayFlags, kDisplaySync, on);
    }
}

void ClientSettings::SetTripleBuffer(bool on, bool save, bool defer) {
    fileTripleBuffer = on;
    if (save) {
        WriteBool(kVideo, "triplebuffer", on);
    } else if (!defer) {
        SetBit(displayFlags, kDisplayTripleBuffer, on);
    }
}

void ClientSettings::SetDdsVehicles(bool on, bool save, bool defer) {
    fileDdsVehicles = on;
    if (save) {
        WriteBool(kVideo, "dds_vehicles", on);
    } else if (!defer) {
        SetBit(optionFlags, kOptionDdsVehicles, on);
    }
}

void ClientSettings::SetFullResFlags(uint32_t classes, bool save, bool defer) {
    fileFullResClasses = classes;
    if (save) {
        // Each key of the table is written, the false ones too; otherwise a class switched off now
        // would keep an older true in the file.
        for (const FullResKey& k : kFullResKeys) {
            WriteBool(kVideo, k.key, (classes & k.bit) != 0);
        }
    } else if (!defer) {
        fullResClasses = classes;
    }
}

// The display bit goes through SetDisplayBit, so the change reaches an attached engine at once if
// the bit is a layer.
void ClientSettings::SetDetailWeb(bool on, bool save, bool) {
    SetDisplayBit(kDisplayDetailWeb, on);
    if (save) {
        WriteBool(kVideo, "detailweb", on);
    }
}

void ClientSettings::SetWarpgateEffect(bool on, bool save, bool) {
    SetDisplayBit(kDisplayWarpgate, on);
    if (save) {
        WriteBool(kVideo, "warpgate_effect", on);
    }
}

void ClientSettings::SetDetailFlora(int32_t count, bool save, bool) {
    detailFloraCount = count;
    const bool on = count >= kDetailFloraThreshold;
    // The density changes only while the flora is on: 1000 gives 256, and 49 leaves the previous
    // density in place.
    if (on) {
        detailFloraDensity = DetailFloraDensity(count);
    }
    SetDisplayBit(kDisplayDetailFlora, on);
    if (save) {
        WriteInt(kVideo, "detailflora", count);
    }
}

// The value is taken as given; the range of 200 to 1024 is applied when LoadVideo reads it back.
void ClientSettings::SetMaxYon(int32_t value, bool save, bool) {
    maxYon = value;
    if (save) {
        WriteInt(kVideo, "max_yon", value);
    }
}

void ClientSettings::SetWidth(int32_t value, bool save, bool) {
    width = value;
    if (save) {
        WriteInt(kVideo, "width", value);
    }
}

void ClientSettings::SetHeight(int32_t value, bool save, bool) {
    height = value;
    if (save) {
        WriteInt(kVideo, "height", value);
    }
}

void ClientSettings::SetFullResMaxBuffer(int32_t megabytes, bool save, bool) {
    // A negative count becomes 0 and one above 2147 is held at 2,147,000,000 bytes, just under the
    // 32-bit limit. The file gets the count as passed, in megabytes and not in bytes.
    fullResBuffer = Clamp(megabytes, 0, kMaxMegabytes) * kOneMillion;
    if (save) {
        WriteInt(kVideo, "fullres_max_buffer", megabytes);
    }
}

void ClientSettings::SetMaxTextureMemoryPerFrame(int32_t megabytes, bool save, bool) {
    textureMemoryPerFrame = Clamp(megabytes, 0, kMaxMegabytes) * kOneMillion;
    if (save) {
        WriteInt(kVideo, "max_texture_memory_per_frame", megabytes);
    }
}

void ClientSettings::SetGammaBrightness(float value, bool save, bool) {
    gammaBrightness = value;
    if (save) {
        (void)machineFile.WriteFloat(kVideo, "gamma_brightness", value);
    }
}

void ClientSettings::SetGammaContrast(float value, bool save, bool) {
    gammaContrast = value;
    if (save) {
        (void)machineFile.WriteFloat(kVideo, "gamma_contrast", value);
    }
}

void ClientSettings::SetWindowed(bool value, bool save, bool) {
    windowed = value;
    if (save) {
        WriteBool(kVideo, "fullscreen", !value);
    }
}

void ClientSettings::SetShorelines(bool on, bool save) {
    shorelines = on;
    if (save) {
        WriteBool(kVideo, "shorelines", on);
    }
}

void ClientSettings::SetParticleEffects(bool on, bool save, bool) {
    SetBit(weatherFlags, 1, on);
    if (save) {
        WriteBool(kWeather, "particle_effects", on);
    }
}

// Changes the weather bit and the sky display bit together, as LoadWeather does, so that the two
// do not drift apart.
void ClientSettings::SetCloudEffects(bool on, bool save, bool) {
    SetBit(weatherFlags, 2, on);
    SetDisplayBit(kDisplaySky, on);
    if (save) {
        WriteBool(kWeather, "cloud_effects", on);
    }
}

void ClientSettings::SetUseVehicleAnims(bool on, bool save, bool) {
    SetBit(systemFlags, kSystemVehicleAnimsOff, !on);
    if (save) {
        WriteBool(kAnims, "use_vehicle_anims", on);
    }
}

// This and SetVideo2 have no save argument: the bit changes and the file is written on each call.
void ClientSettings::SetVideo1(bool on) {
    SetBit(optionFlags, kOptionVideo1, on);
    WriteBool(kGame, "video1", on);
}

void ClientSettings::SetVideo2(bool on) {
    SetBit(optionFlags, kOptionVideo2, on);
    WriteBool(kGame, "video2", on);
}
