#pragma once
// "Tile Pages": the tool's form on the shared tool window frame. The fields
// hand every change to the engine's settings; preset loading, Switch and the
// units popup go through the settings' operations and are then shown.

#include <memory>

#include <QDialog>

#include "state/app_state.h"
#include "tools/imposition/tile/tile_engine.h"
#include "ui/form_parts.h"
#include "ui/tool_window.h"

class QComboBox;
class QLabel;

namespace orvane::ui {

class reporting_line_edit;

class tile_window final : public tool_window {
    Q_OBJECT
public:
    tile_window(QWidget* parent, app_state& state);

    tile_engine& tiles();
    // Each control with the row of the settings table it shows.
    const table_bindings<tile_form, tile_settings>& bindings() const { return bindings_; }
    // Shows the settings in the controls without reporting a change.
    void show_settings();
    void do_action() override;

protected:
    void engine_to_form() override { show_settings(); }

private:
    void build_controls();
    void preset_chosen(int row);
    void units_chosen(int row);
    void switch_sizes();

    QComboBox* set_names_ = nullptr;
    QComboBox* unit_ = nullptr;
    reporting_line_edit* sh_wd_ = nullptr;
    reporting_line_edit* overlap_ = nullptr;
    QLabel* unit_label_[3] = {nullptr, nullptr, nullptr};
    table_bindings<tile_form, tile_settings> bindings_;
    bool showing_ = false;
};

std::unique_ptr<QDialog> make_tile_window(QWidget* parent, app_state& state);

}  // namespace orvane::ui
