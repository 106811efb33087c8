#pragma once
// Reading a whole file from the disk without ever waiting on something that is not a
// plain file: a FIFO or a device at the path is refused before a byte is read.

#include <cstddef>
#include <string>

namespace rr::platform {

// Reads the regular file at `path` into `out`. False, with the reason in `error` (the
// system's words, "not a regular file" or "larger than N MB"), for anything else; `out`
// is left alone then.
bool read_regular_file(const std::string& path, std::size_t max_bytes, std::string& out,
                       std::string& error);

}  // namespace rr::platform
