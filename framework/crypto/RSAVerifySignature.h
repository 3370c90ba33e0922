#pragma once

#include <string>
#include <string_view>

// Whether signature is a valid RSASSA-PKCS1-v1_5 signature with SHA-256 of
// the bytes of data under the RSA public key given as hexadecimal text of its
// DER encoding (SubjectPublicKeyInfo or PKCS#1 RSAPublicKey). A key that
// cannot be read, a key of another kind or a signature of the wrong length
// all give false. The same signature is made by
// "openssl dgst -sha256 -sign private.pem".
bool RSAVerifySignature(std::string_view data, std::string_view signature, const std::string& publicKeyHex);
