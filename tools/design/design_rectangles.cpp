// pellomire-design: where the main window's controls lie, in pixels, for the
// picture generator and the end-to-end tests, so that neither keeps copies.
//
//   pellomire-design [FILE]
//
// Writes to FILE, or to standard output, one line for the form and then one
// per control in the order of the design:
//
//   Name Index X Y Width Height
//
// Index is -1 for a control that is no array element. X and Y count from the
// top-left corner of the window's inside, every container at its design
// place; each edge is rounded as the runtime rounds it in its container.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "platform/forms/twips.h"
#include "window/window_design.h"

namespace {

using ControlKey = std::pair<std::string, int>;

void PrintLine(std::ostream& out, const std::string& name, int index, const forms::PixelRect& r) {
    out << name << ' ' << index << ' ' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\n';
}

void PrintDesign(std::ostream& out, const forms::FormDesign& design) {
    PrintLine(out, design.name, -1, forms::PixelRectOf(0, 0, design.width, design.height));
    // Where each container's inside starts in the window; a container comes
    // before the controls it holds.
    std::map<ControlKey, forms::PixelRect> placed;
    for (const forms::ControlDesign& c : design.controls) {
        forms::PixelRect r = forms::PixelRectOf(c.left, c.top, c.width, c.height);
        const auto container = placed.find({c.container, c.containerIndex});
        if (container != placed.end()) {
            r.x += container->second.x;
            r.y += container->second.y;
        }
        placed[{c.name, c.index}] = r;
        PrintLine(out, c.name, c.index, r);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: pellomire-design [FILE]\n");
        return 2;
    }
    if (argc == 1) {
        PrintDesign(std::cout, pellomire::MainFormDesign());
        return std::cout.flush() ? 0 : 1;
    }
    std::ofstream file(argv[1]);
    PrintDesign(file, pellomire::MainFormDesign());
    file.close();
    if (!file) {
        std::fprintf(stderr, "pellomire-design: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
