#pragma once
// The folded-signature tool's engine for the shared run frame: reads each
// input, refuses one whose pages differ in size, checks the template,
// settles the blank pages that complete the last set (asking first), checks
// the sheet against the plate, and writes "<name>_<template>.pdf": the source
// objects with every page turned into a form object, the mark font, the
// page tree and one page per sheet side.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ports.h"
#include "frame/reader_engine.h"
#include "pdf/reader/reader_state.h"
#include "pdf/writer/form_object.h"
#include "state/app_state.h"
#include "tools/imposition/signatures/signature_sheet.h"

namespace orvane {

tool_description signature_tool_description();

// "Folded Signature book_8 Portrait.pdf file created."
std::string signature_created_text(std::string_view output_name);
// The turn and the folding a sheet needs, as one text: the turn, then
// `between` and the folding note where both are said.
std::string signature_turn_note(const signature_backing& b, std::string_view between);

class signature_engine final : public reader_engine {
public:
    // `clock` gives the "[date]" of the descriptions; it must outlive the
    // engine.
    // `lite`: the main menu's window, which works in millimetres whatever the
    // preferred unit and places every side on a page of its own size.
    signature_engine(app_state& state, const base::clock_port& clock, bool lite = false);

    // Every length field reads whole or is refused naming it.
    std::optional<std::string> check_run() override;
    bool analyze_file(base::file_bytes mb, base::user_port& user) override;
    bool check_file(base::user_port& user) override;
    bool stops_run() const override { return stopped_; }
    std::string output_suffix(const tool_description& tool) override;
    write_outcome write_pdf(const std::filesystem::path& pdf_in, const std::filesystem::path& pdf_out,
                            base::user_port& user) override;
    void load_script(base::line_reader& script) override;
    void write_script(base::line_writer& script) override;
    // Names the replayed plate this machine lacks while the sheets still go
    // on no plate for it.
    std::string summary_note() const override;

    signature_settings& settings() { return settings_; }
    signature_plate& plate() { return plate_; }
    // The unit the settings' lengths are read in.
    geometry::unit unit() const;
    // The sides of the file checked last.
    const std::vector<signature_side>& sides() const { return sides_; }

private:
    const base::clock_port& clock_;
    signature_settings settings_;
    signature_plate plate_;
    std::optional<signature_tables> tables_;
    std::vector<signature_side> sides_;
    bool stopped_ = false;
    bool lite_ = false;
    std::string missing_plate_;  // the replayed plate this machine lacks

    signature_sheet_input sheet_input(const geometry::rect& box) const;
};

using signature_tool = engine_tool<signature_engine>;
signature_tool make_signature_engine(app_state& state);
// The lite window's engine (the main menu's SIGNATURE button).
signature_tool make_signature_lite_engine(app_state& state);

}  // namespace orvane
