// What a user reads of a file refused, through the windows: the action
// button clicked, the files chosen, every message box read word for word.
// Of several files each refusal names its file and the summary says how
// many were not written, or that none was; one file alone is refused in the
// reader's words.

#include <filesystem>

#include <QtTest>

#include "support/pdf_builder.h"
#include "support/pdf_tools.h"
#include "support/qt_modal.h"
#include "tools/window_registry.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;
namespace fs = std::filesystem;
namespace test = orvane::test;

// Table-driven: Qt Test calls the _data slot first, then the slot of the same name without the
// suffix once for each row. A row gives the tool's key, the files in the order they are chosen and
// the whole text expected. Folder, state and window are locals of the test slot, so no row sees
// another's output files or settings.
class refusals_named_in_windows_test : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the rows; the windows have to be registered before
    // make_registered_window is asked for one by key.
    void initTestCase() { orvane::tools::register_windows(); }

    void a_refusal_names_its_file_among_several_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("said");  // the message boxes, "|" between them, CR as a new line
        const QString locked = QStringLiteral("locked.pdf: Cannot process this PDF file. It is encrypted.");
        // The good file is chosen first, yet the refusal is expected first: the written file's
        // sentence waits for the summary that closes the run.
        QTest::newRow("rotate: good and bad")
            << "rotate" << QStringList{"good.pdf", "bad.pdf"}
            << "bad.pdf: Not a valid PDF.|Rotated good_rotated.pdf file created.\n1 of the 2 files was not "
               "written.";
        // With one file chosen the refusal is the only box: no count of files follows it.
        QTest::newRow("rotate: bad alone")
            << "rotate" << QStringList{"bad.pdf"} << "bad.pdf: Not a valid PDF.";
        QTest::newRow("rotate: bad and locked")
            << "rotate" << QStringList{"bad.pdf", "locked.pdf"}
            << "bad.pdf: Not a valid PDF.|" + locked + "|None of the 2 files was written.";
        QTest::newRow("add_text: bad and good")
            << "add_text" << QStringList{"bad.pdf", "good.pdf"}
            << "bad.pdf: Not a valid PDF.|good_text.pdf file created.\n1 of the 2 files was not written.";
        QTest::newRow("duplicate: good and locked")
            << "duplicate" << QStringList{"good.pdf", "locked.pdf"}
            << locked +
                   "|good_duplicated.pdf file created with page duplicated 2 times.\n1 of the 2 files "
                   "was not written.";
        QTest::newRow("ups: bad and locked")
            << "ups" << QStringList{"bad.pdf", "locked.pdf"}
            << "bad.pdf: Not a valid PDF.|" + locked + "|None of the 2 files was written.";
        QTest::newRow("gang: good and bad")
            << "gang" << QStringList{"good.pdf", "bad.pdf"}
            << "bad.pdf: Not a valid PDF.|Ganged up file good_gang_height.pdf created on the sheet turned to "
               "475 x 320 mm.\n1 of the 2 files was not written.";
        // "_rotated.pdf" makes the output's name 256 bytes.
        const QString long_name = QString(244, u'x');
        // The chosen file's own name is 244 + 4 = 248 bytes, within the limit, so it can be
        // written as input; only the output's 244 + 12 = 256 goes over.
        QTest::newRow("rotate: an output name of 256 bytes")
            << "rotate" << QStringList{long_name + ".pdf"}
            << "Unable to write " + long_name +
                   "_rotated.pdf\nThe name is 256 bytes, longer than a file name can be (255 bytes).";
        QTest::newRow("gang: bad and locked")
            << "gang" << QStringList{"bad.pdf", "locked.pdf"}
            << "bad.pdf: Not a valid PDF.|" + locked + "|None of the 2 files was written.";
    }
    void a_refusal_names_its_file_among_several() {
        // Each name and type here must match a column added in the _data slot.
        QFETCH(QString, key);
        QFETCH(QStringList, files);
        QFETCH(QString, said);
        test::temp_folder folder;
        // All three are written for every row; the row's list alone decides which are chosen.
        test::write_bytes(folder / "good.pdf", test::simple_pdf(2, 595.28, 841.89));
        test::write_bytes(folder / "bad.pdf", "hello, this is no PDF\n");
        test::write_bytes(folder / "locked.pdf", test::to_form(test::simple_pdf(2, 595.28, 841.89),
                                                               test::pdf_form::owner_encrypted));
        std::vector<fs::path> chosen;
        for (const QString& f : files) {
            chosen.push_back(folder / f.toStdString());
            // Only a name starting with x is created here, so a row naming another new file would
            // choose one that does not exist.
            if (f.startsWith(u'x')) test::write_bytes(chosen.back(), test::simple_pdf(2, 595.28, 841.89));
        }
        app_state state;
        // The gang row expects its sheet size in mm, so the unit is set before the window is made.
        state.pref_unit = "mm";
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        // `window` keeps ownership and `w` only borrows. The cast gives null for a missing window
        // as well as for one of another type, so the check below covers both.
        auto* w = qobject_cast<orvane::ui::tool_window*>(window.get());
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Stands in for the file dialog and must be set before the click; it returns its own copy
        // of the paths, in the row's order.
        w->set_file_chooser([chosen](QWidget*, const QString&, const QString&) { return chosen; });
        QCOMPARE(test::message_of([&] { QTest::mouseClick(w->action_button(), Qt::LeftButton); }), said);
    }
};

QTEST_MAIN(refusals_named_in_windows_test)
#include "refusals_named_in_windows_qtest.moc"
