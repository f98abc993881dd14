#pragma once
// The "User Message" dialog of recording: the message of a WAIT or INFO
// step is typed here, the focus in it as the dialog opens. OK (or Return
// in the message) is the only way out: the dialog has no close box and
// Escape does nothing.

#include <string>

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace orvane::ui {

class user_message_dialog : public QDialog {
    Q_OBJECT
public:
    explicit user_message_dialog(QWidget* parent = nullptr);
    QTextEdit* input_string() const { return input_string_; }
    QPushButton* ok_button() const { return push_button1_; }
    // The typed text as the system keeps it, line breaks as CR LF.
    std::string typed() const;

    // Shows a new dialog modally and returns the message typed.
    static std::string ask(QWidget* parent);

public slots:
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* input_string_ = nullptr;
    QPushButton* push_button1_ = nullptr;
    bool accepted_ = false;
};

}  // namespace orvane::ui
