#pragma once
#include <string>

// Whether FOLDER holds the game's content: its start-up pack or its
// animation bank, the two files every content folder the tools make holds.
// A folder with neither (an empty folder, the checkout) is no place to run
// the program: it would find nothing to show and write its files there.
bool HasGameContent(const std::string& folder);

// The one line that says so, naming the folder and what to do instead.
std::string NoContentText(const std::string& folder);
