/*
 * Reads a source's page label tree into ranges sorted by start page, finds a page's label among
 * them, and writes the labels of an output's pages as a new number tree. A carry first registers
 * each source range's style and prefix with the writer as a numbered look, then hands over the
 * output pages one by one, each as a look and a number. The writer opens a new range only where a
 * page does not simply count on from the one before it. Finishing gives up the writer's text or
 * tree, so it comes last, after the held bytes are counted.
 */
#include "pdf/carry/page_labels.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "pdf/object.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/text_string.h"
#include "pdf/reader/tree_walk.h"

namespace orvane::pdf {

namespace {

// `key`'s value in `dictionary`, opened when it is a reference; null when
// absent. Read from the reader's cache.
const pdf_object& entry_of(reader_state& state, const pdf_object& dictionary, std::string_view key) {
    // Callers get a reference, so an absent key needs an object that outlives the call; being
    // null, it fails their type tests like any value of the wrong kind.
    static const pdf_object none;
    const pdf_object* value = resolved_entry(state, dictionary, key);
    return value ? *value : none;
}

// The (page index, label dictionary) entries of a number tree's nodes, by
// the one tree walk. The dictionaries stay in the reader's cache or in the
// tree's values.
std::vector<std::pair<std::int64_t, const pdf_object*>> gather_entries(reader_state& state,
                                                                       const pdf_object& root) {
    std::vector<std::pair<std::int64_t, const pdf_object*>> entries;
    walk_tree(
        root, 0, [&](const pdf_object& item) { return &resolved(state, item); },
        [&](const pdf_object& node) -> const pdf_object& { return entry_of(state, node, "Kids"); },
        [&](const pdf_object& node, std::int64_t, const std::vector<pdf_object>&) {
            const std::vector<pdf_object>& items = entry_of(state, node, "Nums").items();
            // Keys and values alternate, and a last key without a value is left out. A bad key
            // skips its whole pair, which keeps the following pairs in step.
            for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
                const auto index = resolved(state, items[i]).as_int();
                if (!index || *index < 0) continue;
                entries.emplace_back(*index, &resolved(state, items[i + 1]));
            }
        });
    return entries;
}

page_label label_at(reader_state& state, const pdf_object& value) {
    // An entry that is absent or of the wrong type leaves the label's default in place, so one bad
    // entry does not cost the others. The start number is taken as it stands, zero and negatives
    // included.
    page_label label;
    // A style is the name as it reads: "/#52" is /R.
    if (const pdf_object& style = entry_of(state, value, "S"); style.is_name())
        label.style = "/" + std::string(style.name_text());
    if (const pdf_object& prefix = entry_of(state, value, "P"); prefix.is_string())
        label.prefix = string_bytes(&prefix);
    if (const auto start = entry_of(state, value, "St").as_int()) label.number = *start;
    return label;
}

// A prefix as a string token: the literal a reader reads most plainly
// where every byte is printable ASCII, else its bytes in hexadecimal (a
// UTF-16 prefix, its byte order mark first).
pdf_object prefix_string(const std::string& bytes) {
    // The test holds for either signedness of char: a byte of 0x80 or more is below 0x20 when
    // signed and above 0x7E when unsigned. An empty prefix counts as plain.
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (plain) return pdf_object::string_of(bytes);
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (const char c : bytes) {
        // Without the cast a signed byte such as 0xFE would be negative and index before the
        // table; as unsigned, its halves give F and E.
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return pdf_object::string_text(out + ">");
}

// The number `steps` pages on from `number`, wrapping as the machine's
// arithmetic does rather than overflowing: a start a file gives may be any
// integer.
long long counted_on(long long number, std::int64_t steps) {
    // Signed overflow would be undefined, while unsigned addition wraps: one step on from the
    // largest long long gives the smallest.
    return static_cast<long long>(static_cast<unsigned long long>(number) +
                                  static_cast<unsigned long long>(steps));
}

void append_integer(std::string& out, std::int64_t value) {
    // The longest 64-bit value, with its sign, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no check.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

}  // namespace

// Nothing is returned when the catalog has no /PageLabels or it does not open to a dictionary. A
// dictionary without usable entries still gives a result, one with no ranges, whose pages are then
// numbered plainly from 1.
std::optional<source_labels> source_labels::read(reader_state& state) {
    const pdf_object& catalog = catalog_object(state);
    const pdf_object* entry = catalog.get("PageLabels");
    if (!entry) return std::nullopt;
    const pdf_object& root = resolved(state, *entry);
    if (!root.is_dictionary()) return std::nullopt;
    std::vector<std::pair<std::int64_t, const pdf_object*>> entries = gather_entries(state, *entry);
    // A tree keeps its keys in order; one that does not is read as if it did,
    // the first of two entries for one page winning.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    source_labels labels;
    labels.pages_ = state.pages.size();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::int64_t start = entries[k].first;
        // Keys are sorted and not negative, so the cast is exact and every later entry would lie
        // past the last page too.
        if (static_cast<std::uint64_t>(start) >= labels.pages_) break;
        // What remains are ranges with strictly rising starts, which the binary search in range_of
        // relies on.
        if (k > 0 && entries[k - 1].first == start) continue;
        labels.ranges_.push_back({start, label_at(state, *entries[k].second)});
    }
    labels.ranges_.shrink_to_fit();
    return labels;
}

std::size_t source_labels::range_of(std::int64_t page) const {
    // Finds the first range that starts after the page and steps back one. With starts 0, 4 and
    // 10, page 7 finds the third range and gives index 1; a page before the first start has no
    // range.
    const auto after =
        std::upper_bound(ranges_.begin(), ranges_.end(), page,
                         [](std::int64_t p, const page_label_range& r) { return p < r.start; });
    return after == ranges_.begin() ? no_range : static_cast<std::size_t>(after - ranges_.begin()) - 1;
}

// The range must be an index that range_of gave, not no_range. A range starting at page 4 with
// number 10 gives page 7 the number 13.
long long source_labels::number_of(std::size_t range, std::int64_t page) const {
    const page_label_range& r = ranges_[range];
    return counted_on(r.label.number, page - r.start);
}

page_label source_labels::label(std::int64_t page) const {
    const std::size_t range = range_of(page);
    page_label label;
    // Page indexes count from 0, so a page ahead of the first range, or in a list without ranges,
    // shows its index plus one in decimal.
    if (range == no_range) {
        label.style = "/D";
        label.number = counted_on(1, page);
        return label;
    }
    label = ranges_[range].label;
    label.number = number_of(range, page);
    return label;
}

std::size_t source_labels::bytes() const {
    std::size_t held = sizeof *this + ranges_.capacity() * sizeof(page_label_range);
    for (const page_label_range& r : ranges_) {
        // A text past the string's own room is held apart.
        if (r.label.style && r.label.style->capacity() > 15) held += r.label.style->capacity() + 1;
        if (r.label.prefix && r.label.prefix->capacity() > 15) held += r.label.prefix->capacity() + 1;
    }
    return held;
}

std::optional<std::vector<page_label>> read_page_labels(reader_state& state) {
    const auto source = source_labels::read(state);
    if (!source) return std::nullopt;
    std::vector<page_label> labels(source->pages());
    for (std::size_t k = 0; k < labels.size(); ++k) labels[k] = source->label(static_cast<std::int64_t>(k));
    return labels;
}

// The writer works in one of two ways for its whole life: with a node maker the ranges go into a
// search tree, without one into a single flat /Nums array kept as text, which finish closes.
page_labels_writer::page_labels_writer(tree_node_maker make_node) {
    if (make_node)
        tree_.emplace(search_tree_writer::keyed::by_number, std::move(make_node));
    else
        text_ = "<</Nums [";
}

// Gives equal style and prefix pairs the same id, so pages can be compared by id alone. The id is
// the look's index in looks_, which is why a new key in the table must be followed by exactly one
// push. A style has to begin with its slash, which is cut off before the name is made.
page_labels_writer::look_id page_labels_writer::look(const std::optional<std::string>& style,
                                                     const std::optional<std::string>& prefix) {
    const auto [at, added] = ids_.try_emplace({style, prefix}, static_cast<look_id>(looks_.size()));
    if (!added) return at->second;
    // The look's entries as the one serializer writes them: "/S /r#20x /P
    // <FEFF0041>".
    pdf_object entries = pdf_object::dictionary(made_blanks::between);
    if (style) entries.add("S", pdf_object::name(std::string_view(*style).substr(1)));
    if (prefix) entries.add("P", prefix_string(*prefix));
    std::string written = entries.write();
    look_text look;
    look.styled = style.has_value();
    // Cuts the enclosing brackets off so that begin_range can add /St inside: "<</S /D>>" leaves
    // "/S /D", and a look with neither style nor prefix leaves an empty text.
    look.text = written.substr(2, written.size() - 4);
    looks_.push_back(std::move(look));
    return at->second;
}

void page_labels_writer::begin_range(std::int64_t start, const look_text& look, long long number) {
    ++ranges_;
    const auto value = [&](std::string& out) {
        out += "<<";
        out += look.text;
        // A number tree's label starts at 1 when /St is absent, so only other starts are written:
        // look "/S /D" with 5 gives "<</S /D /St 5>>", and an empty look with 1 gives "<<>>".
        if (number != 1) {
            if (!look.text.empty()) out += ' ';
            out += "/St ";
            append_integer(out, number);
        }
        out += ">>";
    };
    // Starts must come in ascending order, as neither form sorts them here. The two buffers are
    // members so that their room is reused from range to range.
    if (tree_) {
        key_.clear();
        append_integer(key_, start);
        range_.clear();
        value(range_);
        tree_->add(key_, range_);
        return;
    }
    // The count was raised above, so it is 1 for the first range, which takes no blank before it.
    if (ranges_ != 1) text_ += ' ';
    append_integer(text_, start);
    text_ += ' ';
    value(text_);
}

void page_labels_writer::add_page(look_id look, long long number) {
    const look_text& l = looks_[look];
    // Decimal pages 1, 2, 3, 7 give two ranges: one at index 0, and one at index 3 with /St 7.
    // Without a style no number shows, so such pages run on whatever their numbers. The unsigned
    // comparison lets a run continue where counted_on wraps.
    const bool follows = pages_ != 0 && look == last_look_ &&
                         (!l.styled || static_cast<unsigned long long>(number) ==
                                           static_cast<unsigned long long>(last_number_) + 1);
    if (!follows) begin_range(pages_, l, l.styled ? number : 1);
    last_look_ = look;
    last_number_ = number;
    ++pages_;
}

// Writes the range without asking whether it continues the last one, and keeps the given number
// even for a look without a style. Pages added afterwards go on at start + 1, or later if more
// pages were already counted.
void page_labels_writer::add_range(std::int64_t start, look_id look, long long number) {
    begin_range(start, looks_[look], number);
    last_look_ = look;
    last_number_ = number;
    pages_ = std::max(pages_, start + 1);
}

std::size_t page_labels_writer::bytes() const {
    std::size_t held = sizeof *this + text_.capacity() + looks_.capacity() * sizeof(look_text) +
                       key_.capacity() + range_.capacity() + (tree_ ? tree_->bytes() : 0);
    // Each look: its text and its key in the table, held apart.
    for (const look_text& look : looks_) held += look.text.capacity() + 3 * sizeof(std::string) + 64;
    return held;
}

pdf_object page_labels_writer::finish() {
    if (tree_) return tree_->finish();
    text_ += "]>>";
    return pdf_object::parse_owned_unread(std::move(text_));
}

// The ranges must already be in ascending order of start.
pdf_object page_labels_tree(const std::vector<page_label_range>& ranges) {
    page_labels_writer writer;
    for (const page_label_range& range : ranges)
        writer.add_range(range.start, writer.look(range.label), range.label.number);
    return writer.finish();
}

namespace {

// Adds what a carry held at its most to the count of them.
void count_held(std::size_t bytes) {
    page_label_bytes_held.store(page_label_bytes_held.load(std::memory_order_relaxed) + bytes,
                                std::memory_order_relaxed);
}

// Each range's look in `writer`, by the range's index.
std::vector<page_labels_writer::look_id> looks_of(page_labels_writer& writer, const source_labels& source) {
    std::vector<page_labels_writer::look_id> looks;
    looks.reserve(source.ranges().size());
    for (const page_label_range& range : source.ranges()) looks.push_back(writer.look(range.label));
    return looks;
}

std::size_t bytes_of(const std::vector<page_labels_writer::look_id>& looks) {
    return looks.capacity() * sizeof(page_labels_writer::look_id);
}

}  // namespace

std::optional<pdf_object> carried_page_labels(reader_state& state, std::size_t count,
                                              const shown_page& shown) {
    const auto source = source_labels::read(state);
    if (!source) return std::nullopt;
    page_labels_writer writer;
    const auto looks = looks_of(writer, *source);
    const auto number = writer.look(std::string("/D"), std::nullopt);
    const auto inserted = writer.look(std::nullopt, std::nullopt);  // no style, no prefix
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t page = shown(k);
        // An output page that shows no page of the source gets an empty label, so it does not take
        // on the label of the range before it. Neighbouring pages of this kind share one range.
        if (page < 0 || static_cast<std::uint64_t>(page) >= source->pages()) {
            writer.add_page(inserted, 1);
            continue;
        }
        const std::size_t range = source->range_of(page);
        if (range == source_labels::no_range)
            writer.add_page(number, counted_on(1, page));
        else
            writer.add_page(looks[range], source->number_of(range, page));
    }
    // Counted before finish, which moves the writer's text away.
    count_held(source->bytes() + bytes_of(looks) + writer.bytes());
    return writer.finish();
}

std::optional<pdf_object> carried_page_labels(reader_state& state, const std::vector<std::int64_t>& shown) {
    return carried_page_labels(state, shown.size(), [&shown](std::size_t k) { return shown[k]; });
}

std::optional<pdf_object> carried_page_labels(const std::vector<std::optional<source_labels>>& read,
                                              std::size_t count,
                                              const std::function<labelled_page(std::size_t k)>& shown,
                                              const tree_node_maker& make_node) {
    // One labelled source is enough for a tree, and then the pages of the unlabelled sources need
    // ranges too, or the preceding range would run on over them.
    if (std::none_of(read.begin(), read.end(), [](const auto& labels) { return labels.has_value(); }))
        return std::nullopt;
    page_labels_writer writer(make_node);
    std::vector<std::vector<page_labels_writer::look_id>> looks(read.size());
    std::size_t held = 0;
    for (std::size_t s = 0; s < read.size(); ++s) {
        if (!read[s]) continue;
        // All sources share one writer, so equal looks get equal ids across them: a source ending
        // at decimal 4 and a next one beginning at decimal 5 are written as one range.
        looks[s] = looks_of(writer, *read[s]);
        held += read[s]->bytes() + bytes_of(looks[s]);
    }
    const auto number = writer.look(std::string("/D"), std::nullopt);
    for (std::size_t k = 0; k < count; ++k) {
        const labelled_page at = shown(k);
        const source_labels* list = at.source < read.size() && read[at.source] ? &*read[at.source] : nullptr;
        // The range is looked up only when the source has labels and holds the page. A range other
        // than no_range therefore means that list is not null and that this source's looks are
        // filled.
        const std::size_t range = list && at.page >= 0 && static_cast<std::uint64_t>(at.page) < list->pages()
                                      ? list->range_of(at.page)
                                      : source_labels::no_range;
        // A page without a label shows its page number.
        if (range == source_labels::no_range)
            writer.add_page(number, counted_on(1, at.page));
        else
            writer.add_page(looks[at.source][range], list->number_of(range, at.page));
    }
    count_held(held + writer.bytes());
    return writer.finish();
}

}  // namespace orvane::pdf
