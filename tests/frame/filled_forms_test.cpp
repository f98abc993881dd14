// Filled forms through every tool that places pages: a tool that draws pages
// as forms on new sheets prints each copy's filled fields once and nothing a
// viewer would not print; a tool that keeps the annotations on its pages
// does not draw them a second time. Checked with pdftotext (which shows the
// annotations of a page as well as its content), qpdf, MuPDF and poppler.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripts/headless_host.h"
#include "support/filled_form_pdf.h"
#include "support/pdf_builder.h"
#include "support/pdf_render.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/imposition/manual/manual_engine.h"
#include "tools/imposition/manual/manual_placement.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

int count_of(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

// What a written file prints, and that it is sound.
void check_output(const std::filesystem::path& out, const std::string& label, bool forms_draw) {
    EXPECT_QPDF_CHECK_OK(out);
    const auto text = test::run_program({"pdftotext", out.string(), "-"});
    ASSERT_EQ(text.exit_code, 0) << label << ": " << text.output;
    const int copies = count_of(text.output, "PAGETEXT");
    EXPECT_GT(copies, 0) << label << ":\n" << text.output;
    for (const char* word : {"FIELDVALUE", "CHECKON", "FREETEXT"})
        EXPECT_EQ(count_of(text.output, word), copies) << word << " in " << label << ":\n" << text.output;
    for (const char* word : {"CHECKOFF", "HIDDENVALUE"})
        EXPECT_EQ(count_of(text.output, word), 0) << word << " in " << label;
    // Kept as annotations, links, pop-ups and fields without the Print flag
    // still show on screen, where pdftotext reads them.
    if (forms_draw) {
        for (const char* word : {"NOPRINTVALUE", "LINKVALUE", "POPUPVALUE"})
            EXPECT_EQ(count_of(text.output, word), 0) << word << " in " << label;
    }
    const auto drawn = test::mutool_draw(out);
    EXPECT_EQ(drawn.exit_code, 0) << label << ": " << drawn.output;
    EXPECT_EQ(test::mutool_complaints(drawn.output), "") << label;
    const auto page = test::render_page(out, 1, 36);
    ASSERT_TRUE(page) << label;
    EXPECT_EQ(page->message, "") << label;
}

struct tool_case {
    const char* word;
    const char* line;
    bool forms_draw;  // false: the tool keeps the annotations on its pages
};

TEST(FilledForms, EveryToolStepPrintsEachCopysFieldsOnce) {
    const std::vector<tool_case> cases = {
        {"single_copy", "", true},
        {"ups", "", true},
        {"tile", "", true},
        {"signature", "", true},
        {"centre_pin", "", true},
        {"ss_perfect", "", true},
        {"opa_marks", "", true},
        {"color_strip", "", true},
        {"split", "", true},
        {"shapes", "", false},
        {"duplicate", "times~2", true},
        {"gang", "", true},
        {"scale", "s_width~400", false},
        {"resize", "", false},
        {"rotate", "", false},
        {"join", "", false},
        {"add_text", "", false},
    };
    const auto tools = tools::builtin_tools();
    test::temp_folder dir;
    for (const int rotate : {0, 90}) {
        test::filled_form_options o;
        o.rotate = rotate;
        const std::string source = test::filled_form_pdf(o);
        for (const tool_case& c : cases) {
            const std::string label = std::string(c.word) + " rotate " + std::to_string(rotate);
            const auto in = dir / (std::string(c.word) + "_" + std::to_string(rotate) + ".pdf");
            test::write_bytes(in, source);
            test::recording_user_port user;
            // Yes to adding blank pages (single copy, signatures, centre pin)
            // and to joining all pages.
            user.answers = {true, true, true};
            const auto run = scripts::run_step_on_each(tools, c.word, c.line, {in}, user);
            ASSERT_EQ(run.error, "") << label;
            ASSERT_EQ(run.reports.size(), 1u) << label;
            ASSERT_TRUE(run.reports[0].ok) << label << ": " << run.reports[0].text;
            check_output(run.reports[0].output, label, c.forms_draw);
        }
    }
}

// ---------------------------------------------------------------------------
// Where the fields land. Pages turned 0, 90, 180 or 270 show a filled form:
// page text ("ANCHORA", "ANCHORB", "ANCHORC" and "TURN" with the page's
// turn) beside a filled text field ("FIELDVALUE ... FIELDEND") and a ticked
// check box ("CHECKON ... CHECKEND", its /Off state "CHECKOFF") whose
// appearances the pages share, as real forms do. Everything stands in the
// lower left quarter of the unturned page, so tools that cut pages in halves
// keep it whole. The appearances have /Subtype /Form, or no /Type and
// /Subtype at all, as many form writers leave them.

const int turns[] = {0, 90, 180, 270};

// The page shapes of a form: every page 600 x 400; every page square; or
// 600 x 400 turned 0 and 180 and 400 x 600 turned 90 and 270, so that every
// page shows 600 wide and 400 high whatever its turn.
enum class form_media { landscape, square, shown_landscape };

// `shared`: every page lists the same two field objects, as a real form's
// repeated fields and a manual's navigation links do, in place of a pair of
// its own.
std::string turned_form_pdf(const std::vector<int>& page_turns, bool subtype,
                            form_media media = form_media::landscape, bool shared = false) {
    test::pdf_builder b;
    const int font =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::string fonts = "/Resources << /Font << /Helv " + std::to_string(font) + " 0 R >> >>";
    auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    auto appearance = [&](const std::string& box, const std::string& first, const std::string& second) {
        return b.add_stream(
            std::string(subtype ? "/Type /XObject /Subtype /Form " : "") + "/BBox [" + box + "] " + fonts,
            "/Tx BMC BT /Helv 8 Tf 2 6 Td (" + first + ") Tj 100 0 Td (" + second + ") Tj ET EMC");
    };
    const int on = appearance("0 0 160 20", "CHECKON", "CHECKEND");
    const int off = appearance("0 0 160 20", "CHECKOFF", "");
    std::string fields;
    int text = 0, tick = 0;
    for (const int turn : page_turns) {
        const std::string t = std::to_string(turn);
        if (!shared || text == 0) {
            text = b.add_object("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name" + t +
                                ") /V (FIELDVALUE) /F 4 /Rect [60 80 260 100] /AP << /N " +
                                ref(appearance("0 0 200 20", "FIELDVALUE", "FIELDEND")) + " >> >>");
            tick = b.add_object("<< /Type /Annot /Subtype /Widget /FT /Btn /T (tick" + t +
                                ") /V /Yes /AS /Yes /F 4 /Rect [60 120 220 140] /AP << /N << /Yes " +
                                ref(on) + " /Off " + ref(off) + " >> >> >>");
            fields += ref(text) + " " + ref(tick) + " ";
        }
        test::page_spec page;
        const bool quarter = turn % 180 != 0;
        page.media = media == form_media::square                       ? test::box{0, 0, 600, 600}
                     : media == form_media::shown_landscape && quarter ? test::box{0, 0, 400, 600}
                                                                       : test::box{0, 0, 600, 400};
        page.rotate = turn;
        page.content =
            "BT /Helv 8 Tf 30 30 Td (ANCHORA) Tj 170 0 Td (ANCHORB) Tj -170 140 Td (ANCHORC) Tj "
            "170 0 Td (TURN" +
            t + ") Tj ET";
        page.extra = fonts + " /Annots [" + ref(text) + " " + ref(tick) + "]";
        b.add_page(page);
    }
    b.set_catalog_extra("/AcroForm << /Fields [" + fields + "] >>");
    return b.build();
}

struct point {
    double x = 0, y = 0;
};

point centre(const test::word_box& b) { return {(b.x_min + b.x_max) / 2, (b.y_min + b.y_max) / 2}; }

// The affine map that takes the three points `from` to `to`.
struct affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    point of(point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

std::optional<affine> fitted(const std::array<point, 3>& from, const std::array<point, 3>& to) {
    const double p00 = from[1].x - from[0].x, p01 = from[2].x - from[0].x;
    const double p10 = from[1].y - from[0].y, p11 = from[2].y - from[0].y;
    const double det = p00 * p11 - p01 * p10;
    if (std::abs(det) < 1e-6) return std::nullopt;
    const double q00 = to[1].x - to[0].x, q01 = to[2].x - to[0].x;
    const double q10 = to[1].y - to[0].y, q11 = to[2].y - to[0].y;
    affine m;
    // The linear part Q P^-1.
    m.a = (q00 * p11 - q01 * p10) / det;
    m.c = (q01 * p00 - q00 * p01) / det;
    m.b = (q10 * p11 - q11 * p10) / det;
    m.d = (q11 * p00 - q10 * p01) / det;
    m.e = to[0].x - (m.a * from[0].x + m.c * from[0].y);
    m.f = to[0].y - (m.b * from[0].x + m.d * from[0].y);
    return m;
}

const std::vector<std::string> field_words = {"FIELDVALUE", "FIELDEND", "CHECKON", "CHECKEND"};

// The nearest word of `words` that `take` accepts, or nullptr.
template <class Take>
const test::placed_word* nearest(const std::vector<test::placed_word>& words, point p, Take take) {
    const test::placed_word* best = nullptr;
    double best_distance = INFINITY;
    for (const auto& w : words) {
        if (!take(w)) continue;
        const point c = centre(w.box);
        const double distance = std::hypot(c.x - p.x, c.y - p.y);
        if (distance < best_distance) best = &w, best_distance = distance;
    }
    return best;
}

// The words of each input page by the turn it shows ("TURN90" ...).
using input_words = std::map<std::string, std::map<std::string, test::word_box>>;

input_words words_by_turn(const test::file_words& input) {
    input_words out;
    for (const auto& page : input.pages) {
        std::map<std::string, test::word_box> words;
        std::string turn;
        for (const auto& w : page) {
            words.emplace(w.text, w.box);
            if (w.text.rfind("TURN", 0) == 0) turn = w.text;
        }
        out[turn] = std::move(words);
    }
    return out;
}

// The copy of an input page whose "ANCHORA" is `anchor`: the map from the
// input page (as pdftotext shows it) to where the copy is drawn, given by
// the copy's page text nearest to it. The copy's turn ("TURN90" ...) is
// appended to `seen`; a copy without its page text is a failure.
std::optional<affine> copy_map(const std::vector<test::placed_word>& words, const test::placed_word& anchor,
                               const input_words& input, const std::string& where,
                               std::vector<std::string>& seen) {
    const point a = centre(anchor.box);
    auto named = [](const std::string& text) {
        return [text](const test::placed_word& w) { return w.text == text; };
    };
    const auto* b = nearest(words, a, named("ANCHORB"));
    const auto* c = nearest(words, a, named("ANCHORC"));
    const auto* turn =
        nearest(words, a, [](const test::placed_word& w) { return w.text.rfind("TURN", 0) == 0; });
    if (!b || !c || !turn || !input.count(turn->text)) {
        ADD_FAILURE() << where << ": a copy without its page text";
        return std::nullopt;
    }
    seen.push_back(turn->text);
    const auto& source = input.at(turn->text);
    const auto m =
        fitted({centre(source.at("ANCHORA")), centre(source.at("ANCHORB")), centre(source.at("ANCHORC"))},
               {a, centre(b->box), centre(c->box)});
    if (!m) ADD_FAILURE() << where << ": the page text of a copy lies on a line";
    return m;
}

// Checks every copy of a page on every page of `out`: each copy's page text
// gives the map from the input page (as pdftotext shows it) to where the
// copy is drawn, and each field word stands where that map puts it, as high
// and as wide as it puts it, once; no field word is printed anywhere else
// and the /Off state nowhere. Returns the turns of the copies seen.
std::vector<std::string> check_fields(const std::filesystem::path& out, const input_words& input,
                                      const std::string& label) {
    const test::file_words printed = test::words_of(out);
    EXPECT_EQ(printed.output.find("Error"), std::string::npos) << label << ":\n" << printed.output;
    std::vector<std::string> seen;
    for (std::size_t k = 0; k < printed.pages.size(); ++k) {
        const auto& words = printed.pages[k];
        const std::string where = label + ", page " + std::to_string(k + 1);
        std::vector<bool> used(words.size(), false);
        for (const auto& anchor : words) {
            if (anchor.text != "ANCHORA") continue;
            const auto m = copy_map(words, anchor, input, where, seen);
            if (!m) continue;
            const auto& source = input.at(seen.back());
            const double scale = std::sqrt(std::abs(m->a * m->d - m->b * m->c));
            const double slack = 2 * std::max(1.0, scale);
            for (const std::string& field : field_words) {
                const test::word_box& given = source.at(field);
                const point want = m->of(centre(given));
                const double w = given.x_max - given.x_min, h = given.y_max - given.y_min;
                const double want_w = std::abs(m->a) * w + std::abs(m->c) * h;
                const double want_h = std::abs(m->b) * w + std::abs(m->d) * h;
                bool found = false;
                for (std::size_t i = 0; i < words.size() && !found; ++i) {
                    if (used[i] || words[i].text != field) continue;
                    const point got = centre(words[i].box);
                    if (std::hypot(got.x - want.x, got.y - want.y) > slack) continue;
                    EXPECT_NEAR(words[i].box.x_max - words[i].box.x_min, want_w, slack)
                        << where << " " << field;
                    EXPECT_NEAR(words[i].box.y_max - words[i].box.y_min, want_h, slack)
                        << where << " " << field;
                    used[i] = found = true;
                }
                EXPECT_TRUE(found) << where << ": " << field << " of the " << seen.back()
                                   << " copy is not at " << want.x << "," << want.y;
            }
        }
        for (std::size_t i = 0; i < words.size(); ++i) {
            const auto& w = words[i];
            EXPECT_NE(w.text, "CHECKOFF") << where;
            const bool field = std::find(field_words.begin(), field_words.end(), w.text) != field_words.end();
            EXPECT_FALSE(field && !used[i]) << where << ": " << w.text << " printed away from its box at "
                                            << centre(w.box).x << "," << centre(w.box).y;
        }
    }
    return seen;
}

struct placing_step {
    const char* word;
    const char* line;
    std::deque<bool> answers;
    // Whether the tool places every page of a file whose pages differ in
    // size (a page turned a quarter is another size as shown).
    bool mixed_sizes = true;
    // Whether it takes pages that show one size from boxes of different
    // shapes (a 400 x 600 page turned 90 beside a 600 x 400 one): blank
    // pages compares the boxes as stored.
    bool shown_sizes = true;
};

// Every tool that writes pages showing the pages of a PDF file (those that
// draw them as forms on new sheets and those that keep their annotations),
// with settings that let it write the form.
const std::vector<placing_step>& placing_steps() {
    static const std::vector<placing_step> all = {
        {"add_text", "", {}},
        {"blank_page", "lblanks~1", {}, true, false},
        {"bookmarks", "bookmark_box~1\tCover", {}},
        {"centre_pin", "", {true}, false},
        {"color_strip", "", {}},
        {"combine", "", {}},
        {"duplicate", "times~2", {}},
        // A sheet that holds four square pages.
        {"gang", "sh_wd~500|sh_ht~500|prt_wd~490|prt_ht~490", {}, false},
        {"join", "", {true, true}},
        {"opa_marks", "", {}},
        {"opacity", "", {}},
        {"page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~1-4", {}},
        {"page_labels", "", {}},
        {"pagebox", "", {}},
        {"resize", "", {}},
        {"rotate", "", {}},
        {"scale", "values~1|s_width~300|s_height~200", {}},
        {"shapes", "", {}},
        {"signature", "", {true}, false},
        {"single_copy", "", {true}, false},
        {"split", "", {}},
        {"ss_perfect", "", {}, false},
        {"tile", "", {}},
        {"ups", "", {}},
        {"variable_data", "variable_box~Hello", {}},
    };
    return all;
}

// Runs `step` on `source`, written as "form.pdf" in `folder`: the output,
// or empty (and a failure) when the step wrote none.
std::filesystem::path run_placing_step(const scripts::tool_registry& tools, const placing_step& step,
                                       const std::string& source, const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder);
    const auto in = folder / "form.pdf";
    test::write_bytes(in, source);
    test::recording_user_port user;
    user.answers = step.answers;
    const auto run = scripts::run_step_on_each(tools, step.word, step.line, {in}, user);
    if (!run.error.empty() || run.reports.size() != 1 || !run.reports[0].ok) {
        ADD_FAILURE() << "no output: " << run.error << (run.reports.empty() ? "" : run.reports[0].text);
        return {};
    }
    return run.reports[0].output;
}

// Runs every tool's step on `source` and checks what it prints: each copy
// of each page shows the turns in `want`.
// `one_shown_size`: every page shows the same size, so that the tools that
// place only such files take it too; `one_stored_size`: the boxes as stored
// are all of one size as well.
void check_every_tool(const std::string& source, const std::string& name,
                      const std::vector<std::string>& want, const test::temp_folder& dir,
                      bool one_shown_size = false, bool one_stored_size = true) {
    const auto tools = tools::builtin_tools();
    const auto original = dir / (name + ".pdf");
    test::write_bytes(original, source);
    EXPECT_QPDF_CHECK_OK(original);
    const input_words input = words_by_turn(test::words_of(original));
    ASSERT_EQ(input.size(), want.size());
    // The checker itself, on the input.
    std::vector<std::string> shown = check_fields(original, input, name);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    EXPECT_EQ(shown, want);
    for (const placing_step& step : placing_steps()) {
        if (want.size() > 1 && !step.mixed_sizes && !one_shown_size) continue;
        if (!one_stored_size && !step.shown_sizes) continue;
        const std::string label = std::string(step.word) + " " + name;
        SCOPED_TRACE(label);
        const auto out = run_placing_step(tools, step, source, dir / (std::string(step.word) + "_" + name));
        if (out.empty()) continue;
        EXPECT_QPDF_CHECK_OK(out);
        std::vector<std::string> seen = check_fields(out, input, label);
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        EXPECT_EQ(seen, want);
    }
}

// Every tool's step over the form turned every way, its appearances with and
// without /Subtype: each copy of a page prints its field values once, at
// their boxes, upright as the input shows them. The form comes as one page
// in each turn, and as four pages in the four turns that share the check
// box's appearances, also with its objects in object streams.
TEST(FilledForms, EveryToolStepPrintsEachFieldAtItsBoxUpright) {
    test::temp_folder dir;
    for (const bool subtype : {true, false}) {
        const std::string kind = subtype ? "_typed" : "_untyped";
        for (const int turn : turns) {
            check_every_tool(turned_form_pdf({turn}, subtype), "turn" + std::to_string(turn) + kind,
                             {"TURN" + std::to_string(turn)}, dir);
        }
        const std::string four = turned_form_pdf({0, 90, 180, 270}, subtype);
        for (const test::pdf_form form : {test::pdf_form::classic, test::pdf_form::object_streams}) {
            check_every_tool(test::to_form(four, form), std::string("turns_") + test::form_name(form) + kind,
                             {"TURN0", "TURN180", "TURN270", "TURN90"}, dir);
        }
    }
}

// The case of a real form whose pages differ only in their turn: four pages
// of one shown size in the four turns share the check box's appearances.
// Every tool takes such a file, the tools that place only pages of one
// size among them.
TEST(FilledForms, EveryToolStepPrintsSharedAppearancesOfPagesOfOneShownSize) {
    test::temp_folder dir;
    for (const bool subtype : {true, false}) {
        const std::string kind = subtype ? "_typed" : "_untyped";
        for (const auto& [media, name] : {std::pair{form_media::square, "square"},
                                          std::pair{form_media::shown_landscape, "shown_landscape"}}) {
            check_every_tool(turned_form_pdf({0, 90, 180, 270}, subtype, media), std::string(name) + kind,
                             {"TURN0", "TURN180", "TURN270", "TURN90"}, dir, true,
                             media == form_media::square);
        }
    }
}

// Annotation objects that several pages list (a form's repeated fields, a
// manual's navigation links): every tool's step prints them on every copy
// of every page that lists them, at that copy's boxes, upright; a tool that
// places several pages on one sheet (join) or a page more than once gives
// each placement annotations of its own.
TEST(FilledForms, EveryToolStepPrintsAnnotationsThePagesShare) {
    test::temp_folder dir;
    check_every_tool(turned_form_pdf({0, 0, 0, 0}, true, form_media::landscape, true), "shared", {"TURN0"},
                     dir);
    check_every_tool(turned_form_pdf({0, 90, 180, 270}, true, form_media::shown_landscape, true),
                     "shared_turns", {"TURN0", "TURN180", "TURN270", "TURN90"}, dir, true, false);
}

// ---------------------------------------------------------------------------
// Values without appearances. Filled the way browsers and scripts fill a
// form (the value stored, drawing it left to the viewer), each copy of each
// page prints every value once, at its box, upright as a viewer shows the
// input; a password, a stale appearance and an option not chosen print
// nothing. Where each word belongs comes from two oracles apart from this
// code: poppler drawing the input as a viewer does, and qpdf generating the
// appearances and flattening them (it draws single-line fields only, and
// sizes a size-0 field as viewers do not agree on).

const std::vector<std::string> qpdf_words = {"SINGLEVAL", "COMBOVAL", "AUTOVAL"};
const std::vector<std::string> kept_words = {"SINGLEVAL", "COMBOVAL", "AUTOVAL", "MULTIA"};

// The input with qpdf's appearances flattened into its pages.
std::filesystem::path qpdf_oracle(const std::filesystem::path& in) {
    const auto generated = in.parent_path() / "oracle_generated.pdf";
    const auto flat = in.parent_path() / "oracle_flat.pdf";
    // qpdf warns (status 3) that it cannot draw a check box without an
    // appearance, and writes the rest.
    const auto g = test::run_program({"qpdf", "--generate-appearances", in.string(), generated.string()});
    EXPECT_TRUE(g.exit_code == 0 || g.exit_code == 3) << g.output;
    const auto f =
        test::run_program({"qpdf", "--flatten-annotations=all", generated.string(), flat.string()});
    EXPECT_EQ(f.exit_code, 0) << f.output;
    return flat;
}

// Checks that each copy of each page of `out` prints each word of `words`
// where `expected` (the words of the input pages by turn) puts it,
// within a few points: across the text, and along it by what another
// font's width (`along_share` of the word's length) moves it; and that it
// prints each word of `counted` once per copy and the words no field shows
// nowhere. Returns the turns of the copies seen.
std::vector<std::string> check_values(const test::file_words& printed, const input_words& expected,
                                      const std::vector<std::string>& words, const std::string& label,
                                      double along_share = 0.12,
                                      const std::vector<std::string>& counted = test::printed_field_words()) {
    std::vector<std::string> seen;
    for (std::size_t k = 0; k < printed.pages.size(); ++k) {
        const auto& page = printed.pages[k];
        const std::string where = label + ", page " + std::to_string(k + 1);
        std::vector<bool> used(page.size(), false);
        int copies = 0;
        for (const auto& anchor : page) {
            if (anchor.text != "ANCHORA") continue;
            ++copies;
            const auto m = copy_map(page, anchor, expected, where, seen);
            if (!m) continue;
            const auto& source = expected.at(seen.back());
            const double scale = std::sqrt(std::abs(m->a * m->d - m->b * m->c));
            for (const std::string& word : words) {
                if (!source.count(word)) {
                    ADD_FAILURE() << where << ": the oracle shows no " << word;
                    continue;
                }
                const test::word_box& given = source.at(word);
                const point want = m->of(centre(given));
                const double w = given.x_max - given.x_min, h = given.y_max - given.y_min;
                const double want_w = std::abs(m->a) * w + std::abs(m->c) * h;
                const double want_h = std::abs(m->b) * w + std::abs(m->d) * h;
                const double across = 3 * std::max(1.0, scale);
                const double along = across + along_share * std::max(want_w, want_h);
                const bool wide = want_w >= want_h;
                bool found = false;
                for (std::size_t i = 0; i < page.size() && !found; ++i) {
                    if (used[i] || page[i].text != word) continue;
                    const point got = centre(page[i].box);
                    const double dx = std::abs(got.x - want.x), dy = std::abs(got.y - want.y);
                    if (dx > (wide ? along : across) || dy > (wide ? across : along)) continue;
                    // Upright as the oracle shows it: the word runs the same way.
                    const double gw = page[i].box.x_max - page[i].box.x_min;
                    const double gh = page[i].box.y_max - page[i].box.y_min;
                    if (word.size() > 1) {
                        EXPECT_EQ(gw >= gh, wide) << where << " " << word;
                    }
                    used[i] = found = true;
                }
                EXPECT_TRUE(found) << where << ": " << word << " of the " << seen.back() << " copy is not at "
                                   << want.x << "," << want.y;
            }
        }
        for (const auto& w : page) {
            for (const std::string& never : test::unprinted_field_words()) EXPECT_NE(w.text, never) << where;
        }
        for (const std::string& word : counted) {
            const auto n = std::count_if(page.begin(), page.end(),
                                         [&](const test::placed_word& w) { return w.text == word; });
            EXPECT_EQ(n, copies) << where << ": " << word;
        }
    }
    return seen;
}

const char* appearances_name(test::field_appearances a) {
    switch (a) {
        case test::field_appearances::none: return "none";
        case test::field_appearances::stale: return "stale";
        default: return "current";
    }
}

// Every tool's step over a form of four square pages turned 0, 90, 180 and
// 270, with no appearances, with stale ones or with current ones.
void check_every_tool_prints_values(test::field_appearances kind) {
    test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    std::vector<std::string> poppler_words;
    for (const std::string& w : test::printed_field_words()) {
        if (w != "AUTOVAL") poppler_words.push_back(w);
    }
    const std::vector<std::string> want = {"TURN0", "TURN180", "TURN270", "TURN90"};
    {
        const std::string name = appearances_name(kind);
        test::needs_appearance_options o;
        o.turns = {0, 90, 180, 270};
        o.appearances = kind;
        const std::string source = test::needs_appearance_pdf(o);
        const auto folder = dir / name;
        std::filesystem::create_directory(folder);
        const auto original = folder / "form.pdf";
        test::write_bytes(original, source);
        EXPECT_QPDF_CHECK_OK(original);
        const input_words viewer = words_by_turn(test::words_of(original));
        const input_words oracle = words_by_turn(test::words_of(qpdf_oracle(original)));
        ASSERT_EQ(viewer.size(), want.size());
        // The checker on the oracles themselves.
        {
            std::vector<std::string> seen =
                check_values(test::words_of(original), viewer, poppler_words, name);
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, want);
        }
        for (const placing_step& step : placing_steps()) {
            const std::string label = std::string(step.word) + " " + name;
            SCOPED_TRACE(label);
            const auto out = run_placing_step(tools, step, source, folder / step.word);
            if (out.empty()) continue;
            EXPECT_QPDF_CHECK_OK(out);
            const test::file_words printed = test::words_of(out);
            EXPECT_EQ(printed.output.find("Error"), std::string::npos) << printed.output;
            // qpdf judges what the writer drew. A kept widget is drawn by
            // the viewer, by its turn (/MK /R), which qpdf does not read
            // and poppler reads for left-aligned single lines alone.
            const bool kept = test::read_bytes(out).find("/Annots") != std::string::npos;
            std::vector<std::string> seen =
                kept ? check_values(printed, viewer, kept_words, label + " (poppler)", 0.12, kept_words)
                     : check_values(printed, viewer, poppler_words, label + " (poppler)");
            if (!kept) check_values(printed, oracle, qpdf_words, label + " (qpdf)", 0.3);
            std::sort(seen.begin(), seen.end());
            seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
            EXPECT_EQ(seen, want);
            const auto drawn = test::mutool_draw(out);
            EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
            EXPECT_EQ(test::mutool_complaints(drawn.output), "");
            const auto page = test::render_page(out, 1, 36);
            ASSERT_TRUE(page);
            EXPECT_EQ(page->message, "");
        }
    }
}

TEST(FilledForms, EveryToolStepPrintsValuesWithoutAppearancesAtTheirBoxes) {
    check_every_tool_prints_values(test::field_appearances::none);
}

TEST(FilledForms, EveryToolStepPrintsValuesOverStaleAppearancesAtTheirBoxes) {
    check_every_tool_prints_values(test::field_appearances::stale);
}

TEST(FilledForms, EveryToolStepPrintsCurrentAppearancesAtTheirBoxes) {
    check_every_tool_prints_values(test::field_appearances::current);
}

// The form a written file lists is the form its pages carry: each widget on
// a page is listed, no widget that no page carries is, and a file whose
// pages carry none (every value drawn into its page) has no form at all,
// which would otherwise ask viewers to draw fields nowhere to be seen. The
// oracle is qpdf's reading of the catalog and the pages.
void check_form_lists_its_widgets(const std::filesystem::path& out, std::size_t input_widgets) {
    const auto doc = test::qpdf_json(out);
    ASSERT_TRUE(doc);
    const test::form_widgets form = test::qpdf_form_widgets(*doc);
    EXPECT_EQ(form.listed, form.on_pages);
    if (form.on_pages.empty()) {
        EXPECT_FALSE(form.has_form) << form.listed.size() << " widgets listed, none on a page";
    } else {
        // A tool that keeps the widgets keeps each of the input's.
        EXPECT_GE(form.on_pages.size(), input_widgets);
    }
}

TEST(FilledForms, EveryToolStepListsTheFieldsItsPagesCarry) {
    test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    for (const auto kind : {test::field_appearances::none, test::field_appearances::current}) {
        const std::string name = appearances_name(kind);
        test::needs_appearance_options o;
        o.turns = {0, 90, 180, 270};
        o.appearances = kind;
        const std::string source = test::needs_appearance_pdf(o);
        const auto folder = dir / name;
        std::filesystem::create_directory(folder);
        const auto original = folder / "form.pdf";
        test::write_bytes(original, source);
        const auto input = test::qpdf_json(original);
        ASSERT_TRUE(input);
        const test::form_widgets given = test::qpdf_form_widgets(*input);
        // Eleven widgets a page, all listed; the oracle on the input itself.
        ASSERT_EQ(given.on_pages.size(), 44u);
        ASSERT_EQ(given.listed, given.on_pages);
        EXPECT_EQ(given.needs_appearances, kind == test::field_appearances::none);
        for (const placing_step& step : placing_steps()) {
            const std::string label = std::string(step.word) + " " + name;
            SCOPED_TRACE(label);
            const auto out = run_placing_step(tools, step, source, folder / step.word);
            if (out.empty()) continue;
            check_form_lists_its_widgets(out, given.on_pages.size());
        }
        SCOPED_TRACE("manual " + name);
        test::recording_user_port user;
        manual_engine engine;
        ASSERT_TRUE(engine.impose_pages(original, user));
        manual_layout& l = engine.layout();
        l.sh_wd = "700";
        l.sh_ht = "700";
        l.sheet_count = 1;
        // The page's foot on the sheet's foot: a page without its place is
        // refused.
        l.rows[0][col_sheet] = "1";
        l.rows[0][col_x] = "0";
        l.rows[0][col_y] = "700";
        const auto out = engine.create_pdf(user);
        ASSERT_FALSE(out.empty());
        check_form_lists_its_widgets(out, given.on_pages.size());
    }
}

// ---------------------------------------------------------------------------
// Forms as form makers write them on turned pages: each text and choice
// widget turned with its page (/MK /R), in a frame of each border style on
// a background, beside an empty field in a frame. Where each value belongs
// comes from MuPDF drawing the input (poppler sets a value turned a half,
// and a list box turned at all, across its box); where the empty field's
// background and border belong, from poppler's picture of the input.

const int frame_dpi = 144;

struct framed_form {
    std::string source;
    std::filesystem::path original;
    input_words values;                                   // MuPDF's words of the input, by turn
    input_words viewer;                                   // poppler's
    std::map<std::string, test::rendered_page> pictures;  // poppler's, by turn
};

framed_form framed_form_in(const std::filesystem::path& folder) {
    framed_form f;
    test::needs_appearance_options o;
    o.turns = {0, 90, 180, 270};
    o.framed = true;
    f.source = test::needs_appearance_pdf(o);
    std::filesystem::create_directory(folder);
    f.original = folder / "form.pdf";
    test::write_bytes(f.original, f.source);
    EXPECT_QPDF_CHECK_OK(f.original);
    f.values = words_by_turn(test::mutool_words_of(f.original));
    f.viewer = words_by_turn(test::words_of(f.original));
    for (std::size_t k = 0; k < o.turns.size(); ++k) {
        auto picture = test::render_page(f.original, static_cast<int>(k + 1), frame_dpi);
        EXPECT_TRUE(picture);
        if (picture) f.pictures.emplace("TURN" + std::to_string(o.turns[k]), std::move(*picture));
    }
    return f;
}

int colour_distance(const test::rgb& a, const test::rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Each copy of the empty framed field on each page of `out` shows the
// background and the border poppler draws for the input: at its centre and
// on the middle of its left, top and right edges.
void check_frames(const std::filesystem::path& out, const framed_form& form, const std::string& label) {
    const test::file_words printed = test::words_of(out);
    const auto& box = test::framed_empty_box;
    const double half = test::framed_border_width / 2;
    // Points of the page as shown, from its top left corner (600 high).
    const double mid_y = 600 - (box[1] + box[3]) / 2;
    const std::vector<point> points = {{(box[0] + box[2]) / 2, mid_y},
                                       {box[0] + half, mid_y},
                                       {(box[0] + box[2]) / 2, 600 - box[3] + half},
                                       {box[2] - half, mid_y}};
    int copies = 0;
    for (std::size_t k = 0; k < printed.pages.size(); ++k) {
        const auto picture = test::render_page(out, static_cast<int>(k + 1), frame_dpi);
        ASSERT_TRUE(picture) << label;
        const double page_height = picture->height * 72.0 / frame_dpi;
        for (const auto& anchor : printed.pages[k]) {
            if (anchor.text != "ANCHORA") continue;
            std::vector<std::string> seen;
            const std::string where = label + ", page " + std::to_string(k + 1);
            const auto m = copy_map(printed.pages[k], anchor, form.viewer, where, seen);
            if (!m) continue;
            ++copies;
            const test::rendered_page& input = form.pictures.at(seen.back());
            for (const point& p : points) {
                const test::rgb want = input.at_point(p.x, 600 - p.y);
                EXPECT_GT(colour_distance(want, {255, 255, 255}), 60) << "the oracle draws no frame";
                const point q = m->of(p);
                // The nearest colour a pixel away, for a border a few pixels wide.
                int best = 1000;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        best = std::min(
                            best, colour_distance(
                                      want, picture->at_point(q.x + dx * 72.0 / frame_dpi,
                                                              page_height - q.y + dy * 72.0 / frame_dpi)));
                EXPECT_LE(best, 60) << where << " " << seen.back() << ": the frame's colour " << want.r << ","
                                    << want.g << "," << want.b << " is not at " << q.x << "," << q.y;
            }
        }
    }
    EXPECT_GT(copies, 0) << label;
}

std::vector<std::string> framed_words() {
    std::vector<std::string> words;
    for (const std::string& w : test::printed_field_words()) {
        if (w != "AUTOVAL") words.push_back(w);
    }
    return words;
}

const placing_step& step_named(const std::string& word) {
    for (const placing_step& step : placing_steps()) {
        if (step.word == word) return step;
    }
    throw std::runtime_error("no step " + word);
}

// What a tool wrote from the framed form, read by MuPDF as the input was
// (a widget the tool kept is drawn by the viewer, by the turn the tool
// wrote): every value at its box upright and whole, every frame and
// background where poppler draws them, and a file both viewers read.
void check_framed_output(const std::filesystem::path& out, const framed_form& form,
                         const std::string& label) {
    EXPECT_QPDF_CHECK_OK(out);
    const test::file_words printed = test::mutool_words_of(out);
    std::vector<std::string> seen = check_values(printed, form.values, framed_words(), label);
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"TURN0", "TURN180", "TURN270", "TURN90"}));
    check_frames(out, form, label);
    const auto drawn = test::mutool_draw(out);
    EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
    EXPECT_EQ(test::mutool_complaints(drawn.output), "") << label;
}

TEST(FilledForms, EveryToolStepPrintsFramesBackgroundsAndTurnedValues) {
    test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    const framed_form form = framed_form_in(dir / "input");
    // The checker on poppler's picture of the input itself.
    check_frames(form.original, form, "input");
    for (const placing_step& step : placing_steps()) {
        // The boxes stand where the page as shown puts them, the page text
        // where the stored page does: on a turned page the two lie in
        // different halves, which these tools cut apart.
        const std::string word = step.word;
        if (word == "split" || word == "ss_perfect") continue;
        SCOPED_TRACE(word);
        const auto out = run_placing_step(tools, step, form.source, dir / word);
        if (out.empty()) continue;
        check_framed_output(out, form, word);
    }
}

// A tool that keeps the widgets writes their turn (/MK /R) on turned pages
// and scales their boxes; the imposition tool after it draws them by what
// it wrote.
TEST(FilledForms, ChainedToolsPrintTurnedValuesAtTheirBoxes) {
    test::temp_folder dir;
    const auto tools = tools::builtin_tools();
    const framed_form form = framed_form_in(dir / "input");
    const std::vector<std::pair<std::string, std::string>> chains = {{"resize", "duplicate"},
                                                                     {"add_text", "gang"},
                                                                     {"join", "tile"},
                                                                     {"scale", "ups"},
                                                                     {"variable_data", "opa_marks"}};
    for (const auto& [first, second] : chains) {
        const std::string label = first + " then " + second;
        SCOPED_TRACE(label);
        const auto middle =
            run_placing_step(tools, step_named(first), form.source, dir / (first + "_" + second));
        if (middle.empty()) continue;
        EXPECT_QPDF_CHECK_OK(middle);
        const auto drawn = test::mutool_draw(middle);
        EXPECT_EQ(test::mutool_complaints(drawn.output), "") << first;
        const auto out =
            run_placing_step(tools, step_named(second), test::read_bytes(middle), dir / (label + "_out"));
        if (out.empty()) continue;
        check_framed_output(out, form, label);
    }
}

// A form scaled down (A4 to A5) under /NeedAppearances: a viewer sets each
// value in its widget's /DA size, which scales with its box, so that
// multi-line fields and list boxes keep their lines and options.
TEST(FilledForms, AFormScaledDownSetsItsValuesSmallerWithItsBoxes) {
    test::temp_folder dir;
    test::needs_appearance_options o;
    o.media = test::box{0, 0, 595, 842};
    const auto in = dir / "a4.pdf";
    test::write_bytes(in, test::needs_appearance_pdf(o));
    const test::file_words input = test::words_of(in);
    test::recording_user_port user;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "scale",
                                               "values~1|s_width~148mm|s_height~210mm", {in}, user);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.reports.size(), 1u);
    ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
    const auto out = run.reports[0].output;
    EXPECT_QPDF_CHECK_OK(out);
    const auto sizes = test::pdfinfo_page_sizes(out);
    ASSERT_EQ(sizes.size(), 1u);
    const double scale = sizes[0].width / 595;
    EXPECT_NEAR(scale, 420.0 / 595, 0.01);
    const test::file_words printed = test::words_of(out);
    ASSERT_EQ(printed.pages.size(), 1u);
    ASSERT_EQ(input.pages.size(), 1u);
    auto height_of = [](const std::vector<test::placed_word>& words, const std::string& text) {
        for (const auto& w : words) {
            if (w.text == text) return w.box.y_max - w.box.y_min;
        }
        return 0.0;
    };
    for (const char* word :
         {"SINGLEVAL", "CENTREVAL", "MULTIA", "MULTIB", "COMBOVAL", "LISTA", "LISTB", "LISTC", "W"}) {
        const double given = height_of(input.pages[0], word);
        ASSERT_GT(given, 0) << word;
        EXPECT_NEAR(height_of(printed.pages[0], word), given * scale, 0.1 * given) << word;
    }
    const auto drawn = test::mutool_draw(out);
    EXPECT_EQ(test::mutool_complaints(drawn.output), "");
}

// Values with characters the font lacks print them as "?", and the run
// names each such character once, however many fields and copies hold it.
TEST(FilledForms, CharactersAFieldsFontLacksAreNamedOncePerRun) {
    test::temp_folder dir;
    test::pdf_builder b;
    std::string annots;
    // "Łódź" and "Dvořák" in UTF-16.
    for (const char* value : {"<FEFF014100F30064017A>", "<FEFF00440076006F015900E1006B>"}) {
        annots += std::to_string(b.add_object(
                      std::string("<< /Type /Annot /Subtype /Widget /F 4 /FT /Tx /T (") +
                      std::to_string(annots.size()) + ") /V " + value + " /DA (/Helv 10 Tf 0 g) /Rect [40 " +
                      std::to_string(50 + annots.size() * 3) + " 190 " +
                      std::to_string(66 + annots.size() * 3) + "] >>")) +
                  " 0 R ";
    }
    test::page_spec page;
    page.media = test::box{0, 0, 300, 300};
    page.content = "BT /F1 8 Tf 30 10 Td (PAGETEXT) Tj ET";
    page.extra = "/Annots [" + annots + "]";
    b.add_page(page);
    b.set_catalog_extra("/AcroForm << /Fields [" + annots + "] /NeedAppearances true >>");
    const auto in = dir / "form.pdf";
    test::write_bytes(in, b.build());
    test::recording_user_port user;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "duplicate", "times~2", {in}, user);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.reports.size(), 1u);
    ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
    const std::string notice =
        "These characters are not in the font and were printed as \"?\": \xC5\x81 \xC5\xBA \xC5\x99";
    EXPECT_EQ(std::count(user.messages.begin(), user.messages.end(), notice), 1);
    const auto text = test::run_program({"pdftotext", run.reports[0].output.string(), "-"});
    EXPECT_EQ(count_of(text.output,
                       "?\xC3\xB3"
                       "d?"),
              2)
        << text.output;
    EXPECT_QPDF_CHECK_OK(run.reports[0].output);
}

// A Courier field (the base-14 font, not embedded) prints in the embedded
// fixed-width face: every character advances as far, so a value laid out
// for a typewriter face keeps its columns. A Helvetica field beside it
// prints in the sans face, whose narrow and wide letters differ.
TEST(FilledForms, ACourierFieldPrintsInTheFixedWidthFace) {
    test::temp_folder dir;
    test::pdf_builder b;
    const int courier =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    const int helvetica =
        b.add_object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    std::string annots;
    const std::pair<const char*, double> fields[] = {{"(iiii MMMM) /DA (/Cour 12 Tf 0 g)", 200},
                                                     {"(lll WWW) /DA (/Helv 12 Tf 0 g)", 100}};
    for (const auto& [value_and_da, y] : fields)
        annots += std::to_string(b.add_object("<< /Type /Annot /Subtype /Widget /F 4 /FT /Tx /T (f" +
                                              std::to_string(annots.size()) + ") /V " + value_and_da +
                                              " /Rect [40 " + std::to_string(y) + " 240 " +
                                              std::to_string(y + 20) + "] >>")) +
                  " 0 R ";
    test::page_spec page;
    page.media = test::box{0, 0, 300, 300};
    page.content = "BT /F1 8 Tf 30 10 Td (PAGETEXT) Tj ET";
    page.extra = "/Annots [" + annots + "]";
    b.add_page(page);
    b.set_catalog_extra("/AcroForm << /Fields [" + annots + "] /NeedAppearances true /DR << /Font << /Cour " +
                        std::to_string(courier) + " 0 R /Helv " + std::to_string(helvetica) +
                        " 0 R >> >> >>");
    const auto in = dir / "form.pdf";
    test::write_bytes(in, b.build());
    EXPECT_QPDF_CHECK_OK(in);
    test::recording_user_port user;
    const auto run = scripts::run_step_on_each(tools::builtin_tools(), "duplicate", "times~2", {in}, user);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.reports.size(), 1u);
    ASSERT_TRUE(run.reports[0].ok) << run.reports[0].text;
    const auto out = run.reports[0].output;
    EXPECT_QPDF_CHECK_OK(out);

    const auto fonts = test::run_program({"pdffonts", out.string()});
    ASSERT_EQ(fonts.exit_code, 0) << fonts.output;
    EXPECT_TRUE(std::regex_search(fonts.output,
                                  std::regex(R"(\n[A-Z]{6}\+LiberationMono +TrueType +WinAnsi +yes +yes)")))
        << fonts.output;
    EXPECT_EQ(fonts.output.find("rror"), std::string::npos) << fonts.output;

    const test::file_words printed = test::words_of(out);
    ASSERT_FALSE(printed.pages.empty());
    std::map<std::string, std::vector<double>> widths;
    for (const auto& p : printed.pages)
        for (const auto& w : p) widths[w.text].push_back(w.box.x_max - w.box.x_min);
    for (const char* word : {"iiii", "MMMM", "lll", "WWW"})
        ASSERT_EQ(widths[word].size(), 2u) << word << " once on each copy:\n" << printed.output;
    for (std::size_t k = 0; k < 2; ++k) {
        // Four characters at 12 points, each 600 thousandths of the em.
        EXPECT_NEAR(widths["iiii"][k], 4 * 0.6 * 12, 0.05) << printed.output;
        EXPECT_NEAR(widths["MMMM"][k], widths["iiii"][k], 0.05) << printed.output;
        EXPECT_GT(widths["WWW"][k], 2 * widths["lll"][k]) << printed.output;
    }
    const auto drawn = test::mutool_draw(out);
    EXPECT_EQ(test::mutool_complaints(drawn.output), "");
}

TEST(FilledForms, ManualImpositionPrintsEachPlacedCopysFields) {
    test::temp_folder dir;
    test::recording_user_port user;
    manual_engine engine;
    const auto in = dir / "form.pdf";
    test::write_bytes(in, test::filled_form_pdf());
    ASSERT_TRUE(engine.impose_pages(in, user));
    manual_layout& l = engine.layout();
    l.sh_wd = "320";
    l.sh_ht = "320";
    l.sheet_count = 1;
    l.rows[0][col_sheet] = "1";
    l.rows[0][col_x] = "10";
    l.rows[0][col_y] = "100";
    check_output(engine.create_pdf(user), "manual", true);
}

// Manual imposition over the turned forms, its appearances with and without
// /Subtype: a page placed on a sheet prints its field values once, at their
// boxes, upright as the input shows them; so does each page of the four
// turns that share the check box's appearances, each on a sheet of its own.
TEST(FilledForms, ManualImpositionPrintsEachFieldAtItsBoxUpright) {
    test::temp_folder dir;
    struct form_case {
        std::string name;
        std::vector<int> turns;
        form_media media;
    };
    std::vector<form_case> cases;
    for (const int turn : turns)
        cases.push_back({"turn" + std::to_string(turn), {turn}, form_media::landscape});
    cases.push_back({"turns", {0, 90, 180, 270}, form_media::landscape});
    cases.push_back({"square_turns", {0, 90, 180, 270}, form_media::square});
    for (const bool subtype : {true, false}) {
        for (const form_case& c : cases) {
            const std::string label = "manual " + c.name + (subtype ? "_typed" : "_untyped");
            SCOPED_TRACE(label);
            const auto folder = dir / label;
            std::filesystem::create_directory(folder);
            const auto in = folder / "form.pdf";
            test::write_bytes(in, turned_form_pdf(c.turns, subtype, c.media));
            const input_words input = words_by_turn(test::words_of(in));
            test::recording_user_port user;
            manual_engine engine;
            ASSERT_TRUE(engine.impose_pages(in, user));
            manual_layout& l = engine.layout();
            ASSERT_EQ(l.rows.size(), c.turns.size());
            l.sh_wd = "500";
            l.sh_ht = "500";
            l.sheet_count = static_cast<int>(l.rows.size());
            for (std::size_t k = 0; k < l.rows.size(); ++k) {
                l.rows[k][col_sheet] = std::to_string(k + 1);
                l.rows[k][col_x] = "40";
                l.rows[k][col_y] = "250";
            }
            const auto out = engine.create_pdf(user);
            ASSERT_FALSE(out.empty());
            EXPECT_QPDF_CHECK_OK(out);
            std::vector<std::string> seen = check_fields(out, input, label);
            std::vector<std::string> want;
            for (const int turn : c.turns) want.push_back("TURN" + std::to_string(turn));
            std::sort(seen.begin(), seen.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(seen, want);
        }
    }
}

}  // namespace
}  // namespace orvane
