#pragma once
// Between the files module and its writer thread.
#include "engine/files.h"

namespace engine::files::detail {

// writeFileAtomic without waiting for the writer thread (which is what calls it).
bool writeNow(const fs::path& path, std::string_view contents);
// Waits until writeFileLater has written the file.
void settleWrite(const fs::path& path);

}  // namespace engine::files::detail
