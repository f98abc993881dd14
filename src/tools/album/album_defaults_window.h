#pragma once
// The ALBUM DEFAULTS window: the album formats of "album_format.txt" in a
// list and a form, and the description template they share. Opened modally
// from the album window; every rule lives in album_format_editor.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QPointer>

#include "base/ports.h"
#include "state/app_state.h"
#include "tools/album/album_format_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace orvane::ui {

class album_defaults_window : public QDialog {
public:
    // Asks for the file to import (save false) or export to (save true);
    // nothing when cancelled. The default shows the platform's dialogs.
    using file_chooser = std::function<std::optional<std::filesystem::path>(QWidget*, bool save)>;

    // Reads "album_format.txt" and shows the first format. `on_closed` runs
    // when the window has closed (the album window reads the formats again).
    album_defaults_window(app_state& state, album_format_editor::closed_fn on_closed,
                          QWidget* parent = nullptr, base::user_port* user = nullptr);
    ~album_defaults_window() override;

    album_format_editor& editor() { return *editor_; }
    void set_file_chooser(file_chooser chooser) { chooser_ = std::move(chooser); }

    QLineEdit* field(album_field f) const { return fields_[static_cast<int>(f)]; }
    QCheckBox* check(album_check c) const { return checks_[static_cast<int>(c)]; }
    QComboBox* unit() const { return unit_; }
    QComboBox* hor_ver() const { return hor_ver_; }
    QTreeWidget* set_names() const { return set_names_; }
    QLabel* unit_label(int member) const { return unit_labels_[member]; }
    QPushButton* save_button() const { return save_button_; }
    // "Description": a click edits the template in the description dialog.
    void edit_description();

    void reject() override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_form();
    void bind();
    void refresh();
    template <typename Op>
    void act(Op&& op);

    app_state& state_;
    std::unique_ptr<base::user_port> own_user_;
    base::user_port* user_;
    std::unique_ptr<album_format_editor> editor_;
    file_chooser chooser_;
    bool refreshing_ = false;
    bool closed_ = false;

    std::array<QLineEdit*, album_field_count> fields_{};
    std::array<QCheckBox*, 3> checks_{};
    std::array<QLabel*, 5> unit_labels_{};
    QLabel* desc_label_ = nullptr;
    QComboBox* unit_ = nullptr;
    QComboBox* hor_ver_ = nullptr;
    QTreeWidget* set_names_ = nullptr;
    std::array<QToolButton*, 2> arrows_{};
    QPushButton* add_button_ = nullptr;
    QPushButton* del_button_ = nullptr;
    QPushButton* clear_button_ = nullptr;
    QPushButton* save_button_ = nullptr;
    QPushButton* import_button_ = nullptr;
    QPushButton* export_button_ = nullptr;
    QPushButton* help_button_ = nullptr;
    QPointer<QDialog> help_;
};

// The window the album window's SET FORMATS button opens (key
// "album_defaults"), shown modally; nothing when it is already open.
void open_album_defaults(app_state& state, QWidget* parent, album_format_editor::closed_fn on_closed);

}  // namespace orvane::ui
