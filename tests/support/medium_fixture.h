#pragma once
// A small medium tree made by a test in a temporary folder.
#include <string>

namespace testsupport {

class MediumFixture {
public:
    MediumFixture();            // a fresh empty temporary folder
    ~MediumFixture();           // removes it
    MediumFixture(const MediumFixture&) = delete;
    MediumFixture& operator=(const MediumFixture&) = delete;

    const std::string& Root() const { return root_; }
    std::string PathOf(const std::string& relative) const { return root_ + "/" + relative; }
    // Writes bytes to a file below the root, making its folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    void MakeFolder(const std::string& relative) const;

private:
    std::string root_;
};

// Joins lines with the given line end, after every line.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n");

} // namespace testsupport
