// Included last by every file of schema/, codegen/, export/ and updater/: the
// logic must stay free of the widget toolkit so it can be tested headless.
// Deliberately without include guard, so every inclusion checks again.
#if defined(QWIDGET_H) || defined(QAPPLICATION_H) || defined(QTWIDGETSGLOBAL_H) || \
    defined(QMESSAGEBOX_H) || defined(QFILEDIALOG_H)
#error "Logic code must not include Qt Widgets headers; go through framework/ instead."
#endif
