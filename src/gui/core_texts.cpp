#include "gui/core_texts.h"

#include <string>

#include <QCoreApplication>

#include "app/list_clearing.h"
#include "capture/address_resolution.h"
#include "decode/decoder_packet.h"
#include "files/log_file.h"
#include "decode/port_dialog.h"
#include "rules/rule_text_store.h"
#include "files/logging_options_save.h"
#include "gui/qt_text.h"
#include "print/text_print_layout.h"
#include "tools/tool_rows.h"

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
static_assert(kPortDialogCaption == QT_TRANSLATE_NOOP("CoreText", "Protocols"));
static_assert(kPortProtocolNames[0] == QT_TRANSLATE_NOOP("CoreText", "udp"));
static_assert(kPortProtocolNames[1] == QT_TRANSLATE_NOOP("CoreText", "tcp"));
static_assert(kNeedLabelText == QT_TRANSLATE_NOOP("CoreText", "You must enter a label"));
static_assert(kPortRangeText == QT_TRANSLATE_NOOP("CoreText", "Port number must be between 1 and 65536"));
static_assert(kEntryExistsText == QT_TRANSLATE_NOOP("CoreText", "Entry already exists in table"));
static_assert(kErrorRemovingText == QT_TRANSLATE_NOOP("CoreText", "Error removing entry"));
static_assert(kNothingToDecodeText == QT_TRANSLATE_NOOP("CoreText", "Nothing to decode!"));
static_assert(kNothingToSaveText == QT_TRANSLATE_NOOP("CoreText", "Nothing to save!"));
static_assert(kPacketSavedText == QT_TRANSLATE_NOOP("CoreText", "Packet saved!"));
static_assert(kErrorSavingPacketText == QT_TRANSLATE_NOOP("CoreText", "Error saving packet!"));
static_assert(kRuleFieldCountMessage ==
              QT_TRANSLATE_NOOP("CoreText", "Incorrect number of parameters, please correct rule."));
static_assert(kPrintStartingText == QT_TRANSLATE_NOOP("CoreText", "Starting print job..."));
static_assert(kTraceNotReached == QT_TRANSLATE_NOOP("CoreText", "Trace complete: Destination not reached."));
static_assert(kResolveWaitText == QT_TRANSLATE_NOOP("CoreText", "Resolving IP addresses.  Please wait..."));
static_assert(kResolveDoneText == QT_TRANSLATE_NOOP("CoreText", "Operation complete!"));
static_assert(kLogErrorText ==
              QT_TRANSLATE_NOOP("CoreText", "An error occurred attempting to write to log file. Capture stopped."));
static_assert(kLogErrorCaption == QT_TRANSLATE_NOOP("CoreText", "Packet Capture"));

// Texts that core functions return (not constants); the pseudo-locale test sees each on screen.
[[maybe_unused]] const char* const kReturnedTexts[] = {
    // logFormatName
    QT_TRANSLATE_NOOP("CoreText", "Binary"),
    QT_TRANSLATE_NOOP("CoreText", "Hex Dump"),
    QT_TRANSLATE_NOOP("CoreText", "XML"),
    QT_TRANSLATE_NOOP("CoreText", "JSON Lines"),
    // ruleVerdictSummary
    QT_TRANSLATE_NOOP("CoreText", "not read: an empty rule comes first"),
    QT_TRANSLATE_NOOP("CoreText", "variable"),
    QT_TRANSLATE_NOOP("CoreText", "done generating this rule"),
    QT_TRANSLATE_NOOP("CoreText", "<< ERROR >>"),
    QT_TRANSLATE_NOOP("CoreText", "no rule: unknown action or protocol"),
    // the status texts of captures, imports, exports and dumps (core and platform)
    QT_TRANSLATE_NOOP("CoreText", "Listening..."),
    QT_TRANSLATE_NOOP("CoreText", "Listening (no display)..."),
    QT_TRANSLATE_NOOP("CoreText", "Stopped"),
    QT_TRANSLATE_NOOP("CoreText", "Stopped: Max. count reached"),
    QT_TRANSLATE_NOOP("CoreText", "Importing data..."),
    QT_TRANSLATE_NOOP("CoreText", "Data imported."),
    QT_TRANSLATE_NOOP("CoreText", "Error importing data"),
    QT_TRANSLATE_NOOP("CoreText", "Exporting data..."),
    QT_TRANSLATE_NOOP("CoreText", "Data exported."),
    QT_TRANSLATE_NOOP("CoreText", "File error!"),
    QT_TRANSLATE_NOOP("CoreText", "Dump complete!"),
    QT_TRANSLATE_NOOP("CoreText", "Buffer and Dump session complete!"),
    QT_TRANSLATE_NOOP("CoreText", "Saving captured packets to file. Please wait..."),
    // the ping and traceroute workers' captions, states and messages
    QT_TRANSLATE_NOOP("CoreText", "Abort"),
    QT_TRANSLATE_NOOP("CoreText", "Ping"),
    QT_TRANSLATE_NOOP("CoreText", "Stop"),
    QT_TRANSLATE_NOOP("CoreText", "Trace Route to Host"),
    QT_TRANSLATE_NOOP("CoreText", "Looking up host ..."),
    QT_TRANSLATE_NOOP("CoreText", "Host lookup failed"),
    QT_TRANSLATE_NOOP("CoreText", "Host lookup failed."),
    QT_TRANSLATE_NOOP("CoreText", "Ping Complete."),
    QT_TRANSLATE_NOOP("CoreText", "Hostname not found"),
    // whoisServerLabel
    QT_TRANSLATE_NOOP("CoreText", "American"),
    QT_TRANSLATE_NOOP("CoreText", "Asia/Pacific"),
    QT_TRANSLATE_NOOP("CoreText", "European"),
    QT_TRANSLATE_NOOP("CoreText", "US Military"),
    QT_TRANSLATE_NOOP("CoreText", "IP Addresses"),
    // parseDisplayFilter's fixed errors
    QT_TRANSLATE_NOOP("CoreText", "A quoted phrase has no closing \""),
    QT_TRANSLATE_NOOP("CoreText", "The rule header is too long"),
    QT_TRANSLATE_NOOP("CoreText", "The rule header is not a rule"),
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
