/*
 * Wraps the steps of the client sessions' frame and writes what happens in them to the frame
 * journal as short text lines. Pump, key, game and world lines are written on every pass, while
 * pages, mouse, squad and mission are compared with the last noted state and written only when
 * they differ. The base class still does the real work of each step. Pump and the key and game
 * steps note before calling it, the world steps after.
 */
#include "ProgramSessions.h"

#include <cstdio>
#include <vector>

#include "FrameJournal.h"
#include "ProgramClient.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/missions/MissionRunner.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/Squad.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

namespace {

constexpr int32_t kActionForward = 0;

}  // namespace

void ProgramSessions::Pump(uint32_t milliseconds) {
    if (frame_journal::IsOpen()) {
        // The frame's clock: the frame time is read from the steps between
        // lines.
        char line[32];
        std::snprintf(line, sizeof line, "pump %u", milliseconds);
        frame_journal::Note(line);
    }
    NotePages();
    NoteMouse();
    NoteSquad();
    NoteMission();
    // The login takes its turn before the base pump, so whatever it sets going is there for the
    // sessions in the same frame.
    mClient.TakeLoginTurn();
    ClientSessions::Pump(milliseconds);
}

int32_t ProgramSessions::OfferCameraKey(int32_t key) {
    // Stays set once the forward key has been offered, so other keys offered later in the frame
    // don't clear it; ProcessKeyMap reads and resets it.
    mForwardOffered = mForwardOffered || key == CameraManager::kKeyForward;
    return ClientSessions::OfferCameraKey(key);
}

void ProgramSessions::ProcessKeyMap(KeyMapManager& keys) {
    // Forward counts from either road, the camera's key offer or the key map's action. It is read
    // before the base call handles the keys.
    const bool forward = mForwardOffered || keys.IsActionActive(kActionForward);
    mForwardOffered = false;
    frame_journal::Note(forward ? "keys forward" : "keys");
    ClientSessions::ProcessKeyMap(keys);
}

void ProgramSessions::UpdateGame(float dt) {
    frame_journal::Note("game");
    ClientSessions::UpdateGame(dt);
}

bool ProgramSessions::DrawWorld(float dt) {
    const bool loadingPage = ClientSessions::DrawWorld(dt);
    // Noted after the base pass, so the line holds the view as that pass left it; SkipWorld does
    // the same, and a frame without drawing still gets its world line.
    NoteWorld();
    mClient.AfterWorldPass(loadingPage);
    return loadingPage;
}

void ProgramSessions::SkipWorld(float dt) {
    ClientSessions::SkipWorld(dt);
    NoteWorld();
}

void ProgramSessions::NoteWorld() {
    if (!frame_journal::IsOpen()) {
        return;
    }
    const Vector3d& eye = GetView().GetEye();
    const CameraAngles& angles = GetView().GetAngles();
    // Last, the player's seat: the guid of the vehicle he sits in, 0 on foot.
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    // Without a game, a player or a parent object the chain ends in null and the seat is written
    // as 0.
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    const GameObject* seat = player != nullptr ? player->GetParent() : nullptr;
    char line[128];
    // The eye is given to two decimals and the angles as whole numbers, the cast dropping any
    // fraction.
    std::snprintf(line, sizeof line, "world %.2f %.2f %.2f %d %d %u", static_cast<double>(eye.x),
                  static_cast<double>(eye.y), static_cast<double>(eye.z),
                  static_cast<int>(angles.yaw), static_cast<int>(angles.pitch),
                  static_cast<unsigned>(seat != nullptr ? seat->GetGuid() : 0));
    frame_journal::Note(line);
}

void ProgramSessions::NotePages() {
    // A closed journal leaves the manager null, so the one test of root below covers that case
    // too.
    const UIManager* manager = frame_journal::IsOpen() ? UIManager::Find() : nullptr;
    const UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    if (root == nullptr) {
        return;
    }
    std::string line = "pages";
    UIObjectList children;
    root->GetChildren(children);
    for (const UIBaseObject* child : children) {
        // The type test has to come before the cast, as the root's children need not be pages.
        if (child != nullptr && child->IsA(UITypeId::Page) &&
            static_cast<const UIPage*>(child)->IsVisible()) {
            line += " " + child->GetName();
        }
    }
    // Names are joined in child order, so a mere reordering of the visible pages also counts as a
    // change.
    if (line != mPages) {
        mPages = line;
        frame_journal::Note(line.c_str());
    }
}

void ProgramSessions::NoteMouse() {
    const UIManager* manager = frame_journal::IsOpen() ? UIManager::Find() : nullptr;
    if (manager == nullptr) {
        return;
    }
    const UIPoint at = manager->GetLastMouseCoord();
    // The flag lets the first position through even if it equals the initial value of mMouse.
    if (mMouseNoted && at == mMouse) {
        return;
    }
    mMouseNoted = true;
    mMouse = at;
    char line[64];
    std::snprintf(line, sizeof line, "mouse %d %d", at.x, at.y);
    frame_journal::Note(line);
}

// Each kind of line keeps its own last text in the caller's member, so a squad line between two
// equal mission lines doesn't cause the second to be written.
void ProgramSessions::NoteChanged(std::string& last, const std::string& line) {
    if (line != last) {
        last = line;
        frame_journal::Note(line.c_str());
    }
}

void ProgramSessions::NoteSquad() {
    if (!frame_journal::IsOpen()) {
        return;
    }
    const ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    const Squad* squad = squads != nullptr ? squads->GetOwnSquad() : nullptr;
    std::vector<Waypoint*> waypoints;
    if (squad != nullptr) {
        squad->GetWaypoints(waypoints);
    }
    char line[64];
    // Id, member count and waypoint count: squad 7 with 4 members and 2 waypoints gives "squad 7 4
    // 2", and no squad gives "squad 0 0 0".
    std::snprintf(line, sizeof line, "squad %d %d %zu", squad != nullptr ? squad->GetId() : 0,
                  squad != nullptr ? squad->GetMemberCount() : 0, waypoints.size());
    NoteChanged(mSquad, line);
}

void ProgramSessions::NoteMission() {
    if (!frame_journal::IsOpen()) {
        return;
    }
    const std::string& name = GetCurrentMissionText();
    // A mission that has a name but isn't running is also noted as none. Otherwise the step text
    // is part of the line, so each new step text writes a new line.
    NoteChanged(mMission, name.empty() || !IsMissionRunning()
                              ? std::string("mission none")
                              : "mission " + name + " " + GetCurrentStepText());
}
