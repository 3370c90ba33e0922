#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/core/FolderItem.h"
#include "framework/excel/ExcelWriterFormat.h"
#include "framework/excel/ExcelWriterWorksheet.h"

struct lxw_workbook;
struct lxw_worksheet;

// An .xlsx workbook written by libxlsxwriter in its constant-memory mode
// (rows are streamed to temporary files, memory stays flat). Nothing is
// written to the destination before Close; a workbook released unclosed
// writes nothing at all. Its formats and worksheets live as long as it.
class ExcelWriterWorkbook {
 public:
  // The workbook that Close writes to destination (raises IOException when the
  // writer cannot start one). Messages name shownAs, the file the user chose,
  // when the destination is only where it is staged.
  static std::shared_ptr<ExcelWriterWorkbook> Create(const FolderItemPtr& destination,
                                                     const FolderItemPtr& shownAs = nullptr);
  ExcelWriterWorkbook(const ExcelWriterWorkbook&) = delete;
  ExcelWriterWorkbook& operator=(const ExcelWriterWorkbook&) = delete;
  ~ExcelWriterWorkbook();

  ExcelWriterFormatPtr AddFormat();
  // A new worksheet after the earlier ones, named sheetName when that is a
  // valid sheet name; otherwise (empty, too long, a character that sheet
  // names may not hold, a name an earlier sheet has) named by ValidSheetName.
  ExcelWriterWorksheetPtr AddWorksheet(const std::string& sheetName);
  // A valid sheet name derived from name, unique among the sheets so far:
  // valid UTF-8, none of [ ] : * ? / \ nor control characters, no apostrophe at either end, at most
  // 31 characters, different (ignoring letter case, by full Unicode case
  // folding) from every earlier name and from the reserved "History", with
  // "~2", "~3", ... appended where needed.
  std::string ValidSheetName(const std::string& name) const;
  // Writes the workbook; raises IOException ("Cannot write "<file>": <reason>")
  // when it cannot be written, also when rows could not be written to the
  // writer's temporary files (a full disk).
  void Close();

 private:
  ExcelWriterWorkbook(lxw_workbook* workbook, std::string shownPath)
      : mWorkbook(workbook), mShownPath(std::move(shownPath)) {}
  bool NameTaken(const std::string& name) const;
  [[noreturn]] void Fail(const std::string& reason, int error) const;

  lxw_workbook* mWorkbook;
  std::string mShownPath;
  std::vector<lxw_worksheet*> mRawSheets;       // the writer's own, for their temporary files
  std::unordered_set<std::string> mSheetNames;  // case-folded, for the uniqueness rule
  std::vector<ExcelWriterFormatPtr> mFormats;
  std::vector<ExcelWriterWorksheetPtr> mSheets;
};

using ExcelWriterWorkbookPtr = std::shared_ptr<ExcelWriterWorkbook>;
