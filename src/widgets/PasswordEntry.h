#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

// The one password field of a window that asks for the password: its
// highlight shows while the field has the focus, OK is enabled while the
// field holds more than blanks, and Enter there confirms, whatever the state
// of OK. The window owns it and lets it go before its fields, so that no
// event of a field being destroyed reaches it.
class PasswordEntry : public QObject
{
    Q_OBJECT

public:
    PasswordEntry(QLineEdit* field, QWidget* highlight, QPushButton* ok,
                  std::function<void()> confirm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Typed() const;
    void UpdateOK();

    QLineEdit* m_field;
    QWidget* m_highlight;
    QPushButton* m_ok;
    std::function<void()> m_confirm;
};
