#pragma once
// The state of the continuous log file.
namespace corvane {

struct LogState {};

}  // namespace corvane
