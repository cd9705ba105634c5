/*
 * Plays a parsed script against the peer through repeated Step calls that carry the time since the
 * start. The constructor splits the lines into a timeline and a list of answers, both pointing
 * into mScript, so its lines must stay put from then on. A step sends the timed lines that are
 * due, then the delayed answers that are due, and last goes through the packets received since the
 * step before. A delayed answer such a packet sets off is therefore sent by a later step at the
 * earliest.
 */
#include "testpeer/WorldScriptRunner.h"

#include <algorithm>
#include <utility>

#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/net/NetMessageCatalogue.h"

namespace testpeer {

namespace {

// What the peer serves itself (the connect, the character's play, the zone
// entry) or needs no answer (the link's keep-alive).
bool PeerServes(int opcode) {
    // Only silences the "no answer" report; script lines for these opcodes are still tried.
    return opcode == ConnectToWorldRequestMessage::kOpcode ||
           opcode == CharacterRequestMessage::kOpcode || opcode == BeginZoningMessage::kOpcode ||
           opcode == KeepAliveMessage::kOpcode;
}

std::string Sent(const WorldScriptLine& line) {
    return "The world script sent " + line.message + " (line " + std::to_string(line.line) + ").";
}

}  // namespace

// The starting position counts dropped packets as well as kept ones: 100 dropped and 20 kept start
// it at 120.
WorldScriptRunner::WorldScriptRunner(WorldScript script, const TestPeer& peer)
    : mScript(std::move(script)),
      mSeenPackets(peer.GetWorldPacketsDropped() + peer.GetWorldPackets().size()) {
    for (const WorldScriptLine& line : mScript.GetLines()) {
        (line.trigger == WorldScriptLine::Trigger::kAt ? mTimeline : mAnswers).push_back(&line);
    }
    std::stable_sort(
        mTimeline.begin(), mTimeline.end(),
        [](const WorldScriptLine* a, const WorldScriptLine* b) { return a->seconds < b->seconds; });
}

std::vector<std::string> WorldScriptRunner::Step(TestPeer& peer, double seconds) {
    std::vector<std::string> done;
    // A line that cannot go yet (no client connected) waits for the next step.
    while (mNextAt < mTimeline.size() && mTimeline[mNextAt]->seconds <= seconds) {
        const WorldScriptLine& line = *mTimeline[mNextAt];
        // A held line is passed over for good, not tried again at the next step.
        if (mHold && mHold(line.packet)) {
            ++mNextAt;
            continue;
        }
        // Stopping here, rather than skipping, keeps later lines from overtaking the one that
        // could not go.
        if (!peer.SendToWorldClient(line.packet)) {
            break;
        }
        ++mNextAt;
        done.push_back(Sent(line));
    }
    // The answers held back, in the order they fell due.
    std::stable_sort(mHeld.begin(), mHeld.end(),
                     [](const Held& a, const Held& b) { return a.due < b.due; });
    // The front is the earliest due, so the first one not yet due ends the loop. A failed send
    // leaves its entry in place for the next step.
    while (!mHeld.empty() && mHeld.front().due <= seconds) {
        if (!peer.SendToWorldClient(mHeld.front().line->packet)) {
            break;
        }
        done.push_back(Sent(*mHeld.front().line));
        mHeld.erase(mHeld.begin());
    }
    mSeenPackets = peer.VisitWorldPacketsSince(mSeenPackets, [&](const Bytes& packet) {
        if (packet.empty()) {
            return;
        }
        const int opcode = packet[0];
        bool answered = false;
        for (const WorldScriptLine* line : mAnswers) {
            if (line->request != opcode) {
                continue;
            }
            // A request of the opcode counts as answered even when this line
            // waits for other values: some line of the script meant it.
            answered = true;
            if (!WorldScript::RequestMatches(*line, packet, mScript.GetObjects())) {
                continue;
            }
            if (!line->object.empty() && mCreatedOnce.count(line) != 0) {
                continue;
            }
            if (line->after > 0.0) {
                // The delay runs from the step that sees the request: seen at 12.5 with after 30,
                // it falls due at 42.5.
                mHeld.push_back({seconds + line->after, line});
                if (!line->object.empty()) {
                    // Marked when queued, not when sent, so a second request during the wait does
                    // not queue the same create again.
                    mCreatedOnce.insert(line);
                }
            } else if (peer.SendToWorldClient(line->packet)) {
                done.push_back(Sent(*line));
                if (!line->object.empty()) {
                    mCreatedOnce.insert(line);
                }
            }
        }
        // The insert stands last so that an opcode enters mIgnored only when it is really
        // reported, and a repeat of it stays silent.
        if (!answered && !PeerServes(opcode) && mServedElsewhere.count(opcode) == 0 &&
            mIgnored.insert(opcode).second) {
            const NetMessageClass* entry = NetMessageCatalogue::Find(opcode);
            done.push_back("The world script has no answer to the client's " +
                           std::string(entry != nullptr ? entry->name : "unknown message") +
                           " (opcode " + std::to_string(opcode) + "); ignored.");
        }
    });
    return done;
}

}  // namespace testpeer
