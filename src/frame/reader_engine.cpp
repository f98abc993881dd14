/*
 * Holds the reader state of one input and carries it from analysis to the written copy. Both ways
 * of analysing end in analyze_file, which replaces the bytes and resets the state before reading,
 * and write_copy then works from what that reading left. Replayed step lines are decoded with the
 * script's key and variables from app_state.
 */
#include "frame/reader_engine.h"

#include <utility>

#include "frame/variables.h"
#include "geometry/fitting.h"
#include "pdf/reader/page_reader.h"

namespace orvane {

pdf::reader_options own_numbers_reader_options() {
    pdf::reader_options o;
    return o;
}

pdf::reader_options reporting_reader_options() {
    pdf::reader_options o;
    o.filter_missing_by_catalog = false;
    return o;
}

pdf::reader_options reporting_quiet_walk_reader_options() {
    pdf::reader_options o = reporting_reader_options();
    o.size_walk_caption = false;
    return o;
}

reader_engine::reader_engine(app_state& state, pdf::reader_options options) : state_(state) {
    reader_.options = std::move(options);
}

bool reader_engine::several_paper_sizes() const {
    // The reader's flag alone is not enough, as it may stem from sizes only a rounding apart.
    return reader_.diff_size && !geometry::one_paper_size(reader_.page_dim);
}

std::size_t reader_engine::cell_page() const { return geometry::cell_page(reader_.page_dim); }

bool reader_engine::analyze(std::string mb, base::user_port& user) {
    return analyze_file(base::file_bytes(std::move(mb)), user);
}

bool reader_engine::analyze_file(base::file_bytes mb, base::user_port& user) {
    reader_.mb = std::move(mb);
    pdf::blank(reader_);
    // Set again for each file through the virtual call, so a tool that overrides unprintable() has
    // its own list filled.
    reader_.unprintable = unprintable();
    return pdf::analyze(reader_, user);
}

void reader_engine::blank() { pdf::blank(reader_); }

write_outcome reader_engine::write_copy(const std::filesystem::path& pdf_out,
                                        const pdf::copy_writer_options& options, const pdf::tool_phase& phase,
                                        base::user_port& user,
                                        const std::function<std::string(const std::string& name)>& sentence) {
    write_outcome outcome;
    // A failed write returns the outcome untouched, without asking for the sentence.
    if (!pdf::write_copy(pdf_out, reader_, options, phase, user, state_.filter_warning).written)
        return outcome;
    outcome.written = true;
    outcome.output = pdf_out;
    outcome.mess = sentence(pdf_out.filename().string());
    return outcome;
}

void reader_engine::read_step_line(
    base::line_reader& script,
    const std::function<void(std::string_view line, const value_decoder& decode)>& apply) {
    const auto line = script.read_line();
    if (!line) return;
    // The decoder captures this engine, so it must not be kept beyond the engine's life.
    apply(*line, [this](std::string_view v) {
        return scripts::decode_desc(v, state_.script_key, state_.script_var);
    });
}

}  // namespace orvane
