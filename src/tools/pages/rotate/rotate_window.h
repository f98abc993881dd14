#pragma once
// "Rotate or Flip Pages": the rotate tool's options on the shared tool
// window frame. Each control hands its choice to the settings' rules and
// then shows the settings.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/rotate/rotate_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class rotate_window final : public tool_window {
    Q_OBJECT
public:
    rotate_window(QWidget* parent, app_state& state);

    rotate_engine& rotate() { return static_cast<rotate_engine&>(engine()); }
    void show_settings();

protected:
    void engine_to_form() override { show_settings(); }

private:
    QRadioButton* rotate_flip_[2] = {};
    QRadioButton* hor_ver_[2] = {};
    QRadioButton* sides_[6] = {};
    QFrame* placard2_ = nullptr;
    QLabel* label12_ = nullptr;
    QComboBox* rot_ = nullptr;
    page_list* ex_pages_ = nullptr;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_rotate_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
