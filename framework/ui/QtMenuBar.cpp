/*
 * Builds a Qt menu bar from a MenuBar tree and connects the quit item and the standard edit items.
 * AddItems and AddItem call each other, so submenus can nest to any depth. Edit items go through
 * OnFocusedText, which looks up the focused field at the moment of use and picks the matching
 * Apply, either to ask whether the action is possible or to run it. Captions, shortcuts and
 * visibility are read once while building, so a later change to a MenuItem does not reach the Qt
 * menu.
 */
#include "framework/ui/QtMenuBar.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "framework/core/Text.h"
#include "framework/core/UnhandledException.h"
#include "framework/ui/Application.h"
#include "framework/ui/MenuItem.h"

namespace {

enum class EditAction { None, Undo, Cut, Copy, Paste, Clear, SelectAll };

EditAction EditActionNamed(const std::string& name) {
  static const std::pair<const char*, EditAction> kNames[] = {
      {"EditUndo", EditAction::Undo},   {"EditCut", EditAction::Cut},     {"EditCopy", EditAction::Copy},
      {"EditPaste", EditAction::Paste}, {"EditClear", EditAction::Clear}, {"EditSelectAll", EditAction::SelectAll}};
  for (const auto& [itemName, action] : kNames)
    if (TextEquals(name, itemName)) return action;
  return EditAction::None;
}

bool ClipboardHasText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

// The standard actions on a one-line field.
bool Apply(QLineEdit& field, EditAction action, bool run) {
  // Any echo mode but Normal hides what is typed, so Cut and Copy are reported as unavailable
  // there.
  bool secret = field.echoMode() != QLineEdit::Normal;
  bool editable = !field.isReadOnly();
  switch (action) {
    case EditAction::Undo:
      if (run) field.undo();
      return field.isUndoAvailable();
    case EditAction::Cut:
      if (run) field.cut();
      // The answer is worked out after the action has run: a cut removes the selection, so it then
      // gives false. Only a call without run tells whether the action is possible.
      return field.hasSelectedText() && editable && !secret;
    case EditAction::Copy:
      if (run) field.copy();
      return field.hasSelectedText() && !secret;
    case EditAction::Paste:
      if (run) field.paste();
      return editable && ClipboardHasText();
    case EditAction::Clear:
      if (run) field.del();
      return field.hasSelectedText() && editable;
    case EditAction::SelectAll:
      if (run) field.selectAll();
      return !field.text().isEmpty();
    case EditAction::None:
      break;
  }
  return false;
}

// The same on a multi-line text (QTextEdit, QPlainTextEdit).
template <class TextWidget>
bool Apply(TextWidget& text, EditAction action, bool run) {
  bool editable = !text.isReadOnly();
  // Read before the switch, so here it describes the selection as it was before the action.
  bool selection = text.textCursor().hasSelection();
  switch (action) {
    case EditAction::Undo:
      if (run) text.undo();
      return editable && text.document()->isUndoAvailable();
    case EditAction::Cut:
      if (run) text.cut();
      return selection && editable;
    case EditAction::Copy:
      if (run) text.copy();
      return selection;
    case EditAction::Paste:
      if (run) text.paste();
      // The widget itself decides which clipboard formats it takes; a rich text field can accept
      // more than plain text.
      return editable && text.canPaste();
    case EditAction::Clear:
      // textCursor() returns a copy, but removing text through it still edits the document.
      if (run) text.textCursor().removeSelectedText();
      return selection && editable;
    case EditAction::SelectAll:
      if (run) text.selectAll();
      return !text.document()->isEmpty();
    case EditAction::None:
      break;
  }
  return false;
}

// Whether the focused text control can do the action; with run, does it.
bool OnFocusedText(EditAction action, bool run) {
  // With no focus this is null, the casts below give null too, and the result is false.
  QWidget* focus = QApplication::focusWidget();
  if (auto* field = qobject_cast<QLineEdit*>(focus)) return Apply(*field, action, run);
  if (auto* text = qobject_cast<QTextEdit*>(focus)) return Apply(*text, action, run);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) return Apply(*plain, action, run);
  return false;
}

void AddItems(QMenu& menu, const MenuItem& parent);

void AddItem(QMenu& menu, const MenuItem& item) {
  if (item.IsSeparator()) {
    menu.addSeparator()->setVisible(item.Visible);
    return;
  }
  QString caption = QString::fromStdString(item.Text);
  // An item with children becomes a submenu and returns here, so its Shortcut and any quit or edit
  // role are not used.
  if (!item.Items().empty()) {
    QMenu* submenu = menu.addMenu(caption);
    submenu->menuAction()->setVisible(item.Visible);
    AddItems(*submenu, item);
    return;
  }
  QAction* action = menu.addAction(caption);
  action->setVisible(item.Visible);
  action->setObjectName(QString::fromStdString(item.Name));
  // "Cmd+Q" becomes "Ctrl+Q", which Qt maps to the Command key on macOS and to Ctrl elsewhere.
  if (!item.Shortcut.empty())
    action->setShortcut(QKeySequence(QString::fromStdString(ReplaceAll(item.Shortcut, "Cmd", "Ctrl"))));
  if (dynamic_cast<const QuitMenuItem*>(&item)) {
    // On macOS this role moves the item into the application menu.
    action->setMenuRole(QAction::QuitRole);
    QObject::connect(action, &QAction::triggered, [] {
      RunEventHandler([] {
        if (Application* application = Application::Instance())
          application->Quit();
        else
          QCoreApplication::exit(0);
      });
    });
    return;
  }
  EditAction edit = EditActionNamed(item.Name);
  // Other items get no handler here; their action carries only the object name set above.
  if (edit == EditAction::None) return;
  QObject::connect(action, &QAction::triggered, [edit] { RunEventHandler([edit] { OnFocusedText(edit, true); }); });
  if (item.AutoEnable) {
    // Enabled while the menu shows only when the focused field can act; enabled
    // again afterwards so a shortcut reaches the field whatever had the focus.
    QObject::connect(&menu, &QMenu::aboutToShow, action,
                     [action, edit] { action->setEnabled(OnFocusedText(edit, false)); });
    // Passing the action as context ends the connection when it is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(&menu, &QMenu::aboutToHide, action, [action] { action->setEnabled(true); });
  }
}

void AddItems(QMenu& menu, const MenuItem& parent) {
  for (const auto& item : parent.Items()) AddItem(menu, *item);
}

}  // namespace

// A parent, when given, owns the returned bar; without one the caller does.
QMenuBar* CreateQtMenuBar(const MenuBar& bar, QWidget* parent) {
  auto* menuBar = new QMenuBar(parent);
  for (const auto& menu : bar.Items()) {
    QMenu* qmenu = menuBar->addMenu(QString::fromStdString(menu->Text));
    qmenu->setObjectName(QString::fromStdString(menu->Name));
    qmenu->menuAction()->setVisible(menu->Visible);
    AddItems(*qmenu, *menu);
  }
  return menuBar;
}
