// Runs the fuzz target's check on given inputs, without libFuzzer: the seed
// corpus as a test, or a crash input found by scripts/fuzz, with any compiler.
//
//   autorun_fuzzer_replay PATH...
//
// A file is one input. A folder that holds autorun.inf is a medium: its
// autorun.inf, Info.txt and Help.dat make one input, which must start up. Any
// other folder: each file in it, in name order. An input whose file name starts
// with "start-" must start up, one that starts with "reject-" must be rejected
// (with a clear error, as every rejection). Exits 1 when an expectation fails;
// a finding of the check itself aborts.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/medium_input.h"
#include "fuzz/start_up_check.h"

namespace fs = std::filesystem;
using pellomire_fuzz::Outcome;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Input {
    fs::path path;
    std::string bytes;
    std::optional<Outcome> expected;
};

Input MediumFolderInput(const fs::path& folder) {
    pellomire_fuzz::MediumInput medium;
    medium.autorun.bytes = ReadBytes(folder / "autorun.inf");
    if (fs::is_regular_file(folder / "Info.txt")) medium.info.emplace().bytes = ReadBytes(folder / "Info.txt");
    if (fs::is_regular_file(folder / "Help.dat")) medium.help.bytes = ReadBytes(folder / "Help.dat");
    return {folder, pellomire_fuzz::JoinInput(medium), Outcome::Started};
}

Input FileInput(const fs::path& file) {
    const std::string name = file.filename().string();
    std::optional<Outcome> expected;
    if (name.rfind("start-", 0) == 0) expected = Outcome::Started;
    if (name.rfind("reject-", 0) == 0) expected = Outcome::Rejected;
    return {file, ReadBytes(file), expected};
}

std::vector<Input> InputsOf(const fs::path& path) {
    if (!fs::is_directory(path)) return {FileInput(path)};
    if (fs::is_regular_file(path / "autorun.inf")) return {MediumFolderInput(path)};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Input> inputs;
    for (const auto& file : files) inputs.push_back(FileInput(file));
    return inputs;
}

const char* NameOf(Outcome outcome) { return outcome == Outcome::Started ? "starts up" : "is rejected"; }

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " FILE-OR-FOLDER...\n";
        return 2;
    }
    pellomire_fuzz::Prepare();
    int passed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const Input& input : InputsOf(argv[i])) {
            std::string message;
            const Outcome outcome = pellomire_fuzz::RunInput(input.bytes, &message);
            const bool ok = !input.expected || outcome == *input.expected;
            std::cout << (ok ? "ok: " : "FAIL: ") << input.path.string() << " " << NameOf(outcome);
            if (outcome == Outcome::Rejected) std::cout << ": " << message;
            if (!ok) std::cout << " (expected: " << NameOf(*input.expected) << ")";
            std::cout << "\n";
            ++(ok ? passed : failed);
        }
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 && passed > 0 ? 0 : 1;
}
