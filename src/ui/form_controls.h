#pragma once
// The controls a tool window's header names, declared once: the Qt
// widgets its form is made of and the orvane fields and popups.

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace orvane::ui {

class color_picker;
class measure;
class measure_n;
class page_list;
class reporting_line_edit;

}  // namespace orvane::ui
