#pragma once
// A tool window's controls tied to its settings through the tool's settings
// table: the window names, per key of the table, the control that shows it,
// and every value moves between that control and the row's member. A change
// the user makes runs what the row runs for a control (its rule, or the
// value straight into the member), the window shows a member from the row,
// and a window that reads its controls before a run reads each into the
// row's member. No window keeps a list of members of its own, so a setting
// the table carries cannot be missed by the window that shows it; a row
// without a control, or a control without a row, is listed by `unbound`.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "base/text_compare.h"
#include "frame/settings_table.h"
#include "geometry/units.h"
#include "ui/form_wiring.h"
#include "ui/qt_ports.h"
#include "ui/reporting_line_edit.h"
#include "ui/shown_values.h"

namespace orvane::ui {

// A control the window's own code shows and changes (a popup, a colour
// popup, a radio group): the window's handler knows what a click asks
// beyond the value (a dialog for a custom colour, the rows of a preset
// list), so the binding only records that the row has its control.
struct own_control {
    const QObject* control = nullptr;
};

// A text field (a length field, a plain field, a page list), a box, or a
// control of the window's own.
using bound_control = std::variant<QLineEdit*, QPlainTextEdit*, QCheckBox*, own_control>;

// The control that shows the table's row `key`.
struct control_entry {
    std::string_view key;
    bound_control widget;
};
using control_list = std::vector<control_entry>;

// The lists of several groups of controls, in order.
inline control_list joined_controls(std::initializer_list<control_list> parts) {
    control_list all;
    for (const control_list& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

template <typename Form, typename Settings>
class table_bindings {
public:
    using table_type = scripts::settings_table<Settings, Form>;
    using row_type = scripts::setting_row<Settings, Form>;
    using control = bound_control;
    using entry = control_entry;

    void bind(const table_type& table, std::vector<entry> controls) {
        table_ = &table;
        as_held_ = false;
        bound_.clear();
        for (const entry& e : controls) bound_.push_back({e.key, e.widget, row_of(e.key)});
    }

    // Length fields show the text as the settings hold it, waiting for the
    // user's typing to convert it (a window that reads its fields before a
    // run rather than on each change).
    void show_as_held() { as_held_ = true; }

    // Rows of the step without a control in the window (a key written
    // again after another item is the same control), controls whose key
    // names no row, and controls on a row kept out of the step: such a row
    // has nothing to write or apply, so showing or changing its control
    // would call an empty function.
    std::vector<std::string> unbound() const {
        std::vector<std::string> keys;
        if (!table_) return keys;
        for (const row_type& r : table_->rows()) {
            if (r.repeat || r.place == scripts::step_place::kept_out) continue;
            const bound* b = find(r.key);
            if (!b || !has_widget(b->widget)) keys.push_back("row without control: " + std::string(r.key));
        }
        for (const bound& b : bound_) {
            if (!b.row)
                keys.push_back("control without row: " + std::string(b.key));
            else if (b.row->place == scripts::step_place::kept_out)
                keys.push_back("control on a kept-out row: " + std::string(b.key));
        }
        return keys;
    }

    // Each field's and box's change through its row, on the form `wiring`
    // opens; a length's typed unit converts into `unit()`.
    void wire(const form_wiring<Form, Settings>& wiring, std::function<geometry::unit()> unit) const {
        for (const bound& b : bound_) {
            if (!b.row) continue;
            const row_type* r = b.row;
            auto edit = [r, get = wiring.settings, unit](Form& f, const std::string& v) {
                // A length the field only shows anew as it is left keeps
                // what was typed: a refusal quotes that, as the step does.
                if (r->length_member && r->length_member(get())->reshown(v)) return;
                r->edited(f, get(), v, unit());
            };
            if (auto* const* field = std::get_if<QLineEdit*>(&b.widget)) {
                if (auto* reporting = qobject_cast<reporting_line_edit*>(*field)) {
                    // A held length takes a length typed with a unit's name
                    // as typed and holds it exactly; the field shows it.
                    if (r->length_member) reporting->report_unit_names(true);
                    wiring.on_text(reporting, [edit](Form& f, std::string v) { edit(f, v); });
                }
            } else if (auto* const* box = std::get_if<QCheckBox*>(&b.widget)) {
                wiring.on_tick(*box, [edit](Form& f, bool on) { edit(f, base::one_zero(on)); });
            }
        }
    }

    // Shows every bound member in its control, reporting nothing.
    void show(const Settings& s) const {
        for (const bound& b : bound_) {
            if (!b.row) continue;
            if (auto* const* field = std::get_if<QLineEdit*>(&b.widget)) {
                const std::string text = shown_text(*b.row, s);
                auto* reporting = as_held_ ? nullptr : qobject_cast<reporting_line_edit*>(*field);
                if (reporting)
                    show_text(reporting, text);
                else
                    show_text(*field, text);
            } else if (auto* const* page = std::get_if<QPlainTextEdit*>(&b.widget)) {
                // Only a different text is set, so the cursor of a list being
                // typed in stays where it is.
                const QString text = to_qt(shown_text(*b.row, s));
                if (*page && (*page)->toPlainText() != text) {
                    const QSignalBlocker quiet(*page);
                    (*page)->setPlainText(text);
                }
            } else if (auto* const* box = std::get_if<QCheckBox*>(&b.widget)) {
                if (b.row->tick_member) show_tick(*box, *static_cast<const bool*>(b.row->where(s)));
            }
        }
    }

    // Reads every field and box into its row's member as it stands (a
    // window that takes its controls' values before a run).
    void read(Settings& s) const {
        for (const bound& b : bound_) {
            if (!b.row) continue;
            if (auto* const* field = std::get_if<QLineEdit*>(&b.widget)) {
                if (*field && b.row->text_member) *b.row->text_member(s) = from_qt((*field)->text());
                // A field showing its held length to two decimals still
                // holds the exact length.
                if (*field && b.row->length_member) {
                    geometry::held_length& held = *b.row->length_member(s);
                    if (std::string text = from_qt((*field)->text()); text != held.text())
                        held = geometry::held_length(std::move(text));
                }
                // A held number takes the field's text, read once as it
                // comes in.
                if (*field && !b.row->text_member && !b.row->length_member && b.row->set_text) {
                    if (std::string text = from_qt((*field)->text()); text != b.row->write(s))
                        b.row->set_text(s, std::move(text));
                }
            } else if (auto* const* page = std::get_if<QPlainTextEdit*>(&b.widget)) {
                if (*page && b.row->text_member) *b.row->text_member(s) = from_qt((*page)->toPlainText());
            } else if (auto* const* box = std::get_if<QCheckBox*>(&b.widget)) {
                if (*box && b.row->tick_member) *b.row->tick_member(s) = (*box)->isChecked();
            }
        }
    }

    // Calls `f(row, field)` for every text field whose row is a length.
    template <typename F>
    void each_length_field(F&& f) const {
        for (const bound& b : bound_) {
            auto* const* field = std::get_if<QLineEdit*>(&b.widget);
            if (field && *field && b.row && b.row->is_length()) f(*b.row, *field);
        }
    }

private:
    struct bound {
        std::string_view key;
        control widget;
        const row_type* row = nullptr;
    };

    const row_type* row_of(std::string_view key) const {
        // The row itself, not a key written again after another item.
        for (const row_type& r : table_->rows())
            if (!r.repeat && base::same_text(r.key, key)) return &r;
        return nullptr;
    }
    const bound* find(std::string_view key) const {
        for (const bound& b : bound_)
            if (base::same_text(b.key, key)) return &b;
        return nullptr;
    }
    static bool has_widget(const control& c) {
        return std::visit(
            [](const auto& w) {
                if constexpr (std::is_same_v<std::decay_t<decltype(w)>, own_control>)
                    return w.control != nullptr;
                else
                    return w != nullptr;
            },
            c);
    }
    // A text member as it stands (a page list keeps its line ends, which
    // the step writes otherwise); any other member as the step writes it.
    static std::string shown_text(const row_type& r, const Settings& s) {
        if (r.length_member) return static_cast<const geometry::held_length*>(r.where(s))->text();
        return r.text_member ? *static_cast<const std::string*>(r.where(s)) : r.write(s);
    }

    const table_type* table_ = nullptr;
    std::vector<bound> bound_;
    bool as_held_ = false;
};

}  // namespace orvane::ui
