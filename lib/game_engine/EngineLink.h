#pragma once
#include <memory>

namespace engine3d {

class Engine3d;

// A holder's reference to the engine it was made with that reads null once
// that engine has gone: a client object manager or a part made before a
// test tears its engine down reaches no freed engine afterwards.
class EngineLink {
public:
    EngineLink() = default;
    explicit EngineLink(Engine3d* engine);

    Engine3d* Engine() const { return mCell != nullptr ? *mCell : nullptr; }

    // The engine's destructor: every link made to it reads null from now on.
    static void EngineGone(const Engine3d* engine);

private:
    std::shared_ptr<Engine3d*> mCell;
};

}  // namespace engine3d
