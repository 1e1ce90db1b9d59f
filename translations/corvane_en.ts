<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreText</name>
    <message>
        <source>Flushing allocated memory. Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 packets deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Final directory does not appear to be valid. Please re-enter directory name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex Dump</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>udp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tcp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must enter a label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port number must be between 1 and 65536</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entry already exists in table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error removing entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to decode!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to save!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet saved!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error saving packet!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect number of parameters, please correct rule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not read: an empty rule comes first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>variable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>done generating this rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;&lt; ERROR &gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no rule: unknown action or protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting print job...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A quoted phrase has no closing &quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rule header is too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rule header is not a rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>American</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asia/Pacific</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>European</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>US Military</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trace complete: Destination not reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trace Route to Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking up host ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host lookup failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host lookup failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ping Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hostname not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolving IP addresses.  Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Showing alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Showing counters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Showing ARP table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture stopped to change the adapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation complete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred attempting to write to log file. Capture stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listening...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listening (no display)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped: Max. count reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error importing data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump complete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buffer and Dump session complete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving captured packets to file. Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::AboutDialog</name>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Released: Jan 07, 2003</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Corvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::AdapterDialog</name>
    <message>
        <source>Medium:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Frame Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link Speed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to retrieve adapter information from registry!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::ArpListModel</name>
    <message>
        <source>Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::CounterListModel</name>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Rate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::DebugWindow</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug trace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::DecoderWindow</name>
    <message>
        <source>Decoder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decoder toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex dump</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::DisplayFilterBox</name>
    <message>
        <source>Display filter bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>udp any any -&gt; any 53, or words to look for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows only the rows that match: a rule header (protocol source port -&gt; destination port,
&lt;&gt; for both ways) and/or words one of the row&apos;s texts contains; &quot;double quotes&quot; for a phrase.
Escape shows every row again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display filter error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows hold single-byte characters only</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::EndOfCaptureDialog</name>
    <message>
        <source>Packet Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet Capture Complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to Disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::FileChooser</name>
    <message>
        <source>All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Dump (*.TXT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raw Data (*.PKT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML Files (*.HTML)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture Session (*.CRV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pcap Files (*.PCAP)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pcapng Files (*.PCAPNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text Files (*.TXT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pcap Files (*.PCAP *.PCAPNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::FileCommands</name>
    <message>
        <source>Error importing data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::FindBar</name>
    <message>
        <source>Find bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next row one of whose texts contains the word (Enter; Shift+Enter: the previous one)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close find bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::HelpWindow</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::HexEditorWidget</name>
    <message>
        <source>Packet bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet Generator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Byte %1 of %2: %3%4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::HostLookupWindow</name>
    <message>
        <source>Hostname or IP address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Official name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host aliases:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host addresses:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Host Lookup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::ListClearingDialog</name>
    <message>
        <source>Packet Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::LoggingOptionsDialog</name>
    <message>
        <source>Logging Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max file size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame bytes in JSON records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send alerts to the system log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::MainWindow</name>
    <message>
        <source>&amp;Decode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decode selected packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save this packet...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Packet Generator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ports...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import Data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dump packet list...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start listening</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St&amp;op</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buffer and dump!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet list menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adapter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adapters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help &amp;Topics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remote Listen...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Become server...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Resolve IPs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Manage Rules...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Debug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS Lookup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trace Route</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whois</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Host Lookup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Traceroute...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ping...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Whois...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throughput:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Throughput</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet Count:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Elapsed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Views</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arp Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet list figures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kernel drops</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dropped: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (interface %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frames of this capture the kernel dropped: %1 because its buffer was full, %2 in the interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The captured packets in the list have not been saved. Save them before the program ends?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet capture is active.  Please stop capture before exiting program.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::PacketGeneratorWindow</name>
    <message>
        <source>Packet Generator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet decode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Packet...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Packet...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recompute &amp;checksums</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bytes typed since the last Set, Open or Save will be lost. Set a blank frame anyway?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::PacketListArea</name>
    <message>
        <source>Alerts page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 rows shown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::PacketListModel</name>
    <message>
        <source>Timestamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IDS Message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::PingWindow</name>
    <message>
        <source>IP Address to send ping to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of times:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fewer times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the list to the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Responding Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roundtrip Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ping results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::PortsDialog</name>
    <message>
        <source>Port labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port Num</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port label columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;rotocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The ports could not be written to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::PrintJobs</name>
    <message>
        <source>No default printer is installed, so nothing was printed.<byte value="xd"/>
Use &quot;Print...&quot; to choose a printer or a PDF file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::PrintPreviewWindow</name>
    <message>
        <source>Print Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as PDF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::PrintStatusWindow</name>
    <message>
        <source>Print Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::ProgramStart</name>
    <message>
        <source>The rules file could not be read (%1). The default rules are used; the file is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rules file could not be read (%1). It was moved to %2 and the default rules are used.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::ProgressWindow</name>
    <message>
        <source>Working</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving captured packets to file. Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::RemoteCaptureWindow</name>
    <message>
        <source>IP Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Capture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::RuleRowsModel</name>
    <message>
        <source>Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parser</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::RulesManagerDialog</name>
    <message>
        <source>Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filters/Rules Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture All Packets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;action&gt; &lt;protocol&gt; &lt;source&gt; &lt;port&gt; -&gt; &lt;destination&gt; &lt;port&gt; (&lt;list of options&gt;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parser verdict on the new rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move UP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move DOWN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rules could not be written to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list holds 256 rules, as many as can be kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This action will erase existing rules.  Proceed with setting up default rules?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::ServerWindow</name>
    <message>
        <source>Authorized User:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max capture time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shorter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Debug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvane (Server Mode)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::SingleInstance</name>
    <message>
        <source>The program that listens on %1 is not this user&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvane is running, but it does not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvane is running, but it cannot be reached at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a directory, so a later start cannot reach this copy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A later start cannot reach this copy: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Only one copy runs at a time; end the running one first.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::SplitPane</name>
    <message>
        <source>Splitter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::ToolStatusBar</name>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::TracerouteWindow</name>
    <message>
        <source>Host Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trace Route to Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the list to the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TTL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RTT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hostname</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trace results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trace Route</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::TrafficGraphWidget</name>
    <message>
        <source>Traffic graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Throughput of the last 30 seconds. Left click lowers the scale, right click raises it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top of the graph: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>corvane::gui::WhoisWindow</name>
    <message>
        <source>Domain Name / IP Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whois Server:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lookup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the answer to the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whois answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking up host...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whois</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
