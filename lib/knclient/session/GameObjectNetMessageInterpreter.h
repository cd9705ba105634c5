#pragma once

class GameObject;
class GameObjectManager;
class ObjectCreateMessage;

// Turns the world server's object-create messages into shared objects: makes
// the object by its type number, reads its state (children included) from the
// message's stream and hangs it under its parent.  Keeps no state between
// messages.
class GameObjectNetMessageInterpreter {
public:
    explicit GameObjectNetMessageInterpreter(GameObjectManager* manager) : mManager(manager) {}
    virtual ~GameObjectNetMessageInterpreter() { mManager = nullptr; }
    GameObjectNetMessageInterpreter(const GameObjectNetMessageInterpreter&) = delete;
    GameObjectNetMessageInterpreter& operator=(const GameObjectNetMessageInterpreter&) = delete;

    // The created object, or null.  Whatever happens, the message's stream is
    // left at the object's declared end.  A state reader that runs out of bits
    // throws the stream's underflow error to the caller.
    GameObject* OnReceive(ObjectCreateMessage& message);

private:
    GameObjectManager* mManager;
};
