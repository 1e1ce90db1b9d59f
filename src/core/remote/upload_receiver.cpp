#include "remote/upload_receiver.h"

#include <algorithm>
#include <cstring>

#include "capture/capture_state.h"
#include "capture/packet_list.h"

namespace corvane {

static_assert(UploadReceiver::kLeastRoom >= kUploadHeaderSize + kMaxFrameLength);

std::span<std::uint8_t> UploadReceiver::space(std::size_t atMost) {
    const auto room = static_cast<std::size_t>(end_ - filled_);
    if (room < kLeastRoom && room < atMost) {
        const std::span<std::uint8_t> block = list_.holdBlock(PacketList::kBlockSize);
        if (block.empty()) return {};
        const std::size_t unfinished = pending();
        if (unfinished) std::memcpy(block.data(), parsed_, unfinished);
        parsed_ = block.data();
        filled_ = parsed_ + unfinished;
        end_ = block.data() + block.size();
    }
    return {filled_, std::min(atMost, static_cast<std::size_t>(end_ - filled_))};
}

UploadReceiver::Fault UploadReceiver::written(std::size_t n, std::vector<const std::uint8_t*>& listed,
                                              std::size_t& frameBytes) {
    if (fault_ != Fault::None) return fault_;
    filled_ += std::min(n, static_cast<std::size_t>(end_ - filled_));
    while (static_cast<std::size_t>(filled_ - parsed_) >= kUploadHeaderSize) {
        const std::int32_t length = uploadRecordLength(parsed_);
        if (const Fault fault = uploadLengthFault(length); fault != Fault::None) {
            fault_ = fault;
            faultLength_ = length;
            break;
        }
        const std::size_t size = kUploadHeaderSize + static_cast<std::size_t>(length);
        if (static_cast<std::size_t>(filled_ - parsed_) < size) break;
        if (static_cast<std::uint32_t>(length) >= kMinListedFrame) {
            listed.push_back(parsed_);
            frameBytes += static_cast<std::size_t>(length);
        }
        ++records_;
        parsed_ += size;
    }
    return fault_;
}

}  // namespace corvane
