#pragma once
// The texts of a row made from its frame when they are read, the same texts an unfiltered frame
// is listed with: its time, the summary's source and destination, its size, the summary's type and
// info, and no rule message. For rows kept as records (a download).
#include "capture/packet_list.h"

namespace corvane {

struct PortTable;

class FrameRowTexts : public RowTextMaker {
public:
    // ports must outlive the list's rows; its labels are read as the texts are made (the table
    // may be edited meanwhile: it has a lock of its own).
    explicit FrameRowTexts(const PortTable& ports) : ports_(ports) {}
    void make(const PacketTime& time, std::span<const std::uint8_t> frame, MadeRowTexts& out) const override;

private:
    const PortTable& ports_;
};

}  // namespace corvane
