// Link annotations and the other destination holders in the ordinary object
// copy (new_object), the rectangle steps of the resize and scale tools, and
// the double-width page boxes (replace_size).

#include <algorithm>
#include <cmath>

#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/bookmarks.h"
#include "pdf/copy_writer.h"
#include "pdf/destination_value.h"
#include "pdf/field_appearance.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_reader.h"
#include "pdf/page_text.h"

namespace orvane::pdf {

namespace {

// The destination array's page pointed at its new page, in place; nullopt
// when the array names no page that a new page shows.
std::optional<std::string> repoint(std::string_view text, std::string_view array,
                                   const page_mapping& mapping) {
    const auto page = page_of_destination(array);
    if (!page) return std::nullopt;
    const auto new_ref = mapping.find(page->text());
    if (!new_ref) return std::nullopt;
    return splice(text, page->span, *new_ref);
}

}  // namespace

bool carry_over::lost_destination(std::string_view array) const {
    if (!mapping_.drops_unshown()) return false;
    const auto page = page_of_destination(array);
    return page && !mapping_.find(page->text());
}

namespace {

// A destination array (of these items): a page reference followed by one of
// the view names, which nothing but a destination looks like. The name is
// looked at first, so that a long array of anything else is read only once.
bool is_destination_array(std::string_view value, const std::vector<std::string_view>& items) {
    return items.size() >= 2 && is_fit_name(items[1]) && page_of_destination(value);
}

// How deep destinations are looked for inside one object. A catalog that
// holds its name tree in place reaches a destination array five levels down
// (/Names << /Dests << /Names [(a) << /D [...] >>] >> >>).
constexpr int destination_search_depth = 10;

struct page_replacement {
    std::string_view span;  // the page reference inside the object text
    std::string_view new_reference;
};

// Every destination array inside `value` whose page a new page shows: the
// value itself, or nested in arrays and dictionary values. This finds the
// destinations written in place by producers that put no destination into
// an object of its own: the entries of a /Dests dictionary, the /Names
// arrays of a name tree (or a whole tree inside the catalog), go-to actions
// and outline items. The /D of an action other than a go-to names a page of
// another file and is left alone.
void find_destination_pages(std::string_view value, const page_mapping& mapping, int depth,
                            std::vector<page_replacement>& found) {
    if (depth > destination_search_depth || value.empty()) return;
    const auto nested = [](std::string_view v) {
        return !v.empty() && (v.front() == '[' || v.substr(0, 2) == "<<");
    };
    if (value.front() == '[') {
        const std::vector<std::string_view> items = array_items(value);
        if (is_destination_array(value, items)) {
            const auto page = page_of_destination(value);
            if (const auto new_ref = mapping.find(page->text()))
                found.push_back({page->span, *new_ref});
            else if (mapping.drops_unshown())
                found.push_back({value, "null"});
            return;
        }
        for (std::string_view item : items)
            if (nested(item)) find_destination_pages(item, mapping, depth + 1, found);
        return;
    }
    if (value.substr(0, 2) != "<<") return;
    const auto kind = dict_value(value, "S");
    const bool other_action = kind && *kind != "/GoTo";
    for (const auto& [key, entry] : dict_entries(value)) {
        if (other_action && (key == "D" || key == "Dest")) continue;
        if (nested(entry)) find_destination_pages(entry, mapping, depth + 1, found);
    }
}

// `text` with every found page reference replaced; nullopt when none was.
std::optional<std::string> replace_pages(std::string_view text, std::vector<page_replacement> found) {
    if (found.empty()) return std::nullopt;
    std::sort(found.begin(), found.end(), [](const page_replacement& a, const page_replacement& b) {
        return a.span.data() < b.span.data();
    });
    std::string out;
    out.reserve(text.size() + 16 * found.size());
    std::size_t at = 0;
    for (const page_replacement& r : found) {
        const std::size_t start = static_cast<std::size_t>(r.span.data() - text.data());
        if (start < at) continue;
        out.append(text.substr(at, start - at));
        out.append(r.new_reference);
        at = start + r.span.size();
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace

std::optional<std::string> repoint_destinations(std::string_view text, const page_mapping& mapping) {
    if (mapping.empty()) return std::nullopt;
    const std::string_view value = object_value(text);
    if (value.empty()) return std::nullopt;
    // A stream's dictionary holds no destination; its data stay untouched.
    if (value.front() != '[' && find_stream_data(text)) return std::nullopt;
    std::vector<page_replacement> found;
    find_destination_pages(value, mapping, 0, found);
    return replace_pages(text, std::move(found));
}

link_rectangle resize_link_shift(const resize_link_fields& f) {
    link_rectangle r;
    if (base::trim_blanks(f.leftm).empty() && base::trim_blanks(f.bottomm).empty()) return r;
    r.how = link_rectangle::kind::shift;
    const auto in_points = [&](const std::string& field, bool signed_value) {
        const double length = geometry::read_number(field);
        return geometry::read_number(signed_value ? geometry::spoints(length, f.unit)
                                                  : geometry::points(length, f.unit));
    };
    if (f.setsize == 0) {
        r.dx = in_points(f.leftm, true);
        r.dy = in_points(f.bottomm, true);
        return r;
    }
    switch (f.setsize) {
        case 1:
            r.dx = in_points(f.leftm, false) - f.pg_width;
            r.dy = in_points(f.rightm, false) - f.pg_height;
            break;
        case 2:
            r.dx = f.max_wd - f.pg_width;
            r.dy = f.max_ht - f.pg_height;
            break;
        case 3:
            r.dx = f.min_wd - f.pg_width;
            r.dy = f.min_ht - f.pg_height;
            break;
        default: break;
    }
    const std::int64_t anchor = std::clamp<std::int64_t>(f.anchor_index, 0, 8);
    switch (anchor % 3) {
        case 0: r.dx = 0; break;
        case 1: r.dx /= 2; break;
        default: break;
    }
    switch (anchor / 3) {
        case 1: r.dy /= 2; break;
        case 2: r.dy = 0; break;
        default: break;
    }
    return r;
}

link_rectangle scale_link_factors(double csfh, double csfv) {
    link_rectangle r;
    // Factors of 0 (never computed) would shrink every link to a point.
    if (!(std::isfinite(csfh) && std::isfinite(csfv) && csfh > 0 && csfv > 0)) return r;
    r.how = link_rectangle::kind::scale;
    r.sx = csfh;
    r.sy = csfv;
    return r;
}

link_rectangle placed_link(const placement& m) {
    link_rectangle r;
    if (!is_usable(m) || m == placement{}) return r;
    r.how = link_rectangle::kind::place;
    r.matrix = m;
    return r;
}

link_rectangle placed_link(double ox, double oy, double sx, double sy, double dx, double dy) {
    if (!(std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0)) return {};
    return placed_link(then(then(translation(-ox, -oy), scaling(sx, sy)), translation(dx, dy)));
}

std::optional<std::string> transform_rect(std::string_view rect_value, const link_rectangle& how) {
    if (how.how == link_rectangle::kind::none) return std::nullopt;
    if (how.how == link_rectangle::kind::place) return place_rect(rect_value, how.matrix);
    const std::vector<std::string_view> items = array_items(rect_value);
    if (items.size() < 4) return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) v[i] = geometry::read_number(items[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i) {
        const bool x = i % 2 == 0;
        if (how.how == link_rectangle::kind::shift)
            v[i] += x ? how.dx : how.dy;
        else
            v[i] *= x ? how.sx : how.sy;
        if (!std::isfinite(v[i])) return std::nullopt;
    }
    return "[" + geometry::fixed_number(v[0], 2) + " " + geometry::fixed_number(v[1], 2) + " " +
           geometry::fixed_number(v[2], 2) + " " + geometry::fixed_number(v[3], 2) + "]";
}

std::string replace_size(std::string_view page_text, double pg_width, double pg_height) {
    const std::string box =
        "[0 0 " + geometry::short_number(2 * pg_width) + " " + geometry::short_number(pg_height) + "]";
    const std::string clean = without_comments(page_text);
    object_text_parts parts = parse_object_text(clean);
    for (std::string_view key : {"MediaBox", "BleedBox", "ArtBox", "CropBox", "TrimBox"})
        parts.value.set(key, pdf_object::of(box), blanks_after::dropped);
    return parts.write();
}

const std::unordered_map<std::int64_t, std::int64_t>& carry_over::annotation_pages() {
    if (annotation_pages_) return *annotation_pages_;
    annotation_pages_.emplace();
    annotation_items_.assign(state_.pages.size(), {});
    for (std::size_t k = 0; k < state_.pages.size(); ++k) {
        const std::string page(object_text(reference_number(state_.pages[k])));
        std::string annots(dict_value(page, "Annots").value_or(""));
        // An /Annots array kept as an object of its own lists the page's
        // annotations all the same.
        if (const auto ref = as_reference(annots))
            annots = std::string(object_value(object_text(ref->number)));
        if (annots.empty() || annots.front() != '[') continue;
        for (std::string_view item : array_items(annots)) {
            annotation_items_[k].push_back(single_space(item));
            if (const auto ref = as_reference(item))
                annotation_pages_->emplace(ref->number, static_cast<std::int64_t>(k));
        }
    }
    return *annotation_pages_;
}

const std::vector<std::string>& carry_over::annotation_items(std::size_t page) {
    static const std::vector<std::string> none;
    annotation_pages();
    return page < annotation_items_.size() ? annotation_items_[page] : none;
}

void carry_over::set_link_options(link_options options) {
    links_ = std::move(options);
    appearance_pages_.clear();
    const bool per_page = !links_.per_page.empty();
    if (per_page || (links_.pages != link_pages::all && links_.rectangle.how != link_rectangle::kind::none))
        annotation_pages();
    if (per_page) find_turned_appearances();
}

namespace {

// Whether two placements turn or mirror a page the same way, whatever they
// scale it by: a viewer fits an appearance's box into its /Rect anyway.
bool same_turn(const placement& m, const placement& n) {
    const auto sign = [](double v) { return (v > 1e-9) - (v < -1e-9); };
    return sign(m.a) == sign(n.a) && sign(m.b) == sign(n.b) && sign(m.c) == sign(n.c) &&
           sign(m.d) == sign(n.d);
}

}  // namespace

placement carry_over::turn_of(std::int64_t page) const {
    const auto k = static_cast<std::size_t>(page);
    if (page < 0 || k >= links_.per_page.size() || links_.per_page[k].how != link_rectangle::kind::place)
        return {};
    const placement& m = links_.per_page[k].matrix;
    return {m.a, m.b, m.c, m.d, 0, 0};
}

void carry_over::find_turned_appearances() {
    appearance_copies_.clear();
    copy_for_page_.clear();
    // Where no page turns, every appearance stays as it is.
    if (std::none_of(links_.per_page.begin(), links_.per_page.end(), [](const link_rectangle& step) {
            return step.how == link_rectangle::kind::place && !keeps_orientation(step.matrix);
        }))
        return;
    // Each appearance with the pages whose annotations show it, and whether
    // one shows it now (its normal appearance, in the state /AS chooses).
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> pages_of;
    std::unordered_set<std::int64_t> shown;
    // Every page that lists an annotation shows its appearances: one that
    // several pages share takes a copy for each placement.
    std::vector<std::pair<std::int64_t, std::int64_t>> listings;
    annotation_pages();
    for (std::size_t k = 0; k < annotation_items_.size() && k < links_.per_page.size(); ++k)
        for (const std::string& item : annotation_items_[k])
            if (const auto ref = as_reference(item))
                listings.emplace_back(ref->number, static_cast<std::int64_t>(k));
    for (const auto& entry : listings) {
        // Plain names, not a structured binding: the lambda below captures them.
        const auto& annotation = entry.first;
        const auto page = entry.second;
        const std::string_view value = object_value(object_text(annotation));
        if (value.substr(0, 2) != "<<") continue;
        const auto ap = dict_value(value, "AP");
        if (!ap || ap->substr(0, 2) != "<<") continue;
        const std::string_view as = dict_value(value, "AS").value_or("");
        const auto note = [&](std::string_view stream, bool now) {
            const auto ref = as_reference(stream);
            if (!ref) return;
            pages_of[ref->number].push_back(page);
            if (now) shown.insert(ref->number);
        };
        // Each appearance is a stream, or a dictionary of streams by state
        // (a check box's /Off and /Yes).
        for (const auto& [kind, streams] : dict_entries(*ap)) {
            if (kind != "N" && kind != "R" && kind != "D") continue;
            if (streams.substr(0, 2) != "<<") {
                note(streams, kind == "N");
                continue;
            }
            for (const auto& [state, stream] : dict_entries(streams))
                note(stream, kind == "N" && as.size() == state.size() + 1 && as.substr(1) == state);
        }
    }
    // Walked by number, so the copies take the same numbers on every run.
    std::vector<std::int64_t> streams;
    streams.reserve(pages_of.size());
    for (const auto& entry : pages_of) streams.push_back(entry.first);
    std::sort(streams.begin(), streams.end());
    for (const std::int64_t stream : streams) {
        std::vector<std::int64_t>& pages = pages_of[stream];
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        const placement own = turn_of(pages.front());
        if (!keeps_orientation(own)) appearance_pages_.emplace(stream, pages.front());
        const std::size_t first_copy = appearance_copies_.size();
        for (const std::int64_t page : pages) {
            const placement turn = turn_of(page);
            if (same_turn(turn, own)) continue;
            std::size_t c = first_copy;
            while (c < appearance_copies_.size() && !same_turn(turn_of(appearance_copies_[c].page), turn))
                ++c;
            if (c == appearance_copies_.size())
                appearance_copies_.push_back({stream, page, 0, shown.count(stream) != 0});
            copy_for_page_.emplace(std::make_pair(stream, page), c);
        }
    }
}

void carry_over::take_free_numbers(const std::vector<std::int64_t>& free_numbers) {
    // The appearances shown now come first: a state a viewer shows only
    // when the field changes matters less than what the page prints.
    std::size_t next = 0;
    for (const bool now : {true, false}) {
        for (appearance_copy& copy : appearance_copies_) {
            if (copy.shown != now || copy.number != 0) continue;
            if (next < free_numbers.size())
                copy.number = free_numbers[next++];
            else if (next_copy_number_ > 0)
                copy.number = next_copy_number_++;
        }
    }
}

std::vector<std::pair<std::int64_t, std::string>> carry_over::appearance_copies() {
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const appearance_copy& copy : appearance_copies_) {
        if (copy.number == 0) continue;
        // Copied: a later lookup may replace the buffer it is read from.
        std::string text(object_text(copy.stream));
        const auto header = read_object_header(text, skip_white_space(text, 0));
        if (!header || !find_stream_data(text)) continue;
        const placement turn = turn_of(copy.page);
        if (!keeps_orientation(turn)) {
            if (auto turned = turn_appearance(text, turn)) text = std::move(*turned);
        }
        out.emplace_back(copy.number, std::to_string(copy.number) + " 0 obj" + text.substr(header->body));
    }
    return out;
}

std::optional<std::string> carry_over::with_appearance_copies(std::string_view text,
                                                              std::int64_t page) const {
    if (copy_for_page_.empty()) return std::nullopt;
    const auto ap = dict_value(text, "AP");
    if (!ap || ap->substr(0, 2) != "<<") return std::nullopt;
    bool changed = false;
    const auto copied = [&](std::string_view stream) -> std::string {
        const auto ref = as_reference(stream);
        if (!ref) return std::string(stream);
        const auto it = copy_for_page_.find({ref->number, page});
        if (it == copy_for_page_.end() || appearance_copies_[it->second].number == 0)
            return std::string(stream);
        changed = true;
        return std::to_string(appearance_copies_[it->second].number) + " 0 R";
    };
    std::string rebuilt = "<<";
    for (const auto& [kind, streams] : dict_entries(*ap)) {
        rebuilt += "/" + std::string(kind) + " ";
        if (kind != "N" && kind != "R" && kind != "D") {
            rebuilt += streams;
        } else if (streams.substr(0, 2) == "<<") {
            rebuilt += "<<";
            for (const auto& [state, stream] : dict_entries(streams))
                rebuilt += "/" + std::string(state) + " " + copied(stream) + " ";
            rebuilt += ">>";
        } else {
            rebuilt += copied(streams);
        }
        rebuilt += ' ';
    }
    rebuilt += ">>";
    if (!changed) return std::nullopt;
    return with_entry(text, "AP", pdf_object::of(rebuilt));
}

bool carry_over::link_selected(std::int64_t n) {
    if (links_.pages == link_pages::all) return true;
    const auto& on = annotation_pages();
    const auto it = on.find(n);
    if (it == on.end()) return false;
    const std::int64_t p = it->second;
    switch (links_.pages) {
        case link_pages::odd: return p % 2 == 0;
        case link_pages::even: return p % 2 == 1;
        case link_pages::selected: return geometry::fenced_selects(links_.selected, p + 1);
        default: return true;
    }
}

const link_rectangle* carry_over::link_step(std::int64_t n) {
    if (!links_.per_page.empty()) {
        const auto& on = annotation_pages();
        const auto it = on.find(n);
        if (it == on.end() || it->second < 0) return nullptr;
        const auto page = static_cast<std::size_t>(it->second);
        if (page >= links_.per_page.size() || links_.per_page[page].how == link_rectangle::kind::none)
            return nullptr;
        return &links_.per_page[page];
    }
    if (links_.rectangle.how == link_rectangle::kind::none || !link_selected(n)) return nullptr;
    return &links_.rectangle;
}

std::optional<std::string> carry_over::new_object(std::int64_t n, std::string_view text) {
    const std::string_view value = object_value(text);
    if (value.empty()) return std::nullopt;
    // An appearance of an annotation on a turned or mirrored page turns with it.
    if (const auto it = appearance_pages_.find(n); it != appearance_pages_.end())
        return turn_appearance(text, links_.per_page[static_cast<std::size_t>(it->second)].matrix);
    // A destination array of its own, or an array of a name tree's names
    // and their destinations.
    if (value.front() == '[') return repoint_destinations(text, mapping_);
    if (value.substr(0, 2) != "<<") return std::nullopt;

    const std::string_view subtype = dict_value(value, "Subtype").value_or("");
    // Go-to actions, named destinations' dictionaries, /Dests dictionaries
    // and name-tree leaves: every destination they hold, in place or not.
    if (subtype.empty()) return repoint_destinations(text, mapping_);
    const bool listed = !links_.per_page.empty() && annotation_pages().count(n) != 0;
    if (lost_action_links_.count(n) != 0) {
        // The link keeps no action that leads nowhere, which viewers would
        // warn of.
        const std::string kept = without_key(without_comments(text), "A");
        auto placed = placed_annotation_text(kept, object_value(kept), link_step(n),
                                             listed ? annotation_pages().at(n) : -1, {}, listed);
        return placed ? std::move(placed) : kept;
    }
    return placed_annotation_text(text, value, link_step(n), listed ? annotation_pages().at(n) : -1, {},
                                  listed);
}

std::optional<std::string> carry_over::placed_annotation_text(std::string_view text, std::string_view value,
                                                              const link_rectangle* step, std::int64_t page,
                                                              std::string_view owner, bool listed) {
    const std::string_view subtype = dict_value(value, "Subtype").value_or("");
    // Its /P at its new page: the one given, or the one that shows its page.
    const auto new_owner = [&](std::string_view t) -> std::optional<std::string> {
        if (links_.per_page.empty()) return std::nullopt;
        if (owner.empty()) return repoint_owner(t);
        if (!dict_value(t, "P")) return std::nullopt;
        return with_entry(t, "P", pdf_object::of(std::string(owner)));
    };
    if (!base::same_text(subtype, "/Link")) {
        // Another annotation (/Type is optional on one a page lists) keeps
        // its keys as they stand (a /Dest means nothing on it) but moves
        // with its page's content; the go-to actions it runs follow their
        // pages.
        if (!listed && !base::same_text(dict_value(value, "Type").value_or(""), "/Annot"))
            return std::nullopt;
        std::string out(text);
        bool changed = false;
        if (step && !links_.per_page.empty()) {
            if (auto placed = place_annotation(with_own_da(out, *step), step->matrix)) {
                out = std::move(*placed);
                changed = true;
            }
        }
        if (auto moved_owner = new_owner(out)) {
            out = std::move(*moved_owner);
            changed = true;
        }
        if (page >= 0) {
            if (auto copies = with_appearance_copies(out, page)) {
                out = std::move(*copies);
                changed = true;
            }
        }
        std::vector<page_replacement> found;
        for (std::string_view key : {"A", "AA"})
            if (const auto action = dict_value(out, key)) find_destination_pages(*action, mapping_, 0, found);
        if (auto moved = replace_pages(out, std::move(found))) return moved;
        if (!changed) return std::nullopt;
        return out;
    }

    // Values are put back straight after their key: a comment before one
    // would take the new value into itself.
    std::string out = without_comments(text);
    bool changed = false;
    if (step && step->how == link_rectangle::kind::place) {
        if (auto placed = place_annotation(out, step->matrix)) {
            out = std::move(*placed);
            changed = true;
        }
    } else if (step) {
        if (const auto rect = dict_value(out, "Rect")) {
            if (const auto moved = transform_rect(*rect, *step)) {
                out = with_entry(out, "Rect", pdf_object::of(*moved));
                changed = true;
            }
        }
    }
    if (const auto dest = dict_value(out, "Dest")) {
        // Written back single-spaced, as the copy has always written it.
        const std::string spaced = one_line_value(*dest);
        if (!spaced.empty() && spaced.front() == '[') {
            if (lost_destination(spaced)) {
                out = without_key(out, "Dest");
                changed = true;
            } else if (const auto moved = repoint(spaced, spaced, mapping_)) {
                out = with_entry(out, "Dest", pdf_object::of(*moved));
                changed = true;
            }
        } else if (const auto ref = as_reference(spaced); ref && ref->generation == 0) {
            // A page reference written without its array.
            if (const auto new_ref = mapping_.find(std::to_string(ref->number) + " 0 R")) {
                out = with_entry(out, "Dest", pdf_object::of(std::string(*new_ref)));
                changed = true;
            } else if (mapping_.drops_unshown()) {
                out = without_key(out, "Dest");
                changed = true;
            }
        } else if (lost_named_destination(spaced)) {
            out = without_key(out, "Dest");
            changed = true;
        }
    }
    if (const auto action = dict_value(out, "A"); action && action->substr(0, 2) == "<<") {
        if (dict_value(*action, "S").value_or("") == "/GoTo") {
            if (const auto d = dict_value(*action, "D")) {
                if (lost_destination(*d) || lost_named_destination(*d)) {
                    // A link whose page is gone leads nowhere: it keeps no
                    // action, which viewers would warn of.
                    out = without_key(out, "A");
                    changed = true;
                } else if (auto moved = repoint(out, *d, mapping_)) {
                    out = std::move(*moved);
                    changed = true;
                }
            }
        }
    }
    if (auto moved_owner = new_owner(out)) {
        out = std::move(*moved_owner);
        changed = true;
    }
    if (!changed) return std::nullopt;
    return out;
}

std::string carry_over::with_own_da(std::string text, const link_rectangle& step) {
    if (!scales_text(step.matrix) || dict_value(text, "DA") ||
        dict_value(text, "Subtype").value_or("") != "/Widget")
        return text;
    std::optional<std::string> da = inherited_field_da(state_, text);
    if (!da) {
        if (!form_da_) {
            const form_defaults& form = read_form_defaults(state_);
            form_da_ = form.da.empty() ? std::string() : "(" + escape_page_text(form.da) + ")";
        }
        if (form_da_->empty()) return text;
        da = *form_da_;
    }
    return with_entry(text, "DA", pdf_object::of(std::move(*da)));
}

std::optional<std::string> carry_over::repoint_owner(std::string_view text) const {
    const auto owner = dict_value(text, "P");
    if (!owner) return std::nullopt;
    const auto ref = as_reference(*owner);
    if (!ref || ref->generation != 0) return std::nullopt;
    const auto new_ref = mapping_.find(std::to_string(ref->number) + " 0 R");
    if (!new_ref) return std::nullopt;
    // Written after the key with a blank, so the number cannot run into it.
    return with_entry(text, "P", pdf_object::of(std::string(*new_ref)));
}

void add_appearance_copies(carry_over& carry, copy_writer_options& options) {
    options.take_free_numbers = [&carry](const std::vector<std::int64_t>& free_numbers) {
        carry.take_free_numbers(free_numbers);
    };
    options.added_objects = [&carry] {
        auto objects = carry.appearance_copies();
        for (auto& copy : carry.annotation_copies()) objects.push_back(std::move(copy));
        return objects;
    };
}

}  // namespace orvane::pdf
