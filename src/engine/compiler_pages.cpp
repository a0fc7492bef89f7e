#include "engine/compiler_pages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace engine::driver {

namespace {

struct Search {
    const char* name;
    bool drop;
    bool found = false;
    size_t dropped = 0;
};

int visit(dl_phdr_info* info, size_t, void* data) {
    auto& s = *static_cast<Search*>(data);
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, s.name)) return 0;
    s.found = true;
    if (!s.drop) return 0;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Only the read-only machine code: the writable data (and the relocated data made
        // read-only after loading) hold what the library wrote and must stay.
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X) || (ph.p_flags & PF_W)) continue;
        uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        uintptr_t end = start + ph.p_memsz;
        // Whole pages inside the segment only.
        start = (start + page - 1) & ~(page - 1);
        end &= ~(page - 1);
        if (end <= start) continue;
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0)
            s.dropped += end - start;
    }
    return 0;
}

}  // namespace

size_t dropLibraryCode(const char* name) {
    Search s{name, true};
    dl_iterate_phdr(visit, &s);
    return s.dropped;
}

bool libraryLoaded(const char* name) {
    Search s{name, false};
    dl_iterate_phdr(visit, &s);
    return s.found;
}

}  // namespace engine::driver
