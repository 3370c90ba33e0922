#include "framework/ui/Label.h"

#include <QLabel>

Label::Label() : ControlOf<Label>(new QLabel) {
  TheLabel()->setTextFormat(Qt::PlainText);
  TextAlign(AlignLeft);
  Selectable(false);
}

QLabel* Label::TheLabel() const { return static_cast<QLabel*>(Widget()); }

std::string Label::Text() const { return TheLabel()->text().toStdString(); }

void Label::Text(const std::string& value) { TheLabel()->setText(QString::fromStdString(value)); }

void Label::TextAlign(int value) {
  mTextAlign = value;
  Qt::Alignment horizontal = value == AlignRight    ? Qt::AlignRight
                             : value == AlignCenter ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
  // A single line sits in the middle of the label's height, as on the
  // platform; wrapped text starts at the top.
  Qt::Alignment vertical = TheLabel()->wordWrap() ? Qt::AlignTop : Qt::AlignVCenter;
  TheLabel()->setAlignment(horizontal | vertical);
}

void Label::TextColor(Color value) {
  mTextColor = value;
  QPalette palette = TheLabel()->palette();
  palette.setColor(QPalette::WindowText, QColor(value.Red, value.Green, value.Blue));
  TheLabel()->setPalette(palette);
}

bool Label::Multiline() const { return TheLabel()->wordWrap(); }

void Label::Multiline(bool value) {
  TheLabel()->setWordWrap(value);
  TextAlign(mTextAlign);
}

void Label::Selectable(bool value) {
  mSelectable = value;
  TheLabel()->setTextInteractionFlags(value ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                            : Qt::NoTextInteraction);
}
