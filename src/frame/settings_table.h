#pragma once
// A tool's settings declared once: for each setting its script key, the
// member of the settings value it lives in, its kind, whether the step line
// carries it, and, where the tool's form has a rule for it, the operation
// that runs the rule. The one codec below writes a step's settings line from
// the table, in the table's order, and applies a replayed line through it,
// item by item in the line's order, so the item list a step writes and the
// keys a replay reads can no longer drift apart.
//
// `Settings` is the plain value the tool's writers read; `Form` is whatever
// the tool's rules need beside it (its form object, its preset lists), given
// to each rule as the first argument.
//
// A template: one header, the rows and the one codec over them together.

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/setting_flags.h"
#include "base/settings_line.h"
#include "base/text_compare.h"
#include "geometry/field_text.h"
#include "geometry/held_number.h"
#include "geometry/page_list.h"
#include "geometry/units.h"
#include "sheet_marks/sheet_text.h"

namespace orvane::scripts {

enum class setting_kind {
    text,    // kept as written
    length,  // a length field's text in the preferred unit; a value ending in a unit converts
    number,  // a count or size that is no length: a held number
    tick,    // a check box: "1"/"0"
    row,     // a popup's row, a whole number
    colour,  // a colour text, "c m y k" or a named row's text
    radio,   // a radio group: one "1"/"0" per member joined by ","
    list,    // a list or table held in one item
};

enum class step_place {
    written,    // written in the step line and read back from it
    read_only,  // read from a line when it carries it, never written
    // In the settings value but not in the step line: a replay keeps the
    // window's value. Each such row says why in a comment; a row kept out
    // that changes the output is a setting a replay loses.
    kept_out,
};

template <typename M>
inline constexpr bool is_held_number = false;
template <geometry::number_kind K>
inline constexpr bool is_held_number<geometry::held_value<K>> = true;

// The form of a tool whose rules need nothing beside its settings.
struct no_form {};

// When a replayed item applies. Most apply where the line has them; a few
// tools read one item before the others (a box whose state the other items'
// rules consult) or after them (a value other rules would overwrite).
enum class apply_order {
    in_line,
    first_before,  // the first such item, before the line
    after,         // every such item, in the line's order, after the line
};

template <typename Settings, typename Form>
struct setting_row {
    std::string_view key;
    setting_kind kind = setting_kind::text;
    step_place place = step_place::written;
    int members = 0;  // a radio group's buttons, a popup's rows when the table knows them
    // The member the row lives in (checked against the settings value's
    // members by the property test).
    std::function<const void*(const Settings&)> where;
    // Copies the member from one value into another.
    std::function<void(Settings& to, const Settings& from)> copy_member;
    // The member itself where it is a text, and where it is a tick; empty
    // otherwise.
    std::function<std::string*(Settings&)> text_member;
    std::function<bool*(Settings&)> tick_member;
    // The member where it is a held length.
    std::function<geometry::held_length*(Settings&)> length_member;
    // A length row's member as a text, and set from one as it stands: the
    // exact length a held length holds, the text of a text member.
    std::function<std::string(const Settings&)> length_text;
    std::function<void(Settings&, std::string)> set_length_text;
    // Sets the member where it is a tick or a whole number (a row, a radio
    // member), without the row's rules: the property test draws settings
    // through it and through `text_member`, apart from the codec it checks.
    std::function<void(Settings&, long long)> set_whole;
    // Sets the member from a text as a field would hold it (a text, a
    // held number, a held length as it stands), without the row's rules.
    std::function<void(Settings&, std::string)> set_text;
    // The member where it is a list of texts (records read from a file).
    std::function<std::vector<std::string>*(Settings&)> texts_member;
    std::function<std::string(const Settings&)> write;
    // Applies one replayed value (script variables already substituted).
    std::function<void(Form&, Settings&, const std::string&, geometry::unit)> apply;
    // What a change in the row's control runs, where that is not `apply`: a
    // member a replay applies as recorded while a click runs its rule.
    std::function<void(Form&, Settings&, const std::string&, geometry::unit)> edit;
    // A row written only when this holds (a key written a second time, after
    // an item whose rule changes it).
    std::function<bool(const Settings&)> written_when;
    bool repeat = false;
    apply_order order = apply_order::in_line;
    // A length row's field as its window captions it ("Gutter X"), and what
    // it allows beside a length above 0: a run refuses any other text
    // naming the field and the text (settings_table::length_refusal).
    std::string_view caption;
    geometry::length_allowance allows = geometry::above_zero;
    // The decimals a length typed with a unit's name is held to.
    int decimals = 2;
    // A field holding a number that is no length (a count, an angle, a
    // percentage): what it must read as. Captioned and allowing as a
    // length row is (settings_table::number_refusal).
    geometry::number_kind reads = geometry::number_kind::none;
    // A page-list field: what it takes beside pages and ranges of pages,
    // as captioned (settings_table::page_list_refusal).
    std::optional<geometry::page_list_allowance> pages;
    // A field its tool reads in some of its modes only (the page list
    // beside "Select Pages", the sections of an interleave): whether the
    // settings read it. A field they do not read is never refused, whatever
    // it holds; without this every run reads the field.
    std::function<bool(const Settings&)> read_now;
    bool read_by(const Settings& s) const { return !read_now || read_now(s); }
    // What a field that refuses 0 says of it after its caption and the
    // text, where "is not more than 0" would tell the user nothing (a text
    // size of 0 prints no text).
    std::string_view zero_said;

    // The same row, holding a length typed with a unit's name to `d`
    // decimals.
    setting_row held_to(int d) && {
        decimals = d;
        return std::move(*this);
    }
    // What the row's field holds for a text typed into it: a length ending
    // in a unit's name in the preferred unit, or nothing (the text stays).
    std::string held(std::string text, geometry::unit u) const {
        return geometry::held_length::typed_line(std::move(text), u, decimals);
    }
    // The same row, its field captioned `c` and allowing `a`.
    setting_row captioned(std::string_view c, geometry::length_allowance a = geometry::above_zero) && {
        caption = c;
        allows = a;
        return std::move(*this);
    }

    // The same row, a page list captioned `c` that takes `a`.
    setting_row page_list(std::string_view c, geometry::page_list_allowance a = {}) && {
        caption = c;
        pages = a;
        return std::move(*this);
    }
    // The same row, saying `said` of a 0 it refuses.
    setting_row saying_of_zero(std::string_view said) && {
        zero_said = said;
        return std::move(*this);
    }
    // The same row, read only while `when(settings)` holds.
    template <typename When>
    setting_row read_while(When when) && {
        read_now = when;
        return std::move(*this);
    }

    // The same row, read from a line but never written.
    setting_row read_only() && {
        place = step_place::read_only;
        return std::move(*this);
    }
    // The same row, applied before or after the line's other items.
    setting_row applied(apply_order o) && {
        order = o;
        return std::move(*this);
    }
    // The same row, whose control's change runs `rule(form, value)` (a tick
    // as a bool, anything else as its text) while a replay applies the value
    // as the row always did.
    template <typename Rule>
    setting_row edited_by(Rule rule) && {
        edit = [rule](Form& f, Settings&, const std::string& v, geometry::unit) {
            if constexpr (std::is_invocable_v<const Rule&, Form&, bool> &&
                          !std::is_invocable_v<const Rule&, Form&, std::string>)
                std::invoke(rule, f, base::true_false(v));
            else
                std::invoke(rule, f, v);
        };
        return std::move(*this);
    }
    // What a change in the row's control runs.
    void edited(Form& f, Settings& s, const std::string& v, geometry::unit u) const {
        (edit ? edit : apply)(f, s, v, u);
    }
    // A length held as its field's text, in the unit of the moment (what a
    // conversion between units walks).
    bool is_length() const {
        return kind == setting_kind::length && (text_member != nullptr || length_member != nullptr);
    }
};

template <typename Settings, typename Form>
class settings_table {
public:
    using row = setting_row<Settings, Form>;
    using decoder = std::function<std::string(std::string_view)>;
    // The rows a check asks of, by key; every row where there is none.
    using key_filter = std::function<bool(std::string_view key)>;

    settings_table(std::vector<row> rows) : rows_(std::move(rows)) {}

    const std::vector<row>& rows() const { return rows_; }

    // The step's settings line: every written row in the table's order.
    std::string line(const Settings& s) const {
        base::settings_line l;
        for (const row& r : rows_) {
            if (r.place != step_place::written || (r.written_when && !r.written_when(s))) continue;
            l.add(r.key, r.write(s));
        }
        return l.text();
    }

    // The same with the values of read-only rows that live in no member (a
    // list the tool holds beside its settings) given by the step: each such
    // row whose key `given` holds is written in its place in the table.
    std::string line(const Settings& s,
                     const std::vector<std::pair<std::string_view, std::string>>& given) const {
        base::settings_line l;
        for (const row& r : rows_) {
            if (r.place == step_place::read_only) {
                for (const auto& [key, value] : given)
                    if (key == r.key) l.add(r.key, value);
                continue;
            }
            if (r.place != step_place::written || (r.written_when && !r.written_when(s))) continue;
            l.add(r.key, r.write(s));
        }
        return l.text();
    }

    // A replayed line, item by item in the line's order: keys ignore case, a
    // key the table does not know (or keeps out of the step) is passed over,
    // a repeated key applies again, and a setting the line does not carry
    // keeps its value.
    void apply(Form& form, Settings& s, std::string_view line, geometry::unit u,
               const decoder& decode = {}) const {
        apply(form, s, base::settings_line::parse(line), u, decode);
    }
    // The same for a tool whose rules need nothing beside its settings.
    void apply(Settings& s, std::string_view line, const decoder& decode = {},
               geometry::unit u = geometry::unit::mm) const requires std::is_same_v<Form, no_form> {
        no_form none;
        apply(none, s, line, u, decode);
    }

    // `changed`, when given, hears the key of every item whose setting then
    // reads otherwise than before, so a window can run that control's
    // handler.
    void apply(Form& form, Settings& s, const base::settings_line& items, geometry::unit u,
               const decoder& decode = {},
               const std::function<void(std::string_view key)>& changed = {}) const {
        auto apply_item = [&](const row& r, const std::string& value) {
            // A form that can change its unit part way through a line (a
            // unit popup among the items) gives the unit of the moment.
            if constexpr (requires {
                              { form.unit() } -> std::convertible_to<geometry::unit>;
                          })
                u = form.unit();
            const bool heard = changed && r.write;
            const std::string before = heard ? r.write(s) : std::string();
            r.apply(form, s, decode ? decode(value) : value, u);
            // A field shows a replayed length with its decimals, the exact
            // length the line carries behind them.
            if (r.length_member) r.length_member(s)->hold_shown(r.decimals);
            if (heard && r.write(s) != before) changed(r.key);
        };
        for (const row& r : rows_) {
            if (r.order != apply_order::first_before || r.place == step_place::kept_out) continue;
            if (const std::string* value = items.find(r.key)) apply_item(r, *value);
        }
        for (const apply_order pass : {apply_order::in_line, apply_order::after}) {
            for (const base::setting_item& item : items.items()) {
                const row* r = find(item.key);
                if (r && r->order == pass) apply_item(*r, item.value);
            }
        }
    }

    // The refusal of the first length field (in the table's order) whose
    // text is not one length its field allows, naming the field as its
    // window captions it and showing what it holds: "Gutter X "2,5" is not
    // a number."; empty when every length field reads whole. Every run asks
    // this before it reads a file, so no writer meets a text it would read
    // as its leading number.
    std::string length_refusal(const Settings& s, geometry::unit u, const key_filter& only = {}) const {
        for (const row& r : rows_) {
            if (r.kind != setting_kind::length || r.repeat || !r.write || (only && !only(r.key)) ||
                !r.read_by(s))
                continue;
            const std::string typed = r.write(s);
            const std::string_view field = r.caption.empty() ? r.key : r.caption;
            if (auto m = sheets::length_refusal(sheets::named_length{field, typed, r.allows}, u); !m.empty())
                return m;
        }
        return {};
    }

    // The same for the fields that hold a number but no length: the first
    // count that is no whole number ("Rows "2,5" is not a whole number."),
    // angle or percentage that is no number, or either outside what its
    // field allows; empty when all read whole.
    std::string number_refusal(const Settings& s, const key_filter& only = {}) const {
        for (const row& r : rows_) {
            if (r.reads == geometry::number_kind::none || r.repeat || !r.write || (only && !only(r.key)) ||
                !r.read_by(s))
                continue;
            const std::string_view field = r.caption.empty() ? r.key : r.caption;
            const std::string typed = r.write(s);
            auto read = geometry::read_typed_number(r.reads, field, typed, r.allows);
            if (read.refusal.empty()) continue;
            if (!r.zero_said.empty() && read.fault == geometry::length_fault::not_above_zero &&
                geometry::whole_number(typed) == 0.0)
                return geometry::field_and_typed(field, typed) + std::string(r.zero_said);
            return std::move(read.refusal);
        }
        return {};
    }
    // The same for the page lists the settings read: the first that names
    // no page the way its field takes it, quoting the field and the text
    // (geometry::page_list_refusal). Before a file is read (no
    // `page_count`) what is no page of any file; for a file of
    // `page_count` pages, what names none of its pages as well.
    // `file` names the file counted, where a run reads more than one.
    std::string page_list_refusal(const Settings& s, std::optional<std::int64_t> page_count,
                                  std::string_view file = {}) const {
        for (const row& r : rows_) {
            if (!r.pages || r.repeat || !r.write || !r.read_by(s)) continue;
            const std::string_view field = r.caption.empty() ? r.key : r.caption;
            if (auto m = geometry::page_list_refusal(field, r.write(s), *r.pages, page_count, file);
                !m.empty())
                return m;
        }
        return {};
    }

    // Both, the lengths first: what every run asks before it reads a file.
    std::string typed_refusal(const Settings& s, geometry::unit u) const {
        if (auto m = length_refusal(s, u); !m.empty()) return m;
        return number_refusal(s);
    }
    // The same for the rows of the keys given alone, in the table's order:
    // what a file that keeps some of the settings (a template) asks before
    // it is saved, as the run asks of them before it reads a file.
    std::string typed_refusal(const Settings& s, geometry::unit u,
                              std::initializer_list<std::string_view> keys) const {
        const key_filter only = [&keys](std::string_view key) {
            for (const std::string_view k : keys)
                if (k == key) return true;
            return false;
        };
        if (auto m = length_refusal(s, u, only); !m.empty()) return m;
        return number_refusal(s, only);
    }

    // The held numbers of the settings that no row declares, found from
    // the type itself (every held number a settings value is made with,
    // its members' members included), not from the rows: each named by
    // the key of the row that holds it undeclared, or by its place in the
    // value where no row holds it. Empty when every one is read whole or
    // refused by name before a run.
    std::vector<std::string> undeclared_held_numbers() const requires std::default_initializable<Settings> {
        geometry::number_census census;
        const Settings s{};
        std::vector<std::string> out;
        for (const void* at : census.within(&s, sizeof s)) {
            const row* holder = nullptr;
            bool declared = false;
            for (const row& r : rows_) {
                if (!r.where || r.where(s) != at) continue;
                holder = &r;
                declared = declared || r.reads != geometry::number_kind::none ||
                           (r.kind == setting_kind::number && !r.caption.empty());
            }
            if (declared) continue;
            const auto offset = static_cast<const char*>(at) - reinterpret_cast<const char*>(&s);
            out.push_back(holder ? std::string(holder->key)
                                 : "the held number at byte " + std::to_string(offset));
        }
        return out;
    }

    // Every length field's text that ends in a unit's name ("2cm", from a
    // hand-edited line into a row that takes its value as written) becomes
    // the length the field would hold once typed, in the preferred unit;
    // every other text stays. A run does this before it reads a field, so
    // no reader meets "2cm" and takes it for the 2 it begins with.
    void hold_typed_units(Settings& s, geometry::unit u) const {
        for (const row& r : rows_) {
            if (r.kind != setting_kind::length || r.repeat) continue;
            if (r.length_member) {
                r.length_member(s)->hold_unit_name(u, r.decimals);
                continue;
            }
            if (!r.text_member) continue;
            std::string& text = *r.text_member(s);
            text = r.held(std::move(text), u);
        }
    }

    const row* find(std::string_view key) const {
        for (const row& r : rows_) {
            if (r.place != step_place::kept_out && base::same_text(r.key, key)) return &r;
        }
        return nullptr;
    }

private:
    std::vector<row> rows_;
};

// The refusal of the first field of `table` that holds a count, an angle
// or a percentage and does not read as one (settings_table::number_refusal),
// as a run's check answers it; nothing when all read whole.
template <typename Settings, typename Form>
std::optional<std::string> number_refusal_of(const settings_table<Settings, Form>& table, const Settings& s) {
    std::string m = table.number_refusal(s);
    if (m.empty()) return std::nullopt;
    return m;
}

// The refusal of the first page list of `table` that names no page
// (settings_table::page_list_refusal), as a run's check answers it.
template <typename Settings, typename Form>
std::optional<std::string> page_list_refusal_of(const settings_table<Settings, Form>& table,
                                                const Settings& s, std::optional<std::int64_t> page_count,
                                                std::string_view file = {}) {
    std::string m = table.page_list_refusal(s, page_count, file);
    if (m.empty()) return std::nullopt;
    return m;
}

// The rows, built by kind. A rule is any callable taking the form and the
// converted value (a form's member function will do); without one the value
// goes straight into the member.
template <typename Settings, typename Form>
struct setting_rows {
    using row = setting_row<Settings, Form>;
    using S = Settings;

    // Runs a rule given as (form, value), (form, settings, value) or
    // (settings, value).
    template <typename Rule, typename V>
    static void run(const Rule& rule, Form& f, S& s, V&& v) {
        if constexpr (std::is_invocable_v<const Rule&, Form&, S&, V>)
            std::invoke(rule, f, s, std::forward<V>(v));
        else if constexpr (std::is_invocable_v<const Rule&, S&, V>)
            std::invoke(rule, s, std::forward<V>(v));
        else
            std::invoke(rule, f, std::forward<V>(v));
    }

    template <typename M>
    static row base_row(std::string_view key, setting_kind kind, M S::*m) {
        row r;
        r.key = key;
        r.kind = kind;
        r.where = [m](const S& s) -> const void* { return &(s.*m); };
        r.copy_member = [m](S& to, const S& from) { to.*m = from.*m; };
        if constexpr (std::is_same_v<M, std::string>) r.text_member = [m](S& s) { return &(s.*m); };
        if constexpr (std::is_same_v<M, bool>) r.tick_member = [m](S& s) { return &(s.*m); };
        if constexpr (std::is_same_v<M, geometry::held_length>) {
            r.length_member = [m](S& s) { return &(s.*m); };
            r.length_text = [m](const S& s) { return (s.*m).line_text(); };
            r.set_length_text = [m](S& s, std::string v) { s.*m = geometry::held_length(std::move(v)); };
        }
        if constexpr (std::is_same_v<M, std::string>) {
            r.length_text = [m](const S& s) { return s.*m; };
            r.set_length_text = [m](S& s, std::string v) { s.*m = std::move(v); };
        }
        if constexpr (std::is_same_v<M, std::vector<std::string>>)
            r.texts_member = [m](S& s) { return &(s.*m); };
        if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, geometry::held_length> ||
                      is_held_number<M>)
            r.set_text = [m](S& s, std::string v) { s.*m = M(std::move(v)); };
        if constexpr (std::is_same_v<M, bool>)
            r.set_whole = [m](S& s, long long v) { s.*m = v != 0; };
        else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>)
            r.set_whole = [m](S& s, long long v) { s.*m = static_cast<M>(v); };
        return r;
    }

    static row text(std::string_view key, std::string S::*m, setting_kind kind = setting_kind::text) {
        // A number is held as a number: `number` builds its rows.
        if (kind == setting_kind::number) throw std::logic_error("a number row holds a held number");
        row r = base_row(key, kind, m);
        r.write = [m](const S& s) { return s.*m; };
        r.apply = [m](Form&, S& s, const std::string& v, geometry::unit) { s.*m = v; };
        return r;
    }
    template <typename Rule>
    static row text(std::string_view key, std::string S::*m, Rule rule,
                    setting_kind kind = setting_kind::text) {
        row r = text(key, m, kind);
        r.apply = [rule](Form& f, S& s, const std::string& v, geometry::unit) { run(rule, f, s, v); };
        return r;
    }
    // A row holding a number that is no length is no row until it says
    // what its field holds, as its window captions it and what it allows
    // beside a number above 0, so that no run reads it by the number its
    // text begins with: a count (a held count), any number (a held number:
    // a size in points, an angle, a percentage), a count or a list its tool
    // reads (a held count or list). A row whose field allows the empty text
    // says beside it what empty means. Each declaration takes only the
    // held kind it names, so a row declared otherwise does not compile.
    template <geometry::number_kind K>
    struct number_row {
        row r;
        // The same row, whose control's change runs `rule` (see
        // setting_row::edited_by).
        template <typename Rule>
        number_row edited_by(Rule rule) && {
            r = std::move(r).edited_by(rule);
            return std::move(*this);
        }
        row counted(std::string_view c, geometry::length_allowance a = geometry::above_zero) &&
            requires(K == geometry::number_kind::whole) {
            return std::move(*this).declared(c, a);
        }
        row numbered(std::string_view c, geometry::length_allowance a = geometry::above_zero) &&
            requires(K == geometry::number_kind::any) {
            return std::move(*this).declared(c, a);
        }
        // A count or, where the text holds "," or ";", a list its tool
        // reads itself.
        row counted_or_listed(std::string_view c, geometry::length_allowance a = geometry::above_zero) &&
            requires(K == geometry::number_kind::whole_or_list) {
            return std::move(*this).declared(c, a);
        }
        // A field its tool reads and refuses itself, by a rule that hangs on
        // other fields (a radius where a radial gradient reads it, an angle
        // else; a scale beside the sheet's lengths). It holds a number all
        // the same.
        row read_by_tool(std::string_view c) && {
            r.caption = c;
            return std::move(r);
        }
        // The same for a field the step leaves out (see `kept_out`).
        row kept_out_read_by_tool(std::string_view c) && {
            r.caption = c;
            r.place = step_place::kept_out;
            return std::move(r);
        }

    private:
        row declared(std::string_view c, geometry::length_allowance a) && {
            r.reads = K;
            r.caption = c;
            r.allows = a;
            return std::move(r);
        }
    };
    template <geometry::number_kind K, typename... Rule>
    static number_row<K> number(std::string_view key, geometry::held_value<K> S::*m, Rule... rule) {
        row r = base_row(key, setting_kind::number, m);
        r.write = [m](const S& s) { return (s.*m).text(); };
        if constexpr (sizeof...(Rule) == 0) {
            r.apply = [m](Form&, S& s, const std::string& v, geometry::unit) {
                s.*m = geometry::held_value<K>(v);
            };
        } else {
            r.apply = [rule...](Form& f, S& s, const std::string& v, geometry::unit) {
                (run(rule, f, s, v), ...);
            };
        }
        return {std::move(r)};
    }
    // The same for a carried member (see `carried`).
    template <geometry::number_kind K>
    static number_row<K> carried_number(std::string_view key, geometry::held_value<K> S::*m) {
        row r = base_row(key, setting_kind::number, m);
        r.write = [m](const S& s) { return (s.*m).text(); };
        r.apply = [m](Form&, S& s, const std::string& v, geometry::unit) {
            s.*m = geometry::held_value<K>(v);
        };
        r.order = apply_order::after;
        return {std::move(r)};
    }
    template <typename... Rule>
    static row colour(std::string_view key, std::string S::*m, Rule... rule) {
        return text(key, m, rule..., setting_kind::colour);
    }
    template <typename... Rule>
    static row list(std::string_view key, std::string S::*m, Rule... rule) {
        return text(key, m, rule..., setting_kind::list);
    }

    static row length(std::string_view key, std::string S::*m) {
        row r = text(key, m, setting_kind::length);
        // A value written with a unit's name is the length it names, at once.
        r.apply = [m](Form&, S& s, const std::string& v, geometry::unit u) {
            s.*m = geometry::held_length::typed_line(v, u);
        };
        return r;
    }
    template <typename Rule>
    static row length(std::string_view key, std::string S::*m, Rule rule) {
        row r = text(key, m, setting_kind::length);
        r.apply = [rule](Form& f, S& s, const std::string& v, geometry::unit u) {
            run(rule, f, s, geometry::held_length::typed_line(v, u));
        };
        return r;
    }

    // A held length: the step line carries its exact length, a replayed or
    // typed text is held as it reads in the unit of the moment (a text
    // ending in a unit's name as the exact length it names).
    static geometry::held_length held_value(const std::string& v, geometry::unit u) {
        return geometry::held_length::typed(v, u);
    }
    static row length(std::string_view key, geometry::held_length S::*m) {
        row r = base_row(key, setting_kind::length, m);
        r.write = [m](const S& s) { return (s.*m).line_text(); };
        r.apply = [m](Form&, S& s, const std::string& v, geometry::unit u) { s.*m = held_value(v, u); };
        return r;
    }
    template <typename Rule>
    static row length(std::string_view key, geometry::held_length S::*m, Rule rule) {
        row r = length(key, m);
        // A rule that takes the held length gets it; one that takes the text
        // holds it itself.
        r.apply = [rule](Form& f, S& s, const std::string& v, geometry::unit u) {
            using H = geometry::held_length;
            if constexpr (std::is_invocable_v<const Rule&, Form&, H> ||
                          std::is_invocable_v<const Rule&, Form&, S&, H> ||
                          std::is_invocable_v<const Rule&, S&, H>)
                run(rule, f, s, held_value(v, u));
            else
                run(rule, f, s, v);
        };
        return r;
    }

    // A length a replay takes as written, with no unit conversion (the
    // tools whose fields convert only when typed into).
    static row plain_length(std::string_view key, std::string S::*m) {
        return text(key, m, setting_kind::length);
    }
    static row plain_length(std::string_view key, geometry::held_length S::*m) {
        row r = length(key, m);
        r.apply = [m](Form&, S& s, const std::string& v, geometry::unit) { s.*m = geometry::held_length(v); };
        return r;
    }

    static row tick(std::string_view key, bool S::*m) {
        row r = base_row(key, setting_kind::tick, m);
        r.write = [m](const S& s) { return base::one_zero(s.*m); };
        r.apply = [m](Form&, S& s, const std::string& v, geometry::unit) { s.*m = base::true_false(v); };
        return r;
    }
    template <typename Rule>
    static row tick(std::string_view key, bool S::*m, Rule rule) {
        row r = tick(key, m);
        r.apply = [rule](Form& f, S& s, const std::string& v, geometry::unit) {
            run(rule, f, s, base::true_false(v));
        };
        return r;
    }

    // A popup row written as its whole number. `rule` reads the raw value,
    // since tools differ in what they make of a row out of range.
    template <typename M, typename Rule>
    static row index(std::string_view key, M S::*m, Rule rule, int rows = 0) {
        row r = base_row(key, setting_kind::row, m);
        r.members = rows;
        r.write = [m](const S& s) { return std::to_string(s.*m); };
        r.apply = [rule](Form& f, S& s, const std::string& v, geometry::unit u) {
            if constexpr (std::is_invocable_v<Rule, Form&, S&, const std::string&, geometry::unit>)
                std::invoke(rule, f, s, v, u);
            else if constexpr (std::is_invocable_v<Rule, Form&, S&, const std::string&>)
                std::invoke(rule, f, s, v);
            else
                std::invoke(rule, f, v);
        };
        return r;
    }

    // A radio group kept as the index of its chosen member: each member the
    // value ticks is chosen in turn through `choose(form, settings, member)`,
    // as clicks would; without a rule the index is set.
    template <typename M>
    static row radio(std::string_view key, M S::*m, int members) {
        return radio(key, m, members, [m](Form&, S& s, int member) { s.*m = static_cast<M>(member); });
    }
    template <typename M, typename Choose>
    static row radio(std::string_view key, M S::*m, int members, Choose choose) {
        row r = base_row(key, setting_kind::radio, m);
        r.members = members;
        r.write = [m, members](const S& s) { return base::radio_value(static_cast<int>(s.*m), members); };
        r.apply = [choose, members](Form& f, S& s, const std::string& v, geometry::unit) {
            base::select_members(v, members, [&](int member) { run(choose, f, s, member); });
        };
        return r;
    }

    // Any other shape: the row's own writer and reader over member `m`.
    template <typename M, typename Write, typename Apply>
    static row custom(std::string_view key, setting_kind kind, M S::*m, Write write, Apply apply,
                      int members = 0) {
        row r = base_row(key, kind, m);
        r.members = members;
        r.write = write;
        r.apply = [apply](Form& f, S& s, const std::string& v, geometry::unit u) {
            if constexpr (std::is_invocable_v<Apply, Form&, S&, const std::string&, geometry::unit>)
                std::invoke(apply, f, s, v, u);
            else
                std::invoke(apply, f, s, v);
        };
        return r;
    }

    // An item the step writes with the same value every time, whose replay
    // still runs `rule` (a popup the window rests on its first row); it
    // lives in no member.
    template <typename Rule>
    static row fixed(std::string_view key, setting_kind kind, std::string_view value, Rule rule,
                     int members = 0) {
        row r;
        r.key = key;
        r.kind = kind;
        r.members = members;
        r.where = [](const S&) -> const void* { return nullptr; };
        r.write = [value](const S&) { return std::string(value); };
        r.apply = [rule](Form& f, S& s, const std::string& v, geometry::unit) { run(rule, f, s, v); };
        return r;
    }

    // `first`'s key written again where `when` holds; a replay applies it as
    // it applied the first.
    template <typename When>
    static row again(const row& first, When when) {
        row r = first;
        r.written_when = when;
        r.repeat = true;
        return r;
    }

    // A member the Parts' items leave out though the output reads it:
    // written after those items, and applied as recorded once every other
    // item of the line and its rules have run, so that no rule on the way
    // (a ticked page number moving the margins, a section choice resetting
    // a box) undoes it. Lines recorded without it keep the window's value.
    template <typename M>
    static row carried(std::string_view key, M S::*m, setting_kind kind = carried_kind<M>(),
                       int members = 0) {
        row r = base_row(key, kind, m);
        r.members = members;
        if constexpr (std::is_same_v<M, bool>) {
            r.write = [m](const S& s) { return base::one_zero(s.*m); };
            r.apply = [m](Form&, S& s, const std::string& v, geometry::unit) { s.*m = base::true_false(v); };
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (kind == setting_kind::number) throw std::logic_error("a number row holds a held number");
            r.write = [m](const S& s) { return s.*m; };
            r.apply = [m](Form&, S& s, const std::string& v, geometry::unit) { s.*m = v; };
        } else if constexpr (std::is_same_v<M, geometry::held_length>) {
            r.write = [m](const S& s) { return (s.*m).line_text(); };
            r.apply = [m](Form&, S& s, const std::string& v, geometry::unit) {
                s.*m = geometry::held_length(v);
            };
        } else {
            static_assert(std::is_integral_v<M>, "a carried member is a tick, a text or a row");
            r.write = [m](const S& s) { return std::to_string(s.*m); };
            r.apply = [m, members](Form&, S& s, const std::string& v, geometry::unit) {
                // A row the popup lacks keeps the window's row.
                const int rows = members > 0 ? members : std::numeric_limits<int>::max();
                if (const auto row = geometry::popup_row(v, rows)) s.*m = static_cast<M>(*row);
            };
        }
        r.order = apply_order::after;
        return r;
    }
    template <typename M>
    static constexpr setting_kind carried_kind() {
        if constexpr (std::is_same_v<M, bool>)
            return setting_kind::tick;
        else if constexpr (std::is_same_v<M, std::string>)
            return setting_kind::text;
        else if constexpr (std::is_same_v<M, geometry::held_length>)
            return setting_kind::length;
        else
            return setting_kind::row;
    }

    // A member the step does not carry; the table says why beside the row.
    template <typename M>
    static row kept_out(std::string_view name, M S::*m) {
        row r = base_row(name, setting_kind::text, m);
        r.place = step_place::kept_out;
        return r;
    }
};

}  // namespace orvane::scripts
