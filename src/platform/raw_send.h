#pragma once
// Sends one link-layer frame out of an adapter exactly as it stands: no length, checksum or
// address is filled in. Each send opens the adapter anew; a running capture keeps its own handle.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

class FrontEnd;

inline constexpr std::string_view kAppCaption = "Corvane 2.0";
inline constexpr std::string_view kOpenAdapterFailedText = "Unable to open adapter";
inline constexpr std::string_view kSendFailedText = "Send Failed";

enum class RawSendResult { Sent, OpenFailed, SendFailed };

// Opens the adapter, injects the frame and closes it again. Failures are shown through the front
// end ("Unable to open adapter" or "Send Failed", error icon); detail, when given, receives
// libpcap's own message.
RawSendResult sendRawFrame(const std::string& adapter, std::span<const std::uint8_t> frame, FrontEnd& frontEnd,
                           std::string* detail = nullptr);

}  // namespace corvane
