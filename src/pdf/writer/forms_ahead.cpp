// The form pool's window ahead of the writer: the forms of the pages a copy
// draws built on a pool of threads, a window of pages ahead, in the order
// they are written.
#include <cstdlib>
#include <string_view>

#include "pdf/writer/copy_server.h"

namespace orvane::pdf {

namespace {

// What the annotations read ahead may hold: those of a 2,000-page form
// of 13 fields a page take some 10 MB.
constexpr std::size_t annotations_ahead_most = 32 << 20;

std::size_t held_bytes(const std::vector<form_annotation>& annotations) {
    std::size_t bytes = annotations.capacity() * sizeof(form_annotation);
    for (const form_annotation& a : annotations) {
        bytes += a.name.capacity() + a.layer_name.capacity();
        if (a.drawing) bytes += a.drawing->head.capacity() + a.drawing->tail.capacity();
    }
    return bytes;
}

}  // namespace

bool sequential_forms_requested() {
    const char* value = std::getenv("ORVANE_SEQUENTIAL_FORMS");
    return value != nullptr && std::string_view(value) == "1";
}

void copy_server::build_ahead(const pdf_output& out, bool parallel) {
    std::vector<std::size_t> pages;
    bool early_stream = false;
    out.each_pending_graft([&](const graft_key& key) {
        if (key.source != 0) return;
        if (is_form_page(key.number)) {
            pages.push_back(*page_of(key.number));
        } else if (!early_stream && !page_of(key.number) && !(catalog_ && key.number == *catalog_) &&
                   state_.index.contains(key.number) && is_stream_object(state_, key.number)) {
            early_stream = true;
        }
    });
    // What a form reaches is written after every form grafted now, so
    // an appearance a later page draws is met after that page was read,
    // unless the tool named it itself, or the output packs its objects
    // (what a page reaches follows it): the repairs are then noted ahead.
    // Each page's annotations are kept for its form: reading them is most
    // of the work of a filled form's page. A packed output reads them a
    // bound of memory ahead of the writer (a face first named past it is
    // written where it is first named); a stream met early, all of them.
    ahead_ = std::move(pages);
    if ((early_stream || out.packs_objects()) && options_.forms.draw_annotations) {
        reading_ahead_ = true;
        read_ahead_.assign(state_.pages.size(), false);
        ahead_place_.assign(state_.pages.size(), 0);
        for (std::size_t at = ahead_.size(); at-- > 0;)
            ahead_place_[ahead_[at]] = static_cast<std::uint32_t>(at + 1);
        if (early_stream) {
            read_through(ahead_.size());
        } else {
            read_on();
        }
    }
    if (!parallel || ahead_.size() < 2) return;
    pool_ = std::make_unique<form_pool>(ahead_.size());
    top_up();
}

void copy_server::read_annotations_ahead(std::size_t p, bool kept_past_bound) {
    read_ahead_[p] = true;
    std::vector<form_annotation> annotations = printable_annotations(state_, state_.pages[p].number);
    note(annotations);
    const std::size_t bytes = held_bytes(annotations);
    if (annotations.empty() || (!kept_past_bound && annotations_ahead_bytes + bytes > annotations_ahead_most))
        return;
    annotations_ahead_bytes += bytes;
    annotations_ahead.emplace(p, std::move(annotations));
}

void copy_server::read_on() {
    while (reading_ahead_ && read_next_ < ahead_.size() && annotations_ahead_bytes < annotations_ahead_most) {
        const std::size_t p = ahead_[read_next_++];
        if (!read_ahead_[p]) read_annotations_ahead(p, true);
    }
}

void copy_server::read_through(std::size_t end) {
    while (reading_ahead_ && read_next_ < end) {
        const std::size_t p = ahead_[read_next_++];
        if (!read_ahead_[p]) read_annotations_ahead(p, false);
    }
}

void copy_server::notes_before(reader_state& state, std::int64_t n) {
    if (!reading_ahead_ || read_next_ >= ahead_.size() || drawn.count(n) != 0 || !is_stream_object(state, n))
        return;
    read_through(ahead_.size());
}

void copy_server::note(const std::vector<form_annotation>& annotations) {
    if (annotations.empty()) return;
    note_drawn_appearances(annotations, drawn);
    const std::vector<bool> before = field_faces_used;
    note_field_faces(annotations, field_faces_used);
    for (std::size_t f = 0; f < field_faces_used.size(); ++f)
        if (field_faces_used[f] && (f >= before.size() || !before[f]) && face_needed) face_needed(f);
}

void copy_server::top_up() {
    while (pool_->room() && ahead_next_ < ahead_.size()) pool_->add(gathered_job(ahead_[ahead_next_++]));
}

form_job copy_server::gathered_job(std::size_t p) {
    auto waiting = gathered.find(p);
    if (waiting == gathered.end()) {
        base::silent_user_port quiet;
        bool quiet_warning = true;
        // Let go of after the check before the phase (a long file's
        // pages are not all held gathered), or taken already (a form
        // no reference could name twice): gathered again, its
        // messages said the first time. Its annotations follow below.
        form_options without_annotations = options_.forms;
        without_annotations.draw_annotations = false;
        const form_input page = [&] {
            const page_view view(state_, list_page{p}, quiet);
            return page_form_input(view, inherited_, options_.forms);
        }();
        waiting =
            gathered.emplace(p, gather_form(state_, page, without_annotations, quiet, quiet_warning)).first;
    }
    form_job job = std::move(waiting->second);
    gathered.erase(waiting);
    if (options_.forms.draw_annotations) {
        // A page the reading had not come to: the pages it lists before
        // it are noted first, as they would have been read ahead, and the
        // page itself is read here.
        if (reading_ahead_ && p < read_ahead_.size() && !read_ahead_[p]) {
            const std::size_t at = ahead_place_[p];
            if (at > read_next_) read_through(at - 1);
            if (at == read_next_ + 1) ++read_next_;
            read_ahead_[p] = true;
        }
        const auto ahead = annotations_ahead.find(p);
        if (ahead == annotations_ahead.end()) {
            gather_annotations(state_, job);
        } else {
            annotations_ahead_bytes -= held_bytes(ahead->second);
            gather_annotations(state_, job, std::move(ahead->second));
            annotations_ahead.erase(ahead);
        }
    }
    note(job.annotations);
    // The job holds what its form needs; the page is read again only
    // where a later step comes to it.
    let_go_of_page(state_, state_.pages[p].number);
    read_on();
    return job;
}

form_result copy_server::next_form(std::int64_t n, std::size_t p) {
    if (pool_ && taken_ < pool_->added() && pool_->number(taken_) == n) {
        form_result form = pool_->take(taken_++);
        top_up();
        return form;
    }
    form_scratch scratch;
    return build_form(gathered_job(p), scratch);
}

}  // namespace orvane::pdf
