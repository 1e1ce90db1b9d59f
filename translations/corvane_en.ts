<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
