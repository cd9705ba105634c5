#pragma once

class NetMessage;

// Hears each message a session has handed to its connection, after the
// connection took it: the program's frame journal lists what the client
// asked of its servers.
class SentMessageListener {
public:
    virtual void OnMessageSent(const NetMessage& message) = 0;

protected:
    ~SentMessageListener() = default;
};
