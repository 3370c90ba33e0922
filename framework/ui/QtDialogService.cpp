/*
 * Shows modal Qt dialogs and turns the outcome into framework types: a chosen path becomes a
 * FolderItem, a clicked button a MessageDialogButton. The file and message dialogs return only
 * once the user has answered, while ShowURL just hands the address to the desktop. A cancelled
 * file dialog yields an empty path and so a null pointer, which callers must test for.
 */
#include "framework/ui/QtDialogService.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

// "*.sql", ".json" or "sql" become the name filter "(*.sql)"; an empty
// filter accepts every file.
QString NameFilter(const std::string& filter) {
  QString pattern = QString::fromStdString(filter).trimmed();
  if (pattern.isEmpty() || pattern == "*" || pattern == "*.*") return QString();
  if (pattern.startsWith('.'))
    pattern.prepend('*');
  else if (!pattern.startsWith("*."))
    pattern.prepend("*.");
  // Both places take the pattern, so "sql" ends as "*.sql (*.sql)"; Qt filters by the part in
  // parentheses.
  return QString("%1 (%1)").arg(pattern);
}

FolderItemPtr ToFolderItem(const QString& path) {
  if (path.isEmpty()) return nullptr;
  // Qt reports paths with forward slashes; on Windows they become backslashes here.
  return FolderItem::FromPath(QDir::toNativeSeparators(path).toStdString());
}

}  // namespace

FolderItemPtr QtDialogService::GetOpenFolderItem(const std::string& filter) {
  return ToFolderItem(
      QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), NameFilter(filter)));
}

FolderItemPtr QtDialogService::GetSaveFolderItem(const std::string& filter, const std::string& defaultName) {
  return ToFolderItem(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                   QString::fromStdString(defaultName), NameFilter(filter)));
}

void QtDialogService::ShowMessageBox(const std::string& message) {
  QMessageBox box(QApplication::activeWindow());
  box.setText(QString::fromStdString(message));
  box.exec();
}

MessageDialogButton QtDialogService::ShowMessageDialog(const MessageDialogContent& dialog) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(dialog.Title));
  box.setText(QString::fromStdString(dialog.Message));
  box.setInformativeText(QString::fromStdString(dialog.Explanation));
  switch (dialog.Icon) {
    case MessageDialogContent::kCaution:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageDialogContent::kStop:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageDialogContent::kQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    default:
      box.setIcon(QMessageBox::Information);
      break;
  }
  // A button that is not shown keeps its null pointer; the box owns those that are added.
  QPushButton* action = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* alternate = nullptr;
  if (dialog.ActionButtonVisible)
    action = box.addButton(QString::fromStdString(dialog.ActionButtonCaption), QMessageBox::AcceptRole);
  if (dialog.AlternateActionButtonVisible)
    alternate =
        box.addButton(QString::fromStdString(dialog.AlternateActionButtonCaption), QMessageBox::DestructiveRole);
  if (dialog.CancelButtonVisible) {
    cancel = box.addButton(QString::fromStdString(dialog.CancelButtonCaption), QMessageBox::RejectRole);
    // Pressing Escape or closing the box then counts as a click on this button.
    box.setEscapeButton(cancel);
  }
  if (action) box.setDefaultButton(action);
  box.exec();
  // The clicked button can be null, as can the pointer of a button that was not added; the second
  // test keeps the two from matching.
  if (box.clickedButton() == alternate && alternate) return MessageDialogButton::Alternate;
  if (box.clickedButton() == action && action) return MessageDialogButton::Action;
  // Whatever is left counts as Cancel, including the OK button Qt adds by itself when no button
  // was asked for.
  return MessageDialogButton::Cancel;
}

void QtDialogService::ShowURL(const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); }
