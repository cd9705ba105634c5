#pragma once
#include <cstdint>
#include <string>

#include "knclient/game/ClientSessions.h"
#include "ui/UITypes.h"

class ProgramClient;

// The client UI module's sessions as the program runs them: the program's
// own turn (its login) comes with the servers' pump, and its look after
// the world pass (a requested screenshot) with the world draw, so the whole
// frame stays in the module's driver.  Each step notes itself in the frame
// journal, and with the servers' pump the pages shown ("pages" and the
// names of the root's visible pages), the player's squad ("squad" with its
// id, members and waypoints; "squad 0 0 0" without one) and the running
// training mission ("mission" with its name and step, "mission none")
// whenever they changed.
class ProgramSessions final : public ClientSessions {
public:
    explicit ProgramSessions(ProgramClient& client) : mClient(client) {}

    void Pump(uint32_t milliseconds) override;
    // "keys", or "keys forward" when the forward action was held this frame
    // (whether the free camera or the game took it).
    void ProcessKeyMap(KeyMapManager& keys) override;
    int32_t OfferCameraKey(int32_t key) override;
    void UpdateGame(float dt) override;
    // "world" with the view's eye and its yaw and pitch.
    bool DrawWorld(float dt) override;
    // "world" as well: the frame's world step, whose pages drew no world.
    void SkipWorld(float dt) override;

private:
    void NoteWorld();
    void NotePages();
    void NoteMouse();
    void NoteSquad();
    void NoteMission();
    // Writes the line when it differs from the last one of its kind.
    static void NoteChanged(std::string& last, const std::string& line);
    ProgramClient& mClient;
    std::string mPages;
    std::string mSquad;
    std::string mMission;
    UIPoint mMouse;
    bool mMouseNoted = false;
    bool mForwardOffered = false;
};
