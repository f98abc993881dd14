#pragma once
// "Text Input": edits one free text of any length in a larger multi-line
// area, for description fields and list cells. Offers a check that round
// brackets balance (descriptions become literal strings in PDF content) and
// a button that puts the full path of a PDF file into the text.

#include <functional>

#include <QDialog>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace orvane::ui {

class get_input : public QDialog {
    Q_OBJECT
public:
    explicit get_input(const QString& text, QWidget* parent = nullptr);

    // Shows the dialog modally on `text` and returns the edited text after
    // "OK", or `text` itself after "CANCEL" or the close box.
    static QString run(const QString& text, QWidget* parent = nullptr);

    // The text as the dialog holds it now.
    QString text() const;

    // Asks for a PDF file and returns its path, empty when cancelled. The
    // default shows the platform's open dialog filtered to PDF files.
    using file_chooser = std::function<QString(QWidget* parent)>;
    void set_file_chooser(file_chooser chooser);

    QPlainTextEdit* text_area() const { return text_area_; }
    QCheckBox* brackets() const { return brackets_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }
    QPushButton* file_path_button() const { return file_path_; }

private:
    void ok_clicked();
    void file_path_clicked();

    QPlainTextEdit* text_area_;
    QCheckBox* brackets_;
    QPushButton* file_path_;
    QPushButton* cancel_;
    QPushButton* ok_;
    file_chooser chooser_;
};

}  // namespace orvane::ui
