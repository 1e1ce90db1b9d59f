#pragma once
// A QGuiApplication on the offscreen platform, for the commands that lay out pages (PDF output
// needs fonts, which need an application); no display is needed or used.
#include <memory>

class QGuiApplication;

namespace corvane::cli {

class OffscreenGui {
public:
    OffscreenGui();
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

private:
    int argc_ = 1;
    char name_[12] = "corvane-cli";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace corvane::cli
