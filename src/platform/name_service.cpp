/*
 * Wraps the C library's resolver calls, which block, and turns their results into host-order IPv4
 * addresses, strings and the program's socket error numbers. lookupHost chooses a lookup by
 * address or by name and passes it to hostLookup, which supplies the buffer, repeats the call when
 * the answer does not fit and has answerOf copy the record out. resolveIpv4 and reverseName return
 * only a value or nothing, without a reason.
 */
#include "platform/name_service.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/ipv4_text.h"
#include "tools/socket_errors.h"

namespace corvane {

namespace {

int hostErrorCode(int h) {
    switch (h) {
        case HOST_NOT_FOUND:
            return kSocketHostNotFound;
        case TRY_AGAIN:
            return kSocketTryAgain;
        case NO_DATA:
            return kSocketNoData;
        default:
            return kSocketNoRecovery;
    }
}

HostAnswer answerOf(const hostent& h) {
    HostAnswer a;
    if (h.h_name) a.officialName = h.h_name;
    for (char** alias = h.h_aliases; alias && *alias; ++alias) a.aliases.emplace_back(*alias);
    if (h.h_addrtype == AF_INET && h.h_length == 4) {
        for (char** addr = h.h_addr_list; addr && *addr; ++addr) {
            in_addr in;
            std::memcpy(&in, *addr, sizeof in);
            a.addresses.push_back(ntohl(in.s_addr));
        }
    }
    return a;
}

// Runs one of the reentrant host lookups, growing the buffer while the answer does not fit.
template <class Call>
HostLookupResult hostLookup(Call call) {
    std::vector<char> buffer(1024);
    for (;;) {
        hostent h{};
        hostent* result = nullptr;
        int herr = 0;
        const int rc = call(&h, buffer.data(), buffer.size(), &result, &herr);
        // Doubles from 1024 bytes up to 1 MiB; an answer that still does not fit there ends as a
        // failure.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A call can succeed and still find nothing, with a null result and the reason in herr. A
        // failing call that leaves herr at 0 counts as NO_RECOVERY.
        if (rc != 0 || !result) return {hostErrorCode(rc == 0 || herr ? herr : NO_RECOVERY), {}};
        return {0, answerOf(*result)};
    }
}

}  // namespace

int addrinfoErrorCode(int e) {
    switch (e) {
        case EAI_NONAME:
            return kSocketHostNotFound;
        case EAI_AGAIN:
            return kSocketTryAgain;
#ifdef EAI_NODATA
        case EAI_NODATA:
            return kSocketNoData;
#endif
#ifdef EAI_ADDRFAMILY
        case EAI_ADDRFAMILY:
            return kSocketNoData;
#endif
        // The reason is in errno here, so call this straight after getaddrinfo, before anything
        // else can change errno.
        case EAI_SYSTEM:
            return socketErrorCode(errno);
        default:
            return kSocketNoRecovery;
    }
}

std::optional<Ipv4> resolveIpv4(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the list from repeating each address for every type.
    hints.ai_socktype = SOCK_RAW;
    addrinfo* list = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
    std::optional<Ipv4> first;
    for (addrinfo* a = list; a && !first; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr)
            first = ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
    }
    ::freeaddrinfo(list);
    return first;
}

std::optional<std::string> reverseName(Ipv4 address) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(address);
    char host[NI_MAXHOST];
    // NI_NAMEREQD makes an address without a name fail; otherwise its dotted text would come back
    // as if it were a name.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&in), sizeof in, host, sizeof host, nullptr, 0, NI_NAMEREQD) !=
        0)
        return std::nullopt;
    return std::string(host);
}

HostLookupResult lookupHost(const std::string& text) {
    if (const auto address = parseDotted(text)) {
        const in_addr in{htonl(*address)};
        return hostLookup([&](hostent* h, char* buf, std::size_t len, hostent** result, int* herr) {
            return ::gethostbyaddr_r(&in, sizeof in, AF_INET, h, buf, len, result, herr);
        });
    }
    return hostLookup([&](hostent* h, char* buf, std::size_t len, hostent** result, int* herr) {
        return ::gethostbyname2_r(text.c_str(), AF_INET, h, buf, len, result, herr);
    });
}

}  // namespace corvane
