#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PeerRemoteReports.h"
#include "testpeer/TestPeer.h"
#include "testpeer/WorldScript.h"

namespace testpeer {
class ScriptObjectMaker;
class WorldScriptRunner;
}  // namespace testpeer

// The built-in world's script (a text file of the content folder, one per
// map): read once the zone's objects it may name are known, then played on
// the world side every turn.  What it refuses, sends and ignores is printed.
class GameObjectManager;

class PeerWorldScript {
public:
    PeerWorldScript();
    ~PeerWorldScript();
    PeerWorldScript(const PeerWorldScript&) = delete;
    PeerWorldScript& operator=(const PeerWorldScript&) = delete;

    // The script file of a map: "world_<map>.txt", or the content file
    // KORVANE_WORLD_SCRIPT names (a plain name of the content folder; one
    // that could leave it is refused with a line and the map's file plays).
    static std::string FileOf(const std::string& mapName);

    // Reads the file and starts its clock.  A missing file or a refused
    // line is printed with its file and line; the rest plays.  The maker
    // makes the objects of its create lines.  The requests the world serves
    // beside the script (`served`) need no line of it.
    void Start(const std::string& path, const testpeer::TestPeer& peer,
               const testpeer::ScriptObjects& objects, testpeer::ScriptObjectMaker& maker,
               const std::vector<int>& served = {});
    bool IsStarted() const { return mRunner != nullptr; }
    // The objects its create lines make: their guids and create messages.
    std::vector<std::pair<uint16_t, testpeer::Bytes>> CreatedObjects() const;
    // Timed lines whose packets this answers true for are let go unsent.
    void SetHold(std::function<bool(const testpeer::Bytes&)> hold);
    // One turn of the program's frame: what is due goes out, and each object
    // its create lines made is reported once the client has it.
    void Step(testpeer::TestPeer& peer, GameObjectManager* objects);

private:
    struct Created {
        std::string name;
        uint16_t guid = 0;
        testpeer::Bytes create;
        bool reported = false;
    };
    std::unique_ptr<testpeer::WorldScriptRunner> mRunner;
    std::vector<Created> mCreated;
    // What the client makes of the objects the world moves, and its weather.
    PeerRemoteReports mReports;
    std::chrono::steady_clock::time_point mStart{};
};
