#pragma once
// The author's check of a medium's own pictures, in the folder beside the
// program: which pictures the medium brings, and each file that the window
// cannot show as it is meant.
#include <vector>

#include "medium_check.h"
#include "platform/forms/pictures.h"

namespace pellomire {

// Adds a note of the pictures the medium brings, and a warning for each file
// the menu cannot decode, of another size than the program's own, without its
// twin at the other density, or named as no picture. Nothing without the folder.
void CheckPictures(forms::Pictures& pictures, std::vector<Finding>& findings);

} // namespace pellomire
