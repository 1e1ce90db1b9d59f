#include "cli/capture_files.h"

#include <cstdio>

namespace corvane::cli {

void reportPcapWarnings(const PcapReadResult& result) {
    if (result.cut) {
        std::fprintf(stderr, "corvane-cli: warning: %llu frame%s longer than 1514 bytes cut to 1514 bytes\n",
                     static_cast<unsigned long long>(result.cut), result.cut == 1 ? "" : "s");
    }
    if (result.overSnapshot) {
        std::fprintf(stderr,
                     "corvane-cli: warning: %llu record%s held more than the file's snapshot length; only the "
                     "first %u bytes of each were read\n",
                     static_cast<unsigned long long>(result.overSnapshot), result.overSnapshot == 1 ? "" : "s",
                     static_cast<unsigned>(result.snapshot));
    }
    if (result.truncated) {
        std::fprintf(stderr, "corvane-cli: warning: %s; the records before it were kept\n", result.error.c_str());
    }
}

}  // namespace corvane::cli
