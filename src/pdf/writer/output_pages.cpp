// The pages and page trees an output writes: a page by the one page
// writer, held until its content comes where that says which fonts it
// sets, and the stream that measures a page's content in its own units;
// and the new objects written only where something written reaches them
// (a mark font no sheet may show, a stream a page may not list).
#include <algorithm>
#include <charconv>
#include <functional>

#include "geometry/number_text.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

void pdf_output::add_when_reached(reference at, pdf_object value) {
    if (!naming_) {
        add(at, value);
        return;
    }
    waiting_[at.number] = {waiting_object::form::value, std::move(value), {}};
}

void pdf_output::add_stream_when_reached(reference at, pdf_object dictionary, std::string bytes) {
    if (!naming_) {
        add_stream(at, std::move(dictionary), bytes);
        return;
    }
    waiting_[at.number] = {waiting_object::form::stream, std::move(dictionary), std::move(bytes)};
}

void pdf_output::add_text_when_reached(reference at, std::string body) {
    if (!naming_) {
        add_text(at, body);
        return;
    }
    waiting_[at.number] = {waiting_object::form::text, pdf_object(), std::move(body)};
}

bool pdf_output::write_waiting(std::int64_t name) {
    const auto it = waiting_.find(name);
    if (it == waiting_.end()) return false;
    waiting_object object = std::move(it->second);
    waiting_.erase(it);
    switch (object.how) {
        case waiting_object::form::value: add({name, 0}, object.value); break;
        case waiting_object::form::stream:
            add_stream({name, 0}, std::move(object.value), object.bytes);
            break;
        case waiting_object::form::text: add_text({name, 0}, object.bytes); break;
    }
    return true;
}

void pdf_output::add_page(reference at, new_page page) {
    if (places_) places_->note(at.number, page.media, page.shows);
    // Within a hundredth of a point, no edge is the longer.
    const double wider = page.media.width() - page.media.height();
    ++(wider > 0.01 ? page_shapes_.wide : wider < -0.01 ? page_shapes_.tall : page_shapes_.square);
    if (blending_ && !page.blending) page.blending = &blending_;
    if (page_beads_)
        if (pdf_object beads = page_beads_(at.number, page); !beads.is_null())
            page.extra.emplace_back("B", std::move(beads));
    if (held_page_) write_held_page();
    // A page a tool writes begins its objects, the tool's own that follow it.
    if (packing_ && !in_grafts_) end_group();
    // A page written in units of its own draws its content, made in
    // points, through one stream of that unit that goes first.
    const double unit = page_unit(page);
    if (unit != 1) {
        auto [stream, added] = unit_streams_.try_emplace(unit);
        if (added) {
            stream->second = reserve().number;
            const std::string factor = geometry::short_number(1 / unit);
            add_stream({stream->second, 0}, {}, factor + " 0 0 " + factor + " 0 0 cm\r",
                       stream_line_end::in_bytes);
        }
        page.contents.insert(page.contents.begin(), stream->second);
    }
    // A sheet names the mark font whether or not its marks are drawn: only
    // its content says which fonts it sets, and an output holds no font
    // that none of its pages draws. Only a copy that names its objects
    // writes a font where it is reached; elsewhere it is written already.
    const pdf_object* fonts = page.resources.is_dictionary() ? page.resources.get("Font") : nullptr;
    const bool draws_after = page.contents.size() == (unit != 1 ? 2u : 1u) && !written(page.contents.back());
    if (naming_ && fonts && fonts->is_dictionary() && draws_after) {
        const std::int64_t content = page.contents.back();
        held_page_ = held_page{at, page_dictionary(std::move(page)), content};
        return;
    }
    add(at, page_dictionary(std::move(page)));
}

void pdf_output::write_held_page(const std::string_view* content) {
    held_page page = std::move(*held_page_);
    held_page_.reset();
    if (content) drop_fonts_never_set(page.dictionary, *content);
    add(page.at, page.dictionary);
}

reference pdf_output::add_page(new_page page) {
    const reference at = reserve();
    add_page(at, std::move(page));
    return at;
}

void pdf_output::add_page_tree(reference at, std::span<const reference> kids,
                               std::optional<std::int64_t> count) {
    add_page_tree(
        at, kids.size(), [kids](std::size_t k) { return kids[k]; }, count);
}

void pdf_output::add_page_tree(reference at, const reference_run& kids, std::optional<std::int64_t> count) {
    if (places_ && !count) places_->note_tree(kids.first(), kids.step(), kids.size());
    write_page_tree(
        at, kids.size(), [&kids](std::size_t k) { return kids[k]; }, count);
}

void pdf_output::add_page_tree(reference at, std::size_t kid_count,
                               const std::function<reference(std::size_t k)>& kid_at,
                               std::optional<std::int64_t> count) {
    if (places_ && !count) {
        std::vector<std::int64_t> order;
        order.reserve(kid_count);
        for (std::size_t k = 0; k < kid_count; ++k) order.push_back(kid_at(k).number);
        places_->note_tree(std::move(order));
    }
    write_page_tree(at, kid_count, kid_at, count);
}

void pdf_output::write_page_tree(reference at, std::size_t kid_count,
                                 const std::function<reference(std::size_t k)>& kid_at,
                                 std::optional<std::int64_t> count) {
    if (held_page_) write_held_page();
    // The kids are numbered before the tree, as they are listed; a long
    // file's tree lists a million of them, so the object is written as it
    // is made, a piece at a time, in the bytes page_tree_object gives.
    if (naming_)
        for (std::size_t k = 0; k < kid_count; ++k) numbered(kid_at(k));
    const reference tree = numbered(at);
    register_number(tree.number, 0);
    // A packed tree goes into its object stream whole.
    constexpr std::size_t piece = 64 * 1024;
    const std::size_t held = packing_ ? SIZE_MAX : piece;
    std::string text;
    text.reserve(std::min(piece, kid_count * 12) + 96);
    const std::size_t from =
        append_page_tree_head(text, tree, count.value_or(static_cast<std::int64_t>(kid_count)));
    for (std::size_t k = 0; k < kid_count; ++k) {
        if (k) text += ' ';
        const reference kid = numbered(kid_at(k));
        if (kid.number >= 0 && kid.generation >= 0) {
            // "N G R", as the reference's value writes it, made in place:
            // a long file's tree lists a million.
            char digits[48];
            char* end = std::to_chars(digits, digits + 20, kid.number).ptr;
            *end++ = ' ';
            end = std::to_chars(end, digits + 44, kid.generation).ptr;
            *end++ = ' ';
            *end++ = 'R';
            text.append(digits, static_cast<std::size_t>(end - digits));
        } else {
            pdf_object::reference_to(kid.number, kid.generation).write_to(text);
        }
        if (text.size() >= held) {
            put(text);
            text.clear();
        }
    }
    const std::size_t to = text.size() + 3;
    text += "]>>\rendobj";
    put_closed(text, from, to);
}

void pdf_output::add_catalog(reference at, reference pages) {
    pdf_object catalog = pdf_object::dictionary(made_blanks::between, 2);
    catalog.add("Type", pdf_object::name("Catalog"));
    catalog.add("Pages", pdf_object::reference_to(pages.number, pages.generation));
    add(at, catalog);
}

}  // namespace orvane::pdf
