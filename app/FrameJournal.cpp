/*
 * Writes what the running client does as plain text lines, one flushed line at a time, to the file
 * an environment variable names. Frame and game steps and sent messages arrive as callbacks, are
 * formatted into small fixed buffers and go through Note. Most state lines are built once a frame,
 * after the world session's step, and compared with the last line of their kind, so that a steady
 * state writes nothing. The state is read through singletons and pointers that may be null early
 * in a run, and each reader then writes a placeholder or skips its line.
 */
#include "FrameJournal.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "StormKinds.h"
#include "core/text/TextConversion.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/weather/Storm.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/view/GameView.h"
#include "knclient/missions/MissionRunner.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageCatalogue.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/social/Squad.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace frame_journal {

namespace {

// Opened at the first use and kept for the process: the journal is read
// after the program ends, and each line is flushed so that a stopped run
// keeps what it did.
std::FILE* File() {
    // The static is set once, so the variable is read and the file opened a single time. Mode "w"
    // empties an earlier journal. An unset or empty variable, or a failed open, leaves null for
    // the rest of the process, and there is no second try.
    static std::FILE* const file = [] {
        const char* path = std::getenv("KORVANE_FRAME_JOURNAL");
        return path != nullptr && *path != '\0' ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

}  // namespace

bool IsOpen() {
    return File() != nullptr;
}

// Does nothing without a journal, so callers need no check of their own unless formatting the line
// costs something.
void Note(const char* step) {
    if (std::FILE* file = File()) {
        std::fputs(step, file);
        std::fputc('\n', file);
        std::fflush(file);
    }
}

}  // namespace frame_journal

namespace {

constexpr int32_t kActionForward = 0;

// The widget at PATH when it and every page above it are shown.
const UIWidget* Shown(const UIPage* root, const char* path) {
    // The cast gives null for a missing object and also for one that is no widget, so callers
    // treat both as not shown.
    const auto* widget =
        root != nullptr ? dynamic_cast<const UIWidget*>(root->GetObjectFromPath(path)) : nullptr;
    // The walk starts at the widget itself and stops below the root, whose own visibility is not
    // asked. A parent that is no widget cannot hide anything and is passed over. A null widget
    // skips the loop and is returned as it is.
    for (const UIBaseObject* at = widget; at != nullptr && at != root; at = at->GetParent()) {
        const auto* shown = dynamic_cast<const UIWidget*>(at);
        if (shown != nullptr && !shown->IsVisible()) {
            return nullptr;
        }
    }
    return widget;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    (void)ToNarrowString(text, out);
    // An empty text becomes "-" so that the line keeps a word in that place for whoever splits it
    // at the blanks.
    return out.empty() ? "-" : out;
}

// Asks for an open journal as well as the variable, so a true result alone is enough for
// AfterGameStep to write. The constructor stores the answer, and a later change of the environment
// has no effect.
bool StepsWanted() {
    const char* steps = std::getenv("KORVANE_FRAME_STEPS");
    return frame_journal::IsOpen() && steps != nullptr && *steps != '\0';
}

}  // namespace

FrameJournal::FrameJournal(KorvaneUI& ui, GameView& view)
    : mUI(ui), mView(view), mSteps(StepsWanted()) {}

void FrameJournal::AfterFrameStep(FrameStep step) {
    // This runs after every frame step, so without a journal it leaves before any state is
    // gathered or formatted.
    if (!frame_journal::IsOpen()) {
        return;
    }
    // The step's name goes first, so the detailed lines that follow belong to the step just named.
    if (mSteps) {
        char line[48];
        std::snprintf(line, sizeof line, "step %s", FrameStepName(step));
        frame_journal::Note(line);
    }
    switch (step) {
        case FrameStep::kWorldSession: {
            // The frame's clock: the frame time is read from the steps
            // between lines.
            char line[32];
            // Written every frame even when nothing else changed. The state lines below follow it
            // in a fixed order, and since they are taken only here, a change made later in the
            // frame shows up under the next "pump".
            std::snprintf(line, sizeof line, "pump %u", mUI.GetNow());
            frame_journal::Note(line);
            NotePages();
            NoteMouse();
            NoteSquad();
            NoteOutfit();
            NoteMission();
            NoteSoldier();
            NoteTurret();
            NoteReadouts();
            NoteWeather();
            break;
        }
        // Whether forward was held is asked after the key maps were applied, so the answer belongs
        // to this frame.
        case FrameStep::kApplyKeyMaps:
            frame_journal::Note(mUI.WasMovementActionHeld(kActionForward) ? "keys forward"
                                                                          : "keys");
            break;
        case FrameStep::kGame:
            frame_journal::Note("game");
            break;
        case FrameStep::kDraw:
            // The camera is read after the draw, so the line gives the view as it stands once the
            // frame is drawn.
            NoteWorld();
            break;
        default:
            break;
    }
}

void FrameJournal::OnMessageSent(const NetMessage& message) {
    if (!frame_journal::IsOpen()) {
        return;
    }
    // The catalogue may not know the class. The line then carries the opcode number, so the
    // message still leaves a trace.
    const NetMessageClass* entry = NetMessageCatalogue::Find(message.GetClassOpcode());
    char line[96];
    if (entry != nullptr) {
        std::snprintf(line, sizeof line, "sent %s", entry->name);
    } else {
        std::snprintf(line, sizeof line, "sent opcode %d", message.GetClassOpcode());
    }
    frame_journal::Note(line);
}

void FrameJournal::AfterGameStep(GameStep step) {
    // No check of the journal is needed here, since mSteps is true only when it was open at
    // construction.
    if (!mSteps) {
        return;
    }
    char line[48];
    std::snprintf(line, sizeof line, "game-step %s", GameStepName(step));
    frame_journal::Note(line);
    // The times are taken right after the objects step, so they stand directly beneath its
    // "game-step" line.
    if (step == GameStep::kObjects) {
        NoteTimes();
    }
}

void FrameJournal::NoteTimes() {
    const engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    char line[96];
    // Without an engine the last two numbers are -1, which keeps three numbers on the line and
    // cannot be taken for a step of zero seconds.
    std::snprintf(line, sizeof line, "times %.6f %.6f %.6f",
                  static_cast<double>(mUI.GetFrameSeconds()),
                  static_cast<double>(engine != nullptr ? engine->GetUpdateTime() : -1.0f),
                  static_cast<double>(engine != nullptr ? engine->GetWorldStepSeconds() : -1.0f));
    frame_journal::Note(line);
}

void FrameJournal::NoteWorld() {
    const Vector3d& eye = mView.GetEye();
    const CameraAngles& angles = mView.GetAngles();
    // Last, the player's seat: the guid of the vehicle he sits in, 0 on foot.
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    // Each link may be missing: no game, no player in it, or a player without a parent. Any of
    // them ends as guid 0.
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    const GameObject* seat = player != nullptr ? player->GetParent() : nullptr;
    char line[128];
    // Goes straight to Note and not through NoteChanged, so there is one line for each draw even
    // when the view stands still. The casts to int drop any fraction of the angles.
    std::snprintf(line, sizeof line, "world %.2f %.2f %.2f %d %d %u", static_cast<double>(eye.x),
                  static_cast<double>(eye.y), static_cast<double>(eye.z),
                  static_cast<int>(angles.yaw), static_cast<int>(angles.pitch),
                  static_cast<unsigned>(seat != nullptr ? seat->GetGuid() : 0));
    frame_journal::Note(line);
}

void FrameJournal::NotePages() {
    const UIManager* manager = UIManager::Find();
    const UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    // Without a root page nothing is written and mPages keeps its last line, unlike a root with no
    // visible page, which gives the bare word "pages".
    if (root == nullptr) {
        return;
    }
    std::string line = "pages";
    UIObjectList children;
    root->GetChildren(children);
    for (const UIBaseObject* child : children) {
        // Only direct children of the root are looked at. The type test comes before the
        // static_cast and is what makes that cast valid.
        if (child != nullptr && child->IsA(UITypeId::Page) &&
            static_cast<const UIPage*>(child)->IsVisible()) {
            line += " " + child->GetName();
        }
    }
    NoteChanged(mPages, line);
}

void FrameJournal::NoteMouse() {
    const UIManager* manager = UIManager::Find();
    if (manager == nullptr) {
        return;
    }
    const UIPoint at = manager->GetLastMouseCoord();
    // The default value of mMouse could equal the first real position, so mMouseNoted makes sure
    // that the first one is written.
    if (mMouseNoted && at == mMouse) {
        return;
    }
    mMouseNoted = true;
    mMouse = at;
    char line[64];
    std::snprintf(line, sizeof line, "mouse %d %d", at.x, at.y);
    frame_journal::Note(line);
}

// LAST must be a string kept for this kind of line alone, since sharing one between two kinds
// would make them overwrite each other and write every frame. It starts empty, so the first line
// of each kind is always written.
void FrameJournal::NoteChanged(std::string& last, const std::string& line) {
    if (line != last) {
        last = line;
        frame_journal::Note(line.c_str());
    }
}

void FrameJournal::NoteSquad() {
    const ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    const Squad* squad = squads != nullptr ? squads->GetOwnSquad() : nullptr;
    std::vector<Waypoint*> waypoints;
    if (squad != nullptr) {
        squad->GetWaypoints(waypoints);
    }
    char line[64];
    // Without a squad all three numbers are 0. The waypoint vector is then still empty, so its
    // size needs no test of its own.
    std::snprintf(line, sizeof line, "squad %d %d %zu", squad != nullptr ? squad->GetId() : 0,
                  squad != nullptr ? squad->GetMemberCount() : 0, waypoints.size());
    NoteChanged(mSquad, line);
}

void FrameJournal::NoteOutfit() {
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfit* outfit = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
    char line[64];
    std::snprintf(line, sizeof line, "outfit %d %zu", outfit != nullptr ? outfit->GetId() : 0,
                  outfit != nullptr ? outfit->GetEntryCount() : 0);
    NoteChanged(mOutfit, line);
}

void FrameJournal::NoteMission() {
    const std::string& name = GetCurrentMissionText();
    // A name can be set while no mission runs, so both are asked. The step text stands last on the
    // line.
    NoteChanged(mMission, name.empty() || !IsMissionRunning()
                              ? std::string("mission none")
                              : "mission " + name + " " + GetCurrentStepText());
}

void FrameJournal::NoteSoldier() {
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        // Goes through NoteChanged like the full line, so a missing soldier is written once and
        // the next real one is written again.
        NoteChanged(mSoldier, "soldier none");
        return;
    }
    // The held weapon's rounds as the game holds them, and the count the
    // HUD's weapon slots show (the shown slot's, "-" when none shows one).
    const GameObject* held = player->IsKindOf(ObjectClassId::Avatar)
                                 ? static_cast<const Avatar*>(player)->GetHeldObject()
                                 : nullptr;
    // What he holds need not be a weapon. Its class name is still written then, with 0/0 for the
    // rounds.
    const auto* weapon = held != nullptr && held->IsKindOf(ObjectClassId::Weapon)
                             ? static_cast<const Weapon*>(held)
                             : nullptr;
    std::string shown = "-";
    const UIManager* manager = UIManager::Find();
    const UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    // The first slot whose page and count are both visible wins, and the later ones are not looked
    // at.
    for (const char* slot : {"Slot1", "Slot2", "Slot3", "Slot4", "SlotKnife"}) {
        const std::string path = std::string("/HUD.ActiveItems.InventoryPage.") + slot;
        const auto* page =
            root != nullptr ? dynamic_cast<const UIPage*>(root->GetObjectFromPath(path)) : nullptr;
        // AmmoCount is looked up from the slot's page, and only when that page is visible, since a
        // hidden slot can still hold a count.
        const auto* count =
            page != nullptr && page->IsVisible()
                ? dynamic_cast<const UIButton*>(page->GetObjectFromPath("AmmoCount"))
                : nullptr;
        if (count != nullptr && count->IsVisible()) {
            (void)ToNarrowString(count->GetLocalText(), shown);
            break;
        }
    }
    char line[160];
    std::snprintf(line, sizeof line, "soldier %u %d/%d %s %d/%u hud %s %s",
                  static_cast<unsigned>(player->GetGuid()), static_cast<int>(player->GetHealth()),
                  static_cast<int>(player->GetMaxHealth()),
                  held != nullptr ? held->GetClassName().c_str() : "-",
                  weapon != nullptr ? weapon->GetAmmoCount(-1) : 0,
                  weapon != nullptr ? weapon->GetMaxAmmo(-1) : 0u,
                  shown.empty() ? "-" : shown.c_str(), player->IsDestroyed() ? "dead" : "alive");
    NoteChanged(mSoldier, line);
}

void FrameJournal::NoteTurret() {
    // The gun of the player's seat: its vehicle, the turret's yaw and pitch
    // where its mount holds them, and the rounds in the gun.
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    const GameObject* seat = player != nullptr ? player->GetParent() : nullptr;
    const auto* vehicle = seat != nullptr && seat->IsKindOf(ObjectClassId::Vehicle)
                              ? static_cast<const Vehicle*>(seat)
                              : nullptr;
    std::vector<GameObject*> weapons;
    // The tests run from left to right, so the vehicle is known to exist before its seat weapons
    // are asked for, and front() below has an element to give.
    if (vehicle == nullptr || !vehicle->GetSeatWeapons(player, weapons) || weapons.empty()) {
        NoteChanged(mTurret, "turret none");
        return;
    }
    for (size_t n = 0; n < vehicle->GetWeaponMountSlotCount(); ++n) {
        const VehicleWeaponMountPoint* mount =
            vehicle->GetWeaponMountPoint(static_cast<int32_t>(n));
        // Mounts are matched with the gun by pointer. Only the seat's first weapon is followed, so
        // a second gun of the same seat is not written.
        if (mount == nullptr || mount->GetWeapon() != weapons.front()) {
            continue;
        }
        const GameObject* gun = weapons.front();
        const auto* weapon =
            gun->IsKindOf(ObjectClassId::Weapon) ? static_cast<const Weapon*>(gun) : nullptr;
        char line[160];
        // Element 2 of the aim angles is written before element 1. The casts drop any fraction, so
        // a turn smaller than one whole step does not add a line.
        std::snprintf(line, sizeof line, "turret %u %s %d %d %d",
                      static_cast<unsigned>(vehicle->GetGuid()), gun->GetClassName().c_str(),
                      static_cast<int>(mount->GetAimAngles()[2]),
                      static_cast<int>(mount->GetAimAngles()[1]),
                      weapon != nullptr ? weapon->GetAmmoCount(-1) : 0);
        NoteChanged(mTurret, line);
        return;
    }
    // Reached when no mount holds the seat's first weapon, which leaves no angles to write.
    NoteChanged(mTurret, "turret none");
}

void FrameJournal::NoteWeather() {
    // The first storm of the player's zone that is not off: its kind, its
    // state and its intensity in tenths.
    static const char* const kStates[] = {"off", "on", "rising", "falling"};
    for (const StormKind& kind : StormKindsOf(Weather::GetInstance())) {
        // A kind is passed over when it is inactive, has no storm or is off. The null test must
        // come before GetState.
        if (!kind.active || kind.storm == nullptr || kind.storm->GetState() == Storm::kOff) {
            continue;
        }
        const int32_t state = kind.storm->GetState();
        char line[64];
        // The state indexes kStates, so a value outside 0 to 3 prints "-" instead of reading past
        // the table. One decimal keeps a slow change quiet: rising from 0.41 to 0.44 stays "0.4"
        // and adds no line.
        std::snprintf(line, sizeof line, "weather %s %s %.1f", kind.name,
                      state >= 0 && state <= 3 ? kStates[state] : "-",
                      static_cast<double>(kind.storm->GetIntensity()));
        NoteChanged(mWeather, line);
        return;
    }
    NoteChanged(mWeather, "weather none");
}

void FrameJournal::NoteReadouts() {
    const UIManager* manager = UIManager::Find();
    const UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    const auto* speed =
        dynamic_cast<const UIText*>(Shown(root, "/HUD.ActiveItems.Vehicle.Speedometer.Speed"));
    NoteChanged(mSpeedometer,
                "speedometer " + (speed != nullptr ? Narrow(speed->GetLocalText()) : "-"));
    // A missing root is handled inside Shown, which returns null for it, so the readouts then go
    // to "-".
    const UIWidget* altimeter = Shown(root, "/HUD.Altimeter");
    const UIWidget* marker = Shown(root, "/HUD.Altimeter.Marker");
    std::string line = "altimeter -";
    if (altimeter != nullptr) {
        // The marker is looked up separately, so a shown altimeter with a hidden marker still
        // gives its height, as in "altimeter 12.5 m -".
        line = "altimeter " + Narrow(altimeter->GetTooltip()) + " " +
               (marker != nullptr ? std::to_string(marker->GetLocation().y) : "-");
    }
    NoteChanged(mAltimeter, line);
}
