#pragma once
// "CMYK Color Values": sets the custom colour of the colour popups as four
// ink percentages, each a text field with a slider, beside an indicative
// preview square.

#include <array>
#include <string>

#include <QColor>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QSlider;
class QFrame;

namespace orvane::ui {

class cmyk_values : public QDialog {
    Q_OBJECT
public:
    // Opens on the CMYK text `cmyk` (items read by their leading number).
    explicit cmyk_values(const std::string& cmyk, QWidget* parent = nullptr);

    // Shows the dialog modally on the application's custom colour and
    // returns the colour to keep: the new one after OK; after Cancel the one
    // it opened on, which is "0 0 0 1" when `cmyk` was empty (the default
    // becomes the custom colour as soon as the dialog opens).
    static std::string run(const std::string& cmyk, QWidget* parent = nullptr);

    // The colour confirmed by OK; empty before.
    const std::string& result() const { return result_; }
    QColor preview_color() const { return preview_; }

    enum ink { cyan, magenta, yellow, black };
    QLineEdit* field(ink i) const { return fields_[i]; }
    QSlider* slider(ink i) const { return sliders_[i]; }
    QPushButton* ok_button() const { return ok_; }
    QPushButton* cancel_button() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double value(ink i) const;
    void field_changed(ink i);
    void slider_changed(ink i, int position);
    void show_color();
    void ok_clicked();

    std::array<QLineEdit*, 4> fields_{};
    std::array<QSlider*, 4> sliders_{};
    QFrame* color_box_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QColor preview_{Qt::white};
    std::string result_;
    // Set while a field moves its own slider, so the slider does not write a
    // truncated value back over what the user typed ("12.7" stays).
    bool following_field_ = false;
};

}  // namespace orvane::ui
