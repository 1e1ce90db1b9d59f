#include "gui/command_actions.h"

#include <QIcon>

namespace corvane::gui {

void setToolbarLook(QAction* action, const char* image, const QString& tip) {
    action->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(image))));
    action->setToolTip(tip);
}

void createCommandActions(GuiContext& context) {
    createMainWindowActions(context);
    createDecoderActions(context);
    createRulesActions(context);
    createFileActions(context);
    createPrintActions(context);
    createToolActions(context);
    createRemoteActions(context);
    createResolveActions(context);
}

}  // namespace corvane::gui
