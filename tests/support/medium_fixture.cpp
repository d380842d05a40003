/*
 * Gives a test its own folder tree under the system's temporary folder for as long as the object
 * lives, with a helper that joins text lines.
 */
#include "tests/support/medium_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testsupport {

MediumFixture::MediumFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellomire-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer, which then holds the
    // real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
}

MediumFixture::~MediumFixture() {
    // With an error code remove_all reports failure without throwing, as a destructor must not.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void MediumFixture::Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = PathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void MediumFixture::MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(PathOf(relative));
}

std::string Lines(std::initializer_list<std::string> lines, const std::string& end) {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

} // namespace testsupport
