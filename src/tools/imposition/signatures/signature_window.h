#pragma once
// "Folded Signatures": the form of the folded-signature tool on the shared
// tool window frame, in two profiles under the one key "signature": the
// lite form the main menu opens, and the full form a replayed step opens
// (sheet set, sheet size, bleed, plate, descriptions, colours and plate
// marks as well). The window only moves values between its controls and the
// core form; the rules live in signature_form and the template files.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QDialog>

#include "state/app_state.h"
#include "tools/imposition/signatures/signature_engine.h"
#include "tools/imposition/signatures/signature_form.h"
#include "ui/form_parts.h"
#include "ui/table_bindings.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvane::ui {

class color_picker;

class signature_window final : public tool_window {
    Q_OBJECT
public:
    signature_window(QWidget* parent, app_state& state, bool lite);

    signature_engine& signature() { return static_cast<signature_engine&>(engine()); }
    signature_form& form() { return *form_; }
    const signature_view& view() const { return view_; }
    bool lite() const { return lite_; }
    // Each control with the row of the settings table it shows.
    const table_bindings<scripts::no_form, signature_settings>& bindings() const { return bindings_; }
    // Shows the settings in the controls.
    void show_settings();
    // Template files, by path (the dialogs call them).
    void save_template_to(const std::filesystem::path& file);
    void load_template_from(const std::filesystem::path& file);

protected:
    void form_to_engine() override;
    void engine_to_form() override { show_settings(); }
    void before_close() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    // Ties each control to the row of the settings table it shows.
    void bind_controls();
    void template_chosen(int row);
    // Runs one rule of the form on the values the controls hold now.
    template <typename Rule>
    void change(Rule rule);
    void edit_description(QLineEdit* field, std::string& text);

    bool lite_ = false;
    bool showing_ = false;
    signature_view view_;
    std::unique_ptr<signature_form> form_;
    QComboBox* signature_type_ = nullptr;
    QLineEdit *sides_ = nullptr, *rows_ = nullptr, *columns_ = nullptr, *h_gap_ = nullptr, *v_gap_ = nullptr;
    QPlainTextEdit* custom_ = nullptr;
    QLabel *page_order_label_ = nullptr, *page_order_help_label_ = nullptr;
    QPushButton *save_as_ = nullptr, *load_from_ = nullptr;
    QCheckBox *landscape_ = nullptr, *pageno_ = nullptr, *cut_marks_ = nullptr, *inner_ = nullptr,
              *section_ = nullptr;
    QLabel *job_label_ = nullptr, *plate_desc_label_ = nullptr;
    QLineEdit *job_desc_ = nullptr, *job_desc_size_ = nullptr, *plate_desc_ = nullptr,
              *plate_desc_size_ = nullptr;
    sheet_size_fields sheet_;
    // A length (a sheet size, a section gap) held with more decimals than
    // its field shows (a lite step replayed in inches carries eight): the
    // field's text and the length the run keeps while the field still
    // shows that text.
    std::map<const QLineEdit*, std::pair<QString, std::string>> held_lengths_;
    bool is_gap_field(const QLineEdit* field) const;
    // The unit the lite form shows its section gaps in: the preferred one.
    geometry::unit shown_unit();
    static std::string lite_gap(const std::string& text, geometry::unit from, geometry::unit to);
    QLineEdit *cut_mark_color_ = nullptr, *job_color_ = nullptr;
    QCheckBox *draw_sheet_ = nullptr, *side_lay_ = nullptr, *r_mark_ = nullptr, *top_strip_ = nullptr;
    QComboBox *set_names_ = nullptr, *plate_names_ = nullptr, *unit_ = nullptr;
    color_picker *cut_color_picker_ = nullptr, *job_color_picker_ = nullptr;
    QLabel* plate_label_ = nullptr;
    std::array<QLabel*, 4> unit_label_{};
    QLabel* gap_unit_label_ = nullptr;
    QPushButton *switch_ = nullptr, *save_desc_ = nullptr, *load_desc_ = nullptr;
    table_bindings<scripts::no_form, signature_settings> bindings_;
};

// The window's factory for the registry ("signature"): the full form while a
// script is replayed, the lite form otherwise.
std::unique_ptr<QDialog> make_signature_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
