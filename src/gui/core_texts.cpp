#include "gui/core_texts.h"

#include <string>

#include <QCoreApplication>

#include "app/list_clearing.h"
#include "files/logging_options_save.h"
#include "gui/qt_text.h"

namespace corvane::gui {

namespace {

constexpr const char* kContext = "CoreText";

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The core's texts, each with its constant: lupdate takes the literal, the compiler checks that
// the constant still reads the same.
static_assert(kClearingHeading == QT_TRANSLATE_NOOP("CoreText", "Flushing allocated memory. Please wait..."));
static_assert(kClearingFirstFigure == QT_TRANSLATE_NOOP("CoreText", "0 packets deleted"));
static_assert(kLoggingOptionsCaption == QT_TRANSLATE_NOOP("CoreText", "Packet Capture"));
static_assert(kLogDirectoryInvalidMessage ==
              QT_TRANSLATE_NOOP("CoreText", "Final directory does not appear to be valid. Please re-enter directory name."));

// Texts that core functions return (not constants); the pseudo-locale test sees each on screen.
[[maybe_unused]] const char* const kReturnedTexts[] = {
    // logFormatName
    QT_TRANSLATE_NOOP("CoreText", "Binary"),
    QT_TRANSLATE_NOOP("CoreText", "Hex Dump"),
    QT_TRANSLATE_NOOP("CoreText", "XML"),
    QT_TRANSLATE_NOOP("CoreText", "JSON Lines"),
};

}  // namespace

QString coreText(std::string_view text) {
    // Translation files are UTF-8: a Latin-1 text beyond ASCII is shown as it is.
    if (!isAscii(text)) return latin1(text);
    return QCoreApplication::translate(kContext, std::string(text).c_str());
}

QString coreTextUtf8(std::string_view text) {
    return QCoreApplication::translate(kContext, std::string(text).c_str());
}

}  // namespace corvane::gui
