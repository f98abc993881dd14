#pragma once
// The frame every tool window fills in: the description of a tool (what
// differs between tools, as fields), the interface of its engine, and the
// run over the shared file list with its captions, output naming, summary
// and script hand-over. The Qt window around it only shows what the run
// tells its user port.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/ports.h"
#include "state/app_state.h"

namespace orvane::pdf {
class unprintable_characters;
}

namespace orvane {

// How a dragged path is judged for the green or red caption.
enum class drag_test {
    first_dots,     // the text between the path's first and second "." is "pdf"
    ends_with_pdf,  // the path ends in ".pdf" (rotate, page boxes, opacity)
};

// How a tool window takes its input files.
enum class file_intake {
    drop_and_dialog,  // files dropped on the action button, or chosen in the open dialog
    own_list,         // a file list of the tool takes them; the action button runs on the list
    run_at_once,      // no input files: the action button runs the tool (blank PDF)
    drop_only,        // files dropped on the action button run at once; a click does nothing
    none,             // no action button at all
};

struct tool_description {
    std::string key;            // key in openwindows, "single_copy"
    std::string title;          // window title, "Impose Single Copy"
    std::string caption;        // action button caption between runs
    std::string prompt;         // title of the open dialog
    std::string suffix;         // output suffix, "_single.pdf"; empty: the tool names its outputs
    std::string plural_text;    // after the count of several files, " files imposed for single copy."
    std::string plural_prefix;  // before that count ("Text added to "); empty for most tools
    std::string help_key;       // the help window shown by HELP; empty for none
    drag_test drag = drag_test::first_dots;
    file_intake intake = file_intake::drop_and_dialog;
    // Parts of the frame a window leaves out (PDF information, PDF analysis,
    // data generator, the file-list tools).
    bool has_file_field = true;
    bool has_progress = true;
    bool has_notice = true;
    // The hidden SCRIPT button and the timer that hands the window to a
    // replayed script.
    bool scriptable = true;
    // Normal mode resets the reader state after each file (shapes and colour
    // strip reset at points of their own).
    bool reset_reader_each_file = true;
    // A read file that fails the tool's checks or whose write fails ends
    // the whole run: no later file is read, no summary shown, no step
    // recorded (multiple copies).
    bool failure_ends_run = false;

    // After each file while a script is recorded or replayed:
    bool script_replaces_input = true;         // the output takes the input's place in files
    bool script_reset_caption = false;         // caption back to the tool's caption
    bool script_reset_progress_value = false;  // progress value back to 0
    bool script_hide_progress = false;         // progress bar hidden
    bool script_reset_reader = false;          // reader state reset
    // The output takes the input's place in files in normal mode as well
    // (the document pages selections).
    bool normal_replaces_input = false;
};

// What a tool's writer reports for one file.
struct write_outcome {
    bool written = false;
    std::string mess;  // the tool's sentence for this file, "Single Copy x_single.pdf file created."
    // The file written. Tools whose outputs the frame names may leave it
    // empty: the frame's name is taken.
    std::filesystem::path output;
    // The outputs sit beside the input, which keeps its place in files
    // (a split into several files).
    bool keeps_input = false;
    // Whether this file counts towards the summary after the run.
    bool summary = true;
    // What the sentence ends with that the summary of several files tells
    // too: the turn a two-sided file's sheets need ("Turn over the side
    // edge."). Empty for none.
    std::string summary_line;
};

// The engine side of a tool window. It owns the tool's reader state.
class tool_engine {
public:
    virtual ~tool_engine() = default;
    // Checks that concern no particular file; a message stops the run.
    virtual std::optional<std::string> check_run() { return std::nullopt; }
    // The page lists of the settings as the run reads them: the refusal of
    // the first that names no page, before any file is read (no
    // `page_count`: what is no page of any file) and for each file read
    // (what names none of its `page_count` pages). One rule for every
    // tool: its table's page-list rows (settings_table::page_list_refusal).
    // `file` names the file counted where the run reads more than one.
    virtual std::optional<std::string> page_list_refusal(std::optional<std::int64_t> page_count,
                                                         std::string_view file = {}) {
        (void)page_count;
        (void)file;
        return std::nullopt;
    }
    // The page count of the file read last, where the tool's reading
    // counts its pages; nothing for a tool that reads them later.
    virtual std::optional<std::int64_t> pages_read() const { return std::nullopt; }
    // The inputs of the run, told by the run before each file: those read
    // (this file among them) and those not read yet. An output the tool
    // names itself replaces none of them (output_over_input).
    void set_run_inputs(std::vector<std::filesystem::path> read, std::vector<std::filesystem::path> unread) {
        read_inputs_ = std::move(read);
        unread_inputs_ = std::move(unread);
    }
    const std::vector<std::filesystem::path>& read_inputs() const { return read_inputs_; }
    const std::vector<std::filesystem::path>& unread_inputs() const { return unread_inputs_; }
    // The refusal of `output`, made from `input`, where it is one of the
    // run's inputs.
    std::optional<std::string> output_over_run_input(const std::filesystem::path& input,
                                                     const std::filesystem::path& output) const;
    // Whether the run reads more than one file, told by the run before the
    // first: a refusal of one of them then names it.
    void set_several_inputs(bool several) { several_inputs_ = several; }
    bool several_inputs() const { return several_inputs_; }
    // Names the input file the next calls are about, before it is read.
    virtual void begin_file(const std::filesystem::path& pdf_in) {}
    // Takes the whole input file and tells whether the tool can work on it,
    // after showing its own message when it cannot.
    virtual bool analyze(std::string mb, base::user_port& user) = 0;
    // The same for a file the frame mapped. Engines built on the shared
    // reader take the mapping as it is; the rest get a copy.
    virtual bool analyze_file(base::file_bytes mb, base::user_port& user) {
        return analyze(std::string(mb.view()), user);
    }
    // The tool's checks of a read file before writing; shows its message.
    virtual bool check_file(base::user_port& user) { return true; }
    // Whether the file the engine read from its mapping was changed by
    // another program while it was read: asked before check_file, whose
    // verdict on pages read again from a cut file would name the cut's
    // damage (a page of no size) rather than the change.
    virtual base::input_change input_change_while_read() const { return base::input_change::none; }
    // Asked after each file: whether the file ended the whole run (the
    // user declined to go on): no end-of-file step, no later file, nothing
    // after the last file.
    virtual bool stops_run() const { return false; }
    // Writes the output of the file read last. pdf_out is the name the frame
    // gave it, or empty for a tool whose description has no suffix. An
    // earlier file of that name stays until the new output is complete:
    // every writer goes through an atomic output, whose rename replaces it,
    // so that a run refused or failing at any point leaves it as it was.
    // No tool deletes an output before writing.
    virtual write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                                    base::user_port& user) = 0;
    // The output suffix for the next file; a tool whose suffix follows one of
    // its options answers here.
    virtual std::string output_suffix(const tool_description& tool) { return tool.suffix; }
    // Resets the reader state.
    virtual void blank() {}
    // Reads the tool's settings line of a replayed script.
    virtual void load_script(base::line_reader& script) {}
    // Appends the tool's step to the script being recorded.
    virtual void write_script(base::line_writer& script) {}
    // After the last file and the run's summary, before the script step:
    // what the tool leaves beside its outputs (a list of the books made).
    // `inputs` are the run's files as they stood at its start.
    virtual void after_run(const std::vector<std::filesystem::path>& inputs, base::user_port& user) {}
    // The characters a tool that prints typed or data-file text, or filled
    // fields, could not print; nullptr for the rest. The run empties it at its start and,
    // after the summary, says once which characters printed as "?".
    virtual pdf::unprintable_characters* unprintable() { return nullptr; }
    // Fills in what of the description follows the settings at the start
    // of a run (the caption and summary of a tool with two modes).
    virtual void describe(tool_description& tool) const {}
    // A line the run's summary ends with (a replayed plate this machine
    // lacks); empty for none.
    virtual std::string summary_note() const { return {}; }

private:
    std::vector<std::filesystem::path> read_inputs_;
    std::vector<std::filesystem::path> unread_inputs_;
    bool several_inputs_ = false;
};

// A tool's description and a new engine of its own type, as the headless
// host makes them for each replayed step and the window takes them.
template <class Engine>
struct engine_tool {
    tool_description description;
    std::unique_ptr<Engine> engine;
};

// The output beside the input: the input's name up to its first ".pdf"
// (letter case ignored; the whole name when it has none) and the suffix.
std::filesystem::path output_name(const std::filesystem::path& pdf_in, std::string_view suffix);

// "Unable to write NAME" with the system's code, where the folder of
// `output` cannot take a file of its name (output_over_input asks it
// first); nothing otherwise.
std::optional<std::string> unwritable_output_name(const std::filesystem::path& output);

// The refusal of `input`'s output `output` where it is the same file as one
// of the inputs of the same run, which it would replace: "The output of
// a.pdf is not written: a_rotated.pdf is a file this run has yet to read."
// where it is one of `unread`, still to be read, and "... a_Combined.pdf is
// one of this run's files." where it is one of `read` (read already, the
// input itself, or listed and never read). Nothing where it is none of
// them, and unwritable_output_name's refusal where the name is one no file
// can bear. The run, and every tool that names its own outputs (the
// document pages, combine, gang), ask this before they write, so every
// input is left as it was.
std::optional<std::string> output_over_input(const std::filesystem::path& input,
                                             const std::filesystem::path& output,
                                             const std::vector<std::filesystem::path>& read,
                                             const std::vector<std::filesystem::path>& unread);

// Whether a dragged path turns the caption green.
bool drag_looks_like_pdf(std::string_view path, drag_test test);

// What became of one entry of the list that the run reached.
struct file_run {
    std::filesystem::path input;
    std::filesystem::path output;  // the file written for it; empty for none
    std::string mess;              // the tool's sentence for it where written
};

struct run_outcome {
    bool stopped = false;               // the tool refused the run before any file
    bool ended_early = false;           // an entry naming no file ended the run
    bool failed = false;                // a file that failed ended the run (failure_ends_run)
    int written = 0;                    // files written in this run
    std::filesystem::path last_output;  // the last file written in this run; empty for none
    std::vector<file_run> files;        // each entry read or refused, in the list's order
    std::string summary;                // the summary shown after the files; empty for none
    bool close_window = false;          // a resumed replay step ended: the window closes itself
};

// The end of a run as a replay reads it (app_state::run_failed): a run
// starts clear, and a run refused or writing nothing notes the file it
// stopped on (empty before any file); the first file noted stays.
void note_run_started(app_state& state);
void note_run_failed(app_state& state, const std::filesystem::path& file);
// The same on the first current file (none when there is none).
void note_run_failed(app_state& state);

// A summary with the tool's note after it, on a line of its own.
std::string with_summary_note(std::string summary, std::string_view note);

// The line a summary of a run over `files` files adds where `unwritten` of
// them were refused or failed: "1 of the 2 files was not written."; empty
// where every file was written.
std::string unwritten_note(std::int64_t unwritten, std::int64_t files);

// How a run of several files shows a message about one of them, so that
// the user can tell which file it refuses: as it stands where it names the
// file already ("b.pdf is not a readable PDF file: ..."), else after the
// file's name, "b.pdf: Not a valid PDF.".
std::string named_for_file(std::string_view message, std::string_view file);

// The user port a tool is given while a run of several files works on one
// of them: every message it shows names that file (named_for_file);
// everything else goes to `inner` as it is. With no file set, messages go
// as they are (a run of one file, or the run's own lines).
class file_naming_port final : public base::forwarding_user_port {
public:
    explicit file_naming_port(base::user_port& inner) : forwarding_user_port(inner) {}
    void set_file(std::string name) { file_ = std::move(name); }

    void message(std::string_view text) override {
        if (file_.empty()) {
            inner().message(text);
        } else {
            inner().message(named_for_file(text, file_));
        }
    }

private:
    std::string file_;
};

// The closing line of a run of `files` files of which none was written:
// "None of the 2 files was written."; empty for a run of one file, whose
// refusal has said all there is.
std::string nothing_written_note(std::int64_t files);

// Runs the tool over state.files. While a script is recorded or replayed
// each output takes its input's place in files and a file that fails is
// dropped, so the next step never takes a stale file. One summary ends a
// run that wrote a file, after the refusals of the files after it: the
// tool's sentence for a single file written, else the number of files
// written and the tool's plural text, then how many were not written; a
// run of several files that wrote none ends with nothing_written_note. In a
// run of several files every message the tool shows about a file names it.
// Only a run that wrote a file records its step while a script is recorded.
run_outcome run_tool(const tool_description& tool, tool_engine& engine, app_state& state,
                     base::user_port& user, base::opener_port& opener);

}  // namespace orvane
