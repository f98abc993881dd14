#include "pdf/writer/xref_table.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>

#include "pdf/reference_map.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

namespace {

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
    auto in_use = [&chunk](const written_entry& e) {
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

std::optional<std::string> write_closing(base::atomic_output& file, const written_objects& objects,
                                         reference root, xref_layout layout, const pdf_object& kept) {
    return closing(
        objects, root, layout, file.position(), [&file](std::string_view bytes) { file.write(bytes); }, kept);
}

std::optional<std::string> write_closing(base::atomic_output& file, const std::vector<written_entry>& entries,
                                         reference root, xref_layout layout, const pdf_object& kept) {
    return write_closing(file, written_objects(entries), root, layout, kept);
}

// The output document's own closing, its table packed or classic, and
// the /ID its trailer names.

pdf_object pdf_output::made_id(std::string_view first, bool fixed) const {
    // The second half of a run with a fixed /ID.
    constexpr std::string_view fixed_half = "<31415926535897932384626433832795>";
    const std::string made = fixed ? std::string(fixed_half) : "<" + digest_.value().hex() + ">";
    pdf_object id = pdf_object::array(made_blanks::none, 2);
    id.push_back(pdf_object::string_text(first.empty() ? made : std::string(first)));
    id.push_back(pdf_object::string_text(made));
    return id;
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
        if (packing_) return write_stream_closing(file_, written_, at, entries, deflater_);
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

}  // namespace orvane::pdf
