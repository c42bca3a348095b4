// The platform's half of the signature check: the SHA-256 digest of the bytes feed hands over,
// checked against the signature with the key. OpenSSL's libcrypto natively, CryptoAPI on Windows.
#pragma once
#include <cstddef>
#include <string>

#include "foundation/function_ref.h"

using SignedBytesConsumer = FunctionRef<bool(const unsigned char*, size_t)>;
// Hands all the signed bytes to the consumer, piece by piece; false when they could not all be
// read or the consumer refused one.
using SignedBytesFeed = FunctionRef<bool(const SignedBytesConsumer&)>;

// why is set to unreadable when feed fails, else says what else failed.
bool SignatureValid(const std::string& publicKeyDer, const SignedBytesFeed& feed, const std::string& unreadable,
                    const std::string& signature, std::string& why);
