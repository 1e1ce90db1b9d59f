#pragma once
// The capture adapters: the Ethernet-framed devices libpcap can open (loopback included), and the
// four properties shown for one of them, read from the kernel's view of the interface.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct AdapterInfo {
    std::string name;         // what the capture opens
    std::string description;  // what a list shows
};

// Every text is "Unknown" when the kernel does not say.
struct AdapterProperties {
    std::string medium = "Unknown";        // "802.3" for Ethernet-framed devices
    std::string address = "Unknown";       // "%.2X-%.2X-%.2X-%.2X-%.2X-%.2X"
    std::string maxFrameSize = "Unknown";  // "%d bytes": the MTU plus the 14-byte header
    std::string linkSpeed = "Unknown";     // "%d BPS" or "%d MBS"
};

// The adapters in libpcap's order; empty (with error set) when the list cannot be had.
std::vector<AdapterInfo> listAdapters(std::string& error);

// The adapter a capture or a send uses when none is named: the "Adapter" setting of Corvane.ini in
// the config directory, else the first adapter of the list. Empty (with error set) when there is
// neither.
std::string defaultAdapter(std::string& error);

// The properties of the named adapter in this process's network namespace. A name that is not a
// plain interface name (empty, too long, containing "/", or "." / "..") gets all "Unknown".
AdapterProperties adapterProperties(std::string_view name);

// True when the named adapter is a loopback device, on which the kernel sees every frame twice
// (once sent, once received) while a capture lists it once.
bool isLoopbackAdapter(std::string_view name);

// True for a plain interface name: 1 to 15 bytes, no "/", no whitespace, not "." or "..".
bool isInterfaceName(std::string_view name);

// The medium name of an NDIS medium code 0..10, "Unknown" otherwise.
std::string_view mediumName(int code);
// The link-speed text of a speed in bit/s: "%d BPS" below one million, else "%d MBS" in whole
// megabits.
std::string linkSpeedText(std::uint64_t bitsPerSecond);
// "%.2X-..." of a kernel address text "aa:bb:cc:dd:ee:ff"; nothing when it is not six bytes.
std::optional<std::string> addressText(std::string_view kernelText);

}  // namespace corvane
