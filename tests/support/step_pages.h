#pragma once
// Every step of the tool table run on one small file, its outputs read back
// as poppler renders them: tables of files that must give the same outputs
// compare what each step wrote page for page.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scripts/headless_host.h"

namespace orvane::test {

// The settings each step writes an output with; a step not listed writes
// with its defaults. The photo album and blank PDF steps read no page.
std::map<std::string, std::string> writing_settings();

struct step_pages {
    std::string said;
    std::map<std::string, std::vector<std::string>> pages;  // file name -> each page's pixels
    std::map<std::string, std::string> faults;              // file name -> qpdf's complaint
    std::map<std::string, std::string> files;               // file name -> the file as written
    std::vector<std::string> messages;                      // what the run told, in turn
};

// Every step that reads pages (all but the photo album and blank PDF), with
// the settings it writes an output with, under a trace naming it.
void for_each_page_step(const std::function<void(const scripts::tool_registry& tools, const std::string& word,
                                                 const std::string& line)>& check);

// Whether step `word` carries the source's links onto the pages it writes:
// the page tools that copy or redraw every page do; duplicate, split,
// tile, the mark tools and the sheet tools write their pages without them.
bool step_keeps_links(const std::string& word);

// The content of page `k` of an A4 test file: shapes that show which way up
// the page stands and how far it is cut, a bar whose length tells the pages
// apart.
std::string upright_marks(int k);

class pdf_builder;
// `count` A4 pages of upright_marks added to `b`; their object numbers.
std::vector<int> add_upright_pages(pdf_builder& b, int count);

enum class page_renderer { poppler, mupdf, none };

// Step `word` with `settings` on a file of `bytes`, every question answered
// yes: what it refused with, and each output's pages rendered at 12 dpi
// (none: the files alone).
step_pages run_step_pages(const scripts::tool_registry& tools, const std::string& word,
                          const std::string& settings, const std::string& bytes,
                          page_renderer renderer = page_renderer::poppler);

// The same outputs, page for page as rendered, with nothing
// refused and no complaint from qpdf (a failure names the page).
void expect_same_pages(const step_pages& expected, const step_pages& got);

}  // namespace orvane::test
