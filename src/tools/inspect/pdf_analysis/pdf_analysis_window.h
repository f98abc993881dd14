#pragma once
// "PDF Analyze": an object browser for people who read PDF syntax. The
// first tab takes one file (Select, or a drop on "Analyze PDF"; with "Open
// PDF" ticked the file is only loaded) and shows its page summary; the
// second shows any bytes of the file, searches them, lists and follows its
// objects, shows its page-label tree, images and fonts, decodes Flate
// streams and ASCII85 text. Raw bytes are shown one Mac Roman character a
// byte. No script step, no progress bar, no help button.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>
#include <QString>
#include <QStringList>

#include "pdf/reader/reader_state.h"
#include "state/app_state.h"
#include "ui/qt_ports.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvane::ui {

class pdf_analysis_window final : public QDialog {
    Q_OBJECT
public:
    struct hooks {
        std::function<QString()> choose_file;  // Select; empty when cancelled
        // After "PDF INFO" has closed this window: opens the information
        // window. Left empty, through the window registry.
        std::function<void()> open_information;
    };
    pdf_analysis_window(QWidget* parent, app_state& state, hooks with = {});

    void select_file();
    void drop_files(const QStringList& files);
    void pdf_info();
    void standard_copy();
    // Second tab.
    void page_obj();
    void root();
    void trailer();
    void analyze_again();
    void xrefs();
    void get_obj();
    void do_read();
    void first();
    void previous();
    void next();
    void last();
    void all_hits();
    void all_objects();
    void page_objects();
    void labels();
    void images();
    void fonts();
    void pages();
    void decode();
    void ascii85_encode();
    void ascii85_decode();
    void ascii85_encode_old();
    void ascii85_decode_old();
    void cell_clicked(QTreeWidgetItem* item, int column);

    const std::string& current_object() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Escape closes nothing here: the window has no Cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void load(const std::filesystem::path& file);
    void analyze();
    void show_bytes(std::string_view bytes);
    std::string content_bytes() const;
    void set_list(const QStringList& headings, const QString& widths);
    void hit_list();
    void add_row(const QStringList& cells);

    app_state& app_;
    hooks hooks_;
    qt_user_port user_;
    pdf::reader_state reader_;
    std::filesystem::path pdf_in_;
    bool loaded_ = false;
    bool read_ok_ = false;
    bool encrypted_ = false;
    std::string current_;

    QTabWidget* tabs_ = nullptr;
    bool laid_out_ = false;
    QPushButton* drop_button_ = nullptr;
    QLineEdit* pdf_file_ = nullptr;
    QLineEdit* display_ = nullptr;
    QCheckBox* only_open_ = nullptr;
    QPushButton* std_pdf_ = nullptr;
    QLineEdit* object_no_ = nullptr;
    QLineEdit* set_pos_ = nullptr;
    QLineEdit* nchar_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLineEdit* decode_length_ = nullptr;
    QTreeWidget* objects_list_ = nullptr;
    QPlainTextEdit* content_ = nullptr;
    QLabel* no_of_objects_ = nullptr;
    QLabel* font_count_ = nullptr;
    QLabel* image_count_ = nullptr;
};

std::unique_ptr<QDialog> make_pdf_analysis_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
