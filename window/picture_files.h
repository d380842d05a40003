#pragma once
// The names of the window's pictures as files, among the program's own
// pictures and in the folder where a medium brings its own (README, "A skin
// of the medium's own").
#include <vector>

#include "platform/forms/pictures.h"
#include "state/main_module.h"

namespace pellomire {

// The folder beside the program that may hold the medium's own pictures.
inline constexpr char MediumPictureFolder[] = "skin";

// The pictures of the section's language (MainModule::SetupLanguage): the
// files in skin/de_AT/ and then skin/de/ stand before skin/'s own.
void UseLanguagePictures(MainModule& m);

// Each picture of the window's design and the name of its files, named by
// what it shows.
const std::vector<forms::PictureName>& PictureFiles();

} // namespace pellomire
