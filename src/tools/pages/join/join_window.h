#pragma once
// "Join Pages": the grouping field and boxes, the template options, the
// layout, gutter, bleed and cut marks, on the shared tool window frame.
// Every change goes to the engine's interlocks; the window then shows the
// settings as they left them.

#include <array>
#include <functional>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/join/join_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class join_window final : public tool_window {
    Q_OBJECT
public:
    join_window(QWidget* parent, app_state& state);

    join_engine& join() { return static_cast<join_engine&>(engine()); }

    reporting_line_edit* jpages() const { return jpages_; }
    page_list* mpages() const { return mpages_; }
    reporting_line_edit* gutter() const { return gutter_; }
    reporting_line_edit* bleed() const { return bleed_; }
    QCheckBox* box(const char* name) const;
    QRadioButton* hor_ver(int member) const { return hor_ver_[static_cast<std::size_t>(member)]; }

    void show_form();

protected:
    void engine_to_form() override { show_form(); }

private:
    void build_controls();
    void wire_controls();
    void change(const std::function<void(join_form&)>& apply);

    reporting_line_edit* jpages_ = nullptr;
    page_list* mpages_ = nullptr;
    reporting_line_edit *gutter_ = nullptr, *bleed_ = nullptr;
    QCheckBox *facing_ = nullptr, *cover_ = nullptr, *constant_start_ = nullptr, *constant_end_ = nullptr;
    QCheckBox *template_ = nullptr, *template_f_ = nullptr, *template_oe_ = nullptr,
              *template_oe_f_ = nullptr;
    QCheckBox *left_right_ = nullptr, *right_left_ = nullptr, *cut_marks_ = nullptr;
    std::array<QLabel*, 3> template_row_{};
    std::array<QRadioButton*, 3> hor_ver_{};
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_join_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
