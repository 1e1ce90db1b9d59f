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
    // The same password again is no change: protecting it anew would give the key another value,
    // which would then be written over a password another program stored meanwhile.
    const std::string typed = box.text().toStdString();
    if (const auto stored = readSecretSetting(store, key, error); stored && *stored == typed) return;
    writeSecretSetting(store, key, typed, error);
}

}  // namespace corvane::gui
