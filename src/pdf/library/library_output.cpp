#include "pdf/library/library_output.h"

#include <deque>

#include "base/atomic_output.h"
#include "base/file_io.h"
#include "pdf/lexer.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/page_rewrite.h"
#include "pdf/page_reader.h"
#include "pdf/pdf_output.h"

namespace orvane::pdf {

namespace {

// `text` with every reference before its stream data (when it has any)
// handed to `map`: the number it gives is written "m 0 R", nullopt writes
// null. A text that starts with an object header gets "number 0 obj".
template <typename Map>
std::string renumbered_text(std::string_view text, std::int64_t number, Map&& map) {
    std::size_t body = 0;
    std::string out;
    if (const auto header = read_object_header(text, skip_white_space(text, 0))) {
        body = header->body;
        out = std::to_string(number) + " 0 obj";
    }
    std::size_t head_end = text.size();
    if (text.find("stream", body) != std::string_view::npos)
        if (const auto data = find_stream_data(text)) head_end = data->keyword;
    const std::string_view head = text.substr(body, head_end - body);
    out.reserve(text.size() + 16);
    std::size_t copied = 0;
    for_each_reference_at(head, [&](std::int64_t n, std::size_t start, std::size_t end) {
        const std::size_t r = head.find('R', end);
        if (r == std::string_view::npos) return;
        out.append(head.substr(copied, start - copied));
        if (const auto to = map(n)) {
            out += std::to_string(*to);
            out += " 0 R";
        } else {
            out += "null";
        }
        copied = r + 1;
    });
    out.append(head.substr(copied));
    out.append(text.substr(head_end));
    return out;
}

// The /ID's made half: two 64-bit FNV-1a hashes of everything written, so
// the same inputs give the same bytes run after run.
class content_hash {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            a_ = (a_ ^ b) * 0x100000001b3ull;
            b_ = (b_ ^ (b + 0x5bu)) * 0x100000001b3ull;
        }
    }
    std::string hex() const {
        static const char digits[] = "0123456789abcdef";
        std::string out = "<";
        for (const std::uint64_t h : {a_, b_})
            for (int shift = 60; shift >= 0; shift -= 4) out += digits[(h >> shift) & 15];
        return out + ">";
    }

private:
    std::uint64_t a_ = 0xcbf29ce484222325ull, b_ = 0x84222325cbf29ce4ull;
};

// The second /ID string of a run with a fixed /ID.
constexpr std::string_view fixed_id_text = "<31415926535897932384626433832795>";

}  // namespace

library_output::library_output(std::vector<reader_state*> sources) : sources_(std::move(sources)) {
    std::int64_t next = 0;
    for (reader_state* state : sources_) {
        base_.push_back(next);
        next += state->last_obj + 1;
    }
    next_made_ = next + 1;
}

std::optional<std::pair<std::size_t, std::int64_t>> library_output::origin_of(std::int64_t v) const {
    for (std::size_t s = sources_.size(); s-- > 0;) {
        if (v > base_[s]) {
            const std::int64_t n = v - base_[s];
            if (n <= sources_[s]->last_obj) return std::pair{s, n};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

pdf_object library_output::carried(std::size_t s, const pdf_object& value) const {
    if (value.is_reference()) return source_ref(s, value.ref_number());
    const object_kind kind = value.kind();
    if (kind != object_kind::dictionary && kind != object_kind::array) return value;
    const std::string text = value.write();
    const std::int64_t b = base_[s];
    return pdf_object::parse_owned(
        renumbered_text(text, 0, [b](std::int64_t n) -> std::optional<std::int64_t> { return b + n; }));
}

std::int64_t library_output::make(pdf_object value) {
    const std::int64_t v = next_made_++;
    values_[v] = {std::move(value), std::nullopt, std::nullopt};
    return v;
}

std::int64_t library_output::make_stream(pdf_object dictionary, std::string bytes) {
    const std::int64_t v = next_made_++;
    if (!dictionary.is_dictionary()) dictionary = pdf_object::dictionary(made_blanks::between);
    dictionary.set("Length", pdf_object::integer(static_cast<std::int64_t>(bytes.size())));
    values_[v] = {std::move(dictionary), std::move(bytes), std::nullopt};
    return v;
}

void library_output::settle(std::int64_t v) {
    const auto it = values_.find(v);
    if (it == values_.end() || it->second.stream || it->second.settled) return;
    it->second.settled = it->second.value.write();
    it->second.value = pdf_object();
}

const pdf_object* library_output::look(std::int64_t v, pdf_object& own) {
    if (const auto it = values_.find(v); it != values_.end()) {
        if (!it->second.settled) return &it->second.value;
        own = pdf_object::parse_owned(*it->second.settled);
        return &own;
    }
    const auto origin = origin_of(v);
    if (!origin) return nullptr;
    const pdf_object& value = object_once(*sources_[origin->first], origin->second, own);
    return value.is_null() ? nullptr : &value;
}

bool library_output::refers_to(std::int64_t v, std::string_view key, std::int64_t target) {
    pdf_object own;
    const pdf_object* value = look(v, own);
    const pdf_object* entry = value ? value->get(key) : nullptr;
    const auto ref = reference_of(entry);
    if (!ref) return false;
    if (held(v)) return ref->number == target;
    const auto origin = origin_of(v);
    return origin && working(origin->first, ref->number) == target;
}

pdf_object* library_output::editable(std::int64_t v) {
    if (const auto it = values_.find(v); it != values_.end()) {
        if (it->second.stream) return nullptr;
        if (it->second.settled) {
            it->second.value = pdf_object::parse_owned(std::move(*it->second.settled));
            it->second.settled.reset();
        }
        return &it->second.value;
    }
    const auto origin = origin_of(v);
    if (!origin) return nullptr;
    reader_state& state = *sources_[origin->first];
    const std::string_view text = find_object(state, origin->second);
    if (text.empty()) return nullptr;
    if (text.find("stream") != std::string_view::npos && find_stream_data(text)) return nullptr;
    const std::string_view body = object_value(text);
    if (body.empty()) return nullptr;
    const std::int64_t b = base_[origin->first];
    pdf_object value = pdf_object::parse_owned(renumbered_text(
        body, 0, [b](std::int64_t n) -> std::optional<std::int64_t> { return b + n; }));
    auto& held = values_[v];
    held.value = std::move(value);
    return &held.value;
}

std::optional<std::string> library_output::write(const std::filesystem::path& target, const std::string& header,
                                                 std::int64_t catalog, std::optional<std::int64_t> info,
                                                 const std::string& id_first, bool fixed_id) {
    const std::string name = target.filename().string();
    base::atomic_output file(target);
    if (!file.ok()) return base::io_error_message("Unable to write " + name + ".", file.status());
    pdf_output out(file);
    content_hash hash;
    const std::string head = header + "\r%\xE2\xE3\xCF\xD3\r";
    file.write(head);
    hash.add(head);

    // Numbers by the order in which objects are reached.
    std::unordered_map<std::int64_t, std::int64_t> numbers;
    std::deque<std::int64_t> queue;
    std::int64_t next = 1;
    const auto number_of = [&](std::int64_t v) -> std::optional<std::int64_t> {
        if (const auto it = numbers.find(v); it != numbers.end()) return it->second;
        if (dropped_.count(v) != 0) return std::nullopt;
        if (values_.count(v) == 0) {
            const auto origin = origin_of(v);
            if (!origin || find_object(*sources_[origin->first], origin->second).empty()) return std::nullopt;
        }
        numbers.emplace(v, next);
        queue.push_back(v);
        return next++;
    };
    number_of(catalog);
    std::optional<std::int64_t> info_number;
    if (info) info_number = number_of(*info);

    std::string text;
    while (!queue.empty()) {
        const std::int64_t v = queue.front();
        queue.pop_front();
        const std::int64_t number = numbers.at(v);
        if (const auto it = values_.find(v); it != values_.end()) {
            text = "0 0 obj\r";
            if (it->second.settled)
                text += *it->second.settled;
            else
                it->second.value.write_to(text);
            if (it->second.stream) {
                text += "\rstream\r\n";
                text += *it->second.stream;
                text += "\rendstream";
            }
            text += "\rendobj";
            text = renumbered_text(text, number, number_of);
        } else {
            const auto origin = origin_of(v);
            reader_state& state = *sources_[origin->first];
            const std::int64_t b = base_[origin->first];
            std::string_view source = find_object(state, origin->second);
            const std::optional<std::string> whole = with_whole_turn(state, origin->second, source);
            if (whole) source = *whole;
            text = renumbered_text(source, number,
                                   [&](std::int64_t n) { return number_of(b + n); });
        }
        out.write_object(number, text);
        hash.add(text);
        if (!file.ok()) break;
    }
    std::string trailer;
    if (info_number) trailer += " /Info " + std::to_string(*info_number) + " 0 R";
    const std::string made = fixed_id ? std::string(fixed_id_text) : hash.hex();
    trailer += " /ID [" + (id_first.empty() ? made : id_first) + made + "]";
    if (auto message = out.close({1, 0}, xref_layout::complete, trailer)) {
        file.abandon();
        return "Unable to write " + name + ": " + *message;
    }
    const base::io_status status = file.commit();
    if (!status.ok) return base::io_error_message("Unable to write " + name + ".", status);
    return std::nullopt;
}

}  // namespace orvane::pdf
