#pragma once
// The frame a decoder window shows: its own copy, independent of the packet list (a row's bytes
// stop being valid when the list is cleared), and the stepping along the list's rows.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/packet_list.h"
#include "records/packet_time.h"

namespace corvane {

inline constexpr std::string_view kNothingToDecodeText = "Nothing to decode!";
inline constexpr std::string_view kErrorLoadingFileText = "Error loading file!";
inline constexpr std::string_view kOnlyPktFilesText = "Can only decode .pkt files!";
inline constexpr std::string_view kNothingToSaveText = "Nothing to save!";
inline constexpr std::string_view kPacketSavedText = "Packet saved!";
inline constexpr std::string_view kErrorSavingPacketText = "Error saving packet!";

struct DecoderPacket {
    PacketTime time;  // year 0 for a frame opened from a packet file: the time is unknown
    std::vector<std::uint8_t> bytes;

    PacketRecord record() const {
        return PacketRecord{static_cast<std::uint32_t>(bytes.size()), bytes.data(), time};
    }
};

DecoderPacket copyDecoderPacket(const PacketRecord& record);

// The row Next selects: the one after the selected row, unless there is none selected or it is
// the last. Previous: the one before, unless it is the first.
std::optional<std::size_t> nextDecoderRow(std::optional<std::size_t> selected, std::size_t rowCount);
std::optional<std::size_t> previousDecoderRow(std::optional<std::size_t> selected, std::size_t rowCount);

// Opening a packet file in the decoder: the file is read first (missing, unreadable or empty:
// "Error loading file!"), then its name must end in exactly "pkt" ("Can only decode .pkt files!").
struct DecoderOpenResult {
    std::optional<DecoderPacket> packet;
    std::string_view error;  // empty on success
};
DecoderOpenResult openDecoderPacket(const std::string& path);

}  // namespace corvane
