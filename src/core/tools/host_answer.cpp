/*
 * Joins the entries of a lookup answer in vector order, one line each; an empty vector gives an
 * empty string.
 */
#include "tools/host_answer.h"

#include "tools/ipv4_text.h"

namespace corvane {

std::string hostAddressesText(const HostAnswer& answer) {
    std::string out;
    for (Ipv4 a : answer.addresses) out += dottedText(a) + "\r\n";
    return out;
}

std::string hostAliasesText(const HostAnswer& answer) {
    std::string out;
    for (const std::string& alias : answer.aliases) out += alias + "\r\n";
    return out;
}

}  // namespace corvane
