/*
 * Reads the ELF headers of the running test program and makes altered copies of /bin/true from
 * them. Each variant starts from a fresh read and is patched in memory only, so the installed file
 * stays as it is and the caller decides where the bytes go.
 */
#include "tests/support/program_loader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <elf.h>
#include <link.h>

namespace testsupport {

// The lambda captures nothing, as a C callback must, and gets the string through `data`. The
// result stays empty when the program has no PT_INTERP entry.
std::string ProgramInterpreter() {
    std::string interpreter;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_INTERP) {
                    *static_cast<std::string*>(data) =
                        reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                }
            }
            return 1;  // the first object is the program itself
        },
        &interpreter);
    return interpreter;
}

namespace {

// A file that cannot be opened gives an empty string, which HeaderOf then refuses.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Elf64_Ehdr HeaderOf(const std::string& bytes) {
    Elf64_Ehdr header;
    if (bytes.size() < sizeof header) throw std::runtime_error("no ELF header");
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

} // namespace

unsigned OwnMachine() { return HeaderOf(ReadAll("/proc/self/exe")).e_machine; }

unsigned ForeignMachine() { return OwnMachine() == EM_AARCH64 ? EM_X86_64 : EM_AARCH64; }

std::string TrueForAnotherMachine() {
    std::string bytes = ReadAll("/bin/true");
    Elf64_Ehdr header = HeaderOf(bytes);
    header.e_machine = static_cast<Elf64_Half>(ForeignMachine());
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

std::string TrueWithoutLoader() {
    std::string bytes = ReadAll("/bin/true");
    const Elf64_Ehdr header = HeaderOf(bytes);
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr entry;
        // With a table at offset 64 and entries of 56 bytes, entry 2 starts at 64 + 2 * 56 = 176.
        char* at = bytes.data() + header.e_phoff + i * sizeof entry;
        std::memcpy(&entry, at, sizeof entry);
        if (entry.p_type == PT_INTERP) entry.p_type = PT_NULL;
        std::memcpy(at, &entry, sizeof entry);
    }
    return bytes;
}

std::string TrueNaming(const std::string& interpreter) {
    std::string bytes = ReadAll("/bin/true");
    const std::string original = ProgramInterpreter();
    // The NUL belongs to the search, so a longer path that merely begins with the loader's name
    // does not match.
    const std::size_t at = bytes.find(original + '\0');
    if (at == std::string::npos || interpreter.size() > original.size())
        throw std::runtime_error("cannot patch /bin/true");
    // The rest is filled with NULs to keep every later offset: a name of 20 bytes in place of 27
    // gets 7 of them.
    bytes.replace(at, original.size(), interpreter + std::string(original.size() - interpreter.size(), '\0'));
    return bytes;
}

} // namespace testsupport
