#pragma once
// The author's check of the colours file in the medium's folder of pictures
// (config/skin_colours.h): each line the menu ignores, with its line, and a
// file it does not read at all.
#include <string>
#include <vector>

#include "medium_check.h"

namespace pellomire {

struct MainModule;

// Adds a warning for each line of the colours file that gives no colour, for
// a file the menu does not read, and for titles whose colour at rest is the
// one under the pointer. Nothing when the medium has no colours file. `m` is
// the checker's run of the menu on the medium.
void CheckSkinColours(const MainModule& m, std::vector<Finding>& findings);

// Whether a file of the folder of pictures is one the folder holds beside
// them: the colours file, or pellomire-skin's record of what it drew there.
bool IsSkinFileBesidePictures(const std::string& fileName);

} // namespace pellomire
