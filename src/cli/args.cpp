#include "cli/args.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace corvane::cli {

std::optional<std::string> Args::value(std::string_view name) const {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::optional<Args> parseArgs(int argc, char** argv, int first, const ArgSpec& spec, std::string& error) {
    Args args;
    auto contains = [](const std::vector<std::string_view>& list, std::string_view s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    for (int i = first; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.size() > 1 && a[0] == '-' && a != "-") {
            if (contains(spec.valueOptions, a)) {
                if (i + 1 >= argc) {
                    error = "option " + std::string(a) + " needs a value";
                    return std::nullopt;
                }
                args.values[std::string(a)] = argv[++i];
            } else if (contains(spec.flagOptions, a)) {
                args.flags.insert(std::string(a));
            } else {
                error = "unknown option " + std::string(a);
                return std::nullopt;
            }
        } else {
            args.positional.emplace_back(a);
        }
    }
    return args;
}

std::optional<long long> parseNumber(std::string_view text, bool allowSign) {
    if (text.empty()) return std::nullopt;
    if (!allowSign && (text[0] == '-' || text[0] == '+')) return std::nullopt;
    if (text[0] == '+') text.remove_prefix(1);
    long long v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

int usageError(std::string_view error, std::string_view usage) {
    std::fprintf(stderr, "corvane-cli: %.*s\nusage: corvane-cli %.*s\n", static_cast<int>(error.size()), error.data(),
                 static_cast<int>(usage.size()), usage.data());
    return 2;
}

int failure(std::string_view message) {
    std::fprintf(stderr, "corvane-cli: %.*s\n", static_cast<int>(message.size()), message.data());
    return 1;
}

}  // namespace corvane::cli
