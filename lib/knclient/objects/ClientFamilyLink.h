#pragma once
#include "knclient/game/ClientObjectLink.h"

// The session's seam as the client classes of this library answer it; every
// row is the base link's now, through the families' own ports.  The program
// installs it with KorvaneGame::SetClientObjects.
class ClientFamilyLink : public ClientObjectLink {};
