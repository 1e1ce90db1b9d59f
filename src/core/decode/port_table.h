#pragma once
// The service-port table: labels for (port, protocol), 199 buckets with chains in insertion order,
// and the ports file of 27-byte records.
#include <array>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The protocol column of the table and of the ports file's records. It has its own numbering, so it
// is a type of its own: an IP protocol number does not pass for it.
enum class PortProtocol : std::uint8_t { Udp = 0, Tcp = 1 };
inline constexpr PortProtocol kPortUdp = PortProtocol::Udp;
inline constexpr PortProtocol kPortTcp = PortProtocol::Tcp;
inline constexpr std::size_t kPortBuckets = 199;
inline constexpr std::size_t kPortRecordSize = 27;
inline constexpr std::size_t kPortLabelMax = 19;

struct PortEntry {
    std::uint16_t port = 0;  // 0 marks an empty bucket head
    PortProtocol protocol = PortProtocol::Udp;
    char label[kPortLabelMax + 1] = {};
    std::unique_ptr<PortEntry> next;
};

// The one table of the process is read by the classifier on the capture thread while the Ports
// dialog edits it on the user-interface thread, so every operation below takes the lock.
struct PortTable {
    std::array<PortEntry, kPortBuckets> buckets;
    mutable std::shared_mutex lock;
};

enum class PortEditResult { Added, Exists, Removed, NotFound };

// The label of (port, protocol), or nullptr when there is none. The text stays valid only until
// the next edit, so use this on the thread that edits the table; other threads copy the label.
const char* lookupPortLabel(const PortTable& table, std::uint16_t port, PortProtocol protocol);
// Copies the label of (port, protocol) into out, NUL-terminated; false (and out empty) when there
// is none. Safe while another thread edits the table.
bool copyPortLabel(const PortTable& table, std::uint16_t port, PortProtocol protocol, char (&out)[kPortLabelMax + 1]);
// The label of the first port, else of the second, under one lock (a frame's two ports).
bool copyPortLabelOfEither(const PortTable& table, std::uint16_t first, std::uint16_t second, PortProtocol protocol,
                           char (&out)[kPortLabelMax + 1]);
PortEditResult addPortEntry(PortTable& table, std::uint32_t port, std::string_view label, PortProtocol protocol);
PortEditResult removePortEntry(PortTable& table, std::uint32_t port, PortProtocol protocol);
// Every bucket empty, every chained entry released.
void clearPortTable(PortTable& table);
// The 43 default entries, in their documented order (into an empty table).
void setDefaultPortTable(PortTable& table);

// Ports file image in table order; and the reverse (adds every record with a port, ignores a
// partial final record).
std::vector<std::uint8_t> encodePortsFile(const PortTable& table);
void decodePortsFile(PortTable& table, std::span<const std::uint8_t> image);
// The largest ports file the program writes: every bucket head, and every port of both protocols.
inline constexpr std::size_t kPortsFileMax = (kPortBuckets + 2 * 65535) * kPortRecordSize;
// Load: false when the file is missing, is no regular file (a link to /dev/zero, a pipe, a
// directory), is larger than kPortsFileMax or cannot be read; nothing is added then.
bool loadPortTable(PortTable& table, const std::string& path);
// Save: written whole through a temporary file beside it (files/output_file); false when it
// cannot be created or written.
bool savePortTable(const PortTable& table, const std::string& path);

}  // namespace corvane
