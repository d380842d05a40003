#pragma once
// The names of the window's pictures as files, among the program's own
// pictures and in the folder where a medium brings its own (README, "A skin
// of the medium's own").
#include <vector>

#include "platform/forms/pictures.h"

namespace pellomire {

// The folder beside the program that may hold the medium's own pictures.
inline constexpr char MediumPictureFolder[] = "skin";

// Each picture of the window's design and the name of its files, named by
// what it shows.
const std::vector<forms::PictureName>& PictureFiles();

} // namespace pellomire
