/*
 * Checks two kinds of page list field, both handled as line edits. One group of tests types keys
 * and compares the text the field ends up with; the other sets a text, asks for its pages out of a
 * given page count and compares the comma-fenced string. The data-driven tests build both kinds of
 * field for a row and let its "only" column pick the one that is checked.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ui/page_list_field.h"

using orvane::ui::change_report;
using orvane::ui::page_list;
using orvane::ui::page_list_only;

class PageListFieldTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with key_shortcuts by the _data suffix. The column names and types must
    // match the QFETCH lines there, or the fetch fails at run time.
    void key_shortcuts_data() {
        QTest::addColumn<bool>("only");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("o") << false << ""
                           << "o"
                           << "Odd";
        // A letter typed into a text the user is typing is theirs: only
        // a letter alone in the field is a shortcut.
        QTest::newRow("O after a list") << false << "1,2"
                                        << "O"
                                        << "1,2O";
        QTest::newRow("abc") << false << ""
                             << "abc"
                             << "abc";
        // Only the "B" meets an empty field and becomes "Bottom,Top"; the "o" and "b" then follow
        // existing text and are added as typed, giving "Bottom,Topob".
        QTest::newRow("a word spelt out") << false << ""
                                          << "Bob"
                                          << "Bottom,Topob";
        QTest::newRow("e after a word") << false << "Odd"
                                        << "e"
                                        << "Odde";
        QTest::newRow("e") << false << ""
                           << "e"
                           << "Even";
        QTest::newRow("r") << false << ""
                           << "r"
                           << "Right,Left";
        QTest::newRow("B") << false << ""
                           << "B"
                           << "Bottom,Top";
        QTest::newRow("B after a range") << false << "5-"
                                         << "B"
                                         << "5-B";
        QTest::newRow("a without shortcut") << false << ""
                                            << "a"
                                            << "a";
        QTest::newRow("digits") << false << "1,"
                                << "3"
                                << "1,3";
        // The two fields differ in their letters: "a" writes "All" here but stays "a" in the other
        // field, while "e" writes "Even" only there.
        QTest::newRow("only a") << true << ""
                                << "a"
                                << "All";
        QTest::newRow("only O") << true << ""
                                << "O"
                                << "Others";
        QTest::newRow("only O after a page") << true << "3"
                                             << "O"
                                             << "3O";
        QTest::newRow("only e without shortcut") << true << ""
                                                 << "e"
                                                 << "e";
    }
    void key_shortcuts() {
        QFETCH(bool, only);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        page_list list;
        page_list_only list_only;
        QLineEdit* field = only ? static_cast<QLineEdit*>(&list_only) : &list;
        field->setText(before);
        // The typed keys must land after the text already there, and with nothing selected, since
        // a selection would be replaced by the first key.
        field->end(false);
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), after);
    }

    // Ctrl+A must still select the whole text. The selection is checked too, as unchanged text
    // alone would also pass if the key did nothing.
    void control_keys_write_no_word() {
        page_list_only field;
        field.setText("1-4");
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(field.text(), QString("1-4"));
        QCOMPARE(field.selectedText(), QString("1-4"));
    }

    void shortcut_is_reported() {
        page_list field;
        QSignalSpy spy(&field, &page_list::value_changed);
        QTest::keyClicks(&field, "o");
        QCOMPARE(spy.count(), 2);  // the typed "o", then "Odd"
        QCOMPARE(spy.last().at(0).toString(), QString("Odd"));
    }

    void pages_data() {
        QTest::addColumn<bool>("only");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("fenced");
        QTest::newRow("list") << false << "1,3-4" << 10 << ",1,3,4,";
        QTest::newRow("odd") << false << "Odd" << 5 << ",1,3,5,";
        // No pages still gives the fence, a single comma, whereas an empty text gives an empty
        // string.
        QTest::newRow("all of none") << false << "All" << 0 << ",";
        QTest::newRow("empty") << false << "" << 10 << "";
        QTest::newRow("empty item") << false << "1,,2" << 10 << ",1,,2,";
        // "Others" is passed through as a plain word by this field; the row below expects the
        // other field to turn it into every page up to the count.
        QTest::newRow("others as typed") << false << "Others" << 3 << ",Others,";
        QTest::newRow("others all pages") << true << "Others" << 3 << ",1,2,3,";
        // The space after the comma is accepted, and the two sides come out merged in page order,
        // not one side after the other.
        QTest::newRow("right left") << false << "Right, Left" << 4 << ",1,2,3,4,";
    }
    void pages() {
        QFETCH(bool, only);
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, fenced);
        page_list list;
        page_list_only list_only;
        list.set_text(text, change_report::silent);
        list_only.set_text(text, change_report::silent);
        const std::string result = only ? list_only.pages(count) : list.pages(count);
        QCOMPARE(QString::fromStdString(result), fenced);
    }
};

// The class is declared in a .cpp file, so its moc output is included after it, where the class is
// already complete.
QTEST_MAIN(PageListFieldTest)
#include "page_list_field_qtest.moc"
