#pragma once
// The album's script step "jpeg_pdf" without a window: the image list is
// built from the files as the window's script button builds it, the album
// name dialog answers with the name it would propose, and the run writes
// the album (or one file per image) beside the first image.

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "base/ports.h"
#include "base/settings_line.h"
#include "frame/tool_run.h"
#include "frame/tool_side.h"
#include "state/app_state.h"
#include "tools/album/album_list.h"
#include "tools/album/album_run.h"
#include "tools/album/album_settings.h"

namespace orvane {

// The album window's place in the tool frame: its own image list takes the
// files, and its action button runs on that list.
tool_description album_tool_description();

// How the image list takes JPEG files: a drop adds to the rows, the file
// dialog replaces them, and a replayed step replaces them with its recorded
// settings standing (its answer to the proportion question, its opening).
enum class album_intake_kind { drop, dialog, replay };

// The list's settings as the album's settings give them, in the list unit.
album_list_options album_list_options_of(const album_settings& settings, const std::string& unit);

// The one intake of the image list, for the window's drop and file dialog,
// its replayed step and the headless step alike: the rows built from the
// settings (album size, opening, auto size and its questions, minimum
// resolution, blanks, sort, orientation check, the sheet's room), the
// answer to the proportion question kept in the settings.
album_intake_result album_take_jpegs(album_settings& settings, album_list& list,
                                     const std::vector<std::filesystem::path>& files, const std::string& unit,
                                     base::user_port& user, album_intake_kind kind);

// The album window's engine: its settings, its image list and the pages
// its earlier runs saved; records and replays the step "jpeg_pdf".
class album_tool_engine final : public tool_engine {
public:
    explicit album_tool_engine(app_state& state) : state_(state) {}

    bool analyze(std::string, base::user_port&) override { return false; }
    write_outcome write_pdf(const std::filesystem::path&, const std::filesystem::path&,
                            base::user_port&) override {
        return {};
    }
    // Applies the step's settings line; the list is rebuilt from the files.
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;

    album_settings& settings() { return settings_; }
    album_list& list() { return list_; }
    std::vector<std::string>& saved() { return saved_; }
    // The list unit: the text of the unit popup's row.
    std::string unit() const;
    album_list_options list_options() const;
    // The intake of the window's list (album_take_jpegs on its settings).
    album_intake_result take_jpegs(const std::vector<std::filesystem::path>& files, album_intake_kind kind,
                                   base::user_port& user);
    // A replayed step's list built again from the files the step was loaded
    // with, once the window's rules have run on its settings.
    void take_replayed_jpegs();
    // The settings line the replayed step was loaded from.
    const base::settings_line& replayed_line() const { return replayed_line_; }
    // The list follows a change of the settings its fit reads (album_list::
    // refit); true when the rows changed.
    bool refit();
    // What such a quiet fit flagged, told to the user (album_list::
    // report_fit); the answer to the proportion question is kept for the
    // step.
    void report_fit(base::user_port& user);
    // One run; the album name is asked through `ask_name`, the description's
    // variables through `fill_variables` (title, text), the pages to write
    // chosen unless given as `selected`. Hands the outputs on while a script
    // runs and appends the step while recording.
    album_run_result run(
        base::user_port& user, const std::function<std::string(const std::string&)>& ask_name,
        const std::function<std::string(const std::string&, const std::string&)>& fill_variables = {},
        std::optional<std::vector<std::string>> selected = std::nullopt);

    // The action button: the run after the checks of the run entry, whose
    // refusal is shown instead, and after the pages to write are chosen
    // against those saved before. A replayed step's SCRIPT button calls run.
    album_run_result start(
        base::user_port& user, const std::function<std::string(const std::string&)>& ask_name,
        const std::function<std::string(const std::string&, const std::string&)>& fill_variables = {});

    // The window's JPEG decoder, which the run checks every image's frame
    // header against; none without a window.
    std::function<std::optional<album_pixel_size>(const std::filesystem::path&)> decoded_size;

private:
    app_state& state_;
    album_settings settings_;
    album_list list_;
    std::vector<std::string> saved_;
    std::vector<std::filesystem::path> replayed_files_;
    base::settings_line replayed_line_;
};

scripts::tool_run_result run_album_step(const base::settings_line& settings,
                                        const std::vector<std::filesystem::path>& files, app_state& state,
                                        base::user_port& user);

}  // namespace orvane
