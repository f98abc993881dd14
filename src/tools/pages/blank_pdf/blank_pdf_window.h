#pragma once
// "BLANK PDF": the blank PDF tool's three fields on the shared tool window
// frame. Its action button runs the tool at once; the save dialog is the
// window's answer to the run's question where the file goes.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/blank_pdf/blank_pdf.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class blank_pdf_window final : public tool_window {
    Q_OBJECT
public:
    blank_pdf_window(QWidget* parent, app_state& state);

    blank_pdf_engine& blank_engine() { return static_cast<blank_pdf_engine&>(engine()); }
    void show_settings();
    void do_action() override;

protected:
    void engine_to_form() override { show_settings(); }

private:
    reporting_line_edit* page_width_ = nullptr;
    reporting_line_edit* page_height_ = nullptr;
    QLineEdit* page_nos_ = nullptr;
};

std::unique_ptr<QDialog> make_blank_pdf_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
