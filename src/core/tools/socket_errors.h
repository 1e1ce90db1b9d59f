#pragma once
// The texts the whois and host lookup tools show for a failed name lookup or connection, by the
// socket error numbers those windows use (10004..11004), and the mapping from the system's error
// numbers to them.
#include <string>

namespace corvane {

// Error numbers of the name service, as the tools number them.
inline constexpr int kSocketHostNotFound = 11001;
inline constexpr int kSocketTryAgain = 11002;
inline constexpr int kSocketNoRecovery = 11003;
inline constexpr int kSocketNoData = 11004;
inline constexpr int kSocketTimedOut = 10060;
inline constexpr int kSocketConnectionRefused = 10061;

// The text for a code, at most 99 characters; a code the table does not hold reads
// "Socket error %d.".
std::string socketErrorText(int code);

// The code for an errno value of a socket call (ECONNREFUSED gives 10061, ...); 10050 ("Problem
// with the network subsystem.") for one without a counterpart.
int socketErrorCode(int errnoValue);

}  // namespace corvane
