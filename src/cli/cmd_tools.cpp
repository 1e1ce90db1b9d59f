#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdPing(int, char**) { return failure("ping: not available yet"); }
int cmdTraceroute(int, char**) { return failure("traceroute: not available yet"); }
int cmdWhois(int, char**) { return failure("whois: not available yet"); }
int cmdLookup(int, char**) { return failure("lookup: not available yet"); }

}  // namespace corvane::cli
