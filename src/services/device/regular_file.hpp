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

// Whether opening `path` by name cannot wait on something that is not a plain file: a
// regular file (or a link to one) is there, or nothing is. False, with the reason in
// `error`, for a FIFO, a device, a folder or a socket. For files another library opens
// by name.
bool regular_file_or_nothing(const std::string& path, std::string& error);

}  // namespace rr::platform
