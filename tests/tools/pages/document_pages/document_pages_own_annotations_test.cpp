// A page that a selection lists twice gets annotations of its own on each
// copy: no annotation object stands on two pages, every annotation that
// names its page names the copy it stands on, a note's popup is the popup
// of that same copy (each leads to the other) and a reply replies to the
// note of its copy. Read back with qpdf.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/output_pages.h"
#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"
#include "support/recording_user_port.h"
#include "tools/pages/document_pages/document_pages_engine.h"
#include "tools/tool_engines.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::json_value;
using kind = json_value::kind;

// Four pages, each with a link to page 3, a note with its popup (both by
// reference, each naming the other), an ink annotation written in place in
// /Annots, a reply to the note and a square; every one but the link names
// its page by /P.
// Page 1 also has a check box of the form. `escaped`: the pages spell
// /Annots "/Ann#6Fts".
std::string annotated_pdf(bool escaped = false) {
    test::pdf_builder b;
    std::string fields;
    std::vector<int> links;
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        const int link = b.reserve(), note = b.reserve(), popup = b.reserve(), reply = b.reserve(),
                  square = b.reserve();
        const int box = k == 1 ? b.reserve() : 0;
        // The page follows its content stream.
        const int page = (box ? box : square) + 2;
        const std::string own = std::to_string(page) + " 0 R";
        links.push_back(link);
        b.set_object(note, "<< /Type /Annot /Subtype /Text /NM (note" + n +
                               ") /Rect [10 10 30 30] /Contents (Note " + n + ") /P " + own + " /Popup " +
                               std::to_string(popup) + " 0 R >>");
        b.set_object(popup, "<< /Type /Annot /Subtype /Popup /NM (popup" + n + ") /Rect [40 10 140 60] /P " +
                                own + " /Parent " + std::to_string(note) + " 0 R >>");
        b.set_object(reply, "<< /Type /Annot /Subtype /Text /NM (reply" + n +
                                ") /Rect [10 40 30 60] /Contents (Reply " + n + ") /P " + own + " /IRT " +
                                std::to_string(note) + " 0 R /RT /R >>");
        b.set_object(square, "<< /Type /Annot /Subtype /Square /NM (square" + n +
                                 ") /Rect [50 70 90 110] /C [1 0 0] /P " + own + " >>");
        std::string annots = (escaped ? " " : "") + std::to_string(link) + " 0 R " + std::to_string(note) +
                             " 0 R " + std::to_string(popup) + " 0 R << /Type /Annot /Subtype /Ink /NM (ink" +
                             n + ") /Rect [100 100 150 150] /InkList [[100 100 150 150]] /P " + own + " >> " +
                             std::to_string(reply) + " 0 R " + std::to_string(square) + " 0 R";
        if (box) {
            b.set_object(
                box,
                "<< /Type /Annot /Subtype /Widget /FT /Btn /T (tick) /NM (box1) /Rect [150 10 170 30] "
                "/P " +
                    own + " >>");
            annots += " " + std::to_string(box) + " 0 R";
            fields = std::to_string(box) + " 0 R";
        }
        test::page_spec spec;
        spec.media = test::box{0, 0, 200, 200};
        spec.content = "0 g 10 10 " + std::to_string(20 * k) + " 5 re f";
        spec.extra = "/Annots [" + annots + "]";
        EXPECT_EQ(b.add_page(spec), page);
    }
    // Every link leads to page 3, which the selection holds once.
    const int third = links[2] + 6;
    for (int k = 0; k < 4; ++k)
        b.set_object(links[static_cast<std::size_t>(k)],
                     "<< /Type /Annot /Subtype /Link /NM (link" + std::to_string(k + 1) +
                         ") /Rect [10 150 60 190] /Border [0 0 0] /Dest [" + std::to_string(third) +
                         " 0 R /Fit] >>");
    b.set_catalog_extra("/AcroForm << /Fields [" + fields + "] >>");
    std::string file = b.build();
    // "/Ann#6Fts[" is as long as "/Annots [ ": the table's offsets stay.
    const std::string plain = "/Annots [ ";
    if (escaped)
        for (std::size_t at = file.find(plain); at != std::string::npos; at = file.find(plain, at))
            file.replace(at, plain.size(), "/Ann#6Fts[");
    return file;
}

// An annotation's /NM as text (qpdf marks a string it read as Unicode).
std::string name_of(const json_value& annot) {
    const std::string& nm = annot["/NM"].text;
    return nm.rfind("u:", 0) == 0 ? nm.substr(2) : nm;
}

// What breaks each copy's hold on its own annotations, one line a fault.
std::vector<std::string> shared_annotation_faults(const json_value& doc) {
    std::vector<std::string> faults;
    const std::vector<std::string> pages = test::qpdf_pages(doc);
    std::map<std::string, int> standing;  // an annotation object -> the page it stands on
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int page = static_cast<int>(i) + 1;
        const std::string where = "page " + std::to_string(page) + ": ";
        const json_value& listed =
            test::qpdf_resolved(doc, test::qpdf_resolved(doc, test::qpdf_object(doc, pages[i]))["/Annots"]);
        std::set<std::string> here;
        for (const json_value& item : listed.items)
            if (item.type == kind::string) {
                here.insert(item.text);
                const auto [at, first] = standing.emplace(item.text, page);
                if (!first)
                    faults.push_back(where + item.text + " stands on page " + std::to_string(at->second) +
                                     " too");
            }
        for (const json_value* a : test::page_annotations(doc, page)) {
            const std::string nm = name_of(*a);
            if (a->has("/P") && (*a)["/P"].text != pages[i])
                faults.push_back(where + nm + " names " + (*a)["/P"].text + " as its page");
            if (a->has("/Popup")) {
                const std::string popup = (*a)["/Popup"].text;
                if (!here.count(popup))
                    faults.push_back(where + nm + "'s popup " + popup + " stands elsewhere");
                const json_value& p = test::qpdf_object(doc, popup);
                bool back = false;
                for (const json_value& item : listed.items)
                    back = back || (item.text == p["/Parent"].text && &test::qpdf_resolved(doc, item) == a);
                if (!back) faults.push_back(where + nm + "'s popup leads to " + p["/Parent"].text);
            }
            if ((*a)["/Subtype"].text == "/Popup" && !here.count((*a)["/Parent"].text))
                faults.push_back(where + nm + "'s parent " + (*a)["/Parent"].text + " stands elsewhere");
            if (a->has("/IRT") && !here.count((*a)["/IRT"].text))
                faults.push_back(where + nm + " replies to " + (*a)["/IRT"].text +
                                 ", which stands elsewhere");
        }
    }
    return faults;
}

// The names (/NM) of each page's annotations, in the order it lists them.
std::vector<std::vector<std::string>> names_by_page(const json_value& doc) {
    std::vector<std::vector<std::string>> out;
    for (std::size_t i = 0; i < test::qpdf_pages(doc).size(); ++i) {
        out.emplace_back();
        for (const json_value* a : test::page_annotations(doc, static_cast<int>(i) + 1))
            out.back().push_back(name_of(*a));
    }
    return out;
}

// The same where the pages name their annotations with an escape
// (/Ann#6Fts), as a page read for them only by the name it spells would
// keep its source's.
TEST(document_pages_own_annotations, each_copy_of_a_page_listed_twice_owns_its_annotations) {
    for (const auto& [escaped, form] :
         {std::pair{false, test::pdf_form::classic}, std::pair{false, test::pdf_form::object_streams},
          std::pair{true, test::pdf_form::classic}}) {
        SCOPED_TRACE(test::form_name(form) + std::string(escaped ? " /Ann#6Fts" : ""));
        test::temp_folder dir;
        const fs::path in = dir / "job.pdf";
        test::write_bytes(in, test::to_form(annotated_pdf(escaped), form));
        {
            // The oracle on the source: each page owns its annotations.
            const auto doc = test::qpdf_json(in);
            ASSERT_TRUE(doc);
            EXPECT_EQ(shared_annotation_faults(*doc), std::vector<std::string>{});
        }
        const auto tools = tools::builtin_tools();
        test::recording_user_port user;
        const auto ran = scripts::run_step_on_each(
            tools, "page", "even_odd~1,0,0,0,0,0,0,0,0|ex_pages~2,1,3-4,1", {in}, user);
        ASSERT_EQ(ran.error, "");
        ASSERT_EQ(ran.reports.size(), 1u);
        ASSERT_TRUE(ran.reports[0].ok) << (user.messages.empty() ? "" : user.messages.front());
        const fs::path out = ran.reports[0].output;
        EXPECT_QPDF_CHECK_OK(out);
        const auto doc = test::qpdf_json(out);
        ASSERT_TRUE(doc);
        EXPECT_EQ(shared_annotation_faults(*doc), std::vector<std::string>{});
        // Each copy keeps every annotation its page holds, in its order.
        const auto kept = [](int k) {
            const std::string n = std::to_string(k);
            std::vector<std::string> all{"link" + n, "note" + n,  "popup" + n,
                                         "ink" + n,  "reply" + n, "square" + n};
            if (k == 1) all.push_back("box1");
            return all;
        };
        EXPECT_EQ(names_by_page(*doc),
                  (std::vector<std::vector<std::string>>{kept(2), kept(1), kept(3), kept(4), kept(1)}));
        // Every link still opens page 3, the output's third page.
        for (int page = 1; page <= 5; ++page)
            for (const test::page_link& link : test::page_links(*doc, page)) EXPECT_EQ(link.opens, 3);
    }
}

}  // namespace
}  // namespace orvane
