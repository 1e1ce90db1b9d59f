// corvane-cli: the headless front end of Corvane.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "files/output_file.h"
#include "platform/exclusive_file.h"

namespace {

struct Command {
    const char* name;
    int (*run)(int, char**);
    const char* summary;
};

const Command kCommands[] = {
    {"list", corvane::cli::cmdList, "import a capture file and print the packet list"},
    {"decode", corvane::cli::cmdDecode, "print the packet page, XML record or hex dump of a frame, or save it"},
    {"dump", corvane::cli::cmdDump, "write the packet-list text dump of a capture file"},
    {"print", corvane::cli::cmdPrint, "write the print of the packet list or a preview table as PDF"},
    {"rules", corvane::cli::cmdRules, "parse the rules and print the trace"},
    {"convert", corvane::cli::cmdConvert, "convert between session files and pcap/pcapng files"},
    {"adapters", corvane::cli::cmdAdapters, "list the capture adapters"},
    {"capture", corvane::cli::cmdCapture, "capture live traffic"},
    {"send", corvane::cli::cmdSend, "send a packet file as a raw frame"},
    {"serve", corvane::cli::cmdServe, "run the remote capture server"},
    {"remote", corvane::cli::cmdRemote, "run a remote capture as a client"},
    {"ping", corvane::cli::cmdPing, "ping a host"},
    {"traceroute", corvane::cli::cmdTraceroute, "trace the route to a host"},
    {"whois", corvane::cli::cmdWhois, "query a whois server"},
    {"lookup", corvane::cli::cmdLookup, "look up a host name"},
    {"password", corvane::cli::cmdPassword, "store the server or remote password, protected"},
    {"generate", corvane::cli::cmdGenerate, "write a session file of generated mixed traffic"},
};

void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: corvane-cli COMMAND [OPTIONS]\n\ncommands:\n");
    for (const Command& c : kCommands) std::fprintf(out, "  %-11s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
    // Temporary output files get the replaced file's permissions as they are created.
    corvane::setNewFileCreator(corvane::createExclusiveFile);
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    if (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) {
        printUsage(stdout);
        return 0;
    }
    for (const Command& c : kCommands) {
        if (!std::strcmp(argv[1], c.name)) return c.run(argc, argv);
    }
    std::fprintf(stderr, "corvane-cli: unknown command %s\n", argv[1]);
    printUsage(stderr);
    return 2;
}
