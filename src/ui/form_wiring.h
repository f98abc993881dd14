#pragma once
// How a tool window sends its controls' changes to the engine's form: a
// field's text or a box's tick goes through a rule of the form, or straight
// into a settings member where no rule applies. Every change runs through
// the window's own `change`, which skips changes made while the window shows
// the settings and shows them again after. A rule is anything std::invoke
// takes with the form first: a lambda or a setter of the form.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QObject>
#include <QRadioButton>

#include "geometry/held_number.h"
#include "geometry/length.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"

namespace orvane::ui {

// A window's `change`: skipped while the window shows the settings (the
// controls then report what it set), else `apply` runs over the form `open`
// gives (a new one, or the engine's own by reference) and the window shows
// the settings again.
template <typename Open, typename Apply, typename Show>
void change_form(bool showing, Open&& open, Apply&& apply, Show&& show) {
    if (showing) return;
    decltype(auto) form = open();
    apply(form);
    show();
}

template <typename Form, typename Settings>
struct form_wiring {
    QObject* owner;
    // Runs a rule over the window's form, as the window's `change` does.
    std::function<void(const std::function<void(Form&)>&)> change;
    // The engine's settings.
    std::function<Settings&()> settings;

    // The field's text through `apply(form, text)`.
    template <typename Apply>
    void on_text(reporting_line_edit* field, Apply apply) const {
        QObject::connect(field, &reporting_line_edit::value_changed, owner,
                         [run = change, apply](const QString& t) {
                             run([&](Form& f) { std::invoke(apply, f, from_qt(t)); });
                         });
    }
    // The field's text straight into `member`.
    void plain(reporting_line_edit* field, std::string Settings::*member) const {
        on_text(field, [get = settings, member](Form&, std::string v) { get().*member = std::move(v); });
    }
    // A length field's text straight into its held length, as typed (a run
    // holds a unit's name as the length it names).
    void plain(reporting_line_edit* field, geometry::held_length Settings::*member) const {
        on_text(field, [get = settings, member](Form&, std::string v) {
            get().*member = geometry::held_length(std::move(v));
        });
    }
    // A number field's text straight into its held number, read once.
    template <geometry::number_kind K>
    void plain(reporting_line_edit* field, geometry::held_value<K> Settings::*member) const {
        on_text(field, [get = settings, member](Form&, std::string v) {
            get().*member = geometry::held_value<K>(std::move(v));
        });
    }
    // A length field's text through `apply(form, text)`, but for the field
    // only showing anew as it is left ("200" as "200.00"): the held length
    // keeps what was typed, for a refusal to quote (held_length::reshown).
    template <typename Apply>
    void on_length(reporting_line_edit* field, geometry::held_length Settings::*member, Apply apply) const {
        on_text(field, [get = settings, member, apply](Form& f, std::string v) {
            if (!(get().*member).reshown(v)) std::invoke(apply, f, std::move(v));
        });
    }
    // The box's tick through `apply(form, on)`.
    template <typename Apply>
    void on_tick(QCheckBox* box, Apply apply) const {
        QObject::connect(box, &QCheckBox::toggled, owner, [run = change, apply](bool on) {
            run([&](Form& f) { std::invoke(apply, f, on); });
        });
    }
    // The box's tick straight into `member`.
    void plain_tick(QCheckBox* box, bool Settings::*member) const {
        on_tick(box, [get = settings, member](Form&, bool on) { get().*member = on; });
    }
    // A row of radio buttons: the one turned on goes through
    // `apply(form, index)`.
    template <typename Apply>
    void on_choice(QRadioButton* const* buttons, std::size_t count, Apply apply) const {
        for (std::size_t i = 0; i < count; ++i) {
            QObject::connect(buttons[i], &QRadioButton::toggled, owner,
                             [run = change, apply, index = static_cast<int>(i)](bool on) {
                                 if (on) run([&](Form& f) { std::invoke(apply, f, index); });
                             });
        }
    }
};

}  // namespace orvane::ui
