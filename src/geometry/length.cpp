#include "geometry/length.h"

#include <cmath>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/fitting.h"
#include "geometry/held_number.h"
#include "geometry/number_text.h"
#include "geometry/page_limit.h"

namespace orvane::geometry {

namespace {

bool is_max_or_min_text(std::string_view t) { return base::same_text(t, "max") || base::same_text(t, "min"); }

// What bounds a number beside its row's `most`: a length is no longer than a
// page can be, in its unit; a plain number no larger than that in points; a
// count has no bound of the house's.
enum class house_bound { length, plain, none };

std::string refusal_text(std::string_view field, std::string_view t, length_fault fault,
                         const length_allowance& a = {}, house_bound bound = house_bound::none,
                         unit u = unit::mm) {
    if (fault == length_fault::empty) return std::string(field) + " is empty.";
    if (fault == length_fault::above_most)
        return field_and_typed(field, t) + " is more than " + short_number(a.most) + ".";
    if (fault == length_fault::past_longest) {
        if (bound == house_bound::length)
            return field_and_typed(field, t) + " is longer than a PDF page can be (" + format_most_text(u) +
                   ").";
        const std::string most = short_number(base::limits::max_length_points);
        return field_and_typed(field, t) + (t.starts_with('-') ? " is less than -" : " is more than ") +
               most + ".";
    }
    const char* what = fault == length_fault::not_a_number ? " is not a number."
                       : fault == length_fault::not_whole  ? " is not a whole number."
                       : fault == length_fault::below_zero ? " is less than 0."
                                                           : " is not more than 0.";
    return field_and_typed(field, t) + what;
}

}  // namespace

namespace detail {
std::vector<const void*>*& number_census() {
    thread_local std::vector<const void*>* census = nullptr;
    return census;
}
}  // namespace detail

std::string field_and_typed(std::string_view field, std::string_view typed) {
    const std::string_view t = base::trim_blanks(typed);
    // A pasted page of text would not fit on the screen; the cut falls
    // between two characters, never inside one.
    std::size_t shown = 24;
    while (shown < t.size() && (static_cast<unsigned char>(t[shown]) & 0xC0) == 0x80) --shown;
    const std::string_view kept = t.size() > 24 ? t.substr(0, shown) : t;
    // A control byte (a hand-edited script's) shows as nothing on screen:
    // "1" and a byte 1 would read as a valid "1". Each is shown as \xNN.
    std::string cut;
    for (const char c : kept) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) {
            cut += c;
            continue;
        }
        constexpr char hex[] = "0123456789ABCDEF";
        cut += "\\x";
        cut += hex[b >> 4];
        cut += hex[b & 0x0F];
    }
    if (kept.size() < t.size()) cut += "...";
    return std::string(field) + " \"" + cut + "\"";
}

std::optional<double> length_in(std::string_view typed, unit u) {
    const std::string_view t = base::trim_blanks(typed);
    std::optional<double> v;
    if (const auto named = unit_of_ending(t)) {
        const auto number = whole_number(t.substr(0, t.size() - 2));
        if (number) v = between_units(*number, *named, u);
    } else {
        v = whole_number(t);
    }
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

namespace {

length_reading read_bounded(std::string_view field, std::string_view typed, unit u, length_allowance a,
                            house_bound bound) {
    length_reading r;
    const std::string_view t = base::trim_blanks(typed);
    auto refuse = [&](length_fault f) {
        r.fault = f;
        r.refusal = refusal_text(field, t, f, a, bound, u);
        return r;
    };
    if (t.empty() || (a.max_min && is_max_or_min_text(t))) {
        if (t.empty() && !a.empty) return refuse(length_fault::empty);
        r.value = 0;
        return r;
    }
    const auto v = length_in(t, u);
    if (!v) return refuse(length_fault::not_a_number);
    if (!(*v > 0 || (*v == 0 && a.zero) || a.negative))
        return refuse(a.zero ? length_fault::below_zero : length_fault::not_above_zero);
    if (a.most > 0 && *v > a.most) return refuse(length_fault::above_most);
    // A length past what a page can be (a size typed with a few digits too
    // many) would draw marks and pages no reader shows, or none at all.
    const double points = bound == house_bound::length ? to_points(*v, u) : *v;
    if (a.most == 0 && bound != house_bound::none &&
        !fits_within(std::fabs(points), base::limits::max_length_points))
        return refuse(length_fault::past_longest);
    r.value = to_points(*v, u);
    return r;
}

// A plain number (no unit's name) under `bound`.
length_reading read_plain(std::string_view field, std::string_view typed, length_allowance a,
                          house_bound bound) {
    const std::string_view t = base::trim_blanks(typed);
    if (!t.empty() && unit_of_ending(t) && !(a.max_min && is_max_or_min_text(t))) {
        length_reading r;
        r.fault = length_fault::not_a_number;
        r.refusal = refusal_text(field, t, r.fault);
        return r;
    }
    return read_bounded(field, typed, unit::mm, a, bound);
}

}  // namespace

length_reading read_length(std::string_view field, std::string_view typed, unit u, length_allowance a) {
    return read_bounded(field, typed, u, a, house_bound::length);
}

length_reading read_plain_number(std::string_view field, std::string_view typed, length_allowance a) {
    return read_plain(field, typed, a, house_bound::plain);
}

length_reading read_whole_number(std::string_view field, std::string_view typed, length_allowance a) {
    length_reading r = read_plain(field, typed, a, house_bound::none);
    const std::string_view t = base::trim_blanks(typed);
    if (r.fault != length_fault::not_a_number && (t.empty() || (a.max_min && is_max_or_min_text(t))))
        return r;
    // A fraction or a text that is no number at all is no count either; the
    // sign is judged only of a count.
    const auto v = whole_number(t);
    if (!v || !std::isfinite(*v) || std::trunc(*v) != *v) {
        r.value.reset();
        r.fault = length_fault::not_whole;
        r.refusal = refusal_text(field, t, r.fault);
        return r;
    }
    if (r.value) r.value = *v;
    return r;
}

length_reading read_typed_number(number_kind kind, std::string_view field, std::string_view typed,
                                 length_allowance a) {
    if (kind == number_kind::whole_or_list && typed.find_first_of(",;") != std::string_view::npos) return {};
    if (kind == number_kind::whole || kind == number_kind::whole_or_list)
        return read_whole_number(field, typed, a);
    if (kind == number_kind::any) return read_plain_number(field, typed, a);
    return {};
}

std::string exact_length_text(double v, int decimals) {
    // A conversion between units leaves binary noise far below any length
    // a press can tell apart.
    constexpr double noise = 1e-9;
    std::string fixed = fixed_number(v, decimals);
    if (const auto back = whole_number(fixed); back && std::fabs(*back - v) <= noise) return fixed;
    return short_number(v);
}

}  // namespace orvane::geometry

namespace orvane::geometry {

held_length held_length::exactly(double value, int decimals) {
    held_length h(fixed_number(value, decimals));
    if (exact_length_text(value, decimals) != h.text_) h.exact_ = value;
    return h;
}

std::optional<double> held_length::value(unit u) const {
    if (exact_) return exact_;
    return length_in(text_, u);
}

std::optional<double> held_length::plain_value() const {
    if (exact_) return exact_;
    return whole_number(text_);
}

bool held_length::operator==(const held_length& other) const {
    const auto a = plain_value(), b = other.plain_value();
    if (a && b) return *a == *b;
    return !a && !b && text_ == other.text_;
}

double held_length::magnitude(unit u) const { return std::fabs(points(u)); }

std::string held_length::line_text() const { return exact_ ? exact_length_text(*exact_) : text_; }

void held_length::convert(unit from, unit to) {
    // Into the unit in use as well: the field then shows two decimals.
    if (const auto v = value(from)) *this = exactly(from == to ? *v : between_units(*v, from, to));
}

void held_length::hold_shown(int decimals) {
    if (exact_) return;
    const auto v = whole_number(text_);
    if (!v || !std::isfinite(*v)) return;
    const std::string_view t = base::trim_blanks(text_);
    const std::size_t point = t.find('.');
    if (point == std::string_view::npos || t.size() - point - 1 <= static_cast<std::size_t>(decimals)) return;
    std::string as_typed = std::move(text_);
    *this = exactly(*v, decimals);
    typed_ = std::move(as_typed);
}

bool held_length::reshown(std::string shown) {
    if (exact_ || shown == text_) return false;
    const auto now = whole_number(text_), then = whole_number(shown);
    if (!now || !then || *now != *then) return false;
    if (typed_.empty()) typed_ = std::move(text_);
    text_ = std::move(shown);
    return true;
}

std::optional<held_length> held_length::naming_unit(std::string_view text, unit u, int decimals) {
    if (!unit_of_ending(text)) return std::nullopt;
    const std::string_view t = base::trim_blanks(text);
    if (is_max_or_min_text(t)) return std::nullopt;
    if (base::trim_blanks(t.substr(0, t.size() - 2)).empty()) return held_length();
    const auto v = length_in(t, u);
    if (!v) return std::nullopt;
    return exactly(*v, decimals);
}

std::string held_length::typed_line(std::string text, unit u, int decimals) {
    if (auto held = naming_unit(text, u, decimals)) return held->line_text();
    return text;
}

void held_length::hold_entered(unit u, int decimals) {
    if (const auto held = naming_unit(text_, u, decimals); held && held->empty())
        clear();
    else
        hold_unit_name(u, decimals);
}

void held_length::hold_unit_name(unit u, int decimals) {
    // A text that comes in whole: blanks at its end hide no unit's name,
    // and a unit's name alone stays, for the run to refuse as written.
    auto held = naming_unit(base::trim_blanks(text_), u, decimals);
    if (held && !held->empty()) {
        std::string as_typed = std::move(text_);
        *this = std::move(*held);
        typed_ = std::move(as_typed);
    }
}

}  // namespace orvane::geometry
