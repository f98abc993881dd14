#pragma once
// "GANG": the gang-up tool's sheet, mark, side and packing controls on the
// shared tool window frame. The controls are read into the tool's settings
// before a run and show them again after a replayed step set them.

#include <array>
#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/imposition/gang/gang_tool.h"
#include "ui/tool_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace orvane::ui {

class gang_window final : public tool_window {
    Q_OBJECT
public:
    gang_window(QWidget* parent, app_state& state);

    gang_tool& gang();
    void do_action() override;
    // Shows the tool's settings in the controls.
    void show_settings();

    QCheckBox* front() const { return front_; }
    QCheckBox* back() const { return back_; }
    QCheckBox* frontback() const { return frontback_; }
    QCheckBox* turn() const { return turn_; }
    QComboBox* plate_names() const { return plate_names_; }
    QLineEdit* plate_desc() const { return plate_desc_; }
    QRadioButton* gang_type(int member) const { return gang_type_[static_cast<std::size_t>(member)]; }
    QLineEdit* sh_wd() const { return sh_wd_; }
    QLineEdit* prt_wd() const { return prt_wd_; }

protected:
    void form_to_engine() override;
    void engine_to_form() override { show_settings(); }

private:
    void build_controls();
    void sides_changed(QCheckBox* box);

    QComboBox *set_names_ = nullptr, *plate_names_ = nullptr;
    QLineEdit *sh_wd_ = nullptr, *sh_ht_ = nullptr, *prt_wd_ = nullptr, *prt_ht_ = nullptr;
    QLineEdit *bleed_ = nullptr, *bleed_length_ = nullptr, *bleed_offset_ = nullptr;
    QLineEdit *xg_ = nullptr, *yg_ = nullptr, *left_margin_ = nullptr, *top_margin_ = nullptr;
    QLineEdit *job_desc_ = nullptr, *job_desc_size_ = nullptr, *plate_desc_ = nullptr,
              *plate_desc_size_ = nullptr;
    QCheckBox *front_ = nullptr, *back_ = nullptr, *frontback_ = nullptr, *turn_ = nullptr;
    QCheckBox *cut_mark_ = nullptr, *color_strip_ = nullptr, *c_strip_ = nullptr, *top_strip_ = nullptr;
    std::array<QRadioButton*, 3> gang_type_{};
    QLabel* plate_label_ = nullptr;
    std::array<QLabel*, 2> unit_label_{};
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_gang_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
