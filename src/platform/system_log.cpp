#include "platform/system_log.h"

#include <syslog.h>

#include <mutex>

namespace corvane {

void installSystemLog(LogState& log) {
    static std::once_flag opened;
    std::call_once(opened, [] { ::openlog("corvane", LOG_PID, LOG_USER); });
    std::lock_guard lock(log.mutex);
    log.systemLog = [](std::string_view line) {
        // The line's own length: a rule message is never read as a format.
        ::syslog(LOG_WARNING, "%.*s", static_cast<int>(line.size()), line.data());
    };
}

}  // namespace corvane
