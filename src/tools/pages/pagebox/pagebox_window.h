#pragma once
// "Add Page Boxes": the page boxes tool's margins, presets, boxes and page
// choice on the shared tool window frame.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/pagebox/pagebox_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class pagebox_window final : public tool_window {
    Q_OBJECT
public:
    pagebox_window(QWidget* parent, app_state& state);

    pagebox_engine& pagebox() { return static_cast<pagebox_engine&>(engine()); }
    void show_settings();

protected:
    void engine_to_form() override { show_settings(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* margins_[4] = {};  // top, bottom, left, right
    QRadioButton* print_online_[3] = {};
    QCheckBox* boxes_[5] = {};
    QRadioButton* sides_[4] = {};
    QLineEdit* ex_pages_ = nullptr;
    QLabel* label13_ = nullptr;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_pagebox_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
