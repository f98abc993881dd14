#pragma once
// "Variable Data": the variable data tool on the shared tool window frame.
// The window only moves values between its controls and the engine's
// settings through variable_data_form, whose rules every change runs.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/variable_data/variable_data_engine.h"
#include "tools/pages/variable_data/variable_data_form.h"
#include "ui/colour_rows.h"
#include "ui/form_controls.h"
#include "ui/gradient_table.h"
#include "ui/numbering_fields.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class variable_data_window final : public tool_window {
    Q_OBJECT
public:
    variable_data_window(QWidget* parent, app_state& state);

    variable_data_engine& data_engine();
    variable_data_form& form() { return form_; }
    void show_form();

    // Dialog replacements for tests: a chosen path or nullopt.
    using path_chooser = std::function<std::optional<std::filesystem::path>(QWidget* parent, bool save)>;
    void set_path_chooser(path_chooser choose) { choose_path_ = std::move(choose); }
    void choose_data_file();
    void clear_data();
    void save_settings();
    void load_settings();

protected:
    // A cell still being edited (the run button clicked while typing) gives
    // the run what was typed.
    void form_to_engine() override;
    void engine_to_form() override { show_form(); }
    void before_close() override;

private:
    void build_controls();
    // A click on an item cell: the form's rule, then its message or editor.
    void cell_clicked(int row, int column);
    // The tests' chooser when there is one, else the open or save dialog.
    std::optional<std::filesystem::path> choose_path(bool save, const QString& title);
    void wire_controls();
    template <typename F>
    void change(F&& f);

    variable_data_form form_;
    std::string old_pref_unit_;
    QComboBox *variable_type_ = nullptr, *mtext_align_ = nullptr, *vtext_align_ = nullptr,
              *font_name_ = nullptr, *field_names_ = nullptr;
    QTableWidget* variable_box_ = nullptr;
    numbering_fields numbering_;
    QCheckBox* first_page_ = nullptr;
    QRadioButton* odd_even_[4] = {};
    page_list* pg_no_ = nullptr;
    QLabel *pg_label_ = nullptr, *qty_label_ = nullptr, *stroke_label_ = nullptr;
    reporting_line_edit* pg_qty_ = nullptr;
    // The text's colour and fill opacity, and its stroke; the colours' CMYK
    // texts are never shown, kept for what reads the window.
    colour_row fill_, stroke_;
    reporting_line_edit* stroke_width_ = nullptr;
    QPushButton* data_button_ = nullptr;
    std::array<QToolButton*, 2> arrows_ = {};
    // The gradient editor.
    gradient_group gradient_;
    path_chooser choose_path_;
    bool showing_ = false;
    int data_button_left_ = 725;  // as laid out
};

std::unique_ptr<QDialog> make_variable_data_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
