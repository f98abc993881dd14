#pragma once
// qpdf --check must pass on every file a window test writes.

#include <QtTest>

#include "support/pdf_tools.h"

#define QVERIFY_QPDF_CHECK_OK(file)                                 \
    do {                                                            \
        const auto checked_ = ::orvane::test::qpdf_check(file);     \
        QVERIFY2(checked_.exit_code == 0, checked_.output.c_str()); \
    } while (0)
