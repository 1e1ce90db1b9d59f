/*
 * Takes one record out of a capture file and shows it as an HTML page, XML, a hex dump or a PDF,
 * or saves it alone to a file. The options are checked before the input is opened. Then a source
 * is chosen: a name ending in .pkt means a single frame, and for other names sniffCaptureFile
 * decides between the session reader and the pcap reader. Whichever source runs fills the same
 * pair, time and frame, and the output half works from that pair without knowing where it came
 * from.
 */
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/capture_files.h"
#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "cli/offscreen_gui.h"
#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "decode/xml_record.h"
#include "files/packet_file.h"
#include "files/session_file.h"
#include "files/single_packet_save.h"
#include "platform/pcap_file.h"
#include "qtprint/pdf_output.h"

namespace corvane::cli {

namespace {
constexpr const char* kUsage = "decode FILE [--index N] (--html|--xml|--hex|--pdf OUT.pdf|--save OUT)";

enum class View { Html, Xml, Hex, Pdf };

bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    // The size test must come first, as s.size() - n is unsigned and would wrap for a short name.
    // With "a.pkt" and ".pkt" the sizes are 5 and 4, so the comparison starts at position 1. Case
    // counts: "a.PKT" does not match.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Finds record index of a session file (counting every record from 0) and copies its frame.
bool readSessionRecord(const std::string& path, unsigned long long index, PacketTime& time,
                       std::vector<std::uint8_t>& frame, std::string& error) {
    if (const std::string problem = inputFileProblem(path); !problem.empty()) {
        error = problem;
        return false;
    }
    // Closes the file on every return below. It is declared before the reader that uses the raw
    // pointer, so it is destroyed after it.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    SessionReader reader(file.get());
    std::span<const std::uint8_t> bytes;
    // There is no skipping ahead: each earlier record is read in turn, so damage before the wanted
    // record makes it unreachable, while damage after it is never met. On every pass i equals the
    // number of records already read.
    for (unsigned long long i = 0;; ++i) {
        switch (reader.next(time, bytes)) {
            case SessionReader::Result::Record:
                if (i == index) {
                    // The bytes are copied because the reader and the file end with this function,
                    // while the caller goes on using the frame.
                    frame.assign(bytes.begin(), bytes.end());
                    return true;
                }
                break;
            case SessionReader::Result::End:
                // At the end i is the total. For a file of 3 records and index 5 the text says it
                // holds 3 records and record 5 is past the end; index 3 fails too, as the last one
                // is 2.
                error = path + " holds " + std::to_string(i) + (i == 1 ? " record" : " records") + "; record " +
                        std::to_string(index) + " is past the end";
                return false;
            case SessionReader::Result::BadLength:
                error = path + ": record " + std::to_string(i) + " has a bad length; record " + std::to_string(index) +
                        " cannot be reached";
                return false;
            case SessionReader::Result::Truncated:
                error = path + ": record " + std::to_string(i) + " is cut short; record " + std::to_string(index) +
                        " cannot be reached";
                return false;
            case SessionReader::Result::ReadError:
                error = path + ": a read error (" + reader.readErrorText() + ") at record " + std::to_string(i) +
                        "; record " + std::to_string(index) + " cannot be reached";
                return false;
        }
    }
}

// Record index of a pcap or pcapng file (counting every record from 0).
bool readPcapRecord(const std::string& path, unsigned long long index, PacketTime& time,
                    std::vector<std::uint8_t>& frame, std::string& error) {
    unsigned long long seen = 0;
    bool found = false;
    const PcapReadResult result = readPcapFile(path, [&](const PacketTime& t, std::span<const std::uint8_t> bytes) {
        // The callback returns nothing, so it cannot stop the reading: later records still arrive
        // and are only counted. The increment happens whether or not the record matches, which
        // makes seen the full count for the message below.
        if (seen++ != index) return;
        time = t;
        frame.assign(bytes.begin(), bytes.end());
        found = true;
    });
    if (!result.opened) {
        error = result.error;
        return false;
    }
    // Tested before truncated, so a record that was read whole is still shown when the file is
    // damaged further on.
    if (found) return true;
    error = result.truncated ? result.error + "; record " + std::to_string(index) + " cannot be reached"
                             : path + " holds " + std::to_string(seen) + (seen == 1 ? " record" : " records") +
                                   "; record " + std::to_string(index) + " is past the end";
    return false;
}
}  // namespace

int cmdDecode(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"--index", "--pdf", "--save"}, {"--html", "--xml", "--hex"}}, error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 1) return usageError("decode needs exactly one FILE", kUsage);
    const auto saveTo = args->value("--save");
    if (saveTo && saveTo->empty()) return usageError("--save needs a file name", kUsage);
    // Each option given adds 1, so the sum is the number of outputs asked for. "--html --save x"
    // gives 2 and no option gives 0; both are refused.
    const int views =
        args->has("--html") + args->has("--xml") + args->has("--hex") + args->has("--pdf") + (saveTo ? 1 : 0);
    if (views != 1) return usageError("choose one of --html, --xml, --hex, --pdf and --save", kUsage);
    const View view = args->has("--html") ? View::Html
                      : args->has("--xml") ? View::Xml
                      : args->has("--hex") ? View::Hex
                                           : View::Pdf;
    // With --save the chain above also ends at Pdf, as none of the other views was given. The
    // !saveTo test therefore has to precede the dereference, because --pdf has no value in that
    // case.
    if (view == View::Pdf && !saveTo && args->value("--pdf")->empty()) return usageError("--pdf needs a file name", kUsage);
    unsigned long long index = 0;
    if (auto text = args->value("--index")) {
        const auto n = parseNumber(*text);
        if (!n) return usageError("--index needs a record number counted from 0", kUsage);
        index = static_cast<unsigned long long>(*n);
    }

    const std::string& path = args->positional[0];
    PacketTime time;  // year 0: the time of a packet-file frame is unknown
    std::vector<std::uint8_t> frame;
    if (endsWith(path, ".pkt")) {
        if (const std::string problem = inputFileProblem(path); !problem.empty()) return failure(problem);
        auto bytes = readPacketFile(path);
        if (!bytes) return failure("cannot read packet file " + path + " (missing, unreadable or empty)");
        // Without --index the index stays 0, the one record such a file has.
        if (index != 0)
            return failure(path + " is a packet file with one frame; record " + std::to_string(index) +
                           " is past the end");
        frame = std::move(*bytes);
    } else if (sniffCaptureFile(path) != CaptureFileKind::Session) {
        // Every kind but Session comes here, including a file that was not recognised, so the pcap
        // reader's error is the one reported for it.
        if (!readPcapRecord(path, index, time, frame, error)) return failure(error);
    } else if (!readSessionRecord(path, index, time, frame, error)) {
        return failure(error);
    }

    if (saveTo) {
        // As the desktop program saves a single packet: by the name's last three characters, a
        // page (.htm, .html), a dump (.txt) or the raw bytes, which `send` can replay.
        AppState state;
        CliFrontEnd frontEnd;
        initState(state, frontEnd);
        // The record holds a bare pointer into frame, so frame must stay alive and unchanged until
        // savePacket returns.
        const PacketRecord record{static_cast<std::uint32_t>(frame.size()), frame.data(), time};
        if (!savePacket(*saveTo, record, state.ports)) return failure("cannot write " + *saveTo);
        return 0;
    }

    std::string out;
    if (view == View::Html || view == View::Pdf) {
        AppState state;
        CliFrontEnd frontEnd;
        initState(state, frontEnd);  // the service-port labels, as the other commands load them
        appendPacketPage(out, time, frame, state.ports);
    } else if (view == View::Xml) {
        // XML and the hex dump need no AppState, so the setup is done only for the page. The hex
        // dump is also the one view that leaves out the time.
        appendXmlRecord(out, time, frame);
    } else {
        appendHexDump(out, frame);
    }
    if (view == View::Pdf) {
        // The page text is complete by now; only the PDF route needs a GUI. The --pdf value is
        // present here, since the --save case has already returned.
        OffscreenGui gui;
        QString pdfError;
        if (!qtprint::writeHtmlPdf(QString::fromStdString(*args->value("--pdf")), {std::move(out), {}}, pdfError))
            return failure(pdfError.toStdString());
        return 0;
    }
    if (!writeStdout(out)) return failure("error writing to standard output");
    return 0;
}

}  // namespace corvane::cli
