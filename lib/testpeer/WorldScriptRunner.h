#pragma once
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "testpeer/TestPeer.h"
#include "testpeer/WorldScript.h"

namespace testpeer {

// Plays a world script on the peer's world side: each "at" line once its
// time after the start has come, each "on" line whenever the client sends
// its request (or its delay after it) (an "on" create line only at the first: its object then
// stands, and a second create under the same guid would be a fault).  A request that no line
// answers and the peer does not serve itself is reported once and otherwise ignored.
class WorldScriptRunner {
public:
    // Starts the clock at 0; requests the peer received before now are not
    // answered.
    WorldScriptRunner(WorldScript script, const TestPeer& peer);
    // The timeline points into the runner's own script.
    WorldScriptRunner(const WorldScriptRunner&) = delete;
    WorldScriptRunner& operator=(const WorldScriptRunner&) = delete;

    // Sends what is due `seconds` after the start and answers the requests
    // received since the last step.  Returns what it did, one line each.
    std::vector<std::string> Step(TestPeer& peer, double seconds);

    // A request the world answers beside the script (its combat): no line
    // needs to answer it, and none that does is reported missing.
    void ServedElsewhere(int opcode) { mServedElsewhere.insert(opcode); }

    // A timed line whose packet this answers true for is let go unsent when
    // its time comes (the world holds back what would move a soldier who
    // lies dead).
    void SetHold(std::function<bool(const Bytes&)> hold) { mHold = std::move(hold); }

    // Whether every "at" line has been sent.
    bool IsTimelineDone() const { return mNextAt >= mTimeline.size(); }

private:
    WorldScript mScript;
    // The "at" lines by time, in the file's order within one time.
    std::vector<const WorldScriptLine*> mTimeline;
    // The "on" lines, looked through for every request the client sends.
    std::vector<const WorldScriptLine*> mAnswers;
    size_t mNextAt = 0;
    // Packets received before this one (counting those the peer let go).
    size_t mSeenPackets = 0;
    std::set<int> mIgnored;
    std::set<int> mServedElsewhere;
    std::function<bool(const Bytes&)> mHold;
    // The "on" create lines that have made their object.
    std::set<const WorldScriptLine*> mCreatedOnce;
    // Answers of "on" lines with a delay, until they fall due.
    struct Held {
        double due = 0.0;
        const WorldScriptLine* line = nullptr;
    };
    std::vector<Held> mHeld;
};

}  // namespace testpeer
