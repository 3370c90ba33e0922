/*
 * Checks an RSA signature through OpenSSL: the key's hexadecimal text is decoded, read as a DER
 * public key and used for one verification over the whole data. A step that fails leaves the
 * answer at false.
 */
#include "framework/crypto/RSAVerifySignature.h"

#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include "framework/crypto/Hex.h"

namespace {
EVP_PKEY* ReadPublicKey(const std::string& der) {
  EVP_PKEY* key = nullptr;
  OSSL_DECODER_CTX* decoder =
      OSSL_DECODER_CTX_new_for_pkey(&key, "DER", nullptr, "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
  if (!decoder) return nullptr;
  auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  size_t length = der.size();
  // The decoder lowers length by what it consumed, so a key with bytes left over after it is
  // refused.
  if (OSSL_DECODER_from_data(decoder, &bytes, &length) != 1 || length != 0) {
    EVP_PKEY_free(key);
    key = nullptr;
  }
  OSSL_DECODER_CTX_free(decoder);
  return key;
}
}  // namespace

bool RSAVerifySignature(std::string_view data, std::string_view signature, const std::string& publicKeyHex) {
  auto der = DecodeHex(publicKeyHex);
  if (!der || der->empty() || signature.empty()) return false;
  EVP_PKEY* key = ReadPublicKey(*der);
  if (!key) return false;
  bool valid = false;
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Belongs to context and is freed with it.
  EVP_PKEY_CTX* keyContext = nullptr;
  if (context && EVP_PKEY_is_a(key, "RSA") &&
      EVP_DigestVerifyInit(context, &keyContext, EVP_sha256(), nullptr, key) == 1 &&
      EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) == 1) {
    // A mismatch gives 0 and an error may give a negative value, so only 1 counts as valid.
    valid = EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                             reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  }
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  return valid;
}
