#include "pdf/library/pdf_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/file_io.h"
#include "base/number_table.h"
#include "geometry/page_limit.h"
#include "pdf/carry/library_output.h"
#include "pdf/library/library_carry.h"
#include "pdf/library/library_catalog_carry.h"
#include "pdf/library/page_pictures.h"
#include "pdf/page/page_rewrite.h"
#include "pdf/reader/object_cache.h"
#include "pdf/reader/object_lookup.h"
#include "pdf/reader/page_boxes.h"
#include "pdf/reader/page_reader.h"
#include "pdf/reader/page_view.h"
#include "pdf/reader/reader_state.h"
#include "pdf/reader/xref_reader.h"
#include "pdf/writer/pdf_version.h"

namespace orvane::pdf {

namespace {

std::string file_name(const std::filesystem::path& file) { return file.filename().string(); }

bool unit_scale(double x, double y) { return x == 1.0 && y == 1.0; }

// The reader's messages kept rather than shown: the layer answers with
// results, and a refusal's last message says why.
class kept_messages final : public base::windowless_user_port {
public:
    void message(std::string_view text) override { last = std::string(text); }
    bool question(std::string_view) override { return false; }
    std::string last;
};

// How the layer reads an import: the page walk alone, nothing reserved,
// no message shown, and a file with leading bytes before its header read
// from the header on, as other readers take it.
reader_options library_reader_options() {
    reader_options options;
    options.depth = analysis_depth::page_walk;
    options.captions = false;
    options.size_walk_caption = false;
    options.check_pages = false;
    options.accept_no_pages = true;
    options.header_search = true;
    // Every import stays open until the output is written: each holds
    // half the window of a file read alone.
    options.let_go_every = reader_options{}.let_go_every / 2;
    return options;
}

}  // namespace

// One open import: the house reader's state of its file. The file is mapped:
// an output written over it replaces it by a rename, so the mapping keeps
// the bytes it was opened with; poppler renders from them.
struct import_source {
    std::string name;
    int opened = 0;          // its place in the order of opening, from 1
    std::uint32_t file = 0;  // its place among the output's files (handle - 1)
    reader_state state;
    std::unique_ptr<picture_document> rendered;  // made at the first render
    bool render_failed = false;
};

namespace {

// Where an output page came from; the output is built from these when it
// is written. A million pages take 8 bytes each.
struct page_origin {
    std::uint32_t file = 0;  // the import's handle - 1
    int index = 0;           // from 0
};

// The page objects of one source placed so far, flat by object number up
// to `last` (flat_numbers_to): a million pages take a bit each, 64 to a
// slot of the table. A number past it (one the reader gave a page listed
// again) is kept apart.
class placed_numbers {
public:
    explicit placed_numbers(std::int64_t last) : last_(std::max<std::int64_t>(last, 0)) {}
    // True the first time `number` is placed.
    bool insert(std::int64_t number) {
        if (number < 0 || number > last_) return bits_.keep_apart_first(number, true);
        std::uint64_t& word = *bits_.make(number >> 6);
        const std::uint64_t bit = std::uint64_t{1} << (number & 63);
        if ((word & bit) != 0) return false;
        word |= bit;
        return true;
    }
    bool holds(std::int64_t number) const {
        if (number < 0 || number > last_) return bits_.apart(number) != nullptr;
        return ((bits_.at(number >> 6) >> (number & 63)) & 1) != 0;
    }

private:
    std::int64_t last_;
    base::number_table<std::uint64_t, bool> bits_;
};

// The output's one page-tree node over `pages`, in the bytes its value
// writes ("<</Type /Pages /Kids [2 0 R 3 0 R] /Count 2>>"): held as its
// text, which the value reads when it is asked for, as a value of a
// million references would take several times the file.
pdf_object page_tree_node(const std::vector<carry_page>& pages) {
    std::string text;
    text.reserve(pages.size() * 12 + 64);
    text += "<<";
    pdf_object::name("Type").write_to(text);
    text += ' ';
    pdf_object::name("Pages").write_to(text);
    text += ' ';
    pdf_object::name("Kids").write_to(text);
    text += " [";
    for (std::size_t k = 0; k < pages.size(); ++k) {
        if (k) text += ' ';
        pdf_object::reference_to(pages[k].object).write_to(text);
    }
    text += "] ";
    pdf_object::name("Count").write_to(text);
    text += ' ';
    pdf_object::integer(static_cast<std::int64_t>(pages.size())).write_to(text);
    text += ">>";
    return pdf_object::of(std::move(text));
}

}  // namespace

struct pdf_library_document::state {
    std::optional<std::filesystem::path> output_path;
    std::vector<page_origin> origins;                     // one per output page, in order
    std::vector<std::shared_ptr<import_source>> imports;  // by handle - 1; null once closed
    // Every import by handle - 1, closed ones too: output pages still come
    // from them.
    std::vector<std::shared_ptr<import_source>> files;
    std::shared_ptr<import_source> current;
    bool fixed_id = false;
    bool open = false;
    std::vector<std::string> notes;          // of the output being written
    std::vector<std::size_t> name_readings;  // of the output written last, by source
    // The files the output's pages come from, in the order their pages first appear.
    std::vector<std::uint32_t> placed_files;
    int opened = 0;                       // imports opened so far
    std::size_t hashed_page_entries = 0;  // of the output written last

    void reset_output() {
        open = false;
        output_path.reset();
        origins.clear();
        placed_files.clear();
    }
    void reset_all() {
        reset_output();
        imports.clear();
        files.clear();
        current.reset();
    }

    std::optional<std::string> write(const std::filesystem::path& target);
};

std::optional<std::string> pdf_library_document::state::write(const std::filesystem::path& target) {
    // The sources in the order their pages first appear.
    std::vector<import_source*> sources;
    constexpr std::size_t unused = static_cast<std::size_t>(-1);
    std::vector<std::size_t> index(files.size(), unused);  // by file
    for (const std::uint32_t f : placed_files) {
        index[f] = sources.size();
        sources.push_back(files[f].get());
    }
    std::vector<reader_state*> states;
    std::vector<std::string_view> bytes;
    std::vector<std::string> names;
    // The output is made of the first file opened, whose page may not
    // come first (pages put in front of its own): its catalog stays.
    std::size_t kept = 0;
    for (import_source* source : sources) {
        if (source->opened < sources[kept]->opened) kept = states.size();
        states.push_back(&source->state);
        bytes.push_back(source->state.mb.view());
        names.push_back(source->name);
    }
    // The header names the highest version among the inputs placed.
    output_version version;
    for (reader_state* state : states) version.add_input(state->mb.view(), catalog_object(*state));
    library_output out(states, target, version);
    if (out.failed()) return out.failed();
    kept_messages quiet;

    const std::int64_t tree = out.make(pdf_object::dictionary(made_blanks::between));
    std::vector<carry_page> pages;
    std::vector<placed_numbers> placed;
    placed.reserve(sources.size());
    for (const reader_state* state : states) placed.emplace_back(flat_numbers_to(*state));
    pages.reserve(origins.size());
    for (const auto& origin : origins) {
        const std::size_t s = index[origin.file];
        reader_state& state = *states[s];
        const std::int64_t number = state.pages[static_cast<std::size_t>(origin.index)].number;
        // A page placed a second time becomes a page object of its own,
        // sharing content and resources: one object cannot stand twice in a
        // page tree. Each is made when the carry comes to it (make_page).
        std::int64_t v = 0;
        if (placed[s].insert(number)) {
            v = out.numbered(s, number);
            out.hold(v, pdf_object());
        } else {
            v = out.make(pdf_object());
        }
        pages.push_back({static_cast<std::uint32_t>(s), origin.index, v});
    }
    // The output pages are the carry's from here on.
    std::vector<page_origin>().swap(origins);
    // What leads to a source's page tree, its catalog or a page that is not
    // placed reads null.
    for (std::size_t s = 0; s < sources.size(); ++s) {
        reader_state& state = *states[s];
        for (const std::int64_t node : page_tree_nodes(state)) out.drop(s, node);
        const object_text_parts trailer = parse_object_text(state.trailer_object);
        if (const auto root = reference_of(trailer.value.get("Root"))) out.drop(s, root->number);
        for (const reference& page : state.pages)
            if (!placed[s].holds(page.number)) out.drop(s, page.number);
    }
    // The sources' pages, parsed by the analysis, are not read from the
    // cache again: the carry reads each once.
    for (reader_state* source : states) forget_parsed_objects(*source);
    // A page of no width or height shows nothing: the file is refused by
    // it, as every tool's reading refuses one. The reading measures page 1
    // only; each page is measured here, where it is read anyway.
    std::optional<std::string> page_without_size;
    // Copies must look like their source pages, so what each page inherits
    // from the page tree becomes its own.
    const std::vector<carry_page>* placed_pages = &pages;
    std::optional<std::size_t> made_from;
    const auto make_page = [&](std::size_t k) {
        const carry_page& at = (*placed_pages)[k];
        reader_state& state = *states[at.source];
        // A source whose pages are made lets go of what their reading
        // mapped of it: each page's few bytes bring in the pages of the
        // file around them, and of many sources, all of every one.
        if (made_from && *made_from != at.source) states[*made_from]->mb.let_go();
        made_from = at.source;
        // Read anew, for this page alone: the cache would keep every page
        // of a long file.
        const page_view view(state, list_page{static_cast<std::size_t>(at.page), page_reading::anew}, quiet);
        if (const geometry::rect box = page_box(state, view.boxes());
            !page_without_size && !geometry::page_has_size(box.width(), box.height()))
            page_without_size = geometry::source_page_text(at.page + 1, sources[at.source]->name) +
                                " has no width or height.";
        pdf_object page = view.dictionary();
        // Its old parent is no object of the output.
        page.erase("Parent");
        if (!page_key_carried("DPart", output_kind::pages_remapped)) page.erase("DPart");
        // The page under the new tree, as every copy puts one there, with
        // what it inherits as its own, in the source's terms until carried.
        hold_own_entries(page, view, page_tree_fate::new_flat);
        page = out.carried(at.source, page);
        page.set("Parent", pdf_object::reference_to(tree));
        out.hold(at.object, std::move(page));
    };

    // The carry's own tables go before the write; it holds the pages
    // placed while it runs.
    carried_catalog carried = [&] {
        carry_context context(out, bytes, std::move(pages), std::move(names), kept);
        placed_pages = &context.pages;
        context.make_page = make_page;
        carried_catalog made = carry_document_structure(context);
        hashed_page_entries = context.hashed_page_entries();
        pages = std::move(context.pages);
        placed_pages = &pages;
        return made;
    }();
    if (page_without_size) return page_without_size;

    out.hold(tree, page_tree_node(pages));
    std::vector<carry_page>().swap(pages);

    const std::int64_t root = out.make(output_catalog(carried, out, tree));
    notes = std::move(carried.notes);
    // What the carry parsed of the sources is not read again: the writer
    // copies their objects from their text.
    for (reader_state* source : states) forget_parsed_objects(*source);
    return out.write(root, carried.info, carried.id_first, fixed_id);
}

pdf_library_document::pdf_library_document() : state_(std::make_unique<state>()) {}
pdf_library_document::~pdf_library_document() = default;

library_result pdf_library_document::create_new(const std::filesystem::path& output) {
    state_->reset_output();
    state_->open = true;
    state_->output_path = output;
    return library_result::success();
}

import_result pdf_library_document::open_import(const std::filesystem::path& input) {
    const std::string name = file_name(input);
    auto bytes = base::map_file(input);
    if (!bytes) return {library_result::failure("Unable to open " + name + "."), 0};
    auto file = std::make_shared<import_source>();
    file->name = name;
    try {
        file->state.options = library_reader_options();
        file->state.mb = std::move(*bytes);
        kept_messages said;
        if (!analyze(file->state, said)) {
            // An encrypted file, with a password or without, gets the
            // refusal every other tool gives it.
            if (said.last == encrypted_file_refusal || said.last == encrypted_stream_refusal)
                return {library_result::failure(said.last), 0, true};
            // A refusal of the reader's that names the file (a file cut
            // short, one that unpacks too far) says all: the file is named once.
            if (said.last.starts_with("The file " + file->state.file_name + " "))
                return {library_result::failure(said.last), 0};
            // Nor is it named twice where the reader names it before its words.
            const std::string named_first = file->state.file_name + ": ";
            const std::string words =
                said.last.starts_with(named_first) ? said.last.substr(named_first.size()) : said.last;
            return {library_result::failure(name + " is not a readable PDF file: " + words), 0};
        }
        if (file->state.pages.empty()) return {library_result::failure(name + " has no pages."), 0};
        // The analysis read the whole file; what is read of it later comes
        // back from the file as it is needed, and so do the values it
        // parsed (every page of a long file), which the write reads once
        // each of its own: imports opened after this one are read first.
        file->state.mb.let_go();
        forget_parsed_objects(file->state);
    } catch (const std::exception& e) {
        return {library_result::failure(name + " is not a readable PDF file: " + e.what()), 0};
    }
    file->opened = ++state_->opened;
    file->file = static_cast<std::uint32_t>(state_->files.size());
    state_->imports.push_back(file);
    state_->files.push_back(file);
    state_->current = file;
    return {library_result::success(), static_cast<int>(state_->imports.size())};
}

library_result pdf_library_document::reopen_import(int handle) {
    if (handle < 1 || handle > static_cast<int>(state_->imports.size()) || !state_->imports[handle - 1])
        return library_result::failure("No open import file has the handle " + std::to_string(handle) + ".");
    state_->current = state_->imports[handle - 1];
    return library_result::success();
}

library_result pdf_library_document::close_import() {
    if (!state_->current) return library_result::failure("No import file is open.");
    // The import stays alive while output pages still come from it; only
    // its handle is given up.
    for (auto& file : state_->imports)
        if (file == state_->current) file.reset();
    state_->current.reset();
    return library_result::success();
}

int pdf_library_document::page_count() const {
    return state_->current ? static_cast<int>(state_->current->state.pages.size()) : 0;
}

int pdf_library_document::output_page_count() const { return static_cast<int>(state_->origins.size()); }

library_result pdf_library_document::import_page(int page, double scale_x, double scale_y) {
    if (!state_->open) return library_result::failure("No output document is open.");
    if (!state_->current) return library_result::failure("No import file is open.");
    if (!unit_scale(scale_x, scale_y))
        return library_result::failure("Pages are imported at their own size only.");
    if (page < 1 || page > page_count())
        return library_result::failure("Page " + std::to_string(page) + " is out of range.");
    state_->origins.push_back({state_->current->file, page - 1});
    return library_result::success();
}

library_result pdf_library_document::import_file(int first_output_page, double scale_x, double scale_y) {
    if (!state_->open) return library_result::failure("No output document is open.");
    if (!state_->current) return library_result::failure("No import file is open.");
    if (!unit_scale(scale_x, scale_y))
        return library_result::failure("Pages are imported at their own size only.");
    const int count = output_page_count();
    if (first_output_page < 1 || first_output_page > count + 1)
        return library_result::failure("Page " + std::to_string(first_output_page) + " is out of range.");
    std::vector<page_origin> added;
    const std::uint32_t file = state_->current->file;
    for (int i = 0; i < page_count(); ++i) added.push_back({file, i});
    state_->origins.insert(state_->origins.begin() + (first_output_page - 1), added.begin(), added.end());
    return library_result::success();
}

library_result pdf_library_document::delete_page(int page) {
    if (!state_->open) return library_result::failure("No output document is open.");
    if (page < 1 || page > output_page_count())
        return library_result::failure("Page " + std::to_string(page) + " is out of range.");
    state_->origins.erase(state_->origins.begin() + (page - 1));
    return library_result::success();
}

library_result pdf_library_document::edit_page(int page) {
    if (!state_->open) return library_result::failure("No output document is open.");
    if (page < 1 || page > output_page_count())
        return library_result::failure("Page " + std::to_string(page) + " is out of range.");
    return library_result::success();
}

library_result pdf_library_document::end_page() { return library_result::success(); }

picture_result render_pdf_bytes(std::string_view bytes, int page) {
    const std::string failed = "Unable to render page " + std::to_string(page) + ".";
    if (page < 1) return {library_result::failure(failed), {}};
    // The renderer reads from the buffer while it draws; it must outlive the document.
    std::vector<char> data(bytes.begin(), bytes.end());
    const auto document = picture_document::open(std::string_view(data.data(), data.size()));
    page_picture picture;
    if (!document || page > document->pages() || !document->render(page - 1, picture))
        return {library_result::failure(failed), {}};
    return {library_result::success(), std::move(picture)};
}

picture_result pdf_library_document::render_page(int page) {
    if (page < 1 || page > output_page_count())
        return {library_result::failure("Page " + std::to_string(page) + " is out of range."), {}};
    const auto& origin = state_->origins[page - 1];
    auto& file = *state_->files[origin.file];
    if (!file.rendered && !file.render_failed) {
        file.rendered = picture_document::open(file.state.mb.view());
        if (!file.rendered) file.render_failed = true;
    }
    const std::string failed =
        "Unable to render page " + std::to_string(origin.index + 1) + " of " + file.name + ".";
    page_picture picture;
    if (!file.rendered || !file.rendered->render(origin.index, picture))
        return {library_result::failure(failed), {}};
    return {library_result::success(), std::move(picture)};
}

library_result pdf_library_document::close_file() {
    if (!state_->open || !state_->output_path) return library_result::failure("No output document is open.");
    const std::filesystem::path target = *state_->output_path;
    const std::string name = file_name(target);
    library_result result;
    state_->notes.clear();
    if (state_->origins.empty()) {
        result = library_result::failure(name + " was not written: it would have no pages.");
    } else {
        std::vector<bool> placed(state_->files.size(), false);
        for (const auto& origin : state_->origins)
            if (!placed[origin.file]) {
                placed[origin.file] = true;
                state_->placed_files.push_back(origin.file);
            }
        try {
            if (auto message = state_->write(target)) {
                result = library_result::failure(*message);
                // Each source once, however many of its pages the output took.
                for (const std::uint32_t f : state_->placed_files)
                    if (state_->files[f]->state.mb.changed()) result.input_changed = true;
            }
        } catch (const std::exception& e) {
            result = library_result::failure("Unable to write " + name + ": " + e.what());
        }
    }
    if (result) result.notes = std::move(state_->notes);
    state_->name_readings.clear();
    if (!result) state_->hashed_page_entries = 0;
    for (const std::uint32_t f : state_->placed_files)
        state_->name_readings.push_back(state_->files[f]->state.named_destination_readings);
    state_->reset_all();
    return result;
}

void pdf_library_document::set_import_flags(std::uint32_t) {}
void pdf_library_document::set_import_flags2(std::uint32_t) {}
void pdf_library_document::set_use_global_import_files(bool) {}
void pdf_library_document::set_fixed_id(bool fixed) { state_->fixed_id = fixed; }
const std::vector<std::size_t>& pdf_library_document::name_readings() const { return state_->name_readings; }
std::size_t pdf_library_document::hashed_page_entries() const { return state_->hashed_page_entries; }

bool is_grey_picture(const page_picture& picture, int tolerance) {
    const auto* p = reinterpret_cast<const unsigned char*>(picture.pixels.data());
    const std::size_t n = picture.pixels.size() / 3 * 3;
    for (std::size_t i = 0; i < n; i += 3) {
        const int r = p[i], g = p[i + 1], b = p[i + 2];
        if (std::abs(r - g) > tolerance || std::abs(g - b) > tolerance || std::abs(r - b) > tolerance)
            return false;
    }
    return true;
}

}  // namespace orvane::pdf
