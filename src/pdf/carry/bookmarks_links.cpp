// Link annotations and the other destination holders in the ordinary object
// copy (new_object), the rectangle steps of the resize and scale tools, and
// the double-width page boxes (replace_size).

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "base/limits.h"
#include "base/text_compare.h"
#include "geometry/number_text.h"
#include "geometry/page_list.h"
#include "pdf/carry/bookmarks.h"
#include "pdf/carry/destination_value.h"
#include "pdf/carry/named_destinations.h"
#include "pdf/fields/field_appearance.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/field_tree.h"
#include "pdf/reader/name_tree.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

namespace {

// The destination array's page pointed at its new page, in place; false
// when the array names no page that a new page shows.
bool repoint(pdf_object& array, const page_mapping& mapping) {
    const auto page = mapping.page_of(array);
    if (!page || !mapping.current(page->number, page->generation)) return false;
    return mapping.point(array);
}

}  // namespace

bool carry_over::lost_destination(const pdf_object& array) const { return mapping_.lost(array); }

namespace {

// The page of a destination array: a page reference followed by one of the
// view names, which nothing but a destination looks like. The name is looked
// at first, so that a long array of anything else is read only once.
std::optional<destination_page> destination_array_page(const pdf_object& value, const page_mapping& mapping) {
    const std::vector<pdf_object>& items = value.items();
    if (items.size() < 2 || !is_fit_name(items[1])) return std::nullopt;
    return mapping.page_of(value.source());
}

// How deep destinations are looked for inside one object. A catalog that
// holds its name tree in place reaches a destination array five levels down
// (/Names << /Dests << /Names [(a) << /D [...] >>] >> >>).
constexpr int destination_search_depth = 10;

bool is_container(const pdf_object& value) { return value.is_array() || value.is_dictionary(); }

// Points every destination array inside `value` whose page a new page shows
// at that page: the value itself, or nested in arrays and dictionary values;
// one whose page the output drops becomes null. This finds the destinations
// written in place by producers that put no destination into an object of
// its own: the entries of a /Dests dictionary, the /Names arrays of a name
// tree (or a whole tree inside the catalog), go-to actions and outline
// items. The /D of an action other than a go-to names a page of another
// file and is left alone. True when it changed any.
// Whether a value's bytes show it holds no destination at any depth: a
// destination is an array whose first item is a page reference (or a page
// number) and whose second is a name, so its bytes open "[" with two
// numbers and an "R" (or one number), then past blanks a "/". A text that
// holds a comment is read as a value. Pages, their /Annots and /Kids, a
// widget's /P and /Rect, a long form's /Fields and the /AcroForm that
// holds it show none, and are passed over so without a value each, and
// without a copy.
bool plainly_no_destination_text(std::string_view text) {
    if (text.empty() || text.find('%') != std::string_view::npos) return false;
    const auto blanks = [&](std::size_t at) {
        while (at < text.size() && is_pdf_white_space(static_cast<unsigned char>(text[at]))) ++at;
        return at;
    };
    const auto digits = [&](std::size_t at) {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at;
    };
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        const std::size_t first = blanks(at + 1);
        std::size_t next = digits(first);
        if (next == first) continue;
        next = blanks(next);
        if (next < text.size() && text[next] == '/') return false;
        const std::size_t second = next;
        next = digits(second);
        if (next == second) continue;
        next = blanks(next);
        if (next >= text.size() || text[next] != 'R') continue;
        next = blanks(next + 1);
        if (next < text.size() && text[next] == '/') return false;
    }
    return true;
}

bool plainly_no_destination(const pdf_object& value) { return plainly_no_destination_text(value.source()); }

bool repoint_pages(pdf_object& value, const page_mapping& mapping, int depth) {
    if (depth > destination_search_depth) return false;
    if (plainly_no_destination(value)) return false;
    bool changed = false;
    if (value.is_array()) {
        if (const auto page = destination_array_page(value, mapping);
            page && mapping.current(page->number, page->generation)) {
            if (mapping.point(value)) return true;
            if (!mapping.drops_unshown()) return false;
            value = pdf_object{};
            return true;
        }
        const std::vector<pdf_object>& items = value.items();
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (!is_container(items[k]) || plainly_no_destination(items[k])) continue;
            pdf_object item = items[k];
            if (repoint_pages(item, mapping, depth + 1)) {
                *value.edit_item(k) = std::move(item);
                changed = true;
            }
        }
        return changed;
    }
    if (!value.is_dictionary()) return false;
    const pdf_object* kind = value.get("S");
    const bool other_action = kind && !kind->is_name("GoTo");
    for (const dictionary_entry& e : value.entries()) {
        if (other_action && (e.key == "D" || e.key == "Dest")) continue;
        // A key given twice is read from its first entry.
        if (!is_container(e.value) || plainly_no_destination(e.value) || value.get(e.key) != &e.value)
            continue;
        pdf_object entry = e.value;
        if (repoint_pages(entry, mapping, depth + 1)) {
            *value.edit(e.key) = std::move(entry);
            changed = true;
        }
    }
    return changed;
}

// The object text with every destination it holds following its page;
// nullopt when none changed.
std::optional<std::string> repointed(object_text_parts parts, std::string_view text,
                                     const page_mapping& mapping) {
    if (mapping.empty() || parts.value.source().empty()) return std::nullopt;
    // A stream's dictionary holds no destination; its data stay untouched.
    if (!parts.value.is_array() && find_stream_data(text)) return std::nullopt;
    if (!repoint_pages(parts.value, mapping, 0)) return std::nullopt;
    return parts.write();
}

// A value longer than the carry reads whole (carried_object::
// past_carried_bound), written anew a piece at a time, as repoint_pages and
// drop_destination_names would edit it whole: each item or entry short
// enough is read as a value and given those steps at the depth it stands,
// one that is long itself is walked in the same way, and what no step
// changes is copied as it stands. Nothing is written until a piece changes,
// so a long value that holds no destination costs one walk over its text.
class piecewise_repoint {
public:
    piecewise_repoint(std::string_view text, const page_mapping& mapping,
                      const dropped_destination_names* dropped)
        : text_(text), reader_(text), mapping_(mapping), dropped_(dropped) {}

    // The dictionary or array at [begin, end) of the text, at `depth`
    // inside the object's value; `is_dests`: its entries are the names of
    // the /Dests dictionary.
    void container(std::size_t begin, std::size_t end, int depth, bool is_dests) {
        if (depth > destination_search_depth || end - begin < 2) return;
        if (text_[begin] == '[')
            array(begin, end, depth);
        else if (text_.substr(begin, 2) == "<<")
            dictionary(begin, end, depth, is_dests);
    }

    // The text with every change made; nullopt when none was.
    std::optional<std::string> result() {
        if (!changed_) return std::nullopt;
        out_.append(text_.substr(copied_));
        return std::move(out_);
    }

private:
    static constexpr std::size_t bound = base::limits::max_carried_value_bytes;

    // Each value inside the container at [begin, end) that opens `open`
    // bytes in, up to its closing delimiter: `at(begin, end)` for each.
    template <class At>
    void each_value(std::size_t begin, std::size_t end, std::size_t open, At&& at) {
        std::size_t pos = begin + open;
        while (true) {
            pos = skip_white_space(text_, pos);
            if (pos >= end || text_[pos] == ']' ||
                (text_[pos] == '>' && pos + 1 < end && text_[pos + 1] == '>'))
                return;
            const std::size_t value = reader_.value_end(pos);
            if (value <= pos || value > end) return;
            at(pos, value);
            pos = value;
        }
    }
    // Each entry of the dictionary at [begin, end): `at(key, key_begin,
    // value_begin, value_end)`, the key as it reads.
    template <class At>
    void each_entry(std::size_t begin, std::size_t end, At&& at) {
        std::optional<std::pair<std::size_t, std::size_t>> key;
        each_value(begin, end, 2, [&](std::size_t b, std::size_t e) {
            if (!key) {
                // What stands where a key belongs and is none is passed.
                if (text_[b] == '/') key.emplace(b, e);
                return;
            }
            const auto [k, k_end] = *key;
            key.reset();
            at(decoded_name(text_.substr(k + 1, k_end - k - 1)), k, b, e);
        });
    }

    static bool is_string_at(std::string_view item) {
        return !item.empty() && (item[0] == '(' || (item[0] == '<' && item.substr(0, 2) != "<<"));
    }

    void array(std::size_t begin, std::size_t end, int depth) {
        // An array of names and their destinations (a tree leaf's /Names)
        // leaves out the pairs of the names the output drops.
        bool pairs = dropped_ && !dropped_->in_tree.empty();
        std::size_t count = 0;
        if (pairs) {
            each_value(begin, end, 1, [&](std::size_t b, std::size_t e) {
                if (is_string_at(text_.substr(b, e - b)) != (count % 2 == 0)) pairs = false;
                ++count;
            });
            pairs = pairs && count > 0 && count % 2 == 0;
        }
        std::size_t index = 0;
        std::optional<std::size_t> name_at;
        bool dropping = false;
        each_value(begin, end, 1, [&](std::size_t b, std::size_t e) {
            const bool name = pairs && index++ % 2 == 0;
            if (name) {
                const pdf_object key = pdf_object::parse(text_.substr(b, e - b));
                dropping = dropped_->in_tree.count(destination_name_key(key)) != 0;
                name_at = b;
                return;
            }
            if (dropping) {
                replace(*name_at, e, "");
                dropping = false;
                return;
            }
            piece(b, e, depth + 1, !pairs);
        });
    }

    void dictionary(std::size_t begin, std::size_t end, int depth, bool is_dests) {
        // The /D of an action other than a go-to names a page of another
        // file: its /S is read first, wherever it stands.
        bool other_action = false;
        bool kind_read = false;
        each_entry(begin, end, [&](const std::string& key, std::size_t, std::size_t b, std::size_t e) {
            if (kind_read || key != "S") return;
            kind_read = true;
            const std::string_view kind = text_.substr(b, e - b);
            other_action = !(kind.size() > 1 && kind[0] == '/' && decoded_name(kind.substr(1)) == "GoTo");
        });
        each_entry(begin, end, [&](const std::string& key, std::size_t k, std::size_t b, std::size_t e) {
            if (is_dests && dropped_ && dropped_->in_dests.count(key) != 0) {
                replace(k, e, "");
                return;
            }
            if (other_action && (key == "D" || key == "Dest")) return;
            piece(b, e, depth + 1, !is_dests);
        });
    }

    // One item or entry's value: read as a value when it is short enough;
    // `drop`: the names the output drops are looked for in it.
    void piece(std::size_t begin, std::size_t end, int depth, bool drop) {
        const std::string_view text = text_.substr(begin, end - begin);
        if (text.empty() || (text[0] != '[' && text.substr(0, 2) != "<<")) return;
        if (text.size() > bound) {
            container(begin, end, depth, false);
            return;
        }
        drop = drop && dropped_;
        if (!drop && plainly_no_destination_text(text)) return;
        pdf_object value = pdf_object::parse(text);
        bool changed = drop && drop_destination_names(value, *dropped_, false, false);
        if (repoint_pages(value, mapping_, depth)) changed = true;
        if (changed) replace(begin, end, value.write());
    }

    // [begin, end) of the text written as `with`.
    void replace(std::size_t begin, std::size_t end, std::string_view with) {
        out_.append(text_.substr(copied_, begin - copied_));
        out_.append(with);
        copied_ = end;
        changed_ = true;
    }

    std::string_view text_;
    value_reader reader_;
    const page_mapping& mapping_;
    const dropped_destination_names* dropped_;
    std::string out_;
    std::size_t copied_ = 0;
    bool changed_ = false;
};

}  // namespace

bool repoint_long_destinations(carried_object& object, const page_mapping& mapping,
                               const dropped_destination_names* dropped, bool is_dests) {
    const std::string_view text = object.text();
    const auto header = read_object_header(text, 0);
    if (mapping.empty() || !header) return false;
    const std::size_t begin = skip_white_space(text, header->body);
    if (begin >= text.size() || (text[begin] != '[' && text.substr(begin, 2) != "<<")) return false;
    // A stream's dictionary holds no destination; its data stay untouched.
    if (text[begin] != '[' && find_stream_data(text)) return false;
    const std::size_t end = value_end(text, begin);
    if (end <= begin || end > text.size()) return false;
    if (!dropped && plainly_no_destination_text(text.substr(begin, end - begin))) return false;
    piecewise_repoint walk(text, mapping, dropped);
    walk.container(begin, end, 0, is_dests);
    std::optional<std::string> written = walk.result();
    if (!written) return false;
    object = carried_object::rewritten(std::move(*written));
    return true;
}

std::optional<std::string> repoint_destinations(std::string_view text, const page_mapping& mapping) {
    if (mapping.empty() || !read_object_header(text, 0)) return std::nullopt;
    return repointed(parse_object_text(text), text, mapping);
}

bool repoint_destinations(carried_object& object, const page_mapping& mapping) {
    // Asked of every object a copy carries: one whose text plainly holds
    // no destination is left unread, as the copy would leave it.
    if (mapping.empty() || (!object.edited() && plainly_no_destination_text(object.text()))) return false;
    if (!read_object_header(object.text(), 0) || !object.readable()) return false;
    pdf_object& value = object.value();
    // A stream's dictionary holds no destination; its data stay untouched.
    if (!value.is_array() && find_stream_data(object.text())) return false;
    if (!repoint_pages(value, mapping, 0)) return false;
    object.mark_edited();
    return true;
}

link_rectangle resize_link_shift(const resize_link_fields& f) {
    link_rectangle r;
    if (base::trim_blanks(f.leftm).empty() && base::trim_blanks(f.bottomm).empty()) return r;
    r.how = link_rectangle::kind::shift;
    // The shift at its exact points: only the rectangle written is rounded.
    const auto in_points = [&](const std::string& field, bool signed_value) {
        const double length = geometry::to_points(geometry::read_number(field), f.unit);
        return signed_value ? length : std::fabs(length);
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

std::optional<geometry::rect> transform_rect(const pdf_object& rect, const link_rectangle& how) {
    if (how.how == link_rectangle::kind::none) return std::nullopt;
    if (how.how == link_rectangle::kind::place) return place_rect(rect, how.matrix);
    if (!rect.is_array()) return std::nullopt;
    const std::vector<pdf_object>& items = rect.items();
    if (items.size() < 4) return std::nullopt;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const bool x = i % 2 == 0;
        // An item that is no number counts as 0, as it always has.
        v[i] = items[i].number().value_or(0);
        if (how.how == link_rectangle::kind::shift)
            v[i] += x ? how.dx : how.dy;
        else
            v[i] *= x ? how.sx : how.sy;
        if (!std::isfinite(v[i])) return std::nullopt;
    }
    return geometry::rect(v[0], v[1], v[2], v[3]);
}

std::string replace_size(std::string_view page_text, double pg_width, double pg_height) {
    const pdf_object box = box_value(geometry::rect(0, 0, 2 * pg_width, pg_height));
    object_text_parts parts = parse_object_text(page_text);
    for (std::string_view key : {"MediaBox", "BleedBox", "ArtBox", "CropBox", "TrimBox"})
        parts.value.set(key, box);
    return parts.write();
}

void carry_over::annotation_page_table::assign(std::vector<pair> found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const pair& a, const pair& b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const pair& a, const pair& b) { return a.first == b.first; }),
                found.end());
    found.shrink_to_fit();
    pairs_ = std::move(found);
}

carry_over::annotation_page_table::const_iterator carry_over::annotation_page_table::find(
    std::int64_t annotation) const {
    const auto at = std::lower_bound(pairs_.begin(), pairs_.end(), annotation,
                                     [](const pair& a, std::int64_t n) { return a.first < n; });
    return at != pairs_.end() && at->first == annotation ? at : pairs_.end();
}

const carry_over::annotation_page_table& carry_over::annotation_pages() {
    if (annotation_pages_) return *annotation_pages_;
    annotation_pages_.emplace();
    annotation_items_.clear();
    annotation_in_place_.clear();
    annotation_starts_.assign(state_.pages.size() + 1, 0);
    // Listed first and put in the table at once: a long form's table is then
    // made at its size, not grown annotation by annotation.
    std::vector<std::pair<std::int64_t, std::int64_t>> found;
    for (std::size_t k = 0; k < state_.pages.size(); ++k) {
        annotation_starts_[k] = annotation_items_.size();
        // Read for this list alone, not kept: a long file's every page
        // held parsed would outweigh the file.
        const std::int64_t number = state_.pages[k].number;
        if (object_text(number).empty()) continue;
        pdf_object own_page;
        const pdf_object* annots = object_once(state_, number, own_page).get("Annots");
        // An /Annots array kept as an object of its own lists the page's
        // annotations all the same.
        if (const auto ref = reference_of(annots)) annots = &cached_object(state_, ref->number);
        if (!annots || !annots->is_array()) continue;
        // Read from its bytes for this list alone: the page's value in the
        // cache stays unread below its top, not a value per annotation of
        // every page for the whole write.
        const pdf_object read = annots->source().empty() ? pdf_object{} : pdf_object::parse(annots->source());
        const pdf_object& array = read.is_array() ? read : *annots;
        for (const pdf_object& item : array.items()) {
            if (item.is_reference()) {
                annotation_items_.push_back({item.ref_number(), item.ref_generation(), -1});
                found.emplace_back(item.ref_number(), static_cast<std::int64_t>(k));
                continue;
            }
            // An annotation written in place goes on one line, as the
            // array it joins is written; an item that is none stays out.
            auto carried = carried_annotation_item(item);
            if (!carried) continue;
            annotation_items_.push_back({0, 0, static_cast<std::int64_t>(annotation_in_place_.size())});
            annotation_in_place_.push_back(pdf_object::parse_owned(single_space(carried->source())));
        }
    }
    annotation_starts_[state_.pages.size()] = annotation_items_.size();
    // The first page that lists an annotation keeps it.
    annotation_pages_->assign(std::move(found));
    annotation_items_.shrink_to_fit();
    return *annotation_pages_;
}

std::span<const carry_over::annotation_item> carry_over::annotation_items(std::size_t page) {
    annotation_pages();
    if (page + 1 >= annotation_starts_.size()) return {};
    return std::span<const annotation_item>(annotation_items_)
        .subspan(annotation_starts_[page], annotation_starts_[page + 1] - annotation_starts_[page]);
}

pdf_object carry_over::item_value(const annotation_item& item) const {
    if (item.is_reference()) return pdf_object::reference_to(item.number, item.generation);
    return annotation_in_place_[static_cast<std::size_t>(item.in_place)];
}

void carry_over::set_link_options(link_options options) {
    links_ = std::move(options);
    selected_links_ = geometry::page_selection(links_.selected);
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
    bool turns = false;
    for (std::size_t k = 0; k < links_.per_page.size() && !turns; ++k) {
        const link_rectangle& step = links_.per_page[k];
        turns = step.how == link_rectangle::kind::place && !keeps_orientation(step.matrix);
    }
    if (!turns) return;
    // Each appearance with the pages whose annotations show it, and whether
    // one shows it now (its normal appearance, in the state /AS chooses).
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> pages_of;
    std::unordered_set<std::int64_t> shown;
    // Every page that lists an annotation shows its appearances: one that
    // several pages share takes a copy for each placement.
    // An annotation written in place in /Annots shows its appearances as
    // one by reference does.
    std::vector<std::pair<annotation_item, std::int64_t>> listings;
    annotation_pages();
    for (std::size_t k = 0; k < state_.pages.size() && k < links_.per_page.size(); ++k)
        for (const annotation_item& item : annotation_items(k))
            listings.emplace_back(item, static_cast<std::int64_t>(k));
    for (const auto& entry : listings) {
        // Plain names, not a structured binding: the lambda below captures them.
        const annotation_item& annotation = entry.first;
        const auto page = entry.second;
        const pdf_object value =
            annotation.is_reference() ? value_once(annotation.number) : item_value(annotation);
        const pdf_object* ap = value.get("AP");
        if (!ap || !ap->is_dictionary()) continue;
        const pdf_object* state = value.get("AS");
        const std::string_view as = state && state->is_name() ? state->name_text() : std::string_view{};
        const auto note = [&](const pdf_object& stream, bool now) {
            const auto ref = reference_of(stream);
            if (!ref) return;
            pages_of[ref->number].push_back(page);
            if (now) shown.insert(ref->number);
        };
        // Each appearance is a stream, or a dictionary of streams by state
        // (a check box's /Off and /Yes).
        for (const dictionary_entry& streams : ap->entries()) {
            const std::string& kind = streams.key;
            if (kind != "N" && kind != "R" && kind != "D") continue;
            if (!streams.value.is_dictionary()) {
                note(streams.value, kind == "N");
                continue;
            }
            for (const dictionary_entry& stream : streams.value.entries())
                note(stream.value, kind == "N" && state && state->is_name() && as == stream.key);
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

void carry_over::number_appearance_copies() {
    if (!copy_numbers_) return;
    // The appearances shown now come first: a state a viewer shows only
    // when the field changes matters less than what the page prints.
    for (const bool now : {true, false}) {
        for (appearance_copy& copy : appearance_copies_)
            if (copy.shown == now && copy.number == 0) copy.number = copy_numbers_->reserve().number;
    }
}

std::vector<std::pair<std::int64_t, carried_object>> carry_over::appearance_copies() {
    std::vector<std::pair<std::int64_t, carried_object>> out;
    for (const appearance_copy& copy : appearance_copies_) {
        if (copy.number == 0) continue;
        // Copied: a later lookup may replace the buffer it is read from.
        carried_object object = carried_object::copied(std::string(object_text(copy.stream)));
        const std::string_view text = object.text();
        const auto header = read_object_header(text, skip_white_space(text, 0));
        if (!header || !find_stream_data(text)) continue;
        const placement turn = turn_of(copy.page);
        if (!keeps_orientation(turn))
            object.edit([&](pdf_object& value) { return turn_appearance(value, text, turn); });
        out.emplace_back(copy.number, std::move(object));
    }
    return out;
}

bool carry_over::with_appearance_copies(pdf_object& annotation, std::int64_t page) const {
    if (copy_for_page_.empty()) return false;
    const pdf_object* ap = annotation.get("AP");
    if (!ap || !ap->is_dictionary()) return false;
    // The copy turned as `page` is of the stream a value names, if any.
    const auto copied = [&](const pdf_object& stream) -> std::optional<pdf_object> {
        const auto ref = reference_of(stream);
        if (!ref) return std::nullopt;
        const auto it = copy_for_page_.find({ref->number, page});
        if (it == copy_for_page_.end() || appearance_copies_[it->second].number == 0) return std::nullopt;
        return pdf_object::reference_to(appearance_copies_[it->second].number);
    };
    pdf_object edited = *ap;
    bool changed = false;
    for (const dictionary_entry& streams : ap->entries()) {
        const std::string& kind = streams.key;
        if ((kind != "N" && kind != "R" && kind != "D") || ap->get(kind) != &streams.value) continue;
        if (!streams.value.is_dictionary()) {
            if (auto copy = copied(streams.value)) {
                *edited.edit(kind) = std::move(*copy);
                changed = true;
            }
            continue;
        }
        for (const dictionary_entry& stream : streams.value.entries()) {
            if (streams.value.get(stream.key) != &stream.value) continue;
            if (auto copy = copied(stream.value)) {
                *edited.edit(kind)->edit(stream.key) = std::move(*copy);
                changed = true;
            }
        }
    }
    if (changed) *annotation.edit("AP") = std::move(edited);
    return changed;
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
        case link_pages::selected: return selected_links_.selects(p + 1);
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

void carry_over::new_object(std::int64_t n, carried_object& object) { carry_object(n, object); }

bool carry_over::carry_object(std::int64_t n, carried_object& object) {
    const std::string_view text = object.text();
    if (!read_object_header(text, 0)) return false;
    pdf_object& value = object.value();
    // An appearance of an annotation on a turned or mirrored page turns with it.
    if (const auto it = appearance_pages_.find(n); it != appearance_pages_.end()) {
        if (!turn_appearance(value, text, links_.per_page[static_cast<std::size_t>(it->second)].matrix))
            return false;
        object.mark_edited();
        return true;
    }
    if (!object.readable()) return false;
    // A destination array of its own, or an array of a name tree's names
    // and their destinations; go-to actions, named destinations'
    // dictionaries, /Dests dictionaries and name-tree leaves: every
    // destination they hold, in place or not. A stream's dictionary holds
    // no destination; its data stay untouched.
    const bool dictionary = value.is_dictionary();
    if (!value.is_array() && !dictionary) return false;
    if (value.is_array() || value.text_of("Subtype").empty()) {
        if (mapping_.empty() || (dictionary && find_stream_data(text))) return false;
        const bool named_action = dictionary && open_action_by_name(n, value);
        if (!repoint_pages(value, mapping_, 0) && !named_action) return false;
        if (named_action) {
            // A named action whose page no new page shows leads nowhere.
            const pdf_object* action = value.get("OpenAction");
            const pdf_object* to = action && action->is_dictionary() ? action->get("D") : action;
            if (!to || to->is_null()) value.erase("OpenAction");
        }
        object.mark_edited();
        return true;
    }
    const bool listed = !links_.per_page.empty() && annotation_pages().count(n) != 0;
    if (lost_action_links_.count(n) != 0) {
        // The link keeps no action that leads nowhere, which viewers would
        // warn of.
        object.edit([](pdf_object& link) {
            if (link.has("A")) link.erase("A");
            return true;
        });
    }
    return place_annotation_of(object, link_step(n), listed ? annotation_pages().at(n) : -1, 0, listed) ||
           object.edited();
}

bool carry_over::place_annotation_of(carried_object& object, const link_rectangle* step, std::int64_t page,
                                     std::int64_t owner, bool listed) {
    // Its /P at its new page: the one given, or the one that shows its page.
    const auto new_owner = [&](pdf_object& annotation) {
        if (links_.per_page.empty()) return false;
        if (owner == 0) return repoint_owner(annotation);
        if (!annotation.has("P")) return false;
        annotation.set("P", pdf_object::reference_to(owner));
        return true;
    };
    if (!object.value().has_name_in_any_case("Subtype", "Link")) {
        // Another annotation (/Type is optional on one a page lists) keeps
        // its keys as they stand (a /Dest means nothing on it) but moves
        // with its page's content; the go-to actions it runs follow their
        // pages.
        if (!listed && !object.value().has_name_in_any_case("Type", "Annot")) return false;
        bool changed = false;
        if (step && !links_.per_page.empty()) {
            changed = object.edit([&](pdf_object& annotation) {
                const pdf_object* rect = annotation.get("Rect");
                if (!rect || !place_rect(*rect, step->matrix)) return false;
                take_own_da(annotation, *step);
                return place_annotation(annotation, step->matrix);
            });
        }
        pdf_object& annotation = object.value();
        if (new_owner(annotation)) changed = true;
        if (page >= 0 && with_appearance_copies(annotation, page)) changed = true;
        for (std::string_view key : {"A", "AA"}) {
            const pdf_object* action = annotation.get(key);
            if (!action || !is_container(*action)) continue;
            pdf_object moved = *action;
            if (repoint_pages(moved, mapping_, 0)) {
                *annotation.edit(key) = std::move(moved);
                changed = true;
            }
        }
        if (changed) object.mark_edited();
        return changed;
    }

    return object.edit([&](pdf_object& annotation) {
        bool changed = false;
        if (step && step->how == link_rectangle::kind::place && place_annotation(annotation, step->matrix))
            changed = true;
        if (step && step->how != link_rectangle::kind::place) {
            if (const pdf_object* rect = annotation.get("Rect")) {
                if (const auto moved = transform_rect(*rect, *step)) {
                    annotation.set("Rect", box_value(*moved));
                    changed = true;
                }
            }
        }
        if (link_names_no_page(annotation)) {
            // It opens nothing in the source, as readers read it there: it
            // stays without a destination that a reader would warn of.
            annotation.erase(annotation.has("Dest") ? "Dest" : "A");
            changed = true;
        }
        if (const pdf_object* dest = annotation.get("Dest")) {
            if (lost_link_destination(*dest)) {
                annotation.erase("Dest");
                changed = true;
            } else if (dest->is_array()) {
                // Written back single-spaced, as the copy has always written it.
                pdf_object array = pdf_object::parse_owned(one_line_value(dest->source()));
                if (point_link(array, page, owner, step)) {
                    annotation.set("Dest", std::move(array));
                    changed = true;
                }
            } else if (auto own = own_page_by_name(*dest, page, owner, step)) {
                annotation.set("Dest", std::move(*own));
                changed = true;
            } else if (const auto ref = reference_of(*dest);
                       ref && mapping_.current(ref->number, ref->generation)) {
                // A page reference written without its array.
                if (const auto new_page = mapping_.find(ref->number)) {
                    annotation.set("Dest", pdf_object::reference_to(*new_page));
                    changed = true;
                }
            }
        }
        if (const pdf_object* action = annotation.get("A"); action && action->is_dictionary()) {
            if (action->has_name("S", "GoTo")) {
                if (const pdf_object* d = action->get("D")) {
                    if (lost_link_action(0, annotation)) {
                        // A link whose page is gone leads nowhere: it keeps
                        // no action, which viewers would warn of.
                        annotation.erase("A");
                        changed = true;
                    } else if (d->is_array()) {
                        pdf_object moved = *d;
                        if (point_link(moved, page, owner, step)) {
                            *annotation.edit("A")->edit("D") = std::move(moved);
                            changed = true;
                        }
                    } else if (auto own = own_page_by_name(*d, page, owner, step)) {
                        *annotation.edit("A")->edit("D") = std::move(*own);
                        changed = true;
                    }
                }
            }
        }
        if (new_owner(annotation)) changed = true;
        return changed;
    });
}

std::optional<pdf_object> carry_over::own_page_by_name(const pdf_object& name, std::int64_t page,
                                                       std::int64_t owner, const link_rectangle* step) {
    // A name leads every copy to the one page the name tree gives: a copy's
    // link by the name of its own page is written as the array the name
    // stands for, pointed at that copy.
    const auto k = static_cast<std::size_t>(page);
    if (owner == 0 || page < 0 || k >= state_.pages.size()) return std::nullopt;
    // So does an array of its own that several copies' links name.
    std::string_view array;
    if (const auto ref = reference_of(name); ref && mapping_.current(ref->number, ref->generation)) {
        const pdf_object& held = cached_value(ref->number);
        const std::string* named = held.is_array() ? nullptr : named_array(held);
        if (!held.is_array() && !named) return std::nullopt;
        array = named ? std::string_view(*named) : held.source();
    } else if (const std::string* named = named_array(name)) {
        array = *named;
    } else {
        return std::nullopt;
    }
    const auto target = mapping_.page_of(array);
    if (!target || target->number != state_.pages[k].number ||
        !mapping_.current(target->number, target->generation))
        return std::nullopt;
    pdf_object own = pdf_object::parse_owned(one_line_value(array));
    if (!own.is_array()) return std::nullopt;
    place_destination(own, owner,
                      step && step->how == link_rectangle::kind::place ? step->matrix : placement{});
    return own;
}

bool carry_over::point_link(pdf_object& array, std::int64_t page, std::int64_t owner,
                            const link_rectangle* step) const {
    // A copy's link to the page it stands on leads to that copy, placed as
    // the copy is, not to the first page that shows the page.
    const auto k = static_cast<std::size_t>(page);
    if (owner != 0 && page >= 0 && k < state_.pages.size()) {
        const auto target = mapping_.page_of(array);
        if (target && target->number == state_.pages[k].number &&
            mapping_.current(target->number, target->generation)) {
            place_destination(array, owner,
                              step && step->how == link_rectangle::kind::place ? step->matrix : placement{});
            return true;
        }
    }
    return repoint(array, mapping_);
}

void carry_over::take_own_da(pdf_object& annotation, const link_rectangle& step) {
    if (!scales_text(step.matrix)) return;
    if (annotation.has("DA") || !is_widget(annotation)) return;
    std::optional<std::string> da = inherited_field_da(state_, annotation);
    if (!da) {
        if (!form_da_) {
            const form_defaults& form = read_form_defaults(state_);
            form_da_ = form.da.empty() ? std::string() : "(" + escape_page_text(form.da) + ")";
        }
        if (form_da_->empty()) return;
        da = *form_da_;
    }
    annotation.set("DA", pdf_object::string_text(std::move(*da)));
}

bool carry_over::repoint_owner(pdf_object& annotation) const {
    const pdf_object* owner = annotation.get("P");
    if (!owner) return false;
    const auto ref = reference_of(*owner);
    if (!ref || !mapping_.current(ref->number, ref->generation)) return false;
    const auto new_page = mapping_.find(ref->number);
    if (!new_page) return false;
    annotation.set("P", pdf_object::reference_to(*new_page));
    return true;
}

void add_appearance_copies(carry_over& carry, copy_writer_options& options) {
    options.number_added_objects = [&carry] { carry.number_appearance_copies(); };
    options.added_objects = [&carry] {
        auto objects = carry.appearance_copies();
        for (auto& copy : carry.annotation_copies()) objects.push_back(std::move(copy));
        return objects;
    };
}

}  // namespace orvane::pdf
