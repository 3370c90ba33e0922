/*
 * Turns fuzz bytes into a file and then into the program's open-database globals. WriteInputFile
 * puts the bytes into the scratch folder, which lives as long as the process, and
 * OpenInputDatabase builds on it to connect ROVoriZivu::db and list the tables. CloseInputDatabase
 * empties those globals, so one run's state does not reach the next. ParseXml, ReadAll and
 * ScopedDialogs serve the checks on what the program writes and shows.
 */
#include "fuzz/harness/FuzzSupport.h"

#include <stdlib.h>

#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "framework/core/Exceptions.h"
#include "framework/core/SpecialFolder.h"
#include "framework/core/Text.h"
#include "schema/ROVoriZivu.h"

namespace fuzz {

namespace {

class Scratch {
 public:
  Scratch() {
    std::string pattern = SpecialFolder::Temporary()->NativePath() + "/vantrel-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable string, and the path is
    // kept only once the folder exists.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the fuzz scratch folder");
    mPath = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor running at exit
    // must not do.
    std::filesystem::remove_all(mPath, ec);
  }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

}  // namespace

FolderItemPtr ScratchFolder() {
  static Scratch scratch;
  return FolderItem::FromPath(scratch.Path());
}

FolderItemPtr WriteInputFile(std::string_view bytes, const std::string& name) {
  auto file = ScratchFolder()->Child(name);
  std::error_code ec;
  // SQLite would take a leftover journal or WAL as belonging to the new input.db and could replay
  // it. A missing file is the normal case, so ec is ignored.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(file->NativePath() + suffix, ec);
  std::ofstream out(file->NativePath(), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test after it also catches an error that appears only then,
  // such as a full disk.
  out.close();
  if (!out) throw std::runtime_error("cannot write the fuzz input");
  return file;
}

std::string ReadAll(const FolderItemPtr& file) {
  std::ifstream in(file->NativePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool OpenInputDatabase(std::string_view bytes) {
  auto file = WriteInputFile(bytes);
  ROVoriZivu::databaseName = "fuzz";
  ROVoriZivu::tableNames.clear();
  ROVoriZivu::db = std::make_shared<SQLiteDatabase>();
  ROVoriZivu::db->DatabaseFile = file;
  // A false return here or below leaves db set, so CloseInputDatabase is needed after a failure
  // too.
  if (!ROVoriZivu::db->Connect()) return false;
  try {
    auto tables = ROVoriZivu::db->SQLSelect("select name from sqlite_master where type = 'table' order by name");
    for (; tables && !tables->IsEOF(); tables->MoveNext()) {
      std::string name = tables->Field("name").StringValue();
      if (!TextEquals(name, "sqlite_sequence")) ROVoriZivu::tableNames.push_back(name);
    }
  } catch (const RuntimeException&) {
    return false;
  }
  return true;
}

void CloseInputDatabase() {
  ROVoriZivu::db.reset();
  ROVoriZivu::tableNames.clear();
  ROVoriZivu::tabls.clear();
  ROVoriZivu::databaseName.clear();
}

bool ParseXml(const std::string& document, std::string& error, const std::string& element,
              std::vector<std::string>* texts) {
  QXmlStreamReader reader(QByteArray::fromStdString(document));
  QString name = QString::fromStdString(element);
  while (!reader.atEnd()) {
    // readElementText reads on to the matching end tag, so an element of the same name nested
    // inside adds to the outer text and gets no entry of its own. With texts null the loop only
    // tests well-formedness.
    if (reader.readNext() == QXmlStreamReader::StartElement && texts && reader.name() == name)
      texts->push_back(reader.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
  }
  error = reader.errorString().toStdString();
  return !reader.hasError();
}

ScopedDialogs::ScopedDialogs() {
  auto dialogs = std::make_unique<FuzzDialogs>();
  // The raw pointer is taken before the move below, which leaves dialogs empty.
  mDialogs = dialogs.get();
  mPrevious = SetDialogService(std::move(dialogs));
}

ScopedDialogs::~ScopedDialogs() { SetDialogService(std::move(mPrevious)); }

}  // namespace fuzz

namespace fuzz {

void Fail(const std::string& what) { throw Finding(what); }

}  // namespace fuzz
