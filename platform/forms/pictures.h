#pragma once
// The pictures of one run. The program's own are compiled in, each at the
// design's size and at twice it ("background", "background@2x"); a medium may
// bring its own in a folder below the program's, which are shown in their
// place. A screen with more than one device pixel to a pixel is given the
// larger ones, so that the pictures are as sharp as the text beside them.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPixmap;

namespace forms {

// A picture of the design and the name of its files: the picture "P1" is
// "background", its files background.png (or .jpg, .jpeg) and background@2x.png.
struct PictureName {
    std::string picture;
    std::string file;
};

// The densities of a picture: the design's size, and twice it.
inline constexpr int DensityCount = 2;

// One file of a medium's pictures as the run takes it.
struct MediumPicture {
    PictureName name;
    int density = 1;                       // 1 at the design's size, 2 at twice it
    std::string path;                      // the file found; empty when the medium has none
    int width = 0, height = 0;             // its picture as the file declares it; 0 when unknown
    int designWidth = 0, designHeight = 0; // the program's own picture at this density
    std::string failure;                   // why it is not shown; empty when it is
    bool Shown() const { return !path.empty() && failure.empty(); }
};

class Pictures {
public:
    Pictures();
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The names of the pictures' files, and the folder below `programDirectory`
    // where a medium may keep its own. Without them each file is named as its picture.
    void UseMediumFolder(const std::string& programDirectory, const std::string& folder,
                         std::vector<PictureName> names);

    // The folders below the medium's folder of pictures ("de_AT", "de") whose
    // files stand before its own, searched in this order; what was read of the
    // medium's pictures so far is read again.
    void UseLanguageFolders(std::vector<std::string> folders);

    // The medium's folder of pictures, resolved; nullopt when the medium has none.
    const std::optional<std::string>& MediumFolder();
    // Each picture's file of the medium at each density, as the window takes it.
    std::vector<MediumPicture> MediumPictures();
    // The picture and density that a file of that name in the folder is for
    // (letter case aside); nullopt for a name of none.
    std::optional<std::pair<PictureName, int>> PictureOfFile(const std::string& fileName) const;
    // The names of the files a picture may have at a density, as the folder
    // is searched for them, the first found taken.
    static std::vector<std::string> FileNames(const PictureName& name, int density);

    // The picture for a screen of `ratio` device pixels to a pixel, with that
    // ratio set on it: the medium's file of the density the screen wants, its
    // other one, or the program's own. Null for the name "". Throws
    // RuntimeError when the program lacks its own picture.
    QPixmap ForScreen(const std::string& picture, double ratio);

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

} // namespace forms
