// The output document's object streams and its cross-reference stream: how
// an output that packs its objects (pdf_output::pack_objects) writes them.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/limits.h"
#include "pdf/lexer.h"
#include "pdf/writer/packing_deflater.h"
#include "pdf/writer/pdf_output.h"

namespace orvane::pdf {

namespace {

// A batch is written once it holds this many objects, or this many bytes
// of values: what a reader inflates to reach one page (poppler and
// Ghostscript inflate a stream from its start up to the object they
// take). As many objects as qpdf and pdfTeX pack; the bytes let the
// compression find what the objects of many pages share (batches of 2 KB
// made a filled form's packed copy twice as long), and keep memory that of
// one batch however long the file.
constexpr std::size_t batch_objects = 100;
constexpr std::size_t batch_bytes = 32 * 1024;
// A value longer than this stands on its own, outside every batch, so
// memory stays that of one batch. A long form's field list (2.8 MB for
// 20,000 pages of 13 fields) packs, as qpdf packs it: standing on its own it
// made the output a third longer.
constexpr std::size_t packed_value_most = 16 << 20;

void append_number(std::string& out, std::int64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

bool is_blank(char c) { return is_pdf_white_space(static_cast<unsigned char>(c)); }

// The bytes a number takes written big-endian, at least one.
int width_of(std::uint64_t value) {
    int width = 1;
    while (width < 8 && (value >> (8 * width)) != 0) ++width;
    return width;
}

}  // namespace

bool pdf_output::pack(std::string_view value) {
    if (written_.empty()) return false;
    const entry& registered = written_.last();
    // An object of another generation cannot stand in an object stream.
    if (registered.generation != 0 || registered.number <= 0) return false;
    std::size_t from = 0, end = value.size();
    while (from < end && is_blank(value[from])) ++from;
    while (end > from && is_blank(value[end - 1])) --end;
    // A value of many megabytes stands on its own, as its source held it;
    // a shorter one that compresses past what a reader trusts is set apart
    // with its batch when the batch is written.
    if (end - from > packed_value_most) return false;
    object_batch& group = walking_ ? walked_group_ : group_;
    group.objects.emplace_back(registered.number, group.values.size());
    // A value ends at its LF, a comment at its end with it.
    if (from == end)
        group.values += "null";
    else
        group.values.append(value, from, end - from);
    group.values += '\n';
    // A page's objects are held together up to a batch's count, or a long
    // value's length (memory stays that of one batch).
    if (group.objects.size() >= batch_objects || group.values.size() >= packed_value_most)
        end_group(group, walking_ ? walked_ : packed_);
    return true;
}

void pdf_output::end_group() { end_group(group_, packed_); }

void pdf_output::set_apart(std::int64_t number) {
    auto& objects = group_.objects;
    const auto it =
        std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.first == number; });
    if (it == objects.end()) return;
    const std::size_t from = it->second;
    const std::size_t to = it + 1 == objects.end() ? group_.values.size() : (it + 1)->second;
    walked_group_.objects.emplace_back(number, walked_group_.values.size());
    walked_group_.values.append(group_.values, from, to - from);
    group_.values.erase(from, to - from);
    for (auto later = it + 1; later != objects.end(); ++later) later->second -= to - from;
    objects.erase(it);
}

void pdf_output::end_group(object_batch& group, object_batch& batch) {
    if (group.objects.empty()) return;
    // A page's objects stand together in one stream where they fit in one.
    if (!batch.objects.empty() && (batch.objects.size() + group.objects.size() > batch_objects ||
                                   batch.values.size() + group.values.size() > batch_bytes))
        write_packed(batch);
    if (batch.objects.empty()) batch.stream = next_graft_number();
    const std::size_t base = batch.values.size();
    for (const auto& [number, at] : group.objects) {
        written_.pack(number, batch.stream, static_cast<std::int64_t>(batch.objects.size()));
        batch.objects.emplace_back(number, base + at);
    }
    batch.values += group.values;
    group.objects.clear();
    group.values.clear();
}

void pdf_output::write_packed(object_batch& batch) {
    if (batch.objects.empty()) return;
    // Each pair put down digit by digit in room for the longest, then cut
    // to what it took: a long file's every object takes one.
    std::string head(batch.objects.size() * 42, '\0');
    char* put = head.data();
    for (const auto& [number, at] : batch.objects) {
        put = std::to_chars(put, put + 20, number).ptr;
        *put++ = ' ';
        put = std::to_chars(put, put + 20, static_cast<std::int64_t>(at)).ptr;
        *put++ = ' ';
    }
    head.resize(static_cast<std::size_t>(put - head.data()));
    head.back() = '\n';
    const std::size_t first = head.size();
    // The values stay where they are, the numbers put before them: a batch
    // may hold one value of a megabyte.
    batch.values.insert(0, head);
    const std::string packed = deflater_.deflate(batch.values);
    if (packed.size() * inflation_multiple_ < batch.values.size()) {
        // A reader trusts the object streams of a file only so far past the
        // file's size (a stream that inflates further is the shape of a
        // decompression bomb): values that compress that well are written
        // each on its own, as the copy of a classic file writes them.
        write_unpacked(batch, first);
    } else {
        // The stream is the output's own, never queued.
        written_.add(batch.stream, 0, file_.position());
        head.clear();
        char header[40];
        char* end = std::to_chars(header, header + sizeof header, batch.stream).ptr;
        head.append(header, end);
        head += " 0 obj\r<</Type /ObjStm /N ";
        append_number(head, static_cast<std::int64_t>(batch.objects.size()));
        head += " /First ";
        append_number(head, static_cast<std::int64_t>(first));
        head += " /Filter /FlateDecode /Length ";
        append_number(head, static_cast<std::int64_t>(packed.size()));
        head += ">>\rstream\r\n";
        file_.write(head);
        file_.write(packed);
        file_.write("\rendstream\rendobj\r");
    }
    batch.objects.clear();
    batch.values.clear();
    batch.stream = 0;
}

void pdf_output::write_unpacked(const object_batch& batch, std::size_t first) {
    std::string text;
    for (std::size_t k = 0; k < batch.objects.size(); ++k) {
        const auto [number, at] = batch.objects[k];
        const std::size_t from = first + at;
        // Each value is followed by its LF, which ends it here too.
        const std::size_t to =
            k + 1 < batch.objects.size() ? first + batch.objects[k + 1].second : batch.values.size();
        written_.move(number, file_.position());
        text.clear();
        append_number(text, number);
        text += " 0 obj\r";
        text.append(batch.values, from, to - from);
        text += "endobj\r";
        file_.write(text);
    }
}

std::optional<std::string> write_stream_closing(base::atomic_output& file, const written_objects& objects,
                                                reference root, const pdf_object& kept,
                                                packing_deflater& deflater) {
    if (auto message = objects.fault()) return message;
    const std::int64_t highest = objects.highest();
    // The table is an object too, the last.
    const std::int64_t own = highest + 1;
    if (own > base::limits::max_output_object_number)
        return "Object number " + std::to_string(own) + " is too large for the output file.";
    const std::int64_t size = own + 1;
    const std::int64_t at = file.position();

    // Type, then an offset or the object stream's number, then a
    // generation or the place in the stream, each as wide as its widest.
    std::uint64_t second = static_cast<std::uint64_t>(at), third = 0;
    objects.each_row([&](std::int64_t, bool, std::uint64_t field2, std::uint64_t field3) {
        second = std::max(second, field2);
        third = std::max(third, field3);
    });
    const int w2 = width_of(second), w3 = width_of(third);
    const auto columns = static_cast<std::size_t>(1 + w2 + w3);
    // Each row PNG-up predicted: its tag, then each byte less the byte
    // above it, which for a table of offsets that grow and objects packed
    // in turn leaves mostly zeros to compress. The rows are written as they
    // are after one of zeros (the one above the first), then each taken
    // from the one below it into the table.
    const std::size_t stride = columns + 1;
    std::string rows(static_cast<std::size_t>(size + 1) * stride, '\0');
    const auto add_row = [&](std::int64_t number, int type, std::uint64_t field2, std::uint64_t field3) {
        char* row = rows.data() + static_cast<std::size_t>(number + 1) * stride;
        row[1] = static_cast<char>(type);
        for (int k = 0; k < w2; ++k) row[2 + k] = static_cast<char>(field2 >> (8 * (w2 - 1 - k)));
        for (int k = 0; k < w3; ++k) row[2 + w2 + k] = static_cast<char>(field3 >> (8 * (w3 - 1 - k)));
    };
    // Row 0 is the free head, all zeros, as is a number no object holds.
    objects.each_row([&](std::int64_t number, bool packed, std::uint64_t field2, std::uint64_t field3) {
        add_row(number, packed ? 2 : 1, field2, field3);
    });
    add_row(own, 1, static_cast<std::uint64_t>(at), 0);
    std::string predicted(static_cast<std::size_t>(size) * stride, '\0');
    {
        const auto* below = reinterpret_cast<const unsigned char*>(rows.data());
        const unsigned char* row = below + stride;
        auto* out = reinterpret_cast<unsigned char*>(predicted.data());
        for (std::size_t k = 0; k < predicted.size(); ++k)
            out[k] = static_cast<unsigned char>(row[k] - below[k]);
        for (std::size_t r = 0; r < predicted.size(); r += stride) out[r] = 2;
    }
    rows = std::string();
    const std::string packed = deflater.deflate(predicted);

    const std::vector<dictionary_entry>& kept_entries = kept.entries();
    pdf_object table = pdf_object::dictionary(made_blanks::between, 10 + kept_entries.size());
    table.add("Type", pdf_object::name("XRef"));
    table.add("Size", pdf_object::integer(size));
    table.add("Root", pdf_object::reference_to(root.number, root.generation));
    for (const dictionary_entry& e : kept_entries) table.add(e.key, e.value);
    pdf_object widths = pdf_object::array(made_blanks::between, 3);
    for (const int w : {1, w2, w3}) widths.push_back(pdf_object::integer(w));
    table.add("W", std::move(widths));
    pdf_object index = pdf_object::array(made_blanks::between, 2);
    index.push_back(pdf_object::integer(0));
    index.push_back(pdf_object::integer(size));
    table.add("Index", std::move(index));
    table.add("Filter", pdf_object::name("FlateDecode"));
    pdf_object parms = pdf_object::dictionary(made_blanks::between, 2);
    parms.add("Columns", pdf_object::integer(static_cast<std::int64_t>(columns)));
    parms.add("Predictor", pdf_object::integer(12));
    table.add("DecodeParms", std::move(parms));
    table.add("Length", pdf_object::integer(static_cast<std::int64_t>(packed.size())));

    std::string text;
    append_number(text, own);
    text += " 0 obj\r";
    table.write_to(text);
    text += "\rstream\r\n";
    file.write(text);
    file.write(packed);
    text = "\rendstream\rendobj\rstartxref\r";
    append_number(text, at);
    text += "\r%%EOF";
    file.write(text);
    return std::nullopt;
}

void pdf_output::mark_group_start(std::size_t at) {
    if (at >= group_starts_.size()) group_starts_.resize(std::max(at + 1, 2 * group_starts_.size()), false);
    group_starts_[at] = true;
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
    // Nor does what they name first (a figure the page draws) begin any
    // objects: marked so, it would part the page's links from the figure's
    // resources, which follow it.
    mark_next_queued_ = false;
    resources_beside_page_ = true;
    if (!(naming_ && !waiting_.empty() && write_waiting(key_name(*key)))) {
        const served_object named = server.serve(*key);
        if (named.how != served_object::form::none && !serves_page(named))
            write_served(number, named, server);
    }
    resources_beside_page_ = false;
    mark_next_queued_ = marking;
}

}  // namespace orvane::pdf
