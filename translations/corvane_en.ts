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
</context>
</TS>
