#pragma once
// The host lookup tool's answer: the name service's host record and the texts of the three
// result boxes.
#include <string>
#include <vector>

#include "tools/probe_record.h"

namespace corvane {

struct HostAnswer {
    std::string officialName;
    std::vector<std::string> aliases;
    std::vector<Ipv4> addresses;  // in the order of the answer
};

// Outcome of a lookup: an answer, or the socket error number of the failure (11001 "Host not
// found." and so on).
struct HostLookupResult {
    int error = 0;
    HostAnswer answer;
};

// "Host addresses:": every address dotted, each followed by "\r\n".
std::string hostAddressesText(const HostAnswer& answer);
// "Host aliases:": every alias followed by "\r\n".
std::string hostAliasesText(const HostAnswer& answer);

}  // namespace corvane
