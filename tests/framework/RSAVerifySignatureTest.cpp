/*
 * Signs a body with the openssl program and feeds the result to RSAVerifySignature, so the
 * verifier is measured against an independent implementation. Files in a temporary directory carry
 * data between the two. After the accepted cases, body, signature and key are spoiled one at a
 * time, and the answer must be false, not an exception.
 */
#include <gtest/gtest.h>

#include "framework/core/Text.h"
#include "framework/crypto/Hex.h"
#include "framework/crypto/RSAVerifySignature.h"
#include "framework/shell/Shell.h"
#include "tests/support/Fixtures.h"

namespace {
// Runs synchronously, so the files openssl writes are complete when this returns. A failing
// command is recorded with its output, but the test goes on.
std::string OpenSSL(const std::vector<std::string>& arguments) {
  Shell shell;
  shell.Execute("/usr/bin/openssl", arguments);
  EXPECT_EQ(shell.ErrorCode(), 0) << shell.Result();
  return shell.Result();
}
}  // namespace

TEST(RSAVerifySignature, SignatureMadeByHandWithOpenSSLVerifies) {
  TempDir dir;
  std::string key = std::string(VANTREL_SOURCE_DIR) + "/tools/dev-keys/dev-private.pem";
  std::string publicHex =
      Trim(ReadFile(FolderItem::FromPath(std::string(VANTREL_SOURCE_DIR) + "/tools/dev-keys/dev-public.hex")));
  std::string body = "[{\"Version\": \"1.2\"}]\n";
  WriteFile(dir.Child("body"), body);
  OpenSSL({"dgst", "-sha256", "-sign", key, "-out", dir.Child("sig")->NativePath(), dir.Child("body")->NativePath()});
  std::string signature = ReadFile(dir.Child("sig"));
  EXPECT_TRUE(RSAVerifySignature(body, signature, publicHex));
  EXPECT_TRUE(RSAVerifySignature(body, signature, Uppercase(publicHex)));

  // The key as a PKCS#1 RSAPublicKey record verifies too.
  OpenSSL({"rsa", "-in", key, "-RSAPublicKey_out", "-outform", "DER", "-out", dir.Child("pkcs1")->NativePath()});
  EXPECT_TRUE(RSAVerifySignature(body, signature, EncodeHex(ReadFile(dir.Child("pkcs1")))));

  // Dropping two hex digits removes one whole byte, so that key is still valid hex but no longer
  // the same record; "zz" is not hex at all.
  EXPECT_FALSE(RSAVerifySignature(body + " ", signature, publicHex));
  EXPECT_FALSE(RSAVerifySignature(body, signature.substr(1), publicHex));
  EXPECT_FALSE(RSAVerifySignature(body, "", publicHex));
  EXPECT_FALSE(RSAVerifySignature(body, signature, publicHex.substr(2)));
  EXPECT_FALSE(RSAVerifySignature(body, signature, "zz"));
  EXPECT_FALSE(RSAVerifySignature(body, signature, ""));

  // A key of another kind is refused.
  OpenSSL(
      {"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", dir.Child("ec")->NativePath()});
  // This writes a well-formed public key record, so the refusal must come from the kind of key,
  // not from broken encoding.
  OpenSSL({"pkey", "-in", dir.Child("ec")->NativePath(), "-pubout", "-outform", "DER", "-out",
           dir.Child("ecpub")->NativePath()});
  EXPECT_FALSE(RSAVerifySignature(body, signature, EncodeHex(ReadFile(dir.Child("ecpub")))));
}
