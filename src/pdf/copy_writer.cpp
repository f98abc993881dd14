#include "pdf/copy_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/file_io.h"
#include "base/limits.h"
#include "pdf/destination_value.h"
#include "pdf/font_writer.h"
#include "pdf/lexer.h"
#include "pdf/object.h"
#include "pdf/object_cache.h"
#include "pdf/object_lookup.h"
#include "pdf/object_text.h"
#include "pdf/page_view.h"
#include "pdf/pdf_version.h"

namespace orvane::pdf {

namespace {

// The progress bar moves every this many index entries.
constexpr std::size_t progress_interval = 50;
// Encoded page content per thread of the form pool: below it, handing a
// page to another thread costs more than converting it here.
constexpr std::size_t bytes_per_form_thread = 64 * 1024;
// Objects below this size are searched for a name before they are parsed.
constexpr std::size_t short_text = 4096;

std::optional<std::int64_t> leading_number(std::string_view text) {
    const std::size_t start = skip_white_space(text, 0);
    std::size_t end = start;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return as_integer(text.substr(start, end - start));
}

// A cross-reference stream or a linearization dictionary describes the
// source's byte layout; a copy in the output would mislead a reader that
// rebuilds a damaged table by scanning, or that trusts a /Linearized
// dictionary near the start of the file.
bool describes_layout(const pdf_object& value) {
    const pdf_object* type = value.get("Type");
    return (type && type->is_name("XRef")) || value.has("Linearized");
}

// Read from the cache when a tool has parsed the object already, else
// parsed and not kept: the copy meets every object once. A short text
// without the bytes of either name holds neither entry, and most objects
// are copied on that alone (a long one is mostly stream data, which the
// parse never reads). The names are looked for without their "/", whose
// byte fills an object text: a search stopping at each one is slow.
bool describes_source_layout(reader_state& state, std::int64_t number, std::string_view text) {
    const auto cached = state.parsed_objects.find(number);
    if (cached != state.parsed_objects.end()) return describes_layout(cached->second);
    if (text.size() < short_text && text.find("XRef") == std::string_view::npos &&
        text.find("Linearized") == std::string_view::npos)
        return false;
    pdf_object own;
    return describes_layout(object_once(state, number, text, own));
}

// `value`, or the object it refers to (null when the object cannot be
// read, which get_object reports).
const pdf_object& direct(reader_state& state, const pdf_object* value, base::user_port& user) {
    static const pdf_object none;
    if (!value) return none;
    if (!value->is_reference()) return *value;
    if (get_object(state, value->ref_number(), user).empty()) return none;
    return cached_object(state, value->ref_number());
}

// What a destination name stands for in the catalog: a name in its /Dests
// dictionary, a string in its /Dests name tree. nullptr when it has none.
const pdf_object* named_destination(reader_state& state, const pdf_object& catalog, const pdf_object& name,
                                    base::user_port& user) {
    if (name.is_name()) return direct(state, catalog.get("Dests"), user).get(name.name_text());
    const std::string key = destination_name_key(name.source());
    std::vector<const pdf_object*> pending{direct(state, catalog.get("Names"), user).get("Dests")};
    std::unordered_set<std::int64_t> visited;  // a tree that lists a node twice ends
    while (!pending.empty()) {
        const pdf_object* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        if (node->is_reference() && !visited.insert(node->ref_number()).second) continue;
        const pdf_object& tree_node = direct(state, node, user);
        const pdf_object& list = direct(state, tree_node.get("Names"), user);
        if (list.is_array()) {
            const std::vector<pdf_object>& items = list.items();
            for (std::size_t k = 0; k + 1 < items.size(); k += 2)
                if (destination_name_key(items[k].source()) == key) return &items[k + 1];
        }
        const pdf_object& kids = direct(state, tree_node.get("Kids"), user);
        if (kids.is_array())
            for (auto it = kids.items().rbegin(); it != kids.items().rend(); ++it) pending.push_back(&*it);
    }
    return nullptr;
}

// Builds the form objects of gathered pages on a pool of threads, a window
// of pages ahead of the writer, and hands them over in the writer's order.
// Pages are added as they are gathered, so the threads start on the first
// pages while the rest are still being gathered; a thread is started for
// every bytes_per_form_thread of content gathered, up to one per core.
class form_pool {
public:
    explicit form_pool(std::size_t count)
        : cores_(std::max(1u, std::thread::hardware_concurrency())),
          jobs_(count),
          results_(count),
          errors_(count) {
        // Enough pages ahead to keep every thread busy while the writer
        // waits on one, few enough that finished forms do not pile up.
        window_ = cores_ * 8;
    }
    ~form_pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        room_.notify_all();
        for (auto& t : threads_) t.join();
    }
    form_pool(const form_pool&) = delete;
    form_pool& operator=(const form_pool&) = delete;

    // Adds the next page, at most as many as the pool was made for.
    void add(form_job job) {
        for (const form_content& content : job.contents) encoded_ += content.data.size();
        const std::size_t wanted = std::min(cores_, encoded_ / bytes_per_form_thread);
        if (threads_.empty() && wanted < 2 && !job.annotations.empty() && next_ == added_) {
            // No thread is worth starting yet and the page draws annotations
            // (a filled form's small pages): the form is built now, while
            // what was gathered is still in the cache, and only the page's
            // facts are kept, not every page's annotations until the writer
            // comes to them. Other pages wait for the threads that their
            // content may yet start, as do all pages after one that waits.
            results_[added_] = build_form(job, scratch_);
            jobs_[added_++].page = std::move(job.page);
            next_ = built_here_ = added_;
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_[added_++] = std::move(job);
        }
        room_.notify_one();
        while (threads_.size() < wanted) threads_.emplace_back([this] { work(); });
    }

    std::size_t size() const { return added_; }
    std::int64_t number(std::size_t k) const { return jobs_[k].page.number; }
    const form_input& input(std::size_t k) const { return jobs_[k].page; }

    // The k-th form, waiting for it; k counts up from 0 by one.
    form_result take(std::size_t k) {
        if (threads_.empty()) {
            // Built when it was added, or built here from what was gathered,
            // which gathering again would only repeat.
            taken_ = k + 1;
            if (!results_[k]) {
                form_result result = build_form(jobs_[k], scratch_);
                jobs_[k] = form_job{};
                return result;
            }
            form_result result = std::move(*results_[k]);
            results_[k].reset();
            return result;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_for_ = k;
        ready_.wait(lock, [&] { return results_[k].has_value() || errors_[k] != nullptr; });
        waiting_for_ = none;
        taken_ = k + 1;
        // One more page fits in the window: one thread may start it.
        room_.notify_one();
        // The sequential path would have thrown here (out of memory).
        if (errors_[k]) std::rethrow_exception(errors_[k]);
        form_result result = std::move(*results_[k]);
        results_[k].reset();
        return result;
    }

private:
    void work() {
        form_scratch scratch;
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                room_.wait(lock, [&] {
                    return stop_ || (next_ < added_ && next_ < std::max(taken_, built_here_) + window_);
                });
                if (stop_) return;
                k = next_++;
            }
            std::optional<form_result> result;
            std::exception_ptr error;
            try {
                result = build_form(jobs_[k], scratch);
            } catch (...) {
                error = std::current_exception();
            }
            bool awaited = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                results_[k] = std::move(result);
                errors_[k] = error;
                awaited = waiting_for_ == k;
            }
            if (awaited) ready_.notify_one();
        }
    }

    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    form_scratch scratch_;  // for the forms built on the writer's thread
    const std::size_t cores_;
    std::vector<form_job> jobs_;
    std::vector<std::optional<form_result>> results_;
    std::vector<std::exception_ptr> errors_;
    std::size_t encoded_ = 0;  // content bytes gathered, read by the adding thread only
    std::size_t added_ = 0, next_ = 0, taken_ = 0, window_ = 1, waiting_for_ = none;
    // The pages built on the adding thread before any thread started.
    std::size_t built_here_ = 0;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::vector<std::thread> threads_;
};

}  // namespace

bool drop_stale_open_action(pdf_object& catalog, reader_state& state,
                            const std::function<bool(std::int64_t number)>& lost_page,
                            base::user_port& user) {
    const pdf_object* action = catalog.get("OpenAction");
    if (!action) return false;
    const pdf_object* dest = &direct(state, action, user);
    if (dest->is_dictionary()) {
        const pdf_object* kind = dest->get("S");
        if (!kind || !kind->is_name("GoTo")) return false;
        dest = &direct(state, dest->get("D"), user);
    }
    if (dest->is_name() || dest->is_string())
        dest = &direct(state, named_destination(state, catalog, *dest, user), user);
    // A destination dictionary holds the array under /D.
    if (dest->is_dictionary()) dest = &direct(state, dest->get("D"), user);
    if (!dest->is_array() || dest->items().empty()) return false;
    const pdf_object& page = dest->items().front();
    if (!page.is_reference() || !lost_page(page.ref_number())) return false;
    catalog.erase("OpenAction");
    return true;
}

bool sequential_forms_requested() {
    const char* value = std::getenv("ORVANE_SEQUENTIAL_FORMS");
    return value != nullptr && std::string_view(value) == "1";
}

std::optional<reference> trailer_root(std::string_view trailer) {
    const pdf_object dictionary = parse_object_text(trailer).value;
    const pdf_object* root = dictionary.get("Root");
    if (!root || !root->is_reference()) return std::nullopt;
    return reference{root->ref_number(), root->ref_generation()};
}

std::optional<reference> catalog_reference(const reader_state& state) {
    return trailer_root(state.trailer_object);
}

pdf_object kept_trailer_entries(std::string_view trailer, const std::function<bool(std::int64_t)>& written,
                                std::uint64_t source_digest) {
    pdf_object kept = pdf_object::dictionary(made_blanks::between, 2);
    const pdf_object dictionary = parse_object_text(trailer).value;
    // Values read from the trailer's text are written without its comments:
    // the closing writes more after them.
    const auto clean = [](const pdf_object& value) {
        return value.source().empty() ? value : pdf_object::parse_owned(without_comments(value.source()));
    };
    if (const pdf_object* info = dictionary.get("Info")) {
        if (info->is_reference()) {
            // A reference to an object the output does not hold would lead nowhere.
            if (written(info->ref_number()))
                kept.add("Info", pdf_object::reference_to(info->ref_number(), info->ref_generation()));
        } else if (info->is_dictionary()) {
            // A dictionary written in the trailer itself, as some writers do.
            // A dictionary that listed a key twice is written with the last.
            kept.add("Info", clean(*info));
        }
    }
    if (const pdf_object* id = dictionary.get("ID")) {
        if (well_formed_id(*id)) {
            kept.add("ID", clean(*id));
        } else {
            // Copied as it stands, a broken /ID would make the output
            // unreadable: the output gets one of its own, made from the
            // source's bytes, the same on every run and another for
            // another file of the same trailer.
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(source_digest));
            const std::string token = std::string("<") + hex + ">";
            pdf_object made = pdf_object::array(made_blanks::between, 2);
            made.push_back(pdf_object::string_text(token));
            made.push_back(pdf_object::string_text(token));
            kept.add("ID", std::move(made));
        }
    }
    return kept;
}

bool well_formed_id(const pdf_object& id) {
    if (!id.is_array() || id.items().size() != 2) return false;
    for (const pdf_object& half : id.items()) {
        if (!half.is_string()) return false;
        const std::string_view text = half.source();
        if (text.empty()) return false;
        if (text.front() == '(') continue;
        if (text.size() < 2 || text.front() != '<' || text.back() != '>') return false;
        for (const char c : text.substr(1, text.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) &&
                !is_pdf_white_space(static_cast<unsigned char>(c)))
                return false;
    }
    return true;
}

object_numbers names_after_source(const reader_state& state) { return object_numbers(state.last_obj + 1); }

object_numbers new_object_names(const reader_state& state, const copy_writer_options& options) {
    // A file that keeps the source's page tree has none of its own to number.
    if (options.catalog.keep_pages) return names_after_source(state);
    return object_numbers(new_page_tree(state, options.catalog).number + 1);
}

copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const page_attribute_lookup& inherited,
                       const tool_phase& phase, base::user_port& user, bool& filter_warning) {
    copy_result result;
    auto fail = [&](std::string message) {
        user.message(message);
        result.error = std::move(message);
        return result;
    };

    base::atomic_output file(pdf_out);
    if (!file.ok()) {
        return fail(base::io_error_message("Unable to create " + pdf_out.filename().string(), file.status()));
    }
    pdf_output out(file, state.mb);
    // Every object is named in the source's terms, by the copy and the
    // tool alike, and numbered where the output first meets it.
    out.name_objects(state.entries.size());
    file.expect_size(static_cast<std::int64_t>(state.mb.view().size()));
    output_version version;
    version.add_input(state.mb.view(), catalog_object(state));
    file.write(version.header() + "\r");

    std::optional<reference> root = trailer_root(state.trailer_object);
    std::optional<std::int64_t> catalog = leading_number(state.root_object);
    if (!catalog && root) catalog = root->number;
    if (!root && catalog) root = reference{*catalog, 0};

    std::unordered_map<std::int64_t, std::size_t> page_index;
    page_index.reserve(state.pages.size());
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        page_index.emplace(state.pages[i].number, i);
    }
    std::unordered_set<std::int64_t> content_streams;
    if (options.pages == page_handling::form_object && options.leave_out_content_streams) {
        content_streams.insert(state.cstream.begin(), state.cstream.end());
    }

    std::vector<geometry::rect> forms(state.pages.size());
    std::vector<bool> page_written(state.pages.size(), false);
    geometry::rect last_form;
    const std::int64_t page_tree = new_page_tree(state, options.catalog).number;

    // The entries the loop below writes as form objects, and the page of each.
    auto form_page_of = [&](std::size_t i) -> std::optional<std::size_t> {
        if (options.pages != page_handling::form_object) return std::nullopt;
        if (!live_row(state, i)) return std::nullopt;
        const xref_entry& entry = state.entries[i];
        if (catalog && entry.number == *catalog) return std::nullopt;
        const auto page = page_index.find(entry.number);
        if (page == page_index.end()) return std::nullopt;
        if (options.keep_page && !options.keep_page(page->second)) return std::nullopt;
        if (options.keep_object && !options.keep_object(entry.number)) return std::nullopt;
        return page->second;
    };
    // The appearances the forms draw are placed by the forms alone: a
    // carry-over that also turned them for a turned page would turn them
    // twice. Their copies get what `Do` needs and they lack. Known before
    // the copy, from the pages the parallel path gathers or read here.
    const bool draws = options.pages == page_handling::form_object && options.forms.draw_annotations;
    std::unordered_map<std::int64_t, appearance_repair> drawn;
    // Each drawn appearance is an object of the file: room for them all at
    // once spares a long form's table rehashing as it grows page by page.
    if (draws) drawn.reserve(state.index.size());
    // The embedded faces the drawn fields are set in, written after the
    // source's objects under the numbers the reader set aside.
    std::vector<bool> field_faces_used;
    bool drawn_known = false;
    // The parallel path gathers every page first, silently: the loop gathers
    // each again in its turn to show its messages and stop where the
    // sequential path stops, and takes the form the pool built meanwhile.
    std::unique_ptr<form_pool> pool;
    if (options.parallel_forms && options.pages == page_handling::form_object) {
        std::vector<std::pair<std::size_t, std::size_t>> form_entries;  // (entry, page)
        for (std::size_t i = 0; i < state.entries.size(); ++i) {
            if (const auto p = form_page_of(i)) form_entries.emplace_back(i, *p);
        }
        if (form_entries.size() > 1) {
            pool = std::make_unique<form_pool>(form_entries.size());
            base::silent_user_port quiet;
            bool quiet_warning = true;
            for (const auto& [i, p] : form_entries) {
                form_input input =
                    page_form_input(state, state.entries[i].number, p, inherited, options.forms, user);
                form_job job = gather_form(state, std::move(input), options.forms, quiet, quiet_warning);
                if (draws) {
                    note_drawn_appearances(job.annotations, drawn);
                    note_field_faces(job.annotations, field_faces_used);
                }
                pool->add(std::move(job));
            }
            drawn_known = true;
        }
    }
    // Pages drawn with their fields' values are written with no widget: a
    // form kept in the catalog would list fields that no page shows (and
    // ask viewers to draw them), so it is left out.
    catalog_options root_options = options.catalog;
    if (draws) root_options.removed_keys.push_back("AcroForm");
    std::size_t pooled = 0;  // forms taken from the pool
    // The loop's second gathering only speaks and stops: the annotations,
    // which are read silently, are the pool's already.
    form_options check_options = options.forms;
    check_options.draw_annotations = false;

    if (draws && !drawn_known) {
        for (std::size_t i = 0; i < state.entries.size(); ++i) {
            if (!form_page_of(i)) continue;
            const std::vector<form_annotation> annotations =
                printable_annotations(state, state.entries[i].number);
            note_drawn_appearances(annotations, drawn);
            note_field_faces(annotations, field_faces_used);
        }
    }

    if (options.number_added_objects) options.number_added_objects();

    user.set_caption("Writing objects");
    user.repaint();
    user.set_progress_value(0);
    user.set_progress_maximum(
        state.entries.empty() ? 0
                              : static_cast<int>(std::min<std::size_t>(state.entries.size() - 1, INT32_MAX)));

    // Whether a page the catalog's open action names is gone from the output.
    const auto lost_page = [&](std::int64_t number) {
        const auto page = page_index.find(number);
        if (page == page_index.end()) return false;
        return options.pages == page_handling::form_object ||
               (options.keep_page && !options.keep_page(page->second)) ||
               (options.keep_object && !options.keep_object(number));
    };
    // A copied object under `n`: its value as the steps edited it, by the
    // one serializer, or its source's bytes where none did.
    const auto write_carried = [&](std::int64_t n, const carried_object& object) {
        const std::optional<std::string> written = object.written();
        out.add_copy({n, 0}, written ? std::string_view(*written) : object.text());
    };
    // The catalog as rewritten, through the hook and with an open action
    // that leads nowhere left out.
    const auto write_catalog = [&](std::int64_t n, std::string_view text) {
        carried_object object(text);
        if (options.copy_object) options.copy_object(n, object);
        if (options.catalog.drop_stale_open_action &&
            drop_stale_open_action(object.value(), state, lost_page, user))
            object.mark_edited();
        write_carried(n, object);
    };
    // A source object through the copy hook: whether the hook edited it.
    const auto carried = [&](std::int64_t n, carried_object& object) {
        if (!options.copy_object) return false;
        options.copy_object(n, object);
        return object.edited();
    };
    // The objects that wait for the tool's phase (after_phase).
    std::vector<std::int64_t> waiting;
    std::optional<std::string> waiting_catalog;
    for (std::size_t i = 0; i < state.entries.size(); ++i) {
        if (i % progress_interval == 0) {
            user.set_progress_value(static_cast<int>(std::min<std::size_t>(i, INT32_MAX)));
            user.repaint();
        }
        if (!live_row(state, i)) continue;
        const xref_entry& entry = state.entries[i];
        const std::int64_t n = entry.number;

        if (catalog && n == *catalog) {
            std::string text = new_root(state, n, root_options, options.ignore_bookmarks, user);
            if (text.empty()) continue;
            if (options.after_phase && options.after_phase(n, carried_object(text))) {
                waiting_catalog = std::move(text);
                continue;
            }
            write_catalog(n, text);
            continue;
        }

        if (const auto page = page_index.find(n); page != page_index.end()) {
            const std::size_t p = page->second;
            if (options.keep_page && !options.keep_page(p)) continue;
            if (options.keep_object && !options.keep_object(n)) continue;
            if (options.pages == page_handling::form_object) {
                form_result form;
                if (pool && pooled < pool->size() && pool->number(pooled) == n) {
                    const std::size_t k = pooled++;
                    form_job check = gather_form(state, pool->input(k), check_options, user, filter_warning);
                    form = check.failed ? std::move(*check.failed) : pool->take(k);
                } else {
                    form = newc_xobj(state, n, p, inherited, options.forms, user, filter_warning);
                }
                if (!form.ok) return fail(form.error);
                out.add_copy({n, 0}, form.text);
                forms[p] = form.geometry;
                last_form = form.geometry;
                page_written[p] = true;
                continue;
            }
            // Read before the page's text is fetched, which a lookup may replace.
            const int turn = options.pages == page_handling::copy ? 0 : page_view(state, n, user).turn();
            const std::string_view source = get_object(state, n, user);
            if (source.empty()) continue;
            if (options.pages == page_handling::copy) {
                std::optional<std::string> rewritten;
                if (options.rewrite_page) {
                    // Kept: the hook's lookups may replace the buffer the
                    // page's text stands in.
                    const std::string own(source);
                    carried_object page_value(own);
                    options.rewrite_page(p, n, page_value);
                    if (page_value.edited() && make_turn_whole(state, page_value.value()))
                        page_value.mark_edited();
                    rewritten = page_value.written();
                }
                if (!rewritten) rewritten = with_whole_turn(state, n, source);
                out.add_copy({n, 0}, rewritten ? std::string_view(*rewritten) : source);
            } else {
                page_rewrite_input input;
                input.parent = page_tree;
                if (p < state.page_dim.size()) input.box = state.page_dim[p];
                input.inherited = inherited;
                input.page = n;
                input.turn = turn;
                input.box_exchanged = state.options.rotation_swap;
                out.add_copy({n, 0}, new_object(state, n, input,
                                                options.pages == page_handling::page_full
                                                    ? page_object_form::full
                                                    : page_object_form::parent_only,
                                                user));
            }
            page_written[p] = true;
            continue;
        }

        const auto appearance = drawn.find(n);
        if (content_streams.count(n) != 0 && appearance == drawn.end()) continue;
        if (options.keep_object && !options.keep_object(n)) continue;
        const std::string_view text = get_object(state, n, user);
        // An object the reader could not deliver stays a free entry.
        if (text.empty()) continue;
        if (describes_source_layout(state, n, text)) continue;
        // Read once for the hooks that ask for its value, and only then.
        carried_object object(text);
        if (options.after_phase && options.after_phase(n, object)) {
            waiting.push_back(n);
            continue;
        }
        if (appearance != drawn.end()) {
            if (appearance->second.needed())
                out.add_copy({n, 0}, repaired_appearance(text, appearance->second));
            else
                out.add_copy({n, 0}, text);
            if (!file.ok()) break;
            continue;
        }
        if (carried(n, object)) {
            write_carried(n, object);
            if (!file.ok()) break;
            continue;
        }
        // A kept page tree node passes its turn on to its pages.
        if (options.pages == page_handling::copy && options.catalog.keep_pages) {
            if (const auto whole = with_whole_turn(state, n, text)) {
                out.add_copy({n, 0}, *whole);
                if (!file.ok()) break;
                continue;
            }
        }
        out.add_copy({n, 0}, text);
        if (!file.ok()) break;
    }

    for (std::size_t f = 0; f < field_faces_used.size() && file.ok(); ++f) {
        if (!field_faces_used[f]) continue;
        // The reader set the font's three numbers aside for the fields'
        // appearances, which name it.
        object_numbers set_aside(field_font_number(state, f));
        write_font(out, load_mark_font(field_faces[f]), reserve_font_objects(set_aside));
    }

    if (file.ok() && options.added_objects) {
        for (const auto& [number, object] : options.added_objects()) write_carried(number, object);
    }

    // A page tree may list one page object twice; both places show its form.
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        const auto first = page_index.find(state.pages[i].number);
        if (first == page_index.end() || first->second == i) continue;
        forms[i] = forms[first->second];
        page_written[i] = page_written[first->second];
    }

    if (file.ok() && phase) {
        if (!options.layout_caption.empty()) user.set_caption(options.layout_caption);
        user.set_caption(options.tool_caption);
        user.repaint();
        out.number_after(options.names ? *options.names : new_object_names(state, options));
        tool_phase_context context{out, state, forms, page_written, last_form, user, {page_tree, 0}};
        out.record_places(options.places.get());
        auto message = phase(context);
        out.record_places(nullptr);
        if (message) return fail(std::move(*message));
    }

    for (const std::int64_t n : waiting) {
        if (!file.ok()) break;
        const std::string_view text = get_object(state, n, user);
        if (text.empty()) continue;
        carried_object object(text);
        carried(n, object);
        write_carried(n, object);
    }
    if (waiting_catalog && file.ok()) write_catalog(*catalog, *waiting_catalog);

    if (file.ok()) {
        user.set_caption("Writing Cross Reference Table");
        user.repaint();
        // The document's information and identifier stay with it.
        const pdf_object kept = kept_trailer_entries(
            state.trailer_object, [&out](std::int64_t n) { return out.written(n); }, state.mb.digest());
        if (auto message = out.close(root.value_or(reference{}), xref_layout::complete, kept))
            return fail(std::move(*message));
    }
    // A mapped input cut short during the run has given zeros for what was
    // lost; nothing built from it is kept.
    if (state.mb.changed()) {
        file.abandon();
        return fail(base::input_changed_message(pdf_out.filename().string()));
    }
    if (file.ok() && options.before_commit) {
        if (auto message = options.before_commit()) {
            file.abandon();
            return fail(std::move(*message));
        }
    }
    const std::int64_t size = file.position();
    const base::io_status committed = file.commit();
    if (!committed.ok) {
        return fail(
            base::output_error_message("Unable to write " + pdf_out.filename().string(), pdf_out, committed));
    }
    result.written = true;
    result.size = size;
    return result;
}

copy_result write_copy(const std::filesystem::path& pdf_out, reader_state& state,
                       const copy_writer_options& options, const tool_phase& phase, base::user_port& user,
                       bool& filter_warning) {
    return write_copy(pdf_out, state, options, reader_attributes(state, user), phase, user, filter_warning);
}

}  // namespace orvane::pdf
