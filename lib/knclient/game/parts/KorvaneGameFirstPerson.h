#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;
class FirstPersonModels;
class KorvaneFirstPerson;

// The first-person view the session makes and draws: its models come from the
// program.
class KorvaneGameFirstPerson {
public:
    explicit KorvaneGameFirstPerson(KorvaneGame& game);
    ~KorvaneGameFirstPerson();
    KorvaneGameFirstPerson(const KorvaneGameFirstPerson&) = delete;
    KorvaneGameFirstPerson& operator=(const KorvaneGameFirstPerson&) = delete;

    // The first-person view the session made and watches the player with;
    // the engine's models come from the program (a view without models
    // plays nothing until then).
    void SetFirstPersonModels(std::unique_ptr<FirstPersonModels> models);
    // The draw step of the view: first person draws the arms, any other
    // camera hides them.
    void DrawFirstPerson(const Vector3d& eye, float dt);

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    void CreateFirstPerson();
    // Destroys the view this game made (a view set from outside stays).
    void DropOwnedFirstPerson();
    std::unique_ptr<FirstPersonModels> mFirstPersonModels;
    std::unique_ptr<KorvaneFirstPerson> mOwnedFirstPerson;
};
