#include "gui/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerCorvaneResources() { Q_INIT_RESOURCE(corvane); }

namespace corvane::gui {

void initResources() {
    static const bool done = (registerCorvaneResources(), true);
    (void)done;
}

}  // namespace corvane::gui
