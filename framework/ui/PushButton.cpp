/*
 * Wraps a QPushButton so that a click, a window shortcut and a call to Push all reach Action
 * through the button's clicked signal. The shortcuts are created once, as children of the button,
 * and Default and Cancel only switch them on and off.
 */
#include "framework/ui/PushButton.h"

#include <QPushButton>
#include <QShortcut>

#include "framework/core/UnhandledException.h"

PushButton::PushButton() : ControlOf<PushButton>(new QPushButton) {
  QObject::connect(Button(), &QPushButton::clicked, [this] {
    RunEventHandler([this] {
      if (Action) Action(*this);
    });
  });
  // The window's Return and Escape keys press the default and the cancel
  // button; the shortcuts stay off until the button takes that role.
  auto addShortcut = [this](Qt::Key key, const char* role) {
    auto* shortcut = new QShortcut(QKeySequence(key), Button());
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setEnabled(false);
    // The setters find the shortcuts by this name, so it must match the strings they search for.
    shortcut->setObjectName(role);
    QObject::connect(shortcut, &QShortcut::activated, [this] { Push(); });
  };
  addShortcut(Qt::Key_Return, "default");
  // Qt has separate codes for the main Return key and the keypad's Enter, so the default role
  // needs both.
  addShortcut(Qt::Key_Enter, "default");
  addShortcut(Qt::Key_Escape, "cancel");
}

QPushButton* PushButton::Button() const { return static_cast<QPushButton*>(Widget()); }

std::string PushButton::Caption() const { return Button()->text().toStdString(); }

void PushButton::Caption(const std::string& value) { Button()->setText(QString::fromStdString(value)); }

void PushButton::Default(bool value) {
  mDefault = value;
  Button()->setDefault(value);
  for (auto* shortcut : Button()->findChildren<QShortcut*>("default")) shortcut->setEnabled(value);
}

void PushButton::Cancel(bool value) {
  mCancel = value;
  for (auto* shortcut : Button()->findChildren<QShortcut*>("cancel")) shortcut->setEnabled(value);
}

void PushButton::Push() {
  if (Button()->isEnabled()) Button()->click();
}
