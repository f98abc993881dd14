#pragma once
// "PDF Information": takes one PDF file at a time (Select or a drop on the
// "Analyze PDF" button), shows its page summary, lists its images (and its
// fonts, whose button is laid out hidden) in the list that shares the
// summary's place, and writes the standard-version copy of a file whose
// cross-reference data are a stream. No script step, no progress bar.

#include <filesystem>
#include <functional>
#include <memory>

#include <QDialog>
#include <QString>
#include <QStringList>

#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "ui/qt_ports.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;

namespace orvane::ui {

class pdf_info_window final : public QDialog {
    Q_OBJECT
public:
    struct hooks {
        // The file chosen by Select; empty when cancelled. Left empty, the
        // platform's open dialog.
        std::function<QString()> choose_file;
    };
    pdf_info_window(QWidget* parent, app_state& state, hooks with = {});

    // The actions, callable as if the control were used.
    void select_file();                         // "Select"
    void drop_files(const QStringList& files);  // drop on "Analyze PDF"
    // The caption colour a drag of this file gives the drop target.
    static QString drag_colour(const QString& native_path);
    void show_pages();     // "Get Pages Info"
    void list_images();    // "Get Images Info"
    void list_fonts();     // "Get Font Info"
    void standard_copy();  // "Create Standard PDF"
    void show_help();      // "HELP"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape closes nothing here: the window has no Cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void read(const std::filesystem::path& file);
    void show_list(bool visible);
    void set_list(const QStringList& headings, const QString& widths);

    app_state& app_;
    hooks hooks_;
    qt_user_port user_;
    pdf::reader_state reader_;
    std::filesystem::path pdf_in_;
    bool read_ok_ = false;
    bool encrypted_ = false;

    QTabWidget* tabs_ = nullptr;
    bool laid_out_ = false;
    QLineEdit* pdf_file_ = nullptr;
    QPushButton* drop_button_ = nullptr;
    QPushButton* std_pdf_ = nullptr;
    QTextEdit* content_ = nullptr;
    QTreeWidget* objects_list_ = nullptr;
    QPushButton* get_font_button_ = nullptr;
    QLabel* image_count_ = nullptr;
};

std::unique_ptr<QDialog> make_pdf_info_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
