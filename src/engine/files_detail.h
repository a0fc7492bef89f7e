#pragma once
// Between the files module and its writer thread.
#include "engine/files.h"

namespace engine::files::detail {

// writeFileAtomic without waiting for the writer thread (which is what calls it).
bool writeNow(const fs::path& path, std::string_view contents);
// Adds the text at the end of the file (made when missing) in one write; false on failure,
// with a console line.
bool appendNow(const fs::path& path, std::string_view text);
// Waits until what appendFileLater was given for the file is in it.
void settleAppend(const fs::path& path);
// Waits until writeFileLater has written the file.
void settleWrite(const fs::path& path);

}  // namespace engine::files::detail
