#include "decode/port_table.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "files/bounded_file.h"
#include "files/output_file.h"
#include "util/byte_reader.h"

namespace corvane {
namespace {

PortEntry& bucketOf(PortTable& table, std::uint16_t port) { return table.buckets[port % kPortBuckets]; }
const PortEntry& bucketOf(const PortTable& table, std::uint16_t port) { return table.buckets[port % kPortBuckets]; }

// Stores label the way a C string of at most 19 characters would hold it: cut at the first NUL.
void setLabel(PortEntry& entry, std::string_view label) {
    std::size_t n = 0;
    while (n < label.size() && n < kPortLabelMax && label[n] != '\0') ++n;
    std::memcpy(entry.label, label.data(), n);
    std::memset(entry.label + n, 0, sizeof entry.label - n);
}

void makeEmpty(PortEntry& head) {
    head.port = 0;
    head.protocol = PortProtocol::Udp;
    std::memset(head.label, 0, sizeof head.label);
}

// Releases a chain one entry at a time, so a long chain never recurses through the destructors.
void releaseChain(std::unique_ptr<PortEntry> chain) {
    while (chain) chain = std::move(chain->next);
}

void putRecord(std::uint8_t* out, const PortEntry& entry) {
    std::memset(out, 0, kPortRecordSize);
    out[4] = static_cast<std::uint8_t>(entry.protocol);
    putLe16(out + 5, entry.port);
    if (entry.port != 0) std::memcpy(out + 7, entry.label, kPortLabelMax);  // label[19] stays NUL
}

// One 27-byte record; a record with port 0 is an empty bucket and adds nothing.
void addRecord(PortTable& table, const std::uint8_t* record) {
    const ByteReader r(record, kPortRecordSize);
    const std::uint16_t port = r.le16(5);
    if (port == 0) return;
    // setLabel stops at the label's NUL or after 19 characters, whichever comes first.
    addPortEntry(table, port, std::string_view(reinterpret_cast<const char*>(record + 7), kPortLabelMax),
                 static_cast<PortProtocol>(r.u8(4)));
}

struct Default {
    std::uint16_t port;
    const char* label;
    bool tcp, udp;
};

constexpr Default kDefaults[] = {
    {7, "echo", true, true},           {9, "discard", true, true},       {11, "systat", true, false},
    {13, "daytime", true, true},       {15, "netstat", true, false},     {17, "qotd", true, true},
    {19, "chargen", true, true},       {20, "ftp-data", true, false},    {21, "ftp", true, false},
    {23, "telnet", true, false},       {25, "smtp", true, false},        {37, "time", false, true},
    {42, "name", true, false},         {43, "whois", true, false},       {53, "dns", false, true},
    {69, "tftp", false, true},         {70, "gopher", true, false},      {79, "finger", true, false},
    {80, "http", true, false},         {109, "pop2", true, false},       {110, "pop3", true, false},
    {119, "nntp", true, false},        {123, "ntp", true, false},        {137, "netbios-ns", true, true},
    {138, "netbios-dgm", true, true},  {139, "netbios-ssn", true, true}, {143, "imap2", true, true},
    {161, "snmp", false, true},        {162, "snmp-trap", false, true},  {194, "irc", true, false},
    {443, "https", true, false},       {515, "printer", true, false},    {517, "talk", false, true},
    {520, "route", false, true},
};

}  // namespace

namespace {

const char* findLabel(const PortTable& table, std::uint16_t port, PortProtocol protocol) {
    if (port == 0) return nullptr;
    const PortEntry& head = bucketOf(table, port);
    if (head.port == 0) return nullptr;
    for (const PortEntry* e = &head; e; e = e->next.get())
        if (e->port == port && e->protocol == protocol) return e->label;
    return nullptr;
}

}  // namespace

const char* lookupPortLabel(const PortTable& table, std::uint16_t port, PortProtocol protocol) {
    std::shared_lock guard(table.lock);
    return findLabel(table, port, protocol);
}

namespace {
// The label found, or an empty text when there is none.
bool copyFound(const char* label, char (&out)[kPortLabelMax + 1]) {
    if (!label) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, label, sizeof out);  // entry labels are NUL-padded to their full 20 bytes
    return true;
}
}  // namespace

bool copyPortLabel(const PortTable& table, std::uint16_t port, PortProtocol protocol, char (&out)[kPortLabelMax + 1]) {
    std::shared_lock guard(table.lock);
    return copyFound(findLabel(table, port, protocol), out);
}

bool copyPortLabelOfEither(const PortTable& table, std::uint16_t first, std::uint16_t second, PortProtocol protocol,
                           char (&out)[kPortLabelMax + 1]) {
    std::shared_lock guard(table.lock);
    const char* label = findLabel(table, first, protocol);
    return copyFound(label ? label : findLabel(table, second, protocol), out);
}

PortEditResult addPortEntry(PortTable& table, std::uint32_t port32, std::string_view label, PortProtocol protocol) {
    const auto port = static_cast<std::uint16_t>(port32);
    std::unique_lock guard(table.lock);
    // A port that is 0 in 16 bits (65536 among them) can only ever mean an empty slot: it is
    // accepted but stored nowhere, so it is never found, listed or written.
    if (port == 0) return PortEditResult::Added;
    PortEntry& head = bucketOf(table, port);
    if (head.port == 0) {
        head.port = port;
        head.protocol = protocol;
        setLabel(head, label);
        releaseChain(std::move(head.next));
        return PortEditResult::Added;
    }
    PortEntry* last = &head;
    for (PortEntry* e = &head; e; e = e->next.get()) {
        if (e->port == port && e->protocol == protocol) return PortEditResult::Exists;
        last = e;
    }
    auto entry = std::make_unique<PortEntry>();
    entry->port = port;
    entry->protocol = protocol;
    setLabel(*entry, label);
    last->next = std::move(entry);
    return PortEditResult::Added;
}

PortEditResult removePortEntry(PortTable& table, std::uint32_t port32, PortProtocol protocol) {
    const auto port = static_cast<std::uint16_t>(port32);
    if (port == 0) return PortEditResult::NotFound;
    std::unique_lock guard(table.lock);
    PortEntry& head = bucketOf(table, port);
    if (head.port == 0) return PortEditResult::NotFound;
    if (head.port == port && head.protocol == protocol) {
        if (std::unique_ptr<PortEntry> first = std::move(head.next)) {
            head.port = first->port;
            head.protocol = first->protocol;
            std::memcpy(head.label, first->label, sizeof head.label);
            head.next = std::move(first->next);
        } else {
            makeEmpty(head);
        }
        return PortEditResult::Removed;
    }
    for (PortEntry* prev = &head; prev->next; prev = prev->next.get()) {
        PortEntry& e = *prev->next;
        if (e.port == port && e.protocol == protocol) {
            prev->next = std::move(e.next);  // releases e
            return PortEditResult::Removed;
        }
    }
    return PortEditResult::NotFound;
}

void clearPortTable(PortTable& table) {
    std::unique_lock guard(table.lock);
    for (PortEntry& head : table.buckets) {
        releaseChain(std::move(head.next));
        makeEmpty(head);
    }
}

void setDefaultPortTable(PortTable& table) {
    for (const Default& d : kDefaults) {
        if (d.tcp) addPortEntry(table, d.port, d.label, kPortTcp);
        if (d.udp) addPortEntry(table, d.port, d.label, kPortUdp);
    }
}

std::vector<std::uint8_t> encodePortsFile(const PortTable& table) {
    std::shared_lock guard(table.lock);
    std::size_t records = 0;
    for (const PortEntry& head : table.buckets)
        for (const PortEntry* e = &head; e; e = e->next.get()) ++records;
    std::vector<std::uint8_t> image(records * kPortRecordSize);
    std::uint8_t* out = image.data();
    for (const PortEntry& head : table.buckets) {
        for (const PortEntry* e = &head; e; e = e->next.get()) {
            putRecord(out, *e);
            out += kPortRecordSize;
        }
    }
    return image;
}

void decodePortsFile(PortTable& table, std::span<const std::uint8_t> image) {
    for (std::size_t at = 0; at + kPortRecordSize <= image.size(); at += kPortRecordSize)
        addRecord(table, image.data() + at);
}

bool loadPortTable(PortTable& table, const std::string& path) {
    const BoundedFile file = readBoundedFile(path, kPortsFileMax);
    if (file.status != BoundedFileStatus::Read) return false;
    decodePortsFile(table, file.bytes);
    return true;
}

bool savePortTable(const PortTable& table, const std::string& path) {
    // Written beside the target and renamed over it, so a failed write never leaves a cut-off
    // file in place of the last good one; the temporary file is made new, never followed.
    const std::vector<std::uint8_t> image = encodePortsFile(table);
    const OutputTarget target = outputTarget(path);
    std::FILE* file = openOutput(target);
    if (!file) return false;
    bool written = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    written = std::fclose(file) == 0 && written;
    return commitOutput(target, written);
}

}  // namespace corvane
