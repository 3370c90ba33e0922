#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/FolderItem.h"

// File streams on a buffered C stream. Every failure raises IOException; a
// nil file raises NilObjectException. The stream closes itself when released.
class FileStream {
 public:
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  virtual ~FileStream();
  void Close();  // flushes; raises IOException when the data could not be written

 protected:
  FileStream(const FolderItemPtr& file, const char* mode);
  std::FILE* Handle() const;
  std::string mPath;

 private:
  std::FILE* mFile = nullptr;
  // The stream's own buffer: given no buffer, glibc keeps its 4 KiB one
  // whatever size is asked for, and a large dump then takes a write() per
  // 4 KiB. Released after the stream is closed.
  std::unique_ptr<char[]> mBuffer;
};

class TextInputStream : public FileStream {
 public:
  static std::shared_ptr<TextInputStream> Open(const FolderItemPtr& file);
  std::string ReadAll();
  std::string Read(size_t count);  // at most count bytes
  std::string ReadLine();          // without its line end (LF or CR LF)
  bool IsEOF();

 private:
  using FileStream::FileStream;
};

class TextOutputStream : public FileStream {
 public:
  static std::shared_ptr<TextOutputStream> Create(const FolderItemPtr& file);  // truncates
  static std::shared_ptr<TextOutputStream> Append(const FolderItemPtr& file);
  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text + EndOfLine
  void Flush();

 private:
  using FileStream::FileStream;
};

class BinaryStream : public FileStream {
 public:
  static std::shared_ptr<BinaryStream> Open(const FolderItemPtr& file, bool writeable = false);
  static std::shared_ptr<BinaryStream> Create(const FolderItemPtr& file);
  std::string Read(size_t count);
  void Write(std::string_view bytes);
  int64_t Length();
  int64_t Position();
  void SetPosition(int64_t position);
  bool IsEOF();

 private:
  using FileStream::FileStream;
};
