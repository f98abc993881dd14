#pragma once
// "JPEG to PHOTO ALBUM": the image list, the album format, sizes, page
// options, description, margins, OPA marks, logo and the run. The window
// moves values between its controls and the album form of the core, which
// holds the rules between them, and shows the form after every change.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QTreeWidget>

#include "tools/album/album_engine.h"
#include "tools/album/album_settings.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane::ui {

class reporting_line_edit;

// The image list: takes dropped JPEG files.
class album_list_view : public QTreeWidget {
    Q_OBJECT
public:
    explicit album_list_view(QWidget* parent = nullptr);
signals:
    void files_dropped(const std::vector<std::filesystem::path>& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class album_window : public tool_window {
    Q_OBJECT
public:
    album_window(QWidget* parent, app_state& state);
    ~album_window() override;

    album_tool_engine& album() { return static_cast<album_tool_engine&>(engine()); }
    album_form& form() { return *form_; }
    // The images of a drop (tests call it as a drop does); `replace` is the
    // file dialog's intake, which empties the list first.
    void take_jpegs(const std::vector<std::filesystem::path>& files, bool replace);
    // Reads "album_format.txt" into the format popup and the description and
    // selects "Album Format" (on opening and when the format editor closes).
    void read_defaults();
    // SET FORMATS: the album format editor, once.
    void set_formats();
    void do_action() override;

    // The dialogs of the window; tests replace them.
    std::function<std::string(const std::string&)> ask_name;
    std::function<std::vector<std::filesystem::path>()> choose_jpegs;
    std::function<std::optional<std::filesystem::path>()> choose_data_file;
    std::function<std::optional<std::filesystem::path>()> choose_logo;

    album_list_view* file_list() const { return file_list_; }
    QLabel* total() const { return total_; }
    QComboBox* set_names() const { return set_names_; }
    QComboBox* unit_menu() const { return unit_menu_; }
    QLabel* unit_label(int i) const { return unit_labels_[i]; }
    QLineEdit* field(const char* name) const;
    // The current unit of the list's size columns.
    const std::string& cunit() const { return cunit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void form_to_engine() override;
    void engine_to_form() override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    // The window's bands, top to foot, each with what its buttons do, and
    // then every field's hand-over to the form.
    void build_top_band();
    void build_intake_band();
    void build_list_band();
    void build_options_band();
    void build_description_band();
    void build_margin_column();
    void build_foot();
    void connect_fields();
    // The controls the bands are made of, placed and named.
    void make_unit_label(int member, int x, int y, Qt::Alignment align);
    reporting_line_edit* make_text(const char* name, int x, int y, int wd, bool length);
    reporting_line_edit* make_page_field(reporting_line_edit* f, const char* name, int x, int y, int wd);
    QPushButton* make_button(const char* name, const char* caption, int x, int y, int wd, int ht = 22);
    QCheckBox* make_check(const char* name, int x, int y, int wd);
    QComboBox* make_popup(const char* name, int x, int y, int wd);
    QLabel* make_opa_label(const char* name, const char* text, int x, int y, int wd, Qt::Alignment align);
    void read_format_file();
    void show_form();
    void show_list();
    // Writes the list's texts and marks into the rows shown, keeping an open
    // cell editor; rebuilds when the row count differs.
    void refresh_cells();
    void format_chosen(int row);
    void cell_clicked(QTreeWidgetItem* item, int column);
    void changed();

    std::unique_ptr<album_form> form_;
    album_list_view* file_list_ = nullptr;
    QLabel* total_ = nullptr;
    QComboBox* unit_menu_ = nullptr;
    QComboBox* set_names_ = nullptr;
    QPushButton* data_file_ = nullptr;
    QWidget* logo_canvas_ = nullptr;
    std::vector<QLabel*> unit_labels_;
    std::vector<QLabel*> opa_labels_;
    std::string cunit_;
    bool showing_ = false;
    bool replayed_ = false;
};

// The pixel size of the picture the JPEG file decodes to, as it is stored
// (no turn by its orientation); nothing when it does not decode.
std::optional<album_pixel_size> decoded_jpeg_size(const std::filesystem::path& file);

std::unique_ptr<QDialog> make_album_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
