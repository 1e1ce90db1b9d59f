/*
 * Checks the address history lists, and the text and server rules of the Whois tool. A history is
 * a plain vector that addToHistory reorders, saveHistory writes as numbered Item keys and
 * loadHistory rebuilds. The first tests pass callbacks in place of storage, and a later one sends
 * the same data through the settings text and back. The Whois tests cover line ends, the query
 * line, lookup failures and the choice of host and port from typed text or a stored entry.
 */
#include <gtest/gtest.h>

#include <map>

#include "settings/settings_store.h"
#include "tools/address_history.h"
#include "tools/whois_text.h"

namespace corvane {
namespace {

TEST(AddressHistory, AddMovesToTopAndIsCaseSensitive) {
    std::vector<std::string> items;
    // Adding "ping" leaves "Ping" in place because case counts, giving ping, b, Ping, a. The
    // second "a" is then moved from the end to the front instead of being stored twice.
    for (const char* t : {"a", "Ping", "b", "ping", "a"}) addToHistory(items, t);
    EXPECT_EQ(items, (std::vector<std::string>{"a", "ping", "b", "Ping"}));
    addToHistory(items, std::string(300, 'x'));
    EXPECT_EQ(items.front().size(), 255u);
}

TEST(AddressHistory, LoadsTenSkippingEmptySavesEleven) {
    // The std::less<> comparator lets find take the string_view key without building a string.
    // Item2 is empty and Item4 to Item9 are absent, so neither kind of gap may end the load early.
    std::map<std::string, std::string, std::less<>> keys = {
        {"Item1", "one"}, {"Item2", ""}, {"Item3", "three"}, {"Item10", "ten"}, {"Item11", "eleven"}};
    const auto loaded = loadHistory([&](std::string_view key) -> std::optional<std::string> {
        auto it = keys.find(key);
        if (it == keys.end()) return std::nullopt;
        return it->second;
    });
    EXPECT_EQ(loaded, (std::vector<std::string>{"one", "three", "ten"}));

    std::vector<std::string> twelve;
    // Adding from 12 down to 1 leaves host1 on top and host12 last, so host12 is the entry that
    // the save leaves out.
    for (int i = 12; i >= 1; --i) addToHistory(twelve, "host" + std::to_string(i));
    std::vector<std::string> written;
    saveHistory(twelve, [&](std::string_view key, std::string_view value) {
        written.push_back(std::string(key) + "=" + std::string(value));
    });
    ASSERT_EQ(written.size(), 11u);
    EXPECT_EQ(written.front(), "Item1=host1");
    EXPECT_EQ(written.back(), "Item11=host11");
}

TEST(AddressHistory, RoundTripThroughTheSettingsStore) {
    SettingsStore store;
    std::vector<std::string> items;
    for (int i = 12; i >= 1; --i) addToHistory(items, "10.0.0." + std::to_string(i));
    saveHistory(items, store, kSectionPing);
    const SettingsStore reread = parseSettings(settingsText(store));
    EXPECT_EQ(readText(reread, kSectionPing, "Item11", "", 255), "10.0.0.11");
    const auto loaded = loadHistory(reread, kSectionPing);
    ASSERT_EQ(loaded.size(), 10u);  // the eleventh is written but not loaded
    EXPECT_EQ(loaded.front(), "10.0.0.1");
    EXPECT_TRUE(loadHistory(reread, kSectionDnsLookup).empty());
}

TEST(WhoisText, LineFeedsBecomeCarriageReturnLineFeed) {
    std::string out;
    appendWhoisText(out, "domain: example\nstatus: ok");
    appendWhoisText(out, "\n\nlast");
    // The explicit length 3 keeps the leading zero byte, which would end a plain C string. The
    // expected text needs its length of 39 for the same reason.
    appendWhoisText(out, std::string_view("\0x\n", 3));
    EXPECT_EQ(out, std::string("domain: example\r\nstatus: ok\r\n\r\nlast\0x\r\n", 39));
}

TEST(WhoisText, QueryLine) {
    EXPECT_EQ(whoisQueryLine(""), "\r\n");
    EXPECT_EQ(whoisQueryLine("example.com"), "example.com\r\n");
    // The query is cut to 99 characters before the line end is added, so the whole line is 101
    // bytes.
    EXPECT_EQ(whoisQueryLine(std::string(150, 'q')), std::string(99, 'q') + "\r\n");
    // A query cannot add lines of its own.
    EXPECT_EQ(whoisQueryLine("a.com\r\nb.com"), "a.com\r\n");
    EXPECT_EQ(whoisQueryLine("a.com\nb.com"), "a.com\r\n");
}

TEST(WhoisText, AServerWhoseNameIsNotFoundIsNamed) {
    EXPECT_EQ(whoisServerNotFoundText("whois.example.invalid", 11001),
              "The whois server whois.example.invalid could not be looked up: Host not found.");
    EXPECT_EQ(whoisServerNotFoundText("whois.arin.net", 11002),
              "The whois server whois.arin.net could not be looked up: Not found. Try again later.");
}

TEST(WhoisText, ServersAndServerOption) {
    EXPECT_EQ(whoisServerEntry(4, whoisServerHost(4)), "IP Addresses (whois.arin.net)");
    EXPECT_EQ(whoisServerLabel(1), "Asia/Pacific");
    EXPECT_EQ(whoisServerLabel(5), "");
    SettingsStore store;
    // Only entry 2 is overridden. Entry 3 falls back to its built-in host, and the table below
    // relies on both: "2" gives the stored name while "0" gives a default.
    writeText(store, kKeyWhoisServers[2], "whois.example.net");
    EXPECT_EQ(whoisServerHost(store, 2), "whois.example.net");
    EXPECT_EQ(whoisServerHost(store, 3), "whois.nic.mil");

    struct Case {
        std::string text;
        std::optional<std::string> host;
        std::uint16_t port;
    };
    const std::vector<Case> cases = {
        {"2", "whois.example.net", 43},
        {"0", "whois.verisign-grs.com", 43},
        {"5", "5", 43},  // not an entry index: a host name
        {"127.0.0.1:4343", "127.0.0.1", 4343},
        {"whois.example.org", "whois.example.org", 43},
        {"[::1]:4343", "::1", 4343},
        {"::1", "::1", 43},
        {"host:", std::nullopt, 0},
        {"host:0", std::nullopt, 0},
        {"host:65536", std::nullopt, 0},
        {"host:4x", std::nullopt, 0},
        {":43", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // A single digit that is an entry index selects that entry; other text is a host with an
        // optional port. Brackets separate an IPv6 address from its port, so the bare "::1" is all
        // host and keeps port 43. A port must be all digits from 1 to 65535.
        const auto server = parseWhoisServer(c.text, &store);
        ASSERT_EQ(server.has_value(), c.host.has_value()) << c.text;
        // The port 0 in the refused rows is only a filler, because host and port are compared only
        // when a server was parsed.
        if (server) {
            EXPECT_EQ(server->host, *c.host) << c.text;
            EXPECT_EQ(server->port, c.port) << c.text;
        }
    }
}

}  // namespace
}  // namespace corvane
