#include "pdf/writer/pdf_output.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include "base/limits.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reference_map.h"

namespace orvane::pdf {

namespace {

constexpr char cr = '\r';
// Objects from this size on are copied file to file: below it the system
// call costs more than the copy through the output buffer.
constexpr std::size_t range_copy_size = 64 * 1024;

}  // namespace

void pdf_output::register_number(std::int64_t number, std::int64_t generation) {
    // What an object a tool writes itself reaches first begins a page's
    // objects, which follow it once the grafts are written.
    if (packing_ && !in_grafts_ && !resources_beside_page_) mark_next_queued_ = true;
    written_.add(number, generation, file_.position());
    // What a tool writes itself was queued when it was first named (a long
    // file's million pages and contents): those written at either end of
    // the queue leave it now, as write_grafts would pass over them.
    graft_.let_go_of_written_ends();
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

void pdf_output::tell_copied(std::size_t size) {
    if (!digesting_) return;
    // A mark apart from any byte the writer writes (an object's text never
    // holds a NUL), then the length in eight bytes.
    char told[9] = {'\0'};
    for (int k = 0; k < 8; ++k) told[1 + k] = static_cast<char>(static_cast<std::uint64_t>(size) >> (8 * k));
    digest_.add(std::string_view(told, sizeof told));
}

void pdf_output::digest_source(const base::file_bytes* file, std::string_view id) {
    if (!digesting_) return;
    tell(id.empty() ? std::string_view("null") : id);
    if (!id.empty() && file != nullptr && !named_source(file)) named_sources_.push_back(file);
}

void pdf_output::put_copy(std::string_view bytes, const base::file_bytes* file) {
    // Decided by the length and the source alone, never by whether the
    // bytes are mapped or held: the same input gives the same /ID either way.
    const bool long_copy = bytes.size() >= range_copy_size;
    if (long_copy || (file != nullptr && named_source(file)))
        tell_copied(bytes.size());
    else
        tell(bytes);
    if (file != nullptr && file->descriptor() >= 0 && long_copy) {
        if (const auto offset = file->offset_of(bytes)) {
            file_.copy_range(bytes, file->descriptor(), *offset);
            return;
        }
    }
    file_.write(bytes);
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
    if (dictionary.is_null()) {
        // The dictionary of /Length alone, as set_stream_length makes and
        // writes it: a long file's every page content takes one.
        text_ += "<</Length ";
        char digits[24];
        text_.append(digits, std::to_chars(digits, digits + sizeof digits, bytes.size()).ptr);
        text_ += ">>";
    } else {
        set_stream_length(dictionary, bytes.size());
        append_value(dictionary);
    }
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

pdf_output::graft_number pdf_output::name_graft(graft_key key) {
    // Numbered from the output's own counter, whatever names the tool hands
    // out.
    const graft_number number = next_graft_number();
    graft_.set(key, number);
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
    graft_.queue(key, static_cast<graft_number>(number));
}

reference pdf_output::name(graft_key key) {
    graft_number slot = graft_.number_of(key);
    if (slot == 0) {
        slot = next_graft_number();
        graft_.set(key, slot);
        graft_.name_ahead(key, slot);
    }
    return {slot, 0};
}

void pdf_output::reach(std::int64_t number) {
    if (!graft_.reach(number)) return;
    // Written in turn when the grafts are, unless its turn is past: a long
    // file's pages written ahead reach hundreds of thousands of objects. A
    // packed output writes it after what reached it, with its page.
    if (graft_.passed(number) || packing_) queue_graft(*graft_.named_key(number), number);
}

void pdf_output::write_now(graft_key key, const served_object& served, graft_server& server) {
    const auto at = grafted(key);
    if (!at || written_number(at->number)) return;
    graft_.reach(at->number);
    // Page dictionaries a tool finishes one after another, ahead of what
    // they name, stand a few to a stream, each with its resource
    // dictionary and apart from what the page draws: Ghostscript unpacks a
    // stream from its start for each page it takes, and poppler reads
    // each page and its resources on its way to the page it draws.
    if (packing_ && !in_grafts_ && serves_page(served)) {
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

std::optional<reference> pdf_output::grafted(graft_key key) const {
    const graft_number number = graft_.number_of(key);
    if (number == 0) return std::nullopt;
    return reference{number, 0};
}

void pdf_output::bind(graft_key key, reference at) {
    graft_.set(key, static_cast<graft_number>(
                        std::clamp<std::int64_t>(at.number, 0, base::limits::max_output_object_number + 1)));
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
        graft_.queue_first(reached_now_);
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
            if (packing_ && !tool_group_ && (server.is_page(key) || serves_page(served))) end_group();
            write_served(number, served, server);
        }
        gathered();
    };
    for (;;) {
        // A page's first object written beside it (its resources) leaves
        // the start of its objects to the next.
        bool carried = false;
        while (graft_.queued() != 0 && file_.ok() && !server.halted()) {
            const graft_map::queued_key queued = *graft_.take_queued();
            if (queued.output == 0) continue;
            const graft_key key = queued.key();
            const std::int64_t number = queued.output;
            const auto place = static_cast<std::size_t>(number);
            if (written_number(number)) {
                carried = carried || (place < starts_carried_.size() && starts_carried_[place]);
                continue;
            }
            if (carried) mark_group_start(place);
            carried = false;
            write(key, number, false);
        }
        // Then the objects named ahead that what was written reached, in
        // the order of their numbers; one reached after its turn is queued.
        const auto next = graft_.next_ahead();
        if (!next || !file_.ok() || server.halted()) break;
        graft_.pass_ahead();
        write(*named_key(*next), *next, true);
    }
    in_grafts_ = false;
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

}  // namespace orvane::pdf
