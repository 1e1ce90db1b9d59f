#include "settings/filter_switch.h"

#include <array>

#include "settings/settings_keys.h"

namespace corvane {

bool readFilterSwitch(const SettingsStore& store) {
    const auto block = readBlock(store, kKeyEnableFilter);
    if (!block) return false;
    for (std::uint8_t b : *block)
        if (b != 0) return true;
    return false;
}

void writeFilterSwitch(SettingsStore& store, bool on) {
    const std::array<std::uint8_t, 4> value{static_cast<std::uint8_t>(on ? 1 : 0), 0, 0, 0};
    writeBlock(store, kKeyEnableFilter, value);
}

}  // namespace corvane
