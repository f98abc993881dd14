#pragma once
// "Scale Pages": the size fields, the size mode and fitting option boxes,
// the fill colour and the page choice, on the shared tool window frame.
// Every change goes to the engine's interlocks; the window then shows the
// settings as they left them.

#include <array>
#include <functional>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/page_fill_qt.h"
#include "tools/pages/scale/scale_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class scale_window final : public tool_window, public fill_and_pages_window {
    Q_OBJECT
public:
    scale_window(QWidget* parent, app_state& state);

    scale_engine& scale() { return static_cast<scale_engine&>(engine()); }

    reporting_line_edit* s_width() const { return s_width_; }
    reporting_line_edit* s_height() const { return s_height_; }
    QCheckBox* max_box() const { return max_; }
    QCheckBox* min_box() const { return min_; }
    QCheckBox* values_box() const { return values_; }
    QCheckBox* percentage_box() const { return percentage_; }
    QCheckBox* exact_box() const { return exact_; }
    QCheckBox* crop_box() const { return crop_; }
    QCheckBox* stretch_box() const { return stretch_; }
    QCheckBox* repeat_box() const { return repeat_; }
    QCheckBox* stretch_side_box() const { return stretch_side_; }
    QLabel* width_unit() const { return label16_; }
    QLabel* height_unit() const { return label14_; }

    void show_form();

protected:
    void engine_to_form() override { show_form(); }

private:
    void build_controls();
    void wire_controls();
    void change(const std::function<void(scale_form&)>& apply);

    reporting_line_edit *s_width_ = nullptr, *s_height_ = nullptr;
    QCheckBox *max_ = nullptr, *min_ = nullptr, *values_ = nullptr, *percentage_ = nullptr;
    QCheckBox *exact_ = nullptr, *crop_ = nullptr, *stretch_ = nullptr, *repeat_ = nullptr,
              *stretch_side_ = nullptr;
    QLabel *label14_ = nullptr, *label16_ = nullptr;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_scale_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
