#pragma once
// Maps a whole file read-only for imported rows to refer to, safe against the file being changed
// or cut short while it is mapped.
//
// The mapping holds a read lease on the file: before anyone may open it for writing or truncate
// it, the kernel signals us and holds them back until we release the lease. On that signal a
// watcher thread copies the mapped bytes into anonymous memory at the same address and releases
// the lease, so the rows keep the bytes they had and reading them can never fault. Files on which
// no lease can be taken (open for writing elsewhere, owned by another user, on a file system
// without leases) are not mapped; the caller reads them instead.
#include <memory>
#include <string>

#include "files/file_bytes.h"

namespace corvane {

// The file's bytes, or nullptr when the file is empty or cannot be leased and mapped.
std::shared_ptr<const FileBytes> mapLeasedFile(const std::string& path);

// How many mappings have been copied out because their lease was broken (for tests).
std::size_t leasedFilesCopied();

}  // namespace corvane
