#pragma once
#include <string>

#include "knclient/session/SentMessageListener.h"
#include "knclient/ui/FrameObserver.h"
#include "ui/UITypes.h"

class GameView;
class KorvaneUI;

// The program's start-up and frame steps as lines of a file, for the end-to-
// end checks (scripts/korvane-headless): with KORVANE_FRAME_JOURNAL naming a
// file, "options" when the user's options are read, "window" when the window
// has its device, and each frame, as the UI module's driver runs its steps,
// "pump" with the frame's clock in milliseconds after the world session's
// step, "keys" after the game's reading of the key maps ("keys forward"
// while the forward action was held, whether the free camera or the game
// took it), "game" after the game's step and "world" after the draw,
// followed by the view's eye x, y, z, its yaw and pitch and the guid of the
// vehicle the player sits in (0 on foot).  Beside the steps, with the
// world session's step: "pages" with the names of the root's visible pages
// whenever they change, "mouse" with the UI cursor's x and y whenever it
// moved, "squad" with the player's squad id, member and waypoint counts,
// "outfit" with his outfit's id and its member count ("outfit 0 0" outside
// one) and
// "mission" with the running training mission's name and step ("none")
// whenever they changed, and "soldier" with the played soldier's guid, his
// health and its maximum, what he holds, its rounds and their maximum, the
// rounds the HUD's weapon slot shows and "alive" or "dead", whenever that
// changed ("soldier none" without one), "turret" with the vehicle, the gun
// type, the turret's yaw and pitch and the gun's rounds while the player
// sits at a seat's gun ("turret none" otherwise), and the vehicle readouts the HUD
// shows whenever they change: "speedometer" with the speed text ("36 KPH")
// and "altimeter" with its tooltip's height ("12.5 m") and its marker's y,
// or "-" while that readout is not on the screen, and "weather" with the
// kind of the storm that is not off ("rain", "snow" or "sand"), its state
// ("on", "rising", "falling") and its intensity in tenths ("weather rain
// rising 0.4"), or "weather none", whenever that changed.  Each message the client's sessions
// hand to their connections adds "sent" with the message's class name, as
// it goes.  Any other part of the program may add a line of its own through
// Note; the headless check lists the lines it reads beside the steps.
//
// With KORVANE_FRAME_STEPS set as well, every step of the driver and of
// the game session's frame adds "step NAME" and "game-step NAME" (the
// names of FrameStepName and GameStepName), and the game's objects step
// adds "times" with the frame time the game stepped by, the time the
// engine's update was handed and the time the engine's world stepped by.
// Without KORVANE_FRAME_JOURNAL nothing is written.
namespace frame_journal {

void Note(const char* step);
// A journal is being written (lines worth formatting).
bool IsOpen();

}  // namespace frame_journal

// The journal's frame lines, told by the UI module's driver.
class FrameJournal final : public FrameObserver, public SentMessageListener {
public:
    FrameJournal(KorvaneUI& ui, GameView& view);

    void AfterFrameStep(FrameStep step) override;
    void AfterGameStep(GameStep step) override;
    void OnMessageSent(const NetMessage& message) override;

private:
    void NoteWorld();
    void NotePages();
    void NoteMouse();
    void NoteSquad();
    void NoteOutfit();
    void NoteMission();
    void NoteSoldier();
    void NoteTurret();
    void NoteReadouts();
    void NoteWeather();
    void NoteTimes();
    // Writes the line when it differs from the last one of its kind.
    static void NoteChanged(std::string& last, const std::string& line);

    KorvaneUI& mUI;
    GameView& mView;
    const bool mSteps;
    std::string mPages;
    std::string mSquad;
    std::string mOutfit;
    std::string mMission;
    std::string mSoldier;
    std::string mTurret;
    std::string mSpeedometer;
    std::string mAltimeter;
    std::string mWeather;
    UIPoint mMouse;
    bool mMouseNoted = false;
};
