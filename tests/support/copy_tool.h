#pragma once
// A tool for frame tests: copies a PDF file unchanged. A file that does not
// start like a PDF file is refused with "Not a valid PDF.".

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "frame/tool_run.h"

namespace orvane::test {

class copy_engine final : public tool_engine {
public:
    std::optional<std::string> refusal;
    int blanks = 0;
    int scripts_written = 0;
    int scripts_loaded = 0;
    std::string mb;

    // A refusal of every file read, and whether it ends the run.
    std::optional<std::string> file_refusal;
    bool refusal_stops_run = false;
    // One entry for each call of after_run, holding that run's inputs in order.
    std::vector<std::vector<std::filesystem::path>> after_runs;

    std::optional<std::string> check_run() override { return refusal; }
    // The refusal is shown to the user here, while check_run only returns its text to the caller.
    bool check_file(base::user_port& user) override {
        if (!file_refusal) return true;
        user.message(*file_refusal);
        return false;
    }
    bool stops_run() const override { return refusal_stops_run; }
    void after_run(const std::vector<std::filesystem::path>& inputs, base::user_port&) override {
        after_runs.push_back(inputs);
    }
    bool analyze(std::string bytes, base::user_port& user) override {
        // The bytes are stored before the check, so a refused file's bytes stay until blank or the
        // next analyze.
        mb = std::move(bytes);
        if (mb.rfind("%PDF-", 0) == 0) return true;
        user.message("Not a valid PDF.");
        return false;
    }
    // Writes what analyze stored last; the first path is ignored, so analyze must have accepted
    // the file beforehand.
    write_outcome write_pdf(const std::filesystem::path&, const std::filesystem::path& pdf_out,
                            base::user_port& user) override {
        user.set_caption("Writing objects");
        const base::io_status written = base::write_file_atomic(pdf_out, mb);
        if (!written.ok) {
            user.message(base::output_error_message("Unable to write " + pdf_out.filename().string(), pdf_out,
                                                    written));
            // The failure has been told to the user by now, so a default outcome goes back without
            // a created message.
            return {};
        }
        write_outcome out;
        out.written = true;
        out.mess = "Copy " + pdf_out.filename().string() + " file created.";
        return out;
    }
    void blank() override {
        ++blanks;
        mb.clear();
    }
    void load_script(base::line_reader& script) override {
        ++scripts_loaded;
        // Takes one line and drops its text, so loading changes nothing but the script's position
        // and the count.
        script.read_line();
    }
    void write_script(base::line_writer& script) override {
        ++scripts_written;
        script.write_line("copy");
        script.write_line("settings~1");
    }
};

// Reports success for every file without opening anything.
class recording_opener final : public base::opener_port {
public:
    std::vector<std::filesystem::path> opened;
    bool open(const std::filesystem::path& file) override {
        opened.push_back(file);
        return true;
    }
};

inline tool_description copy_tool() {
    tool_description t;
    t.key = "copy";
    t.title = "Copy Pages";
    t.caption = "Copy PDF";
    t.prompt = "Select PDF files to copy";
    t.suffix = "_copy.pdf";
    t.plural_text = " files copied.";
    t.help_key = "help_single";
    return t;
}

}  // namespace orvane::test
