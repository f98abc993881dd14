#pragma once
// The short analysis: the reader's options for tools that copy every object
// of a file and rewrite only its catalog (page labels, bookmarks). The
// analysis stops after the page-tree walk, so no page's resources or
// contents are read.

#include "pdf/reader/reader_state.h"

namespace orvane::pdf {

// Page-walk depth; the captions "Analyzing PDF" and "Reading Page details";
// every page's box read; the plain lookup, which reports every object it
// cannot find; encrypted files refused.
reader_options short_analysis_options();

}  // namespace orvane::pdf
