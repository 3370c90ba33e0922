// Update packets and archives that someone else made. No tampered packet is
// ever accepted, no reply is read without bound, no redirect chain runs
// forever, and no archive writes outside its folder or fills the disk.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "framework/core/ExecutableFile.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/updatecheck/PacketFixture.h"
#include "tests/updater/ZipFixture.h"
#include "updater/UpdateChecker.h"
#include "updater/ZipShell.h"

using Ovra::UpdateChecker;
using Result = UpdateChecker::ResultType;
namespace fs = std::filesystem;

namespace {

const std::string kPath = "/vantrel/UpdateInformation.html";
const std::string kSignatureError = "The RSA signature of the update packet cannot be verified.";

// The running program in a bundle, a local update server answering `reply`
// (or the handler set), and a recording update window.
class HostileUpdate : public testing::Test {
 protected:
  TempDir dir;
  PresenterScope presenter;
  std::string reply;
  LocalHttpServer server{[this](const HttpRequest&) { return HttpResponse::Text(200, reply); }};

  void SetUp() override {
    fs::create_directories(dir.Path() + "/apps/Vantrel.app/Contents/MacOS");
    OverrideExecutableFile(WriteFile(dir.Child("apps/Vantrel.app/Contents/MacOS/Vantrel"), ""));
    fs::create_directories(dir.Path() + "/prefs");
  }
  void TearDown() override { OverrideExecutableFile(nullptr); }

  // One check of `packet`; the error dialog, if any, is answered "Later".
  // Returns the dialog's explanation ("" when none was shown).
  std::string Check(const std::string& packet, Result expected, const std::string& url = "") {
    reply = packet;
    TestDialogs().Reset();
    TestDialogs().dialogAnswers.push_back(MessageDialogButton::Cancel);
    auto checker = std::make_shared<UpdateChecker>(dir.Child("prefs"));
    checker->ServerPublicRSAKey = DevPublicKeyHex();
    checker->UpdateURL = url.empty() ? server.Url(kPath) : url;
    checker->AllowRedirection = true;
    checker->Execute();
    EXPECT_EQ(checker->Result(), expected);
    return TestDialogs().dialogs.empty() ? "" : TestDialogs().dialogs[0].Explanation;
  }
};

const std::string kOffer = "[" + Record("9.9") + "]";

}  // namespace

TEST_F(HostileUpdate, EveryOneByteChangeOfTheBodyIsRefused) {
  const std::string good = SignedPacket(kOffer);
  ASSERT_EQ(Check(good, Result::UpdateOffered), "");
  const size_t bodyStart = good.find('\n') + 1;
  for (size_t i = bodyStart; i < good.size(); ++i) {
    SCOPED_TRACE("byte " + std::to_string(i - bodyStart) + " of the body");
    std::string packet = good;
    packet[i] = static_cast<char>(packet[i] ^ 0x20);
    EXPECT_EQ(Check(packet, Result::CheckFailed), kSignatureError);
  }
  // A byte more, a byte less, the body of another packet.
  EXPECT_EQ(Check(good + " ", Result::CheckFailed), kSignatureError);
  EXPECT_EQ(Check(good.substr(0, good.size() - 1), Result::CheckFailed), kSignatureError);
  const std::string other = SignedPacket("[" + Record("9.8") + "]");
  EXPECT_EQ(Check(good.substr(0, bodyStart) + other.substr(other.find('\n') + 1), Result::CheckFailed),
            kSignatureError);
  EXPECT_TRUE(presenter->offers.size() == 1u) << "only the genuine packet was offered";
}

TEST_F(HostileUpdate, EveryOneBitChangeOfTheSignatureIsRefused) {
  const std::string good = SignedPacket(kOffer);
  const size_t lineEnd = good.find('\n');
  const std::string hex = good.substr(5, lineEnd - 5), body = good.substr(lineEnd);
  ASSERT_EQ(hex.size() % 2, 0u);
  auto digit = [](int v) { return "0123456789abcdef"[v]; };
  // Every bit of the first and last bytes and one bit of every other byte.
  for (size_t byte = 0; byte < hex.size() / 2; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      bool edge = byte < 2 || byte + 2 >= hex.size() / 2;
      if (!edge && bit != static_cast<int>(byte % 8)) continue;
      SCOPED_TRACE("bit " + std::to_string(bit) + " of signature byte " + std::to_string(byte));
      std::string flipped = hex;
      int value = std::stoi(hex.substr(2 * byte, 2), nullptr, 16) ^ (1 << bit);
      flipped[2 * byte] = digit(value >> 4);
      flipped[2 * byte + 1] = digit(value & 15);
      EXPECT_EQ(Check("OVRA " + flipped + body, Result::CheckFailed), kSignatureError);
    }
  }
  TempDir keys;
  EXPECT_EQ(Check(SignedPacket(kOffer, NewPrivateKey(keys)), Result::CheckFailed), kSignatureError);
  EXPECT_TRUE(presenter->offers.empty());
}

TEST_F(HostileUpdate, HugeReplyIsCappedAtTenMegabytes) {
  // Genuinely signed packets, padded with blanks that the JSON allows: one
  // just under the cap is read, one just over it is never read whole.
  const size_t cap = UpdateChecker::kMaximumPacketBytes;
  EXPECT_EQ(cap, 10u * 1024 * 1024);
  std::string under = SignedPacket(kOffer + std::string(cap - 4096, ' '));
  ASSERT_LE(under.size(), cap);
  EXPECT_EQ(Check(under, Result::UpdateOffered), "");
  std::string over = SignedPacket(kOffer + std::string(cap, ' '));
  EXPECT_EQ(Check(over, Result::CheckFailed), "No update data was available.");
  EXPECT_EQ(presenter->offers.size(), 1u);
}

TEST_F(HostileUpdate, RedirectLoopEnds) {
  server.SetHandler([&](const HttpRequest& request) {
    return HttpResponse::Redirect(server.Url(request.target == "/a" ? "/b" : "/a"));
  });
  // At most five steps are followed; the last address then answers with
  // yet another redirect, which is no packet.
  EXPECT_EQ(Check("", Result::CheckFailed, server.Url("/a")), "No update data was available.");
  EXPECT_LE(server.Requests().size(), 6u);
}

namespace {

// A zip archive of one deflated entry whose headers may claim another size
// than the data holds.
std::string DeflatedZip(const std::string& name, const std::string& data, uint32_t claimedSize) {
  std::string packed(compressBound(data.size()) + 16, '\0');
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  auto put = [](std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  std::string out, central;
  for (std::string* header : {&out, &central}) {
    bool isCentral = header == &central;
    put(*header, isCentral ? 0x02014b50 : 0x04034b50, 4);
    if (isCentral) put(*header, (3u << 8) | 20, 2);
    put(*header, 20, 2);
    put(*header, 0, 2);
    put(*header, 8, 2);  // deflated
    put(*header, 0, 4);  // time and date
    put(*header, crc, 4);
    put(*header, static_cast<uint32_t>(packed.size()), 4);
    put(*header, claimedSize, 4);
    put(*header, static_cast<uint32_t>(name.size()), 2);
    put(*header, 0, 2);
    if (isCentral) {
      put(*header, 0, 6);  // comment, disk, internal attributes
      put(*header, 0100644u << 16, 4);
      put(*header, 0, 4);  // offset of the local header
    }
    *header += name;
    if (!isCentral) out += packed;
  }
  uint32_t centralOffset = static_cast<uint32_t>(out.size());
  out += central;
  put(out, 0x06054b50, 4);
  put(out, 0, 4);
  put(out, 1, 2);
  put(out, 1, 2);
  put(out, static_cast<uint32_t>(central.size()), 4);
  put(out, centralOffset, 4);
  put(out, 0, 2);
  return out;
}

// Unpacks an archive synchronously; the exit status (0 when unpacked).
int Unpack(const FolderItemPtr& archive, const FolderItemPtr& destination, int64_t limit) {
  Ovra::ZipShell shell;
  shell.MaximumUnpackedBytes = limit;
  shell.Decompress(archive, destination);
  return shell.ErrorCode();
}

size_t Entries(const std::string& folder) {
  size_t count = 0;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) ++count;
  return count;
}

}  // namespace

TEST(HostileArchive, ZipBombIsRefusedBeforeItFillsTheDisk) {
  TempDir dir;
  const int64_t limit = 4 * 1024 * 1024;
  const std::string zeros(limit + 1, '\0');
  struct Case {
    const char* what;
    std::string archive;
    bool refused;
  } cases[] = {
      {"at the limit", DeflatedZip("app.bin", zeros.substr(1), limit), false},
      {"honest bomb", DeflatedZip("bomb.bin", zeros, static_cast<uint32_t>(zeros.size())), true},
      {"bomb that claims to be small", DeflatedZip("bomb.bin", zeros, 100), true},
  };
  EXPECT_EQ(Ovra::ZipShell().MaximumUnpackedBytes, int64_t{2} * 1024 * 1024 * 1024);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto archive = WriteFile(dir.Child("update.zip"), c.archive);
    ASSERT_LT(archive->Length(), 100 * 1024);
    fs::remove_all(dir.Path() + "/dest");
    fs::create_directories(dir.Path() + "/dest");
    int status = Unpack(archive, dir.Child("dest"), limit);
    if (c.refused) {
      EXPECT_EQ(status, Ovra::ZipShell::kRefusedArchive);
      EXPECT_EQ(Entries(dir.Path() + "/dest"), 0u) << "nothing was written";
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(fs::file_size(dir.Path() + "/dest/app.bin"), static_cast<uintmax_t>(limit));
    }
  }
}

TEST(HostileArchive, NothingIsWrittenThroughALinkOutOfTheFolder) {
  TempDir dir;
  fs::create_directories(dir.Path() + "/outside");
  fs::create_directories(dir.Path() + "/dest");
  const std::string outside = dir.Path() + "/outside";
  // A link to a folder outside, then files "inside" the link.
  auto archive = WriteFile(dir.Child("update.zip"), MakeZip({{"app/out", outside, 0120777},
                                                             {"app/out/evil.txt", "evil"},
                                                             {"app/up", "../..", 0120777},
                                                             {"app/up/outside/evil2.txt", "evil"}}));
  EXPECT_NE(Unpack(archive, dir.Child("dest"), int64_t{1} << 30), 0);
  EXPECT_EQ(Entries(outside), 0u);
  EXPECT_FALSE(fs::exists(dir.Path() + "/outside/evil.txt"));
  EXPECT_FALSE(fs::exists(dir.Path() + "/evil2.txt"));
}
