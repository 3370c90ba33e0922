/*
 * Wraps an OpenSSL digest context: the constructor starts it, Process feeds it, and Value reads
 * the digest from a copy, leaving the running context untouched.
 */
#include "framework/crypto/MD5Digest.h"

#include <openssl/evp.h>

#include "framework/core/Exceptions.h"

struct MD5Digest::State {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  ~State() { EVP_MD_CTX_free(context); }
};

MD5Digest::MD5Digest() : mState(std::make_unique<State>()) {
  // mState is already built here, so a throw still frees the context.
  if (!mState->context || EVP_DigestInit_ex(mState->context, EVP_md5(), nullptr) != 1)
    throw RuntimeException("The MD5 digest is not available.");
}

// State is complete only in this file, and unique_ptr needs that to delete it.
MD5Digest::~MD5Digest() = default;

void MD5Digest::Process(std::string_view data) {
  if (EVP_DigestUpdate(mState->context, data.data(), data.size()) != 1)
    throw RuntimeException("The MD5 digest failed.");
}

std::string MD5Digest::Value() const {
  // Finalise a copy, so more data may still follow.
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  bool ok = copy && EVP_MD_CTX_copy_ex(copy, mState->context) == 1 && EVP_DigestFinal_ex(copy, digest, &length) == 1;
  EVP_MD_CTX_free(copy);
  if (!ok) throw RuntimeException("The MD5 digest failed.");
  return std::string(reinterpret_cast<const char*>(digest), length);
}
