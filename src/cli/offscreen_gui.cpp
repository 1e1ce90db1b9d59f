#include "cli/offscreen_gui.h"

#include <QGuiApplication>

namespace corvane::cli {

OffscreenGui::OffscreenGui() {
    // Whatever display the session has, pages for files are laid out without one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace corvane::cli
