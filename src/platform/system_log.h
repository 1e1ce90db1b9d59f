#pragma once
// Alerts to the system log through syslog(3), where journald or a syslog daemon picks them up.
#include "files/log_state.h"

namespace corvane {

// Installs the system log as the log state's alert line sink (ident "corvane", facility user,
// priority warning). Safe to call more than once.
void installSystemLog(LogState& log);

}  // namespace corvane
