#include "platform/secret_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/config_dir.h"

namespace corvane {

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Zeroes the key when it goes out of scope.
struct KeyHolder {
    Key key{};
    ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

bool sodiumReady(std::string& error) {
    if (sodium_init() < 0) {
        error = "libsodium could not be initialised";
        return false;
    }
    return true;
}

std::string keyPath() { return configPath(std::string(kSecretKeyFileName)); }

bool readAll(int fd, unsigned char* out, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    unsigned char extra;
    return ::read(fd, &extra, 1) == 0;  // exactly n bytes
}

// Reads the key file; it must be a regular file of this user's, readable by no one else.
bool loadKey(Key& key, std::string& error) {
    const std::string path = keyPath();
    // O_NONBLOCK: a named pipe put in its place must not hang the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077))) {
        error = path + ": the key file must be a file of this user's with mode 0600";
        ok = false;
    } else if (ok && !readAll(fd, key.data(), key.size())) {
        error = path + ": not a key file";
        ok = false;
    } else if (!ok) {
        error = path + ": " + std::strerror(errno);
    }
    ::close(fd);
    return ok;
}

// Makes a new key file; when another process made one meanwhile, that one is used.
bool createKey(Key& key, std::string& error) {
    if (!ensureConfigDirectory()) {
        error = configDirectory() + ": the config directory cannot be made";
        return false;
    }
    const std::string path = keyPath();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return loadKey(key, error);
        error = path + ": " + std::strerror(errno);
        return false;
    }
    randombytes_buf(key.data(), key.size());
    bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        error = path + ": the key file cannot be written";
        ::unlink(path.c_str());
    }
    return ok;
}

}  // namespace

bool isProtectedValue(std::string_view stored) { return stored.starts_with(kProtectedPrefix); }

std::optional<std::string> protectSecret(std::string_view secret, std::string& error) {
    if (!sodiumReady(error)) return std::nullopt;
    KeyHolder k;
    std::string loadError;
    if (!loadKey(k.key, loadError) && !createKey(k.key, error)) return std::nullopt;

    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(secret.data()),
                          secret.size(), nonce, k.key.data());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return std::string(kProtectedPrefix) + text;
}

std::optional<std::string> revealSecret(std::string_view stored, std::string& error) {
    if (!isProtectedValue(stored)) return std::string(stored);
    if (!sodiumReady(error)) return std::nullopt;
    const std::string_view text = stored.substr(kProtectedPrefix.size());
    std::vector<unsigned char> box(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        error = "the protected value is damaged";
        return std::nullopt;
    }
    KeyHolder k;
    if (!loadKey(k.key, error)) return std::nullopt;
    const std::size_t plainLength = length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES;
    std::string secret(plainLength, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES, length - crypto_secretbox_NONCEBYTES,
                                   box.data(), k.key.data()) != 0) {
        sodium_memzero(secret.data(), secret.size());
        error = "the protected value does not open with this user's key";
        return std::nullopt;
    }
    return secret;
}

std::optional<std::string> readSecretSetting(const SettingsStore& store, const TextKey& key, std::string& error) {
    // The protected form is longer than the secret; the secret itself is cut to the key's limit.
    constexpr std::size_t kStoredLimit = 4096;
    const std::string stored = readText(store, key.section, key.key, key.defaultValue, kStoredLimit);
    auto secret = revealSecret(stored, error);
    if (secret) *secret = cutText(*secret, key.longest);
    return secret;
}

bool writeSecretSetting(SettingsStore& store, const TextKey& key, std::string_view secret, std::string& error) {
    if (secret.empty()) return writeText(store, key, "");
    const auto stored = protectSecret(secret, error);
    if (!stored) return false;
    return writeText(store, key.section, key.key, *stored);
}

}  // namespace corvane
