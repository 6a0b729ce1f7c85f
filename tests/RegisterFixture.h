#pragma once

#include "TestSupport.h"

#include "app/Screens.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/register/Visite_Giornaliere.h"
#include "gui/start/Avvio.h"
#include "widgets/TImage.h"
#include "widgets/TListBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Today's register reached from the start menu, as the operator reaches it.
struct Register
{
    TestEnvironment& env;
    Screens screens;
    TfrmVisite_Giornaliere* frm = nullptr;
    TListBox* list = nullptr;

    explicit Register(TestEnvironment& e) : env(e)
    {
        screens.CreateAll();
        frm = screens.frmVisite_Giornaliere();
        list = frm->lstRecords();
        screens.frmAvvio()->show();
    }

    void open()
    {
        QTest::mouseClick(child<TImage>(screens.frmAvvio(), "btnOdierne"), Qt::LeftButton);
    }
    // The test screen is smaller than the window's layout: give the window its
    // designed size so that the pointer reaches every control.
    void showWhole()
    {
        frm->setWindowState(Qt::WindowNoState);
        frm->resize(1016, 713);
        QVERIFY(QTest::qWaitForWindowExposed(frm));
    }
    // A line added to the open register, as the entry window adds one.
    void add(const QString& line) { QVERIFY(frm->Register().Add(line)); }
    void click(const char* name) { QTest::mouseClick(child<TImage>(frm, name), Qt::LeftButton); }
    QString title() const { return child<QLabel>(frm, "lblTitolo")->text(); }
    QLineEdit* search() const { return child<QLineEdit>(frm, "txtTrova"); }
    QString status() const { return child<QLabel>(frm, "panInfo")->text(); }
};

// The date selection window, reached from the start menu.
inline void OpenArchive(Screens& screens)
{
    QTest::mouseClick(child<TImage>(screens.frmAvvio(), "btnStorico"), Qt::LeftButton);
}

// A day typed into the open date selection window and looked up.
inline void LookUpDay(Screens& screens, const char* day, const char* month, const char* year)
{
    TfrmMenuStorico* menu = screens.frmMenuStorico();
    child<QComboBox>(menu, "txtGiornoInizio")->lineEdit()->setText(QString::fromUtf8(day));
    child<QComboBox>(menu, "txtMeseInizio")->lineEdit()->setText(QString::fromUtf8(month));
    child<QLineEdit>(menu, "txtAnno")->setText(QString::fromUtf8(year));
    QTest::mouseClick(child<QPushButton>(menu, "btnRiepiloga"), Qt::LeftButton);
}

// The archive viewer showing a day, reached from the start menu.
inline void ViewDay(Screens& screens, const char* day, const char* month, const char* year)
{
    OpenArchive(screens);
    LookUpDay(screens, day, month, year);
    QVERIFY(screens.frmStorico_Visite()->isVisible());
}
