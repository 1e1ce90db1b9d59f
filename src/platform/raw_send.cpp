#include "platform/raw_send.h"

#include <pcap/pcap.h>

#include <memory>

#include "frontend.h"

namespace corvane {

RawSendResult sendRawFrame(const std::string& adapter, std::span<const std::uint8_t> frame, FrontEnd& frontEnd,
                           std::string* detail) {
    char errbuf[PCAP_ERRBUF_SIZE] = {};
    std::unique_ptr<pcap_t, void (*)(pcap_t*)> handle(pcap_create(adapter.c_str(), errbuf), &pcap_close);
    // Nothing is received on this handle: the smallest receive ring keeps the open quick.
    if (handle) pcap_set_buffer_size(handle.get(), 64 * 1024);
    int status = handle ? pcap_activate(handle.get()) : PCAP_ERROR;
    if (!handle || status < 0) {
        if (detail) *detail = handle ? pcap_geterr(handle.get()) : errbuf;
        frontEnd.message(kAppCaption, kOpenAdapterFailedText, MessageIcon::Error);
        return RawSendResult::OpenFailed;
    }
    const int sent = frame.empty() ? -1 : pcap_inject(handle.get(), frame.data(), frame.size());
    if (sent < 0 || static_cast<std::size_t>(sent) != frame.size()) {
        if (detail) *detail = frame.empty() ? "empty frame" : pcap_geterr(handle.get());
        frontEnd.message(kAppCaption, kSendFailedText, MessageIcon::Error);
        return RawSendResult::SendFailed;
    }
    return RawSendResult::Sent;
}

}  // namespace corvane
