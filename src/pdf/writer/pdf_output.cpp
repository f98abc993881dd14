#include "pdf/writer/pdf_output.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include "base/limits.h"
#include "geometry/number_text.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

namespace {

constexpr char cr = '\r';
// Objects from this size on are copied file to file: below it the system
// call costs more than the copy through the output buffer.
constexpr std::size_t range_copy_size = 64 * 1024;

// `value` after `out` in at least `width` digits, zeros in front, as
// "%0*lld" writes it; written here, as a cross-reference table of a long
// file has a row for every object.
void append_padded(std::string& out, std::int64_t value, int width) {
    if (value < 0) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
        out += buffer;
        return;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto count = static_cast<std::size_t>(end - digits);
    if (count < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - count, '0');
    out.append(digits, count);
}

std::optional<std::string> closing(const written_objects& objects, reference root, xref_layout layout,
                                   std::int64_t xref_offset, const std::function<void(std::string_view)>& put,
                                   const pdf_object& kept) {
    if (auto message = objects.fault()) return message;
    const std::int64_t highest = objects.highest();
    const std::int64_t size = highest + 1;

    std::string chunk;
    chunk.reserve(20 * 4096);
    auto flush_full = [&] {
        if (chunk.size() >= 20 * 4096) {
            put(chunk);
            chunk.clear();
        }
    };
    // Generations above five digits cannot be listed; such a header is no
    // valid PDF object and the reader never hands one over. A row is put
    // together digit by digit and appended once: a long file's table has a
    // row for every object.
    auto in_use = [&chunk](const pdf_output::entry& e) {
        if (e.offset < 0 || e.offset > 9'999'999'999) {
            append_padded(chunk, e.offset, 10);
            chunk += ' ';
            append_padded(chunk, std::clamp<std::int64_t>(e.generation, 0, 65535), 5);
            chunk += " n \r";
            return;
        }
        char row[20];
        // Ten digits as two and eight; a generation is nearly always 0.
        const auto offset = static_cast<std::uint64_t>(e.offset);
        std::memcpy(row, reference_scan::digit_pairs + (offset / 100000000) * 2, 2);
        reference_scan::put_eight_digits(row + 2, offset % 100000000);
        row[10] = ' ';
        const auto generation = static_cast<std::uint64_t>(std::clamp<std::int64_t>(e.generation, 0, 65535));
        if (generation == 0) {
            std::memcpy(row + 11, "00000", 5);
        } else {
            row[11] = static_cast<char>('0' + generation / 10000);
            std::memcpy(row + 12, reference_scan::digit_pairs + (generation / 100 % 100) * 2, 2);
            std::memcpy(row + 14, reference_scan::digit_pairs + (generation % 100) * 2, 2);
        }
        std::memcpy(row + 16, " n \r", 4);
        chunk.append(row, sizeof row);
    };
    if (layout == xref_layout::complete) {
        put("xref\r0 " + std::to_string(size) + "\n");
        chunk += "0000000000 65535 f \r";
        for (std::int64_t k = 1; k <= highest; ++k) {
            if (const auto e = objects.at(k)) {
                in_use(*e);
            } else {
                chunk += "0000000000 00000 f \r";
            }
            flush_full();
        }
    } else {
        put("xref\r");
        // Object 0 opens the first run.
        std::int64_t k = 1;
        bool first = true;
        for (;;) {
            if (!first)
                while (k <= highest && !objects.holds(k)) ++k;
            if (!first && k > highest) break;
            const std::int64_t run_start = first ? 0 : k;
            std::int64_t next = first ? 1 : run_start;
            while (next <= highest && objects.holds(next)) ++next;
            chunk += std::to_string(run_start) + " " + std::to_string(next - run_start) + "\r";
            if (first) chunk += "0000000000 65535 f \r";
            for (std::int64_t n = first ? 1 : run_start; n < next; ++n) {
                in_use(*objects.at(n));
                flush_full();
            }
            k = next;
            first = false;
        }
    }
    put(chunk);
    const std::vector<dictionary_entry>& kept_entries = kept.entries();
    pdf_object trailer = pdf_object::dictionary(made_blanks::between, 2 + kept_entries.size());
    trailer.add("Size", pdf_object::integer(size));
    trailer.add("Root", pdf_object::reference_to(root.number, root.generation));
    for (const dictionary_entry& e : kept_entries) trailer.add(e.key, e.value);
    std::string text = "trailer\r";
    trailer.write_to(text);
    text += "\rstartxref\r" + std::to_string(xref_offset) + "\r%%EOF";
    put(text);
    return std::nullopt;
}

}  // namespace

void pdf_output::register_number(std::int64_t number, std::int64_t generation) {
    // What an object a tool writes itself reaches first begins a page's
    // objects, which follow it once the grafts are written.
    if (packing_ && !in_grafts_) mark_next_queued_ = true;
    written_.add(number, generation, file_.position());
    // What a tool writes itself was queued when it was first named (a long
    // file's million pages and contents): those written at either end of
    // the queue leave it now, as write_grafts would pass over them.
    while (!graft_queue_.empty() && queued_and_written(graft_queue_.back())) graft_queue_.pop_back();
    while (!graft_queue_.empty() && queued_and_written(graft_queue_.front())) graft_queue_.pop_front();
}

bool pdf_output::queued_and_written(const graft_key& key) {
    const graft_number number = graft_number_of(key);
    return number != 0 && written_number(number);
}

void pdf_output::register_object(std::int64_t number, std::int64_t generation) {
    if (naming_)
        register_number(number_of(number), 0);
    else
        register_number(number, generation);
}

void pdf_output::name_objects(std::size_t expected) {
    naming_ = true;
    written_.expect(static_cast<std::size_t>(std::max<std::int64_t>(written_.highest(), 0)) + expected);
}

reference pdf_output::numbered(reference name) {
    if (!naming_) return name;
    return {number_of(name.number), 0};
}

bool pdf_output::written(std::int64_t name) const {
    if (!naming_) return written_number(name);
    const auto at = grafted(name_key(name));
    return at && written_number(at->number);
}

std::optional<reference> pdf_output::tool_reference(std::int64_t name) {
    if (name >= first_made_name || !names_server_) return reference{number_of(name), 0};
    const auto key = names_server_->target(0, name, graft_server::by_number);
    if (!key) return std::nullopt;
    return graft(*key);
}

void pdf_output::append_value(const pdf_object& value) {
    if (!naming_) {
        value.write_to(text_);
        return;
    }
    value.write_to(
        text_, mapped_references([this](std::int64_t name, std::int64_t) { return tool_reference(name); }));
}

void pdf_output::append_made_bytes(std::string_view head) {
    if (!naming_) {
        text_.append(head);
        return;
    }
    append_mapped_references(text_, head,
                             [this](std::int64_t name, std::int64_t) { return tool_reference(name); });
}

void pdf_output::put(std::string_view bytes) {
    tell(bytes);
    file_.write(bytes);
}

void pdf_output::put_closed(std::string& object, std::size_t value_from, std::size_t value_to) {
    tell(object);
    if (packing_ && pack(std::string_view(object).substr(value_from, value_to - value_from))) return;
    object += cr;
    file_.write(object);
}

void pdf_output::put_copy(std::string_view bytes, const base::file_bytes* file) {
    if (file != nullptr && file->descriptor() >= 0 && bytes.size() >= range_copy_size) {
        if (const auto offset = file->offset_of(bytes)) {
            tell(bytes);
            file_.copy_range(bytes, file->descriptor(), *offset);
            return;
        }
    }
    put(bytes);
}

void pdf_output::write_header(const output_version& version) {
    if (!packing_) {
        put(version.header() + cr);
        return;
    }
    // Object streams and cross-reference streams came with 1.5.
    output_version packed = version;
    packed.add("1.5");
    put(packed.header() + cr);
}

pdf_object pdf_output::made_id(std::string_view first, bool fixed) const {
    // The second half of a run with a fixed /ID.
    constexpr std::string_view fixed_half = "<31415926535897932384626433832795>";
    const std::string made = fixed ? std::string(fixed_half) : "<" + digest_.value().hex() + ">";
    pdf_object id = pdf_object::array(made_blanks::none, 2);
    id.push_back(pdf_object::string_text(first.empty() ? made : std::string(first)));
    id.push_back(pdf_object::string_text(made));
    return id;
}

object_numbers::sheet_numbers object_numbers::reserve_sheets(std::size_t count) {
    const sheet_numbers numbers = sheet_numbers::from(next_, count);
    next_ += 2 * static_cast<std::int64_t>(count);
    return numbers;
}

namespace {

// "N 0 obj" CR, put together and appended once: every object of a long
// file takes one.
void append_object_header(std::string& text, std::int64_t number) {
    char header[40];
    char* end = reference_scan::put_whole(header, number);
    std::memcpy(end, " 0 obj\r", 7);
    text.append(header, static_cast<std::size_t>(end + 7 - header));
}

// Where the body of an object text begins, past its "N G obj" header; the
// header as a reader's text nearly always writes it ("12 0 obj") is read
// here, any other by the lexer.
std::optional<std::size_t> header_body(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    // Compared as six bytes in place: equal or not is all that is asked.
    if (k > 0 && k <= 18 && text.size() > k + 6 && std::memcmp(text.data() + k, " 0 obj", 6) == 0 &&
        !is_pdf_regular(static_cast<unsigned char>(text[k + 6])))
        return k + 6;
    const auto header = read_object_header(text, skip_white_space(text, 0));
    if (!header) return std::nullopt;
    return header->body;
}

}  // namespace

void pdf_output::open_object(std::int64_t number) {
    if (held_page_) write_held_page();
    if (naming_) number = number_of(number);
    register_number(number, 0);
    text_.clear();
    append_object_header(text_, number);
}

void pdf_output::add(reference at, const pdf_object& value) {
    open_object(at.number);
    const std::size_t from = text_.size();
    append_value(value);
    const std::size_t to = text_.size();
    text_ += "\rendobj";
    put_closed(text_, from, to);
}

void pdf_output::add_text(reference at, std::string_view body) {
    open_object(at.number);
    constexpr std::string_view closing = "\rendobj\r";
    const std::size_t head_end = value_head_end(body);
    const std::size_t from = text_.size();
    append_made_bytes(body.substr(0, head_end));
    if (head_end == body.size()) {
        const std::size_t to = text_.size();
        text_ += closing.substr(0, closing.size() - 1);
        put_closed(text_, from, to);
        return;
    }
    put(text_);
    put(body.substr(head_end));
    put(closing.substr(0, closing.size() - 1));
    file_.write(std::string_view(&cr, 1));
}

reference pdf_output::add(const pdf_object& value) {
    const reference at = reserve();
    add(at, value);
    return at;
}

namespace {

// The dictionary with /Length set to `length`.
void set_stream_length(pdf_object& dictionary, std::size_t length) {
    if (dictionary.is_null()) dictionary = pdf_object::dictionary(made_blanks::none, 1);
    dictionary.set("Length", pdf_object::integer(static_cast<std::int64_t>(length)));
}

std::string_view stream_closing(stream_line_end end) {
    return end == stream_line_end::added ? "\rendstream\rendobj\r" : "endstream\rendobj\r";
}

}  // namespace

std::string stream_object_text(reference at, pdf_object dictionary, std::string_view bytes,
                               stream_line_end end) {
    std::string text;
    text.reserve(bytes.size() + 256);
    append_object_header(text, at.number);
    set_stream_length(dictionary, bytes.size());
    dictionary.write_to(text);
    text += "\rstream\r\n";
    text += bytes;
    const std::string_view closing = stream_closing(end);
    text += closing.substr(0, closing.size() - 1);
    return text;
}

void pdf_output::add_stream(reference at, pdf_object dictionary, std::string_view bytes,
                            stream_line_end end) {
    if (held_page_ && held_page_->content == at.number) write_held_page(&bytes);
    open_object(at.number);
    set_stream_length(dictionary, bytes.size());
    append_value(dictionary);
    text_ += "\rstream\r\n";
    const std::string_view closing = stream_closing(end);
    put(text_);
    put(bytes);
    put(closing.substr(0, closing.size() - 1));
    file_.write(std::string_view(&cr, 1));
}

reference pdf_output::add_stream(pdf_object dictionary, std::string_view bytes, stream_line_end end) {
    const reference at = reserve();
    add_stream(at, std::move(dictionary), bytes, end);
    return at;
}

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
        pdf_object::reference_to(kid.number, kid.generation).write_to(text);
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

namespace {

// Sources and numbers this far are kept in tables; beyond, a source's
// numbers are too sparse for one.
constexpr std::uint32_t table_sources = 1024;
constexpr std::int64_t table_numbers = std::int64_t{1} << 24;

bool in_tables(graft_key key) {
    return key.source < table_sources && key.number >= 0 && key.number < table_numbers;
}

}  // namespace

void pdf_output::graft_group::spell_out() {
    auto numbers = std::make_unique<graft_number[]>(graft_group_size);
    for (std::size_t k = 0; k < graft_group_size; ++k) numbers[k] = number(k);
    spelt = std::move(numbers);
}

void pdf_output::graft_group::set(std::size_t k, graft_number n) {
    if (spelt) {
        spelt[k] = n;
        return;
    }
    if (n == 0) {
        rests[k] = 0;
        return;
    }
    if (!lined) {
        // The first name given (or the only one left) holds the group's
        // number alone; the second lays the line from it.
        std::size_t at = graft_group_size;
        for (std::size_t j = 0; j < graft_group_size; ++j)
            if (rests[j] != 0 && j != k) {
                at = j;
                break;
            }
        if (at == graft_group_size) {
            first = std::int64_t{n} - static_cast<std::int64_t>(k) * step;
            rests[k] = graft_rest_zero;
            return;
        }
        const graft_number had = number(at);
        if (k > at && n > had) {
            step = static_cast<std::int32_t>((std::int64_t{n} - had) / static_cast<std::int64_t>(k - at));
            first = std::int64_t{had} - static_cast<std::int64_t>(at) * step;
            rests[at] = graft_rest_zero;
            lined = true;
        } else {
            spell_out();
            spelt[k] = n;
            return;
        }
    }
    const std::int64_t rest = std::int64_t{n} - first - std::int64_t{step} * static_cast<std::int64_t>(k);
    if (rest > -graft_rest_zero && rest < graft_rest_zero) {
        rests[k] = static_cast<std::uint8_t>(rest + graft_rest_zero);
        return;
    }
    spell_out();
    spelt[k] = n;
}

pdf_output::graft_number pdf_output::far_graft_number(graft_key key) const {
    if (in_tables(key)) return 0;
    const auto it = far_grafts_.find(key);
    return it == far_grafts_.end() ? 0 : it->second;
}

void pdf_output::set_graft_number(graft_key key, graft_number number) {
    if (!in_tables(key)) {
        if (number == 0)
            far_grafts_.erase(key);
        else
            far_grafts_[key] = number;
        return;
    }
    if (key.source >= graft_tables_.size()) {
        if (number == 0) return;
        graft_tables_.resize(key.source + 1);
    }
    graft_table& table = graft_tables_[key.source];
    const auto at = static_cast<std::size_t>(key.number);
    const std::size_t block = at >> graft_block_bits;
    if (block >= table.size() || !table[block]) {
        if (number == 0) return;
        if (block >= table.size()) table.resize(std::max(block + 1, table.size() + table.size() / 2));
        table[block] = std::make_unique<graft_group[]>(graft_block_size / graft_group_size);
    }
    const std::size_t in_block = at & (graft_block_size - 1);
    table[block][in_block >> graft_group_bits].set(in_block & (graft_group_size - 1), number);
}

std::size_t pdf_output::graft_map_bytes() const {
    std::size_t bytes = graft_tables_.capacity() * sizeof(graft_table);
    for (const graft_table& table : graft_tables_) {
        bytes += table.capacity() * sizeof(std::unique_ptr<graft_group[]>);
        for (const auto& block : table) {
            if (!block) continue;
            bytes += graft_block_size / graft_group_size * sizeof(graft_group);
            for (std::size_t g = 0; g < graft_block_size / graft_group_size; ++g)
                if (block[g].spelt) bytes += graft_group_size * sizeof(graft_number);
        }
    }
    return bytes + far_grafts_.size() * (sizeof(graft_key) + sizeof(graft_number) + 2 * sizeof(void*));
}

pdf_output::graft_number pdf_output::name_graft(graft_key key) {
    // Numbered from the output's own counter, whatever names the tool hands
    // out.
    const graft_number number = next_graft_number();
    set_graft_number(key, number);
    queue_graft(key, number);
    return number;
}

void pdf_output::queue_graft(const graft_key& key, std::int64_t number) {
    if (gathering_) {
        reached_now_.push_back(key);
        return;
    }
    if (mark_next_queued_) {
        mark_next_queued_ = false;
        mark_group_start(static_cast<std::size_t>(number));
    }
    graft_queue_.push_back(key);
    if (graft_queue_.size() >= queue_trim_at_) trim_graft_queue();
}

void pdf_output::mark_group_start(std::size_t at) {
    if (at >= group_starts_.size()) group_starts_.resize(std::max(at + 1, 2 * group_starts_.size()), false);
    group_starts_[at] = true;
}

void pdf_output::trim_graft_queue() {
    // What the tool writes itself is named here too and written at once:
    // its key is of no more use to the queue, and a long file's pages
    // would otherwise wait in it to the end. The rest keep their order.
    // Those at either end leave as they are written (register_number);
    // this takes the rest once the queue has doubled.
    std::erase_if(graft_queue_, [this](const graft_key& key) { return queued_and_written(key); });
    queue_trim_at_ = std::max(queue_trim_floor, 2 * graft_queue_.size());
}

reference pdf_output::name(graft_key key) {
    graft_number slot = graft_number_of(key);
    if (slot == 0) {
        slot = next_graft_number();
        set_graft_number(key, slot);
        const auto at = static_cast<std::size_t>(slot);
        if (at >= named_ahead_.size()) {
            const std::size_t size = std::max(at + 1, named_ahead_.size() + named_ahead_.size() / 2);
            named_ahead_.resize(size);
            unreached_.resize(size, false);
        }
        named_ahead_[at] =
            (std::uint64_t{key.source} << ahead_number_bits) | static_cast<std::uint64_t>(key.number);
        unreached_[at] = true;
    }
    return {slot, 0};
}

void pdf_output::reach(std::int64_t number) {
    if (number <= 0 || static_cast<std::uint64_t>(number) >= unreached_.size()) return;
    const auto at = static_cast<std::size_t>(number);
    if (!unreached_[at]) return;
    unreached_[at] = false;
    // Written in turn when the grafts are, unless its turn is past: a long
    // file's pages written ahead reach hundreds of thousands of objects. A
    // packed output writes it after what reached it, with its page.
    if (at < ahead_cursor_ || packing_) queue_graft(*named_key(number), number);
}

namespace {

bool is_page_value(const served_object& served) {
    if (served.how != served_object::form::value || !served.value->is_dictionary()) return false;
    const pdf_object* type = served.value->get("Type");
    return type && type->is_name("Page");
}

}  // namespace

void pdf_output::write_now(graft_key key, const served_object& served, graft_server& server) {
    const auto at = grafted(key);
    if (!at || written_number(at->number)) return;
    if (static_cast<std::uint64_t>(at->number) < unreached_.size())
        unreached_[static_cast<std::size_t>(at->number)] = false;
    // Page dictionaries a tool finishes one after another, ahead of what
    // they name, stand a few to a stream, each with its resource
    // dictionary and apart from what the page draws: Ghostscript unpacks a
    // stream from its start for each page it takes, and poppler reads
    // each page and its resources on its way to the page it draws.
    if (packing_ && !in_grafts_ && is_page_value(served)) {
        end_group();
        walking_ = true;
        write_served(at->number, served, server);
        write_page_resources(served, server);
        walking_ = false;
        end_group(walked_group_, walked_);
        return;
    }
    write_served(at->number, served, server);
}

void pdf_output::write_page_resources(const served_object& served, graft_server& server) {
    const pdf_object* resources = served.value->get("Resources");
    if (served.references_in != served_object::output_terms || !resources || !resources->is_reference())
        return;
    const std::int64_t number = resources->ref_number();
    const auto key = named_key(number);
    if (!key || written_number(number)) return;
    // What the page named first begins its objects where they are written
    // (group_starts_): the resources' own names are not the page's first,
    // and where the resources were, the page's next object begins them.
    const bool marking = mark_next_queued_;
    const auto place = static_cast<std::size_t>(number);
    if (place < group_starts_.size() && group_starts_[place]) {
        group_starts_[place] = false;
        if (place >= starts_carried_.size())
            starts_carried_.resize(std::max(place + 1, 2 * starts_carried_.size()), false);
        starts_carried_[place] = true;
    }
    if (!(naming_ && !waiting_.empty() && write_waiting(key_name(*key)))) {
        const served_object named = server.serve(*key);
        if (named.how != served_object::form::none && !is_page_value(named))
            write_served(number, named, server);
    }
    mark_next_queued_ = marking;
}

std::optional<reference> pdf_output::grafted(graft_key key) const {
    const graft_number number = graft_number_of(key);
    if (number == 0) return std::nullopt;
    return reference{number, 0};
}

void pdf_output::bind(graft_key key, reference at) {
    set_graft_number(key, static_cast<graft_number>(std::clamp<std::int64_t>(
                              at.number, 0, base::limits::max_output_object_number + 1)));
}

void pdf_output::each_pending_graft(const std::function<void(const graft_key&)>& each) const {
    for (const graft_key& key : graft_queue_) {
        const auto at = grafted(key);
        if (at && !written_number(at->number)) each(key);
    }
}

namespace {

// Where an object text's value ends before the "endobj" that closes it:
// an object whose value runs into its "endobj" ("7559endobj", which a
// writer left so) is its value and the keyword. npos when the text does
// not end in "endobj".
std::size_t value_before_endobj(std::string_view text) {
    constexpr std::string_view keyword = "endobj";
    std::size_t end = text.size();
    while (end > 0 && is_pdf_white_space(static_cast<unsigned char>(text[end - 1]))) --end;
    if (end < keyword.size() ||
        std::memcmp(text.data() + end - keyword.size(), keyword.data(), keyword.size()) != 0)
        return std::string_view::npos;
    return end - keyword.size();
}

}  // namespace

namespace {

// Whether each reference of `text` is written as it stands where it names
// its object by the output's own number, `each` told of each: "N 0 R" with
// N as the writer puts it (no zeros in front).
template <class Each>
bool references_as_written(std::string_view text, Each&& each) {
    bool same = true;
    scan_reference_bytes(text, [&](const reference_at& at) {
        each(at.number);
        if (!same) return;
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, at.number).ptr;
        same = at.generation == 0 && at.generation_end - at.generation_at == 1 &&
               text.substr(at.number_at, at.number_end - at.number_at) ==
                   std::string_view(digits, static_cast<std::size_t>(end - digits));
    });
    return same;
}

}  // namespace

bool pdf_output::written_whole(const pdf_object& value, const served_object& served) {
    // A long value held whole as its text (a merge of hundreds of thousands
    // of names), its references the output's numbers as they stand, goes
    // to the file from that text, after the header text_ holds: a copy of
    // it in text_ would take half as much again as the text itself. A packed
    // output takes every object into its batch, so that one as well.
    if (packing_ || served.references_in != served_object::output_terms || !served.after.empty() ||
        served.stream || !(value.is_dictionary() || value.is_array()))
        return false;
    const std::string_view whole = value.written_source();
    if (whole.size() < range_copy_size || !references_as_written(whole, [this](std::int64_t n) { reach(n); }))
        return false;
    put(text_);
    put(whole);
    put("\rendobj");
    file_.write(std::string_view(&cr, 1));
    return true;
}

void pdf_output::write_served(std::int64_t number, const served_object& given, graft_server& server) {
    if (held_page_) write_held_page();
    // A mapped source the writer moves on from lets go of the pages the
    // writing read of it (they come back from the file if it returns): a
    // combine's inputs are written largely one after another, and each
    // would otherwise keep what was read of it to the end of the run.
    if (letting_go_ && given.file != nullptr && given.file != last_file_) {
        if (last_file_ != nullptr) last_file_->let_go();
        last_file_ = given.file;
    }
    register_number(number, 0);
    text_.clear();
    append_object_header(text_, number);
    const std::size_t value_from = text_.size();
    const auto map_for = [&](const served_object& served) {
        return [&](std::int64_t n, std::int64_t g) -> std::optional<reference> {
            if (served.references_in == served_object::output_terms) {
                reach(n);
                return reference{n, 0};
            }
            // A source's bytes name objects by numbers its table can hold:
            // one past them names nothing, and never a name the copy gives
            // its own. What the reader named apart is named only by the
            // texts it wrote itself.
            if (is_read_name(n)
                    ? !served.read_names
                    : served.how == served_object::form::bytes && n > base::limits::max_source_object_number)
                return std::nullopt;
            if (const auto key = server.target(served.references_in, n, g)) return graft(*key);
            return std::nullopt;
        };
    };
    const auto write_value = [&](const served_object& served) {
        const auto sound =
            holds_unsound_value(*served.value) ? std::optional(sound_value(*served.value)) : std::nullopt;
        if (!sound && written_whole(*served.value, served)) return;
        (sound ? *sound : *served.value).write_to(text_, mapped_references(map_for(served)));
        if (!served.after.empty()) {
            const std::string_view after = after_value(served.after);
            if (packing_ && keyword_at(after, skip_white_space(after, 0), "endobj")) {
                const std::size_t value_to = text_.size();
                text_ += "\rendobj";
                put_closed(text_, value_from, value_to);
                return;
            }
            if (is_pdf_regular(static_cast<unsigned char>(text_.back())) &&
                is_pdf_regular(static_cast<unsigned char>(after.front())))
                text_ += ' ';
            put(text_);
            put_copy(after, served.file);
        } else if (served.stream) {
            text_ += "\rstream\r\n";
            put(text_);
            put_copy(*served.stream, served.file);
            put("\rendstream\rendobj");
        } else {
            const std::size_t value_to = text_.size();
            text_ += "\rendobj";
            put_closed(text_, value_from, value_to);
            return;
        }
        file_.write(std::string_view(&cr, 1));
    };
    if (given.how == served_object::form::value) {
        write_value(given);
        return;
    }
    const std::string_view t = given.bytes;
    const auto to = map_for(given);
    const auto body = header_body(t);
    if (!body) {
        // A bare value.
        append_mapped_references(text_, t.empty() ? std::string_view("null") : t, to);
        const std::size_t value_to = text_.size();
        text_ += "\rendobj";
        put_closed(text_, value_from, value_to);
        return;
    }
    // The header is the output's; the rest is the source's, past the
    // header's "obj", mapped up to a stream's data in the same pass.
    text_.pop_back();
    const std::size_t own_header = text_.size();
    // A view made in place: the body lies inside the text.
    const std::string_view rest(t.data() + *body, t.size() - *body);
    const scan_end stop = given.no_stream ? scan_end::text : scan_end::at_stream;
    // A source's dictionary that holds what no reader can read as a value
    // (damage no copy carries on) is written as it reads, from its value;
    // the one reading that maps its references tells. An array, a number
    // or a string is written as its bytes without being read (a long
    // /Fields array would otherwise be read on every copy). A text that
    // begins with its header's number has it read as the parse reads it
    // (header_body reads no further); one with comments before its header
    // is taken as it stands.
    const std::size_t at = skip_white_space(rest, 0);
    const bool read_whole = rest.substr(at, 2) == "<<" &&
                            (static_cast<unsigned char>(t.front() - '0') < 10 || read_object_header(t, 0));
    std::optional<std::size_t> head_end;
    if (!read_whole) {
        head_end = append_mapped_references(text_, rest, to, stop);
    } else {
        thread_local std::vector<reference_at> found;
        head_end = append_sound_mapped_references(text_, rest, to, found, stop);
        if (!head_end) {
            object_text_parts as_read = sound_object_text(t);
            if (!as_read.after.empty()) {
                served_object from_value = served_object::of_value(as_read.value, given.references_in);
                from_value.after = as_read.after;
                from_value.file = given.file;
                text_.resize(own_header);
                text_ += cr;
                write_value(from_value);
                return;
            }
            head_end = append_mapped_references(text_, rest, to, stop);
        }
    }
    if (*head_end < rest.size()) {
        put(text_);
        put_copy(rest.substr(*head_end), given.file);
        file_.write(std::string_view(&cr, 1));
        return;
    }
    // No stream: the value and its "endobj", told apart where they run
    // together; a text the source left without its "endobj" gets one.
    std::size_t endobj = value_before_endobj(text_);
    if (endobj == std::string_view::npos || endobj < own_header) {
        endobj = text_.size();
        text_ += "\rendobj";
    } else if (is_pdf_regular(static_cast<unsigned char>(text_[endobj - 1]))) {
        text_.insert(endobj, 1, cr);
    }
    put_closed(text_, own_header, endobj);
}

void pdf_output::write_grafts(graft_server& server) {
    // What the held page names is reached once it is written.
    if (held_page_) write_held_page();
    in_grafts_ = true;
    // What the object names first goes before the rest of the queue, in
    // the order it named them.
    const auto gathered = [&] {
        gathering_ = false;
        for (auto k = reached_now_.rbegin(); k != reached_now_.rend(); ++k) graft_queue_.push_front(*k);
        reached_now_.clear();
    };
    const auto write = [&](const graft_key& key, std::int64_t number, bool begins) {
        if (packing_) {
            const auto at = static_cast<std::size_t>(number);
            const bool marked = at < group_starts_.size() && group_starts_[at];
            if (begins || marked) {
                end_group();
                tool_group_ = marked;
            }
            gathering_ = true;
        }
        if (naming_ && !waiting_.empty() && write_waiting(key_name(key))) {
            gathered();
            return;
        }
        const served_object served = server.serve(key);
        if (served.how != served_object::form::none) {
            // A page begins its objects, unless it is drawn on a page the
            // tool wrote, whose objects it is among.
            if (packing_ && !tool_group_ && (server.is_page(key) || is_page_value(served))) end_group();
            write_served(number, served, server);
        }
        gathered();
    };
    for (;;) {
        // A page's first object written beside it (its resources) leaves
        // the start of its objects to the next.
        bool carried = false;
        while (!graft_queue_.empty() && file_.ok() && !server.halted()) {
            const graft_key key = graft_queue_.front();
            graft_queue_.pop_front();
            const auto at = grafted(key);
            if (!at) continue;
            const auto place = static_cast<std::size_t>(at->number);
            if (written_number(at->number)) {
                carried = carried || (place < starts_carried_.size() && starts_carried_[place]);
                continue;
            }
            if (carried) mark_group_start(place);
            carried = false;
            write(key, at->number, false);
        }
        // Then the objects named ahead that what was written reached, in
        // the order of their numbers; one reached after its turn is queued.
        while (ahead_cursor_ < named_ahead_.size() &&
               (named_ahead_[ahead_cursor_] == 0 || unreached_[ahead_cursor_] ||
                written_number(static_cast<std::int64_t>(ahead_cursor_))))
            ++ahead_cursor_;
        if (ahead_cursor_ >= named_ahead_.size() || !file_.ok() || server.halted()) break;
        const auto number = static_cast<std::int64_t>(ahead_cursor_++);
        write(*named_key(number), number, true);
    }
    in_grafts_ = false;
}

std::optional<std::string> pdf_output::close(reference root, xref_layout layout, const pdf_object& kept) {
    if (held_page_) write_held_page();
    if (packing_) {
        // The catalog and the document's information, which readers take
        // first, stand apart from the long values a tool writes with them
        // (a name tree of every destination), which a reader would
        // otherwise parse with them.
        set_apart(numbered(root).number);
        if (const pdf_object* info = kept.is_dictionary() ? kept.get("Info") : nullptr;
            info && info->is_reference())
            set_apart(numbered({info->ref_number(), info->ref_generation()}).number);
        end_group();
        end_group(walked_group_, walked_);
        write_packed(packed_);
        write_packed(walked_);
    }
    const auto closing = [&](reference at, const pdf_object& entries) {
        if (packing_) return write_stream_closing(file_, written_, at, entries);
        return write_closing(file_, written_, at, layout, entries);
    };
    if (naming_) {
        // The trailer names objects as every other object does.
        pdf_object numbered_kept = kept;
        if (kept.is_dictionary()) {
            for (const dictionary_entry& e : kept.entries()) {
                if (!e.value.is_reference()) continue;
                const reference to = numbered({e.value.ref_number(), e.value.ref_generation()});
                numbered_kept.set(e.key, pdf_object::reference_to(to.number, to.generation));
            }
        }
        return closing(numbered(root), numbered_kept);
    }
    // The table is the last thing written: the entries go to it.
    return closing(root, kept);
}

std::size_t append_page_tree_head(std::string& text, reference at, std::int64_t count) {
    append_object_header(text, at.number);
    const std::size_t value = text.size();
    text += "<</Type /Pages /Count ";
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof(digits), count).ptr);
    text += " /Kids [\r";
    return value;
}

std::string page_tree_object(reference at, std::span<const reference> kids,
                             std::optional<std::int64_t> count) {
    std::string text;
    text.reserve(64 + kids.size() * 10);
    append_page_tree_head(text, at, count.value_or(static_cast<std::int64_t>(kids.size())));
    for (std::size_t k = 0; k < kids.size(); ++k) {
        if (k) text += ' ';
        pdf_object::reference_to(kids[k].number, kids[k].generation).write_to(text);
    }
    text += "]>>\rendobj\r";
    return text;
}

std::optional<std::string> write_closing(base::atomic_output& file, const written_objects& objects,
                                         reference root, xref_layout layout, const pdf_object& kept) {
    return closing(
        objects, root, layout, file.position(), [&file](std::string_view bytes) { file.write(bytes); }, kept);
}

std::optional<std::string> write_closing(base::atomic_output& file,
                                         const std::vector<pdf_output::entry>& entries, reference root,
                                         xref_layout layout, const pdf_object& kept) {
    return write_closing(file, written_objects(entries), root, layout, kept);
}

}  // namespace orvane::pdf
