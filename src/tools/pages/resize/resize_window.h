#pragma once
// "Resize Pages": the four margin fields (width and height under Set
// Size), the size mode boxes and anchors, Extend as Bleed, the fill colour
// and the page choice, on the shared tool window frame. Every change goes
// to the engine's interlocks; the window then shows the settings as they
// left them.

#include <array>
#include <functional>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/page_fill_qt.h"
#include "tools/pages/resize/resize_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class resize_window final : public tool_window, public fill_and_pages_window {
    Q_OBJECT
public:
    resize_window(QWidget* parent, app_state& state);

    resize_engine& resize() { return static_cast<resize_engine&>(engine()); }

    reporting_line_edit* topm() const { return topm_; }
    reporting_line_edit* leftm() const { return leftm_; }
    reporting_line_edit* rightm() const { return rightm_; }
    reporting_line_edit* bottomm() const { return bottomm_; }
    QCheckBox* as_bleed() const { return as_bleed_; }
    QCheckBox* set_size() const { return set_size_; }
    QCheckBox* max_box() const { return max_; }
    QCheckBox* min_box() const { return min_; }
    QCheckBox* crop_size() const { return crop_size_; }
    QRadioButton* anchor(int member) const { return anchors_[static_cast<std::size_t>(member)]; }
    QLabel* label_left() const { return label_left_; }
    QGroupBox* anchor_box() const { return anchor_box_; }

    void show_form();

protected:
    void engine_to_form() override { show_form(); }

private:
    void build_controls();
    void wire_controls();
    void change(const std::function<void(resize_form&)>& apply);

    reporting_line_edit *topm_ = nullptr, *leftm_ = nullptr, *rightm_ = nullptr, *bottomm_ = nullptr;
    QCheckBox *as_bleed_ = nullptr, *set_size_ = nullptr, *max_ = nullptr, *min_ = nullptr,
              *crop_size_ = nullptr;
    QLabel *label_top_ = nullptr, *label_bottom_ = nullptr, *label_left_ = nullptr;
    QLabel *label_right_ = nullptr, *label12_ = nullptr, *label13_ = nullptr;
    QGroupBox* anchor_box_ = nullptr;
    std::array<QRadioButton*, 9> anchors_{};
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_resize_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
