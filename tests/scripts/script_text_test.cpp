/*
 * Checks how a script's text becomes steps and goes back to text. load_script_text reads lines
 * through next_line into a script_doc with steps, description and variable names;
 * export_script_text and rewrite_script_text write one out, and what they write is loaded again to
 * prove nothing shifts. The word tables decide which lines are steps and which of them own a
 * parameter line, and the loader's pairing of lines rests on that. The tests work on strings in
 * memory, except the last, which loads from a temporary folder and watches the state and the
 * user's messages.
 */
#include <gtest/gtest.h>

#include "frame/step_words.h"
#include "scripts/script_text.h"
#include "support/pdf_tools.h"
#include "support/recording_user_port.h"

namespace orvane::scripts {

TEST(next_line, reads_past_the_end_as_empty) {
    base::line_reader r;
    // A lone CR ends a line, so this text holds two lines although it has no LF.
    r.open_text("one\rtwo");
    EXPECT_EQ(next_line(r), "one");
    EXPECT_EQ(next_line(r), "two");
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(next_line(r), "");  // a settings line missing at the end reads empty
}

TEST(step_unit, a_step_line_ends_with_the_unit_its_lengths_were_typed_in) {
    // The unit goes in as one more item behind a "|"; the numbers stay as typed and are not
    // converted.
    EXPECT_EQ(with_step_unit("sh_wd~32|sh_ht~47.5", "cm"), "sh_wd~32|sh_ht~47.5|pref_unit~cm");
    // An empty line gets no separator, since a leading "|" would make an empty first item.
    EXPECT_EQ(with_step_unit("", "in"), "pref_unit~in");
    // A hand-edited pref.txt's unknown unit is millimetres, as everywhere.
    EXPECT_EQ(with_step_unit("rows~2", "yards"), "rows~2|pref_unit~mm");
    // The expected line once the unit items are taken out, and the unit found; nullopt means that
    // the line names no known unit.
    struct Case {
        const char* line;
        const char* without;
        std::optional<std::string> unit;
    } cases[] = {
        {"sh_wd~32|pref_unit~cm", "sh_wd~32", "cm"},
        {"pref_unit~in", "", "in"},
        {"sh_wd~13|PREF_UNIT~ IN ", "sh_wd~13", "in"},
        // Lines recorded before the item read in the preferred unit.
        {"sh_wd~320|sh_ht~475", "sh_wd~320|sh_ht~475", std::nullopt},
        {"", "", std::nullopt},
        // The item holds for the whole line wherever it stands.
        {"pref_unit~cm|sh_wd~32", "sh_wd~32", "cm"},
        {"left_margin~14|pref_unit~cm|auto_rotate~0", "left_margin~14|auto_rotate~0", "cm"},
        {"sh_wd~32||pref_unit~in|", "sh_wd~32||", "in"},
        // The first that names a unit, as a line's first item of a key is
        // the one read; every such item is the step's, none the tool's.
        {"pref_unit~in|sh_wd~9|pref_unit~cm", "sh_wd~9", "in"},
        {"pref_unit~cm~x|sh_wd~9", "sh_wd~9", "cm"},
        // One the unit cannot be stays in the line for the tool.
        {"sh_wd~32|pref_unit~ft", "sh_wd~32|pref_unit~ft", std::nullopt},
        {"pref_unit~|sh_wd~32", "pref_unit~|sh_wd~32", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Taking an item out also takes one separator and leaves the others.
        // "sh_wd~32||pref_unit~in|" has four items, two of them empty; without the third, the rest
        // join to "sh_wd~32||".
        const step_unit s = split_step_unit(c.line);
        EXPECT_EQ(s.line, c.without);
        EXPECT_EQ(s.unit, c.unit);
    }
}

TEST(load_script_text, steps_parameters_and_description) {
    // A step is a word line followed by a parameter line, but save, recall, base and new have no
    // second line. If one of them took a line, "recall" would become the parameters of "save" and
    // all later pairs would shift. The unknown "junk" does take one, so its parameters are not
    // read as a step.
    const auto doc = load_script_text(
        "DESCRIPTION~Two|lines~not shown\r\n"
        "ups\r\nrows~2|cols~3\r\n"
        "wait\r\nCheck the proof\r\n"
        "save\r\nrecall\r\nbase\r\nNEW\r\n"
        "Resize\r\nas_bleed~1\r\n"
        "junk\r\njunk's parameters\r\n"
        " resize\r\n\r\n");
    // The file keeps the description on one line, where "|" stands for a line break.
    EXPECT_EQ(doc.description, "Two\r\nlines");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ups", "rows~2|cols~3"},
        {"wait", "Check the proof"},
        {"save", ""},
        {"recall", ""},
        {"base", ""},
        {"NEW", ""},
        {"Resize", "as_bleed~1"},
        {"junk", "junk's parameters"},
        {" resize", ""},
    };
    // This must stop the test on a mismatch, because the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(doc.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(doc.steps[i].word, expected[i].first) << i;
        EXPECT_EQ(doc.steps[i].params, expected[i].second) << i;
    }
    EXPECT_FALSE(doc.runs_without_files);
}

TEST(load_script_text, edge_cases) {
    // An empty file, and a description line alone.
    auto empty = load_script_text("");
    EXPECT_TRUE(empty.steps.empty());
    EXPECT_EQ(empty.description, no_description);
    // The key alone, without "~", counts as a description that is empty, which differs from having
    // none.
    EXPECT_EQ(load_script_text("Description").description, "");
    // The later of two description lines wins; neither is a step.
    auto two = load_script_text("description~first\nups\n\nDescription~second");
    // The blank line is the parameter line of "ups", so the second description stands where a step
    // word is due and is recognised there, in either letter case.
    EXPECT_EQ(two.description, "second");
    EXPECT_EQ(two.steps.size(), 1u);
    // A parameter line is never tested for the description key.
    auto msg = load_script_text("wait\nDescription~not a description");
    ASSERT_EQ(msg.steps.size(), 1u);
    EXPECT_EQ(msg.steps[0].params, "Description~not a description");
    EXPECT_EQ(msg.description, no_description);
    EXPECT_TRUE(msg.runs_without_files);
    // "wait" or "blank_pdf" first lets a run start without files; second does not.
    EXPECT_TRUE(load_script_text("BLANK_PDF\nx~1").runs_without_files);
    EXPECT_FALSE(load_script_text("ups\n\nwait\nm").runs_without_files);
    // A file ending right after a step word gives it an empty parameter line.
    auto cut = load_script_text("ups");
    ASSERT_EQ(cut.steps.size(), 1u);
    EXPECT_EQ(cut.steps[0].params, "");
}

TEST(collect_variables, distinct_names_in_first_order) {
    struct row {
        const char* line;
        std::vector<std::string> names;
    };
    // A name runs from a "{" to the next "}". In "{a{b}c}" that gives "a{b", and "c}" is plain
    // text; an unclosed "{" gives no name.
    const row rows[] = {
        {"a~{Job}|b~{client}|c~{job}", {"Job", "client"}},
        {"x~{}", {""}},
        {"x~{a}{b}{a}", {"a", "b"}},
        {"x~}{a}", {"a"}},
        {"x~{a{b}c}", {"a{b"}},
        {"x~{unclosed", {}},
        {"x~{a}|y~{unclosed", {"a"}},
    };
    for (const auto& r : rows) {
        std::vector<std::string> names;
        collect_variables(r.line, names);
        EXPECT_EQ(names, r.names) << r.line;
    }
    // Names in messages and continue lines count too, across the whole script.
    auto doc = load_script_text("wait\nHello {name}\ncontinue\n{next}|2\nups\nt~{NAME}");
    // "{NAME}" in the last step equals "{name}" without regard to case, so the first spelling
    // stands for both.
    EXPECT_EQ(doc.variables, (std::vector<std::string>{"name", "next"}));
}

TEST(script_writers, export_and_rewrite_read_back_the_same_steps) {
    script_doc doc;
    doc.description = "Line one\r\nLine two";
    doc.steps = {{"new", ""},    {"ups", "rows~2|cols~3"}, {"save", ""},        {"base", ""},
                 {"resize", ""}, {"recall", ""},           {"wait", "Check|it"}};
    // "resize" has no parameters here but must still get an empty line, or "recall" would be read
    // as its parameters.
    const std::string exported = export_script_text(doc);
    EXPECT_EQ(exported.substr(0, 33), "Description~Line one|Line two\r\nne");
    const std::string rewritten = rewrite_script_text(doc);
    // The two writers spell the key differently, "Description" and "description"; the loader takes
    // both, as the loop below shows.
    EXPECT_EQ(rewritten.substr(0, 30), "description~Line one|Line two\r");
    for (const std::string& text : {exported, rewritten}) {
        const auto back = load_script_text(text);
        EXPECT_EQ(back.description, doc.description);
        ASSERT_EQ(back.steps.size(), doc.steps.size());
        for (std::size_t i = 0; i < doc.steps.size(); ++i) {
            EXPECT_EQ(back.steps[i].word, doc.steps[i].word);
            EXPECT_EQ(back.steps[i].params, doc.steps[i].params);
        }
    }
    // Every line ends with CR LF and nothing but the steps' lines are written.
    EXPECT_EQ(
        exported.size() - exported.find("new"),
        std::string(
            "new\r\nups\r\nrows~2|cols~3\r\nsave\r\nbase\r\nresize\r\n\r\nrecall\r\nwait\r\nCheck|it\r\n")
            .size());

    script_doc plain;
    EXPECT_EQ(rewrite_script_text(plain), "");  // no line for "No description available"
}

TEST(script_writers, description_forms) {
    // A recording turns each CR into "|" and drops each LF, so a bare LF joins its neighbours:
    // "c\nd" becomes "cd".
    EXPECT_EQ(description_for_recording("a\r\nb\rc\nd"), "a|b|cd");
    EXPECT_EQ(description_for_export("a\r\nb"), "a|b");
    // The export takes CR LF, LF and CR each as one break, so two CR LF in a row keep the empty
    // line as "||".
    EXPECT_EQ(description_for_export("a\nb\rc\r\n\r\nd"), "a|b|c||d");
    EXPECT_EQ(description_for_rewrite("a\r\n\r\nb"), "a||b");
}

TEST(message_line, typed_messages_become_one_line) {
    struct row {
        const char* typed;
        const char* line;
    };
    // The rows fit one rule: each CR, LF or "|" counts as a "|", then each pair folds into one,
    // left to right. "a\r\n\r\nb" has four and ends with two; "a|||b" has three, of which a pair
    // folds, leaving two.
    const row rows[] = {
        {"", ""},
        {"two\r\nlines", "two|lines"},
        {"two\rlines", "two|lines"},
        {"two\nlines", "two|lines"},
        {"a\r\n\r\nb", "a||b"},
        {"a\n\nb", "a|b"},
        {"a\r\rb", "a|b"},
        {"a|b", "a|b"},
        {"a||b", "a|b"},
        {"a|||b", "a||b"},
        {"  blanks  ", "  blanks  "},
    };
    for (const auto& r : rows) EXPECT_EQ(message_line(r.typed), r.line) << r.typed;
    // The break shown is LF then CR, in that order.
    EXPECT_EQ(message_display_text("one|two"), "one\n\rtwo");
}

TEST(step_words, vocabulary_of_both_replays) {
    struct row {
        const char* line;
        bool known;
        step_kind kind;
        const char* word;
    };
    // Known words match in any letter case and come back in lower case, but a blank on either side
    // makes a word unknown.
    const row rows[] = {
        {"info", true, step_kind::info, "info"},
        {"WAIT", true, step_kind::wait, "wait"},
        {"New", true, step_kind::new_file, "new"},
        {"continue", true, step_kind::continue_script, "continue"},
        {"Resize", true, step_kind::tool, "resize"},
        {"blank_pdf", true, step_kind::tool, "blank_pdf"},
        {"centre_pin", true, step_kind::tool, "centre_pin"},
        {" resize", false, step_kind::tool, ""},
        {"resize ", false, step_kind::tool, ""},
        {"impose", false, step_kind::tool, ""},
        {"", false, step_kind::tool, ""},
        {"Description~x", false, step_kind::tool, ""},
    };
    for (const auto& r : rows) {
        const auto s = classify_step(r.line);
        ASSERT_EQ(s.has_value(), r.known) << r.line;
        // Unknown rows have no value to look into; their kind and word columns are fillers.
        if (s) {
            EXPECT_EQ(s->kind, r.kind) << r.line;
            EXPECT_EQ(s->word, r.word) << r.line;
        }
    }
    // Adding or removing a tool word has to change this count too.
    EXPECT_EQ(tool_words().size(), 27u);

    // The gang replay has its own vocabulary: "impose", unknown to classify_step, means
    // "centre_pin" here, while "blank_pdf" and "wait" are unknown to it.
    EXPECT_EQ(classify_gang_step("impose"), std::optional<std::string_view>("centre_pin"));
    EXPECT_EQ(classify_gang_step("Centre_Pin"), std::optional<std::string_view>("centre_pin"));
    EXPECT_EQ(classify_gang_step("JOIN"), std::optional<std::string_view>("join"));
    for (const char* unknown : {"shapes", "blank_pdf", "wait", "save", "continue", " join"}) {
        EXPECT_FALSE(classify_gang_step(unknown).has_value()) << unknown;
    }
    for (const char* w : {"save", "RECALL", "base", "new"}) EXPECT_FALSE(takes_parameter_line(w));
    for (const char* w : {"wait", "info", "continue", "ups", "junk"}) EXPECT_TRUE(takes_parameter_line(w));
}

}  // namespace orvane::scripts

namespace orvane::scripts {

TEST(load_script, names_the_file_even_when_missing_and_lists_scripts) {
    orvane::test::temp_folder t;
    orvane::test::recording_user_port user;
    app_state st;
    st.scripts_folder = t.path();
    orvane::test::write_bytes(t / "Job A.sts", "ups\r\nrows~2\r\n");
    orvane::test::write_bytes(t / "notes.txt", "x");

    const auto doc = load_script(st, "Job A", user);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->steps.size(), 1u);
    EXPECT_EQ(st.script_name, t / "Job A.sts");

    // A missing file still becomes the current script name, whereas a refused name leaves the
    // former one, here "Missing.sts", in place.
    EXPECT_FALSE(load_script(st, "Missing", user).has_value());
    EXPECT_EQ(st.script_name, t / "Missing.sts");
    EXPECT_FALSE(load_script(st, "../Job A", user).has_value());
    EXPECT_EQ(st.script_name, t / "Missing.sts");
    EXPECT_EQ(user.messages,
              (std::vector<std::string>{"This script does not exist.", "Not a valid script name: ../Job A"}));
    // The list gives names without their extension and leaves notes.txt out.
    EXPECT_EQ(list_scripts(t.path()), std::vector<std::string>{"Job A"});
}

}  // namespace orvane::scripts
