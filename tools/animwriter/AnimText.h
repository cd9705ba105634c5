#pragma once
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"

namespace animwriter {

// Reads animations from a text description, one statement a line ('#'
// starts a comment):
//   animation NAME DURATION [VALUE]
//   track BONE
//   position X Y Z            rotation X Y Z W
//   poskey TIME X Y Z         rotkey TIME X Y Z W
// False, with the line number in error, on a line it can't read.
bool ParseAnimationText(const std::string& text, std::vector<PackAnimation>& out,
                        std::string& error);

}  // namespace animwriter
