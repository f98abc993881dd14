#pragma once
// "OPA & CNC Registration Marks": the kind of mark with its sizes and
// colour, the batch barcodes with their position table, the page selection
// and the defaults file, on the shared tool window frame. Every change goes
// to the engine's settings through the rules of opa_marks_settings, and the
// form then shows the settings again. Lengths are millimetres while it is
// open. The shared filter list is left as it stands: only this tool's own
// conversion leaves LZW out.

#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "state/app_state.h"
#include "tools/marks/opa_marks/opa_marks_engine.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orvane::ui {

class color_picker;
class page_list;

class opa_marks_window final : public tool_window {
    Q_OBJECT
public:
    opa_marks_window(QWidget* parent, app_state& state);
    ~opa_marks_window() override;

    opa_marks_engine& marks_engine();
    QRadioButton* opa_button() const { return opa_button_; }
    QRadioButton* cnc_button() const { return cnc_button_; }
    QPushButton* load_default() const { return load_default_; }
    QPushButton* save_default() const { return save_default_; }
    QLineEdit* opa_dia() const { return opa_dia_; }
    QLineEdit* top_margin() const { return top_margin_; }
    QLineEdit* side_margin() const { return side_margin_; }
    QLineEdit* white() const { return white_; }
    QLabel* dia_label() const { return dia_label_; }
    QLabel* white_label() const { return white_label_; }
    QLabel* colour_label() const { return colour_label_; }
    QComboBox* opa_color() const { return opa_color_; }
    color_picker* cnc_color() const { return cnc_color_; }
    QCheckBox* bar_code() const { return bar_code_; }
    QLineEdit* sheet_width() const { return sheet_width_; }
    QLineEdit* sheet_height() const { return sheet_height_; }
    QLineEdit* batch_string() const { return batch_string_; }
    QLineEdit* batch_no() const { return batch_no_; }
    QTableWidget* bar_box() const { return bar_box_; }
    QPushButton* default_button() const { return default_button_; }
    QComboBox* align_menu() const { return align_menu_; }
    page_list* ex_pages() const { return ex_pages_; }

    // Shows the engine's settings in the form.
    void show_settings();
    void do_action() override;

protected:
    void form_to_engine() override;
    void engine_to_form() override;
    void before_close() override;
    void showEvent(QShowEvent* event) override;

private:
    void kind_chosen(bool opa);
    void field_edited(QLineEdit* field);
    void cell_clicked(int row, int column);
    void cell_changed(int row, int column);
    void save_defaults();

    QRadioButton *opa_button_ = nullptr, *cnc_button_ = nullptr;
    QPushButton *load_default_ = nullptr, *save_default_ = nullptr, *default_button_ = nullptr;
    QLineEdit *opa_dia_ = nullptr, *top_margin_ = nullptr, *side_margin_ = nullptr, *white_ = nullptr;
    QLabel *dia_label_ = nullptr, *top_label_ = nullptr, *side_label_ = nullptr, *white_label_ = nullptr;
    QLabel* colour_label_ = nullptr;
    QComboBox* opa_color_ = nullptr;
    color_picker* cnc_color_ = nullptr;
    QCheckBox* bar_code_ = nullptr;
    QLineEdit *sheet_width_ = nullptr, *sheet_height_ = nullptr, *batch_string_ = nullptr,
              *batch_no_ = nullptr;
    QTableWidget* bar_box_ = nullptr;
    QComboBox* align_menu_ = nullptr;
    page_list* ex_pages_ = nullptr;
    bool showing_ = false;
    std::string old_pref_unit_;
    std::optional<std::string> opening_message_;
};

std::unique_ptr<QDialog> make_opa_marks_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
