#pragma once
// Reading what a connected socket holds without waiting, straight into the caller's memory.
#include <cstddef>
#include <cstdint>
#include <span>

namespace corvane {

// Reads up to into.size() bytes the socket holds now; 0 when it holds none, or at the peer's close
// or an error (those are left for whoever watches the socket to find).
std::size_t readHeldBytes(int fd, std::span<std::uint8_t> into);

}  // namespace corvane
