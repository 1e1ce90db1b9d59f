#pragma once
// Import and export of capture files for both front ends: session files, and pcap and pcapng
// files chosen by the name's extension. Each reports in status part 0 as the session file
// operations do ("Importing data...", "Data imported.", "Error importing data"; "Exporting data...",
// "Data exported.", "File error!").
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pcap_file.h"

namespace corvane {

struct AppState;
struct ProgressJob;

// ".pcap" and ".pcapng" (any case) are pcap files; every other name is a session file. A name
// ending in ".part" (a file still being written) is taken by the name before it.
enum class CaptureFileKind { Session, Pcap, PcapNg };
CaptureFileKind captureFileKind(std::string_view path);

// A pcap or pcapng file into the packet list through the dispatcher (the rules decide when filter
// is set). The records read whole before a damaged one stay imported.
PcapReadResult importPcapFile(AppState& state, const std::string& path, bool filter);

// A session or pcap file, by extension, with the filter off as "Import Data..." does. False when
// the file could not be read at all (error says why); warnings, when there are any, in warnings.
bool importCaptureFile(AppState& state, const std::string& path, std::string& error, std::string& warnings);

// The packet list as a pcap file (pcapng when the name ends in ".pcapng"); with a job, progress
// and cancel as the session export has them. Written under NAME.part and renamed when complete.
bool exportPcapFile(AppState& state, const std::string& path, ProgressJob* job, std::string& error);
// The packet list as a session, pcap or pcapng file, by extension.
bool exportCaptureFile(AppState& state, const std::string& path, ProgressJob* job, std::string& error);

// The pcap read's warnings as one line of text each (without line breaks at the end), or empty.
std::string pcapWarningText(const PcapReadResult& result);

}  // namespace corvane
