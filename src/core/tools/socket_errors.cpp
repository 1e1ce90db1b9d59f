/*
 * Turns failures into the numbers and texts the tools show, in two separate steps.
 * socketErrorCode() maps an errno value to a number from 10004 to 10065, and socketErrorText()
 * looks a number up in the table. Every number the mapping returns has a table entry, so chaining
 * the two never reaches the "Socket error" fallback. The name service numbers from 11001 to 11004
 * have texts here but are not produced by the mapping.
 */
#include "tools/socket_errors.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

namespace corvane {

namespace {

struct ErrorText {
    int code;
    std::string_view text;
};

// Searched from the top by code, so the order is free, but a second entry with the same code would
// never be found.
constexpr ErrorText kTexts[] = {
    {10004, "Interrupted system call."},
    {10009, "Bad file number."},
    {10013, "Permission denied."},
    {10014, "Bad address."},
    {10022, "Socket is already bound to this address."},
    {10024, "Too many open files."},
    {10035, "Requested operation would block."},
    {10036, "A blocking function is in progress."},
    {10037, "Attempted to cancel an asynchronous operation that has already completed."},
    {10038, "Specified socket descriptor is not valid for theis application."},
    {10039, "Destination address is required but none was supplied."},
    {10040, "Datagram too large to fit in buffer."},
    {10041, "Specified protocol does not match the other parameters in the call."},
    {10042, "Invalid protocol option."},
    {10043, "Specified protocol not supported by Windows Sockets implementation."},
    {10044, "Specified socket tyoe is not supported byt hte specified address family."},
    {10045, "Socket does not support the specified operation."},
    {10046, "Protocol family not supported."},
    {10047,
     "Specified address family is either not supported by winsock implementation or cannot be used "
     "with the indicated socket."},
    {10048, "Specified address is already in use."},
    {10049, "Specified address is not available from local machine."},
    {10050, "Problem with the network subsystem."},
    {10051, "Network cannot be reached at this time."},
    {10052, "Connection was dropped."},
    {10053, "Connection was aborted."},
    {10054, "Connection reset."},
    {10055, "Winsock is out of buffer space."},
    {10056, "Specified socket is already connected."},
    {10057, "Specified socket is not connected."},
    {10058, "Requested functionality shut down."},
    {10059, "Error 10059 : Too many references."},
    {10060, "Connection timed out."},
    {10061, "Connection refused."},
    {10062, "Too many levels of symbolic links."},
    {10063, "Name too long."},
    {10064, "Host is down."},
    {10065, "Host is unreachable."},
    {10091, "Network subsystem is not ready yet."},
    {10092, "Winsock DLL does not support the requested protocol version."},
    {10093, "WSAStartup() not performed yet."},
    {11001, "Host not found."},
    {11002, "Not found. Try again later."},
    {11003, "A non-recoverable error occured."},
    {11004, "No information of the requested type is in the database."},
};

// The texts are loaded into a buffer of 100 characters.
constexpr std::size_t kLongestText = 99;

}  // namespace

std::string socketErrorText(int code) {
    for (const ErrorText& e : kTexts) {
        // The cut matters for one entry: the 10047 text has 119 characters and comes back ending
        // in "cannot be used with t". The other texts fit whole.
        if (e.code == code) return std::string(e.text.substr(0, kLongestText));
    }
    // 40 bytes are enough: the fixed words take 14 characters, a 32-bit int at most 11, and the
    // terminator one.
    char buf[40];
    std::snprintf(buf, sizeof buf, "Socket error %d.", code);
    return buf;
}

// Takes the errno value as an argument and does not read errno itself, so the caller must save it
// right after the failing call, before another call can overwrite it.
int socketErrorCode(int e) {
    switch (e) {
        case EINTR:
            return 10004;
        case EBADF:
            return 10009;
        case EACCES:
        // Two errno values share 10013, so the number alone does not tell which one occurred.
        case EPERM:
            return 10013;
        case EFAULT:
            return 10014;
        case EINVAL:
            return 10022;
        case EMFILE:
            return 10024;
        // On Linux EAGAIN has the same value as EWOULDBLOCK and lands here too; a case of its own
        // would be a duplicate label and not compile there.
        case EWOULDBLOCK:
            return 10035;
        // A non-blocking connect() that is still under way reports EINPROGRESS, so it gives 10036
        // and not 10035.
        case EINPROGRESS:
            return 10036;
        case EALREADY:
            return 10037;
        case ENOTSOCK:
            return 10038;
        case EDESTADDRREQ:
            return 10039;
        case EMSGSIZE:
            return 10040;
        case EPROTOTYPE:
            return 10041;
        case ENOPROTOOPT:
            return 10042;
        case EPROTONOSUPPORT:
            return 10043;
        case ESOCKTNOSUPPORT:
            return 10044;
        case EOPNOTSUPP:
            return 10045;
        case EPFNOSUPPORT:
            return 10046;
        case EAFNOSUPPORT:
            return 10047;
        case EADDRINUSE:
            return 10048;
        case EADDRNOTAVAIL:
            return 10049;
        case ENETDOWN:
            return 10050;
        case ENETUNREACH:
            return 10051;
        case ENETRESET:
            return 10052;
        case ECONNABORTED:
            return 10053;
        case ECONNRESET:
            return 10054;
        case ENOBUFS:
            return 10055;
        case EISCONN:
            return 10056;
        case ENOTCONN:
            return 10057;
        case ESHUTDOWN:
            return 10058;
        case ETOOMANYREFS:
            return 10059;
        // This number and the next are also named in the header as kSocketTimedOut and
        // kSocketConnectionRefused; keep the literals equal to those constants.
        case ETIMEDOUT:
            return 10060;
        case ECONNREFUSED:
            return 10061;
        case ELOOP:
            return 10062;
        case ENAMETOOLONG:
            return 10063;
        case EHOSTDOWN:
            return 10064;
        case EHOSTUNREACH:
            return 10065;
        // Shares its number with ENETDOWN. An errno of 0 ends here as well and reads as a network
        // failure, so call this only after a call has failed.
        default:
            return 10050;
    }
}

}  // namespace corvane
