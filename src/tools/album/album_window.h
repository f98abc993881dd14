#pragma once
// "JPEG to PHOTO ALBUM": the image list, the album format, sizes, page
// options, description, margins, OPA marks and the run. The window moves
// values between its controls and the engine's settings and list.

#include <functional>
#include <memory>

#include <QTreeWidget>

#include "tools/album/album_engine.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace orvane::ui {

class color_picker;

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

    album_tool_engine& album() { return static_cast<album_tool_engine&>(engine()); }
    // The images of a drop (tests call it as a drop does).
    void take_jpegs(const std::vector<std::filesystem::path>& files, bool replace);
    // Reads "album_format.txt" into the format popup and the description.
    void read_defaults();
    // SET FORMATS: the album format editor, once.
    void set_formats();
    void do_action() override;
    // The album name dialog; tests replace it.
    std::function<std::string(const std::string&)> ask_name;

    album_list_view* file_list() const { return file_list_; }
    QLabel* total() const { return total_; }
    QComboBox* set_names() const { return set_names_; }
    QComboBox* unit_menu() const { return unit_menu_; }
    QLabel* unit_label(int i) const { return unit_labels_[i]; }
    QLineEdit* field(const char* name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void form_to_engine() override;
    void engine_to_form() override;

private:
    void build();
    void show_list();
    void format_chosen(int row);

    album_list_view* file_list_ = nullptr;
    QLabel* total_ = nullptr;
    QComboBox* unit_menu_ = nullptr;
    QComboBox* set_names_ = nullptr;
    std::vector<QLabel*> unit_labels_;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_album_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
