#pragma once
// A print file as PDF/X-4 producers write one: A4 pages with 3 mm of
// bleed (trim and bleed boxes), and a catalog that names its output
// condition (an /OutputIntents entry of /S /GTS_PDFX with its CMYK ICC
// profile embedded), its XMP metadata naming PDF/X-4, its language, viewer
// settings, page mode and layout, an open action, and a job ticket attached
// (/Names /EmbeddedFiles and /AF); its /Info names PDF/X-4 and /Trapped.
// Comments and CR LF line ends stand in the catalog, as producers leave
// them. catalog_identity reads back, as qpdf sees a file, what a
// downstream step (a preflight, a RIP) reads of that identity.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// The CMYK output profile that ghostscript installs (ps_cmyk.icc); empty
// when it is missing.
std::string cmyk_output_profile();

struct print_job_options {
    int pages = 3;
    std::string condition = "FOGRA39";  // the /OutputConditionIdentifier
    std::string profile;                // the profile's bytes; empty: cmyk_output_profile()
    bool output_intent = true;
    // The attached files, by name: their bytes.
    std::map<std::string, std::string> attachments{{"ticket.jdf", "<JDF ID=\"job\" Type=\"Product\"/>"}};
    std::string title = "Print job";
    int open_page = 3;  // the page the open action shows (from 1); 0 for none
    // Page k shows the word `word` followed by k; page `colour_page` (from
    // 1) is printed in cyan, the others in black alone.
    std::string word = "PAGE";
    int colour_page = 0;
};

std::string print_job_pdf(const print_job_options& options = {});

// What a file says of its print identity, as qpdf reads it.
struct catalog_identity {
    bool read = false;
    std::string lang, page_mode, page_layout;
    bool display_doc_title = false;       // /ViewerPreferences /DisplayDocTitle
    std::string print_scaling;            // /ViewerPreferences /PrintScaling
    std::string intent_kind;              // the first output intent's /S
    std::string condition;                // its /OutputConditionIdentifier
    std::string profile;                  // its /DestOutputProfile's data, decoded by qpdf
    int profile_components = 0;           // the profile stream's /N
    bool metadata_names_pdfx = false;     // the /Metadata stream names PDF/X-4
    std::string info_pdfx, info_trapped;  // /Info /GTS_PDFXVersion, /Trapped
    // `qpdf --list-attachments`: each attachment's key, its bytes by
    // --show-attachment.
    std::map<std::string, std::string> attachments;
    std::vector<std::string> associated;  // the /AF filespecs' /F names, in order
    int open_page = 0;                    // the open action's page (from 1); 0 for none, -1 for one no page
};

catalog_identity read_catalog_identity(const std::filesystem::path& file);

}  // namespace orvane::test
