#include "app/settings/CreatePassword.h"

#include "app/settings/EncodedPassword.h"
#include "app/settings/ShortString.h"

#include <new>
#include <sodium.h>
#include <stdexcept>

namespace settings {

namespace {

// The first character of every value in the older encoded form.
constexpr char EncodedFormMarker = '*';

// Argon2id text ("$argon2id$v=19$m=...") never starts with the encoded form's
// marker and, terminator included, always fits a short string.
static_assert(crypto_pwhash_STRBYTES <= ShortStringLength + 1);

void InitialiseSodiumOnce() {
    [[maybe_unused]] static const bool initialised = [] {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium cannot be initialised");
        }
        return true;
    }();
}

bool DigestMatches(std::string_view digest, std::string_view entered) {
    // The verifier reads the digest up to its terminator; a value with a zero
    // byte inside would be checked on its front part only.
    if (digest.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string terminated(digest);
    return crypto_pwhash_str_verify(terminated.c_str(), entered.data(), entered.size()) == 0;
}

} // namespace

std::string EncodeCreatePassword(std::string_view password) {
    InitialiseSodiumOnce();
    char digest[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            digest, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::bad_alloc();
    }
    return digest;
}

bool CreatePasswordMatches(std::string_view stored, std::string_view entered) {
    stored = AsShortString(stored);
    entered = AsShortString(entered);
    if (stored.empty()) {
        return false;
    }
    if (stored.front() == EncodedFormMarker) {
        return EncodedPasswordMatches(stored, entered);
    }
    InitialiseSodiumOnce();
    return DigestMatches(stored, entered);
}

} // namespace settings
