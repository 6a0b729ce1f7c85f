/*
 * Runs the program's own screens on invented data and returns pictures of them. RenderAll sets up
 * an ExampleWorld, writes the example files into its temporary folder, then lets DriveProgram walk
 * from screen to screen as a user would. The steps share one Driver, which collects the pictures
 * and keeps the first error; after an error the picture and dialog steps do nothing, and no
 * pictures are returned. The order of the steps matters, since later screens show what earlier
 * ones opened, chose or saved.
 */
#include "tools/GuidePictures.h"

#include "app/Screens.h"
#include "core/access/PasswordStore.h"
#include "core/desk/ExpectedVisitors.h"
#include "core/io/Clock.h"
#include "core/io/FileAccess.h"
#include "core/io/ProgramFolder.h"
#include "core/privacy/ChangeLog.h"
#include "core/register/DayFile.h"
#include "core/register/VisitLine.h"
#include "core/shared/SharedDesk.h"
#include "gui/access/Password.h"
#include "gui/archive/MenuStorico.h"
#include "gui/archive/Storico_Visite.h"
#include "gui/privacy/Conservazione.h"
#include "gui/privacy/Impostazioni.h"
#include "gui/register/Presenti.h"
#include "gui/register/Visite_Giornaliere.h"
#include "gui/start/Avvio.h"
#include "report/BadgeReport.h"
#include "report/PrintDialog.h"
#include "report/Report.h"
#include "widgets/KeyboardFocus.h"
#include "widgets/MsgBox.h"
#include "widgets/Navigation.h"
#include "widgets/OpenURL.h"
#include "widgets/TImage.h"
#include "widgets/TListBox.h"
#include "widgets/TText.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleHints>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace GuidePictures {

namespace {

// The example day: a Tuesday morning, one visitor still inside.
const QDateTime ExampleNow(QDate(2024, 3, 5), QTime(10, 42));
// The size the screens are designed at; the program shows them maximised.
const QSize DesignedScreen(1016, 713);

struct ExampleDay
{
    QDate date;
    QList<VisitFields> visits;
};

// The fields of a visit are entry time, visitor, pass, exit time and note. One visit has an empty
// exit, Luca Bianchi's today, and InsideRow must stay its index counted from zero. The log of
// changes and the badge repeat some of these texts, so change them together.
QList<ExampleDay> ExampleArchive()
{
    return {
        {QDate(2024, 2, 29), {{"14:00", "Marco Rossini", "5", "15:30", "Riunione di reparto"}}},
        {QDate(2024, 3, 1),
         {{"09:00", "Mario Rossi", "3", "11:45", "Preventivo manutenzione caldaia"},
          {"10:30", "Sara Conti", "8", "11:00", "Consegna campionario"}}},
        {QDate(2024, 3, 4),
         {{"08:30", "Mario Rossi", "3", "12:10", "Manutenzione caldaia, ditta Termoservice"},
          {"09:15", "Francesca Colombo", "4", "09:45", "Fornitore cancelleria"},
          {"10:00", "Stefano Ricci", "9", "11:30", "Revisione contratto di assistenza"},
          {"11:20", "Elena Marino", "2", "13:05", "Sopralluogo impianto elettrico"},
          {"14:40", "Giorgio Greco", "6", "15:10", "Auto EF 456 GH"},
          {"15:25", "Chiara Romano", "11", "17:00", "Formazione sulla sicurezza"}}},
        {ExampleNow.date(),
         {{"08:47", "Mario Rossi", "3", "09:40", "Manutenzione caldaia, ditta Termoservice"},
          {"09:05", "Anna Verdi", "7", "10:15", "Colloquio con l'ufficio del personale"},
          {"09:30", "Luca Bianchi", "12", "", "Auto AB 123 CD, riunione commerciale"},
          {"10:10", "Giulia Neri", "5", "10:35", "Consegna documenti firmati"}}},
    };
}
// The visitor still inside, in today's list.
const int InsideRow = 2;

// The program's seams turned to the example world for as long as it lives,
// and back to the system afterwards.
class ExampleWorld
{
public:
    // The XXXXXX is replaced by the system with a name not yet in use. The seams have to be turned
    // before a screen is created or a file is written, so that paths, times and messages come from
    // the example from the start.
    ExampleWorld() : m_folder(QDir::tempPath() + QStringLiteral("/accolix guide XXXXXX"))
    {
        ProgramFolder::setPathForTests(m_folder.path());
        // The clock stands still, so times taken from it are the same in each run, however long
        // the drawing takes.
        Clock::setSourceForTests([] { return ExampleNow; });
        // Message boxes are recorded instead of shown; a real one would wait for an answer that
        // nobody gives. DriveProgram reads the record at its end.
        MsgBox::interceptForTests(true);
        TMisc::setHandOverForTests([](const QString&, const QUrl&) { return true; });
        Navigation::setTerminateForTests([] {});
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        // A caret that does not blink is drawn the same at any moment.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        // No control under the pointer: nothing is drawn hovered.
        QCursor::setPos(-10000, -10000);
        KeyboardFocus::Install();
    }
    // The body runs before the members are destroyed, so the program folder is already turned away
    // from the temporary one when QTemporaryDir deletes it.
    ~ExampleWorld()
    {
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
        QLocale::setDefault(m_locale);
        Navigation::setTerminateForTests({});
        TMisc::setHandOverForTests({});
        MsgBox::takeShownForTests();
        MsgBox::interceptForTests(false);
        Clock::setSourceForTests({});
        ProgramFolder::setPathForTests({});
    }
    ExampleWorld(const ExampleWorld&) = delete;
    ExampleWorld& operator=(const ExampleWorld&) = delete;

    // RenderAll asks this before it writes anything.
    bool valid() const { return m_folder.isValid(); }

private:
    QTemporaryDir m_folder;
    // This and the flash time are read while the members are initialised, before the constructor's
    // body changes them, and so hold the values to give back. Assigning them after those calls
    // would save the example's own settings.
    QLocale m_locale;
    int m_flashTime = QGuiApplication::styleHints()->cursorFlashTime();
};

// Lets the window take the focus and lay itself out, as it would on screen.
void Settle(QWidget* window)
{
    QApplication::setActiveWindow(window);
    // Handling one event can post others, such as a layout that leads to a repaint, so a single
    // pass may leave the window half arranged.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Keeps the event loop running until done() is true, for work that ends through events. It gives
// up with false after 30 seconds.
bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    // WaitForMoreEvents sleeps until something arrives. The 10 ms beat wakes it, so done() and the
    // time limit are still checked when nothing else happens.
    QTimer beat;
    beat.start(10);
    while (!done()) {
        if (waited.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Finds controls by object name, works them and takes the pictures. Failure is a state and not an
// exception: callers can run a series of steps without testing each one, and check ok() only
// before they use a pointer from Find themselves.
class Driver
{
public:
    QList<Picture> pictures;
    QString error;

    bool ok() const { return error.isEmpty(); }
    // The first reason is kept, because later failures usually follow from it.
    void Fail(const QString& why)
    {
        if (ok())
            error = why;
    }

    // Searches children at any depth. A null window or a missing control gives null and records a
    // failure, so renaming a control in a form stops the run with its name and the window's class.
    template <class T> T* Find(const QWidget* window, const char* name)
    {
        T* control = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        if (!control)
            Fail(QStringLiteral("no %1 in %2")
                     .arg(QString::fromLatin1(name),
                          window ? QString::fromLatin1(window->metaObject()->className())
                                 : QString()));
        return control;
    }

    // Presses a button or a clickable picture or text, as a screen reader
    // does: the same handlers run as for a click, with no pointer involved.
    template <class T> void Click(const QWidget* window, const char* name)
    {
        // Find can still return a control after an earlier failure; ok() keeps the click from
        // moving the program on from a state it should not be in.
        if (T* control = Find<T>(window, name); control && ok())
            control->click();
    }

    void Type(const QWidget* window, const char* name, const QString& text)
    {
        if (auto* field = Find<QLineEdit>(window, name))
            field->setText(text);
    }

    void Focus(const QWidget* window, const char* name)
    {
        if (auto* field = Find<QWidget>(window, name))
            field->setFocus();
    }

    void Shoot(const char* name, QWidget* window)
    {
        if (!ok())
            return;
        Settle(window);
        // Twice the pixels with a ratio of 2 lets the window paint in its own coordinates at
        // double sharpness: a screen of 1016 by 713 gives an image of 2032 by 1426. The picture
        // also records the undoubled size.
        QImage image(window->size() * 2, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        window->render(&image);
        pictures.append({QString::fromLatin1(name), window->size(), image});
    }

    // A screen as it stands at its designed size, not maximised.
    void ShootScreen(const char* name, QWidget* screen)
    {
        if (!ok())
            return;
        // This is also the test that the click before it led to the expected screen.
        if (!screen->isVisible())
            return Fail(QStringLiteral("%1 is not shown").arg(QString::fromLatin1(name)));
        // The maximised state is dropped first, as it would compete with the size set next.
        screen->setWindowState(Qt::WindowNoState);
        screen->resize(DesignedScreen);
        Shoot(name, screen);
    }

    // Printed pages side by side, each at its size at 96 pixels an inch and
    // edged in grey, as they come out of the printer.
    void ShootPages(const char* name, const std::vector<Report::TReport*>& reports)
    {
        if (!ok())
            return;
        const int gap = 24;
        // Starting at minus one gap cancels the gap added before the first page: pages 300 and 200
        // wide give 300, then 300 + 24 + 200 = 524. The list must hold at least one report, or the
        // size stays negative and there is no image to paint on.
        QSize size(-gap, 0);
        for (Report::TReport* report : reports) {
            // Prepare makes the pages, so it comes before pages() is read. The picture shows the
            // first page of each report.
            if (const Result<> prepared = report->Prepare(); !prepared || report->pages().empty())
                return Fail(QStringLiteral("%1 was not laid out").arg(QString::fromLatin1(name)));
            const QSize page = report->pageSize().toSize();
            size = QSize(size.width() + gap + page.width(), std::max(size.height(), page.height()));
        }
        QImage image(size * 2, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        int x = 0;
        for (const Report::TReport* report : reports) {
            const QSizeF page = report->pageSize();
            // paintPage draws from the corner inside the margins, hence the shift. Restoring it
            // puts the grey edge back in the coordinates of the whole picture and keeps the shifts
            // from adding up.
            painter.save();
            painter.translate(x + report->margin(), report->margin());
            report->paintPage(painter, report->pages().front());
            painter.restore();
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
            // One pixel less in width and height keeps the line within the page's own area.
            painter.drawRect(QRectF(x, 0, page.width() - 1, page.height() - 1));
            x += int(page.width()) + gap;
        }
        // The painter lets go of the image before it is copied into the list.
        painter.end();
        pictures.append({QString::fromLatin1(name), size, image});
    }

    // Opens the modal dialog that open() brings up, runs f in it while it is
    // shown, then closes it.
    void InDialog(const char* name, const std::function<void()>& open,
                  const std::function<void(QDialog*)>& f)
    {
        if (!ok())
            return;
        bool ran = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // f may press a button that closes the dialog, and closing may delete it; the QPointer
            // then turns null and the check after f does not touch a dead object.
            QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before f, which handles events itself: a timer still running would start f
            // again inside itself.
            poll.stop();
            ran = true;
            Settle(dialog);
            f(dialog);
            // Reached after a failure in f as well, so open() returns and the run can end.
            // Rejecting also means that what f typed is not confirmed unless f pressed the button
            // for it.
            if (dialog && dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        open();
        poll.stop();
        if (!ran)
            Fail(QStringLiteral("%1 did not open").arg(QString::fromLatin1(name)));
    }
};

// The password of the store and two earlier changes in the log of changes.
bool WriteExampleSettings(QString* error)
{
    if (const Result<> written = PasswordStore::WritePassword(PasswordStore::Path(), u"accolix");
        !written) {
        *error = written.reason();
        return false;
    }
    // The new texts of the two changed entries repeat lines of ExampleArchive, so the log agrees
    // with the registers. A change of password has no register day and no texts, hence the empty
    // values.
    const QList<ChangeLog::Event> events = {
        {QDateTime(QDate(2024, 3, 4), QTime(12, 11, 5)), ChangeLog::Kind::EntryChanged,
         QDate(2024, 3, 4),
         VisitLine::Compose({"08:30", "Mario Rossi", "3", "", "Manutenzione caldaia"}),
         VisitLine::Compose(
             {"08:30", "Mario Rossi", "3", "12:10", "Manutenzione caldaia, ditta Termoservice"})},
        {QDateTime(QDate(2024, 3, 4), QTime(15, 2, 40)), ChangeLog::Kind::LineDeleted,
         QDate(2024, 3, 4), VisitLine::Compose({"14:55", "Giorgio Greco", "6", "", "Prova"}),
         QString()},
        {QDateTime(QDate(2024, 3, 4), QTime(17, 30, 12)),
         ChangeLog::Kind::PasswordChanged,
         {},
         QString(),
         QString()},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 41, 3)), ChangeLog::Kind::EntryChanged,
         QDate(2024, 3, 5), VisitLine::Compose({"09:05", "Anna Verde", "7", "", "Colloquio"}),
         VisitLine::Compose(
             {"09:05", "Anna Verdi", "7", "10:15", "Colloquio con l'ufficio del personale"})},
    };
    for (const ChangeLog::Event& event : events) {
        Result<> written = ChangeLog::Append(event);
        // Each event is appended and then marked done under the same time, the two steps of a
        // completed change.
        if (written)
            written = ChangeLog::Done(event.at);
        if (!written) {
            *error = written.reason();
            return false;
        }
    }
    return true;
}

bool WriteExampleArchive(QString* error)
{
    // One file for each day, named from its date. These have to exist before the screens open,
    // since the registers are read from the program's folder.
    for (const ExampleDay& day : ExampleArchive()) {
        QStringList lines;
        for (const VisitFields& visit : day.visits)
            lines << VisitLine::Compose(visit);
        if (const Result<> written = DayFile::Write(VisitLine::DayFilePath(day.date), lines);
            !written) {
            *error = written.reason();
            return false;
        }
    }
    // The guests expected at a morning's meeting, the first of them arrived.
    const QList<ExpectedVisitors::Visitor> expected{
        {"Mario Rossi", "Riunione di cantiere"},
        {"Elena Ricci", "Riunione di cantiere"},
        {"Francesco Marino", "Riunione di cantiere, parcheggio ospiti"},
        {"Chiara Gallo", "Ufficio acquisti"},
        {"Davide Costa", "Riunione di cantiere"},
        {"Silvia Fontana", "Consegna documenti"},
    };
    const Result<> written =
        ExpectedVisitors::Write(ExpectedVisitors::Path(ExampleNow.date()), expected);
    if (!written && error)
        *error = written.reason();
    return written.ok();
}

// The settings reached from the start menu, the privacy notice, the log of
// changes, and the registers past the period set there.
void DriveSettings(Driver& d, TfrmAvvio* menu)
{
    // The password is typed for the picture only: the dialog is rejected afterwards, and the
    // settings are then opened directly.
    d.InDialog(
        "ConfermaPassword", [&] { d.Click<TImage>(menu, "imgImpostazioni"); },
        [&](QDialog* confirm) {
            d.Type(confirm, "txtPassword", QStringLiteral("accolix"));
            d.Focus(confirm, "txtPassword");
            d.Shoot("ConfermaPassword", confirm);
        });
    d.InDialog(
        "Impostazioni", [&] { Navigation::OpenDialog<TfrmImpostazioni>(menu); },
        [&](QDialog* settings) {
            d.Type(settings, "txtSede", QStringLiteral("Sede di Milano"));
            d.Type(settings, "txtTitolare", QStringLiteral("Rossi Impianti S.r.l."));
            d.Type(settings, "txtContatto", QStringLiteral("privacy@rossimpianti.it"));
            // Six months back from the example's 5 March 2024 is 5 September 2023. The two
            // registers written below, of 21 August and 4 September, are both earlier.
            if (auto* months = d.Find<QSpinBox>(settings, "txtConservazione"))
                months->setValue(6);
            d.Focus(settings, "txtSede");
            d.Shoot("Impostazioni", settings);
            // The notice and the log open from the settings dialog while it is still shown, so
            // they are driven inside its function.
            d.InDialog(
                "Informativa", [&] { d.Click<QPushButton>(settings, "btnInformativa"); },
                [&](QDialog* notice) { d.Shoot("Informativa", notice); });
            d.InDialog(
                "RegistroModifiche",
                [&] { d.Click<QPushButton>(settings, "btnRegistroModifiche"); },
                [&](QDialog* log) { d.Shoot("RegistroModifiche", log); });
            // Saving closes this part: the retention check below needs the period to be stored,
            // and a rejected dialog would leave it unset.
            d.Click<QPushButton>(settings, "cmdSalva");
        });
    for (const QDate& date : {QDate(2023, 8, 21), QDate(2023, 9, 4)})
        if (const Result<> written =
                DayFile::Write(VisitLine::DayFilePath(date),
                               {VisitLine::Compose({"09:10", "Mario Rossi", "3", "10:00", ""}),
                                VisitLine::Compose({"11:30", "Sara Conti", "8", "12:15", ""})});
            !written)
            return d.Fail(written.reason());
    // The register of 4 September is moved aside under an added suffix and a different one is
    // written in its place, so that day has two files for the retention dialog to deal with.
    const Result<QString> moved = FileAccess::MoveAside(VisitLine::DayFilePath(QDate(2023, 9, 4)),
                                                        QStringLiteral(".esterno"));
    if (!moved)
        return d.Fail(moved.reason());
    if (const Result<> written =
            DayFile::Write(VisitLine::DayFilePath(QDate(2023, 9, 4)),
                           {VisitLine::Compose({"15:00", "Luca Bianchi", "12", "15:40", ""})});
        !written)
        return d.Fail(written.reason());
    d.InDialog(
        "Conservazione", [&] { TfrmConservazione::CheckAfterLogin(menu); },
        [&](QDialog* retention) { d.Shoot("Conservazione", retention); });
}

// The screens live in this function, inside the lifetime of the example world. A return at any
// step destroys them while the seams are still turned.
void DriveProgram(Driver& d)
{
    Screens screens;
    screens.CreateAll();

    screens.MainForm()->show();
    d.Shoot("Password", screens.frmPassword());
    // Goes past the password screen without typing anything, as the check itself is not part of
    // the pictures.
    Navigation::SwitchScreen(screens.frmPassword(), screens.frmAvvio());
    d.ShootScreen("Avvio", screens.frmAvvio());

    d.Click<TImage>(screens.frmAvvio(), "btnOdierne");
    TfrmVisite_Giornaliere* today = screens.frmVisite_Giornaliere();
    // The chosen row is the visit that cmdModifica opens below, so it is set before the picture
    // and must be the visitor without an exit time.
    today->lstRecords()->setItemIndex(InsideRow);
    d.ShootScreen("Visite_Giornaliere", today);

    // The new entry is not saved, so the list still holds its four visits in the pictures that
    // follow.
    d.InDialog(
        "Aggiungi_Voce", [&] { d.Click<TImage>(today, "cmdAggiungi"); },
        [&](QDialog* entry) {
            d.Type(entry, "txtVisitatore", QStringLiteral("Paolo Esposito"));
            d.Type(entry, "txtPass", QStringLiteral("15"));
            d.Type(entry, "txtNote", QStringLiteral("Corriere, ritiro pacco"));
            d.Focus(entry, "txtNote");
            d.Shoot("Aggiungi_Voce", entry);
        });
    d.InDialog(
        "Modifica_Voce", [&] { d.Click<TImage>(today, "cmdModifica"); },
        [&](QDialog* exit) {
            d.Click<TImage>(exit, "btnOraIngresso");
            d.Focus(exit, "txtOraUscita");
            d.Shoot("Modifica_Voce", exit);
        });
    d.InDialog(
        "Presenti", [&] { d.Click<TText>(today, "lblPresenti"); },
        [&](QDialog* inside) { d.Shoot("Presenti", inside); });
    d.InDialog(
        "Appello", [&] { d.Click<TText>(today, "lblPresenti"); },
        [&](QDialog* inside) {
            // The question before the roll call, as its box draws itself.
            const std::unique_ptr<QMessageBox> question =
                MsgBox::Box(MsgBox::Kind::Choice, TfrmPresenti::KindQuestion(),
                            TfrmPresenti::KindAnswers(), false, inside);
            // show() returns at once, where exec() would wait for an answer. The box is hidden
            // again before the roll call starts.
            question->show();
            d.Shoot("DomandaAppello", question.get());
            question->hide();
            // A drill, the visitor inside found at the assembly point.
            MsgBox::setNextChoiceForTests(0);
            d.Click<QPushButton>(inside, "btnAppello");
            // The question was expected, so it is taken off the record; left there, it would count
            // as an error at the end.
            MsgBox::takeShownForTests();
            auto* table = d.Find<QTableWidget>(inside, "tblAppello");
            // table may be null here, and it is used directly below.
            if (!d.ok())
                return;
            if (table->rowCount() == 0)
                return d.Fail(QStringLiteral("the roll call has nobody to look for"));
            table->item(0, 0)->setCheckState(Qt::Checked);
            table->setFocus();
            d.Shoot("Appello", inside);
            // Ended without a printout; the outcome stays in the example folder.
            PrintDialog::setAnswerForTests([](QPrinter*) { return false; });
            MsgBox::setNextAnswerForTests(QMessageBox::Yes);
            d.Click<QPushButton>(inside, "btnAppello");
            MsgBox::takeShownForTests();
            PrintDialog::setAnswerForTests({});
        });
    d.InDialog(
        "Attesi", [&] { d.Click<TText>(today, "lblAttesi"); },
        [&](QDialog* expected) {
            // Two of the group chosen together, for their entry or their badges.
            if (auto* list = d.Find<TListBox>(expected, "lstAttesi")) {
                // setItemIndex chooses the first row, then Select without Clear adds row 3 to it.
                // In the other order the single choice could undo the pair.
                list->setItemIndex(1);
                list->selectionModel()->select(list->model()->index(3, 0),
                                               QItemSelectionModel::Select);
            }
            d.Shoot("Attesi", expected);
        });
    const BadgeReport::Content badge{QStringLiteral("Luca Bianchi"), QStringLiteral("12"),
                                     ExampleNow.date(), QStringLiteral("Sede di Milano")};
    const std::unique_ptr<Report::TReport> label =
        BadgeReport::Create(badge, BadgeReport::Format::Label);
    const std::unique_ptr<Report::TReport> card =
        BadgeReport::Create(badge, BadgeReport::Format::Card);
    d.ShootPages("Badge", {label.get(), card.get()});
    d.Click<TImage>(today, "cmdApplica");
    // Checked here because Click does not ask whether its screen is shown: the next step would
    // otherwise press buttons on a start menu that is not in front.
    if (!screens.frmAvvio()->isVisible())
        d.Fail(QStringLiteral("today's register was not left"));
    {
        // The same register shared with other desks, the server out of reach.
        SharedDesk desk(QStringLiteral("Ingresso-Nord"));
        if (const Result<> started = desk.Start(); !started)
            return d.Fail(started.reason());
        d.Click<TImage>(screens.frmAvvio(), "btnOdierne");
        today->lstRecords()->setItemIndex(InsideRow);
        d.ShootScreen("VisiteInRete", today);
        d.Click<TImage>(today, "cmdApplica");
    }

    d.Click<TImage>(screens.frmAvvio(), "btnStorico");
    TfrmMenuStorico* dates = screens.frmMenuStorico();
    d.InDialog(
        "Cerca_Storico", [&] { d.Click<TImage>(dates, "imgCerca"); },
        [&](QDialog* search) {
            d.Type(search, "txtTesto", QStringLiteral("Rossi"));
            auto* from = d.Find<QDateEdit>(search, "dtDal");
            auto* to = d.Find<QDateEdit>(search, "dtAl");
            auto* start = d.Find<QPushButton>(search, "btnCerca");
            if (!d.ok())
                return;
            // The range from 26 February to 5 March covers the four days of ExampleArchive.
            from->setDate(QDate(2024, 2, 26));
            to->setDate(ExampleNow.date());
            start->click();
            // An enabled button stands for a finished search. This relies on the click disabling
            // it before it returns; otherwise the wait would end at once and the picture would
            // come too early.
            if (!WaitUntil([start] { return start->isEnabled(); }))
                return d.Fail(QStringLiteral("the archive search did not end"));
            d.Shoot("Cerca_Storico", search);
        });
    auto* day = d.Find<QComboBox>(dates, "txtGiornoInizio");
    auto* month = d.Find<QComboBox>(dates, "txtMeseInizio");
    if (day && month) {
        // Indexes count from zero, so these are the fourth day and the third month in the lists.
        // They are set before btnRiepiloga, which works on the dates chosen here.
        day->setCurrentIndex(3);
        month->setCurrentIndex(2);
    }
    d.ShootScreen("MenuStorico", dates);

    d.Click<QPushButton>(dates, "btnRiepiloga");
    d.ShootScreen("Storico_Visite", screens.frmStorico_Visite());

    DriveSettings(d, screens.frmAvvio());

    d.InDialog(
        "Statistiche", [&] { d.Click<TImage>(screens.frmAvvio(), "imgStatistiche"); },
        [&](QDialog* statistics) {
            auto* from = d.Find<QDateEdit>(statistics, "dtDal");
            auto* update = d.Find<QPushButton>(statistics, "btnAggiorna");
            if (!d.ok())
                return;
            const auto counted = [update] { return update->isEnabled(); };
            // Opening the dialog starts a count of its own. It has to end before the date is
            // changed and the button pressed, as a click on a disabled button does nothing.
            if (!WaitUntil(counted))
                return d.Fail(QStringLiteral("the statistics were not counted"));
            from->setDate(QDate(2024, 2, 19));
            update->click();
            if (!WaitUntil(counted))
                return d.Fail(QStringLiteral("the statistics were not counted"));
            // The dialog is brought to the designed size like a screen; the table is a second view
            // of the same figures, so no new count is awaited.
            d.ShootScreen("Statistiche", statistics);
            d.Click<QPushButton>(statistics, "btnTabella");
            d.ShootScreen("StatisticheTabella", statistics);
        });

    // The roll call has already taken its own boxes. One recorded since then was not expected, and
    // its text becomes the error, so a picture of a program that complained is not returned.
    const QList<MsgBox::Shown> boxes = MsgBox::takeShownForTests();
    if (!boxes.isEmpty())
        d.Fail(QStringLiteral("the program said: ") + boxes.first().text);
}

} // namespace

// Gives all the pictures or none: after a failure the ones already taken are dropped and the
// reason goes to error, which may be null.
QList<Picture> RenderAll(QString* error)
{
    // Declared first and so destroyed last, after the driver and whatever DriveProgram created.
    ExampleWorld world;
    Driver d;
    QString why;
    if (!world.valid())
        d.Fail(QStringLiteral("no temporary folder"));
    else if (!WriteExampleArchive(&why) || !WriteExampleSettings(&why))
        d.Fail(QStringLiteral("cannot write the example registers: ") + why);
    else
        DriveProgram(d);
    if (!d.ok()) {
        if (error)
            *error = d.error;
        return {};
    }
    return d.pictures;
}

} // namespace GuidePictures
