#pragma once
// The password boxes of the Remote Capture and Server windows over their protected settings. A
// stored password that cannot be opened (no key, another key, damage) leaves its box empty, and is
// kept as it is unless the user types a new one.
class QLineEdit;

namespace corvane {
struct SettingsStore;
struct TextKey;
}  // namespace corvane

namespace corvane::gui {

// Puts the password stored under key into the box; false, the box left as it is, when the stored
// value cannot be opened.
bool loadStoredPassword(QLineEdit& box, const SettingsStore& store, const TextKey& key);

// Stores what the box holds under key, protected; unless the stored value could not be opened
// (unreadable) and the box is still empty.
void saveStoredPassword(const QLineEdit& box, bool unreadable, SettingsStore& store, const TextKey& key);

}  // namespace corvane::gui
