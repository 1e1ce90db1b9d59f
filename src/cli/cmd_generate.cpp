/*
 * Writes a session file of generated traffic, to a named file or, for "-", to standard output.
 */
#include <cstdio>

#include "cli/args.h"
#include "cli/commands.h"
#include "traffic/mixed_traffic.h"

namespace corvane::cli {

int cmdGenerate(int argc, char** argv) {
    constexpr const char* kUsage = "generate OUT.crv [-n COUNT] [--seed N]";
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"-n", "--seed"}, {}}, error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 1) return usageError("generate needs exactly one OUT file", kUsage);
    // The defaults pass through the same parser as typed values, so a plain "generate OUT" means
    // 1000 and seed 1.
    auto count = parseNumber(args->value("-n").value_or("1000"));
    auto seed = parseNumber(args->value("--seed").value_or("1"));
    if (!count || !seed) return usageError("-n and --seed take whole numbers", kUsage);
    const std::string& path = args->positional[0];
    std::FILE* file = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
    if (!file) return failure("cannot create " + path);
    bool ok = writeMixedSession(file, static_cast<std::uint64_t>(*count), static_cast<std::uint64_t>(*seed));
    // The close stands before "&& ok" so that it runs even after a failed write. Standard output
    // is only flushed.
    ok = (file == stdout ? std::fflush(file) : std::fclose(file)) == 0 && ok;
    if (!ok) return failure("error writing " + path);
    return 0;
}

}  // namespace corvane::cli
