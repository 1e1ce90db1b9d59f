#pragma once
// The warnings of pcap reads on stderr. Capture file kinds by extension are the platform's
// (captureFileKind), shared with the desktop program.
#include "platform/capture_file_io.h"
#include "platform/pcap_file.h"

namespace corvane::cli {

// Prints, on stderr, how many frames were cut to 1514 bytes or held more than the file's snapshot
// length, and why a read ended early (when it did).
void reportPcapWarnings(const PcapReadResult& result);

}  // namespace corvane::cli
