/*
 * Loads a script, keeps a list of the objects it creates, then hands the script to a runner that
 * each Step drives with the seconds passed since Start. The runner exists only after Start, and
 * Step and SetHold do nothing until then. The created list lives apart from the runner, so it can
 * be matched against the client's objects each turn.
 */
#include "PeerWorldScript.h"

#include <cstdio>
#include <cstdlib>

#include "ProgramOutput.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "platform/os/File.h"

#include "testpeer/WorldScriptRunner.h"

PeerWorldScript::PeerWorldScript() = default;
PeerWorldScript::~PeerWorldScript() = default;

std::string PeerWorldScript::FileOf(const std::string& mapName) {
    const char* chosen = std::getenv("KORVANE_WORLD_SCRIPT");
    // A variable set to nothing counts as unset and gives no message, while an unsafe name prints
    // one and then falls through to the map's file.
    if (chosen != nullptr && *chosen != '\0') {
        if (platform::os::IsSafeContentName(chosen)) {
            return chosen;
        }
        std::printf(
            "KORVANE_WORLD_SCRIPT names no file of the content folder; the map's own "
            "script plays.\n");
    }
    return "world_" + mapName + ".txt";
}

void PeerWorldScript::Start(const std::string& path, const testpeer::TestPeer& peer,
                            const testpeer::ScriptObjects& objects,
                            testpeer::ScriptObjectMaker& maker, const std::vector<int>& served) {
    testpeer::WorldScript script = testpeer::WorldScript::Load(path, objects, &maker);
    for (const std::string& error : script.GetErrors()) {
        std::printf("The built-in world refuses a script line: %s\n", error.c_str());
    }
    std::printf("The built-in world plays its script %s: %zu lines.\n", path.c_str(),
                script.GetLines().size());
    std::fflush(stdout);
    // This has to run before the script is moved into the runner below, since afterwards its lines
    // and objects are no longer here to read.
    for (const testpeer::WorldScriptLine& line : script.GetLines()) {
        if (!line.object.empty()) {
            mCreated.push_back(
                {line.object, script.GetObjects().at(line.object), line.packet, false});
            mReports.Watch(line.object, mCreated.back().guid);
        }
    }
    mRunner = std::make_unique<testpeer::WorldScriptRunner>(std::move(script), peer);
    // Registered before the first Step, so the runner knows these opcodes from its first turn.
    for (int opcode : served) {
        mRunner->ServedElsewhere(opcode);
    }
    // Taken last, so the time spent loading does not count against the script's timed lines.
    mStart = std::chrono::steady_clock::now();
}

void PeerWorldScript::Step(testpeer::TestPeer& peer, GameObjectManager* objects) {
    if (mRunner == nullptr) {
        return;
    }
    for (Created& created : mCreated) {
        // Once reported, an object is not looked up again; with no manager yet it stays unreported
        // and is tried next turn.
        const GameObject* object =
            created.reported || objects == nullptr ? nullptr : objects->GetObject(created.guid);
        if (object != nullptr) {
            created.reported = true;
            const Vector3d& at = object->GetPosition();
            program_output::Detail(
                "Made the world script's %s (%s, guid %u) at (%.1f, %.1f, %.1f).\n",
                created.name.c_str(), object->GetClassName().c_str(),
                static_cast<unsigned>(created.guid), at.x, at.y, at.z);
        }
    }
    mReports.Step(objects);
    // The world's own time: the in-process server keeps it apart from the
    // client's frame clock, as a remote one would.
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - mStart;
    // The runner gets seconds as a fraction: a turn 2500 ms after Start passes 2.5.
    for (const std::string& line : mRunner->Step(peer, since.count())) {
        program_output::Detail("%s\n", line.c_str());
    }
}

std::vector<std::pair<uint16_t, testpeer::Bytes>> PeerWorldScript::CreatedObjects() const {
    std::vector<std::pair<uint16_t, testpeer::Bytes>> objects;
    for (const Created& created : mCreated) {
        objects.emplace_back(created.guid, created.create);
    }
    return objects;
}

// Call after Start: an earlier hold is dropped, not kept for the runner made later.
void PeerWorldScript::SetHold(std::function<bool(const testpeer::Bytes&)> hold) {
    if (mRunner != nullptr) {
        mRunner->SetHold(std::move(hold));
    }
}
