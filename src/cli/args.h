#pragma once
// A small command-line parser for corvane-cli: positional arguments, options that take a value
// and flags. Unknown options are usage errors.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;

    bool has(std::string_view name) const { return flags.count(name) || values.count(name); }
    std::optional<std::string> value(std::string_view name) const;
};

struct ArgSpec {
    std::vector<std::string_view> valueOptions;  // e.g. "-i", "--rules"
    std::vector<std::string_view> flagOptions;   // e.g. "--filter"
};

// Parses argv[first..argc). On a usage error returns nothing and sets error.
std::optional<Args> parseArgs(int argc, char** argv, int first, const ArgSpec& spec, std::string& error);

// Parses a whole decimal number (no sign unless allowSign); nothing on anything else.
std::optional<long long> parseNumber(std::string_view text, bool allowSign = false);

// Prints "corvane-cli: <error>" and the usage line to stderr; returns 2.
int usageError(std::string_view error, std::string_view usage);
// Prints "corvane-cli: <message>" to stderr; returns 1.
int failure(std::string_view message);

}  // namespace corvane::cli
