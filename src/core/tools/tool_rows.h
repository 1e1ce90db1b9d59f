#pragma once
// The rows and texts of the ping and traceroute tools.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/probe_record.h"
#include "tools/result_list.h"

namespace corvane {

inline constexpr std::int32_t kPingTimeToLive = 32;
inline constexpr int kTraceMaxHops = 31;
inline constexpr std::size_t kToolHostLongest = 99;
inline constexpr std::string_view kToolCaption = "Corvane 2.0";
inline constexpr std::string_view kNoHostText = " - - - ";

// The ping row of try number tryNumber with the probe's outcome.
ResultRow pingRow(int tryNumber, const ProbeRecord& probe);

// "Average Roundtrip Time = %d.%d%d ms": the mean of the echo replies' round-trip times with two
// decimals, truncated. Empty when no try was answered.
std::string pingAverageText(std::int64_t sumMs, std::int64_t answeredTries);

// The "Number of times:" text read as an unsigned decimal: the value of the digits at its start
// (0 when it starts with none), held at 1000000 so a long run of digits cannot overflow.
long long pingCountFromText(std::string_view text);

// The traceroute row of one hop, and whether it has a responder whose name is to be looked up.
ResultRow traceRow(int timeToLive, const ProbeRecord& probe);
bool traceRowHasResponder(const ProbeRecord& probe);

std::string traceReachedText(int hops);
inline constexpr std::string_view kTraceNotReached = "Trace complete: Destination not reached.";
// The status of a trace that ended because the request of this hop could not be sent.
std::string traceStoppedText(int hop);

}  // namespace corvane
