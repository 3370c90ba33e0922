/*
 * Checks the update records from JSON to their derived values: filling by key, validity with its
 * first failing reason, version numbers, download file names, writing back to JSON and the fetched
 * picture. Construction raises for values of the wrong kind, while a malformed version or an
 * unusable URL shows only in the methods that read it. The picture test serves its image from a
 * local server, since the record does the fetching itself.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <string>

#include "framework/image/Picture.h"
#include "tests/support/LocalHttpServer.h"
#include "updater/OvraException.h"
#include "updater/UpdateInformation.h"

using Ovra::BinaryInformation;
using Ovra::UpdateInformation;

namespace {
// The keys Unknown and IsExecutableNameRequired are accepted without an error and are missing from
// the JSON written back.
const char* const kRecord = R"({
  "AppName": "Vantrel", "Version": "1.2.4b4", "MinimumRequiredVersion": "1.1",
  "ReleaseNotes": "<p>New</p>", "ImageURL": "http://example.invalid/i.png", "RequiresPayment": true,
  "UseTransparency": false, "Unknown": 42,
  "LinuxBinary": {"URL": "https://h/dl/Vantrel%201.2.zip", "Hash": "abc", "ExecutableName": "Vantrel",
                  "IsExecutableNameRequired": false},
  "MacBinary": {"URL": "https://h/dl/mac.zip", "Hash": "def"}
})";
}  // namespace

TEST(UpdateRecords, FilledFromJSONByName) {
  UpdateInformation record{JSONItem(kRecord)};
  EXPECT_EQ(record.AppName, "Vantrel");
  EXPECT_EQ(record.Version, "1.2.4b4");
  EXPECT_EQ(record.MinimumRequiredVersion, "1.1");
  EXPECT_EQ(record.ReleaseNotes, "<p>New</p>");
  EXPECT_TRUE(record.RequiresPayment);
  EXPECT_FALSE(record.UseTransparency);
  ASSERT_TRUE(record.PlatformBinary());
  EXPECT_EQ(record.PlatformBinary(), record.LinuxBinary);
  EXPECT_EQ(record.LinuxBinary->Hash, "abc");
  EXPECT_EQ(record.LinuxBinary->ExecutableName, "Vantrel");
  EXPECT_EQ(record.LinuxBinary->FileName(), "Vantrel 1.2.zip");
  EXPECT_EQ(record.MacBinary->URL, "https://h/dl/mac.zip");
  EXPECT_EQ(record.WindowsBinary, nullptr);
  EXPECT_EQ(record.StageCode(), 2);
  // 1.2.4 gives 1 × 1,000,000 + 2 × 1,000 + 4 = 1002004; stage code 2 for the b becomes the first
  // decimal and the 4 after it the fourth, hence .2004.
  EXPECT_NEAR(record.VersionAsDouble(), 1002004.2004, 1e-7);
  EXPECT_TRUE(record.IsValid()) << record.InvalidReason();

  UpdateInformation defaults{JSONItem(R"({"Version": "1.2", "MacBinary": {"URL": "u", "Hash": "h"}})")};
  EXPECT_TRUE(defaults.UseTransparency);
  EXPECT_FALSE(defaults.RequiresPayment);
  EXPECT_EQ(defaults.AppName, "");
  EXPECT_EQ(defaults.PlatformBinary(), nullptr);  // no Linux binary: not for this platform
}

TEST(UpdateRecords, ValuesOfTheWrongKindRaise) {
  for (const char* json : {R"({"Version": 2})", R"({"UseTransparency": "yes"})", R"({"LinuxBinary": "x"})",
                           R"({"LinuxBinary": null})", R"({"LinuxBinary": {"Hash": 5}})"}) {
    EXPECT_THROW(UpdateInformation{JSONItem(json)}, RuntimeException) << json;
  }
  UpdateInformation nulls{JSONItem(R"({"AppName": null, "UseTransparency": null, "ReleaseNotes": ["a"]})")};
  EXPECT_EQ(nulls.AppName, "");
  // An explicit null turns the flag to false, whereas leaving the key out keeps its default of
  // true.
  EXPECT_FALSE(nulls.UseTransparency);
  EXPECT_EQ(nulls.ReleaseNotes, "");  // an array is skipped, never assigned
  // A malformed version fails where it is read, not at construction.
  UpdateInformation malformed{JSONItem(R"({"Version": "1.2 beta"})")};
  EXPECT_THROW(malformed.VersionAsDouble(), Ovra::OvraException);
}

TEST(UpdateRecords, StageCodeIsTheFirstStageLetter) {
  struct Case {
    const char* version;
    // The letter d gives 0, a gives 1, b or B gives 2, and no such letter gives 3. The first one
    // from the left counts: "x b a" gives 2 for its b, not 1 for the a.
    int64_t stage;
  } cases[] = {{"1.3.4 (232)", 3}, {"1.2", 3},   {"1.2b4", 2}, {"1.2B4", 2},
               {"1.2a4", 1},       {"1.2d4", 0}, {"x b a", 2}, {"", 3}};
  for (const auto& c : cases) {
    UpdateInformation record;
    record.Version = c.version;
    EXPECT_EQ(record.StageCode(), c.stage) << c.version;
  }
}

TEST(UpdateRecords, ValidityReasonsInOrder) {
  const std::string binaryInvalid = "Binary information is not valid: ";
  struct Case {
    // Several records are wrong in two ways, which fixes the order: version before app name, Mac
    // before Windows, hash before URL, executable name before file name. The last record needs the
    // raw string delimiter j, because its closing parenthesis followed by a quote would end a
    // plain raw string.
    const char* json;
    std::string reason;
  } cases[] = {
      {R"({"Version": "1.2 b4", "AppName": ""})",
       "Version must be in one of these forms: 1, 1.2, 1.2.3, 1.2d4, 1.2a4, 1.2b4, 1.2.4b4, 1.3.4 (232), etc."},
      {R"({"Version": "1.2.3.4", "AppName": "A"})",
       "Version must be in one of these forms: 1, 1.2, 1.2.3, 1.2d4, 1.2a4, 1.2b4, 1.2.4b4, 1.3.4 (232), etc."},
      {R"({"Version": "1.2", "AppName": "  "})", "Missing app name"},
      {R"({"Version": "1.2", "AppName": "A", "MacBinary": {}, "WindowsBinary": {}})",
       "Mac " + binaryInvalid + "Missing Hash"},
      {R"({"Version": "1.2", "AppName": "A", "WindowsBinary": {"Hash": "h"}})",
       "Windows " + binaryInvalid + "Missing URL"},
      {R"({"Version": "1.2", "AppName": "A", "LinuxBinary": {"Hash": "h", "URL": "https://h/x.zip"}})",
       "Linux " + binaryInvalid + "Missing Executable Name"},
      {R"({"Version": "1.2", "AppName": "A", "LinuxBinary": {"Hash": "h", "URL": "https://h/%2e%2e", "ExecutableName": "x"}})",
       "Linux " + binaryInvalid + "Missing File Name"},
      {R"({"Version": "1.2", "AppName": "A", "LinuxBinary": {"Hash": "h", "URL": "https://h/%2e%2e"}})",
       "Linux " + binaryInvalid + "Missing Executable Name"},
      {R"j({"Version": "1.3.4 (232)", "AppName": "A", "MacBinary": {"Hash": "h", "URL": "u"}})j", ""},
  };
  for (const auto& c : cases) {
    UpdateInformation record{JSONItem(c.json)};
    EXPECT_EQ(record.IsValid(), c.reason.empty()) << c.json;
    EXPECT_EQ(record.InvalidReason(), c.reason) << c.json;
  }
}

TEST(UpdateRecords, FileNameIsAPlainNameOrNothing) {
  struct Case {
    // The name is cut at the last slash first and percent-decoded afterwards: ..%2F..%2Fetc is
    // taken whole, becomes ../../etc, and is refused for the slashes it now holds. Cutting after
    // decoding would give etc. A query is kept as part of the name.
    const char* url;
    const char* name;
  } cases[] = {
      {"https://h/dl/Vantrel%201.2.zip", "Vantrel 1.2.zip"},
      {"https://h/dl/a.zip?x=1", "a.zip?x=1"},
      {"https://h/dl/", ""},
      {"", ""},
      {"https://h/dl/..", ""},
      {"https://h/dl/%2E%2e", ""},
      {"https://h/dl/%2e", ""},
      {"https://h/dl/..%2F..%2Fetc", ""},
      {"https://h/dl/a%5Cb", ""},
      {"https://h/dl/a%00b.zip", ""},
  };
  for (const auto& c : cases) {
    BinaryInformation binary;
    binary.URL = c.url;
    EXPECT_EQ(binary.FileName(), c.name) << c.url;
  }
}

TEST(UpdateRecords, ToJSON) {
  UpdateInformation record{JSONItem(kRecord)};
  // The outer keys come in alphabetical order, those inside a binary as Hash, URL, ExecutableName,
  // and the binary that is null is left out. The text is compared whole, so a change in that order
  // fails here.
  EXPECT_EQ(record.ToJSON().ToString(),
            R"({"AppName":"Vantrel","ImageURL":"http://example.invalid/i.png",)"
            R"("LinuxBinary":{"Hash":"abc","URL":"https://h/dl/Vantrel%201.2.zip","ExecutableName":"Vantrel"},)"
            R"("MacBinary":{"Hash":"def","URL":"https://h/dl/mac.zip"},"MinimumRequiredVersion":"1.1",)"
            R"("ReleaseNotes":"<p>New</p>","RequiresPayment":true,"UseTransparency":false,"Version":"1.2.4b4"})");
}

TEST(UpdateRecords, ImageIsFetchedOnceAndRetriedWhileMissing) {
  QImage image(7, 5, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  LocalHttpServer server([&](const HttpRequest& request) {
    if (request.target == "/moved.png") return HttpResponse::Redirect(server.Url("/pic.png"));
    if (request.target == "/pic.png") return HttpResponse::Text(200, png.toStdString());
    // Status 200 with a body that is no image: the picture stays null although the request itself
    // succeeded.
    return HttpResponse::Text(200, "no picture");
  });
  UpdateInformation record;
  EXPECT_EQ(record.Image(), nullptr);  // no address: no request
  EXPECT_TRUE(server.Requests().empty());

  record.ImageURL = " " + server.Url("/text") + " ";
  EXPECT_EQ(record.Image(), nullptr);
  // Request counts are compared before and after rather than fixed, so the test does not depend on
  // how many requests one fetch makes.
  size_t asked = server.Requests().size();
  EXPECT_EQ(record.Image(), nullptr);
  EXPECT_GT(server.Requests().size(), asked);  // tried again

  record.ImageURL = server.Url("/moved.png");
  auto picture = record.Image();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 7);
  EXPECT_EQ(picture->Height(), 5);
  asked = server.Requests().size();
  // The same object comes back and the server sees nothing new: a picture once fetched is kept.
  EXPECT_EQ(record.Image(), picture);
  EXPECT_EQ(server.Requests().size(), asked);
}
