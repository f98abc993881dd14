#pragma once
// The state that every window and every tool of one run shares. There is one
// app_state per run; the application creates it and hands it to each window
// and engine by reference, so a change made by one window is seen by all
// others at once. Nothing here is saved as such: the preferences go to
// "pref.txt" and the presets to their own files.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports.h"
#include "base/text_compare.h"  // same_text and find_text, which users of the state rely on
#include "base/text_streams.h"

namespace orvane {

struct app_state {
    // --- Windows, files and runs ---
    // Keys of the open tool windows and editors, each at most once, in the
    // order they were opened.
    std::vector<std::string> openwindows;
    // The files the current tool run processes, in order.
    std::vector<std::filesystem::path> files;
    // A file handed to the PDF viewer to show when it opens; empty for none.
    std::filesystem::path view_file;
    // "" no script activity, "n" a script is being recorded, "r" replayed.
    std::string run_mode;
    // A replayed script waits for the user before the next tool runs.
    bool wait = false;
    // How the last tool run ended, so that a replay stops after a step that
    // was refused or wrote nothing: true then, with the file the run stopped
    // on (empty when it stopped before any file).
    bool run_failed = false;
    std::filesystem::path run_failed_on;
    // Open the last output with the desktop's default application.
    bool view_imposed = false;
    // The notice about a supported but not fully tested filter was shown.
    bool filter_warning = false;
    // The tick of the main menu's hidden "Ignore Bookmarks" box, which the
    // writers that carry bookmarks over read. The box is laid out ticked.
    bool ignore_bookmarks = true;

    // --- Units ---
    std::string pref_unit;                // "mm", "in" or "cm"
    std::vector<std::string> unit_array;  // unit choices of the album tools

    // --- Script hand-over ---
    base::line_reader script_file;                   // the script being replayed
    base::line_writer script_file_out;               // the script being recorded
    std::filesystem::path script_name;               // the ".sts" file worked on; empty for none
    std::vector<std::filesystem::path> script_temp;  // files put aside by SAVE
    std::filesystem::path base_file;                 // the file BASE puts back
    std::vector<std::string> script_key;             // script variable names
    std::vector<std::string> script_var;             // their values, parallel to script_key

    // --- Values exchanged with modal dialogs ---
    std::string user_input;
    std::string get_input_text;
    std::string var_text_title;
    std::string var_text_template;
    std::string cmyk;

    // --- Named presets: parallel name and value lists ---
    std::vector<std::string> default_group_name, default_group_val;  // sheets
    std::vector<std::string> default_plate_name, default_plate_val;  // plates
    std::vector<std::string> album_format_name, album_format_val;

    // --- Places of the settings files (files, except scripts_folder) ---
    std::filesystem::path defaults_folder;       // "defaults.txt"
    std::filesystem::path pref_folder;           // "pref.txt"
    std::filesystem::path album_desc_folder;     // "album_desc.txt"
    std::filesystem::path plate_desc_folder;     // "plate_desc.txt"
    std::filesystem::path opa_pref_folder;       // "opa_pref.txt"
    std::filesystem::path crop_folder;           // "crop.txt"
    std::filesystem::path scripts_folder;        // the folder "scripts"
    std::filesystem::path album_formats_folder;  // "album_format.txt"
    std::filesystem::path opa_folder;            // "opa_defaults.txt", set by the OPA window
    // The start-up got past creating the settings folder, so the references
    // above are set and closing the main window may offer to save.
    bool settings_ready = false;

    // --- Preferences as found at start ---
    std::string start_units;
    bool start_view_imposed = false;
    bool start_ignore_bookmarks = false;
    bool pref_change = false;

    // --- Identity of the application ---
    std::string actual_product_name;
    std::string actual_product_version;
    std::string build_type;
    std::string copyright;  // the footer notice of the main and tool windows

    // --- Shared by the PDF helpers ---
    // Progress displays refresh when their item counter is a multiple of it.
    int freq = 50;
    // Stream filters the page-to-form-object conversion accepts.
    std::vector<std::string> filters;

    // The application's one random generator, used by the data generator.
    // Seeded from the system's entropy source; tests assign a seeded one.
    base::random_source randomizer;
};

}  // namespace orvane
