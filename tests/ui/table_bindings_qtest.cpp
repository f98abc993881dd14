// The windows whose tools declare their settings in one table tie each row of
// it to a control, name no control the table lacks and bind no control to a
// row kept out of the step: a setting the step carries and the window cannot
// show (or a control whose value reaches no setting) would be lost between a
// window and a replay, and a kept-out row has nothing to show or apply.
#include <string>
#include <vector>

#include <QtTest>

#include "state/app_state.h"
#include "tools/imposition/centre_pin/centre_pin_window.h"
#include "tools/imposition/gang/gang_window.h"
#include "tools/imposition/signatures/signature_window.h"
#include "tools/imposition/single_copy/single_copy_window.h"
#include "tools/imposition/tile/tile_window.h"
#include "tools/imposition/ups/ups_window.h"

using orvane::app_state;
using namespace orvane::ui;

namespace {

QString listed(const std::vector<std::string>& keys) {
    QStringList l;
    for (const std::string& k : keys) l << QString::fromStdString(k);
    return l.join(QStringLiteral("; "));
}

template <typename Window>
std::vector<std::string> unbound_in(app_state& state) {
    Window w(nullptr, state);
    return w.bindings().unbound();
}

}  // namespace

class table_bindings_test : public QObject {
    Q_OBJECT
private slots:
    void every_row_has_its_control_data();
    void every_row_has_its_control();
};

void table_bindings_test::every_row_has_its_control_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("unbound");
    QTest::newRow("single copy") << "single_copy" << QString();
    QTest::newRow("multiple copies") << "ups" << QString();
    QTest::newRow("gang") << "gang" << QString();
    QTest::newRow("centre pin") << "centre_pin" << QString();
    QTest::newRow("tile") << "tile" << QString();
    QTest::newRow("signature, full form") << "signature" << QString();
    // The lite form has no job colour controls; its step carries the colour
    // it opened with.
    QTest::newRow("signature, lite form")
        << "signature_lite"
        << "row without control: job_color_picker; row without control: job_color";
}

void table_bindings_test::every_row_has_its_control() {
    QFETCH(QString, window);
    QFETCH(QString, unbound);
    app_state state;
    std::vector<std::string> keys;
    if (window == "single_copy") {
        keys = unbound_in<single_copy_window>(state);
    } else if (window == "ups") {
        keys = unbound_in<ups_window>(state);
    } else if (window == "gang") {
        keys = unbound_in<gang_window>(state);
    } else if (window == "centre_pin") {
        keys = unbound_in<centre_pin_window>(state);
    } else if (window == "tile") {
        keys = unbound_in<tile_window>(state);
    } else {
        signature_window w(nullptr, state, window == "signature_lite");
        keys = w.bindings().unbound();
    }
    QCOMPARE(listed(keys), unbound);
}

QTEST_MAIN(table_bindings_test)
#include "table_bindings_qtest.moc"
