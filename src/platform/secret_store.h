#pragma once
// Protection of the secrets kept in Corvane.ini (the remote capture passwords). A protected value
// is "secretbox:" followed by the base64 of a random nonce and the libsodium crypto_secretbox of the
// secret, under a key of this user's: 32 random bytes in the key file of the config directory
// (mode 0600, made on first use). Any other stored value is a plain value from an older file and
// is read as it stands.
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane {

inline constexpr std::string_view kProtectedPrefix = "secretbox:";
inline constexpr std::string_view kSecretKeyFileName = "secret.key";

bool isProtectedValue(std::string_view stored);

// The protected form of a secret; nothing (with error set) when the key cannot be had.
std::optional<std::string> protectSecret(std::string_view secret, std::string& error);
// The secret of a stored value: a protected value is opened, any other value is returned as it
// stands. Nothing (with error set) when a protected value cannot be opened (no key, another key,
// damage).
std::optional<std::string> revealSecret(std::string_view stored, std::string& error);

// The secret kept under a settings key, cut to the key's longest value; the key's default when it
// is missing.
std::optional<std::string> readSecretSetting(const SettingsStore& store, const TextKey& key, std::string& error);
// Stores the secret under the key in protected form (an empty secret is stored empty).
bool writeSecretSetting(SettingsStore& store, const TextKey& key, std::string_view secret, std::string& error);

}  // namespace corvane
