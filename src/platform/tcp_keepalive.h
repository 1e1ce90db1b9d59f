#pragma once
// TCP keep-alive on a connected socket, so that a peer that vanished without closing (a machine
// switched off, a cable pulled) is noticed as a failed connection.
namespace corvane {

// Probes after idleSeconds without traffic, then every intervalSeconds; the connection fails after
// `probes` unanswered ones. False when the socket refuses the options.
bool enableKeepAlive(int fd, int idleSeconds, int intervalSeconds, int probes);

}  // namespace corvane
