#pragma once

#include "knclient/session/SocialReceivers.h"

class SessionFace;

// The world's messages that address one game object by its guid, applied to
// the object in the running session's manager: the favourite loadout lines
// of an avatar.  An unknown guid or an object that is not an avatar changes
// nothing; a line outside its list is logged and dropped.
class SessionObjectMessages : public SocialObjectsInterface {
public:
    // The hub must outlive this receiver.
    explicit SessionObjectMessages(SessionFace& game) : mGame(game) {}

    void SetFavorites(const FavoritesMessage& message) override;

private:
    SessionFace& mGame;
};
