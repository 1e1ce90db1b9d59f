// The layers as the build must keep them, checked over the source tree: what each target's files
// may include, and which way the core's folders may include each other.
//
// Layers: the core (standard C++ only) sees itself; the platform sees the core; the QtNetwork
// transports and the print targets sit on those; the two front ends on everything but each other.
// Inside the core, a folder includes only folders below it in kCoreFolders; the includes that still
// go upwards are listed in kKnownUpwardIncludes, to be taken out as the code moves, and no new one
// may be added.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(CORVANE_SOURCE_DIR) / "src";

const std::map<std::string, std::set<std::string>> kLayers = {
    {"core", {"core"}},
    {"platform", {"core", "platform"}},
    {"net", {"core", "platform", "net"}},
    {"qtprint", {"core", "qtprint"}},
    {"cli", {"core", "platform", "net", "qtprint", "cli"}},
    {"gui", {"core", "platform", "net", "qtprint", "gui"}},
};

// The core's folders from the bottom up; "" stands for the headers at the top of src/core (the
// AppState aggregate and the front-end interface). Folders on one rank do not include each other.
const std::vector<std::vector<std::string>> kCoreFolders = {
    {"util"},
    {"proto", "records"},
    {"settings"},
    {"decode"},
    {"rules"},
    {"capture"},
    {"files"},
    {"traffic", "tools", "remote", "generator", "print"},
    {"app"},
    {""},
};

// Includes (file under src/core, included header) that still reach a folder above their own.
const std::set<std::pair<std::string, std::string>> kKnownUpwardIncludes = {
    {"app/lifecycle.cpp", "app_state.h"},
    {"app/list_clearing.cpp", "app_state.h"},
    {"capture/address_resolution.cpp", "app_state.h"},
    {"capture/address_resolution.cpp", "tools/ipv4_text.h"},
    {"capture/arrival.cpp", "app_state.h"},
    {"capture/arrival.cpp", "files/text_dump.h"},
    {"capture/dispatcher.cpp", "app_state.h"},
    {"capture/row_insertion.cpp", "app_state.h"},
    {"capture/rule_effects.cpp", "app_state.h"},
    {"capture/rule_effects.cpp", "files/log_file.h"},
    {"decode/decoder_packet.cpp", "files/packet_file.h"},
    {"decode/decoder_packet.h", "capture/packet_list.h"},
    {"decode/packet_page.cpp", "capture/frame_summary.h"},
    {"decode/port_dialog.h", "frontend.h"},
    {"decode/port_table.cpp", "files/bounded_file.h"},
    {"decode/port_table.cpp", "files/output_file.h"},
    {"files/file_workers.cpp", "app_state.h"},
    {"files/log_file.cpp", "app_state.h"},
    {"files/session_export.cpp", "app_state.h"},
    {"files/session_file.cpp", "app_state.h"},
    {"files/text_dump.cpp", "app_state.h"},
    {"print/preview_page.cpp", "app_state.h"},
    {"remote/remote_client.cpp", "app_state.h"},
    {"remote/remote_server.cpp", "app_state.h"},
    {"rules/arp_table.cpp", "app_state.h"},
    {"rules/counter_table.cpp", "app_state.h"},
    {"rules/matcher.h", "capture/dispatched_frame.h"},
    {"rules/rule_parser.cpp", "app_state.h"},
    {"rules/rules_manager_save.cpp", "app_state.h"},
    {"settings/settings_store.cpp", "files/output_file.h"},
    {"tools/tool_view.h", "frontend.h"},
};

// System headers the core may not use: Qt, libpcap, libsodium and the POSIX interfaces.
bool platformHeader(const std::string& name) {
    static const char* const kPrefixes[] = {"Q",     "pcap",    "sodium", "unistd.h", "sys/",    "arpa/",   "netinet/",
                                            "netdb", "fcntl.h", "poll.h", "pthread",  "dirent.h", "ifaddrs", "net/",
                                            "signal.h"};
    return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                       [&](const char* p) { return name.rfind(p, 0) == 0; });
}

struct Include {
    std::string name;
    bool quoted;
};

std::vector<Include> includesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<Include> out;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 1, "#") != 0) continue;
        const std::size_t word = line.find_first_not_of(" \t", start + 1);
        if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
        const std::size_t open = line.find_first_of("\"<", word + 7);
        if (open == std::string::npos) continue;
        const std::size_t close = line.find(line[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        out.push_back({line.substr(open + 1, close - open - 1), line[open] == '"'});
    }
    return out;
}

std::vector<fs::path> sourcesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The layer (first folder under src) of the header a quoted include names, looked up beside the
// including file first, then in src/core and src, as the compiler finds it; "" when not found.
std::string layerOf(const fs::path& file, const std::string& name) {
    for (const fs::path& candidate : {file.parent_path() / name, kSrc / "core" / name, kSrc / name}) {
        if (fs::exists(candidate)) return fs::relative(fs::weakly_canonical(candidate), kSrc).begin()->string();
    }
    return "";
}

// The core folder of a path relative to src/core ("" for the files at its top).
std::string coreFolderOf(const std::string& relative) {
    const std::size_t slash = relative.find('/');
    return slash == std::string::npos ? "" : relative.substr(0, slash);
}

int rankOf(const std::string& folder) {
    for (std::size_t i = 0; i < kCoreFolders.size(); ++i)
        if (std::find(kCoreFolders[i].begin(), kCoreFolders[i].end(), folder) != kCoreFolders[i].end())
            return static_cast<int>(i);
    return -1;
}

TEST(IncludeLayers, EachLayerIncludesOnlyTheLayersBelowIt) {
    for (const auto& [layer, visible] : kLayers) {
        for (const fs::path& file : sourcesUnder(kSrc / layer)) {
            for (const Include& inc : includesOf(file)) {
                const std::string where = fs::relative(file, kSrc).string() + " includes " + inc.name;
                if (!inc.quoted) {
                    if (layer == "core") {
                        EXPECT_FALSE(platformHeader(inc.name)) << where;
                    }
                    if (layer == "platform") {
                        EXPECT_NE(inc.name.rfind("Q", 0), 0u) << where;
                    }
                    continue;
                }
                const std::string target = layerOf(file, inc.name);
                EXPECT_FALSE(target.empty()) << where << ", which is not in the tree";
                if (!target.empty()) {
                    EXPECT_TRUE(visible.count(target)) << where << " from layer " << target;
                }
            }
        }
    }
}

TEST(IncludeLayers, CoreFoldersIncludeNoFolderAboveThem) {
    const fs::path core = kSrc / "core";
    for (const fs::path& file : sourcesUnder(core)) {
        const std::string relative = fs::relative(file, core).string();
        const std::string folder = coreFolderOf(relative);
        ASSERT_GE(rankOf(folder), 0) << "core folder " << folder << " has no place in kCoreFolders";
        for (const Include& inc : includesOf(file)) {
            if (!inc.quoted || !fs::exists(core / inc.name)) continue;
            const std::string target = coreFolderOf(inc.name);
            if (target == folder) continue;
            ASSERT_GE(rankOf(target), 0) << "core folder " << target << " has no place in kCoreFolders";
            const bool upward = rankOf(target) >= rankOf(folder);
            if (upward && !kKnownUpwardIncludes.count({relative, inc.name}))
                ADD_FAILURE() << relative << " includes " << inc.name << ", which lies above " << folder << "/";
        }
    }
}

}  // namespace
