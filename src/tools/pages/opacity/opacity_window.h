#pragma once
// "Set Opacity of Pages": the opacity tool's two linked value rows and page
// choice on the shared tool window frame.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/opacity/opacity_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class opacity_window final : public tool_window {
    Q_OBJECT
public:
    opacity_window(QWidget* parent, app_state& state);

    opacity_engine& opacity() { return static_cast<opacity_engine&>(engine()); }
    void show_settings();

protected:
    void engine_to_form() override { show_settings(); }

private:
    QLineEdit* values_[2] = {};  // stroke, fill
    QSlider* sliders_[2] = {};
    QCheckBox* same_value_ = nullptr;
    QRadioButton* sides_[4] = {};
    page_list* ex_pages_ = nullptr;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_opacity_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
