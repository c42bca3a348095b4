// Owners of CryptoAPI objects: a provider context, a key and a hash, released on every path.
#pragma once
#include <windows.h>
#include <wincrypt.h>

#include <utility>

template <typename Handle, BOOL(WINAPI* Free)(Handle)>
class UniqueCryptObject {
public:
    UniqueCryptObject() = default;
    ~UniqueCryptObject() {
        if (handle_) Free(handle_);
    }
    UniqueCryptObject(const UniqueCryptObject&) = delete;
    UniqueCryptObject& operator=(const UniqueCryptObject&) = delete;

    Handle Get() const { return handle_; }
    Handle* Receive() {
        if (handle_) Free(std::exchange(handle_, 0));
        return &handle_;
    }

private:
    Handle handle_ = 0;
};

inline BOOL WINAPI ReleaseProviderContext(HCRYPTPROV provider) {
    return CryptReleaseContext(provider, 0);
}

using UniqueCryptProvider = UniqueCryptObject<HCRYPTPROV, ReleaseProviderContext>;
using UniqueCryptKey = UniqueCryptObject<HCRYPTKEY, CryptDestroyKey>;
using UniqueCryptHash = UniqueCryptObject<HCRYPTHASH, CryptDestroyHash>;

// SHA-256 in CryptoAPI: Windows XP SP3 has it, but the headers name it only for later targets
// than the one we build for.
inline constexpr ALG_ID kCalgSha256 = ALG_CLASS_HASH | ALG_TYPE_ANY | 12;

// A provider for RSA keys and SHA-256 with no key container of its own: keys live only in memory.
inline bool AcquireRsaAesProvider(UniqueCryptProvider& provider) {
    return CryptAcquireContextW(provider.Receive(), nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) != FALSE;
}
