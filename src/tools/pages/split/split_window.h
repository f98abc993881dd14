#pragma once
// "Split Pages": the parts list with its buttons and count, the value type,
// direction and order, overlap, page choice, cover and the slug text, on
// the shared tool window frame. Every change goes to the engine's editing
// rules; the window then shows the settings as they left them.

#include <array>
#include <functional>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/split/split_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class split_window final : public tool_window {
    Q_OBJECT
public:
    split_window(QWidget* parent, app_state& state);

    split_engine& split() { return static_cast<split_engine&>(engine()); }

    QTableWidget* parts() const { return parts_; }
    QPushButton* add_part() const { return add_part_; }
    QPushButton* del_part() const { return del_part_; }
    QPushButton* clear_parts() const { return clear_parts_; }
    reporting_line_edit* split_into() const { return split_into_; }
    QRadioButton* val_type(int member) const { return val_type_[static_cast<std::size_t>(member)]; }
    QRadioButton* hor_ver(int member) const { return hor_ver_[static_cast<std::size_t>(member)]; }
    QCheckBox* direction(int member) const { return direction_[static_cast<std::size_t>(member)]; }
    QRadioButton* side(int member) const { return sides_[static_cast<std::size_t>(member)]; }
    page_list* pg_no() const { return pg_no_; }
    QCheckBox* ignore_other_pages() const { return ignore_other_pages_; }
    reporting_line_edit* olap() const { return olap_; }
    reporting_line_edit* margin() const { return margin_; }
    reporting_line_edit* desc() const { return desc_; }
    QLabel* margin_label() const { return margin_label_; }
    QLabel* text_label() const { return text_label_; }

    void show_form();
    // A count the window shows beside the list is no setting of the step:
    // the window refuses one that is no number before its run.
    void do_action() override;

protected:
    void engine_to_form() override { show_form(); }
    void form_to_engine() override;
    // A press on the "Text" label edits the slug text in the larger editor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    void wire_controls();
    void change(const std::function<void(split_form&)>& apply);

    QTableWidget* parts_ = nullptr;
    QPushButton *add_part_ = nullptr, *del_part_ = nullptr, *clear_parts_ = nullptr, *data_file_ = nullptr;
    reporting_line_edit *split_into_ = nullptr, *margin_ = nullptr, *desc_ = nullptr, *font_size_ = nullptr;
    reporting_line_edit* olap_ = nullptr;
    QLabel *olap_label_ = nullptr, *olap_mlabel_ = nullptr, *margin_label_ = nullptr, *text_label_ = nullptr;
    std::array<QRadioButton*, 3> val_type_{};
    std::array<QRadioButton*, 2> hor_ver_{};
    std::array<QCheckBox*, 2> direction_{};
    std::array<QRadioButton*, 4> sides_{};
    page_list* pg_no_ = nullptr;
    QCheckBox *ignore_blanks_ = nullptr, *ignore_other_pages_ = nullptr, *cover_ = nullptr;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_split_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
