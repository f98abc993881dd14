// The outline as the carry of several sources writes it
// (carry_outline in outline_carry.h): every source's items in one outline,
// each leading to the output page that shows its page.
#include <string>
#include <vector>

#include "base/limits.h"
#include "pdf/carry/destination_carry.h"
#include "pdf/carry/outline_carry.h"
#include "pdf/carry/sources_carry.h"
#include "pdf/writer/outline_writer.h"

namespace orvane::pdf {

namespace {

// Joins the outlines of the output's sources in source order: run collects every entry into one
// flat list, has that list written as one outline and returns the number of the first object
// written. The writing waits until the last source is read, since entries name their parents by
// position in the joined list.
class outline_of_sources {
public:
    outline_of_sources(carry_context& c, sources_destination_carry& destinations)
        : c_(c), out_(c.out), destinations_(destinations) {}

    std::optional<std::int64_t> run(std::vector<std::string>& notes) {
        std::vector<outline_entry> all;
        for (std::size_t s = 0; s < out_.source_count(); ++s) {
            reader_state& state = out_.source(s);
            const outline_tree tree = read_outline_tree(state, kept_outline_levels);
            outline_targets targets;
            targets.lead = [this, s](const pdf_object& item) { return destinations_.lead_of(s, item); };
            targets.carried = [this, s](const pdf_object& action) { return out_.carried(s, action); };
            const std::size_t before = all.size();
            for (outline_entry& entry : read_outline_entries(state, tree, targets)) {
                // A parent is a position within its own source's entries, so it moves up by the
                // count of entries already joined: with 5 entries before it, parent 2 becomes 7.
                // The no_parent mark is no position and must stay as it is, or a top item would be
                // hung under another.
                if (entry.parent != outline_tree::no_parent) entry.parent += before;
                all.push_back(std::move(entry));
            }
            if (tree.cut) {
                const std::string levels = std::to_string(base::limits::max_tree_depth + 1);
                // A source beyond the end of the names is told of by its place counted from 1, so
                // s = 2 reads "file 3".
                notes.push_back((s < c_.names.size() ? c_.names[s] : "file " + std::to_string(s + 1)) +
                                "'s bookmarks are nested deeper than " + levels +
                                " levels; the output keeps the first " + levels + ".");
            }
        }
        std::vector<outline_object> written = write_outline(
            std::move(all), [this] { return out_.make(pdf_object::dictionary()); },
            sources_destination_carry::set_dest);
        // Without an entry to write there is no front object to return, and the caller gets no
        // number.
        if (written.empty()) return std::nullopt;
        for (outline_object& o : written) *out_.editable(o.number) = std::move(o.dictionary);
        return written.front().number;
    }

private:
    carry_context& c_;
    library_output& out_;
    sources_destination_carry& destinations_;
};

}  // namespace

std::optional<std::int64_t> carry_outline(carry_context& context, sources_destination_carry& destinations,
                                          std::vector<std::string>& notes) {
    return outline_of_sources(context, destinations).run(notes);
}

}  // namespace orvane::pdf
