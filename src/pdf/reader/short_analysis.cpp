/*
 * Fills a default-constructed reader_options field by field, so an option not set here keeps its
 * default.
 */
#include "pdf/reader/short_analysis.h"

namespace orvane::pdf {

reader_options short_analysis_options() {
    reader_options o;
    o.depth = analysis_depth::page_walk;
    o.captions = true;
    o.check_pages = true;
    o.filter_missing_by_catalog = false;
    o.refuse_encrypted_classic = true;
    return o;
}

}  // namespace orvane::pdf
