#pragma once
// The variable input form: asks for a value for each variable (a name in
// braces) of a job, plate or album description and hands back the text with
// every variable replaced by its value.

#include <string>
#include <vector>

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace orvane::ui {

class get_variables : public QDialog {
    Q_OBJECT
public:
    // `title` is the window title the caller wants ("Data for Job
    // Description", "Data for Plate Description").
    get_variables(const QString& title, const QString& template_text, QWidget* parent = nullptr);

    // Asks for the variables of `template_text` and returns the filled-in
    // text after "OK", or the template unchanged after "Cancel" or the close
    // box. A template without "{" is returned at once without a window.
    static QString run(const QString& title, const QString& template_text, QWidget* parent = nullptr);

    // The template filled with the values the rows hold now.
    QString filled() const;

    QTableWidget* var_list() const { return var_list_; }
    QPlainTextEdit* template_area() const { return template_area_; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

private:
    void cell_clicked(int row, int column);

    std::string template_;
    // The distinct names; row i of the list belongs to v_[i].
    std::vector<std::string> v_;
    QPlainTextEdit* template_area_;
    QTableWidget* var_list_;
    QPushButton* cancel_;
    QPushButton* ok_;
};

}  // namespace orvane::ui
