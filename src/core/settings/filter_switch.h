#pragma once
// "Enable Filter": the filter switch as kept in the settings, a 4-byte little-endian value
// (non-zero = on). Missing or damaged reads as off.
#include "settings/settings_store.h"

namespace corvane {

bool readFilterSwitch(const SettingsStore& store);
void writeFilterSwitch(SettingsStore& store, bool on);

}  // namespace corvane
