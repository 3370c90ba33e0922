#include "framework/excel/ExcelWriterWorkbook.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "framework/core/SpecialFolder.h"
#include "framework/core/Text.h"
#include "framework/core/Utf8.h"
#include "framework/excel/ExcelError.h"

namespace {

constexpr size_t kMaxSheetName = 31;  // characters, counted in UTF-16 units

bool ForbiddenInSheetName(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' ||
         c == '\\';
}

// The longest prefix of text that fits units UTF-16 units, whole characters only.
std::string Prefix(const std::string& text, size_t units) {
  size_t used = 0, pos = 0;
  while (pos < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    size_t length = c < 0x80 ? 1 : Utf8SequenceLength(text, pos);
    size_t cost = length == 4 ? 2 : 1;
    if (used + cost > units) break;
    used += cost;
    pos += length;
  }
  return text.substr(0, pos);
}

}  // namespace

std::shared_ptr<ExcelWriterWorkbook> ExcelWriterWorkbook::Create(const FolderItemPtr& destination,
                                                                 const FolderItemPtr& shownAs) {
  std::string path = Deref(destination).NativePath();
  // The writer's own temporary files go where the user's temporary files go.
  std::string temporary = SpecialFolder::Temporary()->NativePath();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = temporary.data();
  options.use_zip64 = LXW_FALSE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  std::string shownPath = shownAs ? shownAs->NativePath() : path;
  if (!workbook) throw IOException("Cannot start the workbook \"" + shownPath + "\".");
  return std::shared_ptr<ExcelWriterWorkbook>(new ExcelWriterWorkbook(workbook, shownPath));
}

ExcelWriterWorkbook::~ExcelWriterWorkbook() {
  if (mWorkbook) lxw_workbook_free(mWorkbook);
}

ExcelWriterFormatPtr ExcelWriterWorkbook::AddFormat() {
  if (!mWorkbook) throw IOException("The workbook is closed.");
  lxw_format* format = workbook_add_format(mWorkbook);
  if (!format) throw IOException("Cannot add a cell format.");
  mFormats.push_back(std::make_shared<ExcelWriterFormat>(format));
  return mFormats.back();
}

bool ExcelWriterWorkbook::NameTaken(const std::string& name) const {
  // Spreadsheet programs tell sheet names apart without letter case in any
  // script, keep "History" for a sheet of their own, and refuse a workbook
  // that breaks either rule.
  std::string folded = CaseFolded(name);
  return folded == "history" || mSheetNames.count(folded) != 0;
}

std::string ExcelWriterWorkbook::ValidSheetName(const std::string& name) const {
  std::string base;
  AppendValidUtf8(base, name);
  for (char& c : base)
    if (ForbiddenInSheetName(c)) c = '_';
  if (!base.empty() && base.front() == '\'') base.front() = '_';
  if (!base.empty() && base.back() == '\'') base.back() = '_';
  if (base.empty()) base = "Sheet";
  std::string candidate = Prefix(base, kMaxSheetName);
  if (!candidate.empty() && candidate.back() == '\'') candidate.back() = '_';
  for (int counter = 2; NameTaken(candidate); ++counter) {
    std::string suffix = "~" + Str(counter);
    candidate = Prefix(base, kMaxSheetName - suffix.size());
    if (!candidate.empty() && candidate.back() == '\'') candidate.back() = '_';
    candidate += suffix;
  }
  return candidate;
}

ExcelWriterWorksheetPtr ExcelWriterWorkbook::AddWorksheet(const std::string& sheetName) {
  if (!mWorkbook) throw IOException("The workbook is closed.");
  std::string name = sheetName;
  if (name.empty() || NameTaken(name) || workbook_validate_sheet_name(mWorkbook, name.c_str()) != LXW_NO_ERROR ||
      !IsValidUtf8(name) || Prefix(name, kMaxSheetName) != name ||
      std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    name = ValidSheetName(sheetName);
  lxw_worksheet* sheet = workbook_add_worksheet(mWorkbook, name.c_str());
  if (!sheet) throw IOException("Cannot add the worksheet \"" + name + "\".");
  mSheetNames.insert(CaseFolded(name));
  mSheets.push_back(std::make_shared<ExcelWriterWorksheet>(sheet));
  mRawSheets.push_back(sheet);
  return mSheets.back();
}

void ExcelWriterWorkbook::Fail(const std::string& reason, int error) const {
  throw IOException("Cannot write \"" + mShownPath + "\": " + reason, error);
}

void ExcelWriterWorkbook::Close() {
  if (!mWorkbook) throw IOException("The workbook is closed.");
  lxw_workbook* workbook = mWorkbook;
  mWorkbook = nullptr;  // workbook_close frees it, also on failure
  // The writer ignores failed writes to the temporary files that hold the
  // rows, so a full disk would give a workbook with cut sheets and no error:
  // those files' own error state tells.
  for (lxw_worksheet* sheet : mRawSheets) {
    std::FILE* rows = sheet->optimize_tmpfile;
    if (!rows) continue;
    errno = 0;
    if (std::fflush(rows) != 0 || std::ferror(rows)) {
      int error = errno != 0 ? errno : EIO;
      lxw_workbook_free(workbook);
      Fail(std::strerror(error), error);
    }
  }
  lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) Fail(lxw_strerror(error), error);
}
