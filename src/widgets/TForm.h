#pragma once

#include "widgets/TWindow.h"

#include <QWidget>

// A screen: a top-level window that lives for the whole run and is only shown
// and hidden. FormShow runs at every showing, FormClose at every closing and
// may keep the window open.
class TForm : public TWindow<QWidget>
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    // Returns false to keep the window open.
    virtual bool FormClose() { return true; }

    void closeEvent(QCloseEvent* event) override;
};
