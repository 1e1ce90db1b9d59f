/*
 * Reads a whole file into memory under a size bound and names each failure by a status. The path
 * is examined first and opened only when it leads to a regular file. Bytes are handed over only
 * with status Read and are otherwise empty.
 */
#include "files/bounded_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace corvane {

BoundedFile readBoundedFile(const std::string& path, std::size_t maxBytes) {
    BoundedFile result;
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    // Tested before ec, because status() may set ec for a missing path too; the result already
    // says Missing.
    if (st.type() == std::filesystem::file_type::not_found) return result;
    if (ec) {
        result.status = BoundedFileStatus::Unreadable;
        return result;
    }
    if (!std::filesystem::is_regular_file(st)) {
        result.status = BoundedFileStatus::NotRegular;
        return result;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        result.status = BoundedFileStatus::Unreadable;
        return result;
    }
    // One byte past the bound tells a file of exactly maxBytes from a larger one.
    result.bytes.resize(maxBytes + 1);
    std::size_t got = 0;
    while (got < result.bytes.size()) {
        const std::size_t n = std::fread(result.bytes.data() + got, 1, result.bytes.size() - got, file.get());
        if (n == 0) break;
        got += n;
    }
    // The error comes first: a read that broke off early must not pass for a whole short file.
    // With maxBytes 100 the buffer holds 101, so a 100-byte file is Read and a 150-byte one stops
    // at 101, TooLarge.
    if (std::ferror(file.get())) {
        result.bytes.clear();
        result.status = BoundedFileStatus::Unreadable;
    } else if (got > maxBytes) {
        result.bytes.clear();
        result.status = BoundedFileStatus::TooLarge;
    } else {
        result.bytes.resize(got);
        result.status = BoundedFileStatus::Read;
    }
    result.bytes.shrink_to_fit();
    return result;
}

std::string boundedFileProblem(BoundedFileStatus status, std::size_t maxBytes) {
    switch (status) {
        case BoundedFileStatus::Read:
            return {};
        case BoundedFileStatus::Missing:
            return "missing";
        case BoundedFileStatus::NotRegular:
            return "not a regular file";
        case BoundedFileStatus::TooLarge:
            return "larger than " + std::to_string(maxBytes) + " bytes";
        case BoundedFileStatus::Unreadable:
            return "cannot be read";
    }
    return {};
}

}  // namespace corvane
