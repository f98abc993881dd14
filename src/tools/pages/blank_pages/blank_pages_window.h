#pragma once
// "Blank Pages": the blank pages tool's six fields on the shared tool
// window frame. Each change runs the field rules of the settings and shows
// their result, so a typed value and a replayed one act alike.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/blank_pages/blank_pages_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class blank_pages_window final : public tool_window {
    Q_OBJECT
public:
    blank_pages_window(QWidget* parent, app_state& state);

    blank_pages_engine& blank_engine() { return static_cast<blank_pages_engine&>(engine()); }
    void show_settings();

protected:
    void engine_to_form() override { show_settings(); }

private:
    QLineEdit* fields_[6] = {};
    QLabel* vlabel1_ = nullptr;
    QLabel* vlabel2_ = nullptr;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_blank_pages_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
