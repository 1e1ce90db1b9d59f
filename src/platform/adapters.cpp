/*
 * Lists the capture devices through libpcap and describes an interface from single-line files
 * under /sys/class/net. One helper reads such a line and a second parses it as a number; both give
 * nullopt for a value that is missing or malformed, so the properties keep their "Unknown"
 * defaults. The same type number decides which devices are listed, which count as loopback and
 * which get a medium name. The default adapter comes from the settings, and libpcap is asked only
 * when no name is stored there.
 */
#include "platform/adapters.h"

#include <pcap/pcap.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>

#include "platform/config_dir.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane {

namespace {

// Indexed by the medium code, so the order matters: code 0 gives "802.3" and code 10 gives "Irda".
constexpr std::array<std::string_view, 11> kMediumNames = {
    "802.3", "802.5", "Fddi", "Wan", "LocalTalk", "Dix", "Arcnet (Raw)", "Arcnet (878.2)", "ATM", "Wireless WAN", "Irda"};

// ARPHRD_ETHER and ARPHRD_LOOPBACK: both carry Ethernet II headers in captures.
constexpr long kArpEther = 1;
constexpr long kArpLoopback = 772;

std::optional<std::string> readSysLine(std::string_view name, const char* leaf) {
    // The name becomes a path component, so one holding "/" or equal to ".." must be refused
    // before the path is built.
    if (!isInterfaceName(name)) return std::nullopt;
    std::ifstream in("/sys/class/net/" + std::string(name) + "/" + leaf);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

std::optional<long long> readSysNumber(std::string_view name, const char* leaf) {
    auto line = readSysLine(name, leaf);
    if (!line || line->empty()) return std::nullopt;
    long long v = 0;
    const char* end = line->data() + line->size();
    auto r = std::from_chars(line->data(), end, v);
    // The number must fill the whole line: "1500" passes, while "1500x" or a value too large for
    // long long gives nullopt.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

bool ethernetFramed(std::string_view name) {
    auto type = readSysNumber(name, "type");
    return type && (*type == kArpEther || *type == kArpLoopback);
}

}  // namespace

bool isLoopbackAdapter(std::string_view name) {
    auto type = readSysNumber(name, "type");
    return type && *type == kArpLoopback;
}

bool isInterfaceName(std::string_view name) {
    // 15 bytes is the kernel's interface name size of 16 less the terminating null.
    if (name.empty() || name.size() > 15 || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0') return false;
    return true;
}

std::string_view mediumName(int code) {
    if (code < 0 || code >= static_cast<int>(kMediumNames.size())) return "Unknown";
    return kMediumNames[static_cast<std::size_t>(code)];
}

// The division drops the remainder: 999999 gives "999999 BPS" and 1500000 gives "1 MBS".
std::string linkSpeedText(std::uint64_t bitsPerSecond) {
    char text[40];
    if (bitsPerSecond < 1000000)
        std::snprintf(text, sizeof text, "%d BPS", static_cast<int>(bitsPerSecond));
    else
        std::snprintf(text, sizeof text, "%d MBS", static_cast<int>(bitsPerSecond / 1000000));
    return text;
}

std::optional<std::string> addressText(std::string_view kernelText) {
    std::array<unsigned, 6> bytes{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i) {
            if (pos >= kernelText.size() || kernelText[pos] != ':') return std::nullopt;
            ++pos;
        }
        if (pos + 2 > kernelText.size()) return std::nullopt;
        auto r = std::from_chars(kernelText.data() + pos, kernelText.data() + pos + 2, bytes[i], 16);
        // from_chars stops without an error after one digit of a pair such as "a:", so the end
        // pointer is checked as well.
        if (r.ec != std::errc() || r.ptr != kernelText.data() + pos + 2) return std::nullopt;
        pos += 2;
    }
    // Text left over after the sixth byte means a longer hardware address, which is refused rather
    // than cut.
    if (pos != kernelText.size()) return std::nullopt;
    char text[24];
    std::snprintf(text, sizeof text, "%.2X-%.2X-%.2X-%.2X-%.2X-%.2X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                  bytes[5]);
    return text;
}

std::vector<AdapterInfo> listAdapters(std::string& error) {
    std::vector<AdapterInfo> adapters;
    pcap_if_t* devices = nullptr;
    char errbuf[PCAP_ERRBUF_SIZE] = {};
    if (pcap_findalldevs(&devices, errbuf) != 0) {
        error = errbuf[0] ? errbuf : "the adapter list cannot be read";
        return adapters;
    }
    for (pcap_if_t* d = devices; d; d = d->next) {
        // A device whose type cannot be read is skipped too, such as libpcap's "any", which has no
        // directory under /sys/class/net.
        if (!d->name || !ethernetFramed(d->name)) continue;
        AdapterInfo info;
        info.name = d->name;
        if (d->description && d->description[0])
            info.description = d->description;
        else
            info.description = (d->flags & PCAP_IF_LOOPBACK) ? "Loopback" : "Ethernet adapter " + info.name;
        adapters.push_back(std::move(info));
    }
    // The names and descriptions were copied into strings above, so the results outlive libpcap's
    // list.
    pcap_freealldevs(devices);
    return adapters;
}

std::string defaultAdapter(std::string& error) {
    const SettingsStore settings = loadSettings(configPath("Corvane.ini"));
    std::string name = readText(settings, kKeyAdapter);
    if (!name.empty()) return name;
    const auto adapters = listAdapters(error);
    if (!adapters.empty()) return adapters.front().name;
    // A lookup that succeeds but finds no device leaves error as it was, so an empty one gets its
    // text here.
    if (error.empty()) error = "no capture adapter found";
    return {};
}

AdapterProperties adapterProperties(std::string_view name) {
    AdapterProperties p;
    if (!isInterfaceName(name)) return p;
    if (ethernetFramed(name)) p.medium = std::string(mediumName(0));
    if (auto address = readSysLine(name, "address")) {
        if (auto text = addressText(*address)) p.address = *text;
    }
    // An MTU of 1500 gives "1514 bytes". The upper bound keeps the sum below 0x7fffffff.
    if (auto mtu = readSysNumber(name, "mtu"); mtu && *mtu > 0 && *mtu < 0x7fffffff - 14) {
        p.maxFrameSize = std::to_string(*mtu + 14) + " bytes";
    }
    // The kernel gives megabits per second, or -1 (or a read error) when it does not know.
    if (auto speed = readSysNumber(name, "speed"); speed && *speed > 0 && *speed < 2000000) {
        // A reading of 1000 becomes 1000000000 bit/s and is shown as "1000 MBS".
        p.linkSpeed = linkSpeedText(static_cast<std::uint64_t>(*speed) * 1000000);
    }
    return p;
}

}  // namespace corvane
