#pragma once
// The whois lookup over TCP: resolve the server, connect, send the query line once, then read
// the answer until the server closes the connection. Each received piece is handed on with its
// line feeds turned into CR LF. Plain blocking-style POSIX sockets with poll() and time limits;
// a window runs it on a thread of its own.
#include <atomic>
#include <chrono>
#include <functional>
#include <string_view>

#include "tools/whois_text.h"

namespace corvane {

struct WhoisEvents {
    // "Looking up host...", "Connecting...", "Connected.", "Connected. Waiting for reply...",
    // "Connection closed.", or the socket error text of a failure (after "The whois server NAME
    // could not be looked up: " when the server's own name was not found).
    std::function<void(std::string_view)> status;
    // One received piece, converted.
    std::function<void(std::string_view)> text;
};

struct WhoisOptions {
    std::chrono::milliseconds connectTimeout{15000};
    // Longest silence of the server before the lookup gives up.
    std::chrono::milliseconds idleTimeout{30000};
    // When set and it becomes true, the lookup ends within about a tenth of a second (the name
    // lookup of the server itself cannot be interrupted and runs to its end first).
    const std::atomic<bool>* cancelled = nullptr;
};

inline constexpr std::string_view kWhoisCancelledText = "Lookup cancelled.";

// Runs one lookup to its end. True when the server closed the connection after answering; false
// with the socket error text as the last status otherwise (the text received so far stands), or
// with "Lookup cancelled." after a cancel.
bool runWhois(const WhoisServer& server, std::string_view query, const WhoisEvents& events,
              const WhoisOptions& options = {});

}  // namespace corvane
