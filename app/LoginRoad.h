#pragma once
#include <string>

class ClientSettings;
class KorvaneUI;

// The login as the program runs it until its screens exist: with no login
// server in client.ini, or with --offline, the built-in loopback test peer
// starts in this process and is logged in to; otherwise the listed servers
// are, and when they all fail the failure is shown and nothing else is
// tried.  Runs frames of the UI module until the world is entered, the
// login fails, or SIGINT or SIGTERM arrives.  Returns 0 when the world was
// entered or the run was stopped, 1 on a failure.
struct LoginRoad {
    std::string user;
    std::string password;  // wiped once handed to the login
    bool offline = false;

    int Run(ClientSettings& settings, KorvaneUI& ui);
};
