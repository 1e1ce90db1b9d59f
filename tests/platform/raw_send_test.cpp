#include "platform/raw_send.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "frontend.h"

namespace corvane {
namespace {

struct MessageFrontEnd : FrontEnd {
    void status(int, std::string_view) override {}
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        captions.emplace_back(caption);
        texts.emplace_back(text);
        icons.push_back(icon);
    }
    std::vector<std::string> captions, texts;
    std::vector<MessageIcon> icons;
};

TEST(RawSend, AdapterThatCannotBeOpenedSendsNothing) {
    MessageFrontEnd fe;
    std::string detail;
    const std::vector<std::uint8_t> frame(60, 0xAB);
    EXPECT_EQ(sendRawFrame("cvcap-none0", frame, fe, &detail), RawSendResult::OpenFailed);
    ASSERT_EQ(fe.texts.size(), 1u);
    EXPECT_EQ(fe.texts[0], "Unable to open adapter");
    EXPECT_EQ(fe.captions[0], "Corvane 2.0");
    EXPECT_EQ(fe.icons[0], MessageIcon::Error);
    EXPECT_FALSE(detail.empty());
}

TEST(RawSend, FramesTheAdapterRefusesAreReportedAsFailedSends) {
    if (::geteuid() != 0) GTEST_SKIP() << "opening an adapter needs root or cap_net_raw";
    // Empty, and longer than the loopback MTU allows.
    for (std::size_t size : {std::size_t{0}, std::size_t{70000}}) {
        MessageFrontEnd fe;
        const std::vector<std::uint8_t> frame(size, 0);
        EXPECT_EQ(sendRawFrame("lo", frame, fe), RawSendResult::SendFailed) << size;
        ASSERT_EQ(fe.texts.size(), 1u);
        EXPECT_EQ(fe.texts[0], "Send Failed");
        EXPECT_EQ(fe.icons[0], MessageIcon::Error);
    }
}

}  // namespace
}  // namespace corvane
