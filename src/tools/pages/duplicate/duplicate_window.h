#pragma once
// "Duplicate Page": the duplicate tool's form on the shared tool window
// frame. Controls hand each change to the engine's settings and show them.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/pages/duplicate/duplicate_engine.h"
#include "ui/form_controls.h"
#include "ui/tool_window.h"

namespace orvane::ui {

class duplicate_window final : public tool_window {
    Q_OBJECT
public:
    duplicate_window(QWidget* parent, app_state& state);

    duplicate_engine& duplicate() { return static_cast<duplicate_engine&>(engine()); }
    void show_settings();

protected:
    void engine_to_form() override { show_settings(); }

private:
    page_list* pg_no_ = nullptr;
    QLineEdit* times_ = nullptr;
    QCheckBox* page_wise_ = nullptr;
    QCheckBox* delete_others_ = nullptr;
};

std::unique_ptr<QDialog> make_duplicate_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
