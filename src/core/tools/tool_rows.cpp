/*
 * Turns probe records into list rows and status texts, and reads the try count. The functions keep
 * no state. A row's outcome is decided by answered() first, because answerType means nothing
 * without an answer.
 */
#include "tools/tool_rows.h"

#include "tools/ipv4_text.h"

namespace corvane {

namespace {
std::string msText(std::int32_t ms) { return std::to_string(ms) + " ms"; }
}  // namespace

ResultRow pingRow(int tryNumber, const ProbeRecord& probe) {
    ResultRow row;
    row.number = tryNumber;
    if (!answered(probe)) {
        row.image = RowImage::Failed;
        row.texts = {std::string(kNoHostText), std::string(kNoHostText), "Error: No response from host"};
        return row;
    }
    // An ICMP error is an answer with a responder and a time, yet its row gets the failed image.
    row.image = probe.answerType == kIcmpEchoReply ? RowImage::Good : RowImage::Failed;
    row.texts[0] = dottedText(probe.responder);
    // Error answers show the time until the error message arrived as well.
    row.texts[1] = msText(probe.roundTrip);
    switch (probe.answerType) {
        case kIcmpEchoReply:
            row.texts[2] = "Host is alive";
            break;
        case kIcmpDestinationUnreachable:
            row.texts[2] = "Error: Destination is unreachable";
            break;
        // Time exceeded arrives here, as does any other type not listed above.
        default:
            row.texts[2] = "Error: TTL Expired";
            break;
    }
    return row;
}

std::string pingAverageText(std::int64_t sum, std::int64_t count) {
    if (count <= 0) return {};
    // Works in whole hundredths: a sum of 41 over 20 tries gives 205, printed as 2, 0 and 5, so
    // "2.05" keeps its zero.
    const std::int64_t hundredths = sum * 100 / count;
    return "Average Roundtrip Time = " + std::to_string(hundredths / 100) + '.' + std::to_string(hundredths / 10 % 10) +
           std::to_string(hundredths % 10) + " ms";
}

long long pingCountFromText(std::string_view text) {
    long long n = 0;
    for (char c : text) {
        // Stops at the first non-digit: "12x" gives 12, while " 5" and "-5" give 0.
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Capped inside the loop, so the next step reaches at most 10000009.
        if (n > 1000000) n = 1000000;
    }
    return n;
}

bool traceRowHasResponder(const ProbeRecord& probe) {
    // Destination unreachable is left out, so such a hop shows as "no response" although the ping
    // row would name its responder.
    return answered(probe) && (probe.answerType == kIcmpEchoReply || probe.answerType == kIcmpTimeExceeded);
}

ResultRow traceRow(int ttl, const ProbeRecord& probe) {
    ResultRow row;
    row.number = ttl;
    if (!traceRowHasResponder(probe)) {
        row.image = RowImage::Failed;
        row.texts = {"*", "* no response *", std::string(kNoHostText)};
        return row;
    }
    row.image = RowImage::Good;
    // The name cell starts empty; reverse lookups fill it later.
    row.texts = {msText(probe.roundTrip), dottedText(probe.responder), ""};
    return row;
}

std::string traceStoppedText(int hop) {
    return "Trace stopped at hop " + std::to_string(hop) + ": the request could not be sent";
}

std::string traceReachedText(int hops) {
    return "Trace complete: Destination reached after " + std::to_string(hops) + " hops";
}

}  // namespace corvane
