#pragma once
// The command numbers of the main window's menus, the packet-list pop-up and the toolbar. Each one
// is one QAction of the main window (MainWindow::commandAction).
namespace corvane::gui::cmd {

// File
inline constexpr int ImportData = 40023;
inline constexpr int ExportData = 40024;
inline constexpr int DumpPacketList = 40016;
inline constexpr int Print = 40028;
inline constexpr int PrintPreview = 40066;
inline constexpr int Exit = 40001;
// Action
inline constexpr int Start = 1002;
inline constexpr int Stop = 40003;
inline constexpr int Decode = 40009;
inline constexpr int ResolveIps = 40037;
inline constexpr int RemoteListen = 40029;
inline constexpr int Clear = 1003;
// Options
inline constexpr int Ports = 40033;
inline constexpr int Adapter = 40005;
inline constexpr int Logging = 40036;
inline constexpr int ManageRules = 40044;
inline constexpr int NormalMode = 40035;
inline constexpr int BufferAndDump = 40020;
inline constexpr int BecomeServer = 40030;
// Tools
inline constexpr int HostLookup = 40049;
inline constexpr int Traceroute = 40045;
inline constexpr int Ping = 40046;
inline constexpr int Whois = 40047;
inline constexpr int PacketGenerator = 40019;
// Help
inline constexpr int HelpTopics = 40010;
inline constexpr int Debug = 40067;
inline constexpr int About = 40011;
// Packet-list pop-up
inline constexpr int SavePacket = 40018;
inline constexpr int SourceDnsLookup = 40058;
inline constexpr int SourcePing = 40059;
inline constexpr int SourceTraceRoute = 40060;
inline constexpr int SourceWhois = 40061;
inline constexpr int DestinationDnsLookup = 40062;
inline constexpr int DestinationPing = 40063;
inline constexpr int DestinationTraceRoute = 40064;
inline constexpr int DestinationWhois = 40065;
// Toolbar only: print the packet list on the default printer at once.
inline constexpr int ToolbarPrint = 40031;

}  // namespace corvane::gui::cmd
