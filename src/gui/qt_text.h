#pragma once
// The core's texts as QStrings, read as Latin-1 (single-byte texts) or as UTF-8; each caller
// names the encoding its text is in.
#include <string_view>

#include <QString>

namespace corvane::gui {

inline QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
inline QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace corvane::gui
