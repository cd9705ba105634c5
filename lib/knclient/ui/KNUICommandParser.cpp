/*
 * Connects text commands to the user interface, the sound and the client settings. The constructor
 * registers each name with its table index as the id, and HandleCommand switches on that id. The
 * first entry of the argument list is not counted as an argument, so arguments start at args[1].
 * Ids without a case of their own go to SetSwitch, which looks them up in a table of debug bits.
 * HandleCommand returns true in every case, also when wrong arguments make it print a usage line
 * or do nothing.
 */
#include "knclient/ui/KNUICommandParser.h"

#include <cstring>
#include <string>

#include "core/diagnostics/Output.h"
#include "core/text/TextConversion.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIHud.h"
#include "ui/UIUtils.h"

namespace {
namespace FILE_LOCAL {

// The instance built last; the destructor clears it only if it still points to the object being
// destroyed.
KNUICommandParser* gInstance = nullptr;

// The index is the command id, so the order must match the ids in KNUICommandParser. A name left
// out would shift those after it and leave a null entry at the end.
constexpr const char* kNames[KNUICommandParser::kCommandCount] = {
    "ui_showpage",        "ui_hidedialog",   "ui_pushstate",          "ui_popstate",
    "ui_setprop",         "ui_sethudcolor",  "ui_waslogindisconnect", "ui_wasworlddisconnect",
    "ui_invalidversion",  "start_training",  "showphysics",           "shownetwork",
    "shownetworkpredict", "showprojectiles", "showbfmdamage",         "showhits",
    "showjoystick",       "showhitspheres",  "showdamageradius",      "showcollision",
    "showspherepack",     "showcentroid",    "showskeleton",          "showfootsteps",
    "showaudio",          "enableaudio",     "disableaudio",          "quit",
    "use_help",           "music_mute",      "music_unmute",          "music_setvolume"};

// Tells which flag word of ClientSettings a switch lives in.
enum Word { kStateWord, kOptionWord, kSystemWord };

// One row per debug-display switch: its word and bit, and its debug texts
// (an on/off pair, or one "%d" text of the new bit).
struct Switch {
    int id;
    Word word;
    uint32_t bit;
    // When set, off must be set too, since SetSwitch tests only this one before it prints either
    // text.
    const char* on;
    const char* off;
    // Used as the format string itself, so it must contain exactly one "%d".
    const char* number;
};
// Rows are found by id, so their order is free. A row without texts changes its bit silently.
constexpr Switch kSwitches[] = {
    {KNUICommandParser::kShowPhysics, kStateWord, 0x8, nullptr, nullptr, nullptr},
    {KNUICommandParser::kShowProjectiles, kStateWord, 0x200, "Show Projectiles ON",
     "Show Projectiles OFF", nullptr},
    {KNUICommandParser::kShowBfmDamage, kOptionWord, 0x2, nullptr, nullptr, "Show BFM Damage: %d"},
    {KNUICommandParser::kShowHits, kOptionWord, 0x200000, "Show Coll Sphere Hits ON",
     "Show Coll Sphere Hits OFF", nullptr},
    {KNUICommandParser::kShowJoystick, kOptionWord, 0x2000000, nullptr, nullptr,
     "Show Joystick: %d"},
    {KNUICommandParser::kShowHitSpheres, kOptionWord, 0x4000000, nullptr, nullptr,
     "Render HitSpheres: %d"},
    {KNUICommandParser::kShowDamageRadius, kStateWord, 0x400, "Show Damage Radius ON",
     "Show Damage Radius OFF", nullptr},
    {KNUICommandParser::kShowCollision, kStateWord, 0x2, nullptr, nullptr, nullptr},
    {KNUICommandParser::kShowSpherePack, kStateWord, 0x40, nullptr, nullptr, nullptr},
    {KNUICommandParser::kShowCentroid, kOptionWord, 0x400000, nullptr, nullptr, nullptr},
    {KNUICommandParser::kShowSkeleton, kStateWord, 0x40000, nullptr, nullptr, nullptr},
    {KNUICommandParser::kShowFootsteps, kSystemWord, 0x8, nullptr, nullptr, nullptr},
    {KNUICommandParser::kShowAudio, kSystemWord, 0x10, "Show Audio Emits ON",
     "Show Audio Emits OFF", nullptr},
};

// Returns a reference so that the caller changes the setting itself. kSystemWord is handled by the
// default case, which gives each path a return value.
uint32_t& FlagWord(ClientSettings& settings, Word word) {
    switch (word) {
        case kStateWord:
            return settings.stateFlags;
        case kOptionWord:
            return settings.optionFlags;
        default:
            return settings.systemFlags;
    }
}

// No argument: on; "true" or "false" in any case; anything else, and more
// than one argument, turns it on.
bool BoolArgument(const ArgList& args) {
    // The size includes the command itself, so 2 means one argument.
    if (args.size() != 2) {
        return true;
    }
    // Only "false" turns a switch off: "showhits off" and "showhits 0" both turn it on.
    return !UIUtils::EqualsNoCase(args[1].c_str(), "false");
}

// The mask may hold several bits, as the network commands use it; bits outside it keep their
// value.
void SetBit(uint32_t& word, uint32_t bit, bool on) {
    word = on ? (word | bit) : (word & ~bit);
}

}  // namespace FILE_LOCAL
}  // namespace

KNUICommandParser::KNUICommandParser(KorvaneUI& ui) : mUI(ui) {
    FILE_LOCAL::gInstance = this;
    for (int id = 0; id < kCommandCount; ++id) {
        // CommandName relies on the id being the table index.
        RegisterCommand(StringRef(FILE_LOCAL::kNames[id]), id);
    }
}

KNUICommandParser::~KNUICommandParser() {
    // The global parser may already be gone, and then there is nothing to remove. Otherwise the
    // commands must go before this object does.
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        parser->RemoveCommands(this);
    }
    if (FILE_LOCAL::gInstance == this) {
        FILE_LOCAL::gInstance = nullptr;
    }
}

KNUICommandParser* KNUICommandParser::GetInstance() {
    return FILE_LOCAL::gInstance;
}

const char* KNUICommandParser::CommandName(int id) {
    // An unknown id gives an empty string, not null, so the result can be printed directly.
    return id >= 0 && id < kCommandCount ? FILE_LOCAL::kNames[id] : "";
}

void KNUICommandParser::Usage(const char* text) const {
    // Passed as an argument, not as the format, so a percent sign in the text is printed as it is.
    Output::Trace(Output::Instance(), "%s", text);
}

// Sets or clears the one bit that belongs to the id. For example, "showhits false" clears 0x200000
// in optionFlags and traces "Show Coll Sphere Hits OFF". An id without a row changes nothing.
void KNUICommandParser::SetSwitch(int id, const ArgList& args) {
    for (const FILE_LOCAL::Switch& row : FILE_LOCAL::kSwitches) {
        if (row.id != id) {
            continue;
        }
        const bool on = FILE_LOCAL::BoolArgument(args);
        uint32_t& word = FILE_LOCAL::FlagWord(mUI.Context().settings, row.word);
        FILE_LOCAL::SetBit(word, row.bit, on);
        if (row.on != nullptr) {
            Output::Trace(Output::Instance(), "%s\n", on ? row.on : row.off);
        } else if (row.number != nullptr) {
            // Prints 1 or 0, not the value of the bit in its word.
            Output::Trace(Output::Instance(), row.number, on ? 1 : 0);
            Output::Trace(Output::Instance(), "\n");
        }
        return;
    }
}

bool KNUICommandParser::HandleCommand(int id, const ArgList& args) {
    // The size is unsigned: without the test an empty list would wrap round to a huge count.
    const size_t count = args.size() > 0 ? args.size() - 1 : 0;
    ClientSettings& settings = mUI.Context().settings;
    switch (id) {
        case kShowPage:
            if (count != 1) {
                Usage("Usage: ui_showpage <text>\n");
                return true;
            }
            mUI.ShowPage(args[1].c_str(), true);
            return true;
        case kHideDialog:
            // From a dialog's own script: that dialog, whatever lies above it.
            if (UIBaseObject* widget = mUI.GetCurrentScriptWidget()) {
                mUI.HideDialogOf(widget);
            } else {
                mUI.HideDialog(nullptr);
            }
            return true;
        case kPushState:
            if (count != 0) {
                Usage("Usage: ui_pushstate\n");
                return true;
            }
            mUI.PushPageState();
            return true;
        case kPopState:
            if (count != 0) {
                Usage("Usage: ui_popstate\n");
                return true;
            }
            mUI.PopPageState();
            return true;
        case kSetProp:
            if (count != 2) {
                Usage("Usage: ui_setprop <propertyname> <propertyvalue>\n");
                return true;
            }
            (void)mUI.SetUIProperty(args[1].c_str(), args[2].c_str());
            return true;
        case kSetHudColor: {
            UIColor color;
            KorvaneUIHud* hud = mUI.GetHUD();
            // Without a HUD, or with a colour that does not parse, nothing happens and no usage
            // line appears. Arguments after the first are ignored.
            if (count >= 1 && hud != nullptr &&
                UIUtils::ParseColor(ToWideString(args[1].c_str()), color)) {
                hud->SetHudColour(color);
            }
            return true;
        }
        case kWasLoginDisconnect:
            if (count != 0) {
                Usage("Usage: ui_waslogindisconnect\n");
                return true;
            }
            mUI.Quit();
            return true;
        case kWasWorldDisconnect:
            if (count != 0) {
                Usage("Usage: ui_wasworlddisconnect\n");
                return true;
            }
            mUI.ReturnToLogin();
            return true;
        case kInvalidVersion:
            if (count != 0) {
                Usage("Usage: ui_invalidversion\n");
                return true;
            }
            (void)mUI.ShowMessageDialog(KorvaneUI::kDialogFrontEnd, "@invalidserverversion", "quit",
                                        nullptr, KorvaneUI::DialogParts{});
            return true;
        case kStartTraining:
            mUI.CloseDialogAndShowMissionText();
            return true;
        case kShowNetwork:
        // Both commands work alike, each on its own word and its own pair of bits, one for players
        // and one for vehicles.
        case kShowNetworkPredict: {
            const bool network = id == kShowNetwork;
            uint32_t& word = network ? settings.stateFlags : settings.optionFlags;
            const uint32_t first = network ? ClientSettings::kStateShowNetworkPlayers
                                           : ClientSettings::kOptionShowPlayerPrediction;
            const uint32_t second = network ? ClientSettings::kStateShowNetworkVehicles
                                            : ClientSettings::kOptionShowVehiclePrediction;
            // Only the first letter counts, so "shownetwork none" acts like "shownetwork n". A
            // missing or empty argument, or more than one, gives a null character and reaches the
            // default case, which turns both bits on.
            const char letter = count == 1 && !args[1].empty() ? args[1].c_str()[0] : '\0';
            switch (letter) {
                case 'p':
                case 'P':
                    // Choosing one group also clears the other, so the letters select and do not
                    // add up.
                    FILE_LOCAL::SetBit(word, first, true);
                    FILE_LOCAL::SetBit(word, second, false);
                    break;
                case 'v':
                case 'V':
                    FILE_LOCAL::SetBit(word, first, false);
                    FILE_LOCAL::SetBit(word, second, true);
                    break;
                case 'n':
                case 'N':
                    FILE_LOCAL::SetBit(word, first | second, false);
                    break;
                default:
                    FILE_LOCAL::SetBit(word, first | second, true);
                    break;
            }
            return true;
        }
        case kEnableAudio:
            // The bit means disabled, so enabling clears it. The setting and the sound system are
            // changed together to keep them in step.
            FILE_LOCAL::SetBit(settings.systemFlags, ClientSettings::kSystemAudioDisabled, false);
            SoundSystem::GetInstance().SetSoundOff(false);
            return true;
        case kDisableAudio:
            // Every sound stops before the switch goes off.
            SoundSystem::GetInstance().StopAll();
            FILE_LOCAL::SetBit(settings.systemFlags, ClientSettings::kSystemAudioDisabled, true);
            SoundSystem::GetInstance().SetSoundOff(true);
            return true;
        case kQuit:
            mUI.RequestQuit(0);
            return true;
        case kUseHelp: {
            constexpr uint32_t kUseHelpFlag = 0x1000;
            // Follows the same rule as the debug switches: without an argument the flag is set.
            if (FILE_LOCAL::BoolArgument(args)) {
                (void)settings.SetFlags(kUseHelpFlag, true);
            } else {
                (void)settings.ClearFlags(kUseHelpFlag);
            }
            return true;
        }
        case kMusicMute:
            MusicManager::GetInstance().Suspend();
            return true;
        case kMusicUnmute:
            MusicManager::GetInstance().Resume();
            return true;
        case kMusicSetVolume: {
            int32_t value = 0;
            // The count is tested first, so args[1] is read only when it exists. Text that is not
            // a number leaves the volume unchanged.
            if (count != 1 || !UIUtils::ParseInteger(ToWideString(args[1].c_str()), value)) {
                return true;
            }
            // A negative number is silence, not full volume.
            value = value < 0 ? 0 : (value > 100 ? 100 : value);
            // Turns percent into a factor from 0 to 1: 45 gives 0.45, and 250 was cut to 100 above
            // and gives 1.
            MusicManager::GetInstance().SetVolume(static_cast<float>(value) * 0.01f);
            return true;
        }
        default:
            // Reached by the ids in the switch table. An unknown id also ends here and still
            // returns true.
            SetSwitch(id, args);
            return true;
    }
}
