#pragma once
// The engine of a tool that reads each input through the shared reader and
// keeps its settings in one line of a recorded step: the reader state, the
// reading of a file and the replay of the step's line live here once.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/ports.h"
#include "base/text_streams.h"
#include "frame/settings_table.h"
#include "frame/tool_run.h"
#include "geometry/units.h"
#include "pdf/page/fonts.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/copy_writer.h"
#include "state/app_state.h"

namespace orvane {

// The reader profiles several tools share. The reader's own defaults,
// `pdf::reader_options{}`, analyse every page, read every page's box, turn
// the boxes of turned pages, and reserve one object number per page for its
// form object.

// No number reserved: each page's form object is named by the page's own
// number, so the analysis keeps last_obj as the file has it.
pdf::reader_options own_numbers_reader_options();
// Every missing object is reported, the catalog's entries included.
pdf::reader_options reporting_reader_options();
// The same, and the page walk goes on under the caption of the step before
// it.
pdf::reader_options reporting_quiet_walk_reader_options();

class reader_engine : public tool_engine {
public:
    // A copy of the bytes goes through analyze_file, the one reading; an
    // engine that does more before reading overrides that.
    bool analyze(std::string mb, base::user_port& user) final;
    // Takes the frame's mapping as it is.
    bool analyze_file(base::file_bytes mb, base::user_port& user) override;
    void blank() override;
    std::optional<std::int64_t> pages_read() const override {
        return static_cast<std::int64_t>(reader_.pages.size());
    }
    // The characters of the filled fields the tool draws that their font
    // lacks; a tool that prints text of its own answers its own list.
    pdf::unprintable_characters* unprintable() override { return &unprintable_; }

    const pdf::reader_state& reader() const { return reader_; }
    // Whether the pages read are of more than one paper size: sizes only a
    // rounding apart (geometry::one_paper_size) are one. The check of every
    // tool that lays all of a file's pages at one size.
    bool several_paper_sizes() const;
    // The page (from 0) whose box is the cell of a tool that lays every page
    // of the file read at one size: geometry::cell_page of the boxes read.
    std::size_t cell_page() const;
    // Of a mapped file only: a copy read into memory shows the run nothing
    // of a change made after it was read, and the writer sets the file
    // against it once, before it keeps an output: asked here as well, the
    // file would be read whole once more for nothing.
    base::input_change input_change_while_read() const override {
        return reader_.mb.follows_file() ? reader_.mb.change() : base::input_change::none;
    }

protected:
    reader_engine(app_state& state, pdf::reader_options options);

    // What a replayed value goes through: the script's variables.
    using value_decoder = std::function<std::string(std::string_view)>;
    // Reads the step's settings line and hands it to `apply` with the
    // decoder; a script that ends here applies nothing.
    void read_step_line(base::line_reader& script,
                        const std::function<void(std::string_view line, const value_decoder& decode)>& apply);

    // "<name> file created.", the sentence of most tools.
    static std::string file_created_text(const std::string& name) { return name + " file created."; }

    // Writes the output of the file read last through the copy writer. Once
    // it is complete the outcome names it, with the tool's sentence made
    // from its file name; an output left unwritten answers nothing written.
    write_outcome write_copy(const std::filesystem::path& pdf_out, const pdf::copy_writer_options& options,
                             const pdf::tool_phase& phase, base::user_port& user,
                             const std::function<std::string(const std::string& name)>& sentence);

    app_state& state_;
    pdf::reader_state reader_;

private:
    pdf::unprintable_characters unprintable_;
};

// A reader engine whose settings are one value that the step's line carries
// whole: `apply_line` reads a replayed line into them, `write_step` records
// the step; `table`, where given, is the function that gives the tool's
// settings table, whose page lists the run reads.
template <typename Settings, auto apply_line, auto write_step, auto table = nullptr>
class step_engine : public reader_engine {
public:
    std::optional<std::string> page_list_refusal(std::optional<std::int64_t> page_count,
                                                 std::string_view file = {}) override {
        if constexpr (!std::is_null_pointer_v<decltype(table)>)
            return scripts::page_list_refusal_of(table(), settings_, page_count, file);
        return std::nullopt;
    }
    void load_script(base::line_reader& script) override {
        read_step_line(script, [this](std::string_view line, const value_decoder& decode) {
            apply_line(settings_, line, decode);
        });
    }
    void write_script(base::line_writer& script) override { write_step(script, settings_); }

    Settings& settings() { return settings_; }

protected:
    using reader_engine::reader_engine;

    Settings settings_;
};

// A reader engine whose step line applies through the tool's form, so a
// replayed item runs the same option rules as the window: `Engine::form()`
// gives the form, `write_step` records the step.
template <typename Engine, typename Settings, auto write_step>
class form_step_engine : public reader_engine {
public:
    void load_script(base::line_reader& script) override {
        read_step_line(script, [this](std::string_view line, const value_decoder& decode) {
            static_cast<Engine&>(*this).form().apply_line(line, decode);
        });
    }
    void write_script(base::line_writer& script) override { write_step(script, settings_); }
    // The run begins with the length fields: a tool that checks more before
    // its run asks length_refusal first.
    std::optional<std::string> check_run() override { return length_refusal(); }
    std::optional<std::string> page_list_refusal(std::optional<std::int64_t> page_count,
                                                 std::string_view file = {}) override {
        using form_type = std::remove_cvref_t<decltype(static_cast<Engine&>(*this).form())>;
        if constexpr (requires { form_type::table(); })
            return scripts::page_list_refusal_of(form_type::table(), settings_, page_count, file);
        return std::nullopt;
    }

    Settings& settings() { return settings_; }

protected:
    using reader_engine::reader_engine;

    // The length fields of the form's table as they are read: a text ending
    // in a unit's name held in the preferred unit, then the refusal of the
    // first field whose text is not one length its field allows, or not the
    // count or number its field holds (see settings_table::typed_refusal);
    // nothing when all read whole.
    std::optional<std::string> length_refusal() {
        using form_type = std::remove_cvref_t<decltype(static_cast<Engine&>(*this).form())>;
        if constexpr (requires { form_type::table(); }) {
            const geometry::unit u = geometry::unit_from_text(state_.pref_unit);
            form_type::table().hold_typed_units(settings_, u);
            auto m = form_type::table().typed_refusal(settings_, u);
            if (!m.empty()) return m;
        }
        return std::nullopt;
    }

    Settings settings_;
};

// A form step engine that holds its form and the view the window shows
// beside the settings (add text, shapes). The form is in the preferred unit
// and opens with the engine: the engine starts where the window's opening
// leaves the form, so a replayed step applies its line over the same values
// with or without a window.
template <typename Engine, typename Settings, typename View, typename Form, auto write_step>
class held_form_engine : public form_step_engine<Engine, Settings, write_step> {
public:
    View& view() { return view_; }
    Form& form() { return form_; }
    // `custom` answers the colour popups' "Custom" row; without it that row
    // gives the empty text.
    void set_custom_color(typename Form::custom_color custom) { form_.set_custom(std::move(custom)); }

protected:
    held_form_engine(app_state& state, pdf::reader_options options)
        : form_step_engine<Engine, Settings, write_step>(state, std::move(options)),
          form_(this->settings_, view_, geometry::unit_from_text(state.pref_unit)) {
        form_.open();
    }

    View view_;
    Form form_;
};

}  // namespace orvane
