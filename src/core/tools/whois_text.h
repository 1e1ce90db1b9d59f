#pragma once
// The whois tool's texts: the five registry servers, the query line and the line-feed
// conversion of the answer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_keys.h"

namespace corvane {

struct SettingsStore;

inline constexpr int kWhoisServerCount = 5;
inline constexpr std::uint16_t kWhoisPort = 43;
inline constexpr std::size_t kWhoisQueryLongest = 99;
inline constexpr std::size_t kWhoisReceiveBuffer = 2048;
// The entry the packet list's pop-up menu asks: "IP Addresses".
inline constexpr int kWhoisIpAddressServer = 4;

// The server host names are settings ("Server1".."Server5" in "Whois"), defaulting to the
// registries' public whois servers.
inline constexpr std::array<TextKey, kWhoisServerCount> kKeyWhoisServers{{
    {kSectionWhois, "Server1", "whois.verisign-grs.com", 255},
    {kSectionWhois, "Server2", "whois.apnic.net", 255},
    {kSectionWhois, "Server3", "whois.ripe.net", 255},
    {kSectionWhois, "Server4", "whois.nic.mil", 255},
    {kSectionWhois, "Server5", "whois.arin.net", 255},
}};

// "American", "Asia/Pacific", "European", "US Military", "IP Addresses".
std::string_view whoisServerLabel(int index);
// The server list entry: the label, a blank and the host name in parentheses.
std::string whoisServerEntry(int index, std::string_view host);
// The configured host of entry index (0..4), from the store or the default.
std::string whoisServerHost(const SettingsStore& store, int index);
std::string whoisServerHost(int index);  // the default

// The line sent to the server: the query (cut to 99 characters and at its first CR or LF, so a
// query cannot add lines of its own) followed by "\r\n".
std::string whoisQueryLine(std::string_view query);

// The status of a lookup whose whois server's own name could not be looked up: says so, names the
// server and ends with the socket error text of the name service's code, so that it is never
// taken for an answer about the query.
std::string whoisServerNotFoundText(std::string_view host, int socketError);

// Appends piece to out with every line feed turned into carriage return plus line feed; all
// other bytes as they are.
void appendWhoisText(std::string& out, std::string_view piece);

struct WhoisServer {
    std::string host;
    std::uint16_t port = kWhoisPort;
};
// "--server" of the command line: an entry index 0..4 (taken from the store), or HOST, HOST:PORT
// or [IPV6]:PORT. Nothing for an empty host or a bad port.
std::optional<WhoisServer> parseWhoisServer(std::string_view text, const SettingsStore* store);

}  // namespace corvane
