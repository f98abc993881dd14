#pragma once
// The desktop's side of a replay: each tool step opens the tool's window
// modally. The window reads the step's settings line from the shared script
// stream while it opens, its one-shot timer starts the run on the shared
// files, and the replay goes on when the window has closed.

#include <QPointer>
#include <QWidget>

#include "base/ports.h"
#include "frame/tool_step_host.h"

namespace orvane::ui {

class window_step_host final : public scripts::tool_step_host {
public:
    window_step_host(QWidget* parent, base::user_port& user) : parent_(parent), user_(user) {}

    // A step whose tool has no window yet says so and stops the replay, so
    // that no later step works on files this step should have changed.
    scripts::step_end show_tool_step(std::string_view word, std::string_view settings_line,
                                     app_state& state) override;

private:
    QPointer<QWidget> parent_;
    base::user_port& user_;
};

}  // namespace orvane::ui
