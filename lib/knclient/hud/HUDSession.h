#pragma once

class SessionFace;

// The game session the HUD's windows show: the one the program handed to
// the UI module's game HUD (HUD::Session), the process's current session
// while the module has no game HUD.
SessionFace* HUDSession();
