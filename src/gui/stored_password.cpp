#include "gui/stored_password.h"

#include <string>

#include <QLineEdit>

#include "platform/secret_store.h"

namespace corvane::gui {

bool loadStoredPassword(QLineEdit& box, const SettingsStore& store, const TextKey& key) {
    std::string error;
    const auto password = readSecretSetting(store, key, error);
    if (!password) return false;
    box.setText(QString::fromStdString(*password));
    return true;
}

void saveStoredPassword(const QLineEdit& box, bool unreadable, SettingsStore& store, const TextKey& key) {
    if (unreadable && box.text().isEmpty()) return;
    std::string error;
    writeSecretSetting(store, key, box.text().toStdString(), error);
}

}  // namespace corvane::gui
