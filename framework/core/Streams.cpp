/*
 * Reads and writes files through C streams with a 1 MiB buffer each. The static Open, Create and
 * Append functions pick the fopen mode, and the base class opens the file and owns the handle.
 * Reads, writes and seeks fetch that handle through Handle(), which raises once the stream is
 * closed. Written data may sit in the buffer, so a full disk may show only at Flush or Close.
 */
#include "framework/core/Streams.h"

#include <cerrno>
#include <cstring>

#include "framework/core/Exceptions.h"
#include "framework/core/Text.h"

namespace {
[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw IOException(what + " \"" + path + "\": " + std::strerror(error), error);
}
constexpr size_t kBufferSize = 1 << 20;
}  // namespace

FileStream::FileStream(const FolderItemPtr& file, const char* mode) : mPath(Deref(file).NativePath()) {
  // Allocated before fopen, so a failed allocation leaves no open file behind.
  mBuffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
  mFile = std::fopen(mPath.c_str(), mode);
  if (!mFile) Fail("Cannot open", mPath, errno);
  // setvbuf must come before the first read or write on the stream.
  std::setvbuf(mFile, mBuffer.get(), _IOFBF, kBufferSize);
}

// Runs before the members are released, so the last flush in fclose still finds mBuffer. A failure
// here goes unreported; writers that must know call Close first.
FileStream::~FileStream() {
  if (mFile) std::fclose(mFile);
}

std::FILE* FileStream::Handle() const {
  if (!mFile) throw IOException("The stream \"" + mPath + "\" is closed.");
  return mFile;
}

void FileStream::Close() {
  if (!mFile) return;
  std::FILE* file = mFile;
  // Cleared before anything can raise, so a second Close does nothing and the destructor does not
  // close the file twice.
  mFile = nullptr;
  bool failed = std::ferror(file) != 0;
  int error = errno;
  if (std::fclose(file) != 0) {
    failed = true;
    error = errno;
  }
  if (failed) Fail("Cannot write", mPath, error);
}

std::shared_ptr<TextInputStream> TextInputStream::Open(const FolderItemPtr& file) {
  if (Deref(file).IsFolder()) throw IOException("\"" + file->NativePath() + "\" is a folder.");
  return std::shared_ptr<TextInputStream>(new TextInputStream(file, "rb"));
}

std::string TextInputStream::ReadAll() {
  std::string result;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, Handle())) > 0) result.append(buffer, got);
  if (std::ferror(Handle())) Fail("Cannot read", mPath, errno);
  return result;
}

std::string TextInputStream::Read(size_t count) {
  std::string result(count, '\0');
  size_t got = std::fread(result.data(), 1, count, Handle());
  // A short count means end of file or an error, and only ferror tells them apart.
  if (got < count && std::ferror(Handle())) Fail("Cannot read", mPath, errno);
  result.resize(got);
  return result;
}

// An empty line and the end of the file both give the empty text, so loops ask IsEOF first. Just
// one CR is dropped: "a\r\r\n" gives "a\r".
std::string TextInputStream::ReadLine() {
  std::string line;
  int c;
  while ((c = std::fgetc(Handle())) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  if (std::ferror(Handle())) Fail("Cannot read", mPath, errno);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The end shows only when a read is tried, so one byte is read and pushed back for the next read.
bool TextInputStream::IsEOF() {
  int c = std::fgetc(Handle());
  if (c == EOF) return true;
  std::ungetc(c, Handle());
  return false;
}

std::shared_ptr<TextOutputStream> TextOutputStream::Create(const FolderItemPtr& file) {
  return std::shared_ptr<TextOutputStream>(new TextOutputStream(file, "wb"));
}

std::shared_ptr<TextOutputStream> TextOutputStream::Append(const FolderItemPtr& file) {
  return std::shared_ptr<TextOutputStream>(new TextOutputStream(file, "ab"));
}

void TextOutputStream::Write(std::string_view text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), Handle()) != text.size()) Fail("Cannot write", mPath, errno);
}

void TextOutputStream::WriteLine(std::string_view text) {
  Write(text);
  Write(EndOfLine);
}

void TextOutputStream::Flush() {
  if (std::fflush(Handle()) != 0) Fail("Cannot write", mPath, errno);
}

std::shared_ptr<BinaryStream> BinaryStream::Open(const FolderItemPtr& file, bool writeable) {
  // Checked here because fopen can open a folder for reading on Linux and fail only at the first
  // read.
  if (Deref(file).IsFolder()) throw IOException("\"" + file->NativePath() + "\" is a folder.");
  return std::shared_ptr<BinaryStream>(new BinaryStream(file, writeable ? "r+b" : "rb"));
}

std::shared_ptr<BinaryStream> BinaryStream::Create(const FolderItemPtr& file) {
  return std::shared_ptr<BinaryStream>(new BinaryStream(file, "w+b"));
}

std::string BinaryStream::Read(size_t count) {
  std::string result(count, '\0');
  size_t got = std::fread(result.data(), 1, count, Handle());
  if (got < count && std::ferror(Handle())) Fail("Cannot read", mPath, errno);
  result.resize(got);
  return result;
}

void BinaryStream::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), Handle()) != bytes.size()) Fail("Cannot write", mPath, errno);
}

// Seeks to the end and back: at position 10 of a 100-byte file it returns 100 and leaves the
// position at 10.
int64_t BinaryStream::Length() {
  int64_t here = Position();
  if (std::fseek(Handle(), 0, SEEK_END) != 0) Fail("Cannot seek in", mPath, errno);
  int64_t length = Position();
  SetPosition(here);
  return length;
}

int64_t BinaryStream::Position() { return static_cast<int64_t>(std::ftell(Handle())); }

void BinaryStream::SetPosition(int64_t position) {
  if (std::fseek(Handle(), static_cast<long>(position), SEEK_SET) != 0) Fail("Cannot seek in", mPath, errno);
}

// A position set beyond the end counts as the end too.
bool BinaryStream::IsEOF() { return Position() >= Length(); }
