#include "tests/support/program_loader.h"

#include <link.h>

namespace testsupport {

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

} // namespace testsupport
