#pragma once

// The program's start-up and frame steps as lines of a file, for the end-to-
// end checks (scripts/korvane-headless): with KORVANE_FRAME_JOURNAL naming a
// file, "options" when the user's options are read, "window" when the window
// has its device, and each frame "pump" (with the frame's clock in
// milliseconds), "keys", "game", "world" as the UI
// module's driver runs them ("keys forward" while the forward action is
// held; "world" followed by the view's eye x, y, z, yaw and pitch), and
// "pages" with the names of the root's visible pages whenever they change,
// "mouse" with the UI cursor's x and y whenever it moved, "squad" with the
// player's squad id, member and waypoint counts and "mission" with the
// running training mission's name and step ("none") whenever they changed.
// Without it nothing is written.
namespace frame_journal {

void Note(const char* step);
// A journal is being written (lines worth formatting).
bool IsOpen();

}  // namespace frame_journal
