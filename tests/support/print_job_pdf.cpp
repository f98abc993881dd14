/*
 * Builds a small CMYK print file in memory and, separately, reads the print identity of a file on
 * disk. The writer adds the pages first, then collects catalog entries as text while it adds the
 * objects they name, and hands that text to the builder just before the build. The reader takes
 * qpdf's JSON for the structure and runs qpdf again for stream and attachment data. The two halves
 * share no state, but they must agree on what is written and looked for, such as the XMP version
 * element.
 */
#include "support/print_job_pdf.h"

#include <sstream>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qpdf_json.h"

namespace orvane::test {

namespace {

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// A text as a literal string, its delimiters escaped.
std::string literal(const std::string& text) {
    // The backslash goes in front of the delimiter, so a(b becomes (a\(b) and an unbalanced
    // bracket cannot end the string early.
    std::string out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

// The pdfxid prefix and the element's exact spelling matter: read_catalog_identity searches for
// them as plain text, without parsing the XML.
std::string xmp_packet(const std::string& title) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "<rdf:Description rdf:about=\"\" xmlns:pdfxid=\"http://www.npes.org/pdfx/ns/id/\"\n"
           " xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
           "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           title +
           "</rdf:li></rdf:Alt></dc:title>\n"
           "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

// The text qpdf gives for a PDF string ("u:..." or "b:..." in its JSON).
std::string json_text(const json_value& v) {
    const std::string& t = v.text;
    // Names such as /None have no such prefix and come back whole, while u:FOGRA39 gives FOGRA39.
    return t.size() >= 2 && t[1] == ':' ? t.substr(2) : t;
}

}  // namespace

std::string cmyk_output_profile() { return read_bytes("/usr/share/color/icc/ghostscript/ps_cmyk.icc"); }

std::string print_job_pdf(const print_job_options& o) {
    pdf_builder b;
    // The info object's number is taken before any page is added; its contents follow near the
    // end, and the trailer names it by this number.
    const int info = b.reserve();
    for (int k = 1; k <= o.pages; ++k) {
        page_spec page;
        // A4 trimmed, 3 mm of bleed around it.
        page.media = box{0, 0, 603.78, 850.39};
        page.bleed = box{0, 0, 603.78, 850.39};
        page.trim = box{8.5, 8.5, 603.78 - 8.5, 850.39 - 8.5};
        // Pages count from 1, so the default colour_page of 0 matches none and every page stays
        // black. The bar climbs with the page number: page 3 has it from y 300 to 340.
        page.content = std::string(k == o.colour_page ? "1 0 0 0 k" : "0 0 0 1 k") + " 40 " +
                       std::to_string(100 * k) + " 200 40 re f BT /F1 24 Tf 60 700 Td (" + o.word +
                       std::to_string(k) + ") Tj ET";
        page.extra =
            "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
        b.add_page(page);
    }
    std::string catalog;
    if (o.output_intent) {
        const std::string profile = o.profile.empty() ? cmyk_output_profile() : o.profile;
        // /N is the profile's number of colour components, four for CMYK. It is written as 4 for a
        // profile the caller passes in as well.
        const int icc = b.add_stream("/N 4", profile);
        const int intent = b.add_object("<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier " +
                                        literal(o.condition) + " /OutputCondition " +
                                        literal("Offset printing, " + o.condition) +
                                        " /RegistryName (http://www.color.org) /Info " +
                                        literal(o.condition) + " /DestOutputProfile " + ref(icc) + " >>");
        catalog += "/OutputIntents [" + ref(intent) + "]\r\n";
    }
    const int metadata = b.add_stream("/Type /Metadata /Subtype /XML", xmp_packet(o.title));
    // The line end after the comment is needed: a PDF comment runs to the end of its line, so
    // without it /Metadata would be swallowed.
    catalog += "% written by the prepress step\r\n/Metadata " + ref(metadata) +
               " /Lang (en-GB)\r\n/ViewerPreferences << /DisplayDocTitle true /PrintScaling /None >>"
               " /PageMode /UseAttachments /PageLayout /TwoPageRight\r\n";
    std::string names, associated;
    // The map hands out its names in ascending byte order, which is the order a PDF name tree
    // needs for its keys. Each attachment becomes two objects, the data stream and the filespec
    // that points to it.
    for (const auto& [name, bytes] : o.attachments) {
        const int file =
            b.add_stream("/Type /EmbeddedFile /Subtype /application#2Fvnd.cip4-jdf+xml /Params << /Size " +
                             std::to_string(bytes.size()) + " >>",
                         bytes);
        const int spec = b.add_object("<< /Type /Filespec /F " + literal(name) + " /UF " + literal(name) +
                                      " /AFRelationship /Supplement /Desc (Job ticket) /EF << /F " +
                                      ref(file) + " /UF " + ref(file) + " >> >>");
        names += literal(name) + " " + ref(spec) + " ";
        associated += ref(spec) + " ";
    }
    // With no attachments the catalog gets neither /Names nor /AF.
    if (!names.empty()) {
        const int tree = b.add_object("<< /Names [" + names + "] >>");
        catalog += "/Names << /EmbeddedFiles " + ref(tree) + " >> /AF [" + associated + "]\r\n";
    }
    // The page numbers are known only once the pages are added. open_page counts from 1 and the
    // list from 0, so page 3 is entry 2; it must not exceed the number of pages.
    if (o.open_page > 0)
        catalog +=
            "/OpenAction [" + ref(b.page_numbers()[static_cast<std::size_t>(o.open_page - 1)]) + " /Fit]";
    b.set_catalog_extra(catalog);
    b.set_object(info, "<< /Title " + literal(o.title) +
                           " /Producer (prepress) /GTS_PDFXVersion (PDF/X-4) /Trapped /False"
                           " /CreationDate (D:20240105120000Z) /ModDate (D:20240105120000Z) >>");
    b.set_trailer_extra("/Info " + ref(info));
    return b.build();
}

catalog_identity read_catalog_identity(const std::filesystem::path& file) {
    catalog_identity id;
    const auto doc = qpdf_json(file);
    // A file qpdf cannot give as JSON leaves every field at its default, with read still false.
    if (!doc) return id;
    id.read = true;
    // An object's value, a stream's dictionary for a stream.
    const auto value = [&](const json_value& v) -> const json_value& {
        // A text such as 12 0 R is looked up as obj:12 0 R in the second section, where qpdf keeps
        // the objects; other values come back as they are. The results refer into doc, which must
        // outlive them.
        if (v.type != json_value::kind::string || v.text.size() < 3 ||
            v.text.compare(v.text.size() - 2, 2, " R") != 0)
            return v;
        const json_value& sections = (*doc)["qpdf"];
        const json_value& object = sections.items[1]["obj:" + v.text];
        return object.has("stream") ? object["stream"]["dict"] : object["value"];
    };
    const json_value& trailer = qpdf_object(*doc, "trailer");
    const json_value& root = value(trailer["/Root"]);
    id.lang = json_text(value(root["/Lang"]));
    id.page_mode = value(root["/PageMode"]).text;
    id.page_layout = value(root["/PageLayout"]).text;
    const json_value& prefs = value(root["/ViewerPreferences"]);
    id.display_doc_title = value(prefs["/DisplayDocTitle"]).flag;
    id.print_scaling = value(prefs["/PrintScaling"]).text;
    const json_value& intents = value(root["/OutputIntents"]);
    if (!intents.items.empty()) {
        const json_value& intent = value(intents.items.front());
        id.intent_kind = value(intent["/S"]).text;
        id.condition = json_text(value(intent["/OutputConditionIdentifier"]));
        // Left unresolved on purpose: the reference text itself gives the object number for the
        // qpdf call below, 12 from 12 0 R.
        const json_value& profile = intent["/DestOutputProfile"];
        id.profile_components = static_cast<int>(value(profile)["/N"].number);
        if (profile.type == json_value::kind::string) {
            const std::string number = profile.text.substr(0, profile.text.find(' '));
            id.profile =
                run_program({"qpdf", "--show-object=" + number, "--filtered-stream-data", file.string()})
                    .output;
        }
    }
    if (const json_value& metadata = root["/Metadata"]; metadata.type == json_value::kind::string) {
        const std::string number = metadata.text.substr(0, metadata.text.find(' '));
        const std::string xmp =
            run_program({"qpdf", "--show-object=" + number, "--filtered-stream-data", file.string()}).output;
        id.metadata_names_pdfx = xmp.find("<pdfxid:GTS_PDFXVersion>PDF/X-4<") != std::string::npos;
    }
    const json_value& info = value(trailer["/Info"]);
    id.info_pdfx = json_text(value(info["/GTS_PDFXVersion"]));
    id.info_trapped = value(info["/Trapped"]).text;
    for (const json_value& spec : value(root["/AF"]).items)
        id.associated.push_back(json_text(value(spec)["/F"]));
    // "ticket.jdf -> 12,0" a line.
    std::istringstream listed(run_program({"qpdf", "--list-attachments", file.string()}).output);
    for (std::string line; std::getline(listed, line);) {
        const auto arrow = line.find(" -> ");
        if (arrow == std::string::npos) continue;
        const std::string key = line.substr(0, arrow);
        // The key is passed back to qpdf exactly as listed, since it is what --show-attachment
        // looks up.
        id.attachments[key] = run_program({"qpdf", "--show-attachment=" + key, file.string()}).output;
    }
    const json_value& action = value(root["/OpenAction"]);
    // An open action is either a destination array itself or an action dictionary with the
    // destination under /D.
    const json_value& dest = action.type == json_value::kind::object ? value(action["/D"]) : action;
    if (!dest.items.empty()) {
        // Set before the search, so a destination whose first entry matches no page stays at -1,
        // apart from the 0 of no destination.
        id.open_page = -1;
        const std::vector<std::string> pages = qpdf_pages(*doc);
        for (std::size_t k = 0; k < pages.size(); ++k)
            if (pages[k] == dest.items.front().text) id.open_page = static_cast<int>(k) + 1;
    }
    return id;
}

}  // namespace orvane::test
