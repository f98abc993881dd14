#pragma once
// "Saddle Stitch to Perfect": the tool's form on the shared tool window
// frame. The controls hand every change to the engine's settings, whose
// rules (ss_perfect_settings) decide what else changes, and then show them.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/imposition/ss_perfect/ss_perfect_engine.h"
#include "ui/tool_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace orvane::ui {

class ss_perfect_window final : public tool_window {
    Q_OBJECT
public:
    ss_perfect_window(QWidget* parent, app_state& state);

    ss_perfect_engine& perfect_engine();
    // Shows the settings in the controls without reporting a change.
    void show_settings();
    void do_action() override;

protected:
    void engine_to_form() override { show_settings(); }

private:
    void build_controls();

    QRadioButton* ss_or_perfect_[2] = {nullptr, nullptr};
    QRadioButton* hor_ver_[2] = {nullptr, nullptr};
    QLabel* label13_ = nullptr;
    QLabel* label14_ = nullptr;
    QLineEdit* ex_pages_ = nullptr;
    QCheckBox* last_rotate_ = nullptr;
};

std::unique_ptr<QDialog> make_ss_perfect_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
