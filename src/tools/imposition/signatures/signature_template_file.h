#pragma once
// Signature template files (".stp"): three lines ending in CR LF, the name,
// the five count and gap texts, and the page lists joined by a lone CR.
// Saving replaces the file atomically; reading refuses a file of absurd size
// or line count and changes nothing when it fails.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/units.h"
#include "tools/imposition/signatures/signature_settings.h"
#include "tools/imposition/signatures/signature_templates.h"

namespace orvane {

// The bytes saved for the settings' custom template under `file_name`
// ("fold16.stp" gives "name~fold16").
std::string signature_template_file_text(std::string_view file_name, const signature_settings& s);

// What a template file holds.
struct template_file_values {
    template_counts counts;
    std::string custom;  // page lists joined by CR
};
// Reads the bytes: line 1 ignored, line 2 the five values, every further
// line a page list. nullopt when the bytes hold more lines than a template
// can need.
std::optional<template_file_values> read_template_file_text(std::string_view bytes);

// Puts loaded values into the template controls. The full window converts
// a gap typed with a unit ("1in") to the preferred unit, as typing it does.
void apply_template_file(signature_settings& s, const template_file_values& v, bool convert_gap_units,
                         geometry::unit u);

// The refusal of the first count or gap a template file keeps (Sides,
// Rows, Columns, the section gaps in `u`) that a run would refuse, as the
// run names it: "Rows "2,5" is not a whole number."; nothing when all read.
std::optional<std::string> signature_template_refusal(const signature_settings& s, geometry::unit u);

// Saving and loading on disk; each returns the message to show on failure.
// A template a run would refuse is not saved: its refusal is the message.
std::optional<std::string> save_signature_template(const std::filesystem::path& file,
                                                   const signature_settings& s, geometry::unit u);
struct template_load {
    std::optional<template_file_values> values;
    std::string message;  // empty when values were read
};
template_load load_signature_template(const std::filesystem::path& file);
// Loads a file into the template controls as apply_template_file does;
// the message when it cannot be read or holds a count or gap a run would
// refuse, and then no control changes.
std::optional<std::string> load_signature_template_into(const std::filesystem::path& file,
                                                        signature_settings& s, bool convert_gap_units,
                                                        geometry::unit u);

}  // namespace orvane
