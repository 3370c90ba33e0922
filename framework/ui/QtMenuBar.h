#pragma once

class QMenuBar;
class QWidget;
class MenuBar;

// The toolkit's menu bar for a window, built from the menu bar's items.
QMenuBar* CreateQtMenuBar(const MenuBar& bar, QWidget* parent);
