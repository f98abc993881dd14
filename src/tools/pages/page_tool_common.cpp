/*
 * Turns source pages into new pages that draw them as forms. drawn_pages gathers the new pages one
 * at a time, end_page closing each, and holds their forms, looks and contents in compact shared
 * tables that are spelled out again page by page. drawn_pages_copy takes the finished set: its
 * constructor reserves the new page numbers, maps places on source pages to the new ones and
 * decides where each page's annotations come from, and the phase it prepares then writes the pages
 * in index order. write_drawn_pages runs both steps over one options value. The free functions
 * before them supply the smaller pieces, such as carried annotations, page objects and reader or
 * writer options.
 */
#include "tools/pages/page_tool_common.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <span>
#include <unordered_map>

#include "geometry/length.h"
#include "geometry/number_text.h"
#include "geometry/page_limit.h"
#include "geometry/rect_table.h"
#include "pdf/carry/carry_plan.h"
#include "pdf/carry/destination_value.h"
#include "pdf/object.h"
#include "pdf/object_text.h"
#include "pdf/page/page_writer.h"
#include "pdf/reader/annotation_showing.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_reader.h"
#include "pdf/writer/copy_writer.h"
#include "state/app_state.h"

namespace orvane {

// A page without an annotation array gives null; one whose items are all left out gives an empty
// array.
pdf::pdf_object carried_annotations(const pdf::page_view& page) {
    const auto array = page.annotations();
    if (!array) return {};
    // Each on one line, whatever lines and comments stood in the source: a
    // comment would run over the page's entries after it.
    pdf::pdf_object items = pdf::pdf_object::array(pdf::made_blanks::between, array->items().size());
    for (const pdf::pdf_object& item : array->items())
        if (auto carried = pdf::carried_annotation_item(item)) items.push_back(std::move(*carried));
    return items;
}

pdf::pdf_object carried_annotations(pdf::reader_state& state, std::int64_t number, base::user_port& user) {
    pdf::pdf_object annotations;
    // A page the file lacks is told of each time a copy comes to it.
    if (pdf::reported_object(state, number, user))
        annotations = carried_annotations(pdf::page_view(state, number, user));
    // What is carried holds no view into the page's parsed value, which a
    // long file's pages would otherwise keep for the rest of the write.
    pdf::let_go_of_page(state, number);
    return annotations;
}

// An empty filter list leaves the writer's own default filters in place.
pdf::copy_writer_options form_object_options(std::string caption, const std::vector<std::string>& filters) {
    pdf::copy_writer_options options;
    options.catalog.kind = pdf::output_kind::pages_remapped;
    options.pages = pdf::page_handling::form_object;
    options.tool_caption = std::move(caption);
    if (!filters.empty()) options.forms.filters = filters;
    // These tools keep each page's annotations on its new page.
    options.forms.draw_annotations = false;
    return options;
}

void write_kids_tree(pdf::pdf_output& out, std::int64_t tree, const std::vector<std::string>& pages) {
    std::vector<pdf::reference> kids;
    kids.reserve(pages.size());
    for (const std::string& page : pages) {
        pdf::reference kid;
        // Reads the leading number alone, so "12 0 R" gives 12; a text that does not start with a
        // number leaves the reference at its default.
        std::from_chars(page.data(), page.data() + page.size(), kid.number);
        kids.push_back(kid);
    }
    out.add_page_tree({tree, 0}, kids);
}

// Destinations and outline are read only when bookmarks are kept. The plan's hook comes last, when
// the carry has its mapping and link options and `options` its bookmark choice. The mapping and
// links are moved in, so the caller's are spent afterwards.
std::unique_ptr<pdf::copy_carry> page_tool_carry(pdf::reader_state& state, base::user_port& user,
                                                 const pdf::carry_plan& plan, bool ignore_bookmarks,
                                                 pdf::page_mapping mapping, pdf::link_options links,
                                                 pdf::copy_writer_options& options) {
    auto carry = std::make_unique<pdf::copy_carry>(state, user);
    if (!ignore_bookmarks) {
        carry->destinations().get_dests(true);
        carry->outline().import_bm();
    }
    carry->set_mapping(std::move(mapping));
    carry->set_link_options(std::move(links));
    options.ignore_bookmarks = ignore_bookmarks;
    plan.hook(*carry, options);
    return carry;
}

// Takes over the annotations and resources it is given; of `parent` and `contents` only the object
// numbers are used.
pdf::new_page forms_drawing_page(pdf::reference parent, pdf::pdf_object annots, double width, double height,
                                 pdf::pdf_object xobjects, pdf::reference contents) {
    pdf::new_page page;
    page.parent = parent.number;
    page.media = pdf::sheet_box(width, height);
    page.annots = std::move(annots);
    page.resources = pdf::page_resources(0, std::move(xobjects));
    page.contents = {contents.number};
    return page;
}

pdf::new_page form_drawing_page(pdf::reference parent, pdf::pdf_object annots, double width, double height,
                                std::int64_t form, pdf::reference contents) {
    return forms_drawing_page(parent, std::move(annots), width, height,
                              pdf::named_references("P", std::array{form}), contents);
}

pdf::reader_options page_size_reader_options(double min_start) {
    pdf::reader_options o;
    o.depth = pdf::analysis_depth::per_page;
    o.check_pages = true;
    o.sizes = pdf::size_range::minimum_and_maximum;
    o.diff_size_every_page = true;
    o.size_max_start = 0;
    o.size_min_start = min_start;
    return o;
}

// `k` counts from 0 and the message from 1, so k = 4 is told as page 5. A false result has already
// been reported to the user; giving up the write is left to the caller.
bool page_written_at_size(double width, double height, std::size_t k, geometry::unit u, base::user_port& user,
                          std::string_view done) {
    if (geometry::format_holds(width, height)) return true;
    user.message("Page " + std::to_string(k + 1) + " would be " +
                 geometry::past_format_text(width, height, u) + ": the file is not " + std::string(done) +
                 ".");
    return false;
}

// Closes the page whose drawings stand in drawing_ and whose text stands at the end of content_.
// Shows are stored flat for all pages, and three tables stay short while the pages are alike:
// looks are listed only once a second one appears, page ends only once a page draws other than one
// form, and whole contents only once a page fits no pattern.
void drawn_pages::end_page(const geometry::rect& media) {
    media_.push_back(media);
    const std::size_t drawings = drawing_.size();
    for (const pdf::drawn_source& d : drawing_) {
        look l;
        l.matrix = d.matrix;
        if (d.clip) {
            l.clip = *d.clip;
            l.has_clip = true;
        }
        // Neighbouring drawings often look the same, so the last look's index is reused and
        // index_of is asked only when the look changes.
        if (!looked_ || look_bits()(l) != look_bits()(last_look_)) {
            last_look_at_ = looks_.index_of(l);
            last_look_ = l;
            looked_ = true;
        }
        const std::uint32_t at = last_look_at_;
        // An empty show_looks_ means that all drawings so far have look 0. The first other look
        // fills in the zeros: after three drawings with look 0, one with look 1 makes it 0, 0, 0,
        // 1. This has to happen before show_forms_ grows, or the two lists would be out of step by
        // one.
        if (at != 0 && show_looks_.empty()) show_looks_.resize(show_forms_.size(), 0);
        if (!show_looks_.empty()) show_looks_.push_back(at);
        show_forms_.push_back(d.form);
    }
    drawing_.clear();
    // While every page draws exactly one form, page i's drawings end at i + 1 and no list is
    // needed. The first page that differs writes out the ends of those before it: pages drawing 1,
    // 1 and 2 forms give 1, 2 and then 4.
    if (!shows_listed_ && show_forms_.size() != media_.size()) {
        // Every page before this one drew one.
        shows_listed_ = true;
        shows_end_.reserve(media_.capacity());
        for (std::size_t k = 1; k < media_.size(); ++k) shows_end_.push_back(k);
    }
    if (shows_listed_) shows_end_.push_back(show_forms_.size());
    // While patterned_ holds, content_ is the text of this page alone. With form 12, "q /P12 Do Q"
    // becomes the text "q /P Do Q" with a cut at 4, where the digits go back in.
    if (patterned_) {
        // Each drawing's form name, in drawing order, with its digits cut
        // out: the pages that draw alike but for their forms share the text.
        const std::size_t first = show_forms_.size() - drawings;
        // A member rather than a local, so its buffers are reused from page to page.
        pattern& p = ending_;
        p.text.clear();
        p.at.clear();
        std::size_t from = 0;
        bool named = true;
        for (std::size_t k = first; k < show_forms_.size() && named; ++k) {
            char digits[24] = {'/', 'P'};
            const std::string_view name(
                digits, static_cast<std::size_t>(
                            std::to_chars(digits + 2, digits + sizeof digits, show_forms_[k]).ptr - digits));
            std::size_t at = content_.find(name, from);
            // A hit followed by another digit is a longer name: looking for /P1 must pass over
            // /P12.
            while (at != std::string::npos && at + name.size() < content_.size() &&
                   std::isdigit(static_cast<unsigned char>(content_[at + name.size()])))
                at = content_.find(name, at + 1);
            // A form the content does not name in drawing order cannot be put back from
            // show_forms_, so this page rules patterns out.
            named = at != std::string::npos;
            if (!named) break;
            p.text.append(content_, from, at + 2 - from);
            p.at.push_back(p.text.size());
            from = at + name.size();
        }
        if (named) {
            p.text.append(content_, from);
            std::size_t k = 0;
            while (k < patterns_.size() && (patterns_[k].at != p.at || patterns_[k].text != p.text)) ++k;
            // A new pattern is kept only below the limit. At the limit k stays equal to the size,
            // the next test fails, and the page falls through to spell_out.
            if (k == patterns_.size() && k < most_patterns) patterns_.push_back(p);
            if (k < patterns_.size()) {
                pattern_of_.push_back(static_cast<std::uint32_t>(k));
                // The pattern and the form numbers now hold all of this page, so the text is
                // dropped and the next page starts from empty.
                content_.clear();
                return;
            }
        }
    }
    // One page without a pattern ends the scheme for the whole set: from here on content_ holds
    // every page's text end to end, and content_end_ says where each stops.
    if (patterned_) spell_out();
    content_end_.push_back(content_.size());
}

// Rebuilds the text of the pages already stored as patterns, then puts the page being closed after
// them. That page has no entry in pattern_of_ yet, and its end is left for end_page to record.
void drawn_pages::spell_out() {
    // Set aside first, because content_ is about to be refilled from page 0; the clear after it
    // gives the moved-from string a known state.
    std::string drawing = std::move(content_);
    content_.clear();
    content_end_.reserve(media_.capacity());
    std::string text;
    for (std::size_t k = 0; k < pattern_of_.size(); ++k) {
        patterned_content(k, text);
        content_ += text;
        content_end_.push_back(content_.size());
    }
    content_ += drawing;
    patterned_ = false;
    pattern_of_.clear();
    // The swap gives the patterns' memory back, which clear() would not. It has to follow the
    // loop, since patterned_content reads them.
    std::vector<pattern>().swap(patterns_);
}

// The reverse of the cutting in end_page: the k-th cut takes the number of the page's k-th
// drawing, so "q /P Do Q" with a cut at 4 and form 12 gives "q /P12 Do Q". It needs a page that
// has an entry in pattern_of_.
void drawn_pages::patterned_content(std::size_t i, std::string& text) const {
    const pattern& p = patterns_[pattern_of_[i]];
    const std::size_t first = i == 0 ? 0 : shows_end(i - 1);
    text.clear();
    std::size_t from = 0;
    for (std::size_t k = 0; k < p.at.size(); ++k) {
        text.append(p.text, from, p.at[k] - from);
        char digits[24];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, show_forms_[first + k]).ptr);
        from = p.at[k];
    }
    text.append(p.text, from);
}

// Meant for when the last page has been closed; the working pattern goes too.
void drawn_pages::shrink_to_fit() {
    media_.shrink_to_fit();
    shows_end_.shrink_to_fit();
    content_end_.shrink_to_fit();
    show_forms_.shrink_to_fit();
    show_looks_.shrink_to_fit();
    looks_.shrink_to_fit();
    pattern_of_.shrink_to_fit();
    content_.shrink_to_fit();
    ending_ = pattern();
}

std::vector<pdf::drawn_source> drawn_pages::shows(std::size_t i) const {
    std::vector<pdf::drawn_source> drawn;
    shows(i, drawn);
    return drawn;
}

// Replaces what `into` held and keeps its room, so a loop over the pages can pass the same vector
// each time. An index of 0 starts at 0, as there is no earlier end to read.
void drawn_pages::shows(std::size_t i, std::vector<pdf::drawn_source>& into) const {
    const std::size_t from = i == 0 ? 0 : shows_end(i - 1), to = shows_end(i);
    into.clear();
    into.reserve(to - from);
    for (std::size_t k = from; k < to; ++k) {
        const look& l = looks_[show_look(k)];
        into.push_back({show_forms_[k], l.matrix, l.has_clip ? std::optional(l.clip) : std::nullopt});
    }
}

// Counts capacities, the room actually taken, rather than the sizes in use.
std::size_t drawn_pages::content_bytes_held() const {
    std::size_t bytes = content_.capacity() + pattern_of_.capacity() * pattern_of_.width() +
                        content_end_.capacity() * sizeof(std::size_t);
    for (const pattern& p : patterns_) bytes += p.text.capacity() + p.at.capacity() * sizeof(std::size_t);
    return bytes;
}

std::string drawn_pages::content(std::size_t i) const {
    std::string room;
    return std::string(content(i, room));
}

// The view points into `room` while the pages are held as patterns and into content_ otherwise, so
// it must be used before `room` is filled again or another page is closed.
std::string_view drawn_pages::content(std::size_t i, std::string& room) const {
    if (patterned_) {
        patterned_content(i, room);
        return room;
    }
    const std::size_t from = i == 0 ? 0 : content_end_[i - 1];
    return std::string_view(content_).substr(from, content_end_[i] - from);
}

// Works out everything that needs the whole set before a page is written: source placements, first
// drawings, new page numbers, destinations and annotations. `options` is left pointing at numbers_
// and phase_ captures this object, so it must stay where it is, alive, until the write is over.
drawn_pages_copy::drawn_pages_copy(pdf::reader_state& reader, const app_state& state, base::user_port& user,
                                   pdf::copy_writer_options& options, drawn_pages pages,
                                   drawn_page_maker make_page)
    : pages_(std::move(pages)), make_page_(std::move(make_page)), plan_(reader) {
    // The parameter has been moved from by now; pages_ is the one to use.
    pages_.shrink_to_fit();
    // The default page names one form per drawing. Parent, contents and annotations are left empty
    // because the phase fills them in.
    if (!make_page_) {
        make_page_ = [](std::size_t i, const drawn_pages& drawn) {
            const std::vector<pdf::drawn_source> shows = drawn.shows(i);
            std::vector<std::int64_t> forms(shows.size());
            for (std::size_t k = 0; k < shows.size(); ++k) forms[k] = shows[k].form;
            return forms_drawing_page({}, {}, drawn.media(i).width(), drawn.media(i).height(),
                                      pdf::named_references("P", forms), {});
        };
    }
    const std::size_t n = reader.pages.size();
    const pdf::form_placements forms = pdf::page_form_placements(reader, options.forms, user);
    // A new page mostly draws the source page of its own index; any other
    // is found by its number (a page object the tree lists twice is drawn
    // as its first place: the copy-writer writes its form there).
    std::unordered_map<std::int64_t, std::size_t> page_of;
    const auto source = [&](std::size_t i, const pdf::drawn_source& d) -> std::optional<std::size_t> {
        if (i < n && i < forms.size() && reader.pages[i].number == d.form) return i;
        // Built at the first drawing that is not the page of its own index, so a plain one-to-one
        // copy never pays for it. emplace keeps the first place of a number listed twice.
        if (page_of.empty())
            for (std::size_t k = 0; k < n; ++k) page_of.emplace(reader.pages[k].number, k);
        const auto at = page_of.find(d.form);
        // A drawing whose form is no placed source page has no source: it is still drawn, but
        // brings no links, destinations or annotations.
        if (at == page_of.end() || at->second >= forms.size()) return std::nullopt;
        return at->second;
    };
    // A drawing's source page and where it draws the page's own space: the
    // form's turn and shift, then the drawing's matrix. Worked out where it
    // is needed, never held for every drawing: a file has a drawing a page
    // or more.
    struct drawing_of {
        std::optional<std::size_t> page;
        pdf::placement matrix;
    };
    const auto drawing = [&](std::size_t i, const pdf::drawn_source& d) {
        const auto k = source(i, d);
        // In the units the new page is written in, as its annotations and
        // destinations stand.
        return drawing_of{
            k, k ? pdf::in_page_units(pdf::then(forms[*k], d.matrix), pages_.media(i)) : pdf::placement{}};
    };

    // The annotation objects themselves stand where their page is drawn
    // first; every other drawing takes copies of its own.
    pdf::link_options links;
    links.per_page.resize(n);
    // The new page that draws each source page first.
    std::vector<std::size_t> first_page(n, pages_.size());
    // What page i draws, in room kept from page to page.
    std::vector<pdf::drawn_source> shows;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_.shows(i, shows);
        for (const pdf::drawn_source& shown : shows) {
            const drawing_of d = drawing(i, shown);
            // In first_page the value pages_.size() means "not drawn yet". Only the earliest
            // drawing of a source page gets past this, and its placement becomes the one for the
            // page's own annotation objects.
            if (!d.page || first_page[*d.page] < pages_.size()) continue;
            first_page[*d.page] = i;
            links.per_page.set(*d.page, pdf::placed_link(d.matrix));
        }
    }

    numbers_ = pdf::new_object_names(reader, options);
    // A pointer to the member, not a copy: numbers the writer takes later follow those reserved
    // here.
    options.names = &numbers_;
    // Reserved before the mapping is filled, because each mapped place names its new page by
    // number.
    sheets_ = numbers_.reserve_sheets(pages_.size());
    pdf::page_mapping mapping;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_.shows(i, shows);
        for (const pdf::drawn_source& shown : shows) {
            const drawing_of d = drawing(i, shown);
            if (!d.page) continue;
            // A spot the page does not show opens the nearest spot it shows,
            // never the rest of a page it shares (a joined page's half).
            const geometry::rect& box =
                *d.page < reader.page_dim.size() ? reader.page_dim[*d.page] : geometry::rect{};
            // The visible part is found with the drawing's own matrix, then turned into the new
            // page's units to agree with d.matrix, which drawing() has already converted.
            const geometry::rect visible = pdf::shown_part(pdf::visible_part(pages_.media(i), shown),
                                                           shown.matrix, box.width(), box.height());
            mapping.place(reader.pages[*d.page].number, sheet(i).number, d.matrix,
                          pdf::in_page_units(visible, pages_.media(i)));
        }
    }
    carry_ = page_tool_carry(reader, user, plan_, state.ignore_bookmarks, std::move(mapping),
                             std::move(links), options);
    // An annotation that drawings placed differently share takes a copy per
    // placement, numbered after the new pages.
    carry_->number_copies_from(numbers_);
    // Every page starts as `own`, its array to be read from the source at write time;
    // keep_annotations changes that to a stored list.
    annots_kind_.assign(pages_.size(), annots_kind::own);
    annots_end_.assign(pages_.size(), 0);
    // Holds the source page's index plus one, so that 0 can mean none.
    own_annots_.resize(pages_.size(), 0);
    std::vector<pdf::pdf_object> items;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_.shows(i, shows);
        // A page drawn first here, and only once, keeps its own /Annots
        // value where nothing of it needs a copy.
        if (const auto k = shows.size() == 1 ? source(i, shows[0]) : std::nullopt; k && first_page[*k] == i) {
            // A result means the page needs its own list, which is stored now. No result leaves
            // the kind at `own`.
            if (const auto placed = carry_->annotations().page_annotations(*k, sheet(i))) {
                keep_annotations(i, placed->items());
            } else {
                // The end is recorded even though nothing was added, because the next page's list
                // starts there. Left at 0, that page would take in the items of all pages before
                // it.
                annots_end_[i] = static_cast<std::uint32_t>(annots_.size());
            }
            own_annots_[i] = static_cast<std::uint32_t>(*k + 1);
            continue;
        }
        // Several drawings, or a source page already drawn elsewhere: the copies of all drawings
        // go into one list, in drawing order.
        items.clear();
        for (const pdf::drawn_source& shown : shows)
            if (const drawing_of d = drawing(i, shown); d.page)
                carry_->annotations().placed_annotations(*d.page, pdf::placed_link(d.matrix), sheet(i),
                                                         items);
        keep_annotations(i, items);
        // Set after keep_annotations, which marks the page as listed and records its end; an empty
        // page then gets no array at all.
        if (items.empty()) annots_kind_[i] = annots_kind::none;
    }
    annots_.shrink_to_fit();
    boxes_ = pdf::page_form_boxes(reader, options.forms, user);

    phase_ = [this](pdf::tool_phase_context& c) -> std::optional<std::string> {
        c.out.add_page_tree(c.page_tree, sheets_.pages);
        // Room for one page's text, reused for the next; add_stream takes the view before it is
        // refilled.
        std::string content;
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            // Media, parent, contents and annotations are set below whatever the maker put there,
            // so a maker's say is over the rest, such as the resources.
            pdf::new_page page = make_page_(i, pages_);
            page.media = pages_.media(i);
            // The drawings serve the boxes the page keeps, and nothing else.
            if (!boxes_.empty()) {
                page.shows = pages_.shows(i);
                page.kept_boxes = &boxes_;
            }
            page.parent = c.page_tree.number;
            page.contents = {sheet_content(i).number};
            page.annots = annots_kind_[i] != annots_kind::own ? annotations_of(i)
                          : own_annots_[i] != 0
                              ? carried_annotations(c.state, c.state.pages[own_annots_[i] - 1].number, c.user)
                              : pdf::pdf_object();
            c.out.add_page(sheet(i), std::move(page));
            c.out.add_stream(sheet_content(i), {}, pages_.content(i, content),
                             pdf::stream_line_end::in_bytes);
            if (!c.out.ok()) break;  // the writer reports the failed write
        }
        return std::nullopt;
    };
}

// Packs each plain reference into one integer, number above 16 bits of generation: 12 0 R becomes
// 786432 and 12 1 R 786433. Anything else goes to annots_in_place_ and is stored as -1 minus its
// index there, so the sign tells the two apart. Pages must come in index order, since each end is
// the running size of annots_.
void drawn_pages_copy::keep_annotations(std::size_t i, const std::vector<pdf::pdf_object>& items) {
    annots_kind_[i] = annots_kind::listed;
    // With at most 46 bits of number, the shift by 16 stays below 2^62 and can never turn
    // negative.
    constexpr std::int64_t most_number = (std::int64_t{1} << 46) - 1;
    for (const pdf::pdf_object& item : items) {
        const std::int64_t g = item.ref_generation(), n = item.ref_number();
        if (item.is_reference() && n >= 0 && n <= most_number && g >= 0 && g <= 0xFFFF) {
            annots_.push_back(n << 16 | g);
        } else {
            annots_.push_back(-1 - static_cast<std::int64_t>(annots_in_place_.size()));
            annots_in_place_.push_back(item);
        }
    }
    annots_end_[i] = static_cast<std::uint32_t>(annots_.size());
}

// Undoes the packing of keep_annotations: 786433 gives back 12 1 R, and -3 gives the item at index
// 2 of annots_in_place_.
pdf::pdf_object drawn_pages_copy::annotations_of(std::size_t i) const {
    if (annots_kind_[i] == annots_kind::none) return pdf::pdf_object();
    const std::size_t from = i == 0 ? 0 : annots_end_[i - 1];
    std::vector<pdf::pdf_object> items;
    items.reserve(annots_end_[i] - from);
    for (std::size_t k = from; k < annots_end_[i]; ++k) {
        const std::int64_t a = annots_[k];
        items.push_back(a < 0 ? annots_in_place_[static_cast<std::size_t>(-1 - a)]
                              : pdf::pdf_object::reference_to(a >> 16, a & 0xFFFF));
    }
    return pdf::annotation_array(std::move(items));
}

bool write_drawn_pages(const std::filesystem::path& pdf_out, pdf::reader_state& reader, app_state& state,
                       base::user_port& user, std::string caption, drawn_pages pages) {
    auto options = form_object_options(std::move(caption), state.filters);
    // Built before write_copy because its constructor completes `options`, and kept until the
    // write returns because the names and the phase both live in it.
    const drawn_pages_copy copy(reader, state, user, options, std::move(pages));
    return pdf::write_copy(pdf_out, reader, options, copy.phase(), user, state.filter_warning).written;
}

}  // namespace orvane
