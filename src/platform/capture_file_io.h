#pragma once
// Import and export of capture files for both front ends: session files, and pcap and pcapng
// files. A file is read as what its first bytes say it is; a file is written as its name's
// extension says, and a name with an extension of none of the three is refused. Each reports in
// status part 0 as the session file operations do ("Importing data...", "Data imported.", "Error
// importing data"; "Exporting data...", "Data exported.", "File error!").
#include <cstdint>
#include <string>
#include <string_view>

#include "files/capture_format.h"
#include "platform/pcap_file.h"

namespace corvane {

struct AppState;
struct ProgressJob;

// ".pcap" and ".pcapng" (any case) are pcap files; every other name is a session file. A name
// ending in ".part" (a file still being written) is taken by the name before it.
CaptureFileKind captureFileKind(std::string_view path);

// A pcap or pcapng file into the packet list through the dispatcher (the rules decide when filter
// is set). The records read whole before a damaged one stay imported. Where the file can be
// mapped, the list holds the mapping and the rows refer to it rather than copying their frames.
PcapReadResult importPcapFile(AppState& state, const std::string& path, bool filter);

// A session, pcap or pcapng file, by its first bytes, with the filter off as "Import Data..."
// does. False when the file could not be read at all (error says why); warnings, when there are
// any, in warnings (where and why reading stopped early, frames too short to list, or the pcap
// reader's warnings), one a line.
bool importCaptureFile(AppState& state, const std::string& path, std::string& error, std::string& warnings);

// The packet list as a pcap file (pcapng when the name ends in ".pcapng"); with a job, progress
// and cancel as the session export has them. Written under NAME.part and renamed when complete.
bool exportPcapFile(AppState& state, const std::string& path, ProgressJob* job, std::string& error);
// The packet list as a session, pcap or pcapng file, by extension; any other name is refused
// ("File error!", error says which extensions there are).
bool exportCaptureFile(AppState& state, const std::string& path, ProgressJob* job, std::string& error);

// The pcap read's warnings as one line of text each (without line breaks at the end), or empty.
std::string pcapWarningText(const PcapReadResult& result);
// "2 frames shorter than 42 bytes were not listed", or empty for none.
std::string shortFramesText(std::uint64_t frames);

}  // namespace corvane
