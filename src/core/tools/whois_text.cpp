#include "tools/whois_text.h"

#include <charconv>

#include "settings/settings_store.h"
#include "tools/socket_errors.h"

namespace corvane {

std::string_view whoisServerLabel(int index) {
    static constexpr std::string_view kLabels[kWhoisServerCount] = {"American", "Asia/Pacific", "European",
                                                                    "US Military", "IP Addresses"};
    return index >= 0 && index < kWhoisServerCount ? kLabels[index] : std::string_view{};
}

std::string whoisServerEntry(int index, std::string_view host) {
    return std::string(whoisServerLabel(index)) + " (" + std::string(host) + ")";
}

std::string whoisServerHost(const SettingsStore& store, int index) {
    if (index < 0 || index >= kWhoisServerCount) return {};
    std::string host = readText(store, kKeyWhoisServers[static_cast<std::size_t>(index)]);
    return host.empty() ? whoisServerHost(index) : host;
}

std::string whoisServerHost(int index) {
    if (index < 0 || index >= kWhoisServerCount) return {};
    return std::string(kKeyWhoisServers[static_cast<std::size_t>(index)].defaultValue);
}

std::string whoisServerNotFoundText(std::string_view host, int socketError) {
    return "The whois server " + std::string(host) + " could not be looked up: " + socketErrorText(socketError);
}

std::string whoisQueryLine(std::string_view query) {
    query = query.substr(0, kWhoisQueryLongest);
    query = query.substr(0, query.find_first_of("\r\n"));
    std::string line(query);
    line += "\r\n";
    return line;
}

void appendWhoisText(std::string& out, std::string_view piece) {
    out.reserve(out.size() + piece.size() + piece.size() / 16);
    for (char c : piece) {
        if (c == '\n') out += '\r';
        out += c;
    }
}

std::optional<WhoisServer> parseWhoisServer(std::string_view text, const SettingsStore* store) {
    if (text.size() == 1 && text[0] >= '0' && text[0] < '0' + kWhoisServerCount) {
        const int index = text[0] - '0';
        return WhoisServer{store ? whoisServerHost(*store, index) : whoisServerHost(index), kWhoisPort};
    }
    WhoisServer server;
    std::string_view host = text;
    std::string_view port;
    if (!text.empty() && text[0] == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return std::nullopt;
            port = rest.substr(1);
            if (port.empty()) return std::nullopt;
        }
    } else if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        if (text.find(':', colon + 1) != std::string_view::npos) {
            host = text;  // a bare IPv6 address
        } else {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
            if (port.empty()) return std::nullopt;
        }
    }
    if (host.empty()) return std::nullopt;
    if (!port.empty()) {
        unsigned value = 0;
        const auto r = std::from_chars(port.data(), port.data() + port.size(), value);
        if (r.ec != std::errc() || r.ptr != port.data() + port.size() || value == 0 || value > 65535)
            return std::nullopt;
        server.port = static_cast<std::uint16_t>(value);
    }
    server.host = std::string(host);
    return server;
}

}  // namespace corvane
