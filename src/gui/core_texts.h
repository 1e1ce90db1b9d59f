#pragma once
// The core's fixed texts that the windows show, translated here, at the GUI's edge (the core knows
// nothing of Qt). core_texts.cpp lists each of them once, where lupdate reads it and the compiler
// checks it against the core's constant. A text not listed, or one a core function composed (with
// a figure or a name in it), shows as it is.
#include <string_view>

#include <QString>

namespace corvane::gui {

// The translation of a core text in Latin-1 (coreText) or UTF-8 (coreTextUtf8).
QString coreText(std::string_view text);
QString coreTextUtf8(std::string_view text);

}  // namespace corvane::gui
