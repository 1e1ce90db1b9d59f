#pragma once
// Every section and key the program keeps in Corvane.ini, with the default a missing key yields
// and, for texts, the longest value that is read back (longer values are cut). What each value
// means belongs to the window or feature that owns it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

struct TextKey {
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
    std::size_t longest;
};

struct IntKey {
    std::string_view section;
    std::string_view key;
    std::int32_t defaultValue;
};

struct BlockKey {
    std::string_view section;
    std::string_view key;
    std::size_t size;
};

// Sections.
inline constexpr std::string_view kSectionCapture = "Packet Capture";
inline constexpr std::string_view kSectionPing = "Ping";
inline constexpr std::string_view kSectionTraceRoute = "Trace Route";
inline constexpr std::string_view kSectionWhois = "Whois";
inline constexpr std::string_view kSectionDnsLookup = "DNS Lookup";
inline constexpr std::string_view kSectionGenerator = "Packet Generator";

// "Packet Capture": adapter, filter switch and logging options.
inline constexpr TextKey kKeyAdapter{kSectionCapture, "Adapter", "", 63};
inline constexpr TextKey kKeyAdapterDesc{kSectionCapture, "Adapter Desc", "", 127};
// filterEnabled as a 4-byte little-endian value; missing: the filter stays off.
inline constexpr BlockKey kKeyEnableFilter{kSectionCapture, "Enable Filter", 4};
// The 268-byte logging options record; missing: its defaults.
inline constexpr BlockKey kKeyLoggingOptions{kSectionCapture, "Logging Options", 268};
// Beside the block, which keeps its layout: 1 puts the frame bytes in JSON records, 1 sends
// alerts to the system log.
inline constexpr IntKey kKeyLogFrameBytes{kSectionCapture, "Log Frame Bytes", 0};
inline constexpr IntKey kKeyLogSystemLog{kSectionCapture, "Log To System Log", 0};

// "Packet Capture": the address Help Topics opens in the web browser; empty: the help page
// installed with the program.
inline constexpr TextKey kKeyHelpAddress{kSectionCapture, "Help Address", "", 1023};
// 0 once the user chose "Don't ask again" in the question about a capture that was never saved.
inline constexpr IntKey kKeyAskSaveCapture{kSectionCapture, "Ask Save Capture", 1};

// "Packet Capture": column widths of the three list views of the main window.
inline constexpr std::array<IntKey, 7> kKeyAlertColumns{{
    {kSectionCapture, "AlertColumn0", 70},
    {kSectionCapture, "AlertColumn1", 100},
    {kSectionCapture, "AlertColumn2", 100},
    {kSectionCapture, "AlertColumn3", 60},
    {kSectionCapture, "AlertColumn4", 65},
    {kSectionCapture, "AlertColumn5", 145},
    {kSectionCapture, "AlertColumn6", 145},
}};
inline constexpr std::array<IntKey, 6> kKeyCounterColumns{{
    {kSectionCapture, "CounterColumn0", 100},
    {kSectionCapture, "CounterColumn1", 100},
    {kSectionCapture, "CounterColumn2", 80},
    {kSectionCapture, "CounterColumn3", 80},
    {kSectionCapture, "CounterColumn4", 80},
    {kSectionCapture, "CounterColumn5", 80},
}};
inline constexpr std::array<IntKey, 3> kKeyArpColumns{{
    {kSectionCapture, "ArpColumn0", 60},
    {kSectionCapture, "ArpColumn1", 160},
    {kSectionCapture, "ArpColumn2", 160},
}};

// "Packet Capture": decoder window splitter; port table editor columns (read only).
inline constexpr IntKey kKeyDecoderSplitterPos{kSectionCapture, "SplitterPos", 350};
inline constexpr std::array<IntKey, 3> kKeyPortEditorColumns{{
    {kSectionCapture, "Column10", 70},
    {kSectionCapture, "Column11", 100},
    {kSectionCapture, "Column12", 100},
}};

// "Packet Capture": remote capture client and server. The passwords are stored in protected form.
inline constexpr TextKey kKeyRemoteIp{kSectionCapture, "Remote IP", "0.0.0.0", 63};
inline constexpr TextKey kKeyRemoteUser{kSectionCapture, "Remote User", "username", 31};
inline constexpr TextKey kKeyRemotePassword{kSectionCapture, "Remote Password", "", 31};
inline constexpr TextKey kKeyServerUser{kSectionCapture, "Server User", "username", 31};
inline constexpr TextKey kKeyServerPassword{kSectionCapture, "Server Password", "", 31};
inline constexpr TextKey kKeyServerTimeout{kSectionCapture, "Server Timeout", "60", 127};

// Window position blocks: caption + " Rect" in "Packet Capture" (settings/window_rect.h).
inline constexpr std::size_t kWindowRectBlockSize = 16;
inline constexpr std::size_t kWindowRectCaptionMax = 121;
inline constexpr std::string_view kWindowRectSuffix = " Rect";

// "Ping" and "Trace Route": result columns; "Number of Times" of the ping window.
inline constexpr TextKey kKeyPingNumberOfTimes{kSectionPing, "Number of Times", "3", 99};
inline constexpr std::array<IntKey, 4> kKeyPingColumns{{
    {kSectionPing, "Column1", 50},
    {kSectionPing, "Column2", 100},
    {kSectionPing, "Column3", 180},
    {kSectionPing, "Column4", 180},
}};
inline constexpr std::array<IntKey, 4> kKeyTraceRouteColumns{{
    {kSectionTraceRoute, "Column1", 50},
    {kSectionTraceRoute, "Column2", 100},
    {kSectionTraceRoute, "Column3", 180},
    {kSectionTraceRoute, "Column4", 180},
}};

// "Whois": the index of the selected registry server.
inline constexpr IntKey kKeyWhoisSelectedServer{kSectionWhois, "Selected Server", 0};

// Address history of the tool windows ("Ping", "Trace Route", "Whois", "DNS Lookup"): "Item%d"
// numbered from 1, no default, each at most this long.
inline constexpr std::size_t kHistoryItemLongest = 255;
inline std::string historyItemKey(int number) { return "Item" + std::to_string(number); }

// "Packet Generator": window rectangle block and splitter position.
inline constexpr BlockKey kKeyGeneratorWindowRect{kSectionGenerator, "Window Rect", kWindowRectBlockSize};
inline constexpr IntKey kKeyGeneratorSplitterPos{kSectionGenerator, "SplitterPos", 300};

}  // namespace corvane
