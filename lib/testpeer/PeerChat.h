#pragma once
#include <string>
#include <vector>

#include "testpeer/TestPeer.h"

namespace testpeer {

// What the world server does with one chat message a client sent.
struct ChatAnswer {
    // Sent back to that client, reliably, in order.
    std::vector<Bytes> packets;
    // The client asked to leave the world (its quit command): the server
    // ends the session with its disconnect order after the packets.
    bool leave = false;
    // The request was no chat message the reader could take.
    bool malformed = false;
};

// A world server hands a spoken line to everyone who hears it, the speaker
// among them, under the speaker's name: the open, squad, platoon, outfit,
// broadcast and command channels come back as they went; a tell comes back
// to its sender as his own tell echo (to whom he said it).  The quit command
// ends the session.  Every other chat type (the commands a server acts on)
// gets no answer here.
ChatAnswer AnswerChat(const Bytes& request, const std::string& speaker);

}  // namespace testpeer
